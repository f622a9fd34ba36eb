#pragma once
// "Belgesiz Malikleri" (action ListeBelgesiz): the persons of the undocumented source the switch
// "Belgesiz Listesini Malikten Oluştur" names, the selected person's undocumented rows with their
// total, and the person's print.

#include "app/ScreenRegistry.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class PersonPanel;

class TFrmListBelgesiz : public QWidget {
    Q_OBJECT
public:
    explicit TFrmListBelgesiz(app::ScreenEnv& env, QWidget* parent = nullptr);

    PersonPanel* persons() const { return m_persons; }
    QTableView* rows() const { return m_view; }
    QLabel* footer() const { return m_footer; }

    void loadRows();
    // "Print Report": remembers the selected person and opens the report window with "REPBELGESIZ".
    void onPrintClicked();

private:
    app::ScreenEnv m_env;
    PersonPanel* m_persons = nullptr;
    grid::GridTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace orv::lists::forms
