/*
 * Exercises Connection on a throwaway database file in a temporary directory. It covers bound
 * values, table and column lookups that ignore case, declared column types, nested transactions,
 * error messages, rejection of a non-database file, backups and the busy error. Each test builds
 * its own tables with execScript before using execute, scalar or a Statement, so no state passes
 * between tests.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;

namespace {

// The directory is declared before the connection, so it exists when the constructor opens the
// file. Members are destroyed in reverse order, so the directory outlives the connection.
struct Db {
    QTemporaryDir dir;
    Connection conn;
    Db() { conn.open(dir.filePath(QStringLiteral("t.tkdb")), Connection::Mode::ReadWriteCreate); }
};

} // namespace

TEST(Connection, BoundValuesSurviveQuotesAndTurkishLetters)
{
    Db db;
    db.conn.execScript(QStringLiteral("CREATE TABLE KISI (KISI_ID INTEGER PRIMARY KEY, AD VARCHAR(50), "
                                      "ORAN DOUBLE, NOT_ MEMO, DOGUM_TRH DATETIME)"));
    // Quotes, a statement separator and a comment marker sit among Turkish letters. The value
    // reads back unchanged only if it is bound and never pasted into the SQL text.
    const QString tricky = QStringLiteral("Şükrü'nün \"İğdır\"; DROP TABLE KISI; --");
    // NOT_ is left out and stays null. The QDate is stored as the text the DOGUM_TRH check
    // expects, 2004-03-05.
    db.conn.execute(QStringLiteral("INSERT INTO KISI (AD, ORAN, DOGUM_TRH) VALUES (?, ?, ?)"),
                    {tricky, 0.5, QDate(2004, 3, 5)});
    EXPECT_EQ(db.conn.lastInsertRowId(), 1);
    Statement st(db.conn, QStringLiteral("SELECT AD, ORAN, DOGUM_TRH FROM KISI WHERE AD = :AD"));
    // The placeholder is written :AD but bound as "ad", so parameter names match without regard to
    // case.
    st.bind(QStringLiteral("ad"), tricky);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), tricky);
    EXPECT_DOUBLE_EQ(st.real(1), 0.5);
    EXPECT_EQ(st.text(2), QStringLiteral("2004-03-05"));
    EXPECT_FALSE(st.step());
    EXPECT_TRUE(db.conn.hasTable(QStringLiteral("kisi")));
    // The lookup ignores case but hands back the name as the table declares it.
    EXPECT_EQ(*db.conn.findTable(QStringLiteral("Kisi")), QStringLiteral("KISI"));
}

TEST(Connection, ColumnTypeTestsReadDeclaredTypes)
{
    Db db;
    db.conn.execScript(QStringLiteral("CREATE TABLE PARSEL (ID INTEGER, Ha VARCHAR(10), YUZOLCUM DOUBLE, "
                                      "ACIKLAMA MEMO, KILITLI LOGICAL)"));
    // Per the table below, LOGICAL counts as an integer type and VARCHAR as none of the three. The
    // lower-case "kilitli" and "parsel" check that names match without regard to case.
    struct Case {
        const char* column;
        bool isInt, isFloat, isMemo;
    } cases[] = {{"ID", true, false, false},
                 {"Ha", false, false, false},
                 {"YUZOLCUM", false, true, false},
                 {"ACIKLAMA", false, false, true},
                 {"kilitli", true, false, false}};
    for (const auto& c : cases) {
        const QString col = QString::fromLatin1(c.column);
        EXPECT_TRUE(db.conn.columnExists(QStringLiteral("parsel"), col)) << c.column;
        EXPECT_EQ(db.conn.columnIsInteger(QStringLiteral("PARSEL"), col), c.isInt) << c.column;
        EXPECT_EQ(db.conn.columnIsFloat(QStringLiteral("PARSEL"), col), c.isFloat) << c.column;
        EXPECT_EQ(db.conn.columnIsMemo(QStringLiteral("PARSEL"), col), c.isMemo) << c.column;
    }
    EXPECT_FALSE(db.conn.columnExists(QStringLiteral("PARSEL"), QStringLiteral("YOK")));
}

TEST(Connection, TransactionRollsBackUnlessCommittedAndNests)
{
    Db db;
    db.conn.execScript(QStringLiteral("CREATE TABLE T (X INTEGER)"));
    {
        // Destroyed without commit, this transaction rolls its insert back, so the count below is
        // 0.
        Transaction t(db.conn);
        db.conn.execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    EXPECT_EQ(db.conn.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    {
        Transaction outer(db.conn);
        db.conn.execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        {
            // Destroyed uncommitted, the inner transaction undoes only the insert of 2. The outer
            // commit keeps 1, so group_concat gives "1".
            Transaction inner(db.conn);
            db.conn.execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        } // inner rolled back
        outer.commit();
    }
    EXPECT_EQ(db.conn.scalar(QStringLiteral("SELECT group_concat(X) FROM T")).toString(), QStringLiteral("1"));
}

TEST(Connection, EngineErrorsCarryTheEngineMessage)
{
    Db db;
    try {
        db.conn.execute(QStringLiteral("SELECT * FROM YOK_TABLO"));
        FAIL() << "expected an error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.message().toStdString();
    }
}

TEST(Connection, RejectsAFileThatIsNotADatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bozuk.tkdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no database header, so open must throw and leave the connection
    // closed.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c;
    EXPECT_THROW(c.open(path), DbError);
    EXPECT_FALSE(c.isOpen());
}

TEST(Connection, BackupGivesAConsistentCopy)
{
    Db db;
    db.conn.execScript(QStringLiteral("CREATE TABLE T (X INTEGER); INSERT INTO T VALUES (1),(2),(3);"));
    const QString copy = db.dir.filePath(QStringLiteral("kopya.tkdb"));
    db.conn.backupTo(copy);
    // Opened with the default mode. The sum 1+2+3 gives 6, and integrity_check answers "ok" for
    // the copy.
    Connection c(copy);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT sum(X) FROM T")).toInt(), 6);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(Connection, AProjectHeldElsewhereIsSaidInTurkish)
{
    Db db;
    db.conn.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    Connection other;
    other.open(db.dir.filePath(QStringLiteral("t.tkdb")));
    // The second connection takes the write lock with BEGIN IMMEDIATE and keeps it until the
    // ROLLBACK at the end. The 50 ms timeouts make the refused calls fail quickly.
    other.execScript(QStringLiteral("PRAGMA busy_timeout=50; BEGIN IMMEDIATE; INSERT INTO T VALUES (1);"));
    db.conn.execScript(QStringLiteral("PRAGMA busy_timeout=50"));
    // Both a plain write and an attempt to start a write transaction must be refused with the
    // Turkish message. what() must not carry the engine's English "locked" text.
    for (const QString& sql : {QStringLiteral("INSERT INTO T VALUES (2)"), QStringLiteral("BEGIN IMMEDIATE")}) {
        try {
            db.conn.execScript(sql);
            FAIL() << "expected the project to be busy: " << sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("başka bir program veya pencere"))) << e.message().toStdString();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("locked"))) << e.what();
        }
    }
    // Releases the lock before both connections are destroyed.
    other.execScript(QStringLiteral("ROLLBACK"));
}
