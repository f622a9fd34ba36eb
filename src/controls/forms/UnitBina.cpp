/*
 * Shows the building fee calculation for the current parcel of the shared "Parsel" dataset. The
 * cost-class and depreciation grids edit their own datasets directly. The building grid's footer
 * shows a total that totalText recomputes from the database. The label above the buildings follows
 * the parcel dataset's current row through its currentChanged signal. "Hesapla" values the
 * buildings of that parcel with SQL and reloads the building dataset. "Toplamı Aktar" writes the
 * same total into the parcel record and closes the window once the post is accepted.
 */
#include "controls/forms/UnitBina.h"

#include "controls/forms/Screens.h"
#include "controls/BulkFees.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"
#include "gui/ScreenClose.h"
#include "gui/GroupBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::controls {

namespace {

// Returns null when no data module is loaded, so every caller must check the pointer before use.
db::Dataset* dataset(AppContext& ctx, const QString& name)
{
    return ctx.dm ? ctx.dm->dataset(name) : nullptr;
}

} // namespace

TFrmBina::TFrmBina(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmBina"));
    setWindowTitle(QStringLiteral("Bina Harc Hesabı"));
    setAttribute(Qt::WA_DeleteOnClose);

    db::Dataset* costs = dataset(ctx, QStringLiteral("BAYINDIR"));
    db::Dataset* wear = dataset(ctx, QStringLiteral("ASINMA"));
    db::Dataset* bina = dataset(ctx, QStringLiteral("BINA"));
    db::Dataset* parsel = dataset(ctx, QStringLiteral("Parsel"));

    auto* costGrid = new gui::DatasetGrid(costs, this);
    costGrid->setColumns({{QStringLiteral("NEVI"), QStringLiteral("Cinsi")}, {QStringLiteral("DEGER"), QStringLiteral("Değer"), false, 2}});
    auto* costNav = new gui::DbNavigator(costs, this);

    m_parcel = new QLabel(this);
    m_parcel->setObjectName(QStringLiteral("AktifParsel"));
    auto* parcelNav = new gui::DbNavigator(parsel, this);
    // Only the moving buttons are shown, so this window can change which parcel is current but
    // never adds, edits or deletes a parcel.
    parcelNav->setVisibleButtons({gui::DbNavigator::First, gui::DbNavigator::Prior, gui::DbNavigator::Next, gui::DbNavigator::Last});

    auto* wearGrid = new gui::DatasetGrid(wear, this);
    wearGrid->setColumns({{QStringLiteral("NEVI"), QStringLiteral("Cinsi")},
                          {QStringLiteral("A_PAYI_0_3"), QStringLiteral("0-3")},
                          {QStringLiteral("A_PAYI_4_5"), QStringLiteral("4-5")},
                          {QStringLiteral("A_PAYI_6_10"), QStringLiteral("6-10")},
                          {QStringLiteral("A_PAYI_11_15"), QStringLiteral("11-15")},
                          {QStringLiteral("A_PAYI_16_20"), QStringLiteral("16-20")},
                          {QStringLiteral("A_PAYI_21_30"), QStringLiteral("21-30")},
                          {QStringLiteral("A_PAYI_31_40"), QStringLiteral("31-40")},
                          {QStringLiteral("A_PAYI_41_50"), QStringLiteral("41-50")},
                          {QStringLiteral("A_PAYI_51_75"), QStringLiteral("51-75")},
                          {QStringLiteral("A_PAYI_75"), QStringLiteral("75-")}});

    m_binaGrid = new gui::DatasetGrid(bina, this);
    m_binaGrid->setColumns({{QStringLiteral("CINSI"), QStringLiteral("Cinsi")},
                            {QStringLiteral("BINA_M2"), QStringLiteral("Alan (m2)")},
                            {QStringLiteral("BINA_YAS"), QStringLiteral("Bina Yaşı")},
                            {QStringLiteral("ASINMA"), QStringLiteral("Aşınma (%)"), true},
                            {QStringLiteral("DEGER"), QStringLiteral("Değer"), true, 2}});
    // The footer row puts a fixed caption under column 3 and the building total under column 4.
    // The total is recomputed through totalText each time the footer is asked for it.
    m_binaGrid->model()->setFooter(3, [](const db::Dataset&) { return QStringLiteral("Toplam :"); });
    m_binaGrid->model()->setFooter(4, [this](const db::Dataset&) { return totalText(); });
    auto* binaNav = new gui::DbNavigator(bina, this);

    auto* hesapla = new QPushButton(QStringLiteral("Hesapla"), this);
    auto* aktar = new QPushButton(QStringLiteral("Toplamı Aktar"), this);
    connect(hesapla, &QPushButton::clicked, this, &TFrmBina::onHesaplaClicked);
    connect(aktar, &QPushButton::clicked, this, &TFrmBina::onToplamiAktarClicked);

    auto* parcelBox = new QWidget(this);
    auto* pl = new QHBoxLayout(parcelBox);
    pl->addWidget(m_parcel, 1);
    pl->addWidget(parcelNav);

    auto* top = new QHBoxLayout;
    top->addWidget(gui::groupBox(QStringLiteral("m2 Birim Maliyet Fiyatları"), costGrid, costNav), 1);
    top->addWidget(gui::groupBox(QStringLiteral("Bina Aşınma Payları (%)"), wearGrid), 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(hesapla);
    buttons->addWidget(aktar);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top, 1);
    root->addWidget(gui::groupBox(QStringLiteral("Aktif Ada/Parsel"), parcelBox));
    root->addWidget(gui::groupBox(QStringLiteral("Binalar"), m_binaGrid, binaNav), 1);
    root->addLayout(buttons);

    // The signal is connected only when the dataset exists. The first call below fills the label
    // before any row change happens.
    if (parsel)
        connect(parsel, &db::Dataset::currentChanged, this, [this] { showParcel(); });
    showParcel();
}

