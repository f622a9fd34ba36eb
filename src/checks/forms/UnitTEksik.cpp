/*
 * Shows one of two parcel lists in the grid, chosen by a pair of radio buttons; the
 * missing-minutes list is selected and shown when the window is built.
 */
#include "checks/forms/UnitTEksik.h"

#include "checks/ConsistencyChecks.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace orv::checks::forms {

TFrmTEksik::TFrmTEksik(AppContext& ctx, QWidget* parent) : GridScreen(ctx, QStringLiteral("Tutanak Kontrolü"), parent)
{
    setObjectName(QStringLiteral("FrmTEksik"));
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    m_eksik = new QRadioButton(QStringLiteral("Tutanağı Eksik Olan Parseller"), strip);
    m_fazla = new QRadioButton(QStringLiteral("Tutanağı 1 Sayfadan Fazla Olan Parseller"), strip);
    m_eksik->setChecked(true);
    row->addWidget(m_eksik);
    row->addWidget(m_fazla);
    row->addStretch();
    addStrip(strip);
    // Only m_eksik is connected: the two radios share a parent and exclude each other, so every
    // switch toggles m_eksik and refreshes the list once.
    connect(m_eksik, &QRadioButton::toggled, this, [this] { refreshList(); });
    refreshList();
}

void TFrmTEksik::refreshList()
{
    if (m_eksik->isChecked())
        showList(parcelsWithoutMinutes);
    else
        showList(parcelsWithSeveralMinutesPages);
}

} // namespace orv::checks::forms
