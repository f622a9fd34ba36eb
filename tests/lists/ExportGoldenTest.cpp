// "orvanta-cli export" writes each row as it reads it: the files are compared byte for byte with the
// files the earlier whole-grid export wrote from the same persons (tests/data/export), the in-memory
// grid gives the same bytes, and a statement failing half way leaves the earlier file as it was.
#include "db/Connection.h"
#include "db/Schema.h"
#include "grid/GridExport.h"
#include "lists/ReadyLists.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;
using namespace orv;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The persons of tests/data/export/persons.sql in a new project.
QString makeProject(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("koy.tkdb"));
    db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
    db::schema::createSchema(c);
    c.execScript(QString::fromUtf8(readAll(test::fixturePath(QStringLiteral("export/persons.sql")))));
    return path;
}

QByteArray unzipMember(const QString& zip, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

struct GoldenCase {
    const char* list;   // command-line list name
    const char* golden; // file name in tests/data/export without extension
};

const GoldenCase kCases[] = {
    {"kisi", "persons"},                // declared column types, every text rule
    {"DENEME_HESAP", "computed-columns"}, // computed columns typed by their first value
};

} // namespace

TEST(ExportGolden, TextFormatsAreByteIdentical)
{
    test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    for (const GoldenCase& c : kCases) {
        for (const char* format : {"csv", "slk", "html"}) {
            SCOPED_TRACE(std::string(c.list) + " " + format);
            const QString out = dir.filePath(QStringLiteral("%1.%2").arg(QLatin1String(c.golden), QLatin1String(format)));
            const auto r = runCli({QStringLiteral("export"), project, QLatin1String(c.list), QStringLiteral("--format"),
                                   QLatin1String(format), QStringLiteral("--out"), out});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("(212 satır)"))) << r.out.toStdString();
            EXPECT_EQ(readAll(out), readAll(test::fixturePath(QStringLiteral("export/%1.%2")
                                                                   .arg(QLatin1String(c.golden), QLatin1String(format)))));
        }
    }
}

// The rows held in memory (the screen's grid) are written by the same code to the same bytes.
TEST(ExportGolden, InMemoryGridGivesTheSameBytes)
{
    test::TempHome home;
    QTemporaryDir dir;
    db::Connection c(makeProject(dir), db::Connection::Mode::ReadOnly);
    const grid::GridTable persons = lists::readyListGrid(c, lists::ReadyList::Kisi);
    EXPECT_EQ(grid::toCsv(persons), readAll(test::fixturePath(QStringLiteral("export/persons.csv"))));
    EXPECT_EQ(grid::toSylk(persons), readAll(test::fixturePath(QStringLiteral("export/persons.slk"))));
    const auto computed = lists::namedListGrid(c, QStringLiteral("deneme_hesap"));
    ASSERT_TRUE(computed);
    EXPECT_EQ(grid::toHtml(*computed), readAll(test::fixturePath(QStringLiteral("export/computed-columns.html"))));
}

// The workbook's parts other than its creation time, compared as written before.
TEST(ExportGolden, WorkbookPartsAreIdentical)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed; the workbook cannot be read back";
    test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.list);
        const QString out = dir.filePath(QLatin1String(c.golden) + QStringLiteral(".xlsx"));
        const auto r = runCli({QStringLiteral("export"), project, QLatin1String(c.list), QStringLiteral("--out"), out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString golden = test::fixturePath(QStringLiteral("export/%1.xlsx").arg(QLatin1String(c.golden)));
        for (const QString& member : {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/styles.xml"),
                                     QStringLiteral("xl/workbook.xml"), QStringLiteral("docProps/app.xml")}) {
            const QByteArray expected = unzipMember(golden, member);
            EXPECT_FALSE(expected.isEmpty()) << member.toStdString();
            EXPECT_EQ(unzipMember(out, member), expected) << member.toStdString();
        }
    }
}

// A list whose statement fails on a row past the first ones: the command reports the engine's
// message, the file written earlier stays as it was and nothing is left beside it.
TEST(ExportGolden, FailureHalfWayKeepsTheEarlierFile)
{
    test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    {
        db::Connection c(project);
        c.execScript(QStringLiteral("CREATE VIEW BOZUK_LISTE AS SELECT AD, CASE WHEN AD = 'ismet' THEN json('{bozuk') "
                                    "ELSE SOYAD END AS X FROM KISI;"));
    }
    for (const char* format : {"csv", "slk", "xlsx"}) {
        SCOPED_TRACE(format);
        const QString out = dir.filePath(QStringLiteral("liste.") + QLatin1String(format));
        {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("önceki dosya");
        }
        const auto r = runCli({QStringLiteral("export"), project, QStringLiteral("BOZUK_LISTE"), QStringLiteral("--format"),
                               QLatin1String(format), QStringLiteral("--out"), out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_EQ(readAll(out), QByteArray("önceki dosya"));
        const QString name = QStringLiteral("liste.") + QLatin1String(format);
        EXPECT_EQ(QDir(dir.path()).entryList({name + QLatin1Char('*')}, QDir::Files), QStringList{name});
    }
}
