/*
 * Builds the minutes details window. It has one tab for each kind of ownership record (title, tax,
 * declaration, undocumented, gift and sale) and a nested tab for the deceased, the heirs and three
 * inheritance documents, all bound by name to datasets of the data module. recordTab turns a list
 * of FieldSpec into bound editors, grouped in boxes above a read-only grid, and documentTab builds
 * memo pages with sample texts. The window watches the "Parsel" dataset: a new current row, or a
 * change to the current row, reruns updateTabs and updateHeader. updateTabs shows only the
 * top-level tabs that detailTabsFor names for the parcel's codes. Grid column widths are restored
 * under "TutanakDY" at construction and saved in the destructor.
 */
#include "minutes/forms/UnitTutanakDY.h"

#include "minutes/forms/Screens.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "gui/ScreenKeys.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"
#include "minutes/MinutesClearing.h"
#include "minutes/MinutesDetails.h"
#include "minutes/forms/MainActions.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::minutes {

// Describes one bound editor. The kind picks the widget: a line edit, a date edit, a person combo,
// or a share combo. Fields with an empty group go into the main form.
struct TFrmTutanakDY::FieldSpec {
    enum Kind { Text, Date, Person, Share };
    FieldSpec(QString c, QString f, Kind k = Text, QString g = {})
        : caption(std::move(c)), field(std::move(f)), kind(k), group(std::move(g))
    {
    }
    QString caption;
    QString field;
    Kind kind = Text;
    // Fields with the same group name share one box; boxes are created in the order their first
    // field appears.
    QString group; // fields of one group share a box ("Zabıt Defterinde")
};

namespace {

using Cols = std::vector<std::pair<QString, QString>>;

// Decodes the UTF-8 source literals, so the Turkish captions and dataset names reach Qt intact.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

QString note(const char* who)
{
    return QStringLiteral("(DİKKAT !!!: Birden fazla %1 girildiğinde tutanağın Edinim Sebebinde ilk malik otomatik "
                          "doldurulur diğer malikler manuel girilir.)")
        .arg(S(who));
}

// A document memo of a parcel that has no document row yet: the first key typed adds the row, so
// the user can start writing at once (the memo is read-only while there is no row).
class StartRowOnTyping : public QObject {
public:
    StartRowOnTyping(db::Dataset* dataset, db::Dataset* parsel, QObject* parent)
        : QObject(parent), m_ds(dataset), m_parsel(parsel)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Typing adds a row only when the document dataset is active and empty and the parcel
        // dataset is active with a current row.
        if (event->type() == QEvent::KeyPress && m_ds && m_ds->isActive() && m_ds->isEmpty() && m_parsel &&
            m_parsel->isActive() && !m_parsel->isEmpty()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only keys that produce printable text add the row, so Tab, arrows and shortcuts do
            // not.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                m_ds->append();
        }
        // The key is not consumed, so after append the memo still receives it as its first
        // character.
        return QObject::eventFilter(watched, event);
    }

private:
    // QPointer becomes null if a dataset is destroyed, and the checks above then skip the append.
    QPointer<db::Dataset> m_ds;
    QPointer<db::Dataset> m_parsel;
};

} // namespace

