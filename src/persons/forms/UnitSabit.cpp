/*
 * Builds the six-tab constants screen over named datasets of the data module: settlement and
 * streets, persons, cadastre constants, fees, official lists, and parcel natures. Most tabs bind
 * data widgets straight to a dataset and only post or cancel its pending edit. The three bulk
 * actions (finalisation date, fees, officials) first post the edits they depend on. They then run
 * a set-based update over the connection and refresh or reopen Parsel so the changed parcels show.
 * Dataset lookups yield null without a data module, and the handlers test for null before use.
 */
#include "persons/forms/UnitSabit.h"

#include "persons/forms/FormSupport.h"
#include "persons/forms/Screens.h"
#include "common/AppContext.h"
#include "common/Dates.h"
#include "common/Messenger.h"
#include "controls/BulkFees.h"
#include "persons/BulkRecords.h"
#include "db/DbError.h"
#include "db/PersonFields.h"
#include "db/Persons.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::persons {

namespace {

// Sets the wait cursor on construction and restores it on destruction, so the cursor comes back
// even on an early return or an exception.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFrmSabit::TFrmSabit(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrmSabit"));
    setWindowTitle(QStringLiteral("Sabit Girişi"));
    // Closing the window deletes the form along with every tab and widget it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(workAreaTab(), QStringLiteral("Yerleşim Bilgileri"));
    m_tabs->addTab(personTab(), QStringLiteral("Kişi Nüfus Bilgileri"));
    m_tabs->addTab(constantsTab(), QStringLiteral("Kadastro Sabitleri"));
    m_tabs->addTab(feeTab(), QStringLiteral("Harç Sabitleri"));
    m_tabs->addTab(officialsTab(), QStringLiteral("Muhtar/Bilirkişi/Kadastro Teknisyeni"));
    m_tabs->addTab(natureTab(), QStringLiteral("Nitelik Bilgileri"));
    root->addWidget(m_tabs);
    gui::installEnterAsTab(this);
}

// Each time the screen is shown, Kisi is closed and opened again to reread the persons. This is
// skipped without a connection or while a person record is being edited.
void TFrmSabit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_ctx.dm)
        return;
    if (db::Dataset* kisi = m_ctx.dm->dataset(QStringLiteral("Kisi")); kisi && m_ctx.dm->isConnected() && !kisi->isEditing()) {
        kisi->close();
        kisi->open();
    }
}

// Null when there is no data module or it has no dataset of that name.
static db::Dataset* dataset(AppContext& ctx, const char* name)
{
    return ctx.dm ? ctx.dm->dataset(QString::fromLatin1(name)) : nullptr;
}

QWidget* TFrmSabit::workAreaTab()
{
    auto* w = new QWidget(this);
    db::Dataset* yer = dataset(m_ctx, "Yerlesim");
    auto* l = new QVBoxLayout(w);
    auto* form = new QFormLayout;
    // Pairs of field name and row label; labels hold Turkish letters, hence fromUtf8 below.
    const std::pair<const char*, const char*> fields[] = {{"IL", "İL"},       {"ILCE", "İLÇE"}, {"BELDE", "BELDE"},
                                                          {"MAH_KOY", "KÖY"}, {"SEMT", "SEMT"}, {"MAH", "MAHALLE"}};
    for (const auto& [f, label] : fields)
        form->addRow(QString::fromUtf8(label), new gui::DbLineEdit(yer, QString::fromLatin1(f), w));
    l->addLayout(form);
    l->addWidget(new gui::DbNavigator(yer, w));
    auto* streets = new QGroupBox(QStringLiteral("SOKAK MEVKİ GİRİŞİ"), w);
    auto* sl = new QVBoxLayout(streets);
    db::Dataset* sokak = dataset(m_ctx, "Sokak_Mevki");
    sl->addWidget(new gui::DbNavigator(sokak, streets));
    auto* grid = new gui::DatasetGrid(sokak, streets);
    grid->setColumns({{QStringLiteral("ADI"), QStringLiteral("ADI")}});
    sl->addWidget(grid);
    l->addWidget(streets, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), w);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), w);
    // The message appears only when post reports Posted; a refused post shows nothing here.
    connect(save, &QPushButton::clicked, this, [this, yer] {
        if (yer && yer->isEditing() && yer->post() == db::PostResult::Posted)
            m_ctx.messenger.info(QStringLiteral("Kayıt İşlemi Tamamlandı!"));
    });
    connect(cancel, &QPushButton::clicked, this, [yer] {
        if (yer && yer->isEditing())
            yer->cancel();
    });
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    l->addLayout(buttons);
    return w;
}

