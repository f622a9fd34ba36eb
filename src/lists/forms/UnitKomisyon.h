#pragma once
// "Komisyon Listesi" (action Komisyon): the parcels sent to the commission with their area and
// fee values, a footer with their number and sums, and the grid export.

#include "app/ScreenRegistry.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace orv::grid {
class GridTableModel;
}

namespace orv::lists::forms {

class TFrmKomisyon : public QWidget {
    Q_OBJECT
public:
    explicit TFrmKomisyon(app::ScreenEnv& env, QWidget* parent = nullptr);

    // Reads the commission parcels again (on opening; the prints read them themselves).
    void reload();
    QTableView* grid() const { return m_view; }
    QLabel* footer() const { return m_footer; }
    void exportGrid(bool excel);

private:
    app::ScreenEnv m_env;
    grid::GridTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace orv::lists::forms
