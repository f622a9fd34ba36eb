// The undocumented-acquisition control, the consistency checks, the statistics, the parcel query
// and the block list on the command line: the same core runs the screens call, lists printed as
// tab-separated lines (a header line, then one line per row).
#include "Cli.h"
#include "CmdDemo.h"
#include "Commands.h"

#include "checks/BlockList.h"
#include "checks/CheckText.h"
#include "checks/ConsistencyChecks.h"
#include "checks/ParcelQuery.h"
#include "checks/ProjectStatistics.h"
#include "controls/UndocumentedControl.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QFileInfo>

namespace orv::cli {

namespace {

db::Connection openProjectFile(const QString& path, db::Connection::Mode mode)
{
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    return db::Connection(path, mode);
}

// Writes the grid as tab-separated text: first a line of column titles, then one line per row with
// each cell turned to text by checks::cellText. An empty grid still prints its header line. The
// flush makes the output appear before the command returns its code.
void printGrid(Context& ctx, const grid::GridTable& grid)
{
    QStringList header;
    for (int c = 0; c < grid.columnCount(); ++c)
        header << grid.column(c).title;
    ctx.out << header.join(QLatin1Char('\t')) << '\n';
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << checks::cellText(grid.value(r, c));
        ctx.out << cells.join(QLatin1Char('\t')) << '\n';
    }
    ctx.out.flush();
}

// The text is trimmed, then read as a 64-bit integer, so " 12 " gives 12. Anything that does not
// parse, including an empty text or "12a", becomes a usage error that names `what`.
qint64 number(const QString& text, const QString& what)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1 bir sayı olmalı: %2").arg(what, text));
    return v;
}

