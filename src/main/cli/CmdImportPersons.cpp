// "import-persons": persons from an .xls workbook without a screen. The messages are the screen's.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "import/PersonWorkbook.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

int runImportPersons(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString file = ctx.takePositional(QStringLiteral("DOSYA"));
    ctx.expectNoMore();
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    try {
        db::Connection connection(project);
        const importer::PersonImportResult result = importer::importPersonWorkbook(connection, file, ctx.messenger, ctx.progress);
        if (!result.ok)
            return Failure;
        ctx.messenger.info(QStringLiteral("%1 kişi aktarıldı.").arg(result.added));
        if (!result.refused.isEmpty())
            ctx.messenger.info(QStringLiteral("%1 kişi aynı TC Kimlik No nedeniyle aktarılmadı.").arg(result.refused.size()));
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportPersonsCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("import-persons"), QStringLiteral("import-persons PROJE DOSYA.xls"),
                      QStringLiteral("Excel (.xls) dosyasının ilk sayfasındaki kişileri (A-M sütunları, 2. satırdan "
                                     "başlayarak) projeye ekler; malik kaydı yapılmaz."),
                      runImportPersons});
}

} // namespace orv::cli
