// "Malik Oku (Excel)": persons from the first sheet of an .xls workbook written by python3-xlwt.
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/PersonWorkbook.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::db::Connection;

namespace {

class PersonWorkbookTest : public ::testing::Test {
protected:
    // SetUp writes fresh fixture workbooks into the temporary directory by running the Python
    // writer. It allows the writer 60 seconds and prints its stderr when it fails, so each test
    // starts from new files and a new project.
    void SetUp() override
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {orv::test::sourcePath(QStringLiteral("data/scripts/write_kisi_xls.py")), QStringLiteral("fixtures"), dir.path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        project = dir.filePath(QStringLiteral("koy.tkdb"));
        // The project gets one settlement, whose village and district make the default address
        // "YENİKÖY / POLATLI", and one earlier person. The tests treat that person as the baseline
        // count of 1.
        Connection c(project, Connection::Mode::ReadWriteCreate);
        orv::db::schema::createSchema(c);
        c.execute(QStringLiteral("INSERT INTO YERLESIM (IL, ILCE, MAH_KOY) VALUES (?, ?, ?)"),
                  {QStringLiteral("ANKARA"), QStringLiteral("POLATLI"), QStringLiteral("YENİKÖY")});
        c.execute(QStringLiteral("INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD, BABAAD) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("99999999999"), QStringLiteral("ESKİ"), QStringLiteral("KİŞİ"), QStringLiteral("BABA")});
    }

    QString xls(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Columns follow personWorkbookColumns() order, so index 11 is the address and 12 the last
    // column. NULL prints as "<null>" to keep it apart from an empty text. KISI_ID > 1 leaves out
    // the person with id 1.
    std::vector<QStringList> persons(Connection& c) const
    {
        std::vector<QStringList> out;
        c.forEach(QStringLiteral("SELECT %1 FROM KISI WHERE KISI_ID > 1 ORDER BY KISI_ID").arg(personWorkbookColumns().join(QLatin1Char(','))),
                  {}, [&](orv::db::Statement& st) {
                      QStringList row;
                      for (int i = 0; i < personWorkbookColumns().size(); ++i)
                          row << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
                      out.push_back(row);
                  });
        return out;
    }

    QTemporaryDir dir;
    QString project;
    // The messenger records every text shown, so tests can check what the user was told.
    orv::RecordingMessenger messenger;
    orv::NullProgress progress;
};

TEST_F(PersonWorkbookTest, CellsAsTextsDuplicatesLeftOutDefaultAddress)
{
    // The workbook's SHA-256 is compared again at the end, so the import must only read the file.
    const QByteArray before = [&] {
        QFile f(xls("kisiler.xls"));
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }();
    Connection c(project);
    // Three rows are added. A row whose TC number is already taken is refused with a message
    // naming its holder, both in the result and through the messenger.
    const PersonImportResult r = importPersonWorkbook(c, xls("kisiler.xls"), messenger, progress);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.added, 3);
    const QString taken = QStringLiteral("Bu TC Kimlik No Daha Önce ŞÜKRÜ IŞIK İSMAİL adına kaydedilmiştir.");
    EXPECT_EQ(r.refused, QStringList{taken});
    EXPECT_TRUE(messenger.texts().contains(taken));
    const auto rows = persons(c);
    ASSERT_EQ(rows.size(), 3u);
    const QString address = QStringLiteral("YENİKÖY / POLATLI");
    // Integral numbers without decimals, a date cell as dd/MM/yyyy.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("12345678901"), QStringLiteral("ŞÜKRÜ"), QStringLiteral("IŞIK"),
                                    QStringLiteral("İSMAİL"), QStringLiteral("Erkek"), QStringLiteral("TC"),
                                    QStringLiteral("MERKEZ"), QStringLiteral("12"), QStringLiteral("34"),
                                    QStringLiteral("01/02/1950"), QStringLiteral("3125551234"), address,
                                    QStringLiteral("<null>")}));
    // A row of empty cells is still a person.
    EXPECT_EQ(rows[1][1], QString());
    EXPECT_EQ(rows[1][11], address);
    // Texts stay as written.
    EXPECT_EQ(rows[2][7], QStringLiteral("007"));
    EXPECT_EQ(rows[2][8], QStringLiteral("1,5"));
    EXPECT_EQ(rows[2][9], QStringLiteral("03/04/1960"));
    EXPECT_EQ(rows[2][10], QStringLiteral("0312"));
    EXPECT_EQ(rows[2][11], QStringLiteral("SOKAK 1"));
    EXPECT_FALSE(rows[2][12].isEmpty());
    EXPECT_NE(rows[2][12], QStringLiteral("<null>"));
    // The import fills KISI only; no ownership rows are written.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt(), 0);
    QFile f(xls("kisiler.xls"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
}

TEST_F(PersonWorkbookTest, RefusedSheetsChangeNothing)
{
    struct Case {
        const char* file;
        const char* messageStart;
    };
    const Case cases[] = {
        {"dar.xls", "Excel dosyasının ilk sayfasında A-M arası 13 sütun yok: "},
        {"bos.xls", "Excel dosyasının ilk sayfasında kişi satırı yok: "},
        {"yok.xls", "Excel dosyası okunamadı: "},
        {"kotu_tarih.xls", "Satır 3: "},
    };
    // Each case opens the project anew. KISI staying at 1 shows that a refused sheet writes
    // nothing, even kotu_tarih.xls, which is refused only at its row 3.
    for (const Case& k : cases) {
        messenger.clear();
        Connection c(project);
        const PersonImportResult r = importPersonWorkbook(c, xls(k.file), messenger, progress);
        EXPECT_FALSE(r.ok) << k.file;
        ASSERT_FALSE(messenger.texts().isEmpty()) << k.file;
        EXPECT_TRUE(messenger.texts().last().startsWith(QString::fromUtf8(k.messageStart)))
            << k.file << ": " << messenger.texts().last().toStdString();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 1) << k.file;
    }
}

// A workbook that makes freexl read past a buffer while it opens the file (a fuzzing finding) is
// read in the child process and refused there; this process carries on.
TEST_F(PersonWorkbookTest, DamagedWorkbookRefusedByTheReadingChild)
{
    // The refusal message begins with the file's name, not its full path.
    const PersonSheet sheet = readPersonWorkbook(orv::test::sourcePath(QStringLiteral("tests/data/xls/freexl-stack-overread.xls")));
    EXPECT_FALSE(sheet.ok);
    EXPECT_TRUE(sheet.rows.empty());
    EXPECT_TRUE(sheet.message.startsWith(QStringLiteral("Excel dosyası okunamadı: freexl-stack-overread.xls")))
        << sheet.message.toStdString();
}

TEST_F(PersonWorkbookTest, CancelledRunWritesNothing)
{
    class CancelAfterOne : public orv::NullProgress {
    public:
        // Cancels once progress reaches 1, so the import gets past its first step before it stops.
        // KISI staying at 1 then shows that nothing of the stopped run remains.
        bool cancelled() const override { return value() >= 1; }
    } cancel;
    Connection c(project);
    EXPECT_FALSE(importPersonWorkbook(c, xls("kisiler.xls"), messenger, cancel).ok);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 1);
}

