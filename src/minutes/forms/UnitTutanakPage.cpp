/*
 * The main minutes entry window, with parcel, users, documents/rights/mortgages and objections
 * tabs bound to data-module datasets looked up by name through ds(). The constructor builds the
 * menu strip and the tabs, binds the function keys, and hooks Parsel signals to the header, sort
 * mark and exemption state. It hooks QrOlu signals to the set of deceased persons that drives the
 * users grid's "Ölü" mark. It then applies the official defaults and the stored parcel sort order,
 * restores the column widths, and assigns access keys last. Every grid is collected in m_grids so
 * its widths are restored at construction and saved at destruction under "TutanakPage". The page
 * opens for the "TutanakGir" and "TutanakAna2" actions.
 */
#include "minutes/forms/UnitTutanakPage.h"

#include "minutes/forms/Screens.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "gui/LookupListModel.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"
#include "minutes/MinutesEntry.h"
#include "minutes/forms/MainActions.h"
#include "gui/RecordViewDialog.h"
#include "gui/ScreenKeys.h"
#include "gui/GroupBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QPainter>
#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QIntValidator>
#include <QLabel>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::minutes {

namespace {

using gui::GridColumn;

// A "..." button beside a lookup.
// A text column filled from a code list (the document kind from `KOD_BELGE`): a searchable
// drop-down of the list's names that stores the chosen text; other texts may still be typed.
class TextChoiceDelegate : public QStyledItemDelegate {
public:
    // The list dataset is held in a QPointer, so if that dataset is destroyed, m_list reads as
    // null instead of dangling.
    TextChoiceDelegate(db::Dataset* list, const QString& field, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list), m_field(field)
    {
    }
    // A new combo is made for each edit. Its model comes from LookupListModel::shared, with the
    // same field used for both display and value, so the chosen name itself is what gets stored.
    // When shared returns null, the combo gets no list.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (auto* model = gui::LookupListModel::shared(m_list, m_field, m_field))
            combo->setModel(model);
        gui::makeSearchable(combo);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Starts the editor on the cell's current text, which need not be one of the list's names.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Leading and trailing spaces are dropped before storing. A blank choice is stored as an
        // empty string.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
    }

private:
    QPointer<db::Dataset> m_list;
    QString m_field;
};

// The "Ölü" column: a cell whose background the grid's hook painted keeps it on the current row
// too, where the selection colour would otherwise cover the mark.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the normal cell first, selection included, then fills the rect inset by 2 px on every
    // side with the BackgroundRole colour. The mark therefore sits on top of the highlight. Cells
    // with no valid background colour are left as painted.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant mark = index.data(Qt::BackgroundRole);
        if (mark.canConvert<QColor>() && mark.value<QColor>().isValid())
            painter->fillRect(option.rect.adjusted(2, 2, -2, -2), mark.value<QColor>());
    }
};

