// "orvanta-cli list" and the list options of "print" on a generated work area.
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;

TEST(ListCli, ListsAndPrintsOfAGeneratedArea)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("koy.tkdb"));
    // The fixed seed makes the generated 300-parcel area the same on each run, so every list below
    // has rows to show.
    auto r = runCli({QStringLiteral("generate"), project, QStringLiteral("--parcels"), QStringLiteral("300"),
                     QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    for (const char* name : {"hibe", "satis", "veraset", "malik", "hisse", "belgesiz", "tum-malikler"}) {
        r = runCli({QStringLiteral("list"), QString::fromLatin1(name), project});
        EXPECT_EQ(r.exitCode, 0) << name << r.err.toStdString();
        // More than one newline means a title line plus at least one row, so a list that comes out
        // empty fails here.
        EXPECT_GT(r.out.count(QLatin1Char('\n')), 1) << name; // titles and at least one row
    }
    r = runCli({QStringLiteral("list"), QStringLiteral("satis"), project});
    // The satis output is tab-separated, and its header starts with these columns in this order,
    // "Adı" appearing twice.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Ada\tParsel\tPafta\tNitelik\tMevkii\tYüzölçüm\tAdı\tSoyadı\tBaba Adı\tAdı")));

    // A list for one person needs the person; bad words are refused.
    r = runCli({QStringLiteral("list"), QStringLiteral("hazine"), project});
    // hazine is a list for one person, so without --person it exits with 1. The hint is accepted
    // on either stream.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--person")) || r.out.contains(QStringLiteral("--person")));
    // An unknown list name also exits with 1 here, whereas export refuses an unknown list with 2.
    r = runCli({QStringLiteral("list"), QStringLiteral("yok"), project});
    EXPECT_EQ(r.exitCode, 1);
    // A --person value of "x" is refused as an argument, giving exit code 2.
    r = runCli({QStringLiteral("list"), QStringLiteral("hazine"), project, QStringLiteral("--person"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 2);
    // "ara" is not an accepted --signatures value, so the command exits with 2 before anything is
    // dumped; "last" is accepted below.
    r = runCli({QStringLiteral("print"), QStringLiteral("RPHIBE"), project, QStringLiteral("--signatures"),
                QStringLiteral("ara"), QStringLiteral("--dump"), dir.filePath(QStringLiteral("x.txt"))});
    EXPECT_EQ(r.exitCode, 2);

    const QString dump = dir.filePath(QStringLiteral("davali.txt"));
    // --dump writes the report's text to a file, which is then searched for the summary line and
    // the title.
    r = runCli({QStringLiteral("print"), QStringLiteral("RPDAVALI"), project, QStringLiteral("--signatures"),
                QStringLiteral("last"), QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam Davalı Parsel Sayısı:")));
    EXPECT_TRUE(text.contains(QStringLiteral("DAVALI PARSELLER LİSTESİ")));

    const QString pdf = dir.filePath(QStringLiteral("maliye.pdf"));
    // The PDF run combines --person 1 with the undisputed filter; only the file's existence is
    // checked.
    r = runCli({QStringLiteral("print"), QStringLiteral("RPMALIYE"), project, QStringLiteral("--person"), QStringLiteral("1"),
                QStringLiteral("--filter"), QStringLiteral("undisputed"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}
