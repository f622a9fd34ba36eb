/*
 * Builds the parcel list screen over three data-module datasets: the project's parcels (Parsel),
 * the rows just read (Parsel_Geo) and their matches (PEslesen). Beside them sits a table of
 * parcels whose area would change, computed from the connection. Posting, cancelling or deleting
 * in Parsel_Geo refreshes the matches and that table until the screen has finished. "Tamam" posts
 * a pending edit and transfers by the chosen mode, "İptal" cancels the list, and the close box
 * clears staging quietly. m_finished tells closeEvent which of these already ran. readParcelList
 * stages a CKS or IMR file and opens the screen only when staging succeeded.
 */
#include "import/forms/UnitPlist.h"

#include "import/forms/Screens.h"
#include "db/DbError.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "app/forms/MdiChild.h"
#include "gui/ScreenClose.h"
#include "import/forms/UnitEslestir.h"
#include "grid/GridTableModel.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace orv::importer::forms {
namespace {

// The box always gets a QVBoxLayout, so callers can add through box->layout() and cast it back to
// QVBoxLayout.
QGroupBox* panel(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

// A grid with its navigator, on one data-module dataset.
void addDatasetGrid(QGroupBox* box, db::Dataset* ds, const std::vector<gui::GridColumn>& columns)
{
    auto* grid = new gui::DatasetGrid(ds, box);
    grid->setColumns(columns);
    box->layout()->addWidget(grid);
    box->layout()->addWidget(new gui::DbNavigator(ds, box));
}

// The process state's project path is used when set, otherwise the connection's database path. The
// folder containing it is returned; for example, "/p/proj/a.db" gives "/p/proj". This is the
// folder handed to transferParcels.
QString projectFolder(const app::ScreenEnv& env)
{
    const QString path = env.ctx.state.projectPath.isEmpty() ? env.ctx.dm->Conn().path() : env.ctx.state.projectPath;
    return QFileInfo(path).absolutePath();
}

} // namespace

TFrmPlist::TFrmPlist(app::ScreenEnv& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("FrmPlist"));
    setWindowTitle(QStringLiteral("Parsel Listesi"));
    db::TFrmDm& dm = *m_env.ctx.dm;
    // Columns are editable unless readOnly is passed as true.
    auto col = [](const char* field, const char* title, bool readOnly = false) {
        return gui::GridColumn{QString::fromUtf8(field), QString::fromUtf8(title), readOnly};
    };

    auto* system = panel(QStringLiteral("Sistemdeki Parseller"), this);
    auto* systemRow = new QHBoxLayout;
    auto* parcels = new QWidget(system);
    auto* parcelsLayout = new QVBoxLayout(parcels);
    parcelsLayout->setContentsMargins(0, 0, 0, 0);
    auto* parcelsGrid = new gui::DatasetGrid(&dm.Parsel(), parcels);
    parcelsGrid->setColumns({col("CILT", "Cilt", true), col("SAYFA", "Sayfa", true), col("ADA", "Ada"),
                             col("PARSEL", "Parsel"), col("PAFTA", "Pafta"), col("YUZOLCUM", "Yüzölçüm"),
                             col("Ha", "Ha", true), col("m", "m", true), col("dm", "dm", true)});
    parcelsLayout->addWidget(parcelsGrid);
    parcelsLayout->addWidget(new gui::DbNavigator(&dm.Parsel(), parcels));
    auto* changes = new QWidget(system);
    auto* changesLayout = new QVBoxLayout(changes);
    changesLayout->setContentsMargins(0, 0, 0, 0);
    changesLayout->addWidget(new QLabel(QStringLiteral("Yüzölçümü Değişecek Parseller"), changes));
    m_changesModel = new grid::GridTableModel(this);
    m_changes = new QTableView(changes);
    m_changes->setModel(m_changesModel);
    changesLayout->addWidget(m_changes);
    systemRow->addWidget(parcels, 3);
    systemRow->addWidget(changes, 2);
    // The cast holds because panel installed a QVBoxLayout; addLayout is not available on plain
    // QLayout.
    static_cast<QVBoxLayout*>(system->layout())->addLayout(systemRow);

