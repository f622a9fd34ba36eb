/*
 * Builds the KayaSoft import screen. On construction it reads the job rows of one folder into a
 * read-only, single-selection grid and keeps them in m_jobList, whose indexes match the grid rows.
 * The import button passes the selected job's record number, the village/quarter choice and the
 * join option to the core folder import. The area button runs the core's area text edit. Both
 * buttons mirror progress on the screen's own gauge through a wrapper around the context's
 * progress. The registered action asks for the folder first and keeps it in the shared process
 * state.
 */
#include "import/forms/UnitKaya.h"

#include "common/AppState.h"
#include "import/forms/SourceImportActions.h"

#include "app/ProjectSession.h"
#include "app/forms/MdiChild.h"
#include "common/AppContext.h"
#include "common/Dates.h"
#include "db/DataModule.h"
#include "db/Dataset.h"
#include "import/source/ParadoxFolderSource.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orv::importer::forms {
namespace {

// The program's progress display, mirrored on the screen's own gauge.
class GaugeProgress : public Progress {
public:
    // Each call is forwarded to the wrapped progress; only start and setValue also touch the
    // gauge.
    GaugeProgress(Progress& inner, QProgressBar* gauge) : m_inner(inner), m_gauge(gauge) {}
    void start(const QString& label, int maximum) override
    {
        m_inner.start(label, maximum);
        // A zero or negative maximum becomes a range of 0..1, because a 0..0 range would make
        // QProgressBar show a busy indicator instead of a bar.
        m_gauge->setRange(0, std::max(maximum, 1));
        m_gauge->setValue(0);
    }
    void setLabel(const QString& label) override { m_inner.setLabel(label); }
    void setValue(int value) override
    {
        m_inner.setValue(value);
        // The gauge is clamped to its maximum while the wrapped progress gets the full value. For
        // example, setValue(300) after start with 256 shows 256 on the gauge and passes 300 on.
        m_gauge->setValue(std::min(value, m_gauge->maximum()));
    }
    int value() const override { return m_inner.value(); }
    void finish() override { m_inner.finish(); }
    bool cancelled() const override { return m_inner.cancelled(); }
    void requestCancel() override { m_inner.requestCancel(); }

private:
    Progress& m_inner;
    QProgressBar* m_gauge;
};

// A null value gives an empty cell. For date columns, a value that dates::fromStored turns into a
// valid date is shown through dates::format. Anything else, including an unparsable date, shows
// the value's plain text.
QString cellText(const QVariant& v, bool date)
{
    if (v.isNull())
        return {};
    if (date) {
        const QDate d = dates::fromStored(v);
        if (d.isValid())
            return dates::format(d);
    }
    return v.toString();
}

} // namespace

TFrmKaya::TFrmKaya(app::ScreenEnv& env, const QString& folder, QWidget* parent)
    : QWidget(parent), m_env(env), m_folder(folder)
{
    setObjectName(QStringLiteral("FrmKaya"));
    setWindowTitle(QStringLiteral("KayaSoft Verisini Kütüğe Yaz"));
    // The widget is deleted when closed, so the pointer returned by openKayaScreen must not be
    // used after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Çalışma Dosyaları"), this));
    m_jobs = new QTableWidget(0, 3, this);
    m_jobs->setObjectName(QStringLiteral("DBGrid1"));
    m_jobs->setHorizontalHeaderLabels(
        {QStringLiteral("Kayit_no"), QStringLiteral("Mahalle_koy"), QStringLiteral("Kesinlesme_Tarihi")});
    m_jobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_jobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_jobs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_jobs->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_jobs, 1);

    auto* options = new QHBoxLayout;
    auto* place = new QGroupBox(this);
    auto* placeLayout = new QHBoxLayout(place);
    m_village = new QRadioButton(QStringLiteral("Köy"), place);
    m_quarter = new QRadioButton(QStringLiteral("Mahalle"), place);
    // "Köy" is preselected, so options.quarter stays false unless the user picks "Mahalle".
    m_village->setChecked(true);
    placeLayout->addWidget(m_village);
    placeLayout->addWidget(m_quarter);
    options->addWidget(place);
    m_join = new QCheckBox(QStringLiteral("Beyanları Birleştir"), this);
    options->addWidget(m_join);
    options->addStretch(1);
    m_import = new QPushButton(QStringLiteral("Çalışma Dosyası Seç"), this);
    m_area = new QPushButton(QStringLiteral("Ha,m2 Düzenle"), this);
    options->addWidget(m_import);
    options->addWidget(m_area);
    layout->addLayout(options);

    m_gaugeLabel = new QLabel(QStringLiteral("Bilgiler Düzenleniyor"), this);
    m_gauge = new QProgressBar(this);
    m_gauge->setValue(0);
    layout->addWidget(m_gaugeLabel);
    layout->addWidget(m_gauge);

    connect(m_import, &QPushButton::clicked, this, [this] { onImportClicked(); });
    connect(m_area, &QPushButton::clicked, this, [this] { onAreaClicked(); });
    loadJobs();
}

