// Reading old Access (.mdb) databases into project files.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/LegacyMdbReader.h"
#include "db/Statement.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

#include <sys/file.h>

using orv::RecordingMessenger;
using orv::db::Connection;
using orv::db::LegacyMdbImportOptions;
using orv::db::LegacyMdbReader;

namespace {

// Tests the import of an old Access file into a project database, done through
// LegacyMdbReader::importFile or through the import-mdb command. The result of the fixture import
// is compared row by row with what mdb-export from mdbtools prints for the same file. Helpers read
// and write whole files, parse mdb-export's CSV, dump a table as text, and patch or bit-flip
// copies of the fixture. Damaged or truncated copies, failing reader scripts and leftover part
// files check that a refused import reports exactly one error and leaves only the source in its
// directory. Date serial conversion and the resource limits are also tested directly.
const QString kFixture = QStringLiteral("mdb/DateTestDatabase.mdb");

// Returns the file's bytes. If the open fails, the test is marked failed but an empty array is
// still returned, so callers that need data check it with ASSERT_FALSE(isEmpty()).
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper, so after a failed open the caller
// goes on without the file written. Truncate keeps a shorter copy from inheriting the tail of an
// older file.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// mdb-export's CSV: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // quoted tracks whether the parser is inside quotes right now. wasQuoted remembers that the
    // current field had quotes, so "" yields an empty string while an unquoted empty field yields
    // a null QString, the same as tableRows gives for NULL.
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote and the second one is
                // skipped. For example, "a""b" becomes a"b.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Commas and line breaks inside quotes stay in the field, which is how multi-line
                // memo values keep their line breaks.
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            row << (field.isEmpty() && !wasQuoted ? QString() : field);
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\n')) {
            row << (field.isEmpty() && !wasQuoted ? QString() : field);
            rows << row;
            row.clear();
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // Text that does not end in '\n' still forms a last row. A final newline leaves row and field
    // empty, so no empty row is added.
    if (!row.isEmpty() || !field.isEmpty())
        rows << (row << field);
    return rows;
}

QList<QStringList> mdbExport(const QString& mdb, const QString& table)
{
    QProcess p;
    // The same format is passed to -D and -T, so date and time columns both print as "YYYY-MM-DD
    // HH:MM:SS". The comparison test later trims a midnight time.
    const QString fmt = QStringLiteral("%Y-%m-%d %H:%M:%S");
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-D"), fmt, QStringLiteral("-T"), fmt, mdb, table});
    // Waits up to 60 seconds. If mdb-export cannot start, stdout is empty and an empty list comes
    // back, which callers catch with their size assertion.
    p.waitForFinished(60000);
    return parseCsv(QString::fromUtf8(p.readAllStandardOutput()));
}

// Every value as text, the way mdb-export prints it (dates with their time, NULL as empty).
QList<QStringList> tableRows(Connection& db, const QString& table, QStringList* header = nullptr)
{
    QList<QStringList> rows;
    // ORDER BY rowid keeps rows in insertion order, so they line up with mdb-export's rows. The
    // name is double-quoted so table names with spaces still work.
    orv::db::Statement st(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    if (header)
        for (int c = 0; c < st.columnCount(); ++c)
            *header << st.columnName(c);
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < st.columnCount(); ++c)
            row << (st.isNull(c) ? QString() : st.value(c).toString());
        rows << row;
    }
    return rows;
}

// Collects the outcome of one import: the success flag, the path the reader reports, and the
// messenger and progress it was handed. Keeping them here lets a test inspect messages and the
// progress maximum afterwards.
struct Imported {
    bool ok = false;
    QString target;
    RecordingMessenger messenger;
    orv::NullProgress progress;
};

void importInto(const QString& source, const QString& target, Imported& out)
{
    // Only the source and target are set. Every other option, such as the reader program and the
    // limits, keeps its default.
    LegacyMdbImportOptions o;
    o.sourcePath = source;
    o.targetPath = target;
    const auto r = LegacyMdbReader::importFile(o, out.messenger, out.progress);
    out.ok = r.ok;
    out.target = r.targetPath;
}

