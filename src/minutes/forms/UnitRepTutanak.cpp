/*
 * Builds the minutes report window for one parcel. Its text tab starts the acquisition-reason text
 * from the stored text or a template, lets the user edit it, and saves or clears it; its view tab
 * generates the registered print layouts into a preview. The constructor builds both tabs, moves
 * the data module's "Parsel" dataset to the window's parcel and then listens to that dataset. Each
 * later change of parcel goes through currentParcelChanged, which updates m_parcelId and reruns
 * openParcel, while m_opening makes it ignore notifications during an opening. The file also
 * registers two action names that open the window on the current parcel.
 */
#include "minutes/forms/UnitRepTutanak.h"

#include "minutes/forms/Screens.h"
#include "common/AppState.h"
#include "common/IniFile.h"
#include "common/Rtf.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbWidgets.h"
#include "app/forms/MdiChild.h"
#include "gui/ReportPreview.h"
#include "app/ScreenRegistry.h"
#include "gui/ScreenClose.h"
#include "minutes/DbMinutesData.h"
#include "minutes/MinutesEntry.h"
#include "minutes/MinutesSettings.h"
#include "minutes/MinutesStore.h"
#include "minutes/MinutesTemplates.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"
#include "gui/GroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orv::minutes {

namespace {

// The editor widgets are not sized from this value. Both save paths pass it, together with the
// editor's font, to fontWrapper, so changing it changes where the stored text is wrapped.
constexpr int kEditorWidth = 663; // the editing box's width in pixels, by which lines are counted

} // namespace

TFrmTutanakRep::TFrmTutanakRep(AppContext& ctx, const reports::ReportRegistry& layouts, const QVariant& parcelId,
                               QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_layouts(layouts), m_parcelId(parcelId),
      m_document(std::make_unique<QTextDocument>())
{
    setObjectName(QStringLiteral("TFrmTutanakRep"));
    setWindowTitle(QStringLiteral("Tutanak Raporu"));
    auto* root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    root->addWidget(m_tabs);
    // Both tabs must exist before openParcel runs at the end of the constructor, because
    // openParcel writes to m_parcelLabel, m_preview and the editors created here.
    m_tabs->addTab(buildTextTab(), QStringLiteral("Edinme Sebebi"));
    m_tabs->addTab(buildViewTab(), QStringLiteral("Tutanak Görünümü"));
    // Showing the preview generates the back and then the front, so the front is on screen.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is the view tab, added second. If the back layout is not registered or fails to
        // generate, the front is skipped as well and the preview keeps what it last showed.
        if (index == 1 && showLayout(layouts::backLayoutName()))
            showLayout(layouts::frontLayoutName());
    });

    // The window follows the data module's current parcel, starting with the one it was opened for.
    if (db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr) {
        // The dataset is moved before its signals are connected, so this locate does not reach
        // currentParcelChanged. The parcel is loaded only once, by openParcel at the end.
        if (p->isActive() && p->value(QStringLiteral("ID")) != m_parcelId)
            p->locate(QStringLiteral("ID"), m_parcelId);
        connect(p, &db::Dataset::currentChanged, this, &TFrmTutanakRep::currentParcelChanged);
        // A reset can leave a different row current, so it is handled like a move of the current
        // row.
        connect(p, &db::Dataset::reset, this, &TFrmTutanakRep::currentParcelChanged);
    }
    // If the saved mode is on, setChecked emits toggled and calls setCommissionMode before any
    // text is loaded. openParcel calls it again afterwards, so the commission editor is filled
    // against the loaded minutes text.
    m_commission->setChecked(m_ctx.state.commissionMode);
    openParcel();
}

TFrmTutanakRep::~TFrmTutanakRep() = default;