QWidget* TFrmSabit::personTab()
{
    auto* w = new QWidget(this);
    db::Dataset* kisi = dataset(m_ctx, "Kisi");
    auto* l = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    // The same labels as the person dialog (F5).
    for (const auto& [field, label] : db::personFieldLabels()) {
        QWidget* editor = nullptr;
        if (field == QLatin1String("CINSIYET"))
            editor = new gui::DbComboBox(kisi, field, {QStringLiteral("ERKEK"), QStringLiteral("KADIN")}, w);
        else if (field == QLatin1String("OLM_TRH"))
            editor = new gui::DbDateEdit(kisi, field, w);
        else
            editor = new gui::DbLineEdit(kisi, field, w);
        // Kept so the save handler can put focus back on the identity number field.
        if (field == QLatin1String("TC_KIMLIK_NO"))
            m_tcEdit = static_cast<gui::DbLineEdit*>(editor);
        form->addRow(label, editor);
    }
    left->addLayout(form);
    left->addWidget(new gui::DbNavigator(kisi, w));
    auto* save = new QPushButton(QStringLiteral("Kaydet"), w);
    // Save posts the person and, if the dataset has left edit state, appends a blank record and
    // focuses the TC field, so persons can be typed one after another.
    connect(save, &QPushButton::clicked, this, [this, kisi] {
        if (!kisi || !kisi->isEditing())
            return;
        kisi->post();
        if (!kisi->isEditing() && kisi->append())
            m_tcEdit->setFocus();
    });
    left->addWidget(save);

    auto* findBox = new QGroupBox(QStringLiteral("Kişi Bul"), w);
    auto* ff = new QFormLayout(findBox);
    auto* ad = new QLineEdit(findBox);
    auto* soyad = new QLineEdit(findBox);
    auto* baba = new QLineEdit(findBox);
    auto* tc = new QLineEdit(findBox);
    ff->addRow(QStringLiteral("ADI"), ad);
    ff->addRow(QStringLiteral("SOYADI"), soyad);
    ff->addRow(QStringLiteral("BABA ADI"), baba);
    ff->addRow(QStringLiteral("TC KİMLİK NO"), tc);
    auto* find = new QPushButton(QStringLiteral("Bul"), findBox);
    ff->addRow(find);
    connect(find, &QPushButton::clicked, this, [kisi, ad, soyad, baba, tc] {
        if (kisi && kisi->isActive())
            db::findPerson(*kisi, ad->text(), soyad->text(), baba->text(), tc->text());
    });
    left->addWidget(findBox);
    l->addLayout(left);

    auto* grid = new gui::DatasetGrid(kisi, w);
    grid->setColumns({{QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("TC KİMLİK NO")},
                      {QStringLiteral("AD"), QStringLiteral("ADI")},
                      {QStringLiteral("SOYAD"), QStringLiteral("SOYADI")},
                      {QStringLiteral("BABAAD"), QStringLiteral("BABA ADI")},
                      {QStringLiteral("CINSIYET"), QStringLiteral("CİNSİYETİ")},
                      {QStringLiteral("UYRUK"), QStringLiteral("UYRUĞU")},
                      {QStringLiteral("NUF_KAY_YER"), QStringLiteral("NÜF. KAY. YER")},
                      {QStringLiteral("CILT"), QStringLiteral("CİLT")},
                      {QStringLiteral("SAYFA"), QStringLiteral("SAYFA")},
                      {QStringLiteral("DOGUM_TRH"), QStringLiteral("DOĞUM TARİHİ")},
                      {QStringLiteral("TEL"), QStringLiteral("TELEFON")},
                      {QStringLiteral("ADRES"), QStringLiteral("ADRES")}});
    // The first column's footer shows the number of persons in the dataset.
    grid->model()->setFooter(0, [](const db::Dataset& d) { return QString::number(d.recordCount()); });
    // A click on a column title sorts the persons by that column.
    grid->view()->horizontalHeader()->setSectionsClickable(true);
    // The section index maps into fields, which follows the same order as setColumns; indexes
    // outside 0..11 are ignored and sorting is skipped during an edit.
    connect(grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [kisi](int section) {
        static const char* fields[] = {"TC_KIMLIK_NO", "AD", "SOYAD", "BABAAD", "CINSIYET", "UYRUK", "NUF_KAY_YER",
                                       "CILT", "SAYFA", "DOGUM_TRH", "TEL", "ADRES"};
        if (kisi && kisi->isActive() && !kisi->isEditing() && section >= 0 && section < 12)
            kisi->setIndexFieldNames(QString::fromLatin1(fields[section]));
    });
    l->addWidget(grid, 1);
    return w;
}

