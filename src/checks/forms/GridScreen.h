#pragma once
// The frame the list screens of the checks share: a tool bar with "Excel" and "HTML", an optional
// strip of controls, and a read-only grid showing a list the screen ran itself. Exports write the
// whole list as shown; a database failure is shown as the engine's message and leaves an empty grid.

#include "common/AppContext.h"
#include "grid/GridTable.h"

#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace orv::db {
class Connection;
}
namespace orv::grid {
class GridTableModel;
}

namespace orv::checks::forms {

class GridScreen : public QWidget {
    Q_OBJECT
public:
    GridScreen(AppContext& ctx, const QString& caption, QWidget* parent = nullptr);

    QTableView* grid() const { return m_view; }
    QToolBar* toolBar() const { return m_toolbar; }
    const grid::GridTable& table() const;

    // Runs `fill` and shows its rows; false (and an empty grid) when the database refused.
    bool showList(const std::function<grid::GridTable(db::Connection&)>& fill);
    // Shows another model (the parcel query's lazy one) in the same grid.
    void showModel(QAbstractItemModel* model);

    // "Excel" / "HTML": the export of the grid as shown. Returns the written path, empty when none.
    QString exportGrid(bool excel);
    void setExportName(const QString& name) { m_exportName = name; }
    // Every column the same width in pixels (0: fitted to the contents).
    void setColumnWidth(int pixels) { m_columnWidth = pixels; }

protected:
    void addStrip(QWidget* strip);
    AppContext& m_ctx;

private:
    void fitColumns();

    QString m_caption;
    QString m_exportName;
    int m_columnWidth = 0;
    QToolBar* m_toolbar = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QTableView* m_view = nullptr;
    grid::GridTableModel* m_model = nullptr;
};

} // namespace orv::checks::forms
