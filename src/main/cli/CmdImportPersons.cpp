// "import-persons": persons from an .xls workbook without a screen. The messages are the screen's.
#include "Cli.h"
#include "Commands.h"

#include "common/ChildRun.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "import/PersonWorkbook.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <new>

namespace orv::cli {
namespace {

// The run succeeds even when people are refused. Refusals for a repeated TC Kimlik No are only
// counted in a second info line, which appears only when there are any.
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

// The child that reads a workbook for the program (readPersonWorkbook starts it): the rows as
// results, or the refusal.
int runXlsRead(Context& ctx)
{
    const QString file = ctx.takePositional(QStringLiteral("DOSYA"));
    ctx.expectNoMore();
    ChildReporter reporter;
    try {
        // The workbook is read in this process. A refusal is sent back as a single "message"
        // result together with the exit code Failure.
        const importer::PersonSheet sheet = importer::readPersonWorkbookHere(file);
        if (!sheet.ok) {
            reporter.result(QStringLiteral("message"), sheet.message);
            return Failure;
        }
        // Each row goes out as one compact JSON array of strings. Because the array is escaped,
        // cells holding quotes or line breaks still travel as a single result.
        for (const QStringList& row : sheet.rows)
            reporter.result(QStringLiteral("row"),
                            QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(row)).toJson(QJsonDocument::Compact)));
        return Success;
    } catch (const std::bad_alloc&) {
        return kChildOutOfMemoryExit;
    }
}

} // namespace

void registerImportPersonsCommands(CommandTable& table)
{
    // The hidden child is registered next to import-persons, which is listed as one of the
    // commands that start it.
    Command child{QStringLiteral("xls-read"), QStringLiteral("xls-read DOSYA.xls"),
                  QStringLiteral("Excel dosyasını okuyan alt işlem (Malik Oku ve import-persons başlatır)."), runXlsRead};
    child.hidden = true;
    table.add(child);
    table.add(Command{QStringLiteral("import-persons"), QStringLiteral("import-persons PROJE DOSYA.xls"),
                      QStringLiteral("Excel (.xls) dosyasının ilk sayfasındaki kişileri (A-M sütunları, 2. satırdan "
                                     "başlayarak) projeye ekler; malik kaydı yapılmaz."),
                      runImportPersons});
}

} // namespace orv::cli
