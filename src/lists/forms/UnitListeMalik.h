#pragma once
// "Malik Listesi" (action ListeMalik): the owners, the selected owner's parcels with the
// undocumented total, every owner row ("Tüm Malikler"), the grid export and the owner's print.

#include "app/ScreenRegistry.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class PersonPanel;

class TFrmListeMalik : public QWidget {
    Q_OBJECT
public:
    explicit TFrmListeMalik(app::ScreenEnv& env, QWidget* parent = nullptr);

    PersonPanel* persons() const { return m_persons; }
    QTableView* parcels() const { return m_view; }
    QCheckBox* allOwners() const { return m_all; }
    QLabel* footer() const { return m_footer; }

    // Shows the selected person's parcels, or every owner row when "Tüm Malikler" is ticked.
    void loadParcels();
    void exportGrid(bool excel);
    // "Print Report": remembers the selected person and opens the report window with "REPMALIK".
    void onPrintClicked();

private:
    app::ScreenEnv m_env;
    PersonPanel* m_persons = nullptr;
    grid::GridTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QCheckBox* m_all = nullptr;
    QLabel* m_footer = nullptr;
};

// Whether the owner list has someone to show (someone owns a parcel).
bool anyOwner(app::ScreenEnv& env);

} // namespace orv::lists::forms
