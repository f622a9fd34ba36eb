// open: opens a project as "Proje Aç" does (a legacy .mdb is first read into a .tkdb beside it,
// the file is compacted, then prepared with every dataset of the data module) and prints every
// message of the preparation.
#include "Cli.h"

#include "app/ProjectFiles.h"
#include "db/DbError.h"
#include "db/LegacyMdbReader.h"
#include "db/ProjectPreparer.h"
#include "db/UnitDM.h"
#include "db/rules/RecordRules.h"
#include "common/AppContext.h"

#include <QDir>
#include <QFileInfo>

namespace orv::cli {
namespace {

// Step 9 of the preparation: the data module's datasets, on the connection being prepared.
std::function<void(QString&)> openDatasetsOf(db::TFrmDm& dm)
{
    return [&dm](QString& reached) {
        const QStringList failures = dm.openAll();
        if (!failures.isEmpty()) {
            const QString first = failures.first();
            const qsizetype colon = first.indexOf(QStringLiteral(": "));
            reached = colon > 0 ? first.left(colon) : first;
            throw db::DbError(colon > 0 ? first.mid(colon + 2) : first);
        }
    };
}

int runOpen(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();

    db::TFrmDm dm;
    AppContext app{ctx.state, ctx.messenger, ctx.progress, &dm};
    db::rules::attachRecordRules(dm, app);
    app::ProjectFileHooks hooks;
    hooks.closeProject = [&dm] { dm.disconnect(); };
    hooks.importLegacy = [&ctx](const QString& mdbPath) -> QString {
        db::LegacyMdbImportOptions options;
        options.sourcePath = mdbPath;
        options.targetPath = db::LegacyMdbReader::defaultTargetPath(mdbPath);
        if (QFileInfo::exists(options.targetPath)) {
            // Opened before: the copy beside it is kept unless the user wants the old file read again.
            if (!ctx.messenger.ask(QStringLiteral("\"%1\" dosyası zaten var. Eski veritabanı yeniden aktarılıp "
                                                  "üzerine yazılsın mı?")
                                       .arg(QDir::toNativeSeparators(options.targetPath))))
                return options.targetPath;
            options.overwrite = true;
        }
        const auto r = db::LegacyMdbReader::importFile(options, ctx.messenger, ctx.progress);
        return r.ok ? r.targetPath : QString();
    };
    hooks.openProject = [&](const QString& projectPath) {
        try {
            dm.connectTo(projectPath);
        } catch (const db::DbError& e) {
            ctx.messenger.error(db::ProjectPreparer::failureMessage(db::ProjectPreparer::firstObjectName(), e.message()));
            return false;
        }
        db::PrepareOptions options;
        options.openDatasets = openDatasetsOf(dm);
        const auto r = db::ProjectPreparer(dm.Conn(), ctx.messenger, ctx.progress).prepare(options);
        if (!r.ok)
            dm.closeAll();
        return r.ok;
    };
    const auto result = app::openProject(path, ctx.messenger, hooks);
    return result.ok ? Success : Failure;
}

const CommandRegistrar openCmd({QStringLiteral("open"), QStringLiteral("open PROJE"),
                                QStringLiteral("Projeyi açar: eski .mdb dosyasını aktarır, sıkıştırır, yapısını günceller "
                                               "ve bütün veri kümelerini açar; her iletiyi yazar."),
                                runOpen});

} // namespace
} // namespace orv::cli