// Replaces the one occurrence of `from` with `to` (same length) in a copy of the fixture.
QByteArray patched(QByteArray data, const QByteArray& from, const QByteArray& to, int occurrence)
{
    EXPECT_EQ(from.size(), to.size());
    // The loop searches occurrence + 1 times, each time starting just past the previous hit, so
    // occurrence 0 is the first match. Calling twice with 0 patches the first match and then the
    // next one, because the first no longer matches.
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = data.indexOf(from, at + 1);
    EXPECT_GE(at, 0) << from.constData();
    // When nothing matches, the failed EXPECT is recorded and the data is returned unchanged.
    if (at >= 0)
        data.replace(at, to.size(), to);
    return data;
}

} // namespace

TEST(LegacyMdbReader, FixtureMatchesMdbExport)
{
    QTemporaryDir dir;
    const QString source = orv::test::fixturePath(kFixture);
    // The source is hashed before and after the import, to prove the reader only reads it.
    const QByteArray before = QCryptographicHash::hash(readAll(source), QCryptographicHash::Sha256);
    Imported imp;
    importInto(source, dir.filePath(QStringLiteral("DateTest.tkdb")), imp);
    ASSERT_TRUE(imp.ok) << imp.messenger.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(imp.messenger.texts(RecordingMessenger::Kind::Error).isEmpty());
    EXPECT_EQ(QCryptographicHash::hash(readAll(source), QCryptographicHash::Sha256), before) << "source written";
    EXPECT_EQ(imp.progress.maximum(), 6);

    Connection db(imp.target, Connection::Mode::ReadOnly);
    // The target holds DateTest alone; no other table of the source is copied.
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("DateTest")});

    // Names and declared types as the old engine knows them.
    const QList<QPair<QString, QString>> expectedColumns = {
        {QStringLiteral("IDCol"), QStringLiteral("LONG")},
        {QStringLiteral("DateTimeCol"), QStringLiteral("DATETIME")},
        {QStringLiteral("DateCol"), QStringLiteral("DATETIME")},
        {QStringLiteral("TimeCol"), QStringLiteral("DATETIME")},
        {QStringLiteral("LongTextCol"), QStringLiteral("LONGTEXT")},
        {QStringLiteral("ShortTextCol"), QStringLiteral("VARCHAR(255)")},
    };
    const auto cols = db.columns(QStringLiteral("DateTest"));
    ASSERT_EQ(cols.size(), expectedColumns.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, expectedColumns[static_cast<qsizetype>(i)].first);
        EXPECT_EQ(cols[i].declType, expectedColumns[static_cast<qsizetype>(i)].second);
    }
    EXPECT_TRUE(db.columnIsInteger(QStringLiteral("DateTest"), QStringLiteral("IDCol")));
    EXPECT_TRUE(db.columnIsMemo(QStringLiteral("DateTest"), QStringLiteral("LongTextCol")));

    QStringList header;
    const auto ours = tableRows(db, QStringLiteral("DateTest"), &header);
    const auto theirs = mdbExport(source, QStringLiteral("DateTest"));
    // mdb-export prints a header line plus six data rows.
    ASSERT_EQ(theirs.size(), 7) << "mdb-export (package mdbtools) must be installed";
    EXPECT_EQ(header, theirs.first());
    ASSERT_EQ(ours.size(), 6);

    // mdb-export cannot show dates before 1899-12-30 or past its year 2700 (it prints
    // "1900-01-00"): those values were read from the file and written down here.
    const QStringList farDates[] = {
        {QStringLiteral("9999-01-01"), QStringLiteral("9999-01-01"), QStringLiteral("9999-01-01")},
        {QStringLiteral("1898-01-01"), QStringLiteral("1899-01-01"), QStringLiteral("1900-01-01")},
        {QStringLiteral("0632-01-01"), QStringLiteral("0633-01-01"), QStringLiteral("0634-01-01")},
    };
    for (int r = 0; r < 6; ++r) {
        const QStringList& mine = ours[r];
        // theirs[0] is the header, so our row r pairs with their row r + 1.
        const QStringList& ref = theirs[r + 1];
        ASSERT_EQ(mine.size(), ref.size());
        for (int c = 0; c < mine.size(); ++c) {
            QString expected = ref[c];
            // Columns 1 to 3 are the DATETIME columns. Rows 1 to 3 hold dates mdb-export cannot
            // show, so the expected values come from farDates. Elsewhere a midnight time is
            // dropped: "2004-01-14 00:00:00" is expected as "2004-01-14".
            if (c >= 1 && c <= 3) {
                if (r >= 1 && r <= 3)
                    expected = farDates[r - 1][c - 1];
                else if (expected.endsWith(QLatin1String(" 00:00:00")))
                    expected.chop(9); // a date without a time of day is stored as a date
            }
            EXPECT_EQ(mine[c], expected) << "row " << r + 1 << " column " << header[c].toStdString();
        }
    }
    // Memos come whole, line breaks included.
    EXPECT_TRUE(ours[5][4].startsWith(QStringLiteral("New line")) && ours[5][4].endsWith(QStringLiteral("in field")));
    EXPECT_TRUE(ours[5][4].contains(QLatin1Char('\n')));
}

