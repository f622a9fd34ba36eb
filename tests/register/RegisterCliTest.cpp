// orvanta-cli register … on a generated, numbered work area.
#include "db/Connection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace orv;
using test::runCli;

TEST(RegisterCli, GeneratedAreaThroughEveryStep)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("koy.tkdb"));
    auto r = runCli({QStringLiteral("generate"), project, QStringLiteral("--parcels"), QStringLiteral("120"),
                     QStringLiteral("--registered")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

    r = runCli({QStringLiteral("--no"), QStringLiteral("register"), QStringLiteral("large"), project});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("işlem iptal edildi"))) << r.out.toStdString();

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

    db::Connection c(project);
    // Every numbered, undisputed parcel has its first page; the large register ends on a full volume.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL P WHERE CILT IS NOT NULL AND NOT EXISTS "
                                      "(SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) AND NOT EXISTS "
                                      "(SELECT 1 FROM KUTUK_B K WHERE K.PARSEL_ID = P.ID)"))
                  .toInt(),
              0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SAYFA % 100 FROM KUTUK_B ORDER BY ID DESC LIMIT 1")).toInt(), 0);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK_K")).toInt(), 0);

    r = runCli({QStringLiteral("register"), QStringLiteral("middle"), project});
    EXPECT_EQ(r.exitCode, 2);
    r = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("register large|small|blank-pages|link PROJE")));
}
