#pragma once
// The document window "Dokümanlar" (actions Yardim and KontrolDoc, also MevzuatDoc, YazimalarDoc): an HTML viewer with "Geri" and "İleri" for the help, the
// legislation and the procedure guides. A missing document leaves the window empty.

#include <QWidget>

class QTextBrowser;
class QPushButton;

namespace orv::app {

class TFrmDokuman : public QWidget {
    Q_OBJECT
public:
    explicit TFrmDokuman(QWidget* parent = nullptr);

    // Loads a local HTML file; false (and an empty page) when it does not exist.
    bool loadFile(const QString& path);
    QTextBrowser* browser() const { return m_browser; }

private slots:
    void onBackClicked();
    void onForwardClicked();

private:
    QTextBrowser* m_browser = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
};

} // namespace orv::app
