/*
 * Builds the consistency grids through lists::queryGrid and writes two text reports from rows read
 * with Connection::forEach. checkListText and gapListText only produce bytes. writeReport wraps
 * either of them: it switches BlgUyar off for the run, picks the target path, builds the text, and
 * only then writes it through QSaveFile. A database error while building the text is shown and
 * ends the call, so any older report file is left untouched.
 */
#include "checks/ConsistencyChecks.h"

#include "checks/CheckText.h"
#include "common/SwitchScope.h"
#include "controls/UndocumentedControl.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "lists/QueryGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>

namespace orv::checks {

namespace {

// The subquery finds each (ADA, PARSEL) key with more than one row, and the join lists every one
// of those rows. Ordering by ID keeps the copies of one parcel together. A null ADA or PARSEL
// never matches the join, so such rows are never reported. The grid and the check list share this
// query.
const char* const kDuplicates = "SELECT P.ADA, P.PARSEL, P.PAFTA AS Pafta, P.Ha, P.m, P.dm FROM PARSEL P"
                                " INNER JOIN (SELECT ADA, PARSEL FROM PARSEL GROUP BY ADA, PARSEL HAVING COUNT(*) > 1) D"
                                " ON D.ADA = P.ADA AND D.PARSEL = P.PARSEL ORDER BY P.ADA, P.PARSEL, P.ID";

// NOT EXISTS keeps each parcel that has no PARSEL_TUTANAK row at all; the grid and the check list
// share this query too.
const char* const kNoMinutes = "SELECT P.ADA, P.PARSEL, P.PAFTA, P.Ha, P.m, P.dm FROM PARSEL P"
                               " WHERE NOT EXISTS (SELECT 1 FROM PARSEL_TUTANAK T WHERE T.PARSEL_ID = P.ID)"
                               " ORDER BY P.ADA, P.PARSEL, P.ID";

QString dots()
{
    return QString(71, QLatin1Char('.'));
}

// Adds one line per row of a statement, made by `line`.
void addLines(db::Connection& conn, const QString& sql, QString& out,
              const std::function<QString(db::Statement&)>& line)
{
    // The parameter list is empty. Every row's line, the last one included, ends with a newline.
    conn.forEach(sql, {}, [&](db::Statement& st) {
        out += line(st);
        out += QLatin1Char('\n');
    });
}

// Block and parcel numbers are integers; an empty one stays empty.
QString number(db::Statement& st, int column)
{
    // int64 is read only when the column is not null, so a parcel with no number prints as "12/".
    return st.isNull(column) ? QString() : QString::number(st.int64(column));
}

QString blockParcel(db::Statement& st)
{
    return number(st, 0) + QLatin1Char('/') + number(st, 1);
}

ReportFile writeReport(const QString& fileName, const QString& path, AppState& state, Messenger& messenger,
                       const std::function<QByteArray()>& text)
{
    // Nothing in these reports should raise the undocumented-limit warning; put it back on every path.
    const SwitchScope blgUyar(state.blgUyar, false);
    ReportFile result;
    // The path is settled before any work, so even a failed run returns the file it meant to
    // write.
    result.path = path.isEmpty() ? defaultReportPath(state, fileName) : path;
    QByteArray bytes;
    // Only db::DbError is caught here; ok stays false and nothing is written. Any other exception
    // leaves this function.
    try {
        bytes = text();
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        return result;
    }
    QSaveFile file(result.path);
    // With this fallback, the file is written in place when no temporary file can be made beside
    // it.
    file.setDirectWriteFallback(true);
    // A short write counts as a failure. commit() is what replaces the older file, and
    // cancelWriting discards the partial output.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        messenger.error(QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(result.path), file.errorString()));
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

grid::GridTable duplicateParcels(db::Connection& conn)
{
    return lists::queryGrid(conn, QStringLiteral("Çift Girilmiş Parseller"), QLatin1String(kDuplicates));
}

grid::GridTable parcelsWithoutMinutes(db::Connection& conn)
{
    return lists::queryGrid(conn, QStringLiteral("Tutanağı Eksik Olan Parseller"), QLatin1String(kNoMinutes));
}

grid::GridTable parcelsWithSeveralMinutesPages(db::Connection& conn)
{
    return lists::queryGrid(conn, QStringLiteral("Tutanağı 1 Sayfadan Fazla Olan Parseller"),
                            QStringLiteral("SELECT P.ADA, P.PARSEL, COUNT(*) AS TutanakSayisi FROM PARSEL P"
                                           " INNER JOIN PARSEL_TUTANAK T ON T.PARSEL_ID = P.ID"
                                           " GROUP BY P.ID, P.ADA, P.PARSEL HAVING COUNT(*) > 1"
                                           " ORDER BY P.ADA, P.PARSEL, P.ID"));
}

QByteArray checkListText(db::Connection& conn, Progress& progress)
{
    // There are seven steps, one for each section call below, since every section ends with
    // progress.step().
    ProgressScope scope(progress, QStringLiteral("Kontrol Listesi Hazırlanıyor"), 7);
    QString out;
    const auto section = [&](const char* heading, const QString& sql, const std::function<QString(db::Statement&)>& line,
                             bool last = false) {
        out += QString::fromUtf8(heading);
        out += QLatin1Char('\n');
        addLines(conn, sql, out, line);
        if (!last) {
            out += dots();
            out += QLatin1Char('\n');
        }
        progress.step();
    };

    section("Çift Girilmiş Parseller:", QLatin1String(kDuplicates), blockParcel);
    section("Tutanağı Eksik Parseller:", QLatin1String(kNoMinutes), blockParcel);
    section("Maliği Eksik Parseller:",
            QStringLiteral("SELECT P.ADA, P.PARSEL FROM PARSEL P"
                           " WHERE NOT EXISTS (SELECT 1 FROM MALIK M WHERE M.PARSEL_ID = P.ID) ORDER BY P.ADA, P.PARSEL, P.ID"),
            blockParcel);
    // The LEFT JOIN keeps an owner whose KISI row is missing. A null PAY or VIST_PAY counts as
    // empty, the same as zero.
    section("Hissesi Boş Olan Parsel Malikleri:",
            QStringLiteral("SELECT P.ADA, P.PARSEL, K.AD, K.SOYAD, K.BABAAD FROM MALIK M"
                           " INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID LEFT JOIN KISI K ON K.KISI_ID = M.KISI_ID"
                           " WHERE COALESCE(M.PAY, 0) = 0 OR COALESCE(M.VIST_PAY, 0) = 0 ORDER BY P.ADA, P.PARSEL, M.ID"),
            [](db::Statement& st) {
                return blockParcel(st) + QStringLiteral("--->") + st.text(2) + QLatin1Char(' ') + st.text(3) +
                       QLatin1Char(' ') + st.text(4);
            });
    section("Harca Esas Değeri Hesaplanmamış Parseller:",
            QStringLiteral("SELECT P.ADA, P.PARSEL, P.HARCA_ESAS_DEGER FROM PARSEL P"
                           " WHERE COALESCE(P.HARCA_ESAS_DEGER, 0) = 0 ORDER BY P.ADA, P.PARSEL, P.ID"),
            [](db::Statement& st) { return blockParcel(st) + QStringLiteral("--->") + cellText(st.value(2)); });
    section("Belgesiz Miktarı Yüzölçümden Farklı Olan Parseller:", controls::mismatchSql(), [](db::Statement& st) {
        return blockParcel(st) + QStringLiteral("---> PARSEL ALANI:") + cellText(st.value(2)) +
               QStringLiteral("// TOPLAM BELGESİZ ALANI:") + cellText(st.value(8));
    });
    // last is true, so no line of dots follows the final section.
    section("Niteliği veya Mevkiisi Boş Olan Parseller:",
            QStringLiteral("SELECT P.ADA, P.PARSEL FROM PARSEL P"
                           " WHERE COALESCE(P.NITELIK, 0) = 0 OR COALESCE(P.SOKAK_MEVKI, 0) = 0 ORDER BY P.ADA, P.PARSEL, P.ID"),
            blockParcel, true);
    return out.toUtf8();
}

QByteArray gapListText(db::Connection& conn, Progress& progress)
{
    // One ordered read of every numbered parcel; the blocks are walked in memory.
    struct Block {
        qint64 number = 0;
        std::vector<qint64> parcels; // ascending, only numbers from 1 up
    };
    std::vector<Block> blocks;
    // Ordering by ADA puts the rows of one block next to each other, so a new Block starts only
    // when ADA changes.
    conn.forEach(QStringLiteral("SELECT ADA, PARSEL FROM PARSEL WHERE ADA IS NOT NULL ORDER BY ADA, PARSEL"), {},
                 [&](db::Statement& st) {
                     const qint64 ada = st.int64(0);
                     if (blocks.empty() || blocks.back().number != ada)
                         blocks.push_back({ada, {}});
                     // A null parcel or one below 1 still creates its block, but adds nothing to
                     // it. Such a block is printed with an empty gap line.
                     if (!st.isNull(1) && st.int64(1) >= 1)
                         blocks.back().parcels.push_back(st.int64(1));
                 });

    // The step count is only known after the read, so the read itself runs before the scope and
    // shows no progress.
    ProgressScope scope(progress, QStringLiteral("Ada Kontrol Listesi Hazırlanıyor"), static_cast<int>(blocks.size()));
    QByteArray out("ADA daki Eksik Parseller Listesi\n");
    for (const Block& b : blocks) {
        out += "\n--------------\n";
        out += QByteArray::number(b.number);
        out += '\n';
        // next is the smallest number not yet covered. For the parcels {1, 2, 5, 5, 7}, the
        // numbers 3 and 4 are written at 5. The second 5 writes nothing, std::max keeps next at 6,
        // and 6 is written at 7, giving "3, 4, 6, ".
        qint64 next = 1;
        for (const qint64 p : b.parcels) {
            for (; next < p; ++next) {
                out += QByteArray::number(next);
                out += ", ";
            }
            next = std::max(next, p + 1);
        }
        out += '\n';
        progress.step();
    }
    return out;
}

QString defaultReportPath(const AppState& state, const QString& fileName)
{
    // When no project is open, the report goes to the process's current folder; otherwise it goes
    // to the folder holding the project file.
    const QDir dir(state.projectPath.isEmpty() ? QDir::currentPath() : QFileInfo(state.projectPath).absolutePath());
    return dir.filePath(fileName);
}

ReportFile writeCheckList(db::Connection& conn, AppState& state, const QString& path, Messenger& messenger,
                          Progress& progress)
{
    // The lambda holds conn and progress by reference. writeReport calls it after BlgUyar has been
    // switched off, and that switch is restored by the scope when writeReport returns.
    return writeReport(kCheckListFile, path, state, messenger, [&] { return checkListText(conn, progress); });
}

ReportFile writeGapList(db::Connection& conn, AppState& state, const QString& path, Messenger& messenger,
                        Progress& progress)
{
    return writeReport(kGapListFile, path, state, messenger, [&] { return gapListText(conn, progress); });
}

} // namespace orv::checks
