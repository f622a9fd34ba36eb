/*
 * Gathers the bulk fee options from three tabs into a BulkFeeRequest and runs it through the
 * functions of BulkFees.h on the open connection. The window's progress bar serves as the run's
 * progress. The code pickers are filled once, at construction, from KOD_NITELIK, SOKAK_MEVKI and
 * KISI. Every run first requires that no unsaved parcel edit is pending, because the runs write
 * with SQL. Afterwards the shared "Parsel" dataset is refreshed, and any filter on it is cleared
 * when the window is destroyed.
 */
#include "controls/forms/UnitHarc.h"

#include "controls/forms/Screens.h"
#include "controls/BulkFees.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::controls {

namespace {

// The window's own gauge `Sayac`.
class GaugeProgress : public Progress {
public:
    // Adapts the Progress interface to the window's QProgressBar. Labels are ignored; only the
    // numeric position is shown.
    explicit GaugeProgress(QProgressBar* bar) : m_bar(bar) {}
    void start(const QString&, int maximum) override
    {
        m_value = 0;
        // A zero or negative maximum becomes 1, so the bar never gets an empty range.
        m_bar->setRange(0, std::max(1, maximum));
        m_bar->setValue(0);
    }
    void setLabel(const QString&) override {}
    void setValue(int v) override
    {
        m_value = v;
        // The bar is painted only on every 50th value and on the last one. For a maximum of 120 it
        // is painted at 50, 100 and 120. repaint draws at once instead of waiting for the event
        // loop, which the running job keeps busy.
        if (v % 50 == 0 || v >= m_bar->maximum()) {
            m_bar->setValue(std::min(v, m_bar->maximum()));
            m_bar->repaint();
        }
    }
    // Reports the last value given, even when the bar was not painted for it.
    int value() const override { return m_value; }
    void finish() override { m_bar->setValue(m_bar->maximum()); }

private:
    QProgressBar* m_bar;
    int m_value = 0;
};

// A Turkish-locale number field: decimal comma, dot grouping, two decimals, from 0 up to 1e12,
// starting at 0.
QDoubleSpinBox* numberEdit(QWidget* parent, const QString& name)
{
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    e->setRange(0, 1e12);
    e->setDecimals(2);
    e->setValue(0);
    e->setGroupSeparatorShown(true);
    return e;
}

// An editable combo box for searching. NoInsert keeps typed text from ever adding an item.
// Contains-matching in a popup lets any part of a name find it.
QComboBox* picker(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->completer()->setFilterMode(Qt::MatchContains);
    c->completer()->setCompletionMode(QCompleter::PopupCompletion);
    c->setMinimumWidth(220);
    return c;
}

// Column 0 of the query becomes the item data (the id) and column 1 becomes the shown text.
// Clearing first makes a refill replace, not append.
void fillCodes(QComboBox* combo, db::Connection& conn, const QString& sql)
{
    combo->clear();
    try {
        conn.forEach(sql, {}, [&](db::Statement& st) { combo->addItem(st.text(1), st.int64(0)); });
    } catch (const db::DbError&) {
        // An older file without the table: the picker stays empty and the run asks for a choice.
    }
    // No item is preselected, so nothing counts as chosen until the user picks one.
    combo->setCurrentIndex(-1);
}

// Returns the id only when the edit text is exactly the text of the current item. For example,
// typing "Tarla" while the index still points at "Tarla Bahçe" yields no id. A cleared text also
// yields no id.
std::optional<qint64> pickedId(QComboBox* combo)
{
    const int i = combo->currentIndex();
    if (i < 0 || combo->currentText().isEmpty() || combo->itemText(i) != combo->currentText())
        return std::nullopt;
    return combo->itemData(i).toLongLong();
}

} // namespace

