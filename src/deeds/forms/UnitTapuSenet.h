#pragma once
// "Tapu Senedi Baskı Seçenekleri" (`TFrmTapuSenet`, action `TapuSenedi`): the six kinds of title
// deed; "Tamam" opens the chosen deeds in the report window.

#include "app/ScreenRegistry.h"
#include "deeds/TitleDeeds.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace orv::deeds::forms {

class TFrmTapuSenet : public QDialog {
    Q_OBJECT
public:
    TFrmTapuSenet(app::ScreenEnv& env, QWidget* parent = nullptr);

    // The report and its options for the chosen option; nothing (after the message) when the
    // typed block/parcel of "Seçime Göre Süz" are not whole numbers.
    std::optional<std::pair<QString, QMap<QString, QString>>> choice();
    // "Tamam": numbers the register pages when "Maliğe Sıralı" is chosen, opens the report window
    // and closes the dialog; false when the choice was refused.
    bool onOk();

    QRadioButton* option(DeedKind kind) const { return m_options.value(int(kind)); }
    QLineEdit* adaEdit() const { return m_ada; }
    QLineEdit* parselEdit() const { return m_parsel; }
    QCheckBox* filterBox() const { return m_filter; }
    QRadioButton* byOwnerBox() const { return m_byOwner; }
    QRadioButton* byParcelBox() const { return m_byParcel; }
    QRadioButton* verticalBox() const { return m_vertical; }

private:
    app::ScreenEnv m_env;
    QMap<int, QRadioButton*> m_options;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    QLineEdit* m_ada = nullptr;
    QLineEdit* m_parsel = nullptr;
    QCheckBox* m_filter = nullptr;
    QRadioButton* m_byParcel = nullptr;
    QRadioButton* m_byOwner = nullptr;
};

void registerTapuSenetScreens(app::ScreenRegistry& registry);

} // namespace orv::deeds::forms
