// Every view of a generated project read by the stock sqlite3 shell, as a user of another SQLite
// tool reads it: the views in standard SQL alone, the Turkish-aware ones with the program's
// loadable extension (README: `.load orvanta_sql`).
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Output of one sqlite3 shell run.
struct ShellResult {
    // Stays -1 unless the process ended with a normal exit, so a crash reads as failure rather
    // than as exit code 0.
    int exitCode = -1;
    QString out;
    QString err;
};

ShellResult shell(const QString& path, const QString& sql, bool withExtension)
{
    // `-bail` stops at the first error, giving a nonzero exit code; `-batch` keeps the shell from
    // prompting.
    QStringList args{QStringLiteral("-bail"), QStringLiteral("-batch")};
    if (withExtension)
        args << QStringLiteral("-cmd") << QStringLiteral(".load %1").arg(test::binPath(QStringLiteral("orvanta_sql")));
    args << path << sql;
    QProcess p;
    p.start(QStringLiteral("sqlite3"), args);
    // Allows up to 120 seconds for one view.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Views whose SQL needs the program's functions or collation.
bool needsExtension(const QString& sql)
{
    // Any case-insensitive substring match counts, so a view that merely mentions one of these
    // names is only tried with the extension loaded.
    for (const char* name : {"TR_UPPER", "TR_LOWER", "ROUNDHE", "COLLATE TR", "YEAR(", "MONTH(", "DAY(", "DATESERIAL", "CONCAT("})
        if (sql.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

TEST(ViewsInSqliteShell, EveryViewOfAGeneratedProjectReads)
{
    // The test needs a `sqlite3` found on PATH.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) << "sqlite3 shell missing";
    test::TempHome home;
    const QString path = home.file(QStringLiteral("koy.tkdb"));
    // The project is made by the command-line tool with a fixed seed, giving 60 parcels of
    // repeatable data for the views to read.
    const auto gen = test::runCli({QStringLiteral("generate"), path, QStringLiteral("--parcels"), QStringLiteral("60"),
                                   QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();

    // The view list is read in its own scope so the program's connection is closed before the
    // shell opens the file.
    std::vector<std::pair<QString, QString>> views;
    {
        db::Connection c(path);
        c.forEach(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name"), {},
                  [&](db::Statement& st) { views.emplace_back(st.text(0), st.text(1)); });
    }
    // Guards against an empty or half-built project passing vacuously.
    ASSERT_GE(views.size(), 10u);
    int plain = 0;
    for (const auto& [name, sql] : views) {
        // The name is double-quoted so view names that are not plain identifiers still parse.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM \"%1\";").arg(name);
        const ShellResult loaded = shell(path, count, true);
        EXPECT_EQ(loaded.exitCode, 0) << name.toStdString() << ": " << loaded.err.toStdString();
        // Empty stderr is required even with exit code 0, so warnings printed by the shell also
        // fail the test.
        EXPECT_TRUE(loaded.err.isEmpty()) << name.toStdString() << ": " << loaded.err.toStdString();
        // Views without program-specific SQL must also read in a shell without the extension.
        if (!needsExtension(sql)) {
            ++plain;
            const ShellResult bare = shell(path, count, false);
            EXPECT_EQ(bare.exitCode, 0) << name.toStdString() << " without the extension: " << bare.err.toStdString();
        }
    }
    // Makes sure the no-extension run happened for at least one view.
    EXPECT_GT(plain, 0);
}

// A throwaway database gives the shell a file to open; the functions and collation come only from
// the loaded extension.
TEST(ViewsInSqliteShell, ExtensionGivesTheProgramsTurkishFunctions)
{
    test::TempHome home;
    const QString path = home.file(QStringLiteral("bos.db"));
    // `TR_UPPER` must map i to İ and ı to I. The second key in the ORDER BY, plain x, orders any
    // rows that the TR collation leaves tied.
    const ShellResult r = shell(path,
                                QStringLiteral("SELECT TR_UPPER('istanbul ılgaz'), ROUNDHE(2.675, 2), ROUNDHE(0.125, 2);"
                                               "SELECT group_concat(x, ',') FROM (SELECT x FROM (SELECT 'ç' AS x UNION SELECT 'd'"
                                               " UNION SELECT 'c' UNION SELECT 'Ç') ORDER BY x COLLATE TR, x);"),
                                true);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The shell's default output joins columns with "|" and ends each row with a newline. The
    // expected values are 2.68 for 2.675 and 0.12 for 0.125, with c, Ç, ç, d as the order.
    EXPECT_EQ(r.out, QStringLiteral("İSTANBUL ILGAZ|2.68|0.12\nc,Ç,ç,d\n"));
}
