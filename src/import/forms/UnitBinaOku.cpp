/*
 * Shows the "Bina Oku (CKS)" screen for a CKS building list. readList fills the grid, and the age
 * and unit-cost buttons rewrite columns of the grid rows. "Değer Hesapla" computes values against
 * the project, and "Parsellere Aktar" writes the rows to the parcels. The grid itself is the
 * working state: each button reads it with rows(), hands the copy to a core function, and shows
 * the result again with showRows(). The current row of the BAYINDIR table beside the grid supplies
 * the cost class, and ASINMA is shown without edit triggers. The transfer button comes on only
 * when a read finds rows, and goes off again after a successful transfer.
 */
#include "import/forms/UnitBinaOku.h"

#include "app/forms/MdiChild.h"
#include "common/AppContext.h"
#include "common/Messenger.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "import/forms/Screens.h"
#include "gui/GroupBox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orv::importer::forms {

namespace {

// Returns null when no data module is set, so callers test the result before use.
db::Dataset* dataset(app::ScreenEnv& env, const QString& name)
{
    return env.ctx.dm ? env.ctx.dm->dataset(name) : nullptr;
}

} // namespace

TFrmBinaOku::TFrmBinaOku(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmBinaOku"));
    setWindowTitle(QStringLiteral("Bina Oku (CKS)"));
    // Closing the screen deletes it; registerBuildingListScreen creates it without a parent.
    setAttribute(Qt::WA_DeleteOnClose);

    // Makes one column per entry of buildingListColumns(). rows() and showRows() rely on this
    // width.
    m_grid = new QTableWidget(0, static_cast<int>(buildingListColumns().size()), this);
    m_grid->setObjectName(QStringLiteral("Sgrid"));
    m_grid->setHorizontalHeaderLabels(buildingListColumns());
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    db::Dataset* costs = dataset(env, QStringLiteral("BAYINDIR"));
    auto* costGrid = new gui::DatasetGrid(costs, this);
    costGrid->setObjectName(QStringLiteral("BirimFiyatlar"));
    costGrid->setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), true},
                          {QStringLiteral("NEVI"), QStringLiteral("Cinsi")},
                          {QStringLiteral("DEGER"), QStringLiteral("Değer"), false, 2}});
    auto* costNav = new gui::DbNavigator(costs, this);

    auto* wearGrid = new gui::DatasetGrid(dataset(env, QStringLiteral("ASINMA")), this);
    wearGrid->setColumns({{QStringLiteral("NEVI"), QStringLiteral("NEVI"), true},
                          {QStringLiteral("A_PAYI_0_3"), QStringLiteral("Aşınma Payı (0-3)"), true},
                          {QStringLiteral("A_PAYI_4_5"), QStringLiteral("Aşınma Payı (4-5)"), true},
                          {QStringLiteral("A_PAYI_6_10"), QStringLiteral("Aşınma Payı (6-10)"), true},
                          {QStringLiteral("A_PAYI_11_15"), QStringLiteral("Aşınma Payı (11-15)"), true},
                          {QStringLiteral("A_PAYI_16_20"), QStringLiteral("Aşınma Payı (16-20)"), true},
                          {QStringLiteral("A_PAYI_21_30"), QStringLiteral("Aşınma Payı (21-30)"), true},
                          {QStringLiteral("A_PAYI_31_40"), QStringLiteral("Aşınma Payı (31-40)"), true},
                          {QStringLiteral("A_PAYI_41_50"), QStringLiteral("Aşınma Payı (41-50)"), true},
                          {QStringLiteral("A_PAYI_51_75"), QStringLiteral("Aşınma Payı (51-75)"), true},
                          {QStringLiteral("A_PAYI_75"), QStringLiteral("Aşınma Payı (75-)"), true}});
    // Wear rates are only shown here; editing through the view is switched off.
    wearGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Default age text for "Bina Yaşı Güncelle". It is passed to setBuildingAges trimmed, as text.
    m_age = new QLineEdit(QStringLiteral("25"), this);
    m_age->setObjectName(QStringLiteral("Yas"));
    m_age->setMaximumWidth(80);
    auto* ages = new QPushButton(QStringLiteral("Bina Yaşı Güncelle"), this);
    auto* classes = new QPushButton(QStringLiteral("Birim Fiyat Güncelle"), this);
    auto* compute = new QPushButton(QStringLiteral("Değer Hesapla"), this);
    m_transfer = new QPushButton(QStringLiteral("Parsellere Aktar"), this);
    // Stays off until readList finds at least one row.
    m_transfer->setEnabled(false);
    connect(ages, &QPushButton::clicked, this, &TFrmBinaOku::onBinaYasiGuncelle);
    connect(classes, &QPushButton::clicked, this, &TFrmBinaOku::onBirimFiyatGuncelle);
    connect(compute, &QPushButton::clicked, this, &TFrmBinaOku::onDegerHesapla);
    connect(m_transfer, &QPushButton::clicked, this, &TFrmBinaOku::onParsellereAktar);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Bina Yaşı"), this));
    buttons->addWidget(m_age);
    buttons->addWidget(ages);
    buttons->addWidget(classes);
    buttons->addStretch();
    buttons->addWidget(compute);
    buttons->addWidget(m_transfer);

    auto* side = new QHBoxLayout;
    side->addWidget(gui::groupBox(QStringLiteral("m2 Birim Maliyet Fiyatları"), costGrid, costNav), 2);
    side->addWidget(gui::groupBox(QStringLiteral("Bina Aşınma Payları (%)"), wearGrid), 3);

    auto* root = new QVBoxLayout(this);
    root->addWidget(gui::groupBox(QStringLiteral("Binalar"), m_grid), 3);
    root->addLayout(side, 2);
    root->addLayout(buttons);
}

