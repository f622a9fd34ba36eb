#pragma once
// The list screens of one acquisition ground (gift, sale, inheritance, dispute): the list's grid
// with two-row grouped headings, the search panel "Ada/Parsel Bul" and the "Excel"/"HTML" buttons.
// The screen runs its list's own statement when it is shown.

#include "app/ScreenRegistry.h"
#include "lists/KindLists.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class KindListScreen : public QWidget {
    Q_OBJECT
public:
    // `rollUpSearch`: the search panel folds up after a search (gift, sale and inheritance lists).
    KindListScreen(app::ScreenEnv& env, KindList list, bool rollUpSearch, QWidget* parent = nullptr);

    // Runs the list's statement again and shows its rows.
    void reload();
    // "Bul": moves to the first matching row; returns it (-1: nothing).
    int find(const QString& ada, const QString& parsel);

    QTableView* grid() const { return m_view; }
    QLineEdit* adaBox() const { return m_ada; }
    QLineEdit* parselBox() const { return m_parsel; }
    QGroupBox* searchPanel() const { return m_search; }
    void exportGrid(bool excel);

private:
    app::ScreenEnv m_env;
    KindList m_list;
    bool m_rollUp = false;
    grid::GridTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QGroupBox* m_search = nullptr;
    QLineEdit* m_ada = nullptr;
    QLineEdit* m_parsel = nullptr;
};

} // namespace orv::lists::forms