// Compares two index orders ignoring spaces and case. For example "ADA PARSEL" and "adaparsel"
// both become ADAPARSEL when compared, so no re-sort is done.
bool sameOrder(QString a, QString b)
{
    a.remove(QLatin1Char(' '));
    b.remove(QLatin1Char(' '));
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TFrmTutanakPage::TFrmTutanakPage(AppContext& ctx, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_main(mainWindow)
{
    setObjectName(QStringLiteral("FrmTutanakPage"));
    setWindowTitle(QStringLiteral("Tutanak Ana Ekranı"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QVBoxLayout(this);
    top->addWidget(buildMenuBar());

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildParcelTab(), QStringLiteral("Parsel Bilgileri (F9)"));
    m_tabs->addTab(buildUsersTab(), QStringLiteral("Kullanıcı Bilgileri (F3)"));
    m_tabs->addTab(buildDocumentsTab(), QStringLiteral("Belgeler/Şerhler-Haklar-Beyanlar/Rehinler"));
    m_tabs->addTab(buildObjectionsTab(), QStringLiteral("İtiraz Bilgileri"));
    top->addWidget(m_tabs, 1);
    // Index 1 is the users tab because of the addTab order above. Reordering the tabs would break
    // this, and the F3/F9 handlers too.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            onUsersTabShown();
    });

    // Local keys, from wherever the focus is in this window.
    auto key = [this](QKeySequence k, std::function<void()> fn) { gui::addScreenKey(this, k, std::move(fn)); };
    key(Qt::Key_F3, [this] {
        m_tabs->setCurrentIndex(1);
        m_malikGrid->view()->setFocus(Qt::ShortcutFocusReason);
    });
    key(Qt::Key_F4, [this] { onDetay(); });
    key(Qt::Key_F9, [this] {
        m_tabs->setCurrentIndex(0);
        m_ada->setFocus(Qt::ShortcutFocusReason);
    });
    // Appends a new parcel only when there is a Parsel dataset and checkBrowseMode returns true.
    // In every case the parcel tab is shown and Ada gets the focus.
    key(Qt::Key_F10, [this] {
        if (db::Dataset* p = ds(QStringLiteral("Parsel")); p && p->checkBrowseMode())
            p->append();
        m_tabs->setCurrentIndex(0);
        m_ada->setFocus(Qt::ShortcutFocusReason);
    });
    // The next and the prior parcel without leaving the field being keyed.
    addParcelStepKeys(this, ds(QStringLiteral("Parsel")));
    gui::installEscapeCancel(this);

    // A reset can change both the current parcel and the applied order, so it refreshes the header
    // and the sort mark. A row change refreshes only the header. The exemption state follows row
    // moves and resets.
    if (db::Dataset* p = ds(QStringLiteral("Parsel"))) {
        connect(p, &db::Dataset::currentChanged, this, [this] { updateHeader(); });
        connect(p, &db::Dataset::reset, this, [this] {
            updateHeader();
            showSortMark();
        });
        connect(p, &db::Dataset::rowChanged, this, [this] { updateHeader(); });
        connect(p, &db::Dataset::currentChanged, this, [this] { updateExemptState(); });
        connect(p, &db::Dataset::reset, this, [this] { updateExemptState(); });
    }
    // The deceased set is rebuilt whenever QrOlu is re-read or its lookups change, so the users
    // grid's marks stay current.
    if (db::Dataset* olu = ds(QStringLiteral("QrOlu"))) {
        connect(olu, &db::Dataset::reset, this, [this] { reloadDeceased(); });
        connect(olu, &db::Dataset::lookupsChanged, this, [this] { reloadDeceased(); });
    }
    // Fills the set now if QrOlu was already read before this page opened.
    reloadDeceased();

    // When the project constants are missing, the user is told so and sent to the constants screen
    // ("SabitGir"). The page still opens.
    if (m_ctx.dm && minutes::applyOfficialDefaults(*m_ctx.dm, m_ctx.state) == DefaultsOutcome::ConstantsMissing) {
        m_ctx.messenger.error(
            QStringLiteral("HATA: SABİTLER EKSİK\nSabitler Girişi Bölümünden Proje Sabitlerini Giriniz!!!"));
        runMainAction(QStringLiteral("SabitGir"));
    }
    // Re-sorting the whole parcel table on every opening would cost as much as the area is large;
    // only a different order is applied.
    if (db::Dataset* p = ds(QStringLiteral("Parsel")); p && p->isActive() && !sameOrder(p->indexFieldNames(), m_ctx.state.parcelSortOrder))
        p->setIndexFieldNames(m_ctx.state.parcelSortOrder);
    // m_aktif was set while building the menu strip, and m_hazirHolder while building the parcel
    // tab. These calls must come after the tabs are built.
    updateHeader();
    updateExemptState();
    showSortMark();
    // Runs after all four tabs exist, so every grid is already in m_grids.
    restoreColumnWidths();
    // A day of keying: Tab leaves every memo instead of being typed into it.
    for (gui::DbMemo* m : findChildren<gui::DbMemo*>())
        m->setTabChangesFocus(true);
    // Runs last, once every button of the strip and the tabs has been created.
    assignButtonKeys();
}

// Menu bar letters are reserved for every tab. Each tab then gets its own letters, which may
// repeat between tabs, and whatever tabTaken holds after assignAccessKeys is merged into used. The
// buttons outside the tabs avoid all of these. For example, if the menu bar takes D and G and both
// tabs take B, the strip buttons avoid D, G and B. Check boxes are skipped at every step.
void TFrmTutanakPage::assignButtonKeys()
{
    // The buttons of the tabs first (a tab's buttons only work while it is shown, so the tabs may
    // share letters), then the menu strip with the letters no tab uses; the menu bar's letters
    // stay the menus'.
    const QString menuKeys = gui::menuBarAccessKeys(m_main);
    QString used = menuKeys;
    for (int i = 0; i < m_tabs->count(); ++i) {
        QString tabTaken = menuKeys;
        QList<QAbstractButton*> onTab;
        for (QAbstractButton* b : m_tabs->widget(i)->findChildren<QAbstractButton*>())
            if (!qobject_cast<QCheckBox*>(b))
                onTab << b;
        gui::assignAccessKeys(onTab, tabTaken);
        for (QChar c : tabTaken)
            if (!used.contains(c))
                used += c;
    }
    QList<QAbstractButton*> outside;
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (!m_tabs->isAncestorOf(b) && !qobject_cast<QCheckBox*>(b))
            outside << b;
    gui::assignAccessKeys(outside, used);
}

// Runs before QWidget destroys the children, so the grids still exist when their widths are saved.
TFrmTutanakPage::~TFrmTutanakPage()
{
    saveColumnWidths();
}

// Null when there is no data module. Many widgets below are built over whatever this returns, null
// included.
db::Dataset* TFrmTutanakPage::ds(const QString& name) const
{
    return m_ctx.dm ? m_ctx.dm->dataset(name) : nullptr;
}

void TFrmTutanakPage::runMainAction(const QString& name)
{
    minutes::runMainAction(m_main, name);
}

// Copies the registered spec for the caption and replaces its fields with one memo field. The
// dialog then edits only that column of the current Haklar row. It returns silently when Haklar is
// missing or inactive, or when no spec exists for the caption.
void TFrmTutanakPage::openRecordText(const QString& caption, const QString& field, const QString& label)
{
    // The annotation and right dialogs edit the current row of the parcel's rights grid in a
    // larger box; they never start a new row.
    db::Dataset* haklar = ds(QStringLiteral("Haklar"));
    const gui::RecordViewSpec* base = gui::recordViewSpec(caption);
    if (!haklar || !haklar->isActive() || !base)
        return;
    gui::RecordViewSpec view = *base;
    view.fields = {{field, label, gui::RecordViewField::Kind::Memo, {}}};
    view.startNew = false;
    gui::RecordViewDialog dlg(haklar, view, this);
    dlg.exec();
}

// Entries with an empty action become the local "Tutanak Detayları" button wired to onDetay. All
// others become buttons for main-window actions. With NoFocus, clicking a strip button does not
// take the focus from the field being keyed.
QWidget* TFrmTutanakPage::buildMenuBar()
{
    auto* bar = new QWidget(this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    const struct {
        const char* action;
        const char* text;
    } items[] = {{"ListeHisse", "Hisseli Parsel Listesi"}, {"Iptal", "İptal"}, {"", "Tutanak Detayları (F4)"},
                 {"Kaydet", "Kaydet (F2)"}, {"ListeDavali", "Davalı Listesi"}, {"SabitGir", "Sabit Girişi"},
                 {"ParselList", "Parsel Listesi"}, {"ListeMalik", "Malik Listesi"},
                 {"ListeBelgesiz", "Belgesiz Malikleri"}, {"ListSatis", "Satış Listesi"}, {"ListeHibe", "Hibe Listesi"},
                 {"TutanakGor", "Tutanak Görüntüle (F8)"}, {"Kisi", "Kişi Girişi"},
                 {"Istatistik", "Istatistiki Bilgiler"}, {"Sorgu", "Parsel Sorgulama"},
                 {"VerasetList", "Vrs.İnt.Taks.Listesi"}, {"KOPYALA", "Bilgi Kopyala"}};
    auto* menuLabel = new QLabel(QStringLiteral("Menü"), bar);
    buttons->addWidget(menuLabel);
    for (const auto& it : items) {
        const QString action = QString::fromUtf8(it.action);
        if (!action.isEmpty()) {
            buttons->addWidget(actionButton(m_main, action, QString::fromUtf8(it.text), bar));
            continue;
        }
        auto* b = new QToolButton(bar);
        b->setText(QString::fromUtf8(it.text));
        b->setObjectName(QStringLiteral("Detay"));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, &TFrmTutanakPage::onDetay);
        buttons->addWidget(b);
    }
    // "Parsel Yenile" (clearing the parcel's minutes for keying again) has no menu entry of its
    // own; the minutes screen is where the user needs it.
    auto* yenile = new QToolButton(bar);
    yenile->setText(QStringLiteral("Parsel Yenile"));
    yenile->setObjectName(QStringLiteral("ParselYenile"));
    yenile->setFocusPolicy(Qt::NoFocus);
    connect(yenile, &QToolButton::clicked, this, &TFrmTutanakPage::onParselYenile);
    buttons->addWidget(yenile);
    buttons->addStretch(1);
    auto* strip = new QWidget;
    strip->setLayout(buttons);
    // menuBlock receives &m_aktif, which is where updateHeader later writes the block/parcel text.
    return menuBlock(strip, ds(QStringLiteral("Parsel")), &m_aktif, bar, 1.3);
}

// Builds the parcel entry panel, fee panel, block/parcel search, parcel grid and navigator, all
// over Parsel.
QWidget* TFrmTutanakPage::buildParcelTab()
{
    db::Dataset* p = ds(QStringLiteral("Parsel"));
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    auto* upper = new QHBoxLayout;
    // Entry panel in the order of the paper minutes.
    auto* form = new QGridLayout;
    auto* entry = gui::groupBox(QStringLiteral("Parsel Bilgileri Girişi"), form);
    auto addRow = [form](int row, int col, const QString& label, QWidget* w) {
        form->addWidget(new QLabel(label), row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
    };
    auto* cilt = new gui::DbLineEdit(p, QStringLiteral("CILT"));
    auto* sayfa = new gui::DbLineEdit(p, QStringLiteral("SAYFA"));
    m_ada = new gui::DbLineEdit(p, QStringLiteral("ADA"));
    auto* parsel = new gui::DbLineEdit(p, QStringLiteral("PARSEL"));
    auto* pafta = new gui::DbLineEdit(p, QStringLiteral("PAFTA"));
    auto* yuz = new gui::DbLineEdit(p, QStringLiteral("YUZOLCUM"));
    // Volume, page, block and parcel accept only whole numbers from 0 to 999999999. Sheet and area
    // have no validator.
    for (gui::DbLineEdit* e : {cilt, sayfa, m_ada, parsel})
        e->setValidator(new QIntValidator(0, 999999999, e));
    auto* nitelik = new gui::DbLookupCombo(p, QStringLiteral("NITELIK"), ds(QStringLiteral("Kod_Nitelik")),
                                           QStringLiteral("ID"), QStringLiteral("ADI"));
    auto* sokak = new gui::DbLookupCombo(p, QStringLiteral("SOKAK_MEVKI"), ds(QStringLiteral("Sokak_Mevki")),
                                         QStringLiteral("ID"), QStringLiteral("ADI"));
    auto* sokakDots = dotsButton(page);
    connect(sokakDots, &QToolButton::clicked, this,
            [this] { openCodeDialog(m_ctx, m_main, QStringLiteral("Sokak/Mevki Girişi")); });
    auto* tespit = new gui::DbLookupCombo(p, QStringLiteral("TESPIT"), ds(QStringLiteral("Kod_Tespit")),
                                          QStringLiteral("ID"), QStringLiteral("ADI"));
    auto* edinim = new gui::DbLookupCombo(p, QStringLiteral("EDINIM"), ds(QStringLiteral("Kod_Edinim")),
                                          QStringLiteral("ID"), QStringLiteral("ADI"));
    auto* nevi = new gui::DbMemo(p, QStringLiteral("NEVI"));
    auto* talep = new gui::DbMemo(p, QStringLiteral("TALEP"));
    for (gui::DbMemo* m : {nevi, talep}) {
        m->setMaximumHeight(48);
        m->setTabChangesFocus(true);
    }
    auto* tescil = new gui::DbDateEdit(p, QStringLiteral("TESCIL_TRH"));
    auto* incelenecek = new gui::DbCheckBox(p, QStringLiteral("INCELENECEK"), QStringLiteral("Kullanıcıları Malik Olarak Al"));
    // Rows and tab order follow the head of the paper minutes (block, parcel, sheet, locality,
    // nature, area, then the grounds); volume and page come last, as they are given at
    // registration.
    addRow(0, 0, QStringLiteral("Ada"), m_ada);
    addRow(0, 1, QStringLiteral("Parsel"), parsel);
    addRow(1, 0, QStringLiteral("Pafta"), pafta);
    addRow(1, 1, QStringLiteral("Sokak/Mevki"), withDots(sokak, sokakDots));
    addRow(2, 0, QStringLiteral("Nitelik"), nitelik);
    addRow(2, 1, QStringLiteral("Yüzölçüm"), yuz);
    addRow(3, 0, QStringLiteral("Tespit"), tespit);
    addRow(3, 1, QStringLiteral("Edinim"), edinim);
    addRow(4, 0, QStringLiteral("Kullanım Yılı"), talep);
    addRow(4, 1, QStringLiteral("2-B Blok No"), nevi);
    addRow(5, 0, QStringLiteral("Tescil Tarihi"), tescil);
    form->addWidget(incelenecek, 5, 2, 1, 2);
    addRow(6, 0, QStringLiteral("Cilt"), cilt);
    addRow(6, 1, QStringLiteral("Sayfa"), sayfa);
    // The tab order is chained pair by pair along this list, independent of grid positions, so
    // Cilt and Sayfa come after the check box even though they sit in row 6.
    m_entryOrder = {m_ada, parsel, pafta, sokak, nitelik, yuz, tespit, edinim, talep, nevi, tescil, incelenecek, cilt, sayfa};
    for (size_t k = 1; k < m_entryOrder.size(); ++k)
        QWidget::setTabOrder(m_entryOrder[k - 1], m_entryOrder[k]);
    gui::installEnterAsTab(entry);
    upper->addWidget(entry, 3);

    // Fees.
    auto* fee = new QGridLayout;
    auto* feeBox = gui::groupBox(QStringLiteral("Harc Bilgileri"), fee);
    // Both key and display are BIRIM_DEGER, so the parcel stores the unit value itself rather than
    // a code.
    m_birimDeger = new gui::DbLookupCombo(p, QStringLiteral("BIRIM_M2"), ds(QStringLiteral("Kod_Birimdeger")),
                                          QStringLiteral("BIRIM_DEGER"), QStringLiteral("BIRIM_DEGER"));
    auto* birimDots = dotsButton(page);
    connect(birimDots, &QToolButton::clicked, this,
            [this] { openCodeDialog(m_ctx, m_main, QStringLiteral("Birim Metrekare Değeri")); });
    fee->addWidget(new QLabel(QStringLiteral("Birim M2 Değeri")), 0, 0);
    fee->addWidget(withDots(m_birimDeger, birimDots), 0, 1);
    fee->addWidget(new QLabel(QStringLiteral("Harç Oranı (Binde)")), 1, 0);
    fee->addWidget(new gui::DbLineEdit(p, QStringLiteral("HARC_ORANI")), 1, 1);
    fee->addWidget(new QLabel(QStringLiteral("Harca Esas Değer(YTL)")), 2, 0);
    fee->addWidget(new gui::DbLineEdit(p, QStringLiteral("HARCA_ESAS_DEGER")), 2, 1);
    fee->addWidget(new QLabel(QStringLiteral("Bina Değeri")), 3, 0);
    fee->addWidget(new gui::DbLineEdit(p, QStringLiteral("BINA_DEGERI")), 3, 1);
    fee->addWidget(new QLabel(QStringLiteral("Tutar")), 4, 0);
    fee->addWidget(new gui::DbLineEdit(p, QStringLiteral("TUTAR")), 4, 1);
    m_tapulu = new gui::DbCheckBox(p, QStringLiteral("TAPULU"), QStringLiteral("Tapulu"));
    m_hazir = new gui::DbCheckBox(p, QStringLiteral("HAZIR_BULUNAN"), QStringLiteral("Hazır Bulunan"));
    m_muaf = new gui::DbCheckBox(p, QStringLiteral("MUAF"), QStringLiteral("Muaf"));
    fee->addWidget(m_tapulu, 5, 0);
    // The box enables itself by the field's editability, so "Muaf" disables its holder instead.
    m_hazirHolder = new QWidget;
    auto* hh = new QHBoxLayout(m_hazirHolder);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(m_hazir);
    fee->addWidget(m_hazirHolder, 5, 1);
    fee->addWidget(m_muaf, 6, 0);
    fee->addWidget(new gui::DbCheckBox(p, QStringLiteral("KOMISYON_AKTAR"), QStringLiteral("Komisyon'a Aktar")), 6, 1);
    m_hesapla = new QPushButton(QStringLiteral("Hesapla"));
    auto* bina = new QPushButton(QStringLiteral("Bina Değeri"));
    fee->addWidget(m_hesapla, 7, 0);
    fee->addWidget(bina, 7, 1);
    connect(m_hesapla, &QPushButton::clicked, this, &TFrmTutanakPage::onHesapla);
    connect(bina, &QPushButton::clicked, this, [this] { runMainAction(QStringLiteral("BINA")); });
    // The rate follows the two boxes as soon as one is clicked (clicked: not on a row change).
    auto rateChoice = [this] {
        if (m_ctx.dm)
            minutes::applyRateChoice(*m_ctx.dm);
    };
    connect(m_tapulu, &QCheckBox::clicked, this, rateChoice);
    connect(m_hazir, &QCheckBox::clicked, this, rateChoice);
    // Ticking "Muaf" disables "Hazır Bulunan" and applies the exemption. Unticking re-enables it
    // and reapplies the rate from the two other boxes. On row moves the same holder is handled by
    // updateExemptState instead.
    connect(m_muaf, &QCheckBox::clicked, this, [this, rateChoice](bool on) {
        m_hazirHolder->setEnabled(!on);
        if (!m_ctx.dm)
            return;
        if (on)
            minutes::applyExemption(*m_ctx.dm);
        else
            rateChoice();
    });
    upper->addWidget(feeBox, 2);
    v->addLayout(upper);

    // Search.
    auto* search = new QHBoxLayout;
    m_araAda = new QSpinBox;
    m_araParsel = new QSpinBox;
    // Same upper bound as the entry validators. The spin buttons are hidden so the boxes act as
    // plain number fields.
    for (QSpinBox* s : {m_araAda, m_araParsel}) {
        s->setRange(0, 999999999);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    m_bul = new QPushButton(QStringLiteral("Bul"));
    search->addWidget(new QLabel(QStringLiteral("Ada")));
    search->addWidget(m_araAda);
    search->addWidget(new QLabel(QStringLiteral("Parsel")));
    search->addWidget(m_araParsel);
    search->addWidget(m_bul);
    search->addStretch(1);
    auto* searchBox = new QWidget;
    searchBox->setLayout(search);
    gui::installEnterAsTab(searchBox);
    connect(m_bul, &QPushButton::clicked, this, &TFrmTutanakPage::onBul);
    v->addWidget(searchBox);

    // Parcel grid.
    m_parselGrid = new gui::DatasetGrid(p);
    m_parselGrid->setObjectName(QStringLiteral("ParselGrid"));
    std::vector<GridColumn> cols;
    const char* const fields[][2] = {{"CILT", "Cilt"}, {"SAYFA", "Sayfa"}, {"ADA", "Ada"}, {"PARSEL", "Parsel"},
                                     {"PAFTA", "Pafta"}, {"YUZOLCUM", "Yüzölçüm"}, {"Ha", "Ha"}, {"m", "m"},
                                     {"dm", "dm"}, {"NITELIKAD", "Nitelik"}, {"SOKAKAD", "Sokak/Mevkii"},
                                     {"TESPITAD", "Tespit"}, {"EDINIMAD", "Edinim"}, {"BELGESIZ_SULU", "Sulu"},
                                     {"BELGESIZ_KURU", "Kuru"}, {"BELGESIZ_TOPLAM", "Toplam"},
                                     {"HARCA_ESAS_DEGER", "Harca Es. Değer"}, {"TESCIL_TRH", "TESCIL_TRH"},
                                     {"KURU", "KURU"}};
    // A column is kept only when Parsel has that field, so optional fields such as Ha/m/dm drop
    // out. With no dataset, every column is kept.
    for (const auto& f : fields)
        if (!p || p->fieldIndex(QString::fromUtf8(f[0])) >= 0)
            cols.push_back({QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), true});
    m_parselGrid->setColumns(cols);
    m_parselGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_parselGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The two footers read together as "record / count", for example "12 /" and "340" for the 12th
    // of 340 parcels. They are refreshed on every current-row change.
    m_parselGrid->model()->setFooter(0, [](const db::Dataset& d) { return QStringLiteral("%1 /").arg(d.recNo()); });
    m_parselGrid->model()->setFooter(1, [](const db::Dataset& d) { return QString::number(d.recordCount()); });
    if (p)
        connect(p, &db::Dataset::currentChanged, m_parselGrid->model(), &gui::DatasetTableModel::footersChanged);
    // A title click re-sorts the whole parcel table by that column (onParcelTitleClicked).
    connect(m_parselGrid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmTutanakPage::onParcelTitleClicked);
    installRowKeys(m_parselGrid, m_ctx.messenger, false);
    m_grids << m_parselGrid;
    v->addWidget(m_parselGrid, 1);

    // Deletion asks first. The tooltip shows F10, the window key that also appends a parcel.
    auto* nav = new gui::DbNavigator(p);
    nav->setConfirmDelete(true);
    nav->action(gui::DbNavigator::Insert)->setToolTip(QStringLiteral("Ekle (F10)"));
    v->addWidget(nav);
    return page;
}

// Builds the users, declarants, officials, undocumented totals and parcel-user panels. Only the
// officials and the parcel user bind Parsel fields.
QWidget* TFrmTutanakPage::buildUsersTab()
{
    db::Dataset* p = ds(QStringLiteral("Parsel"));
    db::Dataset* malik = ds(QStringLiteral("Malik"));
    db::Dataset* kisiSec = ds(QStringLiteral("KisiSec"));
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    // Users.
    auto* uv = new QVBoxLayout;
    m_malikGrid = new gui::DatasetGrid(malik);
    m_malikGrid->setObjectName(QStringLiteral("MalikGrid"));
    m_malikGrid->setColumns({{QStringLiteral("MALIKAD"), QStringLiteral("Kullanıcı")},
                             {QStringLiteral("PAYI"), QStringLiteral("Hisse")},
                             {QStringLiteral("VISTPAY"), QStringLiteral("V. İşt Payı")},
                             {QStringLiteral("ISTGRUBU"), QStringLiteral("İşt. Grubu")},
                             {QStringLiteral("KISI_ID"), QStringLiteral("Ölü"), true}});
    m_malikGrid->model()->setFooter(
        0, [](const db::Dataset& d) { return QStringLiteral("KAYIT SAYISI: %1").arg(d.recordCount()); });
    // Column 4 is the KISI_ID "Ölü" column in setColumns above. Its text is blanked. A deceased
    // person gets red on red, which MarkDelegate paints over the selection; everyone else gets
    // white text.
    m_malikGrid->model()->setCellHook([this](const db::Dataset& d, int row, int column, gui::CellStyle& s) {
        if (column != 4)
            return;
        // The column is bound to the person only to find the mark; the id itself is never shown.
        s.text = QString();
        if (isDeceased(d.value(row, QStringLiteral("KISI_ID")))) {
            s.background = QColor(Qt::red);
            s.foreground = QColor(Qt::red);
        } else {
            s.foreground = QColor(Qt::white);
        }
    });
    // Column 0 opens person entry, and share columns 1 and 2 open share entry. Other titles do
    // nothing.
    connect(m_malikGrid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c == 0)
            runMainAction(QStringLiteral("Kisi"));
        else if (c == 1 || c == 2)
            runMainAction(QStringLiteral("PayGir"));
    });
    m_malikGrid->view()->setItemDelegateForColumn(4, new MarkDelegate(m_malikGrid->view()));
    installRowKeys(m_malikGrid, m_ctx.messenger, true);
    m_grids << m_malikGrid;
    uv->addWidget(m_malikGrid, 1);
    auto* un = new QHBoxLayout;
    un->addWidget(new gui::DbNavigator(malik));
    un->addWidget(new QLabel(QStringLiteral("Toplam Pay")));
    // A read-only total of the shares from the Sumpay dataset.
    auto* top = new gui::DbLineEdit(ds(QStringLiteral("Sumpay")), QStringLiteral("TOPPAY"));
    top->setReadOnly(true);
    un->addWidget(top);
    uv->addLayout(un);
    grid->addWidget(gui::groupBox(QStringLiteral("Kullanıcılar"), uv), 0, 0, 1, 2);

    // Declarants and witnesses.
    auto* tv = new QVBoxLayout;
    auto* tanik = new gui::DatasetGrid(ds(QStringLiteral("Taniklar")));
    tanik->setObjectName(QStringLiteral("TanikGrid"));
    tanik->setColumns({{QStringLiteral("BEYAN"), QStringLiteral("Beyanda Bulunan İlgililer ve Tanıklar")}});
    m_grids << tanik;
    tv->addWidget(tanik, 1);
    tv->addWidget(new gui::DbNavigator(ds(QStringLiteral("Taniklar"))));
    grid->addWidget(gui::groupBox(QStringLiteral("Beyanda Bulunan İlgililer ve Tanıklar"), tv), 0, 2);

    // Officials.
    auto* of = new QFormLayout;
    // Every official is a Parsel field holding a KISI_ID chosen from a person list, shown by the
    // given name field.
    auto combo = [p, this](const char* key, const char* list, const char* text) {
        return new gui::DbLookupCombo(p, QString::fromUtf8(key), ds(QString::fromUtf8(list)), QStringLiteral("KISI_ID"),
                                      QString::fromUtf8(text));
    };
    of->addRow(QStringLiteral("Kadastro Teknisyeni (1)"), combo("KAD_TEK1", "Kad_Tek", "KAD_TEK"));
    of->addRow(QStringLiteral("Kadastro Teknisyeni (2)"), combo("KAD_TEK2", "Kad_Tek", "KAD_TEK"));
    of->addRow(QStringLiteral("Muhtar"), combo("MUHTAR", "Muhtar", "MUHTAR"));
    const char* const bkTitles[] = {"Bilirkişi (1)", "(2)", "(3)"};
    for (int i = 0; i < 3; ++i) {
        // The three expert combos share the Bilirkisi list but bind BKISI1, BKISI2 and BKISI3.
        // They are kept in m_bk.
        m_bk[i] = combo(i == 0 ? "BKISI1" : i == 1 ? "BKISI2" : "BKISI3", "Bilirkisi", "BKISI");
        of->addRow(QString::fromUtf8(bkTitles[i]), m_bk[i]);
    }
    of->addRow(QStringLiteral("Tutanak Tespit Tarihi"), new gui::DbDateEdit(p, QStringLiteral("TUTANAK_HAZ_TRH")));
    grid->addWidget(gui::groupBox(QStringLiteral("Görevliler"), of), 1, 0);

    // Undocumented totals.
    auto* bv = new QVBoxLayout;
    auto* belgesiz = new gui::DatasetGrid(ds(QStringLiteral("SumBelgesiz")));
    belgesiz->setColumns({{QStringLiteral("KISIAD"), QStringLiteral("Adı Soyadı"), true},
                          {QStringLiteral("BelgesizToplam"), QStringLiteral("BelgesizToplam"), true}});
    belgesiz->setObjectName(QStringLiteral("SumBelgesizGrid"));
    m_grids << belgesiz;
    bv->addWidget(belgesiz);
    grid->addWidget(gui::groupBox(QStringLiteral("Belgesiz Miktarı "), bv), 1, 1);

    // The parcel user.
    auto* kv = new QVBoxLayout;
    // The parcel user is picked from KisiSec and stored as its KISI_ID in Parsel.KULLANICI.
    m_kullanici = new gui::DbLookupCombo(p, QStringLiteral("KULLANICI"), kisiSec, QStringLiteral("KISI_ID"),
                                         QStringLiteral("KISI"));
    auto* kDots = dotsButton(page);
    connect(kDots, &QToolButton::clicked, this, [this] { runMainAction(QStringLiteral("KisiGirRv")); });
    kv->addWidget(withDots(m_kullanici, kDots));
    auto* kb = new QHBoxLayout;
    m_kulKaydet = new QPushButton(QStringLiteral("Kaydet"));
    m_kulSil = new QPushButton(QStringLiteral("Sil"));
    kb->addWidget(m_kulKaydet);
    kb->addWidget(m_kulSil);
    kb->addStretch(1);
    kv->addLayout(kb);
    auto* help = new QLabel(QStringLiteral("Kullanıcı bilgisi seçildiğinde beyanlar hanesine otomatik beyan atar.\n"
                                           "Örnek: Hasan Oğlu Ali Yılmaz kullanımındadır.\n"
                                           "Tutanakta görüntülenmesi için tutanak şablonunda \n"
                                           "$PARSEL.KULLANICI anahtar kelimesini kullanınız."));
    kv->addWidget(help);
    connect(m_kulKaydet, &QPushButton::clicked, this, &TFrmTutanakPage::onKullaniciKaydet);
    connect(m_kulSil, &QPushButton::clicked, this, &TFrmTutanakPage::onKullaniciSil);
    grid->addWidget(gui::groupBox(QStringLiteral("Kullanıcı bilgisi"), kv), 1, 2);
    grid->setRowStretch(0, 1);
    return page;
}

