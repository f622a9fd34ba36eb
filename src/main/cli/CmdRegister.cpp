// Land register preparation from the command line: `register large|small|blank-pages|link PROJE`,
// with the screens' questions (answered by --yes/--no) and messages; and the register part of
// `demo`, a text dump of a prepared generated area.
#include "Cli.h"
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "sample/SampleGenerator.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "register/LargeRegister.h"
#include "common/Dates.h"
#include "common/IniFile.h"
#include "common/TurkishText.h"
#include "register/layouts/RegisterLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "register/PageMaintenance.h"
#include "register/Registration.h"
#include "register/SampleRegistration.h"
#include "register/SmallRegister.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orv::cli {

namespace {

int runRegister(Context& ctx)
{
    // The step word must be taken before the project path, since both are positionals read in
    // order.
    const QString step = ctx.takePositional(QStringLiteral("large|small|blank-pages|link"));
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    static const QStringList steps = {QStringLiteral("large"), QStringLiteral("small"), QStringLiteral("blank-pages"),
                                      QStringLiteral("link")};
    // An unknown step word or a missing project file is a usage error, thrown before any
    // connection is opened.
    if (!steps.contains(step))
        throw UsageError(
            QStringLiteral("Bilinmeyen kütük işlemi: %1 (large, small, blank-pages ya da link)").arg(step));
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    try {
        db::Connection conn(path);
        bool ok = false;
        // The steps are chosen by their index in steps. The two register preparations report
        // through their ok field, while blank-pages and link return a count, where a negative
        // value means failure.
        if (step == steps[0])
            ok = reg::prepareLargeRegister(conn, ctx.messenger, ctx.progress).ok;
        else if (step == steps[1])
            ok = reg::prepareSmallRegister(conn, ctx.messenger, ctx.progress).ok;
        else if (step == steps[2])
            ok = reg::addBlankPages(conn, ctx.messenger) >= 0;
        else
            ok = reg::linkPages(conn, ctx.messenger, ctx.progress) >= 0;
        return ok ? Success : Failure;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
    }
    return Failure;
}

// registration PROJE [--start-volume N] [--start-page N] [--per-volume N]
// registration reset PROJE
// registration exclude PROJE (--parcel ADA/PARSEL | --nature AD | --person KISI_ID | --clear)
int runRegistration(Context& ctx)
{
    const QString startVolume = ctx.takeOption(QStringLiteral("start-volume"));
    const QString startPage = ctx.takeOption(QStringLiteral("start-page"));
    const QString perVolume = ctx.takeOption(QStringLiteral("per-volume"));
    const QString parcel = ctx.takeOption(QStringLiteral("parcel"));
    const QString nature = ctx.takeOption(QStringLiteral("nature"));
    const QString person = ctx.takeOption(QStringLiteral("person"));
    const bool clear = ctx.takeFlag(QStringLiteral("clear"));
    // The first positional is either the project or a subcommand word. If it is reset or exclude,
    // the project is the next positional, so a project file named exactly reset or exclude is read
    // as the subcommand.
    QString first = ctx.takePositional(QStringLiteral("PROJE"));
    QString step;
    QString path = first;
    if (first == QLatin1String("reset") || first == QLatin1String("exclude")) {
        step = first;
        path = ctx.takePositional(QStringLiteral("PROJE"));
    }
    ctx.expectNoMore();
    // Numbering is the case with no subcommand word; only then are the volume and page options
    // allowed.
    const bool numbering = step.isEmpty();
    if (!numbering && (!startVolume.isEmpty() || !startPage.isEmpty() || !perVolume.isEmpty()))
        throw UsageError(QStringLiteral("--start-volume, --start-page ve --per-volume yalnız numara verirken kullanılır."));
    // Each given selector counts one. exclude needs exactly one and the other forms need none: for
    // example, --parcel 101/7 together with --clear gives 2 and is rejected.
    const int picks = int(!parcel.isEmpty()) + int(!nature.isEmpty()) + int(!person.isEmpty()) + int(clear);
    if (step == QLatin1String("exclude") && picks != 1)
        throw UsageError(QStringLiteral("registration exclude için --parcel, --nature, --person ya da --clear "
                                        "seçeneklerinden biri verilmeli."));
    if (step != QLatin1String("exclude") && picks != 0)
        throw UsageError(QStringLiteral("--parcel, --nature, --person ve --clear yalnız \"registration exclude\" ile "
                                        "kullanılır."));
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    try {
        db::Connection conn(path);
        if (numbering) {
            // Missing numbering options go to the parser as the text defaults "1", "1" and "100";
            // the parser reports bad values through the messenger, and an empty result ends with
            // Failure.
            const auto options = reg::parseRegistrationOptions(
                startVolume.isEmpty() ? QStringLiteral("1") : startVolume,
                startPage.isEmpty() ? QStringLiteral("1") : startPage,
                perVolume.isEmpty() ? QStringLiteral("100") : perVolume, ctx.messenger);
            if (!options)
                return Failure;
            const reg::RegistrationResult r = reg::runRegistration(conn, *options, ctx.messenger, ctx.progress);
            // A run that did not finish returns Failure without printing the counts.
            if (!r.done)
                return Failure;
            ctx.out << QStringLiteral("%1 parsele %2 sayfa verildi.").arg(r.parcels).arg(r.pages) << Qt::endl;
            return Success;
        }
        if (step == QLatin1String("reset")) {
            const int n = reg::resetRegistration(conn);
            ctx.out << QStringLiteral("%1 parselin cilt/sayfa numarası silindi.").arg(n) << Qt::endl;
            return Success;
        }
        int added = 0;
        // --clear is handled before the other selectors and prints the number of parcels taken off
        // the list.
        if (clear) {
            ctx.out << QStringLiteral("%1 parsel tescil dışı listeden çıkarıldı.").arg(reg::clearExclusions(conn))
                    << Qt::endl;
            return Success;
        }
        if (!parcel.isEmpty()) {
            // The value must split into exactly two parts on '/', each an integer after trimming.
            // "101/7" gives ada 101 and parcel 7, while "101" or "101/7/2" leaves both ok flags
            // false and is a usage error.
            const QStringList parts = parcel.split(QLatin1Char('/'));
            bool okA = false, okP = false;
            const qint64 ada = parts.size() == 2 ? parts[0].trimmed().toLongLong(&okA) : 0;
            const qint64 parsel = parts.size() == 2 ? parts[1].trimmed().toLongLong(&okP) : 0;
            if (!okA || !okP)
                throw UsageError(QStringLiteral("--parcel ADA/PARSEL biçiminde verilmeli (örnek: --parcel 101/7)."));
            const std::optional<qint64> id = reg::findParcel(conn, ada, parsel);
            if (!id) {
                ctx.messenger.error(QStringLiteral("%1/%2 parseli projede yok.").arg(ada).arg(parsel));
                return Failure;
            }
            // The boolean result is mapped to 1 or -1, so a failed single exclusion joins the
            // negative check below.
            added = reg::excludeParcel(conn, *id, ctx.messenger) ? 1 : -1;
        } else if (!nature.isEmpty()) {
            std::optional<qint64> natureId;
            // The nature name is matched against KOD_NITELIK, ignoring case under Turkish rules,
            // and the lowest matching ID wins. Later rows are still visited, but the first match
            // is kept.
            conn.forEach(QStringLiteral("SELECT ID, ADI FROM KOD_NITELIK ORDER BY ID"), {}, [&](db::Statement& st) {
                if (!natureId && turkish::equalsIgnoreCase(st.text(1).trimmed(), nature.trimmed()))
                    natureId = st.int64(0);
            });
            if (!natureId) {
                ctx.messenger.error(QStringLiteral("Nitelik bulunamadı: %1").arg(nature));
                return Failure;
            }
            added = reg::excludeByNature(conn, natureId, ctx.messenger);
        } else {
            bool ok = false;
            // --person must be a whole number, which is taken as the KISI_ID.
            const qint64 kisi = person.toLongLong(&ok);
            if (!ok)
                throw UsageError(QStringLiteral("--person bir KISI_ID sayısı olmalı."));
            added = reg::excludeByPerson(conn, kisi, ctx.messenger);
        }
        // A negative count from any of the three selectors ends with Failure, and nothing is
        // printed.
        if (added < 0)
            return Failure;
        ctx.out << QStringLiteral("%1 parsel tescil dışı listeye eklendi.").arg(added) << Qt::endl;
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
    }
    return Failure;
}

// In the register dump, NULL prints as "-", so every field of a line stays visible.
QString cell(db::Statement& st, int column)
{
    return st.isNull(column) ? QStringLiteral("-") : st.text(column);
}

// The first pages of both registers with their owner lines, as plain text.
QString registerDump(db::Connection& c, const QString& pages, const QString& lines, int limit)
{
    // The table names are inserted into the SQL text, and the callers pass fixed names. The page
    // rows are collected first; then one owner statement is prepared once and bound again for each
    // page, using the column-1 value kept with that page's row.
    QString text;
    std::vector<std::pair<qint64, QString>> rows;
    c.forEach(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, MABAAT, M_SAYFA, K_PARSEL_ID, EDN_TRH "
                             "FROM %1 ORDER BY ID LIMIT ?")
                  .arg(pages),
              {limit}, [&](db::Statement& st) {
                  // QString::arg takes at most nine strings at once, so the tenth placeholder,
                  // %10, is filled by a second arg call.
                  rows.emplace_back(st.int64(1),
                                    QStringLiteral("ID %1  PARSEL_ID %2  Cilt %3 Sayfa %4  Ada/Parsel %5/%6  "
                                                   "MABAAT %7  M_SAYFA %8  K_PARSEL_ID %9  Edinim tarihi %10")
                                        .arg(cell(st, 0), cell(st, 1), cell(st, 2), cell(st, 3), cell(st, 4),
                                             cell(st, 5), cell(st, 6), cell(st, 7), cell(st, 8))
                                        .arg(cell(st, 9)));
              });
    db::Statement owners(
        c, QStringLiteral("SELECT MALIK, ISTILK, ISTPAY, ISTSON FROM %1 WHERE KUTUK_ID = ? ORDER BY ID").arg(lines));
    for (const auto& [key, row] : rows) {
        text += row + QLatin1Char('\n');
        // The parameter is bound at index 1 for each page, and reset after stepping lets the same
        // prepared statement run again for the next page.
        owners.bind(1, key);
        while (owners.step())
            text += QStringLiteral("    %1  [%2 %3 %4]\n")
                        .arg(cell(owners, 0), cell(owners, 1), cell(owners, 2), cell(owners, 3));
        owners.reset();
    }
    return text;
}

