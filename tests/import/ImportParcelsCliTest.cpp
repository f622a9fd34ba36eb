// "orvanta-cli import-parcels" end to end on a small project.
#include "db/Connection.h"
#include "db/Schema.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;

namespace {

// Creates a project holding parcel 101/1 on sheet P1 with area 1000; the connection closes when
// the function returns, before the command line opens the file.
QString makeProject(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("koy.tkdb"));
    orv::db::Connection db(path, orv::db::Connection::Mode::ReadWriteCreate);
    orv::db::schema::createSchema(db);
    db.execute(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM) VALUES (101, 1, 'P1', 1000)"));
    return path;
}

// Overwrites a file of that name in dir and returns its full path; the results of open and write
// are not checked.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

} // namespace

TEST(ImportParcelsCli, UsageErrors)
{
    // Each list is refused with exit code 2: a mode without a list format, a format without a
    // mode, two formats, and two area sources.
    const QStringList bad[] = {
        {QStringLiteral("import-parcels"), QStringLiteral("p.tkdb"), QStringLiteral("l.cks"), QStringLiteral("--add")},
        {QStringLiteral("import-parcels"), QStringLiteral("p.tkdb"), QStringLiteral("l.cks"), QStringLiteral("--cks")},
        {QStringLiteral("import-parcels"), QStringLiteral("p.tkdb"), QStringLiteral("l.cks"), QStringLiteral("--cks"),
         QStringLiteral("--imr"), QStringLiteral("--add")},
        {QStringLiteral("import-parcels"), QStringLiteral("p.tkdb"), QStringLiteral("l.cks"), QStringLiteral("--cks"),
         QStringLiteral("--add"), QStringLiteral("--title-area"), QStringLiteral("--graphic-area")},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(runCli(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
}

TEST(ImportParcelsCli, UpdateWritesTheChangedAreasBesideTheProject)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    const QString list = writeFile(dir, QStringLiteral("liste.IMR"), "101 1 1250,5 P1N\r\n101 2 10 P1N\r\n");
    const auto r = runCli({QStringLiteral("import-parcels"), project, list, QStringLiteral("--imr"), QStringLiteral("--update")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("DİKKAT Yüzölçümü Değişen Parseller Var!!!"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Parsel Bilgileri Sisteme Kaydedildi."))) << r.out.toStdString();
    // The changed-areas list is written in the project's own directory.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("yuzolcum_degisenler.slk"))));
    orv::db::Connection db(project);
    // The comma decimal is stored as 1250.5.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ADA = 101 AND PARSEL = 1")).toDouble(), 1250.5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL")).toInt(), 1);
}

TEST(ImportParcelsCli, AddWithTheTitleArea)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    QFile cks(orv::test::sourcePath(QStringLiteral("tests/import/data/tapu_alanli.cks")));
    ASSERT_TRUE(cks.open(QIODevice::ReadOnly));
    const QString list = writeFile(dir, QStringLiteral("liste.cks"), cks.readAll());
    const auto r = runCli({QStringLiteral("import-parcels"), project, list, QStringLiteral("--cks"),
                           QStringLiteral("--title-area"), QStringLiteral("--add")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    orv::db::Connection db(project);
    // 101/1 keeps 1000, the new 101/2 gets 400, and the staging table is left empty after the
    // transfer.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ADA = 101 AND PARSEL = 1")).toDouble(), 1000.0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ADA = 101 AND PARSEL = 2")).toDouble(), 400.0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO")).toInt(), 0);
}

TEST(ImportParcelsCli, AListCutShortIsNotTransferred)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    // The second line cannot be read, so even the valid first line is not transferred, staging
    // stays empty and the command exits with 1.
    const QString list = writeFile(dir, QStringLiteral("liste.IMR"), "102 1 10 P\r\nbaşlık satırı\r\n");
    const auto r = runCli({QStringLiteral("import-parcels"), project, list, QStringLiteral("--imr"), QStringLiteral("--add")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("2. satır okunamadı:\nbaşlık satırı"))) << r.err.toStdString();
    orv::db::Connection db(project);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO")).toInt(), 0);
}

namespace {

// Reads a whole file for byte comparison; a missing file fails the expectation and yields an empty
// array.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(ImportParcelsCli, ARefusedImportLeavesTheProjectByteForByte)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    {
        // A list read before: the staging table's row counter has a value to keep.
        orv::db::Connection db(project);
        // Inserting and then deleting leaves the table empty while its row counter has moved on,
        // so the byte comparison also catches a refused import that touched the staging table.
        db.execute(QStringLiteral("INSERT INTO PARSEL_GEO (ADA, PARSEL) VALUES (1, 1)"));
        db.execute(QStringLiteral("DELETE FROM PARSEL_GEO"));
    }
    // The snapshot is taken after the block above has closed its connection.
    const QByteArray before = bytesOf(project);
    const struct Case {
        const char* name;
        QByteArray list;
        const char* error;
    } cases[] = {
        {"a line that cannot be read", "102 1 10 P\r\nbaşlık satırı\r\n", "2. satır okunamadı:"},
        {"a NUL in a sheet", QByteArray("102 1 10 P\r\n102 2 10 A") + QByteArray(1, '\0') + "B\r\n",
         "2. satır okunamadı, satırda denetim karakteri var (kod 0):"},
    };
    for (const auto& c : cases) {
        // Both modes run on the same list, rewritten each time, and each must leave the file
        // unchanged.
        for (const char* mode : {"--add", "--update"}) {
            const QString list = writeFile(dir, QStringLiteral("liste.IMR"), c.list);
            const auto r = runCli({QStringLiteral("import-parcels"), project, list, QStringLiteral("--imr"),
                                   QString::fromLatin1(mode)});
            EXPECT_EQ(r.exitCode, 1) << c.name << mode;
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << c.name << ": " << r.err.toStdString();
            // Equal bytes mean no write reached the project file at all, not even one later undone
            // in the data.
            EXPECT_EQ(bytesOf(project), before) << c.name << mode;
        }
    }
}

TEST(ImportParcelsCli, AFailingUpdateUndoesTheReadingTooAndWritesNoList)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    {
        orv::db::Connection db(project);
        // The trigger aborts any update of YUZOLCUM with its own message, so the update fails only
        // after the list has been read.
        db.execute(QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE OF YUZOLCUM ON PARSEL BEGIN "
                                  "SELECT RAISE(ABORT, 'kayıt kilitli'); END"));
    }
    const QByteArray before = bytesOf(project);
    const QString list = writeFile(dir, QStringLiteral("liste.IMR"), "101 1 1250,5 P1N\r\n");
    const auto r = runCli({QStringLiteral("import-parcels"), project, list, QStringLiteral("--imr"), QStringLiteral("--update")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("kayıt kilitli"))) << r.err.toStdString();
    // The rows staged from the list are undone together with the failed update.
    EXPECT_EQ(bytesOf(project), before);
    // Only the project and the list remain: no changed-areas file and no leftover temporary file;
    // QDir::Hidden makes hidden leftovers count too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("koy.tkdb"), QStringLiteral("liste.IMR")}));
}

TEST(ImportParcelsCli, TheChangedAreasListReplacesTheOldOneAndLeavesNoPart)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    // An existing list with other content that must be replaced.
    writeFile(dir, QStringLiteral("yuzolcum_degisenler.slk"), "eski liste");
    const QString list = writeFile(dir, QStringLiteral("liste.IMR"), "101 1 1250,5 P1N\r\n");
    const auto r = runCli({QStringLiteral("import-parcels"), project, list, QStringLiteral("--imr"), QStringLiteral("--update")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The new file starts with the ID; header that the changed-areas list begins with.
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("yuzolcum_degisenler.slk"))).startsWith("ID;"));
    // No partly written or temporary sibling is left beside the replaced list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("koy.tkdb"), QStringLiteral("liste.IMR"), QStringLiteral("yuzolcum_degisenler.slk")}));
}