// Builds three stacked grid-and-navigator sections. Each grid is named after its dataset plus
// "Grid" and joins m_grids.
QWidget* TFrmTutanakPage::buildDocumentsTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    // onTitle is optional. When it is empty, the section's titles are left unconnected.
    auto section = [this, v](const QString& title, const char* dsName, std::vector<GridColumn> cols,
                             std::function<void(int)> onTitle) {
        auto* l = new QVBoxLayout;
        auto* g = new gui::DatasetGrid(ds(QString::fromUtf8(dsName)));
        g->setObjectName(QString::fromUtf8(dsName) + QStringLiteral("Grid"));
        g->setColumns(cols);
        gui::installEnterAsTab(g);
        installRowKeys(g, m_ctx.messenger, true);
        if (onTitle)
            connect(g->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, onTitle);
        m_grids << g;
        l->addWidget(g, 1);
        l->addWidget(new gui::DbNavigator(ds(QString::fromUtf8(dsName))));
        v->addWidget(gui::groupBox(title, l), 1);
        return g;
    };
    gui::DatasetGrid* belgeler = section(QStringLiteral("Tutanağa Eklenen Belgelerin"), "Ek_Belgeler",
            {{QStringLiteral("CESIT"), QStringLiteral("Çeşidi")}, {QStringLiteral("TARIH"), QStringLiteral("Tarihi")},
             {QStringLiteral("SAYISI"), QStringLiteral("Sayısı")}, {QStringLiteral("EK_ADEDI"), QStringLiteral("Adedi")}},
            [this](int c) {
                if (c == 0)
                    openCodeDialog(m_ctx, m_main, QStringLiteral("Belge Çeşidi"));
            });
    // The document-kind column offers the Kod_Belge names but stores free text. It is not a code
    // lookup.
    belgeler->view()->setItemDelegateForColumn(
        0, new TextChoiceDelegate(ds(QStringLiteral("Kod_Belge")), QStringLiteral("ADI"), belgeler->view()));
    // Titles 0 and 1 open the larger text editor for the current row. "Beyanlar" (2) has no
    // editor.
    section(QStringLiteral("Mülkiyetin Gayri Ayni ve Şahsi Hakları"), "Haklar",
            {{QStringLiteral("SERH"), QStringLiteral("Şerhler")},
             {QStringLiteral("HAKLAR"), QStringLiteral("İ.Hakları ve Gayri Mükellefiyetleri")},
             {QStringLiteral("BEYANLAR"), QStringLiteral("Beyanlar")}},
            [this](int c) {
                if (c == 0)
                    openRecordText(QStringLiteral("Serh Bilgisi"), QStringLiteral("SERH"), QStringLiteral("Şerhler"));
                else if (c == 1)
                    openRecordText(QStringLiteral("Hak ve Mükellefiyet Bilgisi"), QStringLiteral("HAKLAR"),
                                   QStringLiteral("İ.Hakları ve Gayri Mükellefiyetleri"));
            });
    section(QStringLiteral("Gayrimenkul Rehinleri"), "Rehinler",
            {{QStringLiteral("HARF"), QStringLiteral("Harf")}, {QStringLiteral("REHIN_MAH"), QStringLiteral("Mah.")},
             {QStringLiteral("KISI"), QStringLiteral("Alacaklının Adı")}, {QStringLiteral("BORC"), QStringLiteral("Miktarı")},
             {QStringLiteral("FAIZ"), QStringLiteral("Faiz")}, {QStringLiteral("DERECE"), QStringLiteral("Derece")},
             {QStringLiteral("MUDDET"), QStringLiteral("Müddet")}, {QStringLiteral("KAYIT_TRH"), QStringLiteral("Tarih")},
             {QStringLiteral("KAYIT_NO"), QStringLiteral("No")}, {QStringLiteral("DUSUNCELER"), QStringLiteral("Düşünceler")}},
            [this](int c) {
                if (c == 2)
                    runMainAction(QStringLiteral("Kisi"));
            });
    return page;
}