TFrmTutanakDY::TFrmTutanakDY(AppContext& ctx, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_main(mainWindow)
{
    setObjectName(QStringLiteral("FrmTutanakDY"));
    setWindowTitle(QStringLiteral("Tutanak Detayları"));
    // Closing destroys the window, so the destructor saves the grid widths on every close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(buildMenu());

    using F = FieldSpec;
    m_tabs = new QTabWidget(this);
    auto* uygula = new QPushButton(QStringLiteral("Tapu Kaydı Uygula"));
    uygula->setObjectName(QStringLiteral("TapuKaydiUygula"));
    // The title records screen, opened with its search panel out; without that screen the
    // button stays disabled rather than pretend.
    const app::ScreenOpener* searchOpener = screenEnv(m_ctx, m_main).screen(QStringLiteral("UygTapuAra"));
    // The button is enabled when either the "UygTapuAra" screen is registered or the main window
    // has an action named "UygTapu". The click handler tries the screen first.
    uygula->setEnabled(searchOpener || (m_main && m_main->findChild<QAction*>(QStringLiteral("UygTapu"))));
    connect(uygula, &QPushButton::clicked, this, [this] {
        app::ScreenEnv env = screenEnv(m_ctx, m_main);
        if (const app::ScreenOpener* o = env.screen(QStringLiteral("UygTapuAra"))) {
            (*o)(env);
        } else {
            runMainAction(m_main, QStringLiteral("UygTapu"));
        }
    });
    // Person fields store KISI_ID while the grid shows a name column such as TAPUMALIK. The Zabıt
    // Defterinde group gets three fields and the Çalışma Defterinde group gets two.
    QWidget* tapulu = recordTab(
        S("Tapulu"),
        {{S("Tapu Kayıt Maliki"), S("KISI_ID"), F::Person}, {S("Mevkii"), S("MEVKI")}, {S("Tarih"), S("TARIH")},
         {S("Sıra"), S("SIRA"), F::Text, S("Zabıt Defterinde")}, {S("Cilt"), S("ZABIT_CILT"), F::Text, S("Zabıt Defterinde")},
         {S("Sahife"), S("ZABIT_SAHIFE"), F::Text, S("Zabıt Defterinde")},
         {S("Cilt"), S("CALISMA_CILT"), F::Text, S("Çalışma Defterinde")},
         {S("Sahife"), S("CALISMA_SAHIFE"), F::Text, S("Çalışma Defterinde")},
         {S("Tapu Kayıt Miktarı"), S("KAYITMIKTARI")}},
        Cols{{S("TAPUMALIK"), S("Tapu Kayıt Maliki")}, {S("MEVKI"), S("Mevkii")}, {S("TARIH"), S("Tarih")},
             {S("SIRA"), S("Zabıt D.\nSıra")}, {S("ZABIT_CILT"), S("Zabıt D.\nCilt")},
             {S("ZABIT_SAHIFE"), S("Zabıt D.\nSahife")}, {S("KAYITMIKTARI"), S("Zabıt D.\nKAYITMIKTARI")},
             {S("CALISMA_CILT"), S("Çalışma D.\nCilt")}, {S("CALISMA_SAHIFE"), S("Çalışma D.\nSahife")}},
        note("Tapu Kayıt Maliki"), uygula);
    // Title records are keyed from the paper register line by line.
    gui::installEnterAsTab(tapulu);
    // Tab texts matter: updateTabs compares them with the names from detailTabsFor. For example,
    // the tab for "Emlak_Beyani" is matched as "Emlak Beyanı", so renaming a caption changes which
    // tabs are shown.
    m_tabs->addTab(tapulu, S("Tapulu"));
    m_tabs->addTab(recordTab(S("Vergili"),
                             {{S("Vergi Kayıt Maliki"), S("KISI_ID"), F::Person}, {S("Mevkii"), S("MEVKI")},
                              {S("Tahrir Sıra No"), S("TAHRIR_SIRA_NO")}, {S("Yılı"), S("YILI")},
                              {S("Yüzölçümü"), S("YUZOLCUM")}},
                             Cols{{S("VERGIMALIK"), S("Vergi Kayıt Maliki")}, {S("MEVKI"), S("Mevkii")},
                                  {S("TAHRIR_SIRA_NO"), S("Tahrir Sıra No")}, {S("YILI"), S("Yılı")},
                                  {S("YUZOLCUM"), S("Yüzölçümü")}},
                             note("Vergi Kayıt Maliki")),
                   S("Vergili"));
    m_tabs->addTab(recordTab(S("Emlak_Beyani"),
                             {{S("E. Beyanı Kayıt Maliki"), S("KISI_ID"), F::Person}, {S("Mevkii"), S("MEVKI")},
                              {S("Cilt"), S("CILT")}, {S("Sahife"), S("SAHIFE")}, {S("Sıra No"), S("SIRA")},
                              {S("Yılı"), S("YILI")}, {S("Yüzölçümü"), S("YUZOLCUM")}},
                             Cols{{S("BEYANMALIK"), S("Emlak Beyanı Kayıt Maliki")}, {S("MEVKI"), S("Mevkii")},
                                  {S("CILT"), S("Cilt")}, {S("SAHIFE"), S("Sahife")}, {S("SIRA"), S("Sıra No")},
                                  {S("YILI"), S("Yılı")}, {S("YUZOLCUM"), S("Yüzölçümü")}},
                             note("Emlak Beyanı Kayıt Maliki")),
                   S("Emlak Beyanı"));
    m_tabs->addTab(recordTab(S("Belgesiz"),
                             {{S("Belgesiz Malik Adı"), S("KISI_ID"), F::Person}, {S("Hisse"), S("PAY"), F::Share}},
                             Cols{{S("BELGESIZMALIK"), S("Belgesiz Malik Adı")}, {S("HISSE"), S("HISSE")}},
                             note("Belgesiz Malik")),
                   S("Belgesiz"));
    // The gift and sale tabs pass an empty note, so recordTab adds no warning label.
    m_tabs->addTab(recordTab(S("Hibe"),
                             {{S("Hibe Eden"), S("EDEN_KISI_ID"), F::Person}, {S("Hibe Alan"), S("ALAN_KISI_ID"), F::Person},
                              {S("Hibe Tarihi"), S("TARIH"), F::Date}},
                             Cols{{S("EDENKISI"), S("Hibe Eden")}, {S("ALANKISI"), S("Hibe Alan")}, {S("TARIH"), S("Hibe Tarihi")}},
                             {}),
                   S("Hibe"));
    m_tabs->addTab(recordTab(S("Satis"),
                             {{S("Satış Yapan"), S("SATAN_KISI_ID"), F::Person}, {S("Satın Alan"), S("ALAN_KISI_ID"), F::Person},
                              {S("Satış Tarihi"), S("TARIH"), F::Date}, {S("Satış Bedeli"), S("BEDELI")}},
                             Cols{{S("SATANKISI"), S("Satış Yapan")}, {S("ALANKISI"), S("Satın Alan")},
                                  {S("TARIH"), S("Satış Tarihi")}, {S("BEDELI"), S("Satış Bedeli")}},
                             {}),
                   S("Satış"));
    // This tab is shown or hidden as a whole; updateTabs does not touch the nested tabs inside it.
    m_tabs->addTab(deceasedTab(), S("Ölü/İntikal/Taksim"));
    v->addWidget(m_tabs, 1);

    // F3 and F9 lead back to the minutes screen's users and parcel tabs.
    // Esc with nothing pending does the same.
    for (int k : {int(Qt::Key_F3), int(Qt::Key_F9)})
        gui::addScreenKey(this, QKeySequence(k), [this] { app::closeScreen(this); });
    gui::installEscapeCancel(this, [this] { app::closeScreen(this); });
    addParcelStepKeys(this, m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr);
    if (db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr) {
        connect(p, &db::Dataset::currentChanged, this, [this] {
            updateTabs();
            updateHeader();
        });
        // A changed determination or acquisition code changes the tabs at once.
        connect(p, &db::Dataset::rowChanged, this, [this, p](int row) {
            // Changes to other rows are ignored; only an edit of the current parcel's codes can
            // change the tabs.
            if (row == p->currentRow()) {
                updateTabs();
                updateHeader();
            }
        });
    }
    // The first pass sets the tabs and header for the parcel that is current at opening.
    updateTabs();
    updateHeader();
    restoreGridWidths(QStringLiteral("TutanakDY"), findChildren<gui::DatasetGrid*>());
}

TFrmTutanakDY::~TFrmTutanakDY()
{
    // Saved under the same key that the constructor restores from.
    saveGridWidths(QStringLiteral("TutanakDY"), findChildren<gui::DatasetGrid*>());
}

QWidget* TFrmTutanakDY::buildMenu()
{
    auto* bar = new QWidget(this);
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(new QLabel(QStringLiteral("Menü")));
    auto* back = new QToolButton;
    back->setText(QStringLiteral("Tutanak Bilgileri"));
    back->setObjectName(QStringLiteral("TutanakBilgileri"));
    // NoFocus keeps a click from pulling focus out of the field being edited.
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QToolButton::clicked, this, [this] { app::closeScreen(this); });
    h->addWidget(back);
    const struct {
        const char* action;
        const char* text;
    } items[] = {{"SabitGir", "Sabit Girişi"},         {"Kisi", "Kişi Girişi"},
                 {"ParselList", "Parsel Listesi"},     {"ListeMalik", "Malik Listesi"},
                 {"ListeHisse", "Hisseli Parsel Listesi"}, {"ListeBelgesiz", "Belgesiz Malikleri"},
                 {"ListeDavali", "Davalı Listesi"},    {"ListSatis", "Satış Listesi"},
                 {"ListeHibe", "Hibe Listesi"},        {"VerasetList", "Vrs.İnt.Taks.Listesi"},
                 {"Sorgu", "Parsel Sorgulama"},        {"Istatistik", "Istatistiki Bilgiler"},
                 {"Kaydet", "Kaydet (F2)"},            {"Iptal", "İptal"}};
    // Each item becomes a button built by actionButton from the main window's action name and the
    // caption.
    for (const auto& it : items)
        h->addWidget(actionButton(m_main, S(it.action), S(it.text), strip));
    h->addStretch(1);
    // m_aktif is passed by address to menuBlock, and updateHeader later calls setText on it, so
    // buildMenu must run first in the constructor.
    return menuBlock(strip, m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr, &m_aktif, bar, 1.0);
}

