/*
 * Lists the owner rows of shared parcels, with a toggle to a second list of parcels with many
 * owners, searches by block/parcel or by owner, and export of whichever grid is shown. Both grids
 * are filled once, at construction, from sharedParcelsGrid and manyOwnersGrid on the same
 * connection; the radio buttons only swap the stacked page. Both searches look only in the main
 * table and move the main grid's current cell, whatever page is on top. Export follows shownGrid,
 * so it writes the page the user sees.
 */
#include "lists/forms/UnitListHisse.h"

#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "grid/GridTableModel.h"
#include "lists/OwnerLists.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {
namespace {

// Shared setup of both grids: whole rows are selected, one at a time.
QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model, const QString& name)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    return v;
}

} // namespace

TFrmListHisse::TFrmListHisse(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmListHisse"));
    setWindowTitle(QStringLiteral("Hisseli Malikler Listesi"));
    auto* toolbar = new QToolBar(this);
    toolbar->addAction(QStringLiteral("Excel"), this, [this] { exportGrid(true); })->setObjectName(QStringLiteral("BtnExcel"));
    toolbar->addAction(QStringLiteral("HTML"), this, [this] { exportGrid(false); })->setObjectName(QStringLiteral("BtnHtml"));
    // "Tümü" starts checked, so the main grid, added first to the stack, is the page shown at
    // opening.
    m_all = new QRadioButton(QStringLiteral("Tümü"), this);
    m_many = new QRadioButton(QStringLiteral("3'ten Fazla Maliği Olanlar"), this);
    m_many->setObjectName(QStringLiteral("RbFazla"));
    m_all->setChecked(true);
    toolbar->addWidget(m_all);
    toolbar->addWidget(m_many);

    auto* panel = new QGroupBox(QStringLiteral("Kayıt Bul"), this);
    auto* pl = new QVBoxLayout(panel);
    auto* parcelBox = new QGroupBox(QStringLiteral("Ada/Parsel Bul"), panel);
    auto* pg = new QGridLayout(parcelBox);
    auto* ada = new QLineEdit(parcelBox);
    auto* parsel = new QLineEdit(parcelBox);
    auto* bulParsel = new QPushButton(QStringLiteral("Bul"), parcelBox);
    pg->addWidget(new QLabel(QStringLiteral("Ada"), parcelBox), 0, 0);
    pg->addWidget(ada, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Parsel"), parcelBox), 1, 0);
    pg->addWidget(parsel, 1, 1);
    pg->addWidget(bulParsel, 2, 1);
    auto* ownerBox = new QGroupBox(QStringLiteral("Malik Bul"), panel);
    auto* og = new QGridLayout(ownerBox);
    auto* ad = new QLineEdit(ownerBox);
    auto* soyad = new QLineEdit(ownerBox);
    auto* babaad = new QLineEdit(ownerBox);
    auto* bulMalik = new QPushButton(QStringLiteral("Bul"), ownerBox);
    og->addWidget(new QLabel(QStringLiteral("Adı"), ownerBox), 0, 0);
    og->addWidget(ad, 0, 1);
    og->addWidget(new QLabel(QStringLiteral("Soyadı"), ownerBox), 1, 0);
    og->addWidget(soyad, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("Baba Adı"), ownerBox), 2, 0);
    og->addWidget(babaad, 2, 1);
    og->addWidget(bulMalik, 3, 1);
    pl->addWidget(parcelBox);
    pl->addWidget(ownerBox);
    pl->addStretch();
    // The line edits are captured by pointer and read at click time, so the search uses the text
    // typed at that moment.
    connect(bulParsel, &QPushButton::clicked, this, [=, this] { findBlockParcel(ada->text(), parsel->text()); });
    connect(bulMalik, &QPushButton::clicked, this, [=, this] { findOwner(ad->text(), soyad->text(), babaad->text()); });

    m_mainModel = new grid::GridTableModel(this);
    m_countModel = new grid::GridTableModel(this);
    m_main = makeGrid(this, m_mainModel, QStringLiteral("GridHisse"));
    m_count = makeGrid(this, m_countModel, QStringLiteral("GridSayi"));
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_main);
    m_stack->addWidget(m_count);
    // Only m_many is connected: the two radio buttons share a parent and are auto-exclusive, so
    // ticking "Tümü" untoggles m_many and this same handler brings back the main grid.
    connect(m_many, &QRadioButton::toggled, this, [this](bool on) { m_stack->setCurrentWidget(on ? m_count : m_main); });

    auto* body = new QHBoxLayout;
    body->addWidget(panel);
    body->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
    resize(1100, 600);

    // Both grids are loaded only here; without a connection they stay empty and nothing in this
    // class loads them later.
    if (env.ctx.dm && env.ctx.dm->isConnected()) {
        try {
            db::Connection& c = env.ctx.dm->Conn();
            m_mainModel->setTable(sharedParcelsGrid(c));
            m_countModel->setTable(manyOwnersGrid(c));
        } catch (const db::DbError& e) {
            env.ctx.messenger.error(e.message());
        }
    }
}

QTableView* TFrmListHisse::shownGrid() const
{
    // With "3'ten Fazla Maliği Olanlar" ticked the count grid is returned, so export writes that
    // grid.
    return m_many->isChecked() ? m_count : m_main;
}

int TFrmListHisse::findBlockParcel(const QString& ada, const QString& parsel)
{
    // Searches the main table even while the count grid is on top; the row found is returned to
    // the caller either way.
    const int row = lists::findBlockParcel(m_mainModel->table(), ada, parsel);
    // On no match the row is negative and the current cell stays where it was.
    if (row >= 0)
        m_main->setCurrentIndex(m_mainModel->index(row, 0));
    return row;
}

int TFrmListHisse::findOwner(const QString& ad, const QString& soyad, const QString& babaad)
{
    const int row = findPerson(m_mainModel->table(), ad, soyad, babaad);
    // An owner hit puts the current cell in column 5 of the row, a block/parcel hit in column 0.
    if (row >= 0)
        m_main->setCurrentIndex(m_mainModel->index(row, 5));
    return row;
}

void TFrmListHisse::exportGrid(bool excel)
{
    // Both grids are exported under the same window title.
    gui::GridExportService service(shownGrid(), windowTitle(), m_env.ctx.messenger);
    if (!m_env.ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(m_env.ctx.state.projectPath).absolutePath());
    if (excel)
        service.exportExcel();
    else
        service.exportHtml();
}

} // namespace orv::lists::forms
