// "Proje Birleştir" and "Bilgi Kopyala" without a screen, with the screens' questions and messages.
#include "Cli.h"
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "merge/CopyInfo.h"
#include "merge/ProjectMerge.h"

#include <QDir>
#include <QFileInfo>

namespace orv::cli {

namespace {

// Prints the matched-person count, then one "table: rows" line for each entry of result.carried,
// in the order the merge returned them. The merge command and the demo both use it, so their
// summaries match.
void printCarried(QTextStream& out, const merge::MergeResult& result)
{
    out << QStringLiteral("Eşleşen kişi: %1").arg(result.matchedPersons) << Qt::endl;
    for (const merge::CarriedCount& c : result.carried)
        out << QStringLiteral("%1: %2").arg(c.table).arg(c.rows) << Qt::endl;
}

// Takes the two project paths as positionals, then --out and --no-backup. expectNoMore rejects any
// leftover argument before a file is touched. When the merge reports !ok, the command returns
// Failure without printing counts.
int runMergeProjects(Context& ctx)
{
    merge::MergeOptions options;
    options.first = ctx.takePositional(QStringLiteral("BIRINCI"));
    options.second = ctx.takePositional(QStringLiteral("IKINCI"));
    options.output = ctx.takeOption(QStringLiteral("out"));
    // Backups are on unless --no-backup is given, so the flag's value is negated.
    options.backups = !ctx.takeFlag(QStringLiteral("no-backup"));
    ctx.expectNoMore();
    // --out has no default. The usage error suggests the name that merge::proposedOutput derives
    // from the first project path, shown with native separators.
    if (options.output.isEmpty())
        throw UsageError(QStringLiteral("--out BIRLESIK.tkdb gerekli (önerilen: %1).")
                             .arg(QDir::toNativeSeparators(merge::proposedOutput(options.first))));
    // The context's messenger and progress are passed through, so the merge's questions, messages
    // and progress reach the console.
    const merge::MergeResult result = merge::runMerge(options, ctx.messenger, ctx.progress);
    if (!result.ok)
        return Failure;
    printCarried(ctx.out, result);
    return Success;
}

std::pair<QString, QString> blockAndParcel(const QString& text, const QString& option)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        throw UsageError(QStringLiteral("--%1 ADA/PARSEL bekleniyor: %2").arg(option, text));
    return {parts[0], parts[1]};
}

int runCopyInfo(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString from = ctx.takeOption(QStringLiteral("from"));
    const QString to = ctx.takeOption(QStringLiteral("to"));
    const QString items = ctx.takeOption(QStringLiteral("items"));
    ctx.expectNoMore();
    // Both ends are required before either is split. The usage text allows "*" as the target
    // parcel, and blockAndParcel passes it through as text.
    if (from.isEmpty() || to.isEmpty())
        throw UsageError(QStringLiteral("--from ADA/PARSEL ve --to ADA/PARSEL (veya ADA/*) gerekli."));
    merge::CopyOptions options;
    std::tie(options.sourceBlock, options.sourceParcel) = blockAndParcel(from, QStringLiteral("from"));
    std::tie(options.targetBlock, options.targetParcel) = blockAndParcel(to, QStringLiteral("to"));
    // --items is split at commas and empty words are skipped, so "malik,,tapu" gives two words and
    // an absent --items leaves options.items empty. The first unknown word stops the command with
    // a list of every known word from copyItemNames.
    for (const QString& word : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto item = merge::copyItemFromWord(word);
        if (!item) {
            QStringList known;
            for (const auto& n : merge::copyItemNames())
                known << QLatin1String(n.word);
            throw UsageError(QStringLiteral("Bilinmeyen bilgi: %1 (seçenekler: %2)").arg(word, known.join(QLatin1Char(','))));
        }
        options.items.insert(*item);
    }
    // The file check comes after all argument checks, so a bad option is reported first. It comes
    // before the Connection is opened, so a missing file is a usage error.
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    db::Connection conn(path);
    const merge::CopyResult result = merge::copyInfo(conn, options, ctx.messenger, ctx.progress);
    if (!result.ok)
        return Failure;
    // copied and skippedLocked come from the copy's result and are printed only when it succeeded.
    ctx.out << QStringLiteral("%1 parsele kopyalandı, %2 kilitli parsel atlandı.").arg(result.copied).arg(result.skippedLocked) << Qt::endl;
    return Success;
}

// Two small generated projects merged into a third; the rows carried per table are written out.
QStringList writeMergeDemo(const QDir& dir, Context& ctx)
{
    // The work files live in the "birlestirme" subfolder of dir. All three are removed first, so
    // each run generates the projects and writes the merged file afresh.
    const QString work = dir.filePath(QStringLiteral("birlestirme"));
    QDir().mkpath(work);
    const QString first = QDir(work).filePath(QStringLiteral("birinci.tkdb"));
    const QString second = QDir(work).filePath(QStringLiteral("ikinci.tkdb"));
    const QString output = QDir(work).filePath(QStringLiteral("birles.tkdb"));
    for (const QString& f : {first, second, output})
        QFile::remove(f);
    // Each sample is generated into a newly created project with the same first setting, 60, and
    // its own seed. The calls below use seeds 11 and 12.
    auto generate = [&](const QString& path, quint64 seed) {
        db::Connection c(db::project::createProject(path));
        NullProgress none;
        sample::generateSample(c, {60, seed}, none);
    };
    generate(first, 11);
    generate(second, 12);
    // Merge messages go to a RecordingMessenger instead of ctx.messenger, so the demo asks the
    // console nothing.
    RecordingMessenger quiet(true);
    // MergeOptions is built positionally: first, second and output, then false and an empty value
    // for the next two members.
    const merge::MergeResult result = merge::runMerge({first, second, output, false, {}}, quiet, ctx.progress);
    // A failed merge becomes an exception carrying result.error, so the demo run stops here.
    if (!result.ok)
        throw std::runtime_error(result.error.toStdString());
    // The summary file goes directly in dir, not in the work subfolder. Its heading line is
    // followed by the same lines printCarried writes to the console.
    QFile f(dir.filePath(QStringLiteral("birlestirme.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("birlestirme.txt");
    QTextStream out(&f);
    out << QStringLiteral("Proje Birleştir: birinci.tkdb + ikinci.tkdb -> birles.tkdb") << Qt::endl;
    printCarried(out, result);
    printCarried(ctx.out, result);
    // The returned paths are relative to dir: the summary file and the merged project inside the
    // subfolder.
    return {QStringLiteral("birlestirme.txt"), QStringLiteral("birlestirme/birles.tkdb")};
}

} // namespace

// Adds the two commands with their usage line, their description and the function that runs them.
void registerMergeCommands(CommandTable& table)
{
    table.add({QStringLiteral("merge"), QStringLiteral("merge BIRINCI.tkdb IKINCI.tkdb --out BIRLESIK.tkdb [--no-backup]"),
               QStringLiteral("İki projeyi yeni bir dosyada birleştirir (Proje Birleştir)."), runMergeProjects});
    table.add({QStringLiteral("copy-info"),
               QStringLiteral("copy-info PROJE --from ADA/PARSEL --to ADA/PARSEL|ADA/* --items nitelik,mevkii,tespit,malik,edinim,muris,"
                              "tapu,vergi,emlak,hibe,satis,intikal,beyan,serh,hak,belge,rehin,komisyon"),
               QStringLiteral("Bir parselin seçilen bilgilerini başka parsellere kopyalar (Bilgi Kopyala)."), runCopyInfo});
}

void registerMergeDemo(DemoParts& parts)
{
    parts.add({QStringLiteral("Proje birleştirme"), 900, writeMergeDemo});
}

} // namespace orv::cli