// A SourceError is shown and leaves m_jobList empty, giving a grid of zero rows. Grid row r is
// filled from m_jobList[r], an order onImportClicked relies on when it maps the current row back
// to a job.
void TFrmKaya::loadJobs()
{
    m_jobList.clear();
    try {
        const ParadoxFolderSource source(m_folder);
        m_jobList = kayasoft::readJobs(source);
    } catch (const SourceError& e) {
        m_env.ctx.messenger.error(e.message);
    }
    m_jobs->setRowCount(static_cast<int>(m_jobList.size()));
    for (int r = 0; r < m_jobs->rowCount(); ++r) {
        const kayasoft::Job& j = m_jobList[static_cast<size_t>(r)];
        m_jobs->setItem(r, 0, new QTableWidgetItem(cellText(j.kayitNo, false)));
        m_jobs->setItem(r, 1, new QTableWidgetItem(cellText(j.place, false)));
        m_jobs->setItem(r, 2, new QTableWidgetItem(cellText(j.finalDate, true)));
    }
    // Selecting the first row lets "Çalışma Dosyası Seç" work without a click first. An empty list
    // leaves currentRow at -1.
    if (m_jobs->rowCount() > 0)
        m_jobs->setCurrentCell(0, 0);
}

kayasoft::ImportResult TFrmKaya::onImportClicked()
{
    const int row = m_jobs->currentRow();
    // currentRow is -1 with no selection. The upper bound also keeps the index inside m_jobList.
    if (row < 0 || row >= static_cast<int>(m_jobList.size())) {
        m_env.ctx.messenger.warning(QStringLiteral("Aktarılacak çalışma dosyasını seçiniz."));
        // A default ImportResult is returned here, the same value importJob yields for a run that
        // did not finish.
        return {};
    }
    if (!projectOpen(m_env))
        return {};
    kayasoft::ImportOptions options;
    options.job = m_jobList[static_cast<size_t>(row)].kayitNo;
    options.quarter = m_quarter->isChecked();
    options.joinDeclarations = m_join->isChecked();
    // The wrapper lives only for this call; the gauge keeps its last value afterwards.
    GaugeProgress progress(m_env.ctx.progress, m_gauge);
    const kayasoft::ImportResult r =
        kayasoft::importJobFolder(m_env.ctx.dm->Conn(), m_folder, options, m_env.ctx.messenger, progress);
    // Only after a successful import is the data module prepared again on its own database path,
    // so its datasets read the rewritten register.
    if (r.ok)
        app::prepareDataModule(*m_env.ctx.dm, m_env.ctx.dm->Conn().path(), m_env.ctx);
    return r;
}

bool TFrmKaya::onAreaClicked()
{
    if (!projectOpen(m_env))
        return false;
    GaugeProgress progress(m_env.ctx.progress, m_gauge);
    const bool ok = kayasoft::editAreaTexts(m_env.ctx.dm->Conn(), m_env.ctx.messenger, progress);
    // KUTUK_B is refreshed only when the edit succeeded and the dataset exists and is open. An
    // inactive dataset reads the new texts when it is next opened.
    if (ok)
        if (db::Dataset* pages = m_env.ctx.dm->dataset(QStringLiteral("KUTUK_B")); pages && pages->isActive())
            pages->refresh();
    return ok;
}

TFrmKaya* openKayaScreen(app::ScreenEnv& env, const QString& folder)
{
    // Without an open project nothing is created and null is returned.
    if (!projectOpen(env))
        return nullptr;
    auto* screen = new TFrmKaya(env, folder);
    // The screen is returned even when showMdiChild gives no sub-window; only a real sub-window is
    // maximised.
    if (QMdiSubWindow* sub = app::showMdiChild(env, screen))
        sub->showMaximized();
    return screen;
}

void registerKayaScreen(app::ScreenRegistry& registry)
{
    // The source data folder is the process state's, shared with the NEVA import: it stays set,
    // whatever project is open, until another folder is chosen.
    registry.add(QStringLiteral("KayaSoft"), [](app::ScreenEnv& env) {
        // This is a reference into the shared process state, so the assignment below changes the
        // start folder for later dialogs and for the NEVA screen.
        QString& sourceFolder = env.ctx.state.sourceDataFolder;
        const QString start = sourceFolder.isEmpty() ? QDir::homePath() : sourceFolder;
        const QString folder = QFileDialog::getExistingDirectory(env.mainWindow, sourceFolderDialogTitle(), start);
        // Cancelling the folder dialog leaves the stored folder as it was and opens nothing.
        if (folder.isEmpty())
            return;
        sourceFolder = folder;
        openKayaScreen(env, folder);
    });
}

} // namespace orv::importer::forms