    auto* staged = panel(QStringLiteral("Yeni Okutulan Parseller"), this);
    addDatasetGrid(staged, &dm.ds(QStringLiteral("Parsel_Geo")),
                   {col("ID", "ID", true), col("ADA", "ADA"), col("PARSEL", "PARSEL"), col("PAFTA", "PAFTA"),
                    col("YUZOLCUM", "YUZOLCUM"), col("Ha", "ha"), col("m", "m"), col("dm", "dm")});

    auto* matched = panel(QStringLiteral("Sistemdeki ile Yeni Okutulan Parseller Arasında Eşleşenler"), this);
    addDatasetGrid(matched, &dm.ds(QStringLiteral("PEslesen")),
                   {col("ADA", "ADA", true), col("PARSEL", "PARSEL", true), col("PAFTA", "PAFTA", true),
                    col("YUZOLCUM", "YUZOLCUM", true), col("Ha", "ha", true), col("m", "m", true), col("dm", "dm", true)});

    auto* options = panel(QStringLiteral("Parsel Bilgileri Aktarma Seçenekleri"), this);
    m_add = new QRadioButton(QStringLiteral("Eşleşen Kayıtları Aktarma"), options);
    m_add->setObjectName(QStringLiteral("CbECancel"));
    m_update = new QRadioButton(QStringLiteral("Eşleşen Kayıtları Güncelle (Eşleşme Kriterleri dışındaki bilgileri günceller)"),
                                options);
    m_update->setObjectName(QStringLiteral("CbERefresh"));
    // "Eşleşen Kayıtları Güncelle" is preselected, so the default transfer mode is UpdateMatched.
    m_update->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), options);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), options);
    connect(ok, &QPushButton::clicked, this, &TFrmPlist::onOkClicked);
    connect(cancel, &QPushButton::clicked, this, &TFrmPlist::onCancelClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    options->layout()->addWidget(m_add);
    options->layout()->addWidget(m_update);
    static_cast<QVBoxLayout*>(options->layout())->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(system, 1);
    top->addWidget(staged, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(matched, 1);
    bottom->addWidget(options, 1);
    layout->addLayout(top, 1);
    layout->addLayout(bottom, 1);
    resize(1100, 640);

    // Corrections of the staged rows change the matches and the areas the update would change.
    db::Dataset& geo = dm.ds(QStringLiteral("Parsel_Geo"));
    auto stagingChanged = [this] {
        // After "Tamam", "İptal" or a close, further staging changes (such as the clearing itself)
        // no longer refresh the matches.
        if (m_finished)
            return;
        m_env.ctx.dm->ds(QStringLiteral("PEslesen")).refresh();
        refreshChangedAreas();
    };
    connect(&geo, &db::Dataset::stateChanged, this, [stagingChanged](db::DatasetState state) {
        // Only a change back to Browse counts, which happens after a post or a cancel, so typing
        // in a cell does not refresh anything.
        if (state == db::DatasetState::Browse)
            stagingChanged();
    });
    connect(&geo, &db::Dataset::rowRemoved, this, stagingChanged);
    // Open datasets are refreshed and closed ones opened, so the grids show the rows staged just
    // before the screen was built.
    reopenDatasets();
}

void TFrmPlist::refreshChangedAreas()
{
    try {
        // On a DbError the message is shown and the model keeps its previous table.
        m_changesModel->setTable(changedAreasGrid(changedAreas(m_env.ctx.dm->Conn())));
    } catch (const db::DbError& e) {
        m_env.ctx.messenger.error(e.message());
    }
}

void TFrmPlist::reopenDatasets()
{
    db::TFrmDm& dm = *m_env.ctx.dm;
    // Each of the three datasets is refreshed if active, otherwise opened; the changed-area table
    // is then recomputed to match them.
    for (const char* name : {"Parsel", "Parsel_Geo", "PEslesen"}) {
        db::Dataset& ds = dm.ds(QString::fromLatin1(name));
        if (ds.isActive())
            ds.refresh();
        else
            ds.open();
    }
    refreshChangedAreas();
}

void TFrmPlist::onOkClicked()
{
    db::Dataset& geo = m_env.ctx.dm->ds(QStringLiteral("Parsel_Geo"));
    // A correction still being typed belongs to the list that is carried over.
    if (geo.isEditing() && geo.post() != db::PostResult::Posted)
        return;
    // "Eşleşen Kayıtları Aktarma" maps to AddNew; otherwise matched rows are updated.
    const TransferResult result = transferParcels(m_env.ctx.dm->Conn(), m_add->isChecked() ? TransferMode::AddNew : TransferMode::UpdateMatched,
                                                  projectFolder(m_env), m_env.ctx.messenger);
    // A failed transfer returns with m_finished still false, so the screen stays open and a later
    // close still clears the staging.
    if (!result.ok)
        return;
    // The changed-area file is opened in the desktop viewer only when one was written and the
    // platform is not offscreen, so headless runs do not try to launch a viewer.
    if (!result.changedAreasFile.isEmpty() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(result.changedAreasFile));
    // The flag is set before closeScreen so closeEvent does not clear the staging a second time.
    m_finished = true;
    gui::closeScreen(this);
}

void TFrmPlist::onCancelClicked()
{
    db::Dataset& geo = m_env.ctx.dm->ds(QStringLiteral("Parsel_Geo"));
    // An unposted edit is dropped before the list is cancelled.
    if (geo.isEditing())
        geo.cancel();
    cancelParcelList(m_env.ctx.dm->Conn(), m_env.ctx.messenger);
    m_finished = true;
    gui::closeScreen(this);
}

void TFrmPlist::closeEvent(QCloseEvent* event)
{
    // Closed by the window's close box: the list is dropped as with "İptal", without its message.
    if (!m_finished) {
        db::Dataset& geo = m_env.ctx.dm->ds(QStringLiteral("Parsel_Geo"));
        if (geo.isEditing())
            geo.cancel();
        try {
            clearStaging(m_env.ctx.dm->Conn());
        } catch (const db::DbError& e) {
            m_env.ctx.messenger.error(e.message());
        }
        m_finished = true;
    }
    // This runs on every close path, so the grids reflect whatever the transfer, the cancel or the
    // clearing left behind.
    reopenDatasets();
    event->accept();
    // Then the parcel screen, where the carried parcels are seen.
    if (const app::ScreenOpener* open = m_env.screen(QStringLiteral("ParselList")))
        (*open)(m_env);
}

TFrmPlist* readParcelList(app::ScreenEnv& env, const QString& filePath, ParcelListKind kind,
                          const TitleAreaQuestion& askTitleArea)
{
    // Without a connected project the message is shown and nothing is staged.
    if (!env.ctx.dm || !env.ctx.dm->isConnected()) {
        env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
        return nullptr;
    }
    // The CKS layout is left at its defaults.
    CksLayout layout;
    const StageResult staged =
        stageParcelList(env.ctx.dm->Conn(), filePath, kind, layout, askTitleArea, env.ctx.messenger, env.ctx.progress);
    // When staging fails no screen is created; the reason has been reported through the messenger.
    if (!staged.ok)
        return nullptr;
    auto* screen = new TFrmPlist(env);
    app::showMdiChild(env, screen);
    return screen;
}

namespace {

void readFromDialog(app::ScreenEnv& env, ParcelListKind kind)
{
    // Up from before the file dialog until the command ends.
    ImportFlag flag(env.ctx.state);
    const QString filter = kind == ParcelListKind::Cks ? QStringLiteral("Parsel Listesi (*.cks *.CKS)")
                                                       : QStringLiteral("EGHAS Parsel Listesi (*.IMR *.imr)");
    const QString start = env.ctx.state.projectPath.isEmpty() ? QDir::homePath()
                                                              : QFileInfo(env.ctx.state.projectPath).absolutePath();
    // The dialog starts in the project's folder when a project path is known, otherwise in the
    // home folder.
    const QString file = QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Aç"), start, filter);
    if (file.isEmpty())
        return;
    // The title-area question is only asked if staging calls the callback. It then opens the modal
    // TFrmEslestir over the main window.
    readParcelList(env, file, kind, [&env] { return TFrmEslestir::ask(env.mainWindow); });
}

} // namespace

void registerPlistScreens(app::ScreenRegistry& registry)
{
    // Both actions share readFromDialog and differ only in the list kind, which picks the file
    // filter and the staging format.
    registry.add(QStringLiteral("ParselOku1Click"),
                 [](app::ScreenEnv& env) { readFromDialog(env, ParcelListKind::Cks); });
    registry.add(QStringLiteral("ParselOkuIMR1Click"),
                 [](app::ScreenEnv& env) { readFromDialog(env, ParcelListKind::Imr); });
}

} // namespace orv::importer::forms
