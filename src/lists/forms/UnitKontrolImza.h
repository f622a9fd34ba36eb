#pragma once
// "Kontrol İmzası" (dialog of the list prints): asks where the control signatures go.

#include <QDialog>

class QRadioButton;

namespace orv {
struct AppState;
}

namespace orv::lists::forms {

class TFrmKontrolImza : public QDialog {
    Q_OBJECT
public:
    explicit TFrmKontrolImza(AppState& state, QWidget* parent = nullptr);

    QRadioButton* everyPage() const { return m_every; }
    QRadioButton* lastPage() const { return m_last; }

    // "Tamam": the signatures go on every page when "Her Sayfada" is ticked.
    void onOkClicked();

private:
    AppState& m_state;
    QRadioButton* m_every = nullptr;
    QRadioButton* m_last = nullptr;
};

} // namespace orv::lists::forms
