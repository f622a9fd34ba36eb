/*
 * Shows the persons of the undocumented source in a PersonPanel and, for the selected person, that
 * person's undocumented rows with a total, plus a print of the person's report. The person view
 * and the row view both come from undocumentedSource applied to the app state, so the state
 * decides which views are read. Each personChanged from the panel reruns loadRows; onPrintClicked
 * passes the current KISI_ID and the report name through the state to the report window.
 */
#include "lists/forms/UnitListBelgesiz.h"

#include "common/UndocumentedSource.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "grid/GridTableModel.h"
#include "lists/OwnerLists.h"
#include "lists/forms/GroupedHeaderView.h"
#include "lists/forms/PersonPanel.h"
#include "lists/forms/UnitListeRep.h"

#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

TFrmListBelgesiz::TFrmListBelgesiz(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmListBelgesiz"));
    setWindowTitle(QStringLiteral("Belgesiz Malikleri"));
    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Print Report"), this, &TFrmListBelgesiz::onPrintClicked)
        ->setObjectName(QStringLiteral("BtnPrint"));
    m_persons = new PersonPanel(false, this);
    m_model = new grid::GridTableModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("GridBelgesiz"));
    // Group labels are handed over in the order of undocumentedRowsColumns, one per column.
    auto* header = new GroupedHeaderView(m_view);
    QStringList groups;
    for (const ListColumn& c : undocumentedRowsColumns())
        groups << c.group;
    header->setGroups(groups);
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_model);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("LblToplam"));
    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(m_view, 1);
    rl->addWidget(m_footer);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_persons);
    split->addWidget(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(split, 1);
    resize(1000, 640);

    // Connected before load, so a personChanged sent while the persons load already reaches
    // loadRows.
    connect(m_persons, &PersonPanel::personChanged, this, &TFrmListBelgesiz::loadRows);
    if (env.ctx.dm && env.ctx.dm->isConnected()) {
        try {
            m_persons->load(env.ctx.dm->Conn(), undocumentedSource(env.ctx.state).personView);
        } catch (const db::DbError& e) {
            env.ctx.messenger.error(e.message());
        }
    }
}

void TFrmListBelgesiz::loadRows()
{
    // Emptied first, so no selected person, a lost connection or a failing query never leaves the
    // previous person's rows on screen.
    m_model->setTable(grid::GridTable());
    m_footer->clear();
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return;
    const QVariant id = m_persons->currentId();
    const QString view = undocumentedSource(m_env.ctx.state).listView;
    try {
        db::Connection& c = m_env.ctx.dm->Conn();
        // With no selected person (invalid id) no query runs and the footer shows the sum of zero.
        if (id.isValid())
            m_model->setTable(undocumentedRowsGrid(c, view, id));
        m_footer->setText(QStringLiteral("Belgesiz  Toplam :  %1").arg(formatSum(id.isValid() ? undocumentedTotal(c, view, id) : 0)));
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
    // Also runs after a caught error, sizing the columns to whatever the grid holds.
    m_view->resizeColumnsToContents();
}

void TFrmListBelgesiz::onPrintClicked()
{
    // Stored even when invalid, that is when no person is selected.
    m_env.ctx.state.undocumentedReportPerson = m_persons->currentId();
    m_env.ctx.state.reportName = QStringLiteral("REPBELGESIZ");
    openReportWindow(m_env);
}

} // namespace orv::lists::forms
