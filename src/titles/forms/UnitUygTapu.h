#pragma once
// "Uygulanacak Tapu Kayıtları" (`TFrmUygTapu`, actions `UygTapu` and, from "Tutanak Detayları",
// `UygTapuAra`): the title records received for the area with their rights and pledges, the owner
// and reference searches, "Uygula" onto the current parcel, and the grid export.

#include "app/ScreenRegistry.h"
#include "titles/TitleRecords.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace orv::gui {
class DatasetGrid;
}

namespace orv::titles::forms {

class TFrmUygTapu : public QWidget {
    Q_OBJECT
public:
    // `searchOpen`: the "Kayıt Ara" panel starts open (from the minutes details screen).
    TFrmUygTapu(app::ScreenEnv& env, bool searchOpen, QWidget* parent = nullptr);

    // The buttons' work.
    void findOwner();     // "Bul" of "Malik Ara"
    void findReference(); // "Bul" of "Kayıt Ara"
    ApplyResult apply();  // "Uygula"; closes the screen
    void exportGrid(bool excel);

    QComboBox* ownerBox() const { return m_owner; }
    QLineEdit* ciltEdit() const { return m_cilt; }
    QLineEdit* sahifeEdit() const { return m_sahife; }
    QLineEdit* siraEdit() const { return m_sira; }
    QGroupBox* searchPanel() const { return m_search; }
    gui::DatasetGrid* recordGrid() const { return m_grid; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    app::ScreenEnv m_env;
    db::Dataset* m_records = nullptr;
    QGroupBox* m_search = nullptr;
    QToolButton* m_roll = nullptr;
    QComboBox* m_owner = nullptr;
    QLineEdit* m_cilt = nullptr;
    QLineEdit* m_sahife = nullptr;
    QLineEdit* m_sira = nullptr;
    QTabWidget* m_tabs = nullptr;
    gui::DatasetGrid* m_grid = nullptr;
};

void registerUygTapuScreens(app::ScreenRegistry& registry);

} // namespace orv::titles::forms
