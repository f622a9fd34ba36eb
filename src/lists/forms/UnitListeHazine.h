#pragma once
// "Tüm/Davalı/Davasız Parsel Listesi" (action ListHazine): one owner's parcels, all, disputed or
// undisputed, with the owned area, the area of all the owner's parcels, the grid export and the print.

#include "app/ScreenRegistry.h"
#include "lists/OwnerLists.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class PersonPanel;

class TFrmListeHazine : public QWidget {
    Q_OBJECT
public:
    explicit TFrmListeHazine(app::ScreenEnv& env, QWidget* parent = nullptr);

    PersonPanel* persons() const { return m_persons; }
    QTableView* parcels() const { return m_view; }
    QLabel* footer() const { return m_footer; }
    ParcelFilter filter() const;
    void setFilter(ParcelFilter filter);

    void loadParcels();
    void exportGrid(bool excel);
    // "Print Report": remembers the person, the title and the choice; opens "RPMALIYE".
    void onPrintClicked();

private:
    app::ScreenEnv m_env;
    PersonPanel* m_persons = nullptr;
    QButtonGroup* m_choice = nullptr;
    grid::GridTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace orv::lists::forms