QWidget* TFrmTutanakDY::panelButtons(const QString& dsName)
{
    db::Dataset* d = m_ctx.dm ? m_ctx.dm->dataset(dsName) : nullptr;
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new gui::DbNavigator(d));
    auto* kaydet = new QPushButton(QStringLiteral("Kaydet"));
    // The buttons are named after the dataset, for example "TapuluKaydet" and "TapuluIptal".
    kaydet->setObjectName(dsName + QStringLiteral("Kaydet"));
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    iptal->setObjectName(dsName + QStringLiteral("Iptal"));
    connect(kaydet, &QPushButton::clicked, this, [this, dsName] { save(dsName); });
    // Cancel does nothing unless the dataset is editing; Save is delegated to saveDetailRecord.
    connect(iptal, &QPushButton::clicked, this, [d] {
        if (d && d->isEditing())
            d->cancel();
    });
    row->addWidget(kaydet);
    row->addWidget(iptal);
    row->addStretch(1);
    return w;
}

QWidget* TFrmTutanakDY::recordTab(const QString& dsName, const std::vector<FieldSpec>& fields,
                                  const std::vector<std::pair<QString, QString>>& columns, const QString& noteText,
                                  QWidget* extra)
{
    db::Dataset* d = m_ctx.dm ? m_ctx.dm->dataset(dsName) : nullptr;
    db::Dataset* kisiSec = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("KisiSec")) : nullptr;
    auto* page = new QWidget;
    page->setObjectName(dsName + QStringLiteral("Tab"));
    auto* v = new QVBoxLayout(page);

    auto* panel = new QGroupBox;
    auto* pv = new QVBoxLayout(panel);
    auto* boxes = new QHBoxLayout;
    auto* form = new QFormLayout;
    boxes->addLayout(form, 2);
    std::vector<std::pair<QString, QFormLayout*>> groups;
    for (const FieldSpec& f : fields) {
        // Fields missing from the dataset are skipped. With no dataset at all, every field is
        // kept.
        if (d && d->fieldIndex(f.field) < 0)
            continue;
        QWidget* editor = nullptr;
        switch (f.kind) {
        case FieldSpec::Text:
            editor = new gui::DbLineEdit(d, f.field);
            break;
        case FieldSpec::Date:
            editor = new gui::DbDateEdit(d, f.field);
            break;
        case FieldSpec::Person: {
            // Person combos list people from "KisiSec" and are named after the dataset and field,
            // for example "Olu.KISI_ID".
            auto* combo = new gui::DbLookupCombo(d, f.field, kisiSec, QStringLiteral("KISI_ID"), QStringLiteral("KISI"));
            combo->setObjectName(dsName + QLatin1Char('.') + f.field);
            auto* b = dotsButton(nullptr);
            // The dots button opens the person entry action, so a missing person can be added
            // without leaving the form.
            connect(b, &QToolButton::clicked, this, [this] { runMainAction(m_main, QStringLiteral("KisiGirRv")); });
            editor = withDots(combo, b);
            // Only the deceased person's combo is kept in m_muris, and a choice made there
            // triggers takeDeathDate.
            if (dsName == QLatin1String("Olu")) {
                m_muris = combo;
                // Runs after the combo has written the chosen person.
                connect(combo, &QComboBox::activated, this, [this] {
                    if (m_ctx.dm)
                        takeDeathDate(*m_ctx.dm);
                });
            }
            break;
        }
        case FieldSpec::Share: {
            auto* combo = new gui::DbLookupCombo(d, f.field, m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Kod_Pay")) : nullptr,
                                                 QStringLiteral("ID"), QStringLiteral("ADI"));
            auto* b = dotsButton(nullptr);
            connect(b, &QToolButton::clicked, this, [this] { runMainAction(m_main, QStringLiteral("PayGir")); });
            editor = withDots(combo, b);
            break;
        }
        }
        if (f.group.isEmpty()) {
            form->addRow(f.caption, editor);
            continue;
        }
        // The group box is looked up by name; its first field creates it, with a stretch of 1
        // against the main form's 2.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == f.group; });
        if (it == groups.end()) {
            auto* gl = new QFormLayout;
            auto* gb = new QGroupBox(f.group);
            gb->setLayout(gl);
            boxes->addWidget(gb, 1);
            groups.emplace_back(f.group, gl);
            it = groups.end() - 1;
        }
        it->second->addRow(f.caption, editor);
    }
    pv->addLayout(boxes);
    if (!noteText.isEmpty()) {
        auto* l = new QLabel(noteText);
        l->setWordWrap(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
        l->setPalette(pal);
        pv->addWidget(l);
    }
    auto* buttons = panelButtons(dsName);
    // The extra widget joins the Save and Cancel row; only the title tab passes one.
    if (extra)
        buttons->layout()->addWidget(extra);
    pv->addWidget(buttons);
    v->addWidget(panel);

    auto* grid = new gui::DatasetGrid(d);
    grid->setObjectName(dsName + QStringLiteral("Grid"));
    std::vector<gui::GridColumn> cols;
    // Grid columns are filtered in the same way as the fields, so a missing column is dropped.
    for (const auto& [field, title] : columns)
        if (!d || d->fieldIndex(field) >= 0)
            cols.push_back({field, title, true});
    grid->setColumns(cols);
    // The grid is read-only; editing happens in the bound panel above it.
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grid, 1);
    return page;
}

