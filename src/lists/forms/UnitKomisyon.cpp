/*
 * Shows the commission parcel list with a footer of totals and writes the grid to Excel or HTML.
 * reload runs once from the constructor: it empties grid and footer, then, when connected, fills
 * the grid from kindListGrid with KindList::Komisyon and the footer from commissionTotals on the
 * same connection. exportGrid writes what the grid currently holds into the project folder under a
 * fixed suggested name.
 */
#include "lists/forms/UnitKomisyon.h"

#include "common/NumberFormat.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "grid/GridTableModel.h"
#include "lists/KindLists.h"
#include "lists/commission/CommissionLists.h"

#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

TFrmKomisyon::TFrmKomisyon(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmKomisyon"));
    setWindowTitle(QStringLiteral("Komisyon Listesi"));
    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));
    m_model = new grid::GridTableModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("Grid"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("LblToplam"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    resize(950, 520);
    reload();
}

void TFrmKomisyon::reload()
{
    // Cleared first, so a missing connection or a failing query leaves an empty grid and footer
    // rather than the previous rows.
    m_model->setTable(grid::GridTable(QStringLiteral("Komisyon Listesi"), {}));
    m_footer->clear();
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return;
    try {
        db::Connection& c = m_env.ctx.dm->Conn();
        // Grid and totals come from two separate calls; if commissionTotals throws, the grid
        // already holds the new rows while the footer stays empty.
        m_model->setTable(kindListGrid(c, KindList::Komisyon));
        const commission::CommissionTotals t = commission::commissionTotals(c);
        // The parcel count is printed as an integer; the multi-argument arg fills %2, %3 and %4 in
        // order with area, base value and fee, each with two decimals.
        m_footer->setText(QStringLiteral("Parsel Sayısı: %1    Yüzölçüm: %2    Harca Esas Değer: %3    Tutar: %4")
                              .arg(t.parcels)
                              .arg(numbers::formatFixed(t.area, 2, true), numbers::formatFixed(t.baseValue, 2, true),
                                   numbers::formatFixed(t.fee, 2, true)));
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
    // Also runs after a caught error, sizing the columns to whatever the grid holds at that point.
    m_view->resizeColumnsToContents();
}

void TFrmKomisyon::exportGrid(bool excel)
{
    gui::GridExportService service(m_view, QStringLiteral("Komisyon Listesi"), m_env.ctx.messenger);
    if (!m_env.ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_env.ctx.state.projectPath).absolutePath());
    // The Excel name joins its words with an underscore, the HTML name with a space.
    service.setSuggestedName(excel ? QStringLiteral("KOMISYON_CIKTISI") : QStringLiteral("KOMISYON CIKTISI"));
    if (excel)
        service.exportExcel();
    else
        service.exportHtml();
}

} // namespace orv::lists::forms
