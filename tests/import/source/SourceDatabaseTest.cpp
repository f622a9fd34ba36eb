// The read-only source interface: SQLite and Jet files, names without case, the scratch copy.
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "import/source/SourceDatabase.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::db::Connection;

namespace {

// Hashes the whole file with SHA-256 so a test can compare the bytes before and after a source is
// opened and read. If the open fails, EXPECT_TRUE records the failure, but the function still
// returns the hash of the empty read.
QByteArray digest(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A small SQLite source written the way other packages' files look: mixed-case names, Turkish
// letters, declared Jet-like types.
QString writeSqliteSource(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("kaynak.db"));
    Connection c(path, Connection::Mode::ReadWriteCreate);
    c.execScript(QStringLiteral(
        "CREATE TABLE Parsel (Tasno LONG, Ada VARCHAR(10), Alan DOUBLE, Tarih DATETIME, Var LOGICAL);"
        "CREATE TABLE Malik (Tasno LONG, Sno SHORT, \"Adı\" VARCHAR(50), \"Soyadı\" VARCHAR(50));"));
    // Tasno 7 is stored before Tasno 3, so a reader that sorted by key would return the rows in a
    // different order. The second row leaves Alan and Tarih NULL.
    c.execute(QStringLiteral("INSERT INTO Parsel VALUES (?, ?, ?, ?, ?)"), {7, QStringLiteral("101"), 12.5, QStringLiteral("2020-01-02"), 1});
    c.execute(QStringLiteral("INSERT INTO Parsel VALUES (?, ?, ?, ?, ?)"), {3, QStringLiteral("100"), QVariant(), QVariant(), 0});
    // Sno is written 3, 2, 1. The forEachRow check below expects 3, 2, 1, which shows rows come
    // back in stored order and are not sorted.
    for (int i = 3; i >= 1; --i)
        c.execute(QStringLiteral("INSERT INTO Malik VALUES (?, ?, ?, ?)"),
                  {7, i, QStringLiteral("AD%1").arg(i), QStringLiteral("SOYAD%1").arg(i)});
    return path;
}

} // namespace

TEST(SourceDatabase, SqliteSourceGivesTablesColumnsAndRowsInStoredOrder)
{
    QTemporaryDir dir;
    const QString path = writeSqliteSource(dir);
    const QByteArray before = digest(path);
    orv::NullProgress progress;
    // The file is named .db here, but the kind comes from its leading bytes (see
    // FileKindComesFromTheFirstBytes).
    auto source = openSourceDatabase(path, progress);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->kind(), SourceDatabase::Kind::Sqlite);
    EXPECT_EQ(source->tableNames(), (QStringList{QStringLiteral("Parsel"), QStringLiteral("Malik")}));
    // "MALİK" is spelled with a dotted capital İ. It still resolves to the stored spelling
    // "Malik", so the match ignores case and folds the Turkish i forms.
    EXPECT_EQ(source->findTable(QStringLiteral("MALİK")).value_or(QString()), QStringLiteral("Malik"));
    EXPECT_FALSE(source->hasTable(QStringLiteral("Kutuk")));

    const auto parsel = source->table(QStringLiteral("parsel"));
    ASSERT_TRUE(parsel);
    ASSERT_EQ(parsel->columns.size(), 5u);
    // The declared types LONG, VARCHAR, DOUBLE, DATETIME and LOGICAL are expected to map, in that
    // order, to these five SourceType values.
    const std::vector<SourceType> types{SourceType::Integer, SourceType::Text, SourceType::Real,
                                        SourceType::DateTime, SourceType::Boolean};
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(parsel->columns[i].type, types[i]) << i;
    const auto malik = source->table(QStringLiteral("MALIK"));
    ASSERT_TRUE(malik);
    // Without case and with the dotted and dotless i folded.
    for (const char* spelling : {"ADI", "adı", "Adi", "ADı"})
        EXPECT_EQ(malik->columnIndex(QString::fromUtf8(spelling)), 2) << spelling;
    EXPECT_EQ(malik->columnIndex(QStringLiteral("Baba")), -1);

    QList<qint64> order;
    // Column 1 is Sno. Returning true asks for the next row.
    source->forEachRow(QStringLiteral("malik"), [&](const QVariantList& row) {
        order << row[1].toLongLong();
        return true;
    });
    EXPECT_EQ(order, (QList<qint64>{3, 2, 1}));
    int seen = 0;
    source->forEachRow(QStringLiteral("Parsel"), [&](const QVariantList& row) {
        ++seen;
        EXPECT_EQ(row[0].toLongLong(), 7);
        EXPECT_DOUBLE_EQ(row[2].toDouble(), 12.5);
        return false; // stops after the first row
    });
    EXPECT_EQ(seen, 1);
    // rowCount still reports both Parsel rows, even though the previous forEachRow stopped after
    // one.
    EXPECT_EQ(source->rowCount(QStringLiteral("PARSEL")), 2);
    EXPECT_THROW(source->forEachRow(QStringLiteral("Yok"), [](const QVariantList&) { return true; }), SourceError);
    // The source is released before the second hash, so the comparison shows that opening and
    // reading left the file's bytes unchanged.
    source.reset();
    EXPECT_EQ(digest(path), before);
}