TEST(LegacyMdbReader, QuotesAndTurkishLettersSurvive)
{
    // Jet 4 keeps these texts in its compressed form: one byte a character, a zero byte switching
    // to two-byte characters and back. The copy is patched in place so every length stays valid.
    QTemporaryDir dir;
    QByteArray data = readAll(orv::test::fixturePath(kFixture));
    ASSERT_FALSE(data.isEmpty());
    // "Hello" (text and memo) → Çöü'" in single bytes.
    const QByteArray latin("\xC7\xF6\xFC'\"", 5);
    // "Hello" occurs twice, in the short text and in the memo. The two calls replace both
    // occurrences, and the 5-byte latin matches the 5 letters of "Hello".
    data = patched(data, "Hello", latin, 0);
    data = patched(data, "Hello", latin, 0);
    // "Pre-1900 years" → "'" and '"' compressed, then Ş ğ İ ı ş as two-byte characters.
    const QByteArray wide = QByteArray("\"'") + QByteArray(1, '\0') +
                            QByteArray("\x5E\x01\x1F\x01\x30\x01\x31\x01\x5F\x01", 10) + QByteArray(1, '\0');
    data = patched(data, "Pre-1900 years", wide, 0);
    data = patched(data, "Pre-1900 years", wide, 0);
    const QString source = dir.filePath(QStringLiteral("turkce.mdb"));
    writeAll(source, data);

    Imported imp;
    importInto(source, dir.filePath(QStringLiteral("turkce.tkdb")), imp);
    ASSERT_TRUE(imp.ok) << imp.messenger.texts().join(QLatin1Char('\n')).toStdString();
    Connection db(imp.target, Connection::Mode::ReadOnly);
    const auto rows = tableRows(db, QStringLiteral("DateTest"));
    ASSERT_EQ(rows.size(), 6);
    // Column 4 is the memo and column 5 the short text. Rows 0 and 2 are the rows that held
    // "Hello" and "Pre-1900 years".
    EXPECT_EQ(rows[0][4], QStringLiteral("Çöü'\""));
    EXPECT_EQ(rows[0][5], QStringLiteral("Çöü'\""));
    EXPECT_EQ(rows[2][4], QStringLiteral("\"'Şğİış"));
    EXPECT_EQ(rows[2][5], QStringLiteral("\"'Şğİış"));
    // The same bytes through mdb-export.
    const auto theirs = mdbExport(source, QStringLiteral("DateTest"));
    ASSERT_EQ(theirs.size(), 7);
    // Only ShortTextCol is checked against mdb-export; their row index is shifted by one for the
    // header.
    EXPECT_EQ(theirs[1][5], rows[0][5]);
    EXPECT_EQ(theirs[3][5], rows[2][5]);
}

