#pragma once
// The main window's progress panel `PnlSayac`: a label `SycLbl` and a gauge `Sayac` (0 to 100 at
// design, no percentage text), hidden until a long operation shows it, kept in the middle of its
// parent. GuiProgress drives it.

#include <QFrame>

class QLabel;
class QProgressBar;

namespace orv::gui {

class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent);

    QLabel* label() const { return m_label; }
    QProgressBar* gauge() const { return m_gauge; }
    // Places the panel in the middle of its parent.
    void recenter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_gauge = nullptr;
};

} // namespace orv::gui