QWidget* TFrmSabit::constantsTab()
{
    auto* w = new QWidget(this);
    db::Dataset* sbt = dataset(m_ctx, "Kad_sbt");
    db::Dataset* sec = dataset(m_ctx, "KisiSec");
    auto* l = new QVBoxLayout(w);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("BAĞLI BÖLGE MÜDÜRLÜĞÜ"), new gui::DbLineEdit(sbt, QStringLiteral("BOLGE_MUD"), w));
    form->addRow(QStringLiteral("KADASTRO MÜDÜRLÜĞÜ"), new gui::DbLineEdit(sbt, QStringLiteral("KAD_MUD"), w));
    // Six official roles, each a lookup that stores a KISI_ID chosen from KisiSec and shows its
    // KISI text.
    const std::pair<const char*, const char*> people[] = {
        {"KAD_MUDURU", "KADASTRO MÜDÜRÜ"},          {"KONTROL_MUH", "KONTROL MÜHENDİSİ"},
        {"MUHENDIS", "MÜHENDİS"},                   {"KAD_UYESI", "KADASTRO ÜYESİ"},
        {"TASARRUF_KONT_MEM", "TASARRUF KONTROL MEMURU"}, {"FEN_KONT_MEM", "FEN KONTROL MEMURU"}};
    for (const auto& [f, label] : people)
        form->addRow(QString::fromUtf8(label), new gui::DbLookupCombo(sbt, QString::fromLatin1(f), sec, QStringLiteral("KISI_ID"),
                                                                      QStringLiteral("KISI"), w));
    form->addRow(QStringLiteral("KADASTRO MAHKEMESİ"), new gui::DbLineEdit(sbt, QStringLiteral("KAD_MAH_ADI"), w));
    form->addRow(QStringLiteral("ASKI TASDİK TARİHİ"), new gui::DbDateEdit(sbt, QStringLiteral("ASKI_TASDIK_TRH"), w));
    form->addRow(QStringLiteral("ASKI TARİHİ"), new gui::DbDateEdit(sbt, QStringLiteral("ASKI_TRH"), w));
    form->addRow(QStringLiteral("KADASTRONUN KESİNLEŞME TARİHİ"), new gui::DbDateEdit(sbt, QStringLiteral("KAD_KESINL_TRH"), w));
    form->addRow(QStringLiteral("ORMAN YÜK. MÜH./MÜH."), new gui::DbLineEdit(sbt, QStringLiteral("ORMAN_MUH"), w));
    form->addRow(QStringLiteral("ZİRAAT YÜK. MÜH./MÜH."), new gui::DbLineEdit(sbt, QStringLiteral("ZIRAAT_MUH"), w));
    l->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), w);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), w);
    // Save posts Kad_sbt and then applies the finalisation date to the parcels (see
    // saveConstants).
    connect(save, &QPushButton::clicked, this, &TFrmSabit::saveConstants);
    connect(cancel, &QPushButton::clicked, this, [sbt] {
        if (sbt && sbt->isEditing())
            sbt->cancel();
    });
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    l->addLayout(buttons);
    l->addStretch();
    return w;
}

QWidget* TFrmSabit::feeTab()
{
    auto* w = new QWidget(this);
    db::Dataset* harc = dataset(m_ctx, "Harc");
    auto* l = new QVBoxLayout(w);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("HAZIR BULUNAN"), w), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("HAZIR BULUNMAYAN"), w), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("TAPULU"), w), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("TAPUSUZ"), w), 2, 0);
    grid->addWidget(new gui::DbLineEdit(harc, QStringLiteral("BIL_TAPULU"), w), 1, 1);
    grid->addWidget(new gui::DbLineEdit(harc, QStringLiteral("BIL_TAPULUSUZ"), w), 1, 2);
    grid->addWidget(new gui::DbLineEdit(harc, QStringLiteral("BILM_TAPULU"), w), 2, 1);
    grid->addWidget(new gui::DbLineEdit(harc, QStringLiteral("BILM_TAPULUSUZ"), w), 2, 2);
    l->addLayout(grid);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("EN DÜŞÜK HARÇ MİKTARI"), new gui::DbLineEdit(harc, QStringLiteral("MIN_HARC"), w));
    l->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), w);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), w);
    auto* update = new QPushButton(QStringLiteral("Harç Miktarlarını Güncelle"), w);
    // The fee row is only posted here; parcel amounts change only through the update button.
    connect(save, &QPushButton::clicked, this, [this, harc] {
        if (harc && harc->isEditing() && harc->post() == db::PostResult::Posted)
            m_ctx.messenger.info(QStringLiteral("Kayıt İşlemi Tamamlandı!"));
    });
    connect(cancel, &QPushButton::clicked, this, [harc] {
        if (harc && harc->isEditing())
            harc->cancel();
    });
    // Posts any pending fee edit, then recalculates the amounts over the whole table.
    connect(update, &QPushButton::clicked, this, &TFrmSabit::updateFees);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(update);
    l->addLayout(buttons);
    l->addStretch();
    return w;
}