// Builds the lawsuit grid, the objection panel over Itiraz, and two Parsel memo fields.
QWidget* TFrmTutanakPage::buildObjectionsTab()
{
    db::Dataset* p = ds(QStringLiteral("Parsel"));
    db::Dataset* itiraz = ds(QStringLiteral("Itiraz"));
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    auto* dl = new QVBoxLayout;
    auto* dava = new gui::DatasetGrid(ds(QStringLiteral("Dava")));
    dava->setObjectName(QStringLiteral("DavaGrid"));
    dava->setColumns({{QStringLiteral("DOSYA_NO"), QStringLiteral("Dosya No")},
                      {QStringLiteral("KAD_ONCESI"), QStringLiteral("Kadastro Öncesi Mahkeme Adı")},
                      {QStringLiteral("ILAN_SONRASI"), QStringLiteral("İlan Sonrası Mahkeme Adı")},
                      {QStringLiteral("YUZOLCUM"), QStringLiteral("Dava Cinsi\nYüzölçüm")},
                      {QStringLiteral("MALIK"), QStringLiteral("Dava Cinsi\nMalik")}});
    m_grids << dava;
    dl->addWidget(dava, 1);
    dl->addWidget(new gui::DbNavigator(ds(QStringLiteral("Dava"))));
    v->addWidget(gui::groupBox(QStringLiteral("Dava Bilgileri"), dl), 1);

    auto* il = new QGridLayout;
    // The objector is stored as a KISI_ID from KisiSec. The dots button opens person entry.
    auto* kisi = new gui::DbLookupCombo(itiraz, QStringLiteral("KISI_ID"), ds(QStringLiteral("KisiSec")),
                                        QStringLiteral("KISI_ID"), QStringLiteral("KISI"));
    auto* kDots = dotsButton(page);
    connect(kDots, &QToolButton::clicked, this, [this] { runMainAction(QStringLiteral("KisiGirRv")); });
    il->addWidget(new QLabel(QStringLiteral("Adı Soyadı Baba Adı")), 0, 0);
    il->addWidget(withDots(kisi, kDots), 0, 1);
    il->addWidget(new QLabel(QStringLiteral("Niteliği")), 0, 2);
    il->addWidget(new gui::DbLineEdit(itiraz, QStringLiteral("NITELIK")), 0, 3);
    il->addWidget(new QLabel(QStringLiteral("Tarih")), 0, 4);
    il->addWidget(new gui::DbDateEdit(itiraz, QStringLiteral("TARIH")), 0, 5);
    il->addWidget(new QLabel(QStringLiteral("İtirazın Özeti")), 1, 0);
    auto* ozet = new gui::DbMemo(itiraz, QStringLiteral("ITIRAZ_OZET"));
    ozet->setMaximumHeight(60);
    il->addWidget(ozet, 1, 1, 1, 5);
    il->addWidget(new gui::DbNavigator(itiraz), 2, 0, 1, 6);
    // A second view of the same Itiraz dataset, listing all of the parcel's objections under the
    // entry fields.
    auto* ig = new gui::DatasetGrid(itiraz);
    ig->setColumns({{QStringLiteral("AD"), QStringLiteral("AD"), true},
                    {QStringLiteral("BABAADI"), QStringLiteral("BABAADI"), true},
                    {QStringLiteral("ITIRAZ_OZET"), QStringLiteral("ITIRAZ_OZET"), true},
                    {QStringLiteral("NITELIK"), QStringLiteral("NITELIK"), true},
                    {QStringLiteral("TARIH"), QStringLiteral("TARIH"), true}});
    ig->setObjectName(QStringLiteral("ItirazGrid"));
    m_grids << ig;
    il->addWidget(ig, 3, 0, 1, 6);
    v->addWidget(gui::groupBox(QStringLiteral("Sınırlandırma ve Tespite İtiraz Edenin"), il), 1);

    auto* al = new QFormLayout;
    al->addRow(QStringLiteral("İlandan Önceki İtirazın Sonucu"), new gui::DbMemo(p, QStringLiteral("ILAN_ONC_ITIRAZ")));
    al->addRow(QStringLiteral("Düşünceler"), new gui::DbMemo(p, QStringLiteral("DUSUNCELER")));
    v->addWidget(gui::groupBox(QStringLiteral("Parsel Askı Özel Bilgisi"), al));
    return page;
}

