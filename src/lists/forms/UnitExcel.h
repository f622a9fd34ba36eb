#pragma once
// "Excel/HTML Çıktılar" (TFrmExcel): four ready lists of the project, each run by this screen into
// its own grid, and the "Excel" and "HTML" buttons that write the list shown.

#include "gui/ScreenRegistry.h"
#include "lists/ReadyLists.h"

#include <QWidget>

class QButtonGroup;
class QTableView;

namespace orv::lists {
class GridTableModel;
}

namespace orv::lists::forms {

class TFrmExcel : public QWidget {
    Q_OBJECT
public:
    TFrmExcel(gui::ScreenEnv& env, QWidget* parent = nullptr);

    // Runs the list's statement and shows its rows; a failing statement leaves the grid empty and
    // shows the engine's message.
    void choose(ReadyList list);
    QTableView* grid() const { return m_view; }
    ReadyList current() const { return m_current; }

private:
    void exportGrid(bool excel);

    gui::ScreenEnv m_env;
    QButtonGroup* m_choices = nullptr;
    QTableView* m_view = nullptr;
    GridTableModel* m_model = nullptr;
    ReadyList m_current = ReadyList::Aski;
};

} // namespace orv::lists::forms
