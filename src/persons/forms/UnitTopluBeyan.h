#pragma once
// "Toplu Beyan Girişi" (`TFrmTopluBeyan`, action opluBeyanGirii1Click): a declaration text added by
// "Beyan Ekle" to every parcel of a nature up to a maximum area.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orv {
struct AppContext;
}

namespace orv::persons {

class TFrmTopluBeyan : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTopluBeyan(AppContext& ctx, QWidget* parent = nullptr);
    void addDeclaration(); // "Beyan Ekle"

private:
    AppContext& m_ctx;
    QComboBox* m_nature;
    QLineEdit* m_maxArea;
    QPlainTextEdit* m_text;
};

} // namespace orv::persons
