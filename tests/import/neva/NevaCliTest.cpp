// "orvanta-cli import-neva" end to end: listed, its usage errors, both paths, and the register
// rebuilt only with --replace.
#include "NevaSupport.h"

#include "db/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;
using namespace orv::test::neva;

// The help text must show the command with its exact argument shape. Each of the three bad lists
// is a usage error that must exit with 2: no path flag, both path flags at once, and no folder
// argument.
TEST(NevaCli, ListedAndUsageErrors)
{
    const auto help = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("import-neva PROJE KLASÖR (--minutes|--register) [--replace]")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--replace")));
    const QStringList bad[] = {
        {QStringLiteral("import-neva"), QStringLiteral("p.tkdb"), QStringLiteral("klasor")},
        {QStringLiteral("import-neva"), QStringLiteral("p.tkdb"), QStringLiteral("klasor"), QStringLiteral("--minutes"),
         QStringLiteral("--register")},
        {QStringLiteral("import-neva"), QStringLiteral("p.tkdb"), QStringLiteral("--minutes")},
    };
    // The joined arguments are streamed into the failure message, so a failing case names itself.
    for (const auto& args : bad)
        EXPECT_EQ(runCli(args).exitCode, 2) << args.join(' ').toStdString();
}

TEST(NevaCli, BothPathsAndTheRegisterReplacedOnlyWhenAsked)
{
    // The temporary directory holds both the source folder and the project, and removes them when
    // the test ends.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("NEVA"));
    ASSERT_TRUE(sampleFolder().write(folder));
    // The folder's hashes are taken before any run, so the last check can prove that none of the
    // runs below wrote into the source folder or added a file to it.
    const auto before = folderHashes(folder);
    const QString project = makeProject(dir);

    // The summary counts checked next belong to the sample folder: 6 owner rows read, and 11
    // persons, 3 parcels and 6 owners written.
    auto r = runCli({QStringLiteral("import-neva"), project, folder, QStringLiteral("--minutes")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Aktarım Tamamlandı")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("6 malik satırı okundu; 11 kişi, 3 parsel, 6 malik, 1 edinme metni, "
                                              "1 hak/beyan/şerh aktarıldı.")));
    // Running the minutes import a second time on the same project is refused with exit 1. The
    // message is looked for in stdout and stderr together, since either stream may carry it.
    r = runCli({QStringLiteral("import-neva"), project, folder, QStringLiteral("--minutes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Bu klasördeki parseller projede zaten kayıtlı")));

    // The register path is independent of the minutes already imported, so its first run succeeds
    // with its own counts.
    r = runCli({QStringLiteral("import-neva"), project, folder, QStringLiteral("--register")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("6 malik satırı okundu; 4 kütük sayfası, 1 cilt ayracı, 6 malik, "
                                              "3 hak/beyan/şerh aktarıldı.")));
    // A global confirmation flag is not enough here: without --replace the run fails with 1 and
    // its output names the missing flag.
    r = runCli({QStringLiteral("--yes"), QStringLiteral("import-neva"), project, folder, QStringLiteral("--register")});
    EXPECT_EQ(r.exitCode, 1) << "--yes alone does not replace the register";
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("--replace")));
    // With --replace the run goes through and prints the same rebuild question that the
    // interactive path asks.
    r = runCli({QStringLiteral("import-neva"), project, folder, QStringLiteral("--register"), QStringLiteral("--replace")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?")));
    {
        // The braces close the connection before the next CLI run opens the same project file.
        orv::db::Connection c(project);
        // There are still 6 owner lines after the rebuild, not 12, so the register was replaced
        // rather than appended. The 3 minutes parcels survive the rebuild.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM MALIK_B")).toInt(), 6);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM PARSEL")).toInt(), 3);
    }
    // A folder without its owner table.
    Folder thin = sampleFolder();
    thin.omit << QStringLiteral("MALIK");
    const QString other = dir.filePath(QStringLiteral("eksik"));
    ASSERT_TRUE(thin.write(other));
    // Even with --replace, a folder without the owner table fails with 1 and names the missing DBF
    // file.
    r = runCli({QStringLiteral("import-neva"), project, other, QStringLiteral("--register"), QStringLiteral("--replace")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("MALIK.DBF okunamadı!!!")));
    EXPECT_EQ(folderHashes(folder), before);
}
