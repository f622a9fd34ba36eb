// "export": a ready list of the "Excel/HTML Çıktılar" screen written as SYLK, HTML, Excel workbook
// or CSV, without a screen.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "grid/GridExport.h"
#include "lists/ReadyLists.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

QString listNames()
{
    // The ready list keys, joined with commas for the unknown-list message.
    QStringList names;
    for (const auto& info : lists::readyLists())
        names << info.key;
    return names.join(QStringLiteral(", "));
}

int runExport(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString listName = ctx.takePositional(QStringLiteral("LİSTE"));
    const QString formatWord = ctx.takeOption(QStringLiteral("format"));
    const QString out = ctx.takeOption(QStringLiteral("out"));
    ctx.expectNoMore();

    // When the name is not a ready list, the list stays empty and the name is later tried as a
    // query or table of the project.
    const auto list = lists::readyListByName(listName);
    // The usage errors for --out and the format are raised before the project file is checked.
    if (out.isEmpty())
        throw UsageError(QStringLiteral("--out DOSYA gerekli."));
    std::optional<grid::ExportFormat> format;
    if (!formatWord.isEmpty()) {
        format = grid::formatFromName(formatWord);
        if (!format)
            throw UsageError(QStringLiteral("Bilinmeyen biçim: %1 (slk, html, xlsx, csv)").arg(formatWord));
    } else {
        // Without --format the format follows the --out file name, and a name the export code does
        // not recognise falls back to SYLK.
        format = grid::formatFromFileName(out).value_or(grid::ExportFormat::Sylk);
    }
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }

    try {
        db::Connection connection(project, db::Connection::Mode::ReadOnly);
        // A ready list, else a list query (view) or table of the project by its name; each row is
        // written as it is read.
        std::optional<lists::QueryRows> rows = list ? lists::readyListRows(connection, *list)
                                                    : lists::namedListRows(connection, listName);
        // An empty result means the name is neither a ready list nor a query or table of the
        // project.
        if (!rows) {
            ctx.messenger.error(QStringLiteral("Bilinmeyen liste: %1 (hazır listeler: %2; ya da projedeki bir "
                                               "sorgu veya tablo adı)")
                                    .arg(listName, listNames()));
            return Failure;
        }
        // The file name passes through withExtension for the chosen format, so the reported
        // written.path may differ from --out.
        const grid::ExportResult written = grid::writeGrid(*rows, grid::withExtension(out, *format), *format);
        if (!written.ok) {
            ctx.messenger.error(written.error);
            return Failure;
        }
        ctx.messenger.info(QStringLiteral("%1 yazıldı: %2 (%3 satır)")
                               .arg(rows->caption(), QFileInfo(written.path).absoluteFilePath())
                               .arg(written.rows));
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerExportCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("export"),
                      QStringLiteral("export PROJE LİSTE --format slk|html|xlsx|csv --out DOSYA"),
                      QStringLiteral("Hazır listelerden birini (aski, belgesiz, kisi, teslim) ya da projedeki bir "
                                     "sorguyu/tabloyu SYLK, HTML, Excel veya CSV dosyasına yazar."),
                      runExport});
}

} // namespace orv::cli