QWidget* TFrmTutanakRep::buildTextTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);

    auto* textLayout = new QVBoxLayout;
    m_parcelLabel = new QLabel(tab);
    textLayout->addWidget(m_parcelLabel);
    // This font is also the one handed to fontWrapper on save, so its pixel size affects how the
    // saved text is wrapped.
    m_editor = new QPlainTextEdit(tab);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    m_editor->setFont(arial);
    textLayout->addWidget(m_editor, 1);
    // Only one of the two editors is visible at a time; setCommissionMode swaps them, and saveText
    // picks its branch by the commission box.
    m_commissionEditor = new QTextEdit(tab);
    m_commissionEditor->setObjectName(QStringLiteral("KomisyonEditor"));
    m_commissionEditor->setFont(arial);
    m_commissionEditor->hide();
    textLayout->addWidget(m_commissionEditor, 1);
    // Two rows of boxes, so that the window fits a laptop screen beside the parcel panel.
    auto* boxes = new QGridLayout;
    m_commission = new QCheckBox(QStringLiteral("Komisyon Tutanağı"), tab);
    m_officials = new QCheckBox(QStringLiteral("Görevli Adlarını Edinme Sebebine Ekle"), tab);
    m_tcKimlik = new QCheckBox(QStringLiteral("TC Kimlik No' sunu tutanağa ekle"), tab);
    m_senet = new QCheckBox(QStringLiteral("Senetsiz/Bulunamadı Ekle"), tab);
    boxes->addWidget(m_commission, 0, 0);
    boxes->addWidget(m_officials, 0, 1);
    boxes->addWidget(m_senet, 1, 0);
    boxes->addWidget(m_tcKimlik, 1, 1);
    textLayout->addLayout(boxes);
    connect(m_commission, &QCheckBox::toggled, this, &TFrmTutanakRep::setCommissionMode);
    // The other boxes keep their state in the settings file.
    const QList<QPair<QCheckBox*, QString>> keyed = {
        {m_officials, QStringLiteral("GOREVLI")}, {m_tcKimlik, QStringLiteral("TCKIMLIK")}, {m_senet, QStringLiteral("SENET")}};
    for (const auto& [box, key] : keyed) {
        // The key is copied because a lambda cannot capture a structured binding before C++20. A
        // failed write only warns; the box keeps its new state.
        const QString k = key;
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            if (!writeMinutesFlag(k, on))
                m_ctx.messenger.warning(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(settingsFilePath()));
        });
    }
    auto* buttons = new QHBoxLayout;
    auto* pick = new QPushButton(QStringLiteral("Yeni Döküman Seç"), tab);
    auto* clear = new QPushButton(QStringLiteral("Edinme Sebebi Temizle"), tab);
    auto* save = new QPushButton(QStringLiteral("Edinme Sebebi Kaydet (F9)"), tab);
    save->setToolTip(QStringLiteral("Tutanağı kaydetmek için tıklayınız.\nKaydetmediğinizde tutanaktaki EDİNİM SEBEBİ gelmeyecektir.!!!"));
    for (QPushButton* b : {pick, clear, save})
        buttons->addWidget(b);
    textLayout->addLayout(buttons);
    connect(pick, &QPushButton::clicked, this, &TFrmTutanakRep::pickTemplate);
    // The window closes only when clearing succeeded; on failure clearText has already shown the
    // error and the window stays open.
    connect(clear, &QPushButton::clicked, this, [this] {
        if (clearText())
            gui::closeScreen(this);
    });
    // Unlike F9 below, the button leaves the window open after saving.
    connect(save, &QPushButton::clicked, this, [this] { saveText(); });
    // F9 saves and closes the window (its sub-window, not only the screen inside it).
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] {
        if (saveText())
            gui::closeScreen(this);
    });

    // The text column spans both rows, with the parcel panel above the control panel on the right.
    // The columns stretch in a 3:2 ratio.
    grid->addLayout(textLayout, 0, 0, 2, 1);
    grid->addWidget(buildParcelPanel(), 0, 1);
    grid->addWidget(buildControlPanel(), 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return tab;
}