TFrmHarc::TFrmHarc(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmHarc"));
    setWindowTitle(QStringLiteral("Toplu Harç Hesabı"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_tabs = new QTabWidget(this);

    // Tab "Nitelik/Mevki".
    auto* t1 = new QWidget;
    auto* v1 = new QVBoxLayout(t1);
    v1->addWidget(new QLabel(QStringLiteral("Harcı Hesaplanacak Parselleri Niteliğe, Mevkiiye veya Herikisine Göre Seciniz "), t1));
    auto* f1 = new QFormLayout;
    m_birimM = numberEdit(t1, QStringLiteral("BirimM"));
    f1->addRow(QStringLiteral("Birim m2 Değeri"), m_birimM);
    m_nitelik = new QCheckBox(QStringLiteral("Nitelik"), t1);
    m_nitelik->setObjectName(QStringLiteral("Nitelik"));
    // By default the run filters by nature, and parcels without owners present are chosen
    // (HazirBlnm is checked below).
    m_nitelik->setChecked(true);
    m_nitelikSec = picker(t1, QStringLiteral("NitelikSec"));
    m_tumNitelik = new QCheckBox(QStringLiteral("Tümü"), t1);
    m_tumNitelik->setObjectName(QStringLiteral("TumNitelik"));
    auto* natureRow = new QHBoxLayout;
    natureRow->addWidget(m_nitelikSec, 1);
    natureRow->addWidget(m_tumNitelik);
    f1->addRow(m_nitelik, natureRow);
    m_mevkii = new QCheckBox(QStringLiteral("Mevkii"), t1);
    m_mevkii->setObjectName(QStringLiteral("Mevkii"));
    m_mevkiiSec = picker(t1, QStringLiteral("MevkiiSec"));
    f1->addRow(m_mevkii, m_mevkiiSec);
    v1->addLayout(f1);

    auto* presence = new QGroupBox(t1);
    auto* pl = new QHBoxLayout(presence);
    m_hazirBln = new QRadioButton(QStringLiteral("Hazır Bulunan"), presence);
    m_hazirBln->setObjectName(QStringLiteral("HazirBln"));
    m_hazirBlnm = new QRadioButton(QStringLiteral("Hazır Bulunmayan"), presence);
    m_hazirBlnm->setObjectName(QStringLiteral("HazirBlnm"));
    m_hazirBlnm->setChecked(true);
    pl->addWidget(m_hazirBln);
    pl->addWidget(m_hazirBlnm);
    v1->addWidget(presence);
    m_muaf = new QCheckBox(QStringLiteral("Muaf"), t1);
    m_muaf->setObjectName(QStringLiteral("Muaf"));
    m_nitelikD = new QCheckBox(QStringLiteral("Nitelik Birim Değerlerini Kullan"), t1);
    m_nitelikD->setObjectName(QStringLiteral("NitelikD"));
    m_nitelikD->setToolTip(QStringLiteral("Sabit Girişinden Yaptığınız Nitelik Birim Değerleri Kullanmak İçin İşaretleyiniz."));
    v1->addWidget(m_muaf);
    v1->addWidget(m_nitelikD);
    auto* b1 = new QHBoxLayout;
    auto* hesapla = new QPushButton(QStringLiteral("Hesapla"), t1);
    auto* tapulu = new QPushButton(QStringLiteral("Tespiti Tapulu Olanları Tapulu Olarak İşaretle"), t1);
    b1->addWidget(hesapla);
    b1->addWidget(tapulu);
    b1->addStretch();
    v1->addLayout(b1);
    v1->addStretch();
    m_tabs->addTab(t1, QStringLiteral("Nitelik/Mevki"));

    // Tab "Malik".
    auto* t2 = new QWidget;
    auto* v2 = new QVBoxLayout(t2);
    v2->addWidget(new QLabel(QStringLiteral("Malik'e Göre Harctan Muaf Edilecek Kayıtlar"), t2));
    m_kisiSec = picker(t2, QStringLiteral("KisiSec"));
    v2->addWidget(m_kisiSec);
    auto* muafBtn = new QPushButton(QStringLiteral("Muaf"), t2);
    v2->addWidget(muafBtn, 0, Qt::AlignLeft);
    v2->addStretch();
    m_tabs->addTab(t2, QStringLiteral("Malik"));

    // Tab "Sulu/kuru".
    auto* t3 = new QWidget;
    auto* f3 = new QFormLayout(t3);
    m_birimMS = numberEdit(t3, QStringLiteral("BirimMS"));
    m_birimMK = numberEdit(t3, QStringLiteral("BirimMK"));
    f3->addRow(QStringLiteral("Sulu Birim m2 Değeri"), m_birimMS);
    f3->addRow(QStringLiteral("Kuru Birim m2 Değeri"), m_birimMK);
    auto* hesapla3 = new QPushButton(QStringLiteral("Hesapla"), t3);
    f3->addRow(QString(), hesapla3);
    m_tabs->addTab(t3, QStringLiteral("Sulu/kuru"));

    m_sayac = new QProgressBar(this);
    m_sayac->setObjectName(QStringLiteral("Sayac"));
    m_sayac->setTextVisible(false);
    m_sayac->setRange(0, 100);
    m_sayac->setValue(0);

    auto* root = new QVBoxLayout(this);
    root->addWidget(m_tabs);
    root->addWidget(m_sayac);

    connect(m_nitelik, &QCheckBox::toggled, this, &TFrmHarc::updateEnabled);
    connect(m_mevkii, &QCheckBox::toggled, this, &TFrmHarc::updateEnabled);
    connect(m_tumNitelik, &QCheckBox::toggled, this, &TFrmHarc::updateEnabled);
    connect(hesapla, &QPushButton::clicked, this, &TFrmHarc::onHesaplaClicked);
    connect(hesapla3, &QPushButton::clicked, this, &TFrmHarc::onSuluKuruHesaplaClicked);
    connect(tapulu, &QPushButton::clicked, this, &TFrmHarc::onTapuluIsaretleClicked);
    connect(muafBtn, &QPushButton::clicked, this, &TFrmHarc::onMalikMuafClicked);

    // The pickers must be filled before updateEnabled so the first enabling state matches the
    // default boxes.
    fillPickers();
    updateEnabled();
}

TFrmHarc::~TFrmHarc()
{
    // Closing the window removes any filter from the parcel dataset.
    if (m_ctx.dm && m_ctx.dm->isConnected())
        if (auto* p = m_ctx.dm->dataset(QStringLiteral("Parsel")))
            p->clearFilter();
}

void TFrmHarc::fillPickers()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    auto& conn = m_ctx.dm->Conn();
    // Each list is sorted with the TR collation on the connection. Nothing is loaded without an
    // open project.
    fillCodes(m_nitelikSec, conn, QStringLiteral("SELECT ID, ADI FROM KOD_NITELIK ORDER BY ADI COLLATE TR"));
    fillCodes(m_mevkiiSec, conn, QStringLiteral("SELECT ID, ADI FROM SOKAK_MEVKI ORDER BY ADI COLLATE TR"));
    // The person's shown text is four KISI columns joined with spaces, and KISI_ID is kept as the
    // item data.
    fillCodes(m_kisiSec, conn,
              QStringLiteral("SELECT KISI_ID, CONCAT(AD, ' ', SOYAD, ' ', BABAAD, ' ', DOGUM_TRH) FROM KISI "
                             "ORDER BY SOYAD COLLATE TR, AD COLLATE TR, BABAAD COLLATE TR"));
}

void TFrmHarc::updateEnabled()
{
    // "Tümü" overrides both boxes: with it checked, both pickers are disabled whatever Nitelik and
    // Mevkii say.
    m_nitelikSec->setEnabled(m_nitelik->isChecked() && !m_tumNitelik->isChecked());
    m_mevkiiSec->setEnabled(m_mevkii->isChecked() && !m_tumNitelik->isChecked());
}

// The runs write with SQL behind the parcel dataset, so it is reloaded to show the new values.
void TFrmHarc::afterRun()
{
    if (m_ctx.dm && m_ctx.dm->isConnected())
        if (auto* p = m_ctx.dm->dataset(QStringLiteral("Parsel")); p && p->isActive())
            p->refresh();
}

void TFrmHarc::runBulk(const BulkFeeRequest& request)
{
    // The run writes with SQL: a pending edit of the parcel is posted first, or the run waits.
    if (auto* p = m_ctx.dm->dataset(QStringLiteral("Parsel")); p && p->isEditing() && !p->checkBrowseMode())
        return;
    // The gauge lives only for this run and drives m_sayac through the Progress calls.
    GaugeProgress gauge(m_sayac);
    try {
        runBulkFee(m_ctx.dm->Conn(), request, m_ctx.state, m_ctx.messenger, gauge);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    // The refresh also follows a failed run, since part of the work may already be stored.
    afterRun();
}

void TFrmHarc::onHesaplaClicked()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected()) {
        m_ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    BulkFeeRequest req;
    // With "Tümü", neither id is set, whatever the pickers hold.
    req.all = m_tumNitelik->isChecked();
    if (!req.all) {
        // An unchecked box leaves its id empty. A checked box whose picker has no exact choice
        // also leaves it empty.
        if (m_nitelik->isChecked())
            req.natureId = pickedId(m_nitelikSec);
        if (m_mevkii->isChecked())
            req.localityId = pickedId(m_mevkiiSec);
    }
    req.unitValue = m_birimM->value();
    req.useNatureUnits = m_nitelikD->isChecked();
    req.ownerPresent = m_hazirBln->isChecked();
    req.exempt = m_muaf->isChecked();
    runBulk(req);
}

void TFrmHarc::onSuluKuruHesaplaClicked()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected()) {
        m_ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    BulkFeeRequest req;
    // This mode uses the irrigated and dry unit values. It also reuses the presence radio and the
    // "Muaf" box from the first tab.
    req.mode = BulkFeeRequest::Mode::DryIrrigated;
    req.irrigatedUnitValue = m_birimMS->value();
    req.dryUnitValue = m_birimMK->value();
    req.ownerPresent = m_hazirBln->isChecked();
    req.exempt = m_muaf->isChecked();
    runBulk(req);
}