bool TFrmBinaOku::readList(const QString& filePath)
{
    if (!m_env.ctx.dm)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_env.ctx.messenger.error(QStringLiteral("Dosya okunamadı: %1").arg(filePath));
        return false;
    }
    try {
        // The whole file is read into memory and handed to readBuildingList together with the
        // project connection.
        const BuildingListRead read = readBuildingList(file.readAll(), m_env.ctx.dm->Conn());
        // Rows are shown even when the read reports an error, so whatever was read stays on screen
        // and can be transferred. True is returned in that case. False is returned only when there
        // is no data module, the file does not open, or a database error occurs.
        showRows(read.rows);
        if (read.error)
            m_env.ctx.messenger.error(*read.error);
        else if (read.rows.empty())
            m_env.ctx.messenger.warning(QStringLiteral("Dosyada bina bulunamadı: %1").arg(filePath));
        m_transfer->setEnabled(!read.rows.empty());
        return true;
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
        return false;
    }
}

BuildingGrid TFrmBinaOku::rows() const
{
    BuildingGrid out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            // Cells without an item read as empty text, so every row has exactly columnCount()
            // entries.
            const QTableWidgetItem* item = m_grid->item(r, c);
            row << (item ? item->text() : QString());
        }
        out.push_back(row);
    }
    return out;
}

void TFrmBinaOku::showRows(const BuildingGrid& rows)
{
    // Rows past the new count are dropped. Existing items are reused and missing ones are created.
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            QTableWidgetItem* item = m_grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r, c, item);
            }
            // A short row leaves its remaining cells empty, because value(c) gives an empty string
            // past the row's end.
            item->setText(rows[static_cast<size_t>(r)].value(c));
        }
}

void TFrmBinaOku::onBinaYasiGuncelle()
{
    BuildingGrid all = rows();
    setBuildingAges(all, m_age->text().trimmed());
    showRows(all);
}

void TFrmBinaOku::onBirimFiyatGuncelle()
{
    db::Dataset* costs = dataset(m_env, QStringLiteral("BAYINDIR"));
    // The cost class comes from the current BAYINDIR row. If that table is missing, inactive or
    // empty, the method warns and stops here.
    if (!costs || !costs->isActive() || costs->isEmpty()) {
        m_env.ctx.messenger.warning(QStringLiteral("Birim fiyat seçilmedi!!!"));
        return;
    }
    // A pending edit of the cost table is posted first. If posting fails, the grid is left
    // unchanged.
    if (costs->isEditing() && !costs->checkBrowseMode())
        return;
    BuildingGrid all = rows();
    setBuildingCostClass(all, costs->value(QStringLiteral("ID")).toString());
    showRows(all);
}

void TFrmBinaOku::onDegerHesapla()
{
    if (!m_env.ctx.dm)
        return;
    db::Dataset* costs = dataset(m_env, QStringLiteral("BAYINDIR"));
    // Unlike the cost-class button, a missing BAYINDIR dataset does not stop the computation.
    if (costs && costs->isEditing() && !costs->checkBrowseMode())
        return;
    BuildingGrid all = rows();
    try {
        const BuildingStep step = computeBuildingRows(m_env.ctx.dm->Conn(), all);
        // The grid is shown again whether or not the step succeeded, and the failure message
        // follows after it.
        showRows(all);
        if (!step.ok)
            m_env.ctx.messenger.error(step.message);
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
}

void TFrmBinaOku::onParsellereAktar()
{
    if (!m_env.ctx.dm)
        return;
    db::Dataset* parsel = dataset(m_env, QStringLiteral("Parsel"));
    // A pending Parsel edit is posted before writing. If posting fails, nothing is transferred.
    if (parsel && parsel->isEditing() && !parsel->checkBrowseMode())
        return;
    try {
        const BuildingTransfer t = transferBuildings(m_env.ctx.dm->Conn(), rows(), m_env.ctx.progress);
        if (!t.ok) {
            m_env.ctx.messenger.error(t.message);
            return;
        }
        // Written once: a second press would add the same buildings again.
        m_transfer->setEnabled(false);
        // Parsel and BINA are refreshed so their datasets show the written buildings.
        if (parsel)
            parsel->refresh();
        if (db::Dataset* bina = dataset(m_env, QStringLiteral("BINA")))
            bina->refresh();
        // The locked-parcel warning appears before the summary message.
        if (!t.lockedParcels.isEmpty())
            m_env.ctx.messenger.warning(lockedParcelsText(t.lockedParcels));
        m_env.ctx.messenger.info(t.message);
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
}

void registerBuildingListScreen(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("BinaOku"), [](app::ScreenEnv& env) {
        if (!env.ctx.dm)
            return;
        const QString start = env.ctx.state.projectPath.isEmpty() ? QDir::homePath()
                                                                  : QFileInfo(env.ctx.state.projectPath).absolutePath();
        const QString file = QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Aç"), start,
                                                          QStringLiteral("Parsel Listesi (*.cks *.CKS)"));
        if (file.isEmpty())
            return;
        auto* screen = new TFrmBinaOku(env);
        // The screen is shown before the list is read, so it stays open even when reading fails.
        // It is maximized only when showMdiChild returns a sub-window.
        if (QMdiSubWindow* sub = app::showMdiChild(env, screen))
            sub->showMaximized();
        screen->readList(file);
    });
}

} // namespace orv::importer::forms