// The register demo always starts from an empty project: any old file is deleted, a 60-parcel
// sample is generated with the default seed, and progress is discarded.
QStringList writeRegisterDemo(const QDir& dir, Context& ctx)
{
    const QString name = QStringLiteral("kutuk_ornek.tkdb");
    const QString project = dir.filePath(name);
    QFile::remove(project);
    db::project::createProject(project);
    db::Connection c(project);
    NullProgress quiet;
    sample::SampleOptions options;
    options.parcels = 60;
    sample::generateSample(c, options, quiet);
    // A registration run as "Cilt/Sayfa No Ver" makes it, with its messages as the summary.
    RecordingMessenger answers(true);
    // A fixed definitive date is stored only when the first KAD_SBT row has no valid one; the
    // update then sets it on every KAD_SBT row.
    if (!dates::fromStored(c.scalar(QStringLiteral("SELECT KAD_KESINL_TRH FROM KAD_SBT ORDER BY ID LIMIT 1"))).isValid())
        c.execute(QStringLiteral("UPDATE KAD_SBT SET KAD_KESINL_TRH = ?"), {dates::toStored(QDate(2024, 5, 2))});
    // Start volume 1, start page 1 and 100 pages per volume are the same values that the summary
    // heading states and that the registration command uses as its defaults.
    const reg::RegistrationResult run = reg::runRegistration(c, {1, 1, 100}, answers, quiet);
    QString summary = QStringLiteral("Tescil İşlemleri: Cilt/Sayfa No Ver (Cilt Başlangıç No 1, Sayfa Başlangıç No 1, "
                                     "Bir Ciltteki Sayfa Sayısı 100)\n\n") +
                      answers.texts().join(QLatin1Char('\n')) +
                      QStringLiteral("\n\n%1 parsele %2 sayfa verildi.\n\nİlk parseller:\n").arg(run.parcels).arg(run.pages);
    // The summary lists the first 15 parcels by ada and parcel, with ID as the tie-breaker.
    c.forEach(QStringLiteral("SELECT ADA, PARSEL, CILT, SAYFA FROM PARSEL ORDER BY ADA, PARSEL, ID LIMIT 15"), {},
              [&](db::Statement& st) {
                  summary += QStringLiteral("  %1/%2  Cilt %3  Sayfa %4\n").arg(cell(st, 0), cell(st, 1), cell(st, 2), cell(st, 3));
              });
    // QSaveFile writes the file only on commit, so a failed write does not leave a partial summary
    // behind.
    QSaveFile sf(dir.filePath(QStringLiteral("tescil_ozet.txt")));
    if (!sf.open(QIODevice::WriteOnly) || sf.write(summary.toUtf8()) < 0 || !sf.commit())
        throw std::runtime_error("tescil_ozet.txt yazılamadı.");
    // The recorded messages are cleared, so an error raised below carries only the text of the
    // register preparation.
    answers.clear();
    reg::assignSampleRegistration(c); // the same numbers, with registration dates
    // The large register is prepared before the small one; if it fails, the small register is not
    // attempted, and the recorded messages become the exception text.
    if (!reg::prepareLargeRegister(c, answers, quiet).ok || !reg::prepareSmallRegister(c, answers, quiet).ok)
        throw std::runtime_error(answers.texts().join(QLatin1Char('\n')).toStdString());
    // Each register dump takes its first 12 pages, together with their owner lines.
    const QString text = QStringLiteral("Büyük kütük (KUTUK_B / MALIK_B), ilk sayfalar\n\n") +
                         registerDump(c, QStringLiteral("KUTUK_B"), QStringLiteral("MALIK_B"), 12) +
                         QStringLiteral("\nKüçük kütük (K_KUTUK / MALIK_K), ilk sayfalar\n\n") +
                         registerDump(c, QStringLiteral("K_KUTUK"), QStringLiteral("MALIK_K"), 12);
    QSaveFile f(dir.filePath(QStringLiteral("kutuk_ornek.txt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error("kutuk_ornek.txt yazılamadı.");
    // The first large register page, left and right side, on the continuous form.
    QStringList written{name, QStringLiteral("kutuk_ornek.txt"), QStringLiteral("tescil_ozet.txt")};
    // The left and right sides of the first large register pages are printed as separate PDFs,
    // using print settings read from a default IniFile.
    for (reg::RegisterSide side : {reg::RegisterSide::Left, reg::RegisterSide::Right}) {
        reg::layouts::RegisterLayoutOptions o;
        o.side = side;
        o.selection = reg::PageSelection::FirstPages;
        auto report = reg::layouts::buildRegisterReport(c, o, reg::readRegisterPrintSettings(IniFile()));
        const QString file = side == reg::RegisterSide::Left ? QStringLiteral("kutuk_buyuk_sol.pdf")
                                                              : QStringLiteral("kutuk_buyuk_sag.pdf");
        // The PDF writer reports through the command's messenger, but its progress is discarded.
        if (!reports::printToPdf(*report, dir.filePath(file), ctx.messenger, quiet))
            throw std::runtime_error("Kütük sayfası yazılamadı.");
        written << file;
    }
    return written;
}

} // namespace

void registerRegisterCommands(CommandTable& table)
{
    // The usage line lists the four step words that runRegister accepts.
    table.add(Command{QStringLiteral("register"), QStringLiteral("register large|small|blank-pages|link PROJE"),
                      QStringLiteral("Büyük/küçük kütük tablolarını hazırlar, son cildi boş sayfalarla tamamlar ya da "
                                     "kütük sayfalarının hak bağlarını yeniden kurar."),
                      runRegister});
    // The three usage forms shown here match the three ways runRegistration reads its positionals
    // and options.
    table.add(Command{QStringLiteral("registration"),
                      QStringLiteral("registration PROJE [--start-volume N] [--start-page N] [--per-volume N]\n"
                                     "registration reset PROJE\n"
                                     "registration exclude PROJE (--parcel ADA/PARSEL | --nature AD | --person KISI_ID | "
                                     "--clear)"),
                      QStringLiteral("\"Cilt/Sayfa No Ver\" (soru --yes/--no ile yanıtlanır), \"Cilt/Sayfa No "
                                     "Sıfırla\" ve tescil dışında kalacak parsellerin listesi."),
                      runRegistration});
}

void registerRegisterDemo(DemoParts& parts)
{
    // The register demo is listed under its Turkish title with the number 70 and the writer above.
    parts.add({QStringLiteral("Örnek tapu kütüğü tabloları"), 70, writeRegisterDemo});
}

} // namespace orv::cli
