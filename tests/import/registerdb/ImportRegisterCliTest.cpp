// "orvanta-cli import-cagdas|import-arcgis|import-kelvan" end to end.
#include "db/Connection.h"
#include "db/Schema.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;

namespace {

// Creates a project with the full schema and a single KUTUK_B row (ID 1, PARSEL_ID 5). The tests
// later use a count of 1 as proof that the register was left as it was.
QString makeProject(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("koy.tkdb"));
    orv::db::Connection db(path, orv::db::Connection::Mode::ReadWriteCreate);
    orv::db::schema::createSchema(db);
    db.execute(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID) VALUES (1, 5)"));
    return path;
}

// Writes a minimal source as SQLite under an .mdb name. It has two page rows in different CILT
// values (1 and 2), empty Haklar and Rehinler tables, and one Malik row, so the import must add
// one separator between the two volumes.
QString makeKelvanSource(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("kelvan.mdb"));
    orv::db::Connection db(path, orv::db::Connection::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral(
        "CREATE TABLE Kutuk_Buyuk (ID INTEGER, PARSEL_ID INTEGER, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER);"
        "CREATE TABLE Haklar (ID INTEGER, PARSEL_ID INTEGER);"
        "CREATE TABLE Rehinler (ID INTEGER, PARSEL_ID INTEGER);"
        "CREATE TABLE Malik (ID INTEGER, KUTUK_ID INTEGER, AD TEXT);"
        "INSERT INTO Kutuk_Buyuk VALUES (8, 1, 1, 1, 101, 1), (9, 2, 2, 1, 101, 2);"
        "INSERT INTO Malik VALUES (3, 1, 'ALİ');"));
    return path;
}

// Opens a fresh connection on every call, so each count reads whatever the CLI process left in the
// file.
int count(const QString& project, const QString& table)
{
    orv::db::Connection db(project);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

TEST(ImportRegisterCli, ListedByHelp)
{
    const auto r = runCli({QStringLiteral("--help")});
    for (const char* name : {"import-cagdas", "import-arcgis", "import-kelvan"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(name))) << name;
}

// The same command runs twice on one project. The first run answers the replace question with no,
// so the process must fail and keep the one row. The second run answers yes, and a count of 3
// rather than 4 shows that the old row was replaced, not kept alongside.
TEST(ImportRegisterCli, KelvanAsksBeforeReplacingTheRegister)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    const QString source = makeKelvanSource(dir);

    // The answer flag goes before the subcommand name.
    auto r = runCli({QStringLiteral("--no"), QStringLiteral("import-kelvan"), project, source});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("işlem iptal edildi"))) << r.out.toStdString();
    EXPECT_EQ(count(project, QStringLiteral("KUTUK_B")), 1);

    r = runCli({QStringLiteral("--yes"), QStringLiteral("import-kelvan"), project, source});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Aktarım Tamamlandı"))) << r.out.toStdString();
    EXPECT_EQ(count(project, QStringLiteral("KUTUK_B")), 3); // two pages and a separator
    EXPECT_EQ(count(project, QStringLiteral("MALIK_B")), 1);
}

// The source path is never created, so every importer must fail before it touches the register.
TEST(ImportRegisterCli, UnreadableSourceChangesNothing)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    const QString missing = dir.filePath(QStringLiteral("yok.mdb"));
    // --yes is given so that any refusal comes from the unreadable source and not from a declined
    // question.
    for (const char* command : {"import-cagdas", "import-arcgis", "import-kelvan"}) {
        const auto r = runCli({QStringLiteral("--yes"), QString::fromLatin1(command), project, missing});
        EXPECT_NE(r.exitCode, 0) << command;
        // Stdout and stderr are joined because the test does not pin which stream carries the
        // message.
        EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Kaynak veritabanı okunamadı"))) << command;
        EXPECT_EQ(count(project, QStringLiteral("KUTUK_B")), 1) << command;
    }
}
