// Person merge and the bulk parcel runs of the constants screens, without a screen, with the
// screens' questions and messages.
#include "Cli.h"
#include "Commands.h"

#include "common/TurkishText.h"
#include "persons/BulkRecords.h"
#include "db/Connection.h"
#include "db/Persons.h"
#include "persons/PersonMerge.h"
#include "db/Statement.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

// Turns a missing project file into a usage error before any Connection is made. Otherwise it
// returns the Connection opened on the path.
db::Connection openProject(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw UsageError(QStringLiteral("Proje dosyası bulunamadı: %1").arg(path));
    return db::Connection(path);
}

// A code row by its name (Turkish, without regard to case) or by its number.
qint64 codeId(db::Connection& conn, const QString& table, const QString& name, const QString& what)
{
    // First pass: rows are read in ID order, and both ADI and name are trimmed and compared
    // case-insensitively by Turkish rules. Once found is non-zero, later rows are ignored, so the
    // lowest matching ID wins. For example, "çamlık" matches "Çamlık". Because 0 stands for "not
    // found", a row with ID 0 cannot be returned.
    qint64 found = 0;
    conn.forEach(QStringLiteral("SELECT ID, ADI FROM %1 ORDER BY ID").arg(table), {}, [&](db::Statement& st) {
        if (!found && turkish::equalsIgnoreCase(st.text(1).trimmed(), name.trimmed()))
            found = st.int64(0);
    });
    // The number fallback runs only when no name matched, so a code whose name is a number is
    // found by name first. "2" gives ID 2 only if a row with that ID exists.
    if (!found) {
        bool ok = false;
        const qint64 id = name.trimmed().toLongLong(&ok);
        // The table name is put into the SQL text with arg(). The callers in this file pass fixed
        // table names.
        if (ok && conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(table), {id}).toLongLong())
            found = id;
    }
    if (!found)
        throw UsageError(QStringLiteral("%1 bulunamadı: %2").arg(what, name));
    return found;
}

// The two person IDs stay as raw text. mergePersonsAsk receives them as they are, and any
// questions it asks go through ctx.messenger.
int runMerge(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString keep = ctx.takePositional(QStringLiteral("KALAN_KISI_ID"));
    const QString gone = ctx.takePositional(QStringLiteral("SILINECEK_KISI_ID"));
    ctx.expectNoMore();
    db::Connection conn = openProject(path);
    return persons::mergePersonsAsk(conn, ctx.messenger, keep, gone) ? Success : Failure;
}

// Needs a block source and at least one value to write. Both checks come before the project is
// opened.
int runBulkLocality(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString blocks = ctx.takeOption(QStringLiteral("blocks"));
    const QString locality = ctx.takeOption(QStringLiteral("locality"));
    const QString nature = ctx.takeOption(QStringLiteral("nature"));
    const bool all = ctx.takeFlag(QStringLiteral("all-blocks"));
    ctx.expectNoMore();
    if (blocks.isEmpty() && !all)
        throw UsageError(QStringLiteral("--blocks ADA,ADA,... veya --all-blocks gerekli."));
    if (locality.isEmpty() && nature.isEmpty())
        throw UsageError(QStringLiteral("--locality veya --nature gerekli."));
    db::Connection conn = openProject(path);
    persons::BulkLocalityNature run;
    // --all-blocks takes precedence: any --blocks text is ignored, and every distinct non-null ADA
    // in PARSEL is used instead.
    if (all) {
        conn.forEach(QStringLiteral("SELECT DISTINCT ADA FROM PARSEL WHERE ADA IS NOT NULL"), {},
                     [&](db::Statement& st) { run.blocks << st.int64(0); });
    } else {
        // Each comma word is trimmed and must parse as a whole number. " 101" is accepted, and
        // "10a" stops the command with a usage error.
        for (const QString& w : blocks.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qlonglong b = w.trimmed().toLongLong(&ok);
            if (!ok)
                throw UsageError(QStringLiteral("Ada numarası bekleniyor: %1").arg(w));
            run.blocks << b;
        }
    }
    // A locality or nature that is not given is not looked up, so that field keeps the default of
    // BulkLocalityNature.
    if (!locality.isEmpty())
        run.locality = codeId(conn, QStringLiteral("SOKAK_MEVKI"), locality, QStringLiteral("Mevkii"));
    if (!nature.isEmpty())
        run.nature = codeId(conn, QStringLiteral("KOD_NITELIK"), nature, QStringLiteral("Nitelik"));
    // A negative count means the run did not complete. Otherwise the count of updated parcels is
    // printed.
    const int n = persons::runBulkLocalityNature(conn, ctx.messenger, run);
    if (n < 0)
        return Failure;
    ctx.out << QStringLiteral("%1 parsel güncellendi.").arg(n) << Qt::endl;
    return Success;
}