QWidget* TFrmTutanakRep::buildParcelPanel()
{
    auto* v = new QVBoxLayout;
    auto* box = gui::groupBox(QStringLiteral("Tutanak Bilgileri"), v);
    db::TFrmDm* dm = m_ctx.dm;
    db::Dataset* p = dm ? dm->dataset(QStringLiteral("Parsel")) : nullptr;
    // Without a "Parsel" dataset the panel stays an empty group box; the control panel does the
    // same.
    if (!p)
        return box;
    auto ds = [dm](const char* name) { return dm->dataset(QString::fromLatin1(name)); };
    auto* form = new QGridLayout;
    auto addRow = [form](int row, int col, const QString& label, QWidget* w) {
        form->addWidget(new QLabel(label), row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
    };
    // These editors are bound to fields of the dataset's current row, so they follow the parcel
    // when the dataset moves.
    addRow(0, 0, QStringLiteral("Ada"), new gui::DbLineEdit(p, QStringLiteral("ADA")));
    addRow(0, 1, QStringLiteral("Parsel"), new gui::DbLineEdit(p, QStringLiteral("PARSEL")));
    addRow(1, 0, QStringLiteral("Pafta"), new gui::DbLineEdit(p, QStringLiteral("PAFTA")));
    addRow(1, 1, QStringLiteral("Yüzölçüm"), new gui::DbLineEdit(p, QStringLiteral("YUZOLCUM")));
    addRow(2, 0, QStringLiteral("Sokak/Mevki"),
           new gui::DbLookupCombo(p, QStringLiteral("SOKAK_MEVKI"), ds("Sokak_Mevki"), QStringLiteral("ID"), QStringLiteral("ADI")));
    addRow(2, 1, QStringLiteral("Nitelik"),
           new gui::DbLookupCombo(p, QStringLiteral("NITELIK"), ds("Kod_Nitelik"), QStringLiteral("ID"), QStringLiteral("ADI")));
    addRow(3, 0, QStringLiteral("Tespit"),
           new gui::DbLookupCombo(p, QStringLiteral("TESPIT"), ds("Kod_Tespit"), QStringLiteral("ID"), QStringLiteral("ADI")));
    addRow(3, 1, QStringLiteral("Edinim"),
           new gui::DbLookupCombo(p, QStringLiteral("EDINIM"), ds("Kod_Edinim"), QStringLiteral("ID"), QStringLiteral("ADI")));
    v->addLayout(form);

    // First, prior, next and last parcel, and the search by block and parcel.
    auto* nav = new QHBoxLayout;
    const QStringList hints = {QStringLiteral("İlk Kayıt"), QStringLiteral("Önceki Kayıt"), QStringLiteral("Sonraki Kayıt"),
                               QStringLiteral("Son Kayıt")};
    const QStringList glyphs = {QStringLiteral("|◀"), QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("▶|")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(glyphs[i]);
        b->setToolTip(hints[i]);
        b->setObjectName(QStringLiteral("ParselGit%1").arg(i));
        // The button's index is the step moveParcel expects: 0 first, 1 prior, 2 next, 3 last.
        connect(b, &QPushButton::clicked, this, [this, i] { moveParcel(i); });
        nav->addWidget(b);
    }
    nav->addSpacing(12);
    m_findAda = new QSpinBox;
    m_findParsel = new QSpinBox;
    for (QSpinBox* s : {m_findAda, m_findParsel}) {
        // Zero is also the value both boxes are reset to after each search.
        s->setRange(0, 999999999);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    auto* find = new QPushButton(QStringLiteral("Bul"));
    connect(find, &QPushButton::clicked, this, [this] { findParcel(m_findAda->value(), m_findParsel->value()); });
    nav->addWidget(new QLabel(QStringLiteral("Ada")));
    nav->addWidget(m_findAda);
    nav->addWidget(new QLabel(QStringLiteral("Parsel")));
    nav->addWidget(m_findParsel);
    nav->addWidget(find);
    nav->addStretch(1);
    v->addLayout(nav);

    // The users grid is added only when the "Malik" dataset exists.
    if (db::Dataset* malik = ds("Malik")) {
        v->addWidget(new QLabel(QStringLiteral("Parsel Kullanıcı Bilgileri")));
        auto* users = new gui::DatasetGrid(malik);
        users->setObjectName(QStringLiteral("KullaniciGrid"));
        users->setColumns({{QStringLiteral("MALIKAD"), QStringLiteral("Kullanıcı"), true},
                           {QStringLiteral("PAYI"), QStringLiteral("Hisse"), true}});
        // The user's whole name takes what the share leaves.
        users->view()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        v->addWidget(users, 1);
    }
    return box;
}

QWidget* TFrmTutanakRep::buildControlPanel()
{
    auto* form = new QFormLayout;
    auto* box = gui::groupBox(QStringLiteral("Kontrol Bilgileri"), form);
    db::TFrmDm* dm = m_ctx.dm;
    db::Dataset* p = dm ? dm->dataset(QStringLiteral("Parsel")) : nullptr;
    if (!p)
        return box;
    // Every combo stores the KISI_ID of its list dataset and shows the named column. The two
    // technicians share one list, and the three experts share another.
    auto combo = [p, dm](const char* key, const char* list, const char* shown) {
        return new gui::DbLookupCombo(p, QString::fromLatin1(key), dm->dataset(QString::fromLatin1(list)),
                                      QStringLiteral("KISI_ID"), QString::fromLatin1(shown));
    };
    form->addRow(QStringLiteral("Kadastro Teknisyeni (1)"), combo("KAD_TEK1", "Kad_Tek", "KAD_TEK"));
    form->addRow(QStringLiteral("Kadastro Teknisyeni (2)"), combo("KAD_TEK2", "Kad_Tek", "KAD_TEK"));
    form->addRow(QStringLiteral("Muhtar"), combo("MUHTAR", "Muhtar", "MUHTAR"));
    form->addRow(QStringLiteral("Bilirkişi (1)"), combo("BKISI1", "Bilirkisi", "BKISI"));
    form->addRow(QStringLiteral("Bilirkişi (2)"), combo("BKISI2", "Bilirkisi", "BKISI"));
    form->addRow(QStringLiteral("Bilirkişi (3)"), combo("BKISI3", "Bilirkisi", "BKISI"));
    form->addRow(QStringLiteral("Tutanak Tespit Tarihi"), new gui::DbDateEdit(p, QStringLiteral("TUTANAK_HAZ_TRH")));
    return box;
}

QWidget* TFrmTutanakRep::buildViewTab()
{
    auto* tab = new QWidget;
    auto* viewLayout = new QVBoxLayout(tab);
    auto* viewButtons = new QHBoxLayout;
    // The lambda captures tab and viewButtons by reference, which is valid only while this
    // function runs; the run function is copied into each connection.
    auto add = [&](const QString& caption, std::function<void()> run) {
        auto* b = new QPushButton(caption, tab);
        connect(b, &QPushButton::clicked, this, run);
        viewButtons->addWidget(b);
        return b;
    };
    add(QStringLiteral("Ön Yüz"), [this] { showLayout(layouts::frontLayoutName()); });
    add(QStringLiteral("Arka Yüz"), [this] { showLayout(layouts::backLayoutName()); });
    add(QStringLiteral("Kapat"), [this] { gui::closeScreen(this); });
    add(QStringLiteral("Dublex Baskı"), [this] { showDuplex(); });
    // The three commission layouts are looked up by these fixed names; showLayout returns false
    // without a message when a name is not registered.
    add(QStringLiteral("Komisyon Ön"), [this] { showLayout(QStringLiteral("KOMISYON_ON")); });
    add(QStringLiteral("Komisyon Arka"), [this] { showLayout(QStringLiteral("KOMISYON_ARKA")); });
    add(QStringLiteral("Komisyon Dublex"), [this] { showLayout(QStringLiteral("KOMISYON_DUBLEX")); });
    viewButtons->addWidget(new QLabel(QStringLiteral("Edinme Sebebi Yazı Büyüklüğü"), tab));
    m_fontSize = new QComboBox(tab);
    // The sizes run from 7 to 14, with 9 preselected. showLayout passes the chosen text as the
    // FONT option.
    for (int size = 7; size <= 14; ++size)
        m_fontSize->addItem(QString::number(size));
    m_fontSize->setCurrentText(QStringLiteral("9"));
    viewButtons->addWidget(m_fontSize);
    viewLayout->addLayout(viewButtons);
    m_preview = new gui::ReportPreview(tab);
    m_preview->setMessenger(&m_ctx.messenger);
    // The duplex print shows its own sheet buttons: front and back come in pairs.
    m_priorPage = add(QStringLiteral("Önceki Sayfa"), [this] { m_preview->priorPage(); });
    m_nextPage = add(QStringLiteral("Sonraki Sayfa"), [this] { m_preview->nextPage(); });
    m_priorPage->hide();
    m_nextPage->hide();
    viewLayout->addWidget(m_preview, 1);
    return tab;
}

void TFrmTutanakRep::currentParcelChanged()
{
    // Returning during opening keeps the dataset moves that opening causes from starting a second,
    // nested opening.
    if (m_opening || !m_ctx.dm)
        return;
    db::Dataset* p = m_ctx.dm->dataset(QStringLiteral("Parsel"));
    if (!p || !p->isActive() || p->isEmpty())
        return;
    const QVariant id = p->value(QStringLiteral("ID"));
    // A move that lands on the same ID does not reopen, so a first() on the first parcel leaves
    // the edited text alone.
    if (id.isNull() || id == m_parcelId)
        return;
    m_parcelId = id;
    openParcel();
}

void TFrmTutanakRep::moveParcel(int step)
{
    db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;
    if (!p || !p->isActive())
        return;
    switch (step) {
    case 0: p->first(); break;
    case 1: p->prior(); break;
    case 2: p->next(); break;
    // Any step other than 0, 1 or 2 goes to the last parcel.
    default: p->last(); break;
    }
    // The explicit call covers datasets that do not emit currentChanged for the move. If the
    // dataset does emit it, the second call finds the same ID and returns.
    currentParcelChanged();
}

void TFrmTutanakRep::findParcel(int ada, int parsel)
{
    if (db::Dataset* p = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr)
        minutes::findParcel(*p, ada, parsel);
    // Both boxes are cleared whether or not a parcel was found; the window switches only if
    // findParcel moved the dataset.
    m_findAda->setValue(0);
    m_findParsel->setValue(0);
    currentParcelChanged();
}

void TFrmTutanakRep::applySettings()
{
    const MinutesSettings s = readMinutesSettings();
    // Setting the boxes from the file must not write the file back.
    const QSignalBlocker b1(m_officials), b2(m_tcKimlik), b3(m_senet);
    m_officials->setChecked(s.officials);
    m_tcKimlik->setChecked(s.identityNumber);
    m_senet->setChecked(s.senet);
}

void TFrmTutanakRep::openParcel()
{
    m_opening = true;
    db::Connection& c = m_ctx.dm->Conn();
    // An unknown ID yields null values, so the label and the PDF name show empty block and parcel
    // numbers.
    const QVariant ada = c.scalar(QStringLiteral("SELECT ADA FROM PARSEL WHERE ID = ?"), {m_parcelId});
    const QVariant parsel = c.scalar(QStringLiteral("SELECT PARSEL FROM PARSEL WHERE ID = ?"), {m_parcelId});
    m_parcelLabel->setText(QStringLiteral("Ada: %1  Parsel: %2").arg(ada.toString(), parsel.toString()));
    // A PDF of these minutes goes beside the project, named after the block and parcel.
    m_preview->setSuggestedPdfPath(QFileInfo(c.path()).dir().filePath(
        QStringLiteral("tutanak_%1_%2.pdf").arg(ada.toString(), parsel.toString())));
    // The settings are applied before the template is expanded, so withIdentityNumber below reads
    // the value from the file rather than the box's previous state.
    applySettings();
    // The expansion reads the first title, tax and declaration rows of the parcel.
    for (const char* name : {"Tapulu", "Vergili", "Hibe", "Belgesiz", "Satis", "Emlak_Beyani"})
        if (db::Dataset* d = m_ctx.dm->dataset(QString::fromLatin1(name)); d && d->isActive())
            d->first();
    // A stored text takes precedence; the template of the parcel's kind is used only when the
    // parcel has none.
    if (const std::optional<QString> stored = storedMinutesText(c, m_parcelId)) {
        m_document->setPlainText(*stored);
    } else {
        // No saved text: start it from the template of the parcel's kind.
        m_document->clear();
        const DbMinutesData source(c, m_parcelId);
        ExpandOptions options;
        options.withIdentityNumber = m_tcKimlik->isChecked();
        const TemplateResult r = startText(*m_document, templateFolderForProject(c.path()), source, options);
        // A template failure only warns, and the editor then shows whatever startText left in the
        // document.
        if (!r.ok)
            m_ctx.messenger.warning(r.error);
    }
    // The editor holds plain text only; any formatting stays in m_document.
    m_editor->setPlainText(rtf::plainText(*m_document));
    // This refills the commission editor for the new parcel when commission mode is on.
    if (m_commission->isChecked())
        setCommissionMode(true);
    m_opening = false;
}

void TFrmTutanakRep::setCommissionMode(bool on)
{
    // The mode is kept in the shared app state, so the next window opens in the same mode.
    m_ctx.state.commissionMode = on;
    m_commissionEditor->setVisible(on);
    m_editor->setVisible(!on);
    if (!on) {
        // Back to the minutes text, at the size the box counts its lines in.
        m_editor->setPlainText(rtf::plainText(*m_document));
        return;
    }
    // The stored commission text; a parcel without one starts from its minutes text.
    const QString rtfText =
        m_ctx.dm->Conn()
            .scalar(QStringLiteral("SELECT KOMRTF FROM KOMISYON_T WHERE PARSEL_ID = ? ORDER BY rowid LIMIT 1"), {m_parcelId})
            .toString();
    QTextDocument doc;
    if (rtf::looksLikeRtf(rtfText.toUtf8()) && rtf::read(rtfText.toUtf8(), doc).ok)
        m_commissionEditor->setDocument(doc.clone(m_commissionEditor));
    else
        m_commissionEditor->setPlainText(m_editor->toPlainText());
}

void TFrmTutanakRep::pickTemplate()
{
    const QString folder = otherTemplatesFolder(templateFolderForProject(m_ctx.dm->Conn().path()));
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Tutanak Örneği Aç"), folder,
                                                      QStringLiteral("Tutanak Örneği (*.rtf)"));
    // Cancelling the file dialog leaves the text unchanged.
    if (file.isEmpty())
        return;
    QTextDocument doc;
    const DbMinutesData source(m_ctx.dm->Conn(), m_parcelId);
    ExpandOptions options;
    options.withIdentityNumber = m_tcKimlik->isChecked();
    // The template is expanded into a local document, so a failure leaves m_document untouched.
    const TemplateResult r = minutes::pickTemplate(doc, file, source, options);
    if (!r.ok) {
        m_ctx.messenger.error(r.error);
        return;
    }
    // clone() without a parent gives the unique_ptr sole ownership, and reset deletes the previous
    // document. The new text is not stored until saveText runs.
    m_document.reset(doc.clone());
    m_editor->setPlainText(rtf::plainText(*m_document));
}

bool TFrmTutanakRep::saveText()
{
    db::Connection& c = m_ctx.dm->Conn();
    StoreResult r;
    try {
        if (m_commission->isChecked()) {
            // The commission text is saved both as plain text and as RTF written from the editor's
            // document.
            r = saveCommissionText(c, m_parcelId, m_commissionEditor->toPlainText(),
                                   QString::fromLatin1(rtf::write(*m_commissionEditor->document())),
                                   fontWrapper(m_commissionEditor->font(), kEditorWidth));
        } else {
            SaveOptions options;
            options.wrap = fontWrapper(m_editor->font(), kEditorWidth);
            // The officials' names are collected only when the box is ticked; otherwise
            // options.names stays at its default.
            if (m_officials->isChecked())
                options.names = signatureNamesOf(c, m_parcelId);
            r = saveMinutesText(c, m_parcelId, m_editor->toPlainText(), options);
            if (r.ok)
                m_document->setPlainText(storedMinutesText(c, m_parcelId).value_or(QString()));
        }
    } catch (const std::exception& e) {
        m_ctx.messenger.error(QString::fromUtf8(e.what()));
        return false;
    }
    if (!r.ok)
        m_ctx.messenger.error(r.message);
    return r.ok;
}

bool TFrmTutanakRep::clearText()
{
    const StoreResult r = clearMinutesText(m_ctx.dm->Conn(), m_parcelId);
    if (!r.ok)
        m_ctx.messenger.error(r.message);
    return r.ok;
}

bool TFrmTutanakRep::showLayout(const QString& layoutName)
{
    // An unregistered layout returns false without a message.
    const reports::ReportRegistry::Entry* entry = m_layouts.find(layoutName);
    if (!entry)
        return false;
    m_priorPage->hide();
    m_nextPage->hide();
    // The boxes as they stand now; the rest of the "TUTANAK" settings the layouts read themselves.
    auto flag = [](QCheckBox* b) { return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    // Options carry the parcel ID as text and each box as "1" or "0". For example, with only SENET
    // ticked and size 9 chosen, the options are SENET=1, TCKIMLIK=0, GOREVLI=0 and FONT=9.
    QMap<QString, QString> options{{QStringLiteral("PARCEL"), m_parcelId.toString()},
                                   {QStringLiteral("SENET"), flag(m_senet)},
                                   {QStringLiteral("TCKIMLIK"), flag(m_tcKimlik)},
                                   {QStringLiteral("GOREVLI"), flag(m_officials)},
                                   {QStringLiteral("FONT"), m_fontSize->currentText()}};
    try {
        reports::ReportEnv env{m_ctx.dm->Conn(), &m_ctx, options};
        std::unique_ptr<reports::Report> report = entry->build(env);
        // The result is the preview's own success flag.
        return m_preview->generate(*report);
    } catch (const std::exception& e) {
        m_ctx.messenger.error(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TFrmTutanakRep::showDuplex()
{
    const bool ok = showLayout(layouts::duplexLayoutName());
    // The page buttons appear even when generation failed.
    m_priorPage->show();
    m_nextPage->show();
    return ok;
}

bool TFrmTutanakRep::PrintAllRep(const QString&)
{
    // Nothing is printed unless the duplex layout was generated; the return value reflects only
    // that generation step.
    if (!showDuplex())
        return false;
    m_preview->print();
    return true;
}

namespace {

void openMinutesReport(app::ScreenEnv& env)
{
    // The details window edits the rows the minutes print; it is closed first, as when F8 is pressed.
    if (env.mdiArea)
        for (QMdiSubWindow* sub : env.mdiArea->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("FrmTutanakDY"))
                sub->close();
    // The window needs a connected data module and a current parcel row; otherwise it shows
    // noParcelMessage and opens nothing.
    db::Dataset* parsel = env.ctx.dm && env.ctx.dm->isConnected() ? env.ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;
    if (!parsel || !parsel->isActive() || parsel->isEmpty()) {
        env.ctx.messenger.error(TFrmTutanakRep::noParcelMessage());
        return;
    }
    if (!env.reports) {
        env.ctx.messenger.error(QStringLiteral("Tutanak düzenleri kayıtlı değil."));
        return;
    }
    // The window is opened for the ID of the dataset's current row.
    app::showMdiChild(env, new TFrmTutanakRep(env.ctx, *env.reports, parsel->value(QStringLiteral("ID"))));
}

} // namespace

void registerRepTutanakScreens(app::ScreenRegistry& registry)
{
    // Both action names open the same screen.
    registry.add(QStringLiteral("TutanakGor"), openMinutesReport);
    registry.add(QStringLiteral("RpTutanak"), openMinutesReport);
}

} // namespace orv::minutes
