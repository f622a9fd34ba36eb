/*
 * A list screen for one kind list. The constructor builds the Excel/HTML toolbar, the checkable
 * "Ada/Parsel Bul" panel and a grid. The grid's GroupedHeaderView takes its group headings from
 * kindListColumns, and the constructor ends with a reload. find searches the model's current table
 * and can fold the panel. exportGrid hands the grid to GridExportService, with the project folder
 * as the default directory.
 */
#include "lists/forms/KindListScreen.h"

#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "grid/GridTableModel.h"
#include "lists/forms/GroupedHeaderView.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

KindListScreen::KindListScreen(app::ScreenEnv& env, KindList list, bool rollUpSearch, QWidget* parent)
    : QWidget(parent), m_env(env), m_list(list), m_rollUp(rollUpSearch)
{
    setWindowTitle(kindListInfo(list).caption);
    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));

    m_search = new QGroupBox(QStringLiteral("Ada/Parsel Bul"), this);
    m_search->setObjectName(QStringLiteral("PnlBul"));
    m_search->setCheckable(true);
    m_search->setChecked(true);
    auto* content = new QWidget(m_search);
    auto* g = new QGridLayout(content);
    m_ada = new QLineEdit(content);
    m_ada->setObjectName(QStringLiteral("EdAda"));
    m_parsel = new QLineEdit(content);
    m_parsel->setObjectName(QStringLiteral("EdParsel"));
    auto* bul = new QPushButton(QStringLiteral("Bul"), content);
    bul->setObjectName(QStringLiteral("BtnBul"));
    g->addWidget(new QLabel(QStringLiteral("Ada"), content), 0, 0);
    g->addWidget(m_ada, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Parsel"), content), 1, 0);
    g->addWidget(m_parsel, 1, 1);
    g->addWidget(bul, 2, 1);
    g->setRowStretch(3, 1);
    auto* sl = new QVBoxLayout(m_search);
    sl->addWidget(content);
    // Unchecking the group box hides its contents, which folds the panel.
    connect(m_search, &QGroupBox::toggled, content, &QWidget::setVisible);
    connect(bul, &QPushButton::clicked, this, [this] { find(m_ada->text(), m_parsel->text()); });

    m_model = new grid::GridTableModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("Grid"));
    auto* header = new GroupedHeaderView(m_view);
    QStringList groups;
    // Groups are collected in kindListColumns order, and the header pairs the n-th group with the
    // n-th logical column of the loaded table.
    for (const ListColumn& c : kindListColumns(list))
        groups << c.group;
    header->setGroups(groups);
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* body = new QHBoxLayout;
    body->addWidget(m_search, 0, Qt::AlignTop);
    body->addWidget(m_view, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
    resize(1000, 560);
    reload();
}

void KindListScreen::reload()
{
    // An empty table is set first, so a missing connection or a failed statement leaves an empty
    // captioned grid instead of the previous rows.
    m_model->setTable(grid::GridTable(kindListInfo(m_list).caption, {}));
    if (!m_env.ctx.dm || !m_env.ctx.dm->isConnected())
        return;
    try {
        m_model->setTable(kindListGrid(m_env.ctx.dm->Conn(), m_list));
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
    // Column sizing also runs after an error, on the empty grid.
    m_view->resizeColumnsToContents();
}

int KindListScreen::find(const QString& ada, const QString& parsel)
{
    // When both boxes are blank, find returns -1 without moving the grid or folding the panel.
    if (ada.trimmed().isEmpty() && parsel.trimmed().isEmpty())
        return -1;
    const int row = findBlockParcel(m_model->table(), ada, parsel);
    if (row >= 0) {
        // The view shows the model directly with no proxy, so the row found in the table is also
        // the view row.
        m_view->setCurrentIndex(m_model->index(row, 0));
        m_view->scrollTo(m_model->index(row, 0));
    }
    // The panel folds even when nothing was found.
    if (m_rollUp)
        m_search->setChecked(false);
    return row;
}

void KindListScreen::exportGrid(bool excel)
{
    gui::GridExportService service(m_view, kindListInfo(m_list).caption, m_env.ctx.messenger);
    // When no project path is set, the service's own default directory stays in place.
    if (!m_env.ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_env.ctx.state.projectPath).absolutePath());
    if (excel)
        service.exportExcel();
    else
        service.exportHtml();
}

} // namespace orv::lists::forms
