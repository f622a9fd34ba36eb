// "orvanta-cli export" of the ready lists.
#include "db/Connection.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;

namespace {

QString makeProject(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("koy.tkdb"));
    orv::db::Connection db(path, orv::db::Connection::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral(
        "CREATE TABLE KISI (KISI_ID INTEGER PRIMARY KEY AUTOINCREMENT, TC_KIMLIK_NO TEXT(11), AD TEXT(50), "
        "SOYAD TEXT(50), BABAAD TEXT(50), CINSIYET INTEGER, UYRUK TEXT(50), NUF_KAY_YER TEXT(50), CILT INTEGER, "
        "SAYFA INTEGER, DOGUM_TRH TEXT(20), TEL TEXT(20), ADRES TEXT(150), OLM_TRH DATETIME);"
        "INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, CILT, SAYFA, DOGUM_TRH, ADRES, OLM_TRH) VALUES "
        "('01234567890', 'İSMAİL', 'KAYA', 'ALİ', 1, 12, 34, '1950', 'Köy; Merkez', '2001-02-03'),"
        "(NULL, 'AHMET', 'ŞEN', 'VELİ', 1, NULL, NULL, NULL, NULL, NULL);"));
    return path;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExportCli, PersonListAsSylk)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    const QString out = dir.filePath(QStringLiteral("kisiler"));
    const auto r = runCli({QStringLiteral("export"), project, QStringLiteral("kisi"), QStringLiteral("--format"),
                           QStringLiteral("slk"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(2 satır)"))) << r.out.toStdString();
    const QByteArray slk = readAll(out + QStringLiteral(".slk"));
    // Titles, then the rows ordered by name: the identity number keeps its leading zero as text.
    EXPECT_TRUE(slk.startsWith("ID;PCALCOOO32\r\nC;Y1;X1;K\"TC_KIMLIK_NO\"\r\nC;Y1;X2;K\"AD\"\r\n"));
    EXPECT_TRUE(slk.contains("C;Y2;X2;K\"AHMET\"\r\nC;Y2;X3;K\"ŞEN\"\r\n"));
    EXPECT_TRUE(slk.contains("C;Y3;X1;K\"01234567890\"\r\nC;Y3;X2;K\"İSMAİL\"\r\n"));
    EXPECT_TRUE(slk.contains("C;Y3;X8;K12\r\n"));
    EXPECT_TRUE(slk.contains("C;Y3;X12;K\"Köy;; Merkez\"\r\nC;Y3;X13;K\"03/02/2001\"\r\n"));
    EXPECT_TRUE(slk.endsWith("E\r\n"));
}

TEST(ExportCli, FormatFromTheNameAndErrors)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    const QString html = dir.filePath(QStringLiteral("kisiler.HTML"));
    EXPECT_EQ(runCli({QStringLiteral("export"), project, QStringLiteral("Kişi Listesi"), QStringLiteral("--out"), html}).exitCode, 0);
    EXPECT_TRUE(readAll(html).contains("<title>Kişi Listesi</title>"));

    struct Case {
        QStringList args;
        int exitCode;
        const char* inErr;
    };
    const Case cases[] = {
        {{QStringLiteral("export"), project, QStringLiteral("yok"), QStringLiteral("--out"), html}, 2, "Bilinmeyen liste"},
        {{QStringLiteral("export"), project, QStringLiteral("kisi"), QStringLiteral("--format"), QStringLiteral("pdf"),
          QStringLiteral("--out"), html}, 2, "Bilinmeyen biçim"},
        {{QStringLiteral("export"), project, QStringLiteral("kisi")}, 2, "--out"},
        // A project without the posting table: the engine's message.
        {{QStringLiteral("export"), project, QStringLiteral("aski"), QStringLiteral("--out"), html}, 1, "ASKI"},
        {{QStringLiteral("export"), dir.filePath(QStringLiteral("yok.tkdb")), QStringLiteral("kisi"),
          QStringLiteral("--out"), html}, 1, "Proje dosyası bulunamadı"},
    };
    for (const Case& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
    }
}
