#pragma once
// "Excel/HTML Çıktılar" (`TFrmExcel`, action ExpExcel): four ready lists of the project, each run by this screen into
// its own grid, and the "Excel" and "HTML" buttons that write the list shown.

#include "app/ScreenRegistry.h"
#include "lists/ReadyLists.h"

#include <QWidget>

class QButtonGroup;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class TFrmExcel : public QWidget {
    Q_OBJECT
public:
    TFrmExcel(app::ScreenEnv& env, QWidget* parent = nullptr);

    // Runs the list's statement and shows its rows; a failing statement leaves the grid empty and
    // shows the engine's message.
    void choose(ReadyList list);
    QTableView* grid() const { return m_view; }
    ReadyList current() const { return m_current; }

private:
    void exportGrid(bool excel);

    app::ScreenEnv m_env;
    QButtonGroup* m_choices = nullptr;
    QTableView* m_view = nullptr;
    grid::GridTableModel* m_model = nullptr;
    ReadyList m_current = ReadyList::Aski;
};

} // namespace orv::lists::forms
