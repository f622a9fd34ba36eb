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

using orv::RecordingMessenger;
using orv::db::Connection;
using orv::db::LegacyMdbImportOptions;
using orv::db::LegacyMdbReader;

namespace {

const QString kFixture = QStringLiteral("mdb/DateTestDatabase.mdb");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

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
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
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
    if (!row.isEmpty() || !field.isEmpty())
        rows << (row << field);
    return rows;
}

QList<QStringList> mdbExport(const QString& mdb, const QString& table)
{
    QProcess p;
    const QString fmt = QStringLiteral("%Y-%m-%d %H:%M:%S");
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-D"), fmt, QStringLiteral("-T"), fmt, mdb, table});
    p.waitForFinished(60000);
    return parseCsv(QString::fromUtf8(p.readAllStandardOutput()));
}

// Every value as text, the way mdb-export prints it (dates with their time, NULL as empty).
QList<QStringList> tableRows(Connection& db, const QString& table, QStringList* header = nullptr)
{
    QList<QStringList> rows;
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

struct Imported {
    bool ok = false;
    QString target;
    RecordingMessenger messenger;
    orv::NullProgress progress;
};

void importInto(const QString& source, const QString& target, Imported& out)
{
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
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = data.indexOf(from, at + 1);
    EXPECT_GE(at, 0) << from.constData();
    if (at >= 0)
        data.replace(at, to.size(), to);
    return data;
}

} // namespace

TEST(LegacyMdbReader, FixtureMatchesMdbExport)
{
    QTemporaryDir dir;
    const QString source = orv::test::fixturePath(kFixture);
    const QByteArray before = QCryptographicHash::hash(readAll(source), QCryptographicHash::Sha256);
    Imported imp;
    importInto(source, dir.filePath(QStringLiteral("DateTest.tkdb")), imp);
    ASSERT_TRUE(imp.ok) << imp.messenger.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(imp.messenger.texts(RecordingMessenger::Kind::Error).isEmpty());
    EXPECT_EQ(QCryptographicHash::hash(readAll(source), QCryptographicHash::Sha256), before) << "source written";
    EXPECT_EQ(imp.progress.maximum(), 6);

    Connection db(imp.target, Connection::Mode::ReadOnly);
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
        const QStringList& ref = theirs[r + 1];
        ASSERT_EQ(mine.size(), ref.size());
        for (int c = 0; c < mine.size(); ++c) {
            QString expected = ref[c];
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
    EXPECT_EQ(rows[0][4], QStringLiteral("Çöü'\""));
    EXPECT_EQ(rows[0][5], QStringLiteral("Çöü'\""));
    EXPECT_EQ(rows[2][4], QStringLiteral("\"'Şğİış"));
    EXPECT_EQ(rows[2][5], QStringLiteral("\"'Şğİış"));
    // The same bytes through mdb-export.
    const auto theirs = mdbExport(source, QStringLiteral("DateTest"));
    ASSERT_EQ(theirs.size(), 7);
    EXPECT_EQ(theirs[1][5], rows[0][5]);
    EXPECT_EQ(theirs[3][5], rows[2][5]);
}

TEST(LegacyMdbReader, BadSourcesAreRejectedWithoutOutput)
{
    const QByteArray fixture = readAll(orv::test::fixturePath(kFixture));
    ASSERT_FALSE(fixture.isEmpty());
    ASSERT_EQ(fixture.size() % 4096, 0);
    QByteArray garbage;
    for (int i = 0; i < 64 * 1024; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 251));
    QByteArray wrongVersion = fixture;
    wrongVersion[0x14] = 0x7f;
    QByteArray noCatalog = fixture;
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
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("eski.mdb"));
        writeAll(source, c.data);
        Imported imp;
        importInto(source, dir.filePath(QStringLiteral("eski.tkdb")), imp);
        EXPECT_FALSE(imp.ok) << c.name;
        const QStringList errors = imp.messenger.texts(RecordingMessenger::Kind::Error);
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_TRUE(errors.first().contains(QStringLiteral("geçerli bir Access veritabanı değil"))) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("eski.mdb")})
            << c.name;
    }
}

TEST(LegacyMdbReader, JetDateSerials)
{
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

    auto r = orv::test::runCli({QStringLiteral("import-mdb"), source});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(r.out.contains(QStringLiteral("DateTest: 6 kayıt"))) << r.out.toStdString();

    const QByteArray first = readAll(target);
    r = orv::test::runCli({QStringLiteral("--no"), QStringLiteral("import-mdb"), source});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("zaten var. Üzerine yazılsın mı?"))) << r.out.toStdString();
    EXPECT_EQ(readAll(target), first);

    r = orv::test::runCli({QStringLiteral("--yes"), QStringLiteral("import-mdb"), source, target});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Connection db(target, Connection::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DateTest")).toInt(), 6);

    r = orv::test::runCli({QStringLiteral("import-mdb"), home.file(QStringLiteral("yok.mdb"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("yok.tkdb"))));
}
