// `orvanta-cli print`: a registered layout printed from a project to PDF or to the page dump.
#include "db/Connection.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test gets a temporary home with project p.tkdb holding a minimal PARSEL table. 101/2 is
// inserted before 101/1, so the printed order can only come from sorting.
class CliPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = home.file(QStringLiteral("p.tkdb"));
        orv::db::Connection conn(project, orv::db::Connection::Mode::ReadWriteCreate);
        conn.execScript(QStringLiteral("CREATE TABLE PARSEL(PARSEL_ID INTEGER PRIMARY KEY, ADA INTEGER, PARSEL INTEGER,"
                                       " NITELIK TEXT, YUZOLCUM DOUBLE);"));
        // The three inserts go in one transaction, committed before the connection closes and
        // before the command line opens the file.
        orv::db::Transaction tx(conn);
        const char* sql = "INSERT INTO PARSEL(ADA, PARSEL, NITELIK, YUZOLCUM) VALUES(?, ?, ?, ?)";
        conn.execute(QString::fromLatin1(sql), {101, 2, QStringLiteral("Tarla"), 1234.5});
        conn.execute(QString::fromLatin1(sql), {101, 1, QStringLiteral("Bağ"), 0.0});
        conn.execute(QString::fromLatin1(sql), {102, 1, QStringLiteral("Çayır ve ağıl"), 20500.125});
        tx.commit();
    }
    // Returns an empty string when the file cannot be opened, so a missing dump fails the contains
    // checks instead of stopping the test.
    QString readText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    orv::test::TempHome home;
    QString project;
};

// The lowercase layout name "rpparsel" prints as the other tests' "RPPARSEL" does. One run writes
// both a PDF and a page dump.
TEST_F(CliPrint, WritesPdfAndDump)
{
    const QString pdf = home.file(QStringLiteral("out.pdf"));
    const QString dump = home.file(QStringLiteral("out.txt"));
    const auto r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("rpparsel"), project, QStringLiteral("--pdf"),
                                      pdf, QStringLiteral("--dump"), dump});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    const QString text = readText(dump);
    // The dump quotes each printed text. 1234.5 prints as "1.234,50", and 20500.125 as "20.500,12"
    // (half to even at two decimals). The footer counts all 3 rows.
    for (const char* want : {"\"PARSEL LİSTESİ\"", "\"Ada 101\"", "\"Ada 102\"", "\"1.234,50\"", "\"0,00\"",
                             "\"20.500,12\"", "\"Çayır ve ağıl\"", "\"Toplam 3 parsel\"", "\"Sayfa 1 / 1\""})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want;
    // Rows in block and parcel order.
    EXPECT_LT(text.indexOf(QStringLiteral("\"Bağ\"")), text.indexOf(QStringLiteral("\"Tarla\"")));
}

// "--option ADA=102" keeps only block 102 in the list.
TEST_F(CliPrint, OptionLimitsTheListToOneBlock)
{
    const QString dump = home.file(QStringLiteral("ada.txt"));
    const auto r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("RPPARSEL"), project, QStringLiteral("--dump"),
                                      dump, QStringLiteral("--option"), QStringLiteral("ADA=102")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = readText(dump);
    EXPECT_TRUE(text.contains(QStringLiteral("\"Ada 102\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("\"Ada 101\"")));
}

// Usage errors exit with 2: an unknown layout (the message also lists known names such as
// RPPARSEL), no output option at all, and an option without "=".
TEST_F(CliPrint, BadWordsAreUsageErrors)
{
    auto r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("YOKRAPOR"), project, QStringLiteral("--pdf"),
                                home.file(QStringLiteral("x.pdf"))});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Bilinmeyen rapor: YOKRAPOR"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("RPPARSEL"))) << r.err.toStdString();
    r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("RPPARSEL"), project});
    EXPECT_EQ(r.exitCode, 2);
    r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("RPPARSEL"), project, QStringLiteral("--dump"),
                           home.file(QStringLiteral("x.txt")), QStringLiteral("--option"), QStringLiteral("ADA")});
    EXPECT_EQ(r.exitCode, 2);
}

// Failures while running exit with 1 rather than 2: a missing project file, and a project that has
// no PARSEL table.
TEST_F(CliPrint, MissingProjectOrTableIsAReportedFailure)
{
    auto r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("RPPARSEL"), home.file(QStringLiteral("yok.tkdb")),
                                QStringLiteral("--dump"), home.file(QStringLiteral("x.txt"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Proje dosyası bulunamadı")));
    const QString empty = home.file(QStringLiteral("bos.tkdb"));
    {
        // The connection is scoped so that the file is closed before the command line opens it.
        orv::db::Connection conn(empty, orv::db::Connection::Mode::ReadWriteCreate);
        conn.execScript(QStringLiteral("CREATE TABLE X(A INTEGER);"));
    }
    r = orv::test::runCli({QStringLiteral("print"), QStringLiteral("RPPARSEL"), empty, QStringLiteral("--pdf"),
                           home.file(QStringLiteral("x.pdf"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Rapor hazırlanamadı"))) << r.err.toStdString();
}

} // namespace
