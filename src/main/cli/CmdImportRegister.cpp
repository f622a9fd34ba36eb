// import-cagdas, import-arcgis, import-kelvan: the register imports of the hidden "Dosya" commands
// without a screen. The questions are answered by --yes/--no (or a terminal); the messages are the
// commands' own.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "import/registerdb/RegisterImport.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

// Shared by the three register commands; kind picks the source and is the only difference between
// them. ctx.state and the messenger go along to runRegisterImport, and a missing project stops the
// run before any connection is opened.
int runImport(Context& ctx, importer::RegisterSource kind)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString source = ctx.takePositional(QStringLiteral("KAYNAK"));
    ctx.expectNoMore();
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    try {
        db::Connection connection(project);
        const importer::RegisterImportResult result =
            importer::runRegisterImport(kind, connection, source, ctx.state, ctx.messenger, ctx.progress);
        // On failure nothing more is printed here, since the messenger was passed to the import.
        if (!result.ok)
            return Failure;
        // The four counts go to standard output rather than the messenger, as one line naming the
        // tables that were filled.
        ctx.out << QStringLiteral("KUTUK_B: %1 kayıt, MALIK_B: %2 kayıt, KUTUK_HAKLAR: %3 kayıt, KUTUK_REHINLER: %4 kayıt")
                       .arg(result.pages)
                       .arg(result.ownerLines)
                       .arg(result.rights)
                       .arg(result.pledges)
                << Qt::endl;
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportRegisterCommands(CommandTable& table)
{
    // Each command binds its RegisterSource in a lambda around runImport, so one function serves
    // all three.
    table.add(Command{QStringLiteral("import-cagdas"), QStringLiteral("import-cagdas PROJE KAYNAK"),
                      QStringLiteral("Çağdaş kütük veritabanından büyük kütüğü (KUTUK_B, MALIK_B, KUTUK_HAKLAR, "
                                     "KUTUK_REHINLER) doldurur; kaynak değiştirilmez."),
                      [](Context& ctx) { return runImport(ctx, importer::RegisterSource::Cagdas); }});
    table.add(Command{QStringLiteral("import-arcgis"), QStringLiteral("import-arcgis PROJE KAYNAK"),
                      QStringLiteral("ArcGIS'ten alınmış kütük rapor tablolarından büyük kütüğü doldurur; kaynak "
                                     "değiştirilmez."),
                      [](Context& ctx) { return runImport(ctx, importer::RegisterSource::Arcgis); }});
    table.add(Command{QStringLiteral("import-kelvan"), QStringLiteral("import-kelvan PROJE KAYNAK"),
                      QStringLiteral("Bu programın kütük düzenindeki (Kutuk_Buyuk, Malik, Haklar, Rehinler) "
                                     "tablolardan büyük kütüğü doldurur; kaynak değiştirilmez."),
                      [](Context& ctx) { return runImport(ctx, importer::RegisterSource::Kelvan); }});
}

} // namespace orv::cli