// The setup below runs only on the first show, so the signals are connected once. It gives Ada the
// focus, records the last widget inside this page to get focus, and on MDI deactivation and
// reactivation saves and restores that widget. Restoring happens only when the widget is still
// visible.
void TFrmTutanakPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_ada->setFocus();
        // Coming back to this window (the details closed, another window left) puts the focus
        // where the user left it, so the keys go on working from there.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && isAncestorOf(now))
                m_lastFocus = now;
        });
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(
                sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                        m_returnFocus = m_lastFocus;
                    else if ((now & Qt::WindowActive) && m_returnFocus && m_returnFocus->isVisible())
                        m_returnFocus->setFocus(Qt::ActiveWindowFocusReason);
                });
    }
}

// A pending parcel edit is posted first, so the users and the deceased list are refreshed against
// the saved parcel. Inactive datasets are left alone.
void TFrmTutanakPage::onUsersTabShown()
{
    if (!m_ctx.dm)
        return;
    db::Dataset& p = m_ctx.dm->Parsel();
    if (p.isEditing())
        p.post();
    if (db::Dataset* m = ds(QStringLiteral("Malik")); m && m->isActive())
        m->refresh();
    if (db::Dataset* o = ds(QStringLiteral("QrOlu")); o && o->isActive())
        o->refresh();
}

