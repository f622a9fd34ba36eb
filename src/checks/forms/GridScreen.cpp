/*
 * Hosts a list screen: a tool bar with export actions, a layout into which subclasses insert
 * control strips, and a table view over its own GridTableModel. showList runs a filler function
 * against the data module's connection and puts the returned table into the model. showModel can
 * swap in another model, and showList restores the own model afterwards. Exports hand the view
 * itself to GridExportService.
 */
#include "checks/forms/GridScreen.h"

#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "grid/GridTableModel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace orv::checks::forms {

GridScreen::GridScreen(AppContext& ctx, const QString& caption, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_caption(caption)
{
    // Closing the window destroys it, so each opening builds a fresh screen.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    m_toolbar = new QToolBar(this);
    m_toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    m_toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));
    m_model = new grid::GridTableModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("Grid"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_toolbar);
    m_layout->addWidget(m_view, 1);
    resize(760, 480);
}

const grid::GridTable& GridScreen::table() const
{
    return m_model->table();
}

void GridScreen::addStrip(QWidget* strip)
{
    // Inserts the strip directly above the grid, below the tool bar and any earlier strips.
    m_layout->insertWidget(m_layout->indexOf(m_view), strip);
}

bool GridScreen::showList(const std::function<grid::GridTable(db::Connection&)>& fill)
{
    // A model given through showModel stays on the view until this call puts the own model back.
    if (m_view->model() != m_model)
        m_view->setModel(m_model);
    // The table is emptied first, so a missing connection or a failed fill leaves an empty grid
    // with the caption rather than the old rows. Only db::DbError is caught here.
    m_model->setTable(grid::GridTable(m_caption, {}));
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return false;
    try {
        m_model->setTable(fill(m_ctx.dm->Conn()));
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return false;
    }
    fitColumns();
    return true;
}

void GridScreen::showModel(QAbstractItemModel* model)
{
    m_view->setModel(model);
    fitColumns();
}

void GridScreen::fitColumns()
{
    QHeaderView* header = m_view->horizontalHeader();
    const int columns = m_view->model() ? m_view->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        if (m_columnWidth > 0)
            header->resizeSection(c, m_columnWidth);
        else {
            m_view->resizeColumnToContents(c);
            // Adds a small margin and keeps the width between 50 and 220 pixels: contents of 30
            // become 50, and contents of 300 become 220.
            header->resizeSection(c, std::clamp(header->sectionSize(c) + 8, 50, 220));
        }
    }
}

QString GridScreen::exportGrid(bool excel)
{
    gui::GridExportService service(m_view, m_caption, m_ctx.messenger);
    // Exports start in the project file's folder when a project path is known.
    if (!m_ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_ctx.state.projectPath).absolutePath());
    if (!m_exportName.isEmpty())
        service.setSuggestedName(m_exportName);
    return excel ? service.exportExcel() : service.exportHtml();
}

} // namespace orv::checks::forms
