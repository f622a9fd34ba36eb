/*
 * Builds the bulk locality and nature window: a checkable list of the distinct blocks (ADA) in
 * PARSEL, plus two optional combos, each enabled by its own checkbox. "Güncelle" collects the
 * ticked blocks and the chosen values into a BulkLocalityNature and runs runBulkLocalityNature,
 * refreshing the Parsel dataset on success. The list and combos are filled only if the project is
 * connected when the window is built.
 */
#include "persons/forms/UnitTopluMevki.h"

#include "persons/forms/FormSupport.h"
#include "persons/forms/Screens.h"
#include "common/AppContext.h"
#include "common/Messenger.h"
#include "persons/BulkRecords.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "app/forms/MdiChild.h"
#include "app/ScreenRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::persons {

TFrmTopluMevki::TFrmTopluMevki(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrmTopluMevki"));
    setWindowTitle(QStringLiteral("Adalara Toplu Mevkii ve Nitelik Girişi"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Mevkii ve Nitelik Girmek İstediğiniz Adaları İşaretleyiniz"), this));
    m_blocks = new QListWidget(this);
    root->addWidget(m_blocks, 1);
    auto* form = new QFormLayout;
    m_useLocality = new QCheckBox(QStringLiteral("Mevkii"), this);
    m_useNature = new QCheckBox(QStringLiteral("Nitelik"), this);
    m_locality = new QComboBox(this);
    m_nature = new QComboBox(this);
    // The combos start disabled and follow their checkboxes through the toggled signal; update
    // reads a combo's value only while its box is ticked.
    m_locality->setEnabled(false);
    m_nature->setEnabled(false);
    connect(m_useLocality, &QCheckBox::toggled, m_locality, &QWidget::setEnabled);
    connect(m_useNature, &QCheckBox::toggled, m_nature, &QWidget::setEnabled);
    form->addRow(m_useLocality, m_locality);
    form->addRow(m_useNature, m_nature);
    root->addLayout(form);
    auto* go = new QPushButton(QStringLiteral("Güncelle"), this);
    connect(go, &QPushButton::clicked, this, &TFrmTopluMevki::update);
    root->addWidget(go);

    if (ctx.dm && ctx.dm->isConnected()) {
        db::Connection& c = ctx.dm->Conn();
        // Each distinct non-null ADA becomes one unchecked, checkable item: the label is its text
        // and Qt::UserRole keeps the raw value that update reads back.
        c.forEach(QStringLiteral("SELECT DISTINCT ADA FROM PARSEL WHERE ADA IS NOT NULL"), {}, [&](db::Statement& st) {
            auto* item = new QListWidgetItem(st.text(0), m_blocks);
            item->setData(Qt::UserRole, st.value(0));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        });
        // Locality names come from SOKAK_MEVKI and natures from KOD_NITELIK, both sorted by ADI
        // with the TR collation.
        fillCodeCombo(m_locality, c, QStringLiteral("SOKAK_MEVKI"), QStringLiteral("ADI COLLATE TR"));
        fillCodeCombo(m_nature, c, QStringLiteral("KOD_NITELIK"), QStringLiteral("ADI COLLATE TR"));
    }
}

void TFrmTopluMevki::update()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    persons::BulkLocalityNature run;
    // Block values are read back from Qt::UserRole as qint64, so a block stored as text that is
    // not a number turns into 0.
    for (int i = 0; i < m_blocks->count(); ++i)
        if (m_blocks->item(i)->checkState() == Qt::Checked)
            run.blocks << m_blocks->item(i)->data(Qt::UserRole).toLongLong();
    // An unticked box leaves that field of run untouched, whatever the disabled combo happens to
    // show.
    if (m_useLocality->isChecked())
        run.locality = m_locality->currentData();
    if (m_useNature->isChecked())
        run.nature = m_nature->currentData();
    // A negative return counts as failure and skips the refresh; zero or more refreshes Parsel.
    if (persons::runBulkLocalityNature(m_ctx.dm->Conn(), m_ctx.messenger, run) >= 0)
        refreshIdleDataset(m_ctx, "Parsel");
}

void registerTopluMevkiScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MevkiNitelik"), [](app::ScreenEnv& env) {
        if (projectOpen(env))
            app::showMdiChild(env, new TFrmTopluMevki(env.ctx));
    });
}

} // namespace orv::persons
