// "print minutes-bulk": the bulk minutes print of "Çoklu Tutanak Baskısı" to a folder of PDF files,
// one per print job; and the demo part with the bulk print of the sample minutes.
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "minutes/MinutesPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace orv::cli {
namespace {

// Splits on commas and skips empty pieces, so "3,,5," gives 3 and 5. Pieces are trimmed, but any
// piece that isn't an integer rejects the whole option, and a value made only of commas is a usage
// error.
QList<int> parseBlocks(const QString& text)
{
    QList<int> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int b = part.trimmed().toInt(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--blocks virgülle ayrılmış ada numaraları olmalı: %1").arg(text));
        out << b;
    }
    if (out.isEmpty())
        throw UsageError(QStringLiteral("--blocks en az bir ada numarası almalı."));
    return out;
}

// Prints every page of the sample project already in dir into its toplu_tutanak subfolder, with
// the SENET option set to 1. It returns the written files as paths relative to dir. A missing
// sample project or any failed job is thrown instead of being reported through the messenger.
QStringList writeBulkSample(const QDir& dir, Context& ctx)
{
    const QString project = dir.filePath(QStringLiteral("tutanak_ornek.tkdb"));
    if (!QFileInfo::exists(project))
        throw std::runtime_error("Örnek tutanak projesi (tutanak_ornek.tkdb) yok.");
    db::Connection c(project, db::Connection::Mode::ReadOnly);
    const QString sub = QStringLiteral("toplu_tutanak");
    dir.mkpath(sub);
    minutes::MinutesPrinter printer(c, ctx.reports, ctx.messenger, nullptr);
    printer.setOptions({{QStringLiteral("SENET"), QStringLiteral("1")}});
    minutes::PdfFolderOutput output(QDir(dir.filePath(sub)));
    const minutes::BulkResult r = printer.run(minutes::jobsAllPages(c), output, ctx.progress);
    if (r.failed > 0)
        throw std::runtime_error("Toplu tutanak baskısı yazılamadı.");
    QStringList written;
    for (const QString& f : output.written())
        written << sub + QLatin1Char('/') + f;
    return written;
}

} // namespace

int runMinutesBulk(Context& ctx)
{
    // Options are taken before positionals so their values are not read as positional words.
    const QString pdfDir = ctx.takeOption(QStringLiteral("pdf-dir"));
    const bool all = ctx.takeFlag(QStringLiteral("all"));
    const QString start = ctx.takeOption(QStringLiteral("range"));
    const QString blocksText = ctx.takeOption(QStringLiteral("blocks"));
    const bool vertical = ctx.takeFlag(QStringLiteral("vertical"));
    // The first positional is the word minutes-bulk itself, then the project. The end of the range
    // is read only with --range, because that option carries just the start.
    ctx.takePositional(QStringLiteral("minutes-bulk"));
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString end = start.isEmpty() ? QString() : ctx.takePositional(QStringLiteral("BİTİŞ"));
    ctx.expectNoMore();
    // Exactly one mode must be chosen: --all, --range, or --blocks alone. --blocks together with
    // --range counts as range mode and narrows it. Example: --range 1 --blocks 5 gives 0+1+0 = 1
    // and passes, while --all with --range gives 2 and giving nothing gives 0, and both of these
    // fail.
    if (int(all) + int(!start.isEmpty()) + int(!blocksText.isEmpty() && start.isEmpty()) != 1)
        throw UsageError(QStringLiteral("--all, --range BAŞLANGIÇ BİTİŞ [--blocks A,B] ya da --blocks A,B verilmeli."));
    if (all && !blocksText.isEmpty())
        throw UsageError(QStringLiteral("--all ile --blocks birlikte verilemez."));
    if (pdfDir.isEmpty())
        throw UsageError(QStringLiteral("--pdf-dir KLASÖR verilmeli."));
    const QList<int> blocks = blocksText.isEmpty() ? QList<int>{} : parseBlocks(blocksText);
    // From here on, problems are reported through the messenger with exit code 1 rather than as
    // usage errors.
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    std::optional<std::pair<int, int>> range;
    if (!start.isEmpty()) {
        range = minutes::parseRange(start, end);
        // An empty result from parseRange is reported with the minutes library's own message.
        if (!range) {
            ctx.messenger.error(minutes::rangeNotWholeMessage());
            return Failure;
        }
    }
    if (!QDir().mkpath(pdfDir)) {
        ctx.messenger.error(QStringLiteral("Klasör oluşturulamadı: %1").arg(pdfDir));
        return Failure;
    }
    try {
        db::Connection c(project, db::Connection::Mode::ReadOnly);
        std::vector<minutes::BulkJob> jobs;
        if (all)
            jobs = minutes::jobsAllPages(c);
        else if (range && !blocks.isEmpty())
            jobs = minutes::jobsRangeInBlocks(c, blocks, range->first, range->second);
        else if (range)
            jobs = minutes::jobsRangeOverAll(c, range->first, range->second);
        else
            jobs = minutes::jobsInBlocks(c, blocks);
        minutes::MinutesPrinter printer(c, ctx.reports, ctx.messenger, nullptr);
        printer.setDuplex(minutes::bulkDuplex(vertical));
        minutes::PdfFolderOutput output{QDir(pdfDir)};
        const minutes::BulkResult r = printer.run(jobs, output, ctx.progress);
        // Multi-page minutes are skipped and counted, not treated as failures. Only cancellation
        // or a failed job turns the run into exit code 1.
        ctx.messenger.info(QStringLiteral("%1 tutanak yazıldı, %2 çok sayfalı tutanak atlandı.").arg(r.printed).arg(r.multiPage));
        if (r.cancelled || r.failed > 0)
            return Failure;
    } catch (const std::exception& e) {
        ctx.messenger.error(QString::fromUtf8(e.what()));
        return Failure;
    }
    return Success;
}

void registerBulkMinutesDemo(DemoParts& parts)
{
    // Registers writeBulkSample as a demo part under its Turkish title.
    parts.add(DemoPart{QStringLiteral("Toplu tutanak baskısı"), 65, writeBulkSample});
}

} // namespace orv::cli