// Database failures end a command with the engine's message.
template <typename Fn>
int guarded(Context& ctx, Fn&& fn)
{
    // Only db::DbError is turned into a message and Failure here. UsageError and every other
    // exception thrown inside fn pass on to the caller, and fn's own result is returned unchanged.
    try {
        return fn();
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

int runUndoc(Context& ctx)
{
    // The first positional picks the action. An unknown word matches neither branch and ends in
    // the usage error at the bottom without opening any file.
    const QString what = ctx.takePositional(QStringLiteral("mismatch|limit|equalize"));
    const bool recordBased = ctx.takeFlag(QStringLiteral("record-based"));
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    if (what == QLatin1String("mismatch") || what == QLatin1String("limit")) {
        db::Connection conn = openProjectFile(path, db::Connection::Mode::ReadOnly);
        return guarded(ctx, [&] {
            if (what == QLatin1String("mismatch")) {
                printGrid(ctx, controls::mismatchList(conn));
            } else {
                // The flag changes only a copy of the state, so ctx.state is untouched. With
                // --record-based, belgesizMalik is false, and without it the flag is true.
                AppState state = ctx.state;
                state.belgesizMalik = !recordBased;
                printGrid(ctx, controls::limitList(conn, state));
            }
            return Success;
        });
    }
    if (what == QLatin1String("equalize")) {
        // --record-based only shapes the two listings, so equalize refuses it before the file is
        // opened for writing.
        if (recordBased)
            throw UsageError(QStringLiteral("--record-based yalnız mismatch ve limit ile kullanılır."));
        db::Connection conn = openProjectFile(path, db::Connection::Mode::ReadWrite);
        return guarded(ctx, [&] {
            // After a finished equalization the mismatch list is printed again so the result can
            // be seen. When r.done is false nothing is printed and the command fails.
            const controls::EqualizeResult r = controls::equalizeUndocumented(conn, ctx.messenger);
            if (r.done)
                printGrid(ctx, controls::mismatchList(conn));
            return r.done ? Success : Failure;
        });
    }
    throw UsageError(QStringLiteral("undoc mismatch|limit|equalize PROJE bekleniyor: %1").arg(what));
}

int runBlocks(Context& ctx)
{
    const bool clash = ctx.takeFlag(QStringLiteral("surname-clash"));
    const QString first = ctx.takePositional(QStringLiteral("PROJE"));
    // The first positional is either the project path or the word dry/irrigated. Only the word
    // form takes two more positionals, the project and the block list.
    if (first == QLatin1String("dry") || first == QLatin1String("irrigated")) {
        if (clash)
            throw UsageError(QStringLiteral("--surname-clash, dry/irrigated ile kullanılmaz."));
        const QString path = ctx.takePositional(QStringLiteral("PROJE"));
        const QString list = ctx.takePositional(QStringLiteral("ADA[,ADA…]"));
        ctx.expectNoMore();
        QList<qint64> blocks;
        // Empty parts are skipped, so "12,,15," gives blocks 12 and 15. Any part that is not a
        // number stops the command before the file is opened, and a list of only commas passes an
        // empty block list on.
        for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            blocks << number(part, QStringLiteral("Ada"));
        // Opened for writing because setBlocksLand changes the chosen blocks. Its bool result
        // becomes the exit code.
        db::Connection conn = openProjectFile(path, db::Connection::Mode::ReadWrite);
        return guarded(ctx, [&] {
            const controls::LandKind kind =
                first == QLatin1String("dry") ? controls::LandKind::Dry : controls::LandKind::Irrigated;
            return controls::setBlocksLand(conn, blocks, kind, ctx.messenger, ctx.progress) ? Success : Failure;
        });
    }
    // Without a dry/irrigated word the first positional is the project. --surname-clash then picks
    // the clash list instead of the plain block list.
    ctx.expectNoMore();
    db::Connection conn = openProjectFile(first, db::Connection::Mode::ReadOnly);
    return guarded(ctx, [&] {
        printGrid(ctx, clash ? checks::surnameClashes(conn) : checks::blockList(conn));
        return Success;
    });
}

int runCheck(Context& ctx)
{
    const QString what = ctx.takePositional(QStringLiteral("list|gaps|duplicates|minutes"));
    const QString out = ctx.takeOption(QStringLiteral("out"));
    const bool multiPage = ctx.takeFlag(QStringLiteral("multi-page"));
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    // `file` marks the two actions that write a report file. Only they accept --out, and only
    // minutes accepts --multi-page. All of this is checked before the project is opened.
    const bool file = what == QLatin1String("list") || what == QLatin1String("gaps");
    if (!file && what != QLatin1String("duplicates") && what != QLatin1String("minutes"))
        throw UsageError(QStringLiteral("check list|gaps|duplicates|minutes PROJE bekleniyor: %1").arg(what));
    if (!out.isEmpty() && !file)
        throw UsageError(QStringLiteral("--out yalnız list ve gaps ile kullanılır."));
    if (multiPage && what != QLatin1String("minutes"))
        throw UsageError(QStringLiteral("--multi-page yalnız minutes ile kullanılır."));
    db::Connection conn = openProjectFile(path, db::Connection::Mode::ReadOnly);
    return guarded(ctx, [&] {
        if (file) {
            AppState& state = ctx.state;
            const QString saved = state.projectPath;
            // The writers take the project path from the shared state, so it is set to the opened
            // file's absolute path for the call and restored right after.
            state.projectPath = QFileInfo(path).absoluteFilePath();
            const checks::ReportFile written =
                what == QLatin1String("list") ? checks::writeCheckList(conn, state, out, ctx.messenger, ctx.progress)
                                              : checks::writeGapList(conn, state, out, ctx.messenger, ctx.progress);
            state.projectPath = saved;
            // Only a successful write reports its path. A failed write just returns Failure.
            if (written.ok)
                ctx.messenger.info(QStringLiteral("Yazılan dosya: %1").arg(written.path));
            return written.ok ? Success : Failure;
        }
        if (what == QLatin1String("duplicates"))
            printGrid(ctx, checks::duplicateParcels(conn));
        else
            printGrid(ctx, multiPage ? checks::parcelsWithSeveralMinutesPages(conn) : checks::parcelsWithoutMinutes(conn));
        return Success;
    });
}

int runStats(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    db::Connection conn = openProjectFile(path, db::Connection::Mode::ReadOnly);
    return guarded(ctx, [&] {
        // The statistics are printed as their own text, not through printGrid.
        ctx.out << checks::computeStatistics(conn).text();
        ctx.out.flush();
        return Success;
    });
}

int runQuery(Context& ctx)
{
    checks::ParcelQueryCriteria c;
    const QString ada = ctx.takeOption(QStringLiteral("ada"));
    const QString parsel = ctx.takeOption(QStringLiteral("parsel"));
    // --ada and --parsel are read as numbers only when given, and a bad value is reported under
    // the option's name.
    if (!ada.isEmpty())
        c.ada = number(ada, QStringLiteral("--ada"));
    if (!parsel.isEmpty())
        c.parsel = number(parsel, QStringLiteral("--parsel"));
    // The text criteria are copied as given, even when empty. --malik is set only when it is not
    // empty.
    c.pafta = ctx.takeOption(QStringLiteral("pafta"));
    c.mevkii = ctx.takeOption(QStringLiteral("mevkii"));
    c.nitelik = ctx.takeOption(QStringLiteral("nitelik"));
    c.edinim = ctx.takeOption(QStringLiteral("edinim"));
    c.tespit = ctx.takeOption(QStringLiteral("tespit"));
    const QString malik = ctx.takeOption(QStringLiteral("malik"));
    if (!malik.isEmpty())
        c.malik = malik;
    const bool emptyShares = ctx.takeFlag(QStringLiteral("empty-shares"));
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    // --empty-shares is a listing of its own, so it refuses any other criterion. expectNoMore has
    // already rejected leftover arguments by this point.
    if (emptyShares && !c.isEmpty())
        throw UsageError(QStringLiteral("--empty-shares başka ölçütle birlikte kullanılmaz."));
    db::Connection conn = openProjectFile(path, db::Connection::Mode::ReadOnly);
    return guarded(ctx, [&] {
        printGrid(ctx, emptyShares ? checks::emptyShares(conn) : checks::runParcelQuery(conn, c));
        return Success;
    });
}

// The demo area's check files and statistics.
QStringList writeChecksDemo(const QDir& dir, Context& ctx)
{
    // Builds a sample project in the demo folder, after removing any older file of that name, and
    // fills it with generated parcels. It then writes both check files, the statistics and, when
    // registered, the block tracking sheet, and deletes the project again. Only the names of the
    // written files are returned.
    const QString project = dir.filePath(QStringLiteral("kontrol_ornek.tkdb"));
    QFile::remove(project);
    db::project::createProject(project);
    db::Connection conn(project);
    sample::SampleOptions options;
    options.parcels = 300;
    options.seed = 24;
    sample::generateSample(conn, options, ctx.progress);
    // A copy of the state points at the sample project, so ctx.state keeps its own project path.
    AppState state = ctx.state;
    state.projectPath = project;
    QStringList written;
    // The two writers run in turn, each with its fixed file name. A failed write throws with that
    // name, and runDemo reports it as this part's failure.
    for (const auto& [name, write] :
         {std::pair{checks::kCheckListFile, &checks::writeCheckList}, std::pair{checks::kGapListFile, &checks::writeGapList}}) {
        if (!write(conn, state, dir.filePath(name), ctx.messenger, ctx.progress).ok)
            throw std::runtime_error(name.toStdString());
        written << name;
    }
    // Truncate replaces an older statistics file. A failed open or write throws with the file's
    // name.
    QFile stats(dir.filePath(QStringLiteral("istatistik.txt")));
    if (!stats.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        stats.write(checks::computeStatistics(conn).text().toUtf8()) < 0)
        throw std::runtime_error(stats.fileName().toStdString());
    written << QStringLiteral("istatistik.txt");
    // Print the block tracking sheet of the same area.
    if (const reports::ReportRegistry::Entry* sheet = ctx.reports.find(QStringLiteral("ADAIZLE"))) {
        reports::ReportEnv env{conn, nullptr, {}};
        std::unique_ptr<reports::Report> report = sheet->build(env);
        if (!reports::printToPdf(*report, dir.filePath(QStringLiteral("ada_izleme_cetveli.pdf")), ctx.messenger,
                                 ctx.progress))
            throw std::runtime_error("ada_izleme_cetveli.pdf");
        written << QStringLiteral("ada_izleme_cetveli.pdf");
    }
    // The connection is closed first so the project file is no longer held open when it is
    // removed.
    conn.close();
    QFile::remove(project);
    return written;
}

} // namespace

void registerChecksCommands(CommandTable& table)
{
    // Each entry holds the command word, the usage line, the summary and the handler. The menu
    // demo prints the usage and summary of every command that is not hidden. The --yes|--no in the
    // equalize usage are the global answer options shown in that menu, not flags that runUndoc
    // reads.
    table.add({QStringLiteral("undoc"),
               QStringLiteral("undoc mismatch|limit PROJE [--record-based] | undoc equalize PROJE (--yes|--no)"),
               QStringLiteral("Belgesiz kontrolü: yüzölçümden farklı olanlar, 100 dönümü geçenler, yüzölçüme eşitleme."),
               runUndoc});
    table.add({QStringLiteral("blocks"),
               QStringLiteral("blocks PROJE [--surname-clash] | blocks dry|irrigated PROJE ADA[,ADA…]"),
               QStringLiteral("Ada listesi, soyadı çakışanlar; seçilen adaları kuru ya da sulu yapar."), runBlocks});
    table.add({QStringLiteral("check"),
               QStringLiteral("check list|gaps PROJE [--out DOSYA] | check duplicates|minutes PROJE [--multi-page]"),
               QStringLiteral("Kontrol listesi, ada kontrol listesi, çift girilmiş parseller, tutanak kontrolü."),
               runCheck});
    table.add({QStringLiteral("stats"), QStringLiteral("stats PROJE"),
               QStringLiteral("Proje bilgilendirme (istatistiki bilgiler)."), runStats});
    table.add({QStringLiteral("query"),
               QStringLiteral("query PROJE [--ada N] [--parsel N] [--pafta T] [--mevkii T] [--nitelik T] [--edinim T] "
                              "[--tespit T] [--malik METİN] [--empty-shares]"),
               QStringLiteral("Parsel sorgulama (ölçütler eşitlikle, hepsi birlikte)."), runQuery});
}

void registerChecksDemo(DemoParts& parts)
{
    // 70 is this part's sort key in DemoParts::ordered().
    parts.add({QStringLiteral("Kontrol listeleri ve istatistik"), 70, writeChecksDemo});
}

} // namespace orv::cli
