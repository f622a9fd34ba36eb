/*
 * Ties the project file commands to the data module. prepareDataModule connects the module to a
 * file and runs the project preparation. dataModuleHooks wraps that preparation, the disconnect
 * and the legacy import as ProjectFileHooks. Its open hook passes repairPersonFields as the
 * preparation's finishing work and sets openRepairsPersonFields, so openProject does not repair
 * the file a second time. ctx.state.projectPath is set only after preparation succeeds.
 */
#include "app/ProjectSession.h"

#include "db/DbError.h"
#include "db/LegacyMdbReader.h"
#include "db/ProjectPreparer.h"
#include "db/DataModule.h"

#include <QDir>
#include <QFileInfo>

namespace orv::app {

bool prepareDataModule(db::TFrmDm& dm, const QString& path, AppContext& ctx,
                       const std::function<void(db::Connection&)>& finishing)
{
    // The previous project's values are cleared before connecting, so a failed open leaves none of
    // them behind.
    ctx.state.resetProjectValues();
    try {
        dm.connectTo(path);
    } catch (const db::DbError& e) {
        // A connection failure is reported in the same form as a preparation failure, under the
        // first object's name.
        ctx.messenger.error(db::ProjectPreparer::failureMessage(db::ProjectPreparer::firstObjectName(), e.message()));
        return false;
    }
    db::PrepareOptions options;
    // Only the first failure is used. "KISI: no such column" gives reached "KISI" and the message
    // "no such column"; without ": " after position 0, the whole text serves as both.
    options.openDatasets = [&dm](QString& reached) {
        const QStringList failures = dm.openAll();
        if (!failures.isEmpty()) {
            const QString first = failures.first();
            const qsizetype colon = first.indexOf(QStringLiteral(": "));
            reached = colon > 0 ? first.left(colon) : first;
            throw db::DbError(colon > 0 ? first.mid(colon + 2) : first);
        }
    };
    options.finishing = finishing;
    const auto r = db::ProjectPreparer(dm.Conn(), ctx.messenger, ctx.progress).prepare(options);
    if (!r.ok) {
        // The connection is dropped on failure, leaving the module without a project.
        dm.disconnect();
        return false;
    }
    ctx.state.projectPath = path;
    return true;
}

ProjectFileHooks dataModuleHooks(db::TFrmDm& dm, AppContext& ctx)
{
    ProjectFileHooks hooks;
    hooks.closeProject = [&dm] { dm.disconnect(); };
    // The person fields are mended in the preparation's transaction: an upgrade cut short by a kill
    // never leaves them half done.
    hooks.openProject = [&dm, &ctx](const QString& path) {
        return prepareDataModule(dm, path, ctx, [](db::Connection& c) { repairPersonFields(c); });
    };
    hooks.openRepairsPersonFields = true;
    hooks.importLegacy = [&ctx](const QString& mdbPath) -> QString {
        db::LegacyMdbImportOptions options;
        options.sourcePath = mdbPath;
        options.targetPath = db::LegacyMdbReader::defaultTargetPath(mdbPath);
        // If the user declines to read the legacy file again, the existing copy's path is
        // returned, so that copy is opened as it is.
        if (QFileInfo::exists(options.targetPath)) {
            // Opened before: the copy beside it is kept unless the user wants the old file read again.
            if (!ctx.messenger.ask(QStringLiteral("\"%1\" dosyası zaten var. Eski veritabanı yeniden aktarılıp "
                                                  "üzerine yazılsın mı?")
                                       .arg(QDir::toNativeSeparators(options.targetPath))))
                return options.targetPath;
            options.overwrite = true;
        }
        const auto r = db::LegacyMdbReader::importFile(options, ctx.messenger, ctx.progress);
        // An empty path makes openProject stop before closing the current project.
        return r.ok ? r.targetPath : QString();
    };
    return hooks;
}

} // namespace orv::app
