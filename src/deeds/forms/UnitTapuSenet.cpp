/*
 * A modal dialog for picking one of six title-deed kinds, each a radio button kept in `m_options`
 * under its `DeedKind` number, plus the side options that only some kinds read. `choice()` turns
 * the checked kind into its report name and an upper-case option map (ADA/PARSEL, DUPLEX or
 * ORDER). `onOk()` calls `choice()` first, so a refused block/parcel entry neither numbers pages
 * nor closes the dialog. After that it may renumber the register pages, stores the report name in
 * the shared state, opens the report window and accepts. The registration function wires the
 * dialog and the card-index report to their action names.
 */
#include "deeds/forms/UnitTapuSenet.h"

#include "db/DataModule.h"
#include "lists/forms/UnitListeRep.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::deeds::forms {

TFrmTapuSenet::TFrmTapuSenet(app::ScreenEnv& env, QWidget* parent) : QDialog(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmTapuSenet"));
    setWindowTitle(QStringLiteral("Tapu Senedi Baskı Seçenekleri"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Basmak İstediğiniz Tapu Senedi Türünü Seçiniz"), this));
    auto* kinds = new QButtonGroup(this);
    // Every kind button joins the single `kinds` group, so the six stay mutually exclusive even
    // though they sit in two different group boxes. The object name is "Rb" plus the kind's report
    // name. The button is returned so a caller can pre-check it, as the last call does.
    auto radio = [&](DeedKind kind, const QString& caption, QWidget* parentBox, QVBoxLayout* layout) {
        auto* r = new QRadioButton(caption, parentBox);
        r->setObjectName(QStringLiteral("Rb") + reportName(kind));
        kinds->addButton(r);
        layout->addWidget(r);
        m_options.insert(int(kind), r);
        return r;
    };
    auto* box = new QGroupBox(this);
    auto* v = new QVBoxLayout(box);
    radio(DeedKind::FewOwners, QStringLiteral("Malik Sayısı 4 ten az olanlar (Arkası Boşlar)"), box, v);
    radio(DeedKind::ManyOwners, QStringLiteral("Malik Sayısı 3 ten fazla olanlar (Çift Taraflı)"), box, v);
    // The turn pair is not in `kinds`, so ticking it never unticks a deed kind. The two share the
    // parent box and no group, so they exclude only each other. `choice()` reads them only for
    // `ManyOwners`.
    auto* turn = new QHBoxLayout;
    m_horizontal = new QRadioButton(QStringLiteral("Yatay Çevir"), box);
    m_vertical = new QRadioButton(QStringLiteral("Düşey Çevir"), box);
    // The horizontal default makes DUPLEX "horizontal" unless the user switches it.
    m_horizontal->setChecked(true);
    turn->addSpacing(24);
    turn->addWidget(m_horizontal);
    turn->addWidget(m_vertical);
    turn->addStretch(1);
    v->addLayout(turn);
    radio(DeedKind::PerOwner, QStringLiteral("Malik Tapu Senedi (Her Maliğe Tek Senet)"), box, v);
    auto* filter = new QHBoxLayout;
    filter->addSpacing(24);
    filter->addWidget(new QLabel(QStringLiteral("Ada"), box));
    m_ada = new QLineEdit(box);
    m_ada->setObjectName(QStringLiteral("EdAda"));
    m_ada->setMaximumWidth(70);
    filter->addWidget(m_ada);
    filter->addWidget(new QLabel(QStringLiteral("Parsel"), box));
    m_parsel = new QLineEdit(box);
    m_parsel->setObjectName(QStringLiteral("EdParsel"));
    m_parsel->setMaximumWidth(70);
    filter->addWidget(m_parsel);
    m_filter = new QCheckBox(QStringLiteral("Seçime Göre Süz"), box);
    filter->addWidget(m_filter);
    filter->addStretch(1);
    v->addLayout(filter);
    radio(DeedKind::SharedOnly, QStringLiteral("Malik Tapu Senedi (Sadece Hisseliler)"), box, v);
    root->addWidget(box);

    auto* reg = new QGroupBox(QStringLiteral("Kütük Baskısı Yapılan Dosyalar İçin"), this);
    auto* rv = new QVBoxLayout(reg);
    auto* order = new QHBoxLayout;
    // A separate group keeps the order pair independent of the deed kind chosen in the same
    // dialog.
    auto* orders = new QButtonGroup(this);
    m_byParcel = new QRadioButton(QStringLiteral("Parsele Sıralı"), reg);
    m_byOwner = new QRadioButton(QStringLiteral("Maliğe Sıralı"), reg);
    orders->addButton(m_byParcel);
    orders->addButton(m_byOwner);
    // With owner order as the default, ORDER is "owner" and `onOk()` numbers the pages by owner
    // unless the user picks parcel order.
    m_byOwner->setChecked(true);
    order->addWidget(m_byParcel);
    order->addWidget(m_byOwner);
    order->addStretch(1);
    rv->addLayout(order);
    radio(DeedKind::RegisterMany, QStringLiteral("Tapu Senedi (Kutukten Baskı 3 ten fazla) "), reg, rv);
    // `RegisterFew` starts checked, which is also the kind `choice()` falls back to when nothing
    // is checked.
    radio(DeedKind::RegisterFew, QStringLiteral("Tapu Senedi (Kutukten Baskı 4 ten az)"), reg, rv)->setChecked(true);
    root->addWidget(reg);
    // Choosing "Maliğe Sıralı" numbers the pages by owner at once (once only).
    connect(m_byOwner, &QRadioButton::clicked, this, [this] {
        // Without a connected data module the click does nothing. `onOk()` repeats the numbering
        // anyway whenever owner order is still selected.
        if (m_env.ctx.dm && m_env.ctx.dm->isConnected())
            numberPagesByOwner(m_env.ctx.dm->Conn());
    });

    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("BtnTamam"));
    ok->setDefault(true);
    root->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
}

// The checked button is found by walking the map. Because the buttons are exclusive, at most one
// matches, and `RegisterFew` is used when none does. Only `PerOwner` with "Seçime Göre Süz" ticked
// adds ADA and PARSEL; `SharedOnly` never does. For example, blocks "12" and parcel "5" give {ADA:
// "12", PARSEL: "5"}. `ManyOwners` with "Düşey Çevir" gives {DUPLEX: "vertical"}. Either register
// kind with "Parsele Sıralı" gives {ORDER: "parcel"}.
std::optional<std::pair<QString, QMap<QString, QString>>> TFrmTapuSenet::choice()
{
    DeedKind kind = DeedKind::RegisterFew;
    for (auto it = m_options.begin(); it != m_options.end(); ++it)
        if (it.value()->isChecked())
            kind = DeedKind(it.key());
    QMap<QString, QString> options;
    if (kind == DeedKind::PerOwner && m_filter->isChecked()) {
        const auto ap = parseBlockParcel(m_ada->text(), m_parsel->text());
        if (!ap) {
            m_env.ctx.messenger.error(wholeNumbersMessage());
            return std::nullopt;
        }
        options.insert(QStringLiteral("ADA"), QString::number(ap->first));
        options.insert(QStringLiteral("PARSEL"), QString::number(ap->second));
    }
    if (kind == DeedKind::ManyOwners)
        options.insert(QStringLiteral("DUPLEX"), m_vertical->isChecked() ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    if (kind == DeedKind::RegisterFew || kind == DeedKind::RegisterMany)
        options.insert(QStringLiteral("ORDER"), m_byOwner->isChecked() ? QStringLiteral("owner") : QStringLiteral("parcel"));
    return std::make_pair(reportName(kind), options);
}

// The report name goes into the shared state before the window opens. The dialog is accepted even
// when `m_env.reports` is null and no window opens.
bool TFrmTapuSenet::onOk()
{
    const auto c = choice();
    if (!c)
        return false;
    if (m_byOwner->isChecked() && m_env.ctx.dm && m_env.ctx.dm->isConnected())
        numberPagesByOwner(m_env.ctx.dm->Conn());
    m_env.ctx.state.reportName = c->first;
    if (m_env.reports)
        lists::forms::openReportWindow(m_env, c->first, c->second);
    accept();
    return true;
}

// The dialog action silently does nothing without a connected database. Otherwise the dialog lives
// on the stack and `exec()` blocks until it closes. "RPKARTEKS" skips the dialog and opens the
// report window directly from the name it sets in the state.
void registerTapuSenetScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TFrmTapuSenet"), [](app::ScreenEnv& env) {
        if (!env.ctx.dm || !env.ctx.dm->isConnected())
            return;
        TFrmTapuSenet dialog(env, env.mainWindow);
        dialog.exec();
    });
    registry.add(QStringLiteral("RPKARTEKS"), [](app::ScreenEnv& env) {
        env.ctx.state.reportName = QStringLiteral("RPKARTEKS");
        lists::forms::openReportWindow(env);
    });
}

} // namespace orv::deeds::forms