QWidget* TFrmSabit::officialsTab()
{
    auto* w = new QWidget(this);
    db::Dataset* sec = dataset(m_ctx, "KisiSec");
    db::Dataset* sbt = dataset(m_ctx, "Kad_sbt");
    auto* l = new QVBoxLayout(w);
    auto* panels = new QHBoxLayout;
    const struct {
        const char* name;
        const char* title;
        const char* nameField;
    } lists[] = {{"Muhtar", "MUHTARLAR", "MUHTAR"}, {"Kad_Tek", "KADASTRO TEKNİSYENLERİ", "KAD_TEK"}, {"Bilirkisi", "BİLİRKİŞİLER", "BKISI"}};
    for (const auto& [name, title, nameField] : lists) {
        db::Dataset* d = dataset(m_ctx, name);
        auto* box = new QGroupBox(QString::fromUtf8(title), w);
        auto* bl = new QVBoxLayout(box);
        bl->addWidget(new gui::DbNavigator(d, box));
        auto* grid = new gui::DatasetGrid(d, box);
        grid->setColumns({{QString::fromLatin1(nameField), QStringLiteral("ADI SOYADI"), true}});
        bl->addWidget(grid, 1);
        // Sets the list row's KISI_ID from the persons in KisiSec, shown by KISI.
        bl->addWidget(new gui::DbLookupCombo(d, QStringLiteral("KISI_ID"), sec, QStringLiteral("KISI_ID"), QStringLiteral("KISI"), box));
        panels->addWidget(box);
    }
    l->addLayout(panels, 1);
    auto* regs = new QHBoxLayout;
    auto* tescil = new QGroupBox(QStringLiteral("Tescili Kontrol Edenler"), w);
    auto* tl = new QVBoxLayout(tescil);
    auto* okuyan = new QGroupBox(QStringLiteral("Okuyan ve Tescil Edenler"), w);
    auto* ol = new QVBoxLayout(okuyan);
    // TESCIL1..3 and OKUYAN1..3 of Kad_sbt, one per row, in the two side-by-side boxes.
    for (int i = 1; i <= 3; ++i) {
        tl->addWidget(new gui::DbLineEdit(sbt, QStringLiteral("TESCIL%1").arg(i), tescil));
        ol->addWidget(new gui::DbLineEdit(sbt, QStringLiteral("OKUYAN%1").arg(i), okuyan));
    }
    regs->addWidget(tescil);
    regs->addWidget(okuyan);
    l->addLayout(regs);
    auto* checks = new QHBoxLayout;
    m_headman = new QCheckBox(QStringLiteral("Muhtar Bilgisini Güncelle"), w);
    m_experts = new QCheckBox(QStringLiteral("Bilirkişi Bilgisini Güncelle"), w);
    m_technicians = new QCheckBox(QStringLiteral("Teknisyen Bilgisini Güncelle"), w);
    checks->addWidget(m_headman);
    checks->addWidget(m_experts);
    checks->addWidget(m_technicians);
    auto* update = new QPushButton(QStringLiteral("Güncelle"), w);
    connect(update, &QPushButton::clicked, this, &TFrmSabit::updateOfficials);
    checks->addWidget(update);
    l->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Kaydet"), w);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), w);
    // The same saveConstants as the constants tab, so saving here also rewrites every parcel's
    // registration date.
    connect(save, &QPushButton::clicked, this, &TFrmSabit::saveConstants);
    connect(cancel, &QPushButton::clicked, this, &TFrmSabit::cancelOfficials);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    l->addLayout(buttons);
    return w;
}

