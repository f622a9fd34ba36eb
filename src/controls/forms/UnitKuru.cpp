/*
 * Lets the user tick block numbers and mark every parcel of the ticked blocks as dry or irrigated
 * land. The block list is read once, at construction, from blockNumbers. Each item keeps its
 * number in Qt::UserRole. Both buttons go through run, which collects the ticked numbers, calls
 * setBlocksLand under a wait cursor and then reloads the shared "Parsel" dataset.
 */
#include "controls/forms/UnitKuru.h"

#include "controls/UndocumentedControl.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/DataModule.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::controls::forms {

TFrmKuru::TFrmKuru(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmKuru"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ada Bazında Sulu/Kuru Belirle"));
    m_adalist = new QListWidget(this);
    m_adalist->setObjectName(QStringLiteral("Adalist"));
    auto* kuru = new QPushButton(QStringLiteral("Seçilenleri Kuru Yap"), this);
    kuru->setObjectName(QStringLiteral("BtnKuru"));
    auto* sulu = new QPushButton(QStringLiteral("Seçilenleri Sulu Yap"), this);
    sulu->setObjectName(QStringLiteral("BtnSulu"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kuru);
    buttons->addWidget(sulu);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_adalist, 1);
    layout->addLayout(buttons);
    connect(kuru, &QPushButton::clicked, this, &TFrmKuru::onKuruClicked);
    connect(sulu, &QPushButton::clicked, this, &TFrmKuru::onSuluClicked);
    resize(360, 480);

    // Without an open project the list stays empty. The buttons then do nothing, because run
    // checks the connection again.
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    try {
        for (const qint64 block : blockNumbers(m_ctx.dm->Conn())) {
            auto* item = new QListWidgetItem(QString::number(block), m_adalist);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // The number is also kept as item data, so run reads it back without parsing the shown
            // text.
            item->setData(Qt::UserRole, block);
        }
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
}

void TFrmKuru::onKuruClicked()
{
    run(true);
}

void TFrmKuru::onSuluClicked()
{
    run(false);
}

void TFrmKuru::run(bool dry)
{
    if (!m_ctx.dm || !m_ctx.dm->isConnected())
        return;
    QList<qint64> blocks;
    // Only ticked items are collected, in list order.
    for (int i = 0; i < m_adalist->count(); ++i)
        if (m_adalist->item(i)->checkState() == Qt::Checked)
            blocks << m_adalist->item(i)->data(Qt::UserRole).toLongLong();
    // The cursor is restored after the catch, so it comes back whether or not the call throws a
    // DbError.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        setBlocksLand(m_ctx.dm->Conn(), blocks, dry ? LandKind::Dry : LandKind::Irrigated, m_ctx.messenger, m_ctx.progress);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    QGuiApplication::restoreOverrideCursor();
    // The parcel dataset is reloaded after an error too, so it shows whatever was stored.
    if (db::Dataset* parcels = m_ctx.dm->dataset(QStringLiteral("Parsel")); parcels && parcels->isActive())
        parcels->refresh();
}

} // namespace orv::controls::forms
