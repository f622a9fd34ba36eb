/*
 * A person picker plus the pieces shared by the person/parcel screens. PersonPanel shows persons
 * through a sort proxy and keeps the person id in a hidden column of the source table. Ids and
 * source rows are always translated through the proxy, so the selection survives sorting.
 * layOutPersonParcels builds the parcel grid and footer beside a given left widget.
 * exportPersonParcels exports that grid and names the file after the selected person.
 */
#include "lists/forms/PersonPanel.h"

#include "common/AppContext.h"
#include "common/AppState.h"
#include "grid/GridTableModel.h"
#include "gui/GridExportService.h"
#include "lists/OwnerLists.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace orv::lists::forms {

PersonPanel::PersonPanel(bool sortable, QWidget* parent) : QWidget(parent)
{
    auto* box = new QGroupBox(QStringLiteral("Malik Ara"), this);
    auto* g = new QGridLayout(box);
    m_ad = new QLineEdit(box);
    m_ad->setObjectName(QStringLiteral("EdAd"));
    m_soyad = new QLineEdit(box);
    m_soyad->setObjectName(QStringLiteral("EdSoyad"));
    m_babaad = new QLineEdit(box);
    m_babaad->setObjectName(QStringLiteral("EdBabaAd"));
    auto* bul = new QPushButton(QStringLiteral("Bul"), box);
    bul->setObjectName(QStringLiteral("BtnMalikBul"));
    g->addWidget(new QLabel(QStringLiteral("Adı"), box), 0, 0);
    g->addWidget(m_ad, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Soyadı"), box), 1, 0);
    g->addWidget(m_soyad, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Baba Adı"), box), 2, 0);
    g->addWidget(m_babaad, 2, 1);
    g->addWidget(bul, 3, 1);
    connect(bul, &QPushButton::clicked, this, [this] { find(m_ad->text(), m_soyad->text(), m_babaad->text()); });

    m_model = new grid::GridTableModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("GridMalik"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    if (sortable) {
        // A click on a column title sorts the persons by it, ascending.
        m_view->horizontalHeader()->setSectionsClickable(true);
        connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
            // The id is read before sorting and reselected after, so the same person stays current
            // even though its row position changes.
            const QVariant keep = currentId();
            m_proxy->sort(column, Qt::AscendingOrder);
            selectPerson(keep);
        });
    }
    // personChanged fires on every change of current row, including those made by load, find and
    // sorting.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit personChanged(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(m_view, 1);
}

void PersonPanel::load(db::Connection& connection, const QString& personView, const QVariant& keep)
{
    m_model->setTable(personsGrid(connection, personView));
    // Hidden again on every load, because setTable replaces the columns.
    m_view->setColumnHidden(kPersonIdColumn, true);
    m_view->resizeColumnsToContents();
    // The previous person is kept when still present; otherwise the first row is chosen, and an
    // empty list leaves nothing selected.
    if (!selectPerson(keep) && m_model->rowCount() > 0)
        selectSourceRow(0);
    // Emitted once more after loading, so listeners refresh even when the current row index did
    // not change.
    emit personChanged();
}

void PersonPanel::clear()
{
    // Clearing to an empty table makes currentId invalid and personCount 0.
    m_model->setTable(grid::GridTable());
    emit personChanged();
}

bool PersonPanel::find(const QString& ad, const QString& soyad, const QString& babaad)
{
    // Searched in the order the grid shows.
    grid::GridTable shown(QString(), {{QStringLiteral("Adı")}, {QStringLiteral("Soyadı")}, {QStringLiteral("Baba Adı")}});
    // Proxy columns 0 to 2 are copied in display order, so findPerson's row number is already a
    // proxy row and needs no mapping.
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        shown.addRow({m_proxy->index(r, 0).data(grid::kExportValueRole), m_proxy->index(r, 1).data(grid::kExportValueRole),
                      m_proxy->index(r, 2).data(grid::kExportValueRole)});
    const int row = findPerson(shown, ad, soyad, babaad);
    if (row < 0)
        return false;
    m_view->setCurrentIndex(m_proxy->index(row, 0));
    m_view->scrollTo(m_proxy->index(row, 0));
    return true;
}

bool PersonPanel::selectPerson(const QVariant& kisiId)
{
    // rowOfPerson returns a row of the unsorted source table; selectSourceRow maps it into the
    // view.
    const int row = rowOfPerson(m_model->table(), kPersonIdColumn, kisiId);
    if (row < 0)
        return false;
    selectSourceRow(row);
    return true;
}

void PersonPanel::selectSourceRow(int row)
{
    // The proxy may be sorted, so source row 0 can appear anywhere in the view; the index must be
    // mapped before it is selected.
    const QModelIndex proxied = m_proxy->mapFromSource(m_model->index(row, 0));
    m_view->setCurrentIndex(proxied);
    m_view->scrollTo(proxied);
}

int PersonPanel::currentSourceRow() const
{
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    if (!current.isValid())
        return -1;
    // The view's current index is in proxy coordinates and is mapped back to the source row before
    // the table is read.
    return m_proxy->mapToSource(current).row();
}

QVariant PersonPanel::currentId() const
{
    const int row = currentSourceRow();
    // With no current row, the result is an invalid QVariant, which selectPerson then matches to
    // no row.
    return row < 0 ? QVariant() : m_model->table().value(row, kPersonIdColumn);
}

QString PersonPanel::currentField(int column) const
{
    const int row = currentSourceRow();
    // An empty string when nothing is selected.
    return row < 0 ? QString() : m_model->table().value(row, column).toString();
}

int PersonPanel::personCount() const
{
    // The source row count, which sorting does not change.
    return m_model->rowCount();
}

ParcelSide layOutPersonParcels(QWidget* screen, QToolBar* toolbar, QWidget* left)
{
    ParcelSide side;
    // Every widget is parented to the screen, so the screen owns them and the caller only keeps
    // the returned pointers.
    side.model = new grid::GridTableModel(screen);
    side.view = new QTableView(screen);
    side.view->setObjectName(QStringLiteral("GridParsel"));
    side.view->setModel(side.model);
    side.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    side.footer = new QLabel(screen);
    side.footer->setObjectName(QStringLiteral("LblToplam"));
    auto* right = new QWidget(screen);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(side.view, 1);
    rl->addWidget(side.footer);
    auto* split = new QSplitter(screen);
    split->addWidget(left);
    split->addWidget(right);
    // Only the right pane has a stretch factor, so extra width on resize goes mainly to the parcel
    // grid.
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(screen);
    layout->addWidget(toolbar);
    layout->addWidget(split, 1);
    screen->resize(1100, 600);
    return side;
}

void exportPersonParcels(QTableView* view, const QString& title, AppContext& ctx, const PersonPanel& persons,
                         bool excel)
{
    gui::GridExportService service(view, title, ctx.messenger);
    if (!ctx.state.projectPath.isEmpty())
        service.setDirectory(QFileInfo(ctx.state.projectPath).absolutePath());
    // The suggested file name joins the selected person's first three columns with underscores,
    // for example AD_SOYAD_BABAAD; with no selection it is just "__".
    service.setSuggestedName(persons.currentField(0) + QLatin1Char('_') + persons.currentField(1) + QLatin1Char('_') +
                             persons.currentField(2));
    if (excel)
        service.exportExcel();
    else
        service.exportHtml();
}

} // namespace orv::lists::forms
