/*
 * Builds the bulk declaration window: a nature combo filled from KOD_NITELIK, a maximum parcel
 * area that defaults to 20000, and a declaration text pre-filled from defaultDeclarationText.
 * "Beyan Ekle" passes the raw inputs to runBulkDeclaration and, when it succeeds, refreshes the
 * Parsel and Haklar datasets.
 */
#include "persons/forms/UnitTopluBeyan.h"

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

TFrmTopluBeyan::TFrmTopluBeyan(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFrmTopluBeyan"));
    setWindowTitle(QStringLiteral("Toplu Beyan Girişi"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_nature = new QComboBox(this);
    m_maxArea = new QLineEdit(QStringLiteral("20000"), this);
    m_text = new QPlainTextEdit(persons::defaultDeclarationText(), this);
    form->addRow(QStringLiteral("Nitelik"), m_nature);
    form->addRow(QStringLiteral("Maksimum Parsel Alanı"), m_maxArea);
    form->addRow(QStringLiteral("Beyan"), m_text);
    root->addLayout(form);
    auto* go = new QPushButton(QStringLiteral("Beyan Ekle"), this);
    connect(go, &QPushButton::clicked, this, &TFrmTopluBeyan::addDeclaration);
    root->addWidget(go);
    // The combo is filled only if a connection exists at construction; otherwise it stays empty
    // and its currentData is invalid.
    if (ctx.dm && ctx.dm->isConnected())
        fillCodeCombo(m_nature, ctx.dm->Conn(), QStringLiteral("KOD_NITELIK"), QStringLiteral("ADI COLLATE TR"));
}

void TFrmTopluBeyan::addDeclaration()
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    // The maximum area goes over as unparsed text and the nature as the combo's stored data, so
    // runBulkDeclaration does all of the checking.
    if (persons::runBulkDeclaration(m_ctx.dm->Conn(), m_ctx.messenger, m_nature->currentData(), m_maxArea->text(),
                               m_text->toPlainText())) {
        // Only a true return refreshes the datasets; a failed or declined run leaves them as they
        // are.
        refreshIdleDataset(m_ctx, "Parsel");
        refreshIdleDataset(m_ctx, "Haklar");
    }
}

void registerTopluBeyanScreens(app::ScreenRegistry& registry)
{
    // The registry key is used exactly as written, and the window opens only while a project is
    // open.
    registry.add(QStringLiteral("opluBeyanGirii1Click"), [](app::ScreenEnv& env) {
        if (projectOpen(env))
            app::showMdiChild(env, new TFrmTopluBeyan(env.ctx));
    });
}

} // namespace orv::persons