// Searches with both values, then zeroes the boxes and returns the focus to Ada for the next
// search.
void TFrmTutanakPage::onBul()
{
    if (db::Dataset* p = ds(QStringLiteral("Parsel")))
        minutes::findParcel(*p, m_araAda->value(), m_araParsel->value());
    m_araAda->setValue(0);
    m_araParsel->setValue(0);
    // Ready for the next block/parcel to look for.
    if (m_araAda->isVisible())
        m_araAda->setFocus(Qt::OtherFocusReason);
}

void TFrmTutanakPage::onHesapla()
{
    if (m_ctx.dm)
        minutes::calculateFee(*m_ctx.dm);
}

void TFrmTutanakPage::onKullaniciKaydet()
{
    if (!m_ctx.dm)
        return;
    // A message is shown only when the save returns a description.
    const UserSaveResult r = minutes::saveParcelUser(*m_ctx.dm);
    if (!r.description.isEmpty())
        m_ctx.messenger.info(r.description);
}

void TFrmTutanakPage::onKullaniciSil()
{
    if (m_ctx.dm)
        minutes::removeParcelUser(*m_ctx.dm);
}

// The main window's "ParselYenile" action is tried first. When runMainAction reports it did not
// handle it, the registered screen is opened directly.
void TFrmTutanakPage::onParselYenile()
{
    if (minutes::runMainAction(m_main, QStringLiteral("ParselYenile")))
        return;
    app::ScreenEnv env = screenEnv(m_ctx, m_main);
    if (const app::ScreenOpener* open = env.screen(QStringLiteral("ParselYenile")))
        (*open)(env);
}