TEST(LegacyMdbReader, BadSourcesAreRejectedWithoutOutput)
{
    const QByteArray fixture = readAll(orv::test::fixturePath(kFixture));
    ASSERT_FALSE(fixture.isEmpty());
    // The fixture is a whole number of 4096-byte pages, so the cuts at 20 and 30 pages fall
    // exactly on page boundaries.
    ASSERT_EQ(fixture.size() % 4096, 0);
    QByteArray garbage;
    // Builds 64 KiB of deterministic bytes that form no valid file.
    for (int i = 0; i < 64 * 1024; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 251));
    QByteArray wrongVersion = fixture;
    // A copy with a single byte of the first page changed.
    wrongVersion[0x14] = 0x7f;
    QByteArray noCatalog = fixture;
    // Zeroes the first two bytes of page 2. definitionPages recognises definition pages by these
    // bytes, and the mutant test treats page 2 as MSysObjects' definition.
    noCatalog.replace(2 * 4096, 2, QByteArray(2, '\0'));
    const struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty file", QByteArray()},
        {"text file", QByteArray("ADA;PARSEL\n101;5\n")},
        {"garbage", garbage},
        {"header only", fixture.left(4096)},
        {"cut in the middle of a page", fixture.left(fixture.size() / 2 + 1000)},
        {"cut at a page boundary before the data", fixture.left(20 * 4096)},
        {"cut at a page boundary after the catalog", fixture.left(30 * 4096)},
        {"unknown version", wrongVersion},
        {"catalog page missing", noCatalog},
    };
    for (const auto& c : cases) {
        // Each case gets its own directory, so the final listing sees only that case's files.
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("eski.mdb"));
        writeAll(source, c.data);
        Imported imp;
        importInto(source, dir.filePath(QStringLiteral("eski.tkdb")), imp);
        EXPECT_FALSE(imp.ok) << c.name;
        const QStringList errors = imp.messenger.texts(RecordingMessenger::Kind::Error);
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_TRUE(errors.first().contains(QStringLiteral("geçerli bir Access veritabanı değil"))) << c.name;
        // Hidden files are listed too, so a dot-prefixed part file left behind would make the
        // check fail.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("eski.mdb")})
            << c.name;
    }
}

TEST(LegacyMdbReader, JetDateSerials)
{
    // The cases show how serials are read. 0 is 1899-12-30, and a negative serial's whole part
    // picks the day while its fraction still runs forward: -1.25 is 1899-12-29 06:00, not
    // 1899-12-28 18:00. A midnight value prints without a time. The range is 0100-01-01 (-657434)
    // to 9999-12-31 (2958465), and values past either end give NULL.
    const struct {
        double serial;
        const char* iso; // nullptr: NULL
    } cases[] = {
        {0.0, nullptr}, // the old engine's empty date
        {std::nan(""), nullptr},
        {2.0, "1900-01-01"},
        {0.5, "1899-12-30 12:00:00"},
        {-1.25, "1899-12-29 06:00:00"},
        {38000.75, "2004-01-14 18:00:00"},
        {1.9999999999, "1900-01-01"}, // a second's rounding carries into the next day
        {2958465.0, "9999-12-31"},
        {2958466.0, nullptr},
        {-657434.0, "0100-01-01"},
        {-657435.0, nullptr},
    };
    for (const auto& c : cases) {
        // A NULL result is told apart from an empty string with isNull.
        const QString iso = LegacyMdbReader::jetDateToIso(c.serial);
        if (c.iso)
            EXPECT_EQ(iso, QString::fromLatin1(c.iso)) << c.serial;
        else
            EXPECT_TRUE(iso.isNull()) << c.serial << " gave " << iso.toStdString();
    }
}

