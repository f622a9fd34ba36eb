/*
 * Builds the registration window: a grid over the TESCIL dataset of parcels kept out of
 * registration, a grid over the Parsel dataset, add/remove buttons between them, and a box for
 * excluding by nature or owner and for numbering volumes and pages. Each button slot calls a
 * registration routine on the data module's connection and then refreshAll re-reads TESCIL, Parsel
 * and TESCIL_SORGU, so both grids show the change. Most slots catch db::DbError and show its
 * message through the messenger, and they refresh even after an error. The two combo boxes are
 * filled once at construction, with the database ID as each item's data, which chosen() reads
 * back.
 */
#include "register/forms/UnitTescil.h"

#include "db/DataModule.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "register/Registration.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace orv::reg::forms {

namespace {

// Every button gets an object name, like the grids and edits, so it can be looked up by that name.
QPushButton* button(const QString& text, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TFrmTescil::TFrmTescil(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmTescil"));
    setWindowTitle(QStringLiteral("Tescil İşlemleri"));
    // The window is deleted by Qt when it is closed, so nothing may keep its pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);

    db::Dataset* tescil = ctx.dm->dataset(QStringLiteral("TESCIL"));
    db::Dataset* parsel = ctx.dm->dataset(QStringLiteral("Parsel"));
    // Only inactive datasets are opened, so one that is already open is not reopened; a dataset
    // the data module does not have comes back null and is skipped here.
    if (tescil && !tescil->isActive())
        tescil->open();
    if (parsel && !parsel->isActive())
        parsel->open();

    // Left: the excluded parcels.
    auto* left = new QGroupBox(QStringLiteral("Tescil Dışında Kalacak Parseller"), this);
    m_excluded = new gui::DatasetGrid(tescil, left);
    m_excluded->setObjectName(QStringLiteral("GrdTescil"));
    m_excluded->setColumns({{QStringLiteral("ADA"), QStringLiteral("Ada"), true},
                            {QStringLiteral("PARSEL"), QStringLiteral("Parsel"), true},
                            {QStringLiteral("NITELIKAD"), QStringLiteral("Nitelik"), true}});
    // Several excluded rows can be selected at once; onRemoveClicked removes every selected row in
    // one call.
    m_excluded->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* excludedNav = new gui::DbNavigator(tescil, left);
    // The excluded list has no insert button: rows enter it only through the add button and the
    // selection buttons.
    excludedNav->setVisibleButtons({gui::DbNavigator::First, gui::DbNavigator::Prior, gui::DbNavigator::Next,
                                    gui::DbNavigator::Last, gui::DbNavigator::Delete, gui::DbNavigator::Cancel,
                                    gui::DbNavigator::Refresh});
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(m_excluded, 1);
    leftLayout->addWidget(excludedNav);

    // Right: the project's parcels.
    auto* right = new QGroupBox(QStringLiteral("Projedeki Parseller"), this);
    m_parcels = new gui::DatasetGrid(parsel, right);
    m_parcels->setObjectName(QStringLiteral("GrdParsel"));
    m_parcels->setColumns({{QStringLiteral("CILT"), QStringLiteral("CILT"), true},
                           {QStringLiteral("SAYFA"), QStringLiteral("SAYFA"), true},
                           {QStringLiteral("ADA"), QStringLiteral("Ada"), true},
                           {QStringLiteral("PARSEL"), QStringLiteral("Parsel"), true},
                           {QStringLiteral("NITELIKAD"), QStringLiteral("Nitelik"), true}});
    auto* parcelNav = new gui::DbNavigator(parsel, right);
    // Unlike the excluded list, the parcel navigator has no Delete, so parcels cannot be deleted
    // from this window.
    parcelNav->setVisibleButtons({gui::DbNavigator::First, gui::DbNavigator::Prior, gui::DbNavigator::Next,
                                  gui::DbNavigator::Last, gui::DbNavigator::Cancel, gui::DbNavigator::Refresh});
    auto* find = new QGroupBox(QStringLiteral("Ada/Parsel Bul"), right);
    m_findAda = new QLineEdit(find);
    m_findAda->setObjectName(QStringLiteral("EdtAda"));
    m_findParsel = new QLineEdit(find);
    m_findParsel->setObjectName(QStringLiteral("EdtParsel"));
    auto* findButton = button(QStringLiteral("Bul"), find, "BtnBul");
    auto* findLayout = new QHBoxLayout(find);
    findLayout->addWidget(new QLabel(QStringLiteral("Ada"), find));
    findLayout->addWidget(m_findAda);
    findLayout->addWidget(new QLabel(QStringLiteral("Parsel"), find));
    findLayout->addWidget(m_findParsel);
    findLayout->addWidget(findButton);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(m_parcels, 1);
    rightLayout->addWidget(parcelNav);
    rightLayout->addWidget(find);

    // Between the grids.
    auto* add = button(QStringLiteral("Tescil Edilmeyeceklere Ekle"), this, "BtnEkle");
    auto* remove = button(QStringLiteral("Tescil Edilmeyecelerden Çıkart"), this, "BtnCikart");
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();

    // The registration box.
    auto* work = new QGroupBox(QStringLiteral("Tescil İşlemi"), this);
    auto* heading = new QLabel(QStringLiteral("Tapuda Kütük/Sayfa Numarası Alamayacak Parseller"), work);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* byNature = new QGroupBox(QStringLiteral("Niteliğe Göre Seç"), work);
    m_natures = new QComboBox(byNature);
    m_natures->setObjectName(QStringLiteral("CmbNitelik"));
    auto* natureButton = button(QStringLiteral("Seç"), byNature, "BtnNitelikSec");
    auto* natureLayout = new QHBoxLayout(byNature);
    natureLayout->addWidget(m_natures, 1);
    natureLayout->addWidget(natureButton);
    auto* byPerson = new QGroupBox(QStringLiteral("Maliğe Göre Seç"), work);
    m_persons = new QComboBox(byPerson);
    m_persons->setObjectName(QStringLiteral("CmbMalik"));
    m_persons->setEditable(true);
    // NoInsert keeps typed text from becoming a new item, and MatchContains pops up every person
    // whose name contains the typed text; chosen() then rejects text that is not exactly an item.
    m_persons->setInsertPolicy(QComboBox::NoInsert);
    m_persons->completer()->setFilterMode(Qt::MatchContains);
    m_persons->completer()->setCompletionMode(QCompleter::PopupCompletion);
    auto* personButton = button(QStringLiteral("Seç"), byPerson, "BtnMalikSec");
    auto* personLayout = new QHBoxLayout(byPerson);
    personLayout->addWidget(m_persons, 1);
    personLayout->addWidget(personButton);
    auto* clear = button(QStringLiteral("Tüm Seçimi İptal Et"), work, "BtnIptal");

    // The numbering starts at volume 1, page 1, with 100 pages per volume; the text is only
    // checked when "Cilt/Sayfa No Ver" is clicked.
    m_volume = new QLineEdit(QStringLiteral("1"), work);
    m_volume->setObjectName(QStringLiteral("EdtCilt"));
    m_page = new QLineEdit(QStringLiteral("1"), work);
    m_page->setObjectName(QStringLiteral("EdtSayfa"));
    m_perVolume = new QLineEdit(QStringLiteral("100"), work);
    m_perVolume->setObjectName(QStringLiteral("EdtCiltSayfa"));
    for (QLineEdit* e : {m_volume, m_page, m_perVolume})
        e->setMaximumWidth(120);
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Cilt Başlangıç No"), m_volume);
    numbers->addRow(QStringLiteral("Sayfa Başlangıç No"), m_page);
    numbers->addRow(QStringLiteral("Bir Ciltteki Sayfa Sayısı"), m_perVolume);
    auto* number = button(QStringLiteral("Cilt/Sayfa No Ver"), work, "BtnNoVer");
    auto* reset = button(QStringLiteral("Cilt/Sayfa No Sıfırla"), work, "BtnSifirla");

    auto* workLayout = new QHBoxLayout(work);
    auto* selections = new QVBoxLayout;
    selections->addWidget(heading);
    selections->addWidget(byNature);
    selections->addWidget(byPerson);
    selections->addWidget(clear);
    workLayout->addLayout(selections, 2);
    auto* numbering = new QVBoxLayout;
    numbering->addLayout(numbers);
    numbering->addWidget(number);
    numbering->addWidget(reset);
    numbering->addStretch();
    workLayout->addLayout(numbering, 1);

    auto* grids = new QHBoxLayout;
    // The stretch factors give the five-column parcel grid more width than the three-column
    // excluded grid, in a 4:3 ratio.
    grids->addWidget(left, 3);
    grids->addLayout(middle);
    grids->addWidget(right, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addWidget(work);

    connect(add, &QPushButton::clicked, this, &TFrmTescil::onAddClicked);
    connect(remove, &QPushButton::clicked, this, &TFrmTescil::onRemoveClicked);
    connect(natureButton, &QPushButton::clicked, this, &TFrmTescil::onNatureClicked);
    connect(personButton, &QPushButton::clicked, this, &TFrmTescil::onPersonClicked);
    connect(clear, &QPushButton::clicked, this, &TFrmTescil::onClearClicked);
    connect(number, &QPushButton::clicked, this, &TFrmTescil::onNumberClicked);
    connect(reset, &QPushButton::clicked, this, &TFrmTescil::onResetClicked);
    connect(findButton, &QPushButton::clicked, this, &TFrmTescil::onFindClicked);
    // Runs after both combo boxes exist, since fillLists adds items to them.
    fillLists();
}

void TFrmTescil::fillLists()
{
    db::Connection& conn = m_ctx.dm->Conn();
    // Each item shows ADI and carries ID as int64 data, which chosen() returns.
    conn.forEach(QStringLiteral("SELECT ID, ADI FROM KOD_NITELIK ORDER BY ADI"), {},
                 [&](db::Statement& st) { m_natures->addItem(st.text(1), st.int64(0)); });
    // Starts with no selection, so chosen() gives nullopt until the user picks a nature.
    m_natures->setCurrentIndex(-1);
    // COALESCE turns a NULL name part into an empty string so the concatenation is not NULL, and
    // TRIM removes the spaces left at the ends; AD 'Ali', SOYAD NULL, BABAAD NULL gives "Ali".
    // KISI_ID breaks ties between equal names.
    conn.forEach(QStringLiteral("SELECT KISI_ID, TRIM(COALESCE(AD, '') || ' ' || COALESCE(SOYAD, '') || ' ' || "
                                "COALESCE(BABAAD, '')) FROM KISI ORDER BY AD, SOYAD, KISI_ID"),
                 {}, [&](db::Statement& st) { m_persons->addItem(st.text(1), st.int64(0)); });
    m_persons->setCurrentIndex(-1);
}

// Returns the current item's ID, or nullopt when nothing is selected or, in an editable box, the
// typed text differs from the item's text; selecting "Ali Veli" and then erasing "Veli" gives
// nullopt.
std::optional<qint64> TFrmTescil::chosen(QComboBox* box) const
{
    const int i = box->currentIndex();
    if (i < 0 || (box->isEditable() && box->currentText() != box->itemText(i)))
        return std::nullopt;
    return box->itemData(i).toLongLong();
}

void TFrmTescil::refreshAll()
{
    // TESCIL_SORGU is not opened in this window, so it is refreshed only when it is already
    // active.
    for (const char* name : {"TESCIL", "Parsel", "TESCIL_SORGU"})
        if (auto* ds = m_ctx.dm->dataset(QString::fromLatin1(name)); ds && ds->isActive())
            ds->refresh();
}

// Excludes the parcel at the Parsel dataset's current record; with no dataset or no records
// nothing happens and nothing is refreshed.
void TFrmTescil::onAddClicked()
{
    db::Dataset* parsel = m_ctx.dm->dataset(QStringLiteral("Parsel"));
    if (!parsel || parsel->recordCount() == 0)
        return;
    try {
        excludeParcel(m_ctx.dm->Conn(), parsel->value(QStringLiteral("ID")).toLongLong(), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    refreshAll();
}

void TFrmTescil::onRemoveClicked()
{
    db::Dataset* tescil = m_ctx.dm->dataset(QStringLiteral("TESCIL"));
    // selectedIndexes gives one index per selected cell, so a fully selected row appears once per
    // column; the set removes duplicates and orders rows ascending.
    std::set<int> rows;
    for (const QModelIndex& i : m_excluded->view()->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    // With no selection the current TESCIL row is removed, so a single click still works.
    if (rows.empty() && tescil && tescil->recordCount() > 0)
        rows.insert(tescil->currentRow());
    std::vector<qint64> ids;
    // IDs are collected before any removal, because removing and refreshing renumber the rows.
    for (int row : rows)
        ids.push_back(tescil->value(row, QStringLiteral("PARSEL_ID")).toLongLong());
    try {
        removeExclusions(m_ctx.dm->Conn(), ids);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    // The old row numbers are meaningless after the refresh, so the selection is dropped.
    m_excluded->view()->clearSelection();
    refreshAll();
}

void TFrmTescil::onNatureClicked()
{
    try {
        excludeByNature(m_ctx.dm->Conn(), chosen(m_natures), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    refreshAll();
}

void TFrmTescil::onPersonClicked()
{
    try {
        excludeByPerson(m_ctx.dm->Conn(), chosen(m_persons), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    refreshAll();
}

// Clears the exclusions through clearExclusions; this slot has no try/catch, unlike the others.
void TFrmTescil::onClearClicked()
{
    clearExclusions(m_ctx.dm->Conn());
    refreshAll();
}

void TFrmTescil::onNumberClicked()
{
    // parseRegistrationOptions reports bad input through the messenger and returns empty, in which
    // case nothing runs and nothing is refreshed.
    const auto options = parseRegistrationOptions(m_volume->text(), m_page->text(), m_perVolume->text(),
                                                  m_ctx.messenger);
    if (!options)
        return;
    try {
        runRegistration(m_ctx.dm->Conn(), *options, m_ctx.messenger, m_ctx.progress, true);
    } catch (const db::DbError& e) {
        // Finishes the progress display before the error dialog, so an interrupted run does not
        // leave it open.
        m_ctx.progress.finish();
        m_ctx.messenger.error(e.message());
    }
    refreshAll();
}

void TFrmTescil::onResetClicked()
{
    resetRegistration(m_ctx.dm->Conn());
    refreshAll();
}

void TFrmTescil::onFindClicked()
{
    db::Dataset* parsel = m_ctx.dm->dataset(QStringLiteral("Parsel"));
    bool okA = false, okP = false;
    // Both fields must parse as whole numbers after trimming; an empty field or "12a" fails and
    // shows the not-found warning.
    const qint64 ada = m_findAda->text().trimmed().toLongLong(&okA);
    const qint64 no = m_findParsel->text().trimmed().toLongLong(&okP);
    // locate searches on ADA and PARSEL together; when it returns false the same warning shows as
    // for bad input.
    if (!parsel || !okA || !okP ||
        !parsel->locate(QStringList{QStringLiteral("ADA"), QStringLiteral("PARSEL")}, QVariantList{ada, no}))
        m_ctx.messenger.warning(QStringLiteral("Aranan ada/parsel bulunamadı!"));
}

} // namespace orv::reg::forms