void TFrmHarc::onTapuluIsaretleClicked()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    try {
        markTitledFromDetermination(m_ctx.dm->Conn(), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    afterRun();
}

void TFrmHarc::onMalikMuafClicked()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    // An inexact or empty choice gives no id; the call then receives 0 in its place.
    const auto id = pickedId(m_kisiSec);
    try {
        exemptOwnerParcels(m_ctx.dm->Conn(), id.value_or(0), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    afterRun();
}

namespace {

// Runs the one-decimal rounding of every fee directly from the action, with no window.
void roundFees(app::ScreenEnv& env)
{
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return;
    }
    try {
        // The parcel dataset is reloaded only when the rounding reports true.
        if (roundAllFeesToOneDecimal(env.ctx.dm->Conn(), env.ctx.messenger))
            if (auto* p = env.ctx.dm->dataset(QStringLiteral("Parsel")); p && p->isActive())
                p->refresh();
    } catch (const db::DbError& e) {
        env.ctx.messenger.error(e.message());
    }
}

} // namespace

void registerHarcScreens(app::ScreenRegistry& registry)
{
    // The window opens even without a project: the pickers then stay empty, and each button checks
    // the connection itself.
    registry.add(QStringLiteral("HarcHesapla"), [](app::ScreenEnv& env) {
        app::showMdiChild(env, new TFrmHarc(env.ctx));
    });
    registry.add(QStringLiteral("HarcYuvarla"), roundFees);
}

} // namespace orv::controls