TEST(LegacyMdbReader, CommandLineWritesBesideAndAsksBeforeOverwriting)
{
    orv::test::TempHome home;
    const QString source = home.file(QStringLiteral("Köy Projesi.mdb"));
    ASSERT_TRUE(QFile::copy(orv::test::fixturePath(kFixture), source));
    const QString target = home.file(QStringLiteral("Köy Projesi.tkdb"));

    // With the source as the only argument, the target is written beside it with the .tkdb
    // extension, and the output counts the rows.
    auto r = orv::test::runCli({QStringLiteral("import-mdb"), source});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(r.out.contains(QStringLiteral("DateTest: 6 kayıt"))) << r.out.toStdString();

    const QByteArray first = readAll(target);
    // --no answers the overwrite question: the command exits with 1 and the target keeps its
    // bytes.
    r = orv::test::runCli({QStringLiteral("--no"), QStringLiteral("import-mdb"), source});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("zaten var. Üzerine yazılsın mı?"))) << r.out.toStdString();
    EXPECT_EQ(readAll(target), first);

    // --yes with an explicit target overwrites it.
    r = orv::test::runCli({QStringLiteral("--yes"), QStringLiteral("import-mdb"), source, target});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Connection db(target, Connection::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DateTest")).toInt(), 6);

    // A source that does not exist exits with 1 and creates no target.
    r = orv::test::runCli({QStringLiteral("import-mdb"), home.file(QStringLiteral("yok.mdb"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("yok.tkdb"))));
}

namespace {

// Page size of the fixture, the same 4096 whose divisibility the rejection test asserts.
constexpr int kPage = 4096;

// The fixture with one bit flipped: byte `offset` of page `page`, bit `bit`.
QByteArray flipped(int page, int offset, int bit)
{
    QByteArray data = readAll(orv::test::fixturePath(kFixture));
    // The cast makes the page-times-size product be computed in qsizetype.
    const qsizetype at = static_cast<qsizetype>(page) * kPage + offset;
    // XOR toggles exactly one bit. For example, bit 7 of 0x05 gives 0x85.
    data[at] = static_cast<char>(data.at(at) ^ (1 << bit));
    return data;
}

// The pages holding table definitions (kind 2 of a Jet 4 file).
QList<int> definitionPages()
{
    const QByteArray data = readAll(orv::test::fixturePath(kFixture));
    QList<int> pages;
    // Only whole pages are scanned. A page counts as a definition page when its first two bytes
    // are 0x02 0x01.
    for (int p = 0; p < data.size() / kPage; ++p)
        if (data.at(p * kPage) == 0x02 && data.at(p * kPage + 1) == 0x01)
            pages << p;
    return pages;
}

QStringList filesIn(const QString& dir)
{
    // Sorted by name with hidden and system entries included, so comparisons against fixed lists
    // are exact.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A stand-in for the reading program, to make it fail the ways libmdb could.
QString script(const QString& dir, const QString& body)
{
    const QString path = QDir(dir).filePath(QStringLiteral("okuyucu.sh"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes a /bin/sh script; the body receives the arguments the reader program would get.
    f.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    f.close();
    // Owner-only execute permission is enough for the import to run the script.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(LegacyMdbReader, MutantsThatCrashedOrRanAwayAreRefusedByTheCommandAndLeaveNothing)
{
    // The usage-map pointer of a table definition (its row number at offset 55): a flipped high bit
    // points past the rows of the map's page, and libmdb read through a null map. The index count
    // of DateTest (offset 47, high byte at 50) grew to hundreds of millions, and libmdb allocated
    // for every one of them.
    const QList<int> pages = definitionPages();
    // The fixture has 11 definition pages.
    ASSERT_EQ(pages.size(), 11);
    struct Mutant {
        int page, offset, bit;
        QString table;  // empty: any table the catalog names
        QString reason;
    };
    QList<Mutant> mutants;
    // Every definition page gets bit 7 of byte 55 flipped. The error must name MSysObjects for
    // page 2; for the others any table may be named, so only the prefix without a table is
    // checked.
    for (int p : pages)
        mutants << Mutant{p, 55, 7, p == 2 ? QStringLiteral("MSysObjects") : QString(),
                          QStringLiteral("kullanım haritası sayfasının dışını gösteriyor")};
    mutants << Mutant{18, 55, 3, QStringLiteral("DateTest"), QStringLiteral("kullanım haritası sayfasının dışını gösteriyor")};
    // Bits 0, 4 and 7 of byte 50, the high byte of DateTest's index count, each make the count
    // huge.
    for (int bit : {0, 4, 7})
        mutants << Mutant{18, 50, bit, QStringLiteral("DateTest"), QStringLiteral("dizin sayısı")};
    for (const auto& mu : mutants) {
        const std::string name = QStringLiteral("page %1 offset %2 bit %3").arg(mu.page).arg(mu.offset).arg(mu.bit).toStdString();
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("bozuk.mdb"));
        writeAll(source, flipped(mu.page, mu.offset, mu.bit));
        const auto r = orv::test::runCli({QStringLiteral("import-mdb"), source});
        EXPECT_EQ(r.exitCode, 1) << name << r.out.toStdString() << r.err.toStdString();
        // With a table the expected prefix is "Eski proje dosyası bozuk: DateTest, "; without one,
        // only the part before the table.
        const QString prefix = QStringLiteral("Eski proje dosyası bozuk: ") +
                               (mu.table.isEmpty() ? QString() : mu.table + QStringLiteral(", "));
        EXPECT_TRUE(r.err.contains(prefix)) << name << " " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(mu.reason)) << name << " " << r.err.toStdString();
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("bozuk.mdb")}) << name;
    }
}

TEST(LegacyMdbReader, EveryUsageMapBitEndsCleanly)
{
    // Whatever the bit does, the read ends: a copy (the pointer may land on another sound map) or a
    // refusal, never a crash, and a refusal leaves nothing behind. The catalog's definition and the
    // user table's stand for all (the others are system tables read the same way).
    ASSERT_TRUE(definitionPages().contains(2));
    ASSERT_TRUE(definitionPages().contains(18));
    for (int p : {2, 18}) {
        for (int bit = 0; bit < 8; ++bit) {
            QTemporaryDir dir;
            const QString source = dir.filePath(QStringLiteral("m.mdb"));
            writeAll(source, flipped(p, 55, bit));
            Imported imp;
            importInto(source, dir.filePath(QStringLiteral("m.tkdb")), imp);
            const QStringList errors = imp.messenger.texts(RecordingMessenger::Kind::Error);
            // Both outcomes are accepted. A copy must bring no errors and exactly the source and
            // target files; a refusal brings exactly one error and only the source.
            if (imp.ok) {
                EXPECT_TRUE(errors.isEmpty()) << p << "/" << bit;
                EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("m.mdb"), QStringLiteral("m.tkdb")}));
            } else {
                ASSERT_EQ(errors.size(), 1) << p << "/" << bit;
                // "sona erdi" is part of the message for a reader that died from a signal, so a
                // refusal here must not come from a crashed reader.
                EXPECT_FALSE(errors.first().contains(QStringLiteral("sona erdi"))) << p << "/" << bit << errors.first().toStdString();
                EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("m.mdb")}) << p << "/" << bit;
            }
        }
    }
}