// Only --nature is required. --max-area defaults to the text "20000" and is passed on as text
// without being checked here. --text defaults to persons::defaultDeclarationText().
int runBulkDeclaration(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    const QString nature = ctx.takeOption(QStringLiteral("nature"));
    QString maxArea = ctx.takeOption(QStringLiteral("max-area"));
    QString text = ctx.takeOption(QStringLiteral("text"));
    ctx.expectNoMore();
    if (nature.isEmpty())
        throw UsageError(QStringLiteral("--nature NİTELİK gerekli."));
    if (maxArea.isEmpty())
        maxArea = QStringLiteral("20000");
    if (text.isEmpty())
        text = persons::defaultDeclarationText();
    db::Connection conn = openProject(path);
    // The nature is resolved before the run starts, so an unknown nature is a usage error rather
    // than a failure inside the run.
    const qint64 natureId = codeId(conn, QStringLiteral("KOD_NITELIK"), nature, QStringLiteral("Nitelik"));
    return persons::runBulkDeclaration(conn, ctx.messenger, natureId, maxArea, text) ? Success : Failure;
}

// The three flags pick which officials are written. At least one is needed, and all three may be
// given together.
int runOfficials(Context& ctx)
{
    const QString path = ctx.takePositional(QStringLiteral("PROJE"));
    persons::OfficialsChoice choice;
    choice.headman = ctx.takeFlag(QStringLiteral("headman"));
    choice.experts = ctx.takeFlag(QStringLiteral("experts"));
    choice.technicians = ctx.takeFlag(QStringLiteral("technicians"));
    ctx.expectNoMore();
    if (!choice.headman && !choice.experts && !choice.technicians)
        throw UsageError(QStringLiteral("--headman, --experts veya --technicians seçiniz."));
    db::Connection conn = openProject(path);
    return persons::runOfficials(conn, ctx.messenger, choice) ? Success : Failure;
}

} // namespace

// The usage lines registered here are what the user sees for each command.
void registerPersonCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("merge-persons"), QStringLiteral("merge-persons PROJE KALAN_ID SILINECEK_ID"),
                      QStringLiteral("İki kişi kaydını birleştirir (Kişi Birleştir)."), runMerge});
    table.add(Command{QStringLiteral("bulk-locality"),
                      QStringLiteral("bulk-locality PROJE (--blocks ADA,ADA|--all-blocks) [--locality MEVKİİ] [--nature NİTELİK]"),
                      QStringLiteral("Seçilen adalara toplu mevkii ve nitelik yazar."), runBulkLocality});
    table.add(Command{QStringLiteral("bulk-declaration"),
                      QStringLiteral("bulk-declaration PROJE --nature NİTELİK [--max-area 20000] [--text BEYAN]"),
                      QStringLiteral("Niteliği ve alanı uyan parsellere toplu beyan ekler."), runBulkDeclaration});
    table.add(Command{QStringLiteral("update-officials"),
                      QStringLiteral("update-officials PROJE [--headman] [--experts] [--technicians]"),
                      QStringLiteral("Muhtar/bilirkişi/teknisyen bilgilerini tüm parsellere yazar."), runOfficials});
}

} // namespace orv::cli
