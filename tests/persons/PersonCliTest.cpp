/*
 * These tests drive the merge-persons, bulk-locality and bulk-declaration commands through
 * test::runCli on a project built by makeProject, then reopen the file to check what was written.
 * --yes and --no answer the confirmation questions. The exit codes checked are 0 for success, 1
 * for a refused or cancelled run, and 2 for a call missing an id.
 */
#include "support/TestSupport.h"

#include "db/Connection.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Parcel 1 (500 m², block 101) names person 7 as user and as owner. Parcel 2 (50000 m², block 102)
// has no user.
QString makeProject(test::TempHome& home)
{
    const QString path = home.file(QStringLiteral("cli.tkdb"));
    db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
    db::schema::createSchema(c);
    c.execScript(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Bir', 'A'), (3, 'Üç', 'B'), (7, 'Yedi', 'C');"
                                "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'Tarla');"
                                "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kışla');"
                                "INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, YUZOLCUM, KULLANICI) VALUES"
                                " (1, 101, 1, 1, 500, 7), (2, 102, 1, 1, 50000, NULL);"
                                "INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 7);"));
    return path;
}

// A new connection is opened for each read, so it sees what the separate command run wrote to the
// file.
qlonglong scalar(const QString& path, const QString& sql)
{
    db::Connection c(path);
    return c.scalar(sql).toLongLong();
}

} // namespace

TEST(PersonCli, MergePersons)
{
    test::TempHome home;
    const QString path = makeProject(home);
    // The message may come on either stream, so out and err are searched together.
    auto r = test::runCli({QStringLiteral("--yes"), QStringLiteral("merge-persons"), path, QStringLiteral("3"), QStringLiteral("3")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Aynı kişi kaydı birleştirilemez!!!")));
    r = test::runCli({QStringLiteral("--yes"), QStringLiteral("merge-persons"), path, QStringLiteral("3"), QStringLiteral("7")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Birleştirme işlemi tamamlandı!!!")));
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISI_ID = 7")), 0);
    // The merge also repoints PARSEL.KULLANICI, from 7 to 3.
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT KULLANICI FROM PARSEL WHERE ID = 1")), 3);
    // A call with only one id ends with exit code 2.
    EXPECT_EQ(test::runCli({QStringLiteral("merge-persons"), path, QStringLiteral("3")}).exitCode, 2);
}

TEST(PersonCli, BulkRuns)
{
    test::TempHome home;
    const QString path = makeProject(home);
    // The locality is given by name in lower case, "kışla", and is matched to SOKAK_MEVKI 1,
    // "Kışla". Only parcel 1, in block 101, is set.
    auto r = test::runCli({QStringLiteral("--yes"), QStringLiteral("bulk-locality"), path, QStringLiteral("--blocks"), QStringLiteral("101"),
                           QStringLiteral("--locality"), QStringLiteral("kışla")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE SOKAK_MEVKI = 1")), 1);

    // "yirmi" is not a number, so the run fails with exit code 1 before any HAKLAR row is written.
    r = test::runCli({QStringLiteral("--yes"), QStringLiteral("bulk-declaration"), path, QStringLiteral("--nature"), QStringLiteral("Tarla"),
                      QStringLiteral("--max-area"), QStringLiteral("yirmi")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT COUNT(*) FROM HAKLAR")), 0);
    r = test::runCli({QStringLiteral("--yes"), QStringLiteral("bulk-declaration"), path, QStringLiteral("--nature"), QStringLiteral("Tarla")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Beyanı Eklendi.")));
    // With no --max-area, the declaration lands only on parcel 1 (500 m²) and not on parcel 2
    // (50000 m²). The single id from group_concat reads as 1.
    EXPECT_EQ(scalar(path, QStringLiteral("SELECT group_concat(PARSEL_ID) FROM HAKLAR")), 1);

    // --no declines the question, so the run across all blocks cancels with exit code 1.
    r = test::runCli({QStringLiteral("--no"), QStringLiteral("bulk-locality"), path, QStringLiteral("--all-blocks"), QStringLiteral("--nature"),
                      QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("İşlem İptal Edildi.!!!")));
}