TEST(LegacyMdbReader, AReaderThatCrashesOrHangsIsReportedAndLeavesNothing)
{
    const struct Case {
        const char* name;
        const char* body; // the last argument is the part file to write
        int cpuSeconds;
        int wallSeconds;
        const char* message;
    } cases[] = {
        {"killed by a signal after writing", "for a; do out=$a; done; echo yarım > \"$out\"; kill -SEGV $$", 0, 0,
         "beklenmedik biçimde sona erdi (sinyal 11)"},
        {"over its processor time", "while :; do :; done", 1, 0, "süre sınırını aştı"},
        {"hangs", "exec sleep 60", 0, 1, "süre sınırını aştı"},
        {"out of memory", "exit 86", 0, 0, "bellek sınırını aştı"},
        {"fails without a word", "exit 1", 0, 0, "geçerli bir Access veritabanı değil"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("eski.mdb"));
        ASSERT_TRUE(QFile::copy(orv::test::fixturePath(kFixture), source));
        // The script lives in its own directory, so it never shows up in the listing of the import
        // directory.
        QTemporaryDir bin;
        LegacyMdbImportOptions o;
        o.sourcePath = source;
        o.targetPath = dir.filePath(QStringLiteral("eski.tkdb"));
        o.readerProgram = script(bin.path(), QString::fromUtf8(c.body));
        // Each case sets only the limit it tests; the hang relies on the one-second wall limit,
        // the busy loop on the one-second CPU limit.
        o.limits.cpuSeconds = c.cpuSeconds;
        // Exit code 86 must be reported as running out of memory, while a plain exit 1 falls back
        // to the invalid-database message.
        o.limits.wallSeconds = c.wallSeconds;
        RecordingMessenger m;
        orv::NullProgress p;
        const auto r = LegacyMdbReader::importFile(o, m, p);
        EXPECT_FALSE(r.ok) << c.name;
        const QStringList errors = m.texts(RecordingMessenger::Kind::Error);
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.message))) << c.name << ": " << errors.first().toStdString();
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("eski.mdb")}) << c.name;
    }
}