TEST(SourceDatabase, UnreadableFilesGiveOneMessage)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("bozuk.mdb"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 5000 bytes of 'x' carry no known database header.
        f.write(QByteArray(5000, 'x'));
    }
    // A Jet header on a file cut short.
    const QString cut = dir.filePath(QStringLiteral("yarim.mdb"));
    {
        QFile src(orv::test::fixturePath(QStringLiteral("mdb/DateTestDatabase.mdb")));
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Copies the first 4096 * 3 + 100 = 12388 bytes of a real Jet file. The header is intact
        // but the rest of the database is gone.
        f.write(src.read(4096 * 3 + 100));
    }
    const QString sqliteCut = dir.filePath(QStringLiteral("yarim.db"));
    {
        QFile f(sqliteCut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The 16-byte SQLite header string, including its NUL, followed by 40 filler bytes. The
        // file looks like SQLite at first sight but cannot be opened as one.
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(40, '\x7f'));
    }
    orv::NullProgress progress;
    // Four cases: a missing file, garbage, a cut Jet file and a cut SQLite file. Each must raise
    // SourceError with the same message ending in the path, and none may be flagged as cancelled.
    for (const QString& path : {dir.filePath(QStringLiteral("yok.mdb")), garbage, cut, sqliteCut}) {
        try {
            openSourceDatabase(path, progress);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const SourceError& e) {
            EXPECT_EQ(e.message, QStringLiteral("Kaynak veritabanı okunamadı: ") + path);
            EXPECT_FALSE(e.cancelled);
        }
    }
}

TEST(SourceDatabase, FileKindComesFromTheFirstBytes)
{
    QTemporaryDir dir;
    const QString sqlite = writeSqliteSource(dir);
    // The bytes are SQLite but the extension says .mdb, so the expected kind shows the extension
    // is ignored.
    const QString renamed = dir.filePath(QStringLiteral("aslinda_sqlite.mdb"));
    ASSERT_TRUE(QFile::copy(sqlite, renamed));
    EXPECT_EQ(sniffSourceKind(renamed), SourceDatabase::Kind::Sqlite);
    EXPECT_EQ(sniffSourceKind(orv::test::fixturePath(QStringLiteral("mdb/DateTestDatabase.mdb"))), SourceDatabase::Kind::Mdb);
    // A missing file gives an empty optional rather than an exception.
    EXPECT_FALSE(sniffSourceKind(dir.filePath(QStringLiteral("yok"))).has_value());
}

