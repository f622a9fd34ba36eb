/*
 * Builds the owner screen: a person panel on the left and, on the right, a grid with a footer
 * total showing that person's parcels or every owner row. The constructor fills the person panel
 * once from the owner person view. After that, picking a person or toggling "Tüm Malikler" reloads
 * the grid through loadParcels. Export and print both read the panel's current person. The print
 * passes the person and the report name to the report window through the shared AppState.
 */
#include "lists/forms/UnitListeMalik.h"

#include "common/UndocumentedSource.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "grid/GridTableModel.h"
#include "lists/OwnerLists.h"
#include "lists/forms/PersonPanel.h"
#include "lists/forms/UnitListeRep.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

bool anyOwner(app::ScreenEnv& env)
{
    // Without a connected data module there is nothing to query, so the answer is false rather
    // than an error.
    if (!env.ctx.dm || !env.ctx.dm->isConnected())
        return false;
    return env.ctx.dm->Conn().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM LISTE_MALIK)")).toBool();
}

TFrmListeMalik::TFrmListeMalik(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmListeMalik"));
    setWindowTitle(QStringLiteral("Malik Listesi"));
    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));
    toolbar->addAction(QStringLiteral("Print Report"), this, &TFrmListeMalik::onPrintClicked)
        ->setObjectName(QStringLiteral("BtnPrint"));
    m_all = new QCheckBox(QStringLiteral("Tüm Malikler"), this);
    m_all->setObjectName(QStringLiteral("ChkTumMalikler"));
    toolbar->addWidget(m_all);

    m_persons = new PersonPanel(true, this);
    // layOutPersonParcels builds the grid side; loadParcels works only through the model, view and
    // footer it returns.
    const ParcelSide side = layOutPersonParcels(this, toolbar, m_persons);
    m_model = side.model;
    m_view = side.view;
    m_footer = side.footer;

    connect(m_persons, &PersonPanel::personChanged, this, &TFrmListeMalik::loadParcels);
    // The person choice and the checkbox both lead to the same full reload, and the checkbox state
    // decides which grid is shown.
    connect(m_all, &QCheckBox::toggled, this, &TFrmListeMalik::loadParcels);
    if (env.ctx.dm && env.ctx.dm->isConnected()) {
        try {
            // The owner list always shows the owners; the undocumented total is taken from the
            // owner rows, whatever source the switch names for the undocumented lists.
            m_persons->load(env.ctx.dm->Conn(), undocumentedSource(true).personView);
        } catch (const db::DbError& e) {
            env.ctx.messenger.error(e.message());
        }
    }
}

void TFrmListeMalik::loadParcels()
{
    // The grid and footer are emptied first, so a disconnect or a failed query leaves an empty
    // grid rather than the previous person's rows.
    m_model->setTable(grid::GridTable());
    m_footer->clear();
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return;
    try {
        db::Connection& c = m_env.ctx.dm->Conn();
        if (m_all->isChecked()) {
            m_model->setTable(allOwnersGrid(c));
        } else {
            const QVariant id = m_persons->currentId();
            if (id.isValid())
                m_model->setTable(ownerParcelsGrid(c, id));
            // The footer is written even with no person selected, and then shows a total of 0; the
            // "Tüm Malikler" branch leaves it blank.
            m_footer->setText(QStringLiteral("Belgesiz  Toplam :  %1")
                                  .arg(formatSum(id.isValid() ? undocumentedTotal(c, undocumentedSource(true).listView, id) : 0)));
        }
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
    // Every column 15 characters wide.
    const int width = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15 + 8;
    for (int col = 0; col < m_model->columnCount(); ++col)
        m_view->horizontalHeader()->resizeSection(col, width);
}

void TFrmListeMalik::exportGrid(bool excel)
{
    exportPersonParcels(m_view, windowTitle(), m_env.ctx, *m_persons, excel);
}

void TFrmListeMalik::onPrintClicked()
{
    // The person goes into the shared state before the window opens, because openReportWindow(env)
    // hands that state to the report preparation at once.
    m_env.ctx.state.ownerReportPerson = m_persons->currentId();
    m_env.ctx.state.reportName = QStringLiteral("REPMALIK");
    openReportWindow(m_env);
}

} // namespace orv::lists::forms
