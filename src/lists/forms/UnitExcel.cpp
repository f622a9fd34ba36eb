/*
 * Shows one of the project's ready lists in a grid picked by radio buttons, and writes the shown
 * grid to an Excel or HTML file. The constructor makes one radio button per entry of readyLists(),
 * with the list's enum value as the button id, and routes button toggles to choose. choose keeps
 * the buttons, m_current and the grid in step: it empties the grid, reruns the list's statement
 * when the database is connected, then widens the columns. exportGrid titles its file after
 * m_current.
 */
#include "lists/forms/UnitExcel.h"

#include "lists/forms/Screens.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "app/forms/MdiChild.h"
#include "grid/GridTableModel.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

TFrmExcel::TFrmExcel(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmExcel"));
    setWindowTitle(QStringLiteral("Excel/HTML Çıktılar"));

    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));

    auto* box = new QGroupBox(QStringLiteral("Tablolar"), this);
    auto* boxLayout = new QHBoxLayout(box);
    m_choices = new QButtonGroup(this);
    // Button ids are the enum values, so button(id) and the id sent by idToggled map straight back
    // to a ReadyList.
    for (const ReadyListInfo& info : readyLists()) {
        auto* radio = new QRadioButton(info.caption, box);
        m_choices->addButton(radio, static_cast<int>(info.list));
        boxLayout->addWidget(radio);
    }
    boxLayout->addStretch();
    // Checked before the idToggled connection below exists, so this does not call choose; the
    // explicit choose at the end of the constructor loads the first list.
    m_choices->button(static_cast<int>(ReadyList::Aski))->setChecked(true);

    m_model = new grid::GridTableModel(this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setWordWrap(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height is one text line plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(box);
    layout->addWidget(m_view, 1);
    resize(900, 560);

    // idToggled fires for the button turned off and for the one turned on; only the "on" event
    // reloads, so one click runs one statement.
    connect(m_choices, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            choose(static_cast<ReadyList>(id));
    });
    choose(ReadyList::Aski);
}

void TFrmExcel::choose(ReadyList list)
{
    m_current = list;
    // Keeps the radio buttons in step when choose is called from code; the blocker stops idToggled
    // from calling choose a second time for the same list.
    if (auto* b = m_choices->button(static_cast<int>(list)); b && !b->isChecked()) {
        const QSignalBlocker block(m_choices);
        b->setChecked(true);
    }
    // The grid is emptied to just the caption first, so without a connection or after a failing
    // statement no old rows remain.
    m_model->setTable(grid::GridTable(readyListInfo(list).caption, {}));
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return;
    try {
        m_model->setTable(readyListGrid(m_env.ctx.dm->Conn(), list));
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
        return;
    }
    // Every column 15 characters wide.
    const int width = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15 + 8;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->horizontalHeader()->resizeSection(c, width);
}

void TFrmExcel::exportGrid(bool excel)
{
    // The file is titled after the list last loaded by choose.
    gui::GridExportService service(m_view, readyListInfo(m_current).caption, m_env.ctx.messenger);
    // Without a project path no directory is set; otherwise the folder holding the project file is
    // used.
    if (!m_env.ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_env.ctx.state.projectPath).absolutePath());
    if (excel)
        service.exportExcel();
    else
        service.exportHtml();
}


void registerExcelScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ExpExcel"), [](app::ScreenEnv& env) {
        app::showMdiChild(env, new TFrmExcel(env));
    });
}

} // namespace orv::lists::forms
