// import-mdb: copies an old Access (.mdb) database into a new project file.
#include "Cli.h"
#include "Commands.h"

#include "db/LegacyMdbReader.h"

#include <QDir>
#include <QFileInfo>

namespace orv::cli {
namespace {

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

} // namespace

void registerImportMdbCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("import-mdb"), QStringLiteral("import-mdb FILE.mdb [OUT.tkdb]"),
                      QStringLiteral("Eski bir Access (.mdb) veritabanının bütün tablolarını yeni bir "
                                     ".tkdb dosyasına aktarır; .mdb dosyası değiştirilmez."),
                      runImportMdb});
}

} // namespace orv::cli