QWidget* TFrmTutanakDY::documentTab(const QString& dsName)
{
    db::Dataset* d = m_ctx.dm ? m_ctx.dm->dataset(dsName) : nullptr;
    auto* page = new QWidget;
    page->setObjectName(dsName + QStringLiteral("Tab"));
    auto* v = new QVBoxLayout(page);
    const QStringList samples = inheritanceSamples(dsName);
    // The partition document shows only the first sample as selectable text, plus its date.
    // samples.value(0) is empty when there are no samples.
    if (dsName == QLatin1String("Intikal_Taksim")) {
        auto* what = new QLabel(QStringLiteral("Taksim neticesinde diğer mirasçıların aldıkları yerleri ve varsa menkul "
                                               "mal ve miktarlarını yazınız."));
        what->setWordWrap(true);
        v->addWidget(what);
        v->addWidget(new QLabel(QStringLiteral("Örnek")));
        auto* sample = new QLabel(samples.value(0));
        sample->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(sample);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Taksim Tarihi"), new gui::DbDateEdit(d, QStringLiteral("TAKSIM_TRH")));
        v->addLayout(form);
    } else {
        auto* group = new QButtonGroup(page);
        std::vector<QRadioButton*> buttons;
        for (int i = 0; i < samples.size(); ++i) {
            auto* r = new QRadioButton(samples[i]);
            r->setObjectName(dsName + QStringLiteral("Ornek%1").arg(i + 1));
            // The first sample starts checked. Because only clicked writes, this preselection
            // leaves the stored document as it is.
            r->setChecked(i == 0);
            group->addButton(r, i);
            v->addWidget(r);
            buttons.push_back(r);
            // Only the user's choice writes: opening the screen leaves the document as it is.
            connect(r, &QRadioButton::clicked, this, [this, dsName, text = samples[i]] {
                if (m_ctx.dm)
                    applyInheritanceSample(*m_ctx.dm, dsName, text);
            });
        }
        // Only the radio-button pages are recorded here, so sampleButton returns null for the
        // partition page.
        m_samples.emplace_back(dsName, buttons);
    }
    // Typing in the memo starts an edit (inserting the parcel's row when it has none).
    auto* memo = new gui::DbMemo(d, QStringLiteral("BELGE"));
    memo->setObjectName(dsName + QStringLiteral("Belge"));
    memo->setTabChangesFocus(true);
    // The filter is parented to the memo and is deleted with it.
    memo->installEventFilter(new StartRowOnTyping(d, m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr, memo));
    v->addWidget(memo, 1);
    v->addWidget(panelButtons(dsName));
    return page;
}