TEST(LegacyMdbReader, PartsLeftByAKilledRunGoWithTheNextRun)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("eski.mdb"));
    ASSERT_TRUE(QFile::copy(orv::test::fixturePath(kFixture), source));
    // What a killed run leaves: its part (0 bytes or half written) and a journal.
    writeAll(dir.filePath(QStringLiteral(".eski.tkdb.aB3xYz.part")), QByteArray());
    writeAll(dir.filePath(QStringLiteral(".eski.tkdb.Q9w8e7.part")), QByteArray(5000, 'x'));
    writeAll(dir.filePath(QStringLiteral(".eski.tkdb.Q9w8e7.part-journal")), QByteArray(10, 'j'));
    // Parts of another target and files of the user stay.
    writeAll(dir.filePath(QStringLiteral(".baska.tkdb.aB3xYz.part")), QByteArray());
    writeAll(dir.filePath(QStringLiteral("eski.tkdb.part")), QByteArray());
    // A part that a run still going holds is not a leftover.
    const QString held = dir.filePath(QStringLiteral(".eski.tkdb.Tutulu.part"));
    writeAll(held, QByteArray());
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // An exclusive non-blocking flock imitates a run still in progress. The import must skip a
    // locked part; holder keeps the lock until it closes at the end of the test.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    Imported imp;
    importInto(source, dir.filePath(QStringLiteral("eski.tkdb")), imp);
    ASSERT_TRUE(imp.ok) << imp.messenger.texts().join(QLatin1Char('\n')).toStdString();
    // The expected list is in name order, so the dot-prefixed names come first.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral(".baska.tkdb.aB3xYz.part"), QStringLiteral(".eski.tkdb.Tutulu.part"),
                                                QStringLiteral("eski.mdb"), QStringLiteral("eski.tkdb"),
                                                QStringLiteral("eski.tkdb.part")}));
}

TEST(LegacyMdbReader, LimitsGrowWithTheSource)
{
    // limitsFor takes the source size in bytes. Only relations are checked: wall time above CPU
    // time, memory above the source size, and more CPU and memory for a larger source.
    const auto small = LegacyMdbReader::limitsFor(300 * 1024);
    const auto large = LegacyMdbReader::limitsFor(500LL * 1024 * 1024);
    EXPECT_GT(small.cpuSeconds, 0);
    EXPECT_GT(small.wallSeconds, small.cpuSeconds);
    EXPECT_GT(small.memoryBytes, 300 * 1024);
    EXPECT_GT(large.cpuSeconds, small.cpuSeconds);
    EXPECT_GT(large.memoryBytes, 500LL * 1024 * 1024);
}
