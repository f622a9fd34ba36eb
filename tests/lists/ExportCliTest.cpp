// "orvanta-cli export" of the ready lists.
#include "db/Connection.h"
#include "db/Schema.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::test::runCli;

namespace {

// Builds a new project file inside dir and returns its path, so the file lasts only as long as the
// QTemporaryDir. It holds two persons: one with every column filled, including an identity number
// with a leading zero and an address with a semicolon, and one that is mostly NULL.
QString makeProject(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("koy.tkdb"));
    orv::db::Connection db(path, orv::db::Connection::Mode::ReadWriteCreate);
    orv::db::schema::createSchema(db);
    // The semicolon in "Köy; Merkez" and the ISO death date come back in the SYLK checks as a
    // doubled semicolon and as day/month/year.
    db.execScript(QStringLiteral(
        "INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, CILT, SAYFA, DOGUM_TRH, ADRES, OLM_TRH) VALUES "
        "('01234567890', 'İSMAİL', 'KAYA', 'ALİ', 'E', '12', '34', '1950', 'Köy; Merkez', '2001-02-03'),"
        "(NULL, 'ÇETİN', 'ŞEN', 'VELİ', 'E', NULL, NULL, NULL, NULL, NULL);"));
    return path;
}

// Returns an empty array when the file cannot be opened, so a missing output fails the content
// checks instead of aborting the test.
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
    // ASSERT stops the test here so the file checks never run against a failed export, and it
    // prints stderr for the failure.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The row count printed on stdout must match the two persons inserted by makeProject.
    EXPECT_TRUE(r.out.contains(QStringLiteral("(2 satır)"))) << r.out.toStdString();
    const QByteArray slk = readAll(out + QStringLiteral(".slk"));
    // Titles, then the rows ordered by name: the identity number keeps its leading zero as text.
    EXPECT_TRUE(slk.startsWith("ID;PCALCOOO32\r\nC;Y1;X1;K\"TC_KIMLIK_NO\"\r\nC;Y1;X2;K\"AD\"\r\n"));
    // In Turkish order Ç comes before İ (a byte order would put it after).
    EXPECT_TRUE(slk.contains("C;Y2;X2;K\"ÇETİN\"\r\nC;Y2;X3;K\"ŞEN\"\r\n"));
    // The first row is titles and ÇETİN sorts first, so İSMAİL is Y3. Its identity number in X1
    // stays a quoted K value and keeps its leading zero.
    EXPECT_TRUE(slk.contains("C;Y3;X1;K\"01234567890\"\r\nC;Y3;X2;K\"İSMAİL\"\r\n"));
    EXPECT_TRUE(slk.contains("C;Y3;X8;K\"12\"\r\n"));
    // The death date 2001-02-03 is written day first, as 03/02/2001.
    EXPECT_TRUE(slk.contains("C;Y3;X12;K\"Köy;; Merkez\"\r\nC;Y3;X13;K\"03/02/2001\"\r\n"));
    // The file must end with the "E" record and CRLF.
    EXPECT_TRUE(slk.endsWith("E\r\n"));
}

TEST(ExportCli, FormatFromTheNameAndErrors)
{
    orv::test::TempHome home;
    QTemporaryDir dir;
    const QString project = makeProject(dir);
    const QString html = dir.filePath(QStringLiteral("kisiler.HTML"));
    const QString bare = dir.filePath(QStringLiteral("bos.tkdb"));
    // This file has only table T and no schema, so exporting from it makes the engine fail on a
    // missing table.
    orv::db::Connection(bare, orv::db::Connection::Mode::ReadWriteCreate).execScript(QStringLiteral("CREATE TABLE T (X INTEGER)"));
    // No --format is given, so the format comes from the upper-case ".HTML" extension, and the
    // list is named by its title, which becomes the page title.
    EXPECT_EQ(runCli({QStringLiteral("export"), project, QStringLiteral("Kişi Listesi"), QStringLiteral("--out"), html}).exitCode, 0);
    EXPECT_TRUE(readAll(html).contains("<title>Kişi Listesi</title>"));

    struct Case {
        QStringList args;
        int exitCode;
        const char* inErr;
    };
    // Exit code 2 marks refused arguments (unknown list, unknown format, no --out). Exit code 1
    // marks a failure while running (missing table, missing project file).
    const Case cases[] = {
        {{QStringLiteral("export"), project, QStringLiteral("yok"), QStringLiteral("--out"), html}, 2, "Bilinmeyen liste"},
        {{QStringLiteral("export"), project, QStringLiteral("kisi"), QStringLiteral("--format"), QStringLiteral("pdf"),
          QStringLiteral("--out"), html}, 2, "Bilinmeyen biçim"},
        {{QStringLiteral("export"), project, QStringLiteral("kisi")}, 2, "--out"},
        // A file without the posting table: the engine's message.
        {{QStringLiteral("export"), bare, QStringLiteral("aski"), QStringLiteral("--out"), html}, 1, "ASKI"},
        {{QStringLiteral("export"), dir.filePath(QStringLiteral("yok.tkdb")), QStringLiteral("kisi"),
          QStringLiteral("--out"), html}, 1, "Proje dosyası bulunamadı"},
    };
    for (const Case& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        // Only a piece of stderr is matched, so the rest of the message wording can change freely.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
    }
}