QWidget* TFrmTutanakDY::deceasedTab()
{
    using F = FieldSpec;
    auto* olu = new QTabWidget;
    olu->setObjectName(QStringLiteral("OluTabs"));
    olu->addTab(recordTab(S("Olu"), {{S("Murisin Adı"), S("KISI_ID"), F::Person}, {S("Ölüm Tarihi"), S("OLUM_TRH"), F::Date}},
                          Cols{{S("MURIS"), S("Muris")}, {S("OLUM_TRH"), S("Ölüm Tarihi")}}, {}),
                S("Muris Bilgileri"));

    db::Dataset* mirascilar = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Mirascilar")) : nullptr;
    auto* heirsPage = new QWidget;
    auto* hv = new QVBoxLayout(heirsPage);
    m_heirs = new gui::DatasetGrid(mirascilar);
    m_heirs->setObjectName(QStringLiteral("MirascilarGrid"));
    m_heirs->setColumns({{S("MIRASCIAD"), S("Mirascı Adı")}, {S("YAKIN"), S("Yakınlık Derecesi")}});
    gui::installEnterAsTab(m_heirs);
    // A click on the heir name header opens person entry; a click on the relation header opens the
    // code dialog for the degree of kinship.
    connect(m_heirs->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c == 0)
            runMainAction(m_main, QStringLiteral("Kisi"));
        else if (c == 1)
            openCodeDialog(m_ctx, m_main, QStringLiteral("Yakınlık Derecesi"));
    });
    hv->addWidget(m_heirs, 1);
    hv->addWidget(new gui::DbNavigator(mirascilar));
    olu->addTab(heirsPage, S("Mirasçılar"));

    olu->addTab(documentTab(S("Intikal_Istirak")), S("İntikal İştirak"));
    olu->addTab(documentTab(S("Intikal_Musterek")), S("İntikal Müşterek"));
    olu->addTab(documentTab(S("Intikal_Taksim")), S("İntikal Taksim"));
    return olu;
}