QWidget* TFrmSabit::natureTab()
{
    auto* w = new QWidget(this);
    db::Dataset* nit = dataset(m_ctx, "Kod_Nitelik");
    auto* l = new QVBoxLayout(w);
    auto* box = new QGroupBox(QStringLiteral("PARSEL NİTELİK BİLGİLERİ"), w);
    auto* bl = new QVBoxLayout(box);
    bl->addWidget(new gui::DbNavigator(nit, box));
    auto* grid = new gui::DatasetGrid(nit, box);
    grid->setColumns({{QStringLiteral("ADI"), QStringLiteral("Nitelk")}, {QStringLiteral("BIRIM_DEGER"), QStringLiteral("Birim Değer")}});
    bl->addWidget(grid, 1);
    l->addWidget(box, 1);
    return w;
}

void TFrmSabit::refreshParcels()
{
    // Refreshed only when open and not in edit, so a parcel being typed elsewhere is left alone.
    if (db::Dataset* p = dataset(m_ctx, "Parsel"); p && p->isActive() && !p->isEditing())
        p->refresh();
}

void TFrmSabit::saveConstants()
{
    db::Dataset* sbt = dataset(m_ctx, "Kad_sbt");
    // Without an open constants row there is nothing to save or apply.
    if (!sbt || !sbt->isActive())
        return;
    // If the pending edit cannot be posted, the bulk date update is not run.
    if (sbt->isEditing() && sbt->post() != db::PostResult::Posted)
        return;
    // The date is read from the stored row. An invalid date, or the legacy value meaning empty,
    // ends the save quietly: the constants are saved, but no parcel date is written.
    const QDate date = dates::fromStored(sbt->value(QStringLiteral("KAD_KESINL_TRH")));
    if (!date.isValid() || date == dates::legacyEmptyDate())
        return;
    // The date to be applied is shown before the parcels are written.
    m_ctx.messenger.info(dates::format(date));
    try {
        // The returned parcel count is not used; on a DbError the message is shown and Parsel is
        // not refreshed.
        persons::applyFinalisationDate(m_ctx.dm->Conn(), date);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return;
    }
    refreshParcels();
    m_ctx.messenger.info(QStringLiteral("Kayıt İşlemi Tamamlandı!"));
}

void TFrmSabit::cancelOfficials()
{
    // Every pending edit shown on the tab is dropped, not only the fee row's.
    for (const char* name : {"Kad_sbt", "Muhtar", "Kad_Tek", "Bilirkisi", "Harc"})
        if (db::Dataset* d = dataset(m_ctx, name); d && d->isEditing())
            d->cancel();
}

void TFrmSabit::updateFees()
{
    // Without a connection nothing runs.
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    // The rates are read from the stored row: a pending edit is posted first.
    if (db::Dataset* harc = dataset(m_ctx, "Harc"); harc && harc->isEditing() && harc->post() != db::PostResult::Posted)
        return;
    // The wait cursor lasts through the update and the parcel refresh.
    WaitCursor wait;
    // Takes the messenger so the bulk update can report to the user itself; this method shows no
    // message of its own.
    controls::updateFeeAmountsTableWide(m_ctx.dm->Conn(), m_ctx.messenger);
    refreshParcels();
}

void TFrmSabit::updateOfficials()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    // All three lists are posted before the bulk copy, so pending edits are part of what is
    // copied; one refused post stops the whole update.
    for (const char* name : {"Muhtar", "Kad_Tek", "Bilirkisi"})
        if (db::Dataset* d = dataset(m_ctx, name); d && d->isEditing() && d->post() != db::PostResult::Posted)
            return;
    // Check boxes in the order of the OfficialsChoice fields: headman, experts, technicians.
    persons::OfficialsChoice choice{m_headman->isChecked(), m_experts->isChecked(), m_technicians->isChecked()};
    // Parsel is closed and opened again only when runOfficials reports that it wrote something.
    if (persons::runOfficials(m_ctx.dm->Conn(), m_ctx.messenger, choice))
        if (db::Dataset* p = dataset(m_ctx, "Parsel"); p && p->isActive() && !p->isEditing()) {
            p->close();
            p->open();
        }
}


void registerSabitScreens(app::ScreenRegistry& registry)
{
    // Each opening of "SabitGir" builds a new form as an MDI child, and only while a project is
    // open.
    registry.add(QStringLiteral("SabitGir"), [](app::ScreenEnv& env) {
        if (!projectOpen(env))
            return;
        app::showMdiChild(env, new TFrmSabit(env.ctx));
    });
}

} // namespace orv::persons
