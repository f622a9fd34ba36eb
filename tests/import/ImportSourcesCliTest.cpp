// "orvanta-cli import-teskad" and "import-etak" end to end on small projects and sources.
#include "db/Connection.h"
#include "db/Schema.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;

namespace {

// Creates a project with the schema and no data; the connection closes when the function returns.
QString makeProject(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    orv::db::Connection db(path, orv::db::Connection::Mode::ReadWriteCreate);
    orv::db::schema::createSchema(db);
    return path;
}

} // namespace

TEST(ImportSourcesCli, ListedAndUsageErrors)
{
    const auto help = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("import-teskad PROJE KAYNAK")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("import-etak PROJE KAYNAK")));
    // Each list lacks a required mode or gives two modes that exclude each other, and each must
    // exit with code 2.
    const QStringList bad[] = {
        {QStringLiteral("import-teskad"), QStringLiteral("p.tkdb"), QStringLiteral("k.mdb")},
        {QStringLiteral("import-teskad"), QStringLiteral("p.tkdb"), QStringLiteral("k.mdb"), QStringLiteral("--with-pages"),
         QStringLiteral("--pages-only")},
        {QStringLiteral("import-etak"), QStringLiteral("p.tkdb"), QStringLiteral("k.mdb")},
        {QStringLiteral("import-etak"), QStringLiteral("p.tkdb"), QStringLiteral("k.mdb"), QStringLiteral("--old"),
         QStringLiteral("--new")},
    };
    for (const auto& args : bad)
        EXPECT_EQ(runCli(args).exitCode, 2) << args.join(' ').toStdString();
}

TEST(ImportSourcesCli, TeskadThenAskedAgain)
{
    QTemporaryDir dir;
    const QString project = makeProject(dir, QStringLiteral("p.tkdb"));
    const QString source = dir.filePath(QStringLiteral("teskad.mdb"));
    {
        // The source is a database built with the same connection class; Adı is quoted because of
        // its non-ASCII letter.
        orv::db::Connection c(source, orv::db::Connection::Mode::ReadWriteCreate);
        c.execScript(QStringLiteral(
            "CREATE TABLE Parsel (Tasno LONG, Ada LONG, Parsel LONG); CREATE TABLE Malik (Tasno LONG, \"Adı\" TEXT);"
            "INSERT INTO Parsel VALUES (1, 1, 1), (2, 1, 2); INSERT INTO Malik VALUES (1, 'A'), (2, 'B'), (2, 'C');"));
    }
    // The summary counts 2 parcels and 3 owners, the rows of Parcel and Malik, together with 100
    // page records.
    auto r = runCli({QStringLiteral("import-teskad"), project, source, QStringLiteral("--without-pages")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Aktarım Tamamlandı!!!")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2 parsel, 100 kütük sayfası, 3 malik")));
    // --no answers the question about recreating KUTUK_B, so the second import stops with exit
    // code 1 and says it was cancelled.
    r = runCli({QStringLiteral("--no"), QStringLiteral("import-teskad"), project, source, QStringLiteral("--without-pages")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("işlem iptal edildi")));
    // The with-pages member needs the volume table.
    r = runCli({QStringLiteral("--yes"), QStringLiteral("import-teskad"), project, source, QStringLiteral("--with-pages")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("\"Kutuk\" tablosu bulunamadı")));
}

TEST(ImportSourcesCli, EtakIntoAProjectWithoutParcels)
{
    QTemporaryDir dir;
    const QString project = makeProject(dir, QStringLiteral("p.tkdb"));
    const QString source = dir.filePath(QStringLiteral("etak.mdb"));
    {
        orv::db::Connection c(source, orv::db::Connection::Mode::ReadWriteCreate);
        // A minimal source: general info, one title with TapuID 5, one ownership row for TASNO 5
        // and person 1, and that person.
        c.execScript(QStringLiteral(
            "CREATE TABLE tGenel (il TEXT, ilce TEXT); INSERT INTO tGenel VALUES ('SİVAS', 'ZARA');"
            "CREATE TABLE ttapu (TapuID LONG, ADA LONG, PARSEL LONG, YUZOLCUM DOUBLE); INSERT INTO ttapu VALUES (5, 1, 1, 10);"
            "CREATE TABLE tMULKIYET (TASNO LONG, KisiNo LONG, PAY LONG, PAYDA LONG, VERISGRNO LONG);"
            "INSERT INTO tMULKIYET VALUES (5, 1, 1, 1, 0);"
            "CREATE TABLE tkisi (KisiID LONG, ADI TEXT); INSERT INTO tkisi VALUES (1, 'ALİ');"));
    }
    auto r = runCli({QStringLiteral("import-etak"), project, source, QStringLiteral("--new")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Aktarım Tamamlandı")));
    // A second --new import into the project, which now has parcels, is refused.
    r = runCli({QStringLiteral("import-etak"), project, source, QStringLiteral("--new")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Lütfen yeni bir proje oluşturunuz!!!")));
    // A fresh project q.tkdb with a source file that does not exist fails with a read error and
    // exit code 1.
    r = runCli({QStringLiteral("import-etak"), makeProject(dir, QStringLiteral("q.tkdb")), dir.filePath(QStringLiteral("yok.mdb")),
                QStringLiteral("--old")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Kaynak veritabanı okunamadı: ")));
}
