// import-mdb: copies an old Access (.mdb) database into a new project file.
#include "Cli.h"
#include "Commands.h"

#include "common/ChildRun.h"
#include "db/LegacyMdbReader.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace orv::cli {
namespace {

// The target is the optional second positional; without it, a path is derived from the source by
// defaultTargetPath. An existing target is overwritten only after ask() answers yes; otherwise the
// run ends with Failure and nothing is written.
int runImportMdb(Context& ctx)
{
    const QString source = ctx.takePositional(QStringLiteral("FILE.mdb"));
    const auto targetArg = ctx.takeOptionalPositional();
    ctx.expectNoMore();

    db::LegacyMdbImportOptions options;
    options.sourcePath = source;
    options.targetPath = targetArg ? *targetArg : db::LegacyMdbReader::defaultTargetPath(source);
    if (QFileInfo::exists(options.targetPath)) {
        if (!ctx.messenger.ask(QStringLiteral("\"%1\" dosyası zaten var. Üzerine yazılsın mı?")
                                   .arg(QDir::toNativeSeparators(options.targetPath))))
            return Failure;
        options.overwrite = true;
    }
    const auto result = db::LegacyMdbReader::importFile(options, ctx.messenger, ctx.progress);
    // On failure nothing more is printed here. On success each table's row count goes to standard
    // output, followed by one summary line through the messenger.
    if (!result.ok)
        return Failure;
    for (const auto& t : result.tables)
        ctx.out << QStringLiteral("%1: %2 kayıt").arg(t.name).arg(t.rows) << Qt::endl;
    ctx.messenger.info(QStringLiteral("%1 tablo, %2 kayıt \"%3\" dosyasına aktarıldı.")
                           .arg(result.tables.size())
                           .arg(result.totalRows)
                           .arg(QDir::toNativeSeparators(result.targetPath)));
    return Success;
}

// The child of every legacy read: reads SOURCE into the new database OUT and reports to its parent
// through standard output. Started by LegacyMdbReader::importFile, never by a user.
int runMdbRead(Context& ctx)
{
    const QString source = ctx.takePositional(QStringLiteral("FILE.mdb"));
    const QString out = ctx.takePositional(QStringLiteral("OUT"));
    ctx.expectNoMore();
    ChildReporter reporter;
    try {
        // The reporter fills both of copyInto's reporting parameters. Each table then goes back to
        // the parent as a pair of results, "table" with its name followed by "rows" with its
        // count.
        const auto result = db::LegacyMdbReader::copyInto(source, out, reporter, reporter);
        if (!result.ok)
            return Failure;
        for (const auto& t : result.tables) {
            reporter.result(QStringLiteral("table"), t.name);
            reporter.result(QStringLiteral("rows"), QString::number(t.rows));
        }
        return Success;
    } catch (const std::bad_alloc&) {
        return kChildOutOfMemoryExit;
    }
}

} // namespace

void registerImportMdbCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("import-mdb"), QStringLiteral("import-mdb FILE.mdb [OUT.tkdb]"),
                      QStringLiteral("Eski bir Access (.mdb) veritabanının bütün tablolarını yeni bir "
                                     ".tkdb dosyasına aktarır; .mdb dosyası değiştirilmez."),
                      runImportMdb});
    Command child{QStringLiteral("mdb-read"), QStringLiteral("mdb-read FILE.mdb OUT"),
                  QStringLiteral("Eski veritabanını okuyan alt işlem (import-mdb ve Proje Aç başlatır)."), runMdbRead};
    // Marked hidden: the command stays in the table so the child can be started with it, but it is
    // flagged as not meant for users.
    child.hidden = true;
    table.add(child);
}

} // namespace orv::cli
