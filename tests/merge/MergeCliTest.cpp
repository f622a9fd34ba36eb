/*
 * Runs the command-line merge and copy-info commands end to end on projects made in a temporary
 * home. The merge is tried three ways. Answering --no cancels with exit 1 and writes no output
 * file, --yes merges and reports the PARSEL count, and merging a file with itself exits 1.
 * copy-info then runs on the merged file, and an unknown item name is a usage error with exit 2.
 */
#include "db/Connection.h"
#include "db/Template.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using orv::test::runCli;
using orv::test::TempHome;

namespace {

TEST(MergeCli, HelpListsBothCommands)
{
    TempHome home;
    const auto r = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("merge BIRINCI.tkdb IKINCI.tkdb --out")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("copy-info PROJE --from ADA/PARSEL")));
}

TEST(MergeCli, MergeAndCopyInfo)
{
    TempHome home;
    const QString a = orv::db::project::createProject(home.file(QStringLiteral("a.tkdb")));
    const QString b = orv::db::project::createProject(home.file(QStringLiteral("b.tkdb")));
    {
        orv::db::Connection c(b);
        // Only b gets data: two parcels in block 7, one TAPULU row on parcel 1 and an owner on
        // parcel 2.
        c.execScript(QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 7, 1), (2, 7, 2);"
                                    "INSERT INTO TAPULU (PARSEL_ID, SIRA) VALUES (1, '3');"
                                    "INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (2, 1);"));
    }
    const QString out = home.file(QStringLiteral("m.tkdb"));
    auto r = runCli({QStringLiteral("--no"), QStringLiteral("merge"), a, b, QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Birleştirme işlemi iptal edildi.")));
    EXPECT_FALSE(QFile::exists(out));
    r = runCli({QStringLiteral("--yes"), QStringLiteral("merge"), a, b, QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // PARSEL: 2 matches b's two parcels, since a has none.
    EXPECT_TRUE(r.out.contains(QStringLiteral("PARSEL: 2")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Birleştirme işlemi tamamlandı.")));
    r = runCli({QStringLiteral("--yes"), QStringLiteral("merge"), a, a, QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 1);
    r = runCli({QStringLiteral("--no"), QStringLiteral("copy-info"), out, QStringLiteral("--from"), QStringLiteral("7/1"),
                QStringLiteral("--to"), QStringLiteral("7/*"), QStringLiteral("--items"), QStringLiteral("tapu,malik")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Kopyalama işlemi tamalandı.")));
    orv::db::Connection c(out, orv::db::Connection::Mode::ReadOnly);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TAPULU")).toInt(), 2);
    r = runCli({QStringLiteral("copy-info"), out, QStringLiteral("--from"), QStringLiteral("7/1"), QStringLiteral("--to"),
                QStringLiteral("7/2"), QStringLiteral("--items"), QStringLiteral("yok")});
    EXPECT_EQ(r.exitCode, 2);
}

} // namespace
