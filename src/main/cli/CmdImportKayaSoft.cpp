// "import-kayasoft" and "kayasoft-ha": a KayaSoft job read into the large land register and the
// register's area texts, without a screen.
#include "Cli.h"
#include "Commands.h"
#include "ImportSummary.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "import/kayasoft/KayaSoftImport.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

// Shared by both commands. It reports a missing project through the messenger and leaves the
// caller to return Failure.
bool projectExists(Context& ctx, const QString& project)
{
    if (QFileInfo::exists(project))
        return true;
    ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
    return false;
}

int runImportKayaSoft(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString folder = ctx.takePositional(QStringLiteral("KLASÖR"));
    const QString job = ctx.takeOption(QStringLiteral("job"));
    importer::kayasoft::ImportOptions options;
    options.quarter = ctx.takeFlag(QStringLiteral("mahalle"));
    options.joinDeclarations = ctx.takeFlag(QStringLiteral("join-declarations"));
    ctx.expectNoMore();
    bool ok = false;
    // The job number must parse as a whole number after trimming. An absent, empty or non-numeric
    // --job (for example "12a") raises UsageError before the project is even checked.
    const qint64 jobNo = job.trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("--job seçeneğine çalışma dosyasının Kayit_no değeri gerekli."));
    options.job = jobNo;
    // The usage check comes first, so a bad --job is reported as a usage error even when the
    // project is missing as well.
    if (!projectExists(ctx, project))
        return Failure;
    try {
        db::Connection connection(project);
        const auto r = importer::kayasoft::importJobFolder(connection, folder, options, ctx.messenger, ctx.progress);
        // importJobFolder was given the messenger, so nothing more is reported here on failure.
        // Only a successful run prints the shared register summary.
        if (!r.ok)
            return Failure;
        ctx.messenger.info(registerImportSummary(r));
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

int runKayaSoftHa(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    if (!projectExists(ctx, project))
        return Failure;
    try {
        db::Connection connection(project);
        // The boolean from editAreaTexts becomes the exit code directly. Database errors arrive as
        // DbError and are shown as messages.
        return importer::kayasoft::editAreaTexts(connection, ctx.messenger, ctx.progress) ? Success : Failure;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportKayaSoftCommands(CommandTable& table)
{
    // The flags only set the two ImportOptions booleans. The job number is the only required
    // option.
    table.add(Command{QStringLiteral("import-kayasoft"),
                      QStringLiteral("import-kayasoft PROJE KLASÖR --job N [--mahalle] [--join-declarations]"),
                      QStringLiteral("KayaSoft veri klasöründeki N numaralı çalışma dosyasını büyük kütük tablolarına "
                                     "yazar: --mahalle yer adı mahalle (yoksa köy), --join-declarations beyanlar "
                                     "parsel başına tek satırda."),
                      runImportKayaSoft});
    table.add(Command{QStringLiteral("kayasoft-ha"), QStringLiteral("kayasoft-ha PROJE"),
                      QStringLiteral("Kütük sayfalarının Ha ve m metinlerini düzenler (Ha,m2 Düzenle)."), runKayaSoftHa});
}

} // namespace orv::cli