QString TFrmBina::totalText() const
{
    db::Dataset* parsel = m_ctx.dm ? m_ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;
    // An empty footer text stands for "no current parcel"; buildingTotal is not called in that
    // case.
    if (!parsel || !parsel->isActive() || parsel->isEmpty())
        return QString();
    const double total = buildingTotal(m_ctx.dm->Conn(), parsel->value(QStringLiteral("ID")).toLongLong());
    // General format with 10 significant digits: decimal comma, no grouping.
    QLocale tr(QLocale::Turkish, QLocale::Turkey);
    tr.setNumberOptions(QLocale::OmitGroupSeparator);
    // For example, 12345.5 shows as "12345,5" and 1500 shows as "1500". The Turkish locale gives
    // the decimal comma, and the grouping option keeps "12.345,5" from appearing.
    return tr.toString(total, 'g', 10);
}

void TFrmBina::showParcel()
{
    db::Dataset* parsel = dataset(m_ctx, QStringLiteral("Parsel"));
    if (!parsel || !parsel->isActive() || parsel->isEmpty()) {
        m_parcel->setText(QStringLiteral("Parsel yok"));
        return;
    }
    m_parcel->setText(QStringLiteral("%1 / %2   %3")
                          .arg(parsel->value(QStringLiteral("ADA")).toString(), parsel->value(QStringLiteral("PARSEL")).toString(),
                               parsel->value(QStringLiteral("NITELIKAD")).toString()));
}

void TFrmBina::onHesaplaClicked()
{
    db::Dataset* bina = dataset(m_ctx, QStringLiteral("BINA"));
    db::Dataset* parsel = dataset(m_ctx, QStringLiteral("Parsel"));
    if (!bina || !parsel || !parsel->isActive() || parsel->isEmpty())
        return;
    // A pending building edit is first tried out of edit mode. If that fails, the edit is dropped,
    // so the SQL valuation and the refresh below do not collide with an unsaved row.
    if (bina->isEditing() && !bina->checkBrowseMode())
        bina->cancel();
    try {
        computeBuildingValues(m_ctx.dm->Conn(), parsel->value(QStringLiteral("ID")).toLongLong(), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    // The refresh also runs after a database error, so the grid shows whatever is actually stored.
    bina->refresh();
}

void TFrmBina::onToplamiAktarClicked()
{
    db::Dataset* parsel = dataset(m_ctx, QStringLiteral("Parsel"));
    if (!parsel || !parsel->isActive() || parsel->isEmpty())
        return;
    const double total = buildingTotal(m_ctx.dm->Conn(), parsel->value(QStringLiteral("ID")).toLongLong());
    // The value goes through the parcel dataset rather than SQL, so the parcel rules see and can
    // refuse the change.
    parsel->setValue(QStringLiteral("BINA_DEGERI"), total);
    if (parsel->post() == db::PostResult::Refused)
        return; // the parcel rule has told why (a locked parcel); the window stays open
    // The window closes only when the post was not refused.
    gui::closeScreen(this);
}


void registerBinaScreens(app::ScreenRegistry& registry)
{
    // The action refuses to open the window without a connected project and reports why through
    // the messenger.
    registry.add(QStringLiteral("BINA"), [](app::ScreenEnv& env) {
        if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
            env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
            return;
        }
        app::showMdiChild(env, new TFrmBina(env.ctx));
    });
}

} // namespace orv::controls