// Refuses, with a message, when there is no Parsel dataset or it is inactive or empty. Otherwise
// it opens the registered "TutanakDetay" screen.
void TFrmTutanakPage::onDetay()
{
    db::Dataset* p = ds(QStringLiteral("Parsel"));
    if (!p || !p->isActive() || p->isEmpty()) {
        m_ctx.messenger.error(QStringLiteral("Parsel Kaydı Olmadan Detay Bilgi Giremezsiniz!!!"));
        return;
    }
    app::ScreenEnv env = screenEnv(m_ctx, m_main);
    if (const app::ScreenOpener* open = env.screen(QStringLiteral("TutanakDetay")))
        (*open)(env);
}

// Ignores titles outside the column list, and does nothing while a parcel edit cannot be returned
// to browse mode. The chosen order is stored in the shared state, so the next opening's sameOrder
// check keeps it.
void TFrmTutanakPage::onParcelTitleClicked(int column)
{
    db::Dataset* p = ds(QStringLiteral("Parsel"));
    const auto& cols = m_parselGrid->model()->columns();
    if (!p || column < 0 || column >= static_cast<int>(cols.size()))
        return;
    if (p->isEditing() && !p->checkBrowseMode())
        return;
    const QString order = minutes::sortOrderForField(cols[static_cast<size_t>(column)].field);
    m_ctx.state.parcelSortOrder = order;
    p->setIndexFieldNames(order);
    showSortMark();
}

