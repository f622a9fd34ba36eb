/*
 * Drives the command-line front end on a database file built by the posting fixture. It covers
 * building, rebuilding with --no and --yes, listing line descriptions and printing a layout to a
 * dump file. It also checks that unknown words give exit code 2. The fixture's connection is
 * closed first so the CLI opens the file itself.
 */
#include "PostingFixture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using orv::test::runCli;

TEST(PostingCli, BuildAskRowsAndPrint)
{
    // Gives the CLI its own home folder, which also holds the dump file.
    test::TempHome home;
    test::PostingProject p;
    const QString path = p.conn.path();
    p.conn.close();

    auto r = runCli({QStringLiteral("posting"), QStringLiteral("build"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("ASKI tablosu oluşturuldu: 13 satır.")));
    // The warning may go to either stream, so both are searched.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Maliği olmayan parseller:")) || r.err.contains(QStringLiteral("Maliği olmayan parseller:")));

    // A second build asks; --no keeps the rows, --yes builds anew.
    r = runCli({QStringLiteral("--no"), QStringLiteral("posting"), QStringLiteral("build"), path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Askı Tablosu Tekrar Oluşturulsun mu?")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("korundu")));
    // Nine forest lines: two for parcel 0/7, six owners of 103/1 and one line for the ownerless
    // 103/2.
    r = runCli({QStringLiteral("--yes"), QStringLiteral("posting"), QStringLiteral("build-forest"), path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("ASKI_ORMAN tablosu oluşturuldu: 9 satır.")));

    r = runCli({QStringLiteral("posting"), QStringLiteral("rows"), path, QStringLiteral("--forest"), QStringLiteral("--lines"),
                QStringLiteral("owners")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Index 4 is Hasan: the forest order is Mehmet, Zeynep, Ali, Ayşe, Hasan. He is second of the
    // three members of group 1, whose group share is 1/2.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("Hasan Demir: çizgi köşeli=yan hisse=\"1/2\" V.İŞT grup=1 boy=3 sıra=2")))
        << lines[4].toStdString();

    const QString dump = home.file(QStringLiteral("aski.txt"));
    r = runCli({QStringLiteral("print"), QStringLiteral("ASKI_DAR"), path, QStringLiteral("--forest"), QStringLiteral("--tc"),
                QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The identity number is printed with the address because of --tc.
    EXPECT_TRUE(text.contains(QStringLiteral("\"11111111110\""))); // the address column wraps after "Merkez Mah. -"
    EXPECT_TRUE(text.contains(QStringLiteral("V.İŞT")));

    // Bad words are refused with the usage code and change nothing.
    EXPECT_EQ(runCli({QStringLiteral("posting"), QStringLiteral("rows"), path, QStringLiteral("--lines"), QStringLiteral("hepsi")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("posting"), QStringLiteral("sil"), path}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("print"), QStringLiteral("RPPARSEL"), path, QStringLiteral("--tc"), QStringLiteral("--dump"), dump}).exitCode, 2);

    r = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("posting build|build-forest PROJE")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("print ASKI_DAR|ASKIB_DAR")));
}