TEST(SourceDatabase, MdbSourceReadsWhatMdbExportReads)
{
    const QString fixture = orv::test::fixturePath(QStringLiteral("mdb/DateTestDatabase.mdb"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kaynak.mdb"));
    // The fixture is copied into a fresh directory, so the hash and the directory listing at the
    // end cover only this test's file.
    ASSERT_TRUE(QFile::copy(fixture, path));
    const QByteArray before = digest(path);
    orv::NullProgress progress;
    auto source = openSourceDatabase(path, progress);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->kind(), SourceDatabase::Kind::Mdb);
    EXPECT_EQ(source->path(), path);
    EXPECT_EQ(source->tableNames(), QStringList{QStringLiteral("DateTest")});
    const auto t = source->table(QStringLiteral("datetest"));
    ASSERT_TRUE(t);

    // mdb-export's header and its integer and text columns, row by row (texts unquoted, fields and
    // rows separated by control characters no text holds).
    QProcess p;
    // mdb-export must be found on PATH. -Q leaves text unquoted, and -d and -R set the field and
    // row separators to the control characters 0x1f and 0x1e.
    p.start(QStringLiteral("mdb-export"), {QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\x1f"),
                                           QStringLiteral("-R"), QStringLiteral("\x1e"), path, QStringLiteral("DateTest")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // SkipEmptyParts drops the empty piece after the final row separator, so each entry in lines
    // is one record.
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(0x1e), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The first record is mdb-export's header. Its names must match our column names one for one.
    const QStringList header = lines.takeFirst().split(QChar(0x1f));
    ASSERT_EQ(static_cast<size_t>(header.size()), t->columns.size());
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(t->columns[static_cast<size_t>(i)].name, header[i]);
    EXPECT_EQ(t->columns[0].type, SourceType::Integer);
    EXPECT_EQ(t->columns[1].type, SourceType::DateTime);
    EXPECT_EQ(t->columns[5].type, SourceType::Text);
    QStringList ours;
    source->forEachRow(t->name, [&](const QVariantList& row) {
        // Only columns 0 and 5 are compared. They are matched against the first and last exported
        // fields, so the pairing holds only while column 5 is the table's last column.
        ours << row[0].toString() + QChar(0x1f) + row[5].toString();
        return true;
    });
    QStringList theirs;
    for (const QString& line : lines) {
        const QStringList f = line.split(QChar(0x1f));
        theirs << f.first() + QChar(0x1f) + f.last();
    }
    EXPECT_EQ(ours, theirs);
    // rowCount must equal the number of records mdb-export printed after its header.
    EXPECT_EQ(source->rowCount(t->name), lines.size());
    source.reset();
    EXPECT_EQ(digest(path), before);
    // No decoded copy is left beside the source.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kaynak.mdb")});
}

TEST(SourceDatabase, ScratchCopyKeepsOrderAndNamesTheColumnsAsAsked)
{
    QTemporaryDir dir;
    const QString path = writeSqliteSource(dir);
    // Built directly on the SQLite file, without going through openSourceDatabase's sniffing.
    SqliteSource source(path);
    Connection project(dir.filePath(QStringLiteral("proje.db")), Connection::Mode::ReadWriteCreate);
    {
        // Scoped, so the scratch space is gone before the checks after the block.
        ScratchSchema scratch(project);
        // Asks for four column names under target "M". Three exist in the source in other
        // spellings; BABA does not, so it is reported in missingColumns and still created, holding
        // NULL (BABA IS NULL gives 1).
        auto r = scratch.copyTable(source, QStringLiteral("MALIK"), QStringLiteral("M"),
                                   {QStringLiteral("TASNO"), QStringLiteral("SNO"), QStringLiteral("ADI"), QStringLiteral("BABA")});
        EXPECT_EQ(r.rows, 3);
        EXPECT_EQ(r.missingColumns, QStringList{QStringLiteral("BABA")});
        QStringList rows;
        project.forEach(QStringLiteral("SELECT rowid, SNO, ADI, BABA IS NULL, typeof(TASNO) FROM %1 ORDER BY rowid")
                            .arg(scratch.qualified(QStringLiteral("M"))),
                        {}, [&](orv::db::Statement& st) {
                            rows << QStringLiteral("%1 %2 %3 %4 %5")
                                        .arg(st.text(0), st.text(1), st.text(2), st.text(3), st.text(4));
                        });
        // rowid 1 to 3 hold Sno 3, 2, 1, so source order is kept. typeof(TASNO) is integer for
        // LONG values.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1 3 AD3 1 integer"), QStringLiteral("2 2 AD2 1 integer"),
                                     QStringLiteral("3 1 AD1 1 integer")}));
        // Every column in its stored spelling; a second copy replaces the first.
        r = scratch.copyTable(source, QStringLiteral("parsel"));
        // The result reports 2 rows, and the count below finds one row with Alan 12.5 instead of
        // two, so the second copy replaced the first rather than appending. The table is reached
        // as "Parsel", the stored spelling, although it was asked for as "parsel".
        r = scratch.copyTable(source, QStringLiteral("parsel"));
        EXPECT_EQ(r.rows, 2);
        EXPECT_EQ(project.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"Alan\" = 12.5")
                                     .arg(scratch.qualified(QStringLiteral("Parsel")))).toInt(), 1);
        // Asking for a table the source lacks throws instead of creating an empty copy.
        EXPECT_THROW(scratch.copyTable(source, QStringLiteral("Rehinler")), SourceError);
    }
    // Detached: the project holds none of it.
    EXPECT_FALSE(project.hasTable(QStringLiteral("M")));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list")).toInt(), 1);
}

TEST(SourceDatabase, ScratchCopyStopsWhenCancelled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buyuk.db"));
    {
        Connection c(path, Connection::Mode::ReadWriteCreate);
        // A recursive CTE fills T with 1 to 2500, so the copy has enough rows to be stopped part
        // way.
        c.execScript(QStringLiteral("CREATE TABLE T (A INTEGER); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < 2500) INSERT INTO T SELECT i FROM n;"));
    }
    SqliteSource source(path);
    Connection project(dir.filePath(QStringLiteral("proje.db")), Connection::Mode::ReadWriteCreate);
    ScratchSchema scratch(project);
    orv::NullProgress progress;
    // Cancel is requested before copyTable starts. The copy must throw SourceError with cancelled
    // set, not finish.
    progress.requestCancel();
    try {
        // An empty target name and an empty column list; the progress pointer is what lets the
        // copy see the cancel.
        scratch.copyTable(source, QStringLiteral("t"), {}, {}, &progress);
        ADD_FAILURE() << "a cancelled copy ran to its end";
    } catch (const SourceError& e) {
        EXPECT_TRUE(e.cancelled);
    }
}