TEST_F(PersonWorkbookTest, NoticeAndCommandLine)
{
    // The notice puts the given directory, trailing slash included, straight before kisi.xls.
    EXPECT_EQ(personWorkbookNotice(QStringLiteral("/opt/orvanta/")),
              QStringLiteral("DİKKAT!!! Kişi bilgileri /opt/orvanta/kisi.xls örneğinde olduğu gibi girilmelidir"));
    const auto ok = orv::test::runCli({QStringLiteral("import-persons"), project, xls("kisiler.xls")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    // The success count may reach either output stream, so both are searched.
    EXPECT_TRUE(ok.out.contains(QStringLiteral("3 kişi aktarıldı.")) || ok.err.contains(QStringLiteral("3 kişi aktarıldı.")))
        << ok.out.toStdString() << ok.err.toStdString();
    const auto bad = orv::test::runCli({QStringLiteral("import-persons"), project, xls("dar.xls")});
    EXPECT_NE(bad.exitCode, 0);
    // A missing workbook argument gives exit code 2, which keeps it apart from the non-zero code
    // of a refused sheet.
    EXPECT_EQ(orv::test::runCli({QStringLiteral("import-persons"), project}).exitCode, 2);
    // The shipped sample is a workbook this import reads.
    const PersonSheet sample = readPersonWorkbook(orv::test::binPath(QStringLiteral("kisi.xls")));
    // The sample reached through binPath must read with exactly two person rows.
    EXPECT_TRUE(sample.ok) << sample.message.toStdString();
    EXPECT_EQ(sample.rows.size(), 2u);
}

} // namespace