QRadioButton* TFrmTutanakDY::sampleButton(const QString& datasetName, int index) const
{
    // Returns null for an unknown name or an index out of range; for example, index 3 on a page
    // with three samples gives null.
    for (const auto& [name, buttons] : m_samples)
        if (name == datasetName && index >= 0 && index < static_cast<int>(buttons.size()))
            return buttons[static_cast<size_t>(index)];
    return nullptr;
}

void TFrmTutanakDY::save(const QString& dsName)
{
    if (m_ctx.dm)
        saveDetailRecord(*m_ctx.dm, dsName);
}

void TFrmTutanakDY::updateTabs()
{
    db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;
    if (!p || !p->isActive() || p->isEmpty())
        return;
    const QStringList shown = detailTabsFor(p->value(QStringLiteral("EDINIM")).toInt(), p->value(QStringLiteral("TESPIT")).toInt(),
                                            p->value(QStringLiteral("BELGESIZ_TOPLAM")).toDouble(),
                                            p->value(QStringLiteral("BELGESIZ_KURU")).toDouble());
    bool changed = false;
    for (int i = 0; i < m_tabs->count(); ++i) {
        // A tab is visible exactly when its text is in the list that detailTabsFor returned.
        const bool visible = shown.contains(m_tabs->tabText(i));
        if (m_tabs->isTabVisible(i) != visible) {
            m_tabs->setTabVisible(i, visible);
            changed = true;
        }
    }
    // The undocumented holders are read again when the tabs change (a post elsewhere may have
    // added some).
    if (changed)
        if (db::Dataset* b = m_ctx.dm->dataset(QStringLiteral("Belgesiz")); b && b->isActive() && !b->isEditing())
            b->refresh();
}

void TFrmTutanakDY::updateHeader()
{
    // Shows the block and parcel text for the current parcel; the data module may be missing.
    m_aktif->setText(blockParcelText(m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr));
}

QStringList TFrmTutanakDY::visibleTabs() const
{
    QStringList out;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->isTabVisible(i))
            out << m_tabs->tabText(i);
    return out;
}


void registerTutanakDYScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TutanakDetay"), [](app::ScreenEnv& env) {
        // Without a connected data module the action does nothing and shows no message.
        if (!env.ctx.dm || !env.ctx.dm->isConnected())
            return;
        // The main window becomes m_main, which the action buttons and dots buttons use.
        app::showMdiChild(env, new TFrmTutanakDY(env.ctx, env.mainWindow));
    });
}

} // namespace orv::minutes
