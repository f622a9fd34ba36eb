// orvanta-cli register … on a generated, numbered work area.
#include "db/Connection.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orv;
using test::runCli;

TEST(RegisterCli, GeneratedAreaThroughEveryStep)
{
    // Every step goes through runCli, whose result carries exitCode, out and err for the checks
    // below.
    test::TempHome home;
    const QString project = home.file(QStringLiteral("koy.tkdb"));
    auto r = runCli({QStringLiteral("generate"), project, QStringLiteral("--parcels"), QStringLiteral("120"),
                     QStringLiteral("--registered")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

    // --no answers the confirmation with no: the large register is cancelled, the exit code is 1
    // and a message is printed.
    r = runCli({QStringLiteral("--no"), QStringLiteral("register"), QStringLiteral("large"), project});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("işlem iptal edildi"))) << r.out.toStdString();

    // --yes confirms. The steps then run as large, small, blank-pages and link, and each prints
    // its own completion message.
    r = runCli({QStringLiteral("--yes"), QStringLiteral("register"), QStringLiteral("large"), project});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Büyük Kütük Tablosu Hazırlandı")));
    r = runCli({QStringLiteral("register"), QStringLiteral("small"), project});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Küçük Kütük Tablosu Hazırlandı")));
    r = runCli({QStringLiteral("register"), QStringLiteral("blank-pages"), project});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Boş Sayfalar Eklendi")));
    r = runCli({QStringLiteral("register"), QStringLiteral("link"), project});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Hak ID leri düzenlendi")));

    // The project file is opened directly to check what the CLI runs wrote.
    db::Connection c(project);
    // Every numbered, undisputed parcel has its first page; the large register ends on a full volume.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL P WHERE CILT IS NOT NULL AND NOT EXISTS "
                                      "(SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) AND NOT EXISTS "
                                      "(SELECT 1 FROM KUTUK_B K WHERE K.PARSEL_ID = P.ID)"))
                  .toInt(),
              0);
    // The page of the highest-ID KUTUK_B row must be a multiple of 100.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SAYFA % 100 FROM KUTUK_B ORDER BY ID DESC LIMIT 1")).toInt(), 0);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK_K")).toInt(), 0);

    r = runCli({QStringLiteral("register"), QStringLiteral("middle"), project});
    // An unknown register word is a usage error, exit 2, which differs from the exit 1 of a
    // cancelled or refused run.
    EXPECT_EQ(r.exitCode, 2);
    r = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("register large|small|blank-pages|link PROJE")));
}

TEST(RegisterCli, RegistrationExclusionsAndPrint)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("tescil.tkdb"));
    auto r = runCli({QStringLiteral("generate"), project, QStringLiteral("--parcels"), QStringLiteral("40")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    {
        db::Connection c(project);
        // The block ends this connection before the next CLI run opens the same file. The update
        // gives every KAD_SBT row a KAD_KESINL_TRH.
        c.execute(QStringLiteral("UPDATE KAD_SBT SET KAD_KESINL_TRH = '2024-05-02'"));
    }
    // Both queries use the same order, so they read the same row. The result is the first parcel
    // written as "ada/parsel" for --parcel.
    const QString first = [&] {
        db::Connection c(project);
        const QVariant ada = c.scalar(QStringLiteral("SELECT ADA FROM PARSEL ORDER BY ADA, PARSEL, ID LIMIT 1"));
        const QVariant parsel = c.scalar(QStringLiteral("SELECT PARSEL FROM PARSEL ORDER BY ADA, PARSEL, ID LIMIT 1"));
        return ada.toString() + QLatin1Char('/') + parsel.toString();
    }();

    r = runCli({QStringLiteral("registration"), QStringLiteral("exclude"), project, QStringLiteral("--parcel"), first});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // Excluding the same parcel a second time exits 1, and the message is accepted on either
    // stream.
    r = runCli({QStringLiteral("registration"), QStringLiteral("exclude"), project, QStringLiteral("--parcel"), first});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Yanlız Bir Kez Ekleyebilirsiniz!!!")) ||
                r.err.contains(QStringLiteral("Yanlız Bir Kez Ekleyebilirsiniz!!!")));
    // Without --parcel the command is a usage error.
    r = runCli({QStringLiteral("registration"), QStringLiteral("exclude"), project});
    EXPECT_EQ(r.exitCode, 2);

    // --per-volume 0 is refused with exit 1, not treated as a usage error.
    r = runCli({QStringLiteral("registration"), project, QStringLiteral("--per-volume"), QStringLiteral("0")});
    EXPECT_EQ(r.exitCode, 1);
    r = runCli({QStringLiteral("--no"), QStringLiteral("registration"), project});
    EXPECT_EQ(r.exitCode, 1);
    r = runCli({QStringLiteral("--yes"), QStringLiteral("registration"), project, QStringLiteral("--per-volume"),
                QStringLiteral("10")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Tescil İşlemi Tamamlandı")));
    {
        db::Connection c(project);
        // 40 parcels minus the one excluded leaves 39 registered. At 10 per volume that needs at
        // least 4 volumes, and the excluded parcel is the only one without CILT.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE CILT IS NULL")).toInt(), 1);
        EXPECT_GE(c.scalar(QStringLiteral("SELECT MAX(CILT) FROM PARSEL")).toInt(), 4);
        // Every parcel gets a TESCIL_TRH before the registers are built again.
        c.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'"));
    }
    r = runCli({QStringLiteral("--yes"), QStringLiteral("register"), QStringLiteral("large"), project});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    r = runCli({QStringLiteral("register"), QStringLiteral("small"), project});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();

    const QString dump = home.file(QStringLiteral("sol.txt"));
    // The left side of the large book with --select ilk is written to a text dump, which must
    // contain a page header.
    r = runCli({QStringLiteral("print"), QStringLiteral("register"), project, QStringLiteral("--book"),
                QStringLiteral("large"), QStringLiteral("--side"), QStringLiteral("left"), QStringLiteral("--select"),
                QStringLiteral("ilk"), QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("MÜLKİYET")));
    EXPECT_TRUE(text.contains(QStringLiteral("== Sayfa 1/")));
    const QString pdf = home.file(QStringLiteral("sag.pdf"));
    r = runCli({QStringLiteral("print"), QStringLiteral("register"), project, QStringLiteral("--book"),
                QStringLiteral("small"), QStringLiteral("--side"), QStringLiteral("right"), QStringLiteral("--preprinted"),
                QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // Each option set is a usage error with exit 2: an unknown book, --big-paper with the large
    // book, or an unknown --select word.
    for (const QStringList& bad :
         {QStringList{"--book", "huge", "--side", "left"}, QStringList{"--book", "large", "--side", "left", "--big-paper"},
          QStringList{"--book", "large", "--side", "left", "--select", "hepsi"}}) {
        QStringList args{QStringLiteral("print"), QStringLiteral("register"), project};
        args << bad << QStringLiteral("--pdf") << pdf;
        EXPECT_EQ(runCli(args).exitCode, 2) << bad.join(' ').toStdString();
    }

    // reset succeeds, and --help lists both the registration and the print register commands.
    r = runCli({QStringLiteral("registration"), QStringLiteral("reset"), project});
    EXPECT_EQ(r.exitCode, 0);
    r = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("registration exclude PROJE")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("print register PROJECT --book large|small")));
}