// Marks the first column whose field equals the order's mark field, case-insensitively, always as
// ascending. When no column matches, the indicator is hidden.
void TFrmTutanakPage::showSortMark()
{
    if (!m_parselGrid)
        return;
    QHeaderView* h = m_parselGrid->view()->horizontalHeader();
    const QString mark = minutes::sortMarkField(m_ctx.state.parcelSortOrder);
    const auto& cols = m_parselGrid->model()->columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].field.compare(mark, Qt::CaseInsensitive) == 0) {
            h->setSortIndicatorShown(true);
            h->setSortIndicator(static_cast<int>(i), Qt::AscendingOrder);
            return;
        }
    }
    h->setSortIndicatorShown(false);
}

void TFrmTutanakPage::updateHeader()
{
    m_aktif->setText(blockParcelText(ds(QStringLiteral("Parsel"))));
}

// Disables "Hazır Bulunan" only for an active, non-empty parcel whose MUAF is true. In every other
// case, no dataset included, it is enabled.
void TFrmTutanakPage::updateExemptState()
{
    db::Dataset* p = ds(QStringLiteral("Parsel"));
    m_hazirHolder->setEnabled(!(p && p->isActive() && !p->isEmpty() && p->value(QStringLiteral("MUAF")).toBool()));
}

// Rebuilds the set of deceased KISI_IDs from QrOlu. The grid is repainted so the cell hook re-runs
// for every row.
void TFrmTutanakPage::reloadDeceased()
{
    m_deceased.clear();
    db::Dataset* o = ds(QStringLiteral("QrOlu"));
    // Not read yet, the list is asked person by person (the owners shown are a handful of the
    // area's dead).
    if (o && o->isLoaded()) {
        const int f = o->fieldIndex(QStringLiteral("KISI_ID"));
        for (int r = 0; r < o->recordCount(); ++r)
            m_deceased.insert(o->value(r, f).toLongLong());
    }
    if (m_malikGrid)
        m_malikGrid->view()->viewport()->update();
}

// A null person, or a missing or inactive QrOlu, means not deceased. While QrOlu is unread, a
// successful single-person lookup decides alone; a non-null result means deceased.
bool TFrmTutanakPage::isDeceased(const QVariant& person) const
{
    db::Dataset* o = ds(QStringLiteral("QrOlu"));
    if (!o || !o->isActive() || person.isNull())
        return false;
    const QString id = QStringLiteral("KISI_ID");
    if (QVariant found; !o->isLoaded() && o->lookUpUnread(id, person, id, found))
        return !found.isNull();
    o->recordCount(); // read on first use; its reset fills the set
    return m_deceased.contains(person.toLongLong());
}

void TFrmTutanakPage::saveColumnWidths()
{
    saveGridWidths(QStringLiteral("TutanakPage"), m_grids);
}

void TFrmTutanakPage::restoreColumnWidths()
{
    restoreGridWidths(QStringLiteral("TutanakPage"), m_grids);
}

namespace {

// Opens as an MDI child only with a connected project. Otherwise it shows an error.
void openPage(app::ScreenEnv& env)
{
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    app::showMdiChild(env, new TFrmTutanakPage(env.ctx, env.mainWindow));
}

} // namespace

// Both action names open the same page.
void registerTutanakPageScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TutanakGir"), openPage);
    registry.add(QStringLiteral("TutanakAna2"), openPage);
}

} // namespace orv::minutes
