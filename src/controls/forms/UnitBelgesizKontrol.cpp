/*
 * Lists the undocumented parcels for checking and sets their amounts equal to their area. A strip
 * of one button and two radio buttons sits above the GridScreen grid, and the radios choose which
 * list fills it. "Eşitle" hands the connection to equalizeUndocumented. After a finished run the
 * screen returns to the mismatch list and closes. Every close, by any path, refreshes the shared
 * "Parsel" dataset so other screens see the written amounts.
 */
#include "controls/forms/UnitBelgesizKontrol.h"

#include "controls/UndocumentedControl.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DataModule.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace orv::controls::forms {

TFrmBelgesizKontrol::TFrmBelgesizKontrol(AppContext& ctx, QWidget* parent)
    : GridScreen(ctx, QStringLiteral("Belgesiz Kontrolü"), parent)
{
    setObjectName(QStringLiteral("FrmBelgesizKontrol"));
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    m_esitle = new QPushButton(QStringLiteral("Belgesiz Miktarı Yüzölçüme Eşitle"), strip);
    m_esitle->setObjectName(QStringLiteral("BtnEsitle"));
    m_farkli = new QRadioButton(QStringLiteral("Belgesiz Miktarı Yüzölçümden Farklı Olanlar"), strip);
    m_gecenler = new QRadioButton(QStringLiteral("Belgesiz Miktarı 100 Dönümü Geçenler"), strip);
    m_farkli->setChecked(true);
    row->addWidget(m_esitle);
    row->addWidget(m_farkli);
    row->addWidget(m_gecenler);
    row->addStretch();
    addStrip(strip);
    connect(m_esitle, &QPushButton::clicked, this, &TFrmBelgesizKontrol::onEsitleClicked);
    // Only m_farkli is connected. The two radios share a parent and are auto-exclusive, so
    // choosing either one toggles m_farkli and one connection covers both choices.
    connect(m_farkli, &QRadioButton::toggled, this, [this] { refreshList(); });
    refreshList();
    resize(900, 500);
}

void TFrmBelgesizKontrol::refreshList()
{
    if (m_farkli->isChecked()) {
        setColumnWidth(0);
        showList(mismatchList);
    } else {
        setColumnWidth(120);
        // The limit list also needs the application state, so it is wrapped in a lambda that takes
        // m_ctx.state when the grid loads.
        showList([this](db::Connection& conn) { return limitList(conn, m_ctx.state); });
    }
}

void TFrmBelgesizKontrol::onEsitleClicked()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    EqualizeResult result;
    try {
        result = equalizeUndocumented(m_ctx.dm->Conn(), m_ctx.messenger);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
        return;
    }
    // When the run reports it did not finish, the window and its current list stay as they are.
    if (!result.done)
        return;
    // If m_farkli is already checked, setChecked emits no toggled signal, so the list is reloaded
    // explicitly on the next line.
    m_farkli->setChecked(true);
    refreshList();
    close();
}

void TFrmBelgesizKontrol::closeEvent(QCloseEvent* event)
{
    // The refresh is skipped without an open project or an active parcel dataset; refreshing in
    // those states would have nothing to reload.
    if (m_ctx.dm && m_ctx.dm->isConnected())
        if (db::Dataset* parcels = m_ctx.dm->dataset(QStringLiteral("Parsel")); parcels && parcels->isActive())
            parcels->refresh();
    GridScreen::closeEvent(event);
}

} // namespace orv::controls::forms
