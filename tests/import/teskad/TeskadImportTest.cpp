// The TESKAD register import on small SQLite sources written here, member by member.
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/source/SourceDatabase.h"
#include "import/teskad/TeskadImport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer;
using orv::RecordingMessenger;
using orv::db::Connection;

namespace {

// A TESKAD register database as the package writes it (its spellings, its Turkish column names).
class TeskadSource {
public:
    // m_path is declared before m_c, so it is initialised first. The constructor creates all seven
    // tables, with the Turkish column names quoted.
    explicit TeskadSource(const QString& path) : m_path(path), m_c(path, Connection::Mode::ReadWriteCreate)
    {
        m_c.execScript(QStringLiteral(
            "CREATE TABLE Parsel (Tasno LONG, Ada LONG, Parsel LONG, Pafta VARCHAR(20), Cinsi VARCHAR(50), Hk VARCHAR(10), "
            "M2 VARCHAR(4), DM2 VARCHAR(2), Alan DOUBLE, Mevki VARCHAR(50), Mahalle VARCHAR(50), Koy VARCHAR(50), "
            "Il VARCHAR(30), Ilce VARCHAR(30));"
            "CREATE TABLE Kutuk (Tasno LONG, Cilt LONG, Sayfa LONG, Tarih VARCHAR(10));"
            "CREATE TABLE Malik (Tasno LONG, Sno LONG, \"Adı\" VARCHAR(50), \"Soyadı\" VARCHAR(50), Baba VARCHAR(50), "
            "Pay VARCHAR(20), NufYer VARCHAR(50), Cilt VARCHAR(5), Sayfa VARCHAR(5), Dogumtarihi VARCHAR(10), Uyruk VARCHAR(5));"
            "CREATE TABLE Beyanlar (Tasno LONG, Hak VARCHAR(250));"
            "CREATE TABLE Serhler (Tasno LONG, Hak VARCHAR(250));"
            "CREATE TABLE Haklar (Tasno LONG, Hak VARCHAR(250));"
            "CREATE TABLE Rehinler (Tasno LONG, Harf VARCHAR(1), Mahiyet VARCHAR(50), Adsoyad VARCHAR(100), Miktar DOUBLE, "
            "Faiz DOUBLE, Derece LONG, Muddet VARCHAR(20), Tarih VARCHAR(20), \"No\" LONG, \"Not\" VARCHAR(100));"));
    }

    // The defaults give Hk "1", Alan 12345.5 and M2 "2345". Pafta becomes "P" plus the block
    // number and Mevki becomes "Mevki" plus Tasno.
    void parcel(int tasno, int ada, int parsel, const QVariant& hk = QStringLiteral("1"), double alan = 12345.5,
                const QVariant& m2 = QStringLiteral("2345"))
    {
        m_c.execute(QStringLiteral("INSERT INTO Parsel VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    {tasno, ada, parsel, QStringLiteral("P%1").arg(ada), QStringLiteral("TARLA"), hk, m2,
                     QStringLiteral("50"), alan, QStringLiteral("Mevki%1").arg(tasno), QStringLiteral("MERKEZ"),
                     QStringLiteral("KÖY"), QStringLiteral("ANKARA"), QStringLiteral("POLATLI")});
    }
    // The default date "01/02/2003" is what later shows up as EDN_TRH.
    void volume(int tasno, const QVariant& cilt, const QVariant& sayfa, const QString& tarih = QStringLiteral("01/02/2003"))
    {
        m_c.execute(QStringLiteral("INSERT INTO Kutuk VALUES (?,?,?,?)"), {tasno, cilt, sayfa, tarih});
    }
    // `count` owners named A1…An, in reverse Sno order in the file.
    void owners(int tasno, int count, const QString& pay = QStringLiteral("1/2"))
    {
        // Counts down from count to 1, so a correct import must re-sort by Sno to give A1, A2, …
        // on the page.
        for (int i = count; i >= 1; --i)
            owner(tasno, i, QStringLiteral("A%1").arg(i), QStringLiteral("S%1").arg(i), QStringLiteral("B%1").arg(i), pay);
    }
    void owner(int tasno, int sno, const QVariant& ad, const QVariant& soyad, const QVariant& baba, const QVariant& pay)
    {
        // NufYer, Cilt, Sayfa, Dogumtarihi and Uyruk are fixed. They come back as "12/34 POLATLI
        // TC 1950" in the WithPages test.
        m_c.execute(QStringLiteral("INSERT INTO Malik VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                    {tasno, sno, ad, soyad, baba, pay, QStringLiteral("POLATLI"), QStringLiteral("12"),
                     QStringLiteral("34"), QStringLiteral("1950"), QStringLiteral("TC")});
    }
    void text(const char* table, int tasno, const QString& hak)
    {
        // The table name is formatted into the statement text; only Tasno and the text are bound.
        m_c.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(QString::fromLatin1(table)), {tasno, hak});
    }
    void pledge(int tasno, const QVariant& tarih)
    {
        // Every pledge carries Miktar 1000.5, Derece 1 and No 77; only Tasno and the date vary.
        m_c.execute(QStringLiteral("INSERT INTO Rehinler VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                    {tasno, QStringLiteral("A"), QStringLiteral("İpotek"), QStringLiteral("ZİRAAT BANKASI"), 1000.5, 12.0,
                     1, QStringLiteral("5 YIL"), tarih, 77, QStringLiteral("not")});
    }
    // Gives tests the connection so they can bulk-insert rows with recursive CTE scripts.
    Connection& db() { return m_c; }
    QString path() const { return m_path; }

private:
    QString m_path;
    Connection m_c;
};

QByteArray digest(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class TeskadImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh project with the full schema for each test.
        project.open(dir.filePath(QStringLiteral("proje.tkdb")), Connection::Mode::ReadWriteCreate);
        orv::db::schema::createSchema(project);
        // Seeds the project: YERLESIM with X/Y/Z, plus one HAKLAR row and one REHINLER row for
        // parcel 1. Later tests check that WithPages replaces YERLESIM, that PagesOnly keeps "X",
        // and that the seeded rights and pledge do not survive into KUTUK_HAKLAR or
        // KUTUK_REHINLER.
        project.execScript(QStringLiteral("INSERT INTO YERLESIM (IL, ILCE, MAH_KOY) VALUES ('X', 'Y', 'Z');"
                                          "INSERT INTO HAKLAR (PARSEL_ID, HAKLAR) VALUES (1, 'projenin hakkı');"
                                          "INSERT INTO REHINLER (PARSEL_ID, HARF) VALUES (1, 'Z');"));
        source = std::make_unique<TeskadSource>(dir.filePath(QStringLiteral("teskad.db")));
    }

    // Every run leaves the source's bytes as they were.
    TeskadResult run(TeskadMember member)
    {
        // The reader is scoped so it is closed before the second hash, which then covers the file
        // as left on disk.
        const QByteArray before = digest(source->path());
        TeskadResult r;
        {
            SqliteSource s(source->path());
            orv::NullProgress progress;
            r = importTeskad(project, s, member, messenger, progress);
        }
        EXPECT_EQ(digest(source->path()), before);
        return r;
    }

    // "ID PARSEL_ID CILT SAYFA MABAAT K_PARSEL_ID" of every page.
    QStringList pages(const QString& extra = QString())
    {
        QStringList out;
        // Reads six fixed columns plus any extras asked for, ordered by ID. NULL prints as "-", so
        // a value and a missing value can be told apart.
        project.forEach(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, MABAAT, K_PARSEL_ID%1 FROM KUTUK_B ORDER BY ID")
                            .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra),
                        {}, [&](orv::db::Statement& st) {
                            QStringList f;
                            for (int i = 0; i < st.columnCount(); ++i)
                                f << (st.isNull(i) ? QStringLiteral("-") : st.text(i));
                            out << f.join(QLatin1Char(' '));
                        });
        return out;
    }
    int count(const QString& sql) { return project.scalar(sql).toInt(); }

    // Declared first, so the temporary directory is built before the project connection and
    // outlives it.
    QTemporaryDir dir;
    Connection project;
    std::unique_ptr<TeskadSource> source;
    // Records every message; ReRunAsksAndNoKeepsEverything clears it and sets its default answer
    // to drive the re-create question.
    RecordingMessenger messenger{true};
};

} // namespace

TEST(TeskadRules, ContinuationKeysAndPledgeDates)
{
    struct KeyCase {
        qint64 id;
        int page;
        qint64 key;
    };
    // For id 57, page 2 gives 57001 and page 3 gives 57002, so each further page counts up by one.
    // Page 1 has no continuation and gives -1.
    for (const auto& c : {KeyCase{57, 2, 57001}, KeyCase{57, 3, 57002}, KeyCase{1, 12, 10011}, KeyCase{57, 1, -1}})
        EXPECT_EQ(teskadContinuationKey(c.id, c.page), c.key) << c.id << " " << c.page;

    struct DateCase {
        QVariant in;
        std::optional<QString> out;
    };
    // Day and month are padded to two digits, and dots, ISO dates and a trailing time are
    // accepted. NULL and blank give an empty string; an impossible date such as 31/02 and free
    // text give nullopt.
    const std::vector<DateCase> dates{
        {QStringLiteral("05/03/2001"), QStringLiteral("05/03/2001")}, {QStringLiteral("5/3/2001"), QStringLiteral("05/03/2001")},
        {QStringLiteral("5.3.2001"), QStringLiteral("05/03/2001")},   {QStringLiteral("2001-03-05"), QStringLiteral("05/03/2001")},
        {QStringLiteral("2001-03-05 00:00:00"), QStringLiteral("05/03/2001")},
        {QVariant(), QString()},  {QStringLiteral("  "), QString()},
        {QStringLiteral("31/02/2001"), std::nullopt}, {QStringLiteral("bilinmiyor"), std::nullopt}};
    for (const auto& d : dates)
        EXPECT_EQ(teskadPledgeDate(d.in), d.out) << d.in.toString().toStdString();
}

TEST_F(TeskadImportTest, WithPagesSplitsOwnersSeparatesVolumesFillsAndChains)
{
    // Stored out of order: numbering goes by block and parcel.
    source->parcel(10, 101, 2);
    // Tasno 11 is block 101 parcel 1, so although it is stored second it becomes page ID 1. Its Hk
    // "-" appears as "-" in the Ha column.
    source->parcel(11, 101, 1, QStringLiteral("-"));
    // No Hk and no M2, with area 0. This parcel's page shows "-" for m and 0.0 for YUZOLCUM.
    source->parcel(12, 102, 1, QVariant(), 0, QVariant());
    source->volume(10, 1, 5);
    source->volume(11, 1, 4);
    source->volume(12, 2, 1);
    // With 31 owners, parcel 10 needs two pages: 30 go on the first and A31 on the continuation
    // 2001. Parcel 11's 30 owners fit on one page.
    source->owners(10, 31);
    source->owners(11, 30);
    source->owners(12, 1, QStringLiteral("TAM"));
    const QByteArray before = digest(source->path());

    const auto r = run(TeskadMember::WithPages);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(r.parcels, 3);
    const QStringList p = pages(QStringLiteral("ADA, PARSEL, NITELIK, Ha, m, YUZOLCUM, EDN_TRH"));
    // 104 rows: four in volume 1 (pages 4, 5, 6 and the 99999 row), then volume 2's page 1 and
    // filler pages 2 to 100, 1 + 99 of them.
    ASSERT_EQ(p.size(), 104);
    // The first page of each volume, here p[0] and p[4], has 99999 in K_PARSEL_ID. Later pages
    // carry the PARSEL_ID of the page before them.
    EXPECT_EQ(p[0], QStringLiteral("1 1 1 4 - 99999 101 1 TARLA - 2345 12345.5 01/02/2003"));
    EXPECT_EQ(p[1], QStringLiteral("2 2 1 5 6 1 101 2 TARLA -1- 2345 12345.5 01/02/2003"));
    // The inner last page: identification without nature and area texts, no continuation.
    EXPECT_EQ(p[2], QStringLiteral("3 2001 1 6 - 2 101 2 - - - 12345.5 01/02/2003"));
    EXPECT_EQ(p[3], QStringLiteral("4 99999 - - - 2001 - - - - - - -"));
    EXPECT_EQ(p[4], QStringLiteral("5 3 2 1 - 99999 102 1 TARLA - - 0.0 01/02/2003"));
    EXPECT_EQ(p[5], QStringLiteral("6 66666 2 2 - 3 - - - - - - -"));
    // The last blank page is chained too.
    EXPECT_EQ(p[103], QStringLiteral("104 66666 2 100 - 66666 - - - - - - -"));

    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID = 1")), 30);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID = 2")), 30);
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT AD FROM MALIK_B WHERE KUTUK_ID = 2001")).toString(), QStringLiteral("A31"));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT group_concat(AD) FROM (SELECT AD FROM MALIK_B WHERE KUTUK_ID = 1 "
                                            "ORDER BY ID LIMIT 3)")).toString(),
              QStringLiteral("A1,A2,A3"));
    // KUTUK_ID 3 is parcel 12's page. HANEKUTUK joins the owner's Cilt and Sayfa with a slash.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT HANEKUTUK || ' ' || NUF_KAY_YER || ' ' || UYRUK || ' ' || DOGUM_TRH "
                                            "FROM MALIK_B WHERE KUTUK_ID = 3")).toString(),
              QStringLiteral("12/34 POLATLI TC 1950"));
    // The seeded X/Y replaced by the source's Il and Ilce.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT IL || '/' || ILCE FROM YERLESIM")).toString(), QStringLiteral("ANKARA/POLATLI"));
    EXPECT_EQ(messenger.texts(), (QStringList{QStringLiteral("Aktarım Tamamlandı!!!"), QStringLiteral("Ha Düzenlendi!!!")}));
    EXPECT_EQ(digest(source->path()), before);
}

TEST_F(TeskadImportTest, OwnerTextsFollowTheFourRules)
{
    source->parcel(1, 1, 1);
    source->volume(1, 1, 1);
    struct Case {
        QVariant ad, soyad, baba, pay;
        QString text;
    };
    // The expected texts, case by case: the name is trimmed; a "." father is printed when the
    // share is not TAM; a TAM share is dropped but leaves its trailing space; a "." father with
    // TAM gives the bare name; HAZİNE with "." surname and father gives the name alone; NULL
    // surname, father and share leave only the spaces and colons.
    const std::vector<Case> cases{
        {QStringLiteral(" ALİ "), QStringLiteral("VELİ"), QStringLiteral("HASAN"), QStringLiteral("1/2"), QStringLiteral("ALİ VELİ : HASAN 1/2")},
        {QStringLiteral("ALİ"), QStringLiteral("VELİ"), QStringLiteral("."), QStringLiteral("1/2"), QStringLiteral("ALİ VELİ : . 1/2")},
        {QStringLiteral("ALİ"), QStringLiteral("VELİ"), QStringLiteral("HASAN"), QStringLiteral("TAM"), QStringLiteral("ALİ VELİ : HASAN ")},
        {QStringLiteral("ALİ"), QStringLiteral("VELİ"), QStringLiteral("."), QStringLiteral("TAM"), QStringLiteral("ALİ VELİ")},
        {QStringLiteral("HAZİNE"), QStringLiteral("."), QStringLiteral("."), QStringLiteral("TAM"), QStringLiteral("HAZİNE")},
        {QStringLiteral("ALİ"), QVariant(), QVariant(), QVariant(), QStringLiteral("ALİ  :  ")},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        source->owner(1, static_cast<int>(i) + 1, cases[i].ad, cases[i].soyad, cases[i].baba, cases[i].pay);
    // A blank name means no owner row is written, so only the six cases appear.
    source->owner(1, 99, QStringLiteral(" "), QStringLiteral("BOŞ"), QString(), QStringLiteral("TAM")); // no name: left out
    ASSERT_TRUE(run(TeskadMember::WithPages).ok);
    QStringList texts;
    project.forEach(QStringLiteral("SELECT MALIK FROM MALIK_B ORDER BY ID"), {}, [&](orv::db::Statement& st) { texts << st.text(0); });
    ASSERT_EQ(texts.size(), static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(texts[static_cast<int>(i)], cases[i].text) << i;
}

TEST_F(TeskadImportTest, SecondPageKeysNeverTakeAnotherParcelsKey)
{
    // 1,001 parcels: the second page of parcel 1 would be 1001, the key of parcel 1001's page.
    source->db().execScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) "
        "INSERT INTO Parsel (Tasno, Ada, Parsel) SELECT i, 1, i FROM n;"
        "INSERT INTO Kutuk (Tasno, Cilt, Sayfa) SELECT Tasno, 1, Parsel * 2 FROM Parsel;"
        "INSERT INTO Malik (Tasno, Sno, \"Adı\") SELECT Tasno, 1, 'TEK' FROM Parsel WHERE Tasno > 1;"));
    // Parcel 1 gets 31 owners and so a second page. Every other parcel has the single owner 'TEK'
    // and one page.
    source->owners(1, 31);
    ASSERT_TRUE(run(TeskadMember::WithPages).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID = 1001")), 1);
    // The second page of parcel 1 is page row ID 2. Its PARSEL_ID is 100000, not 1001, because
    // 1001 already belongs to parcel 1001.
    EXPECT_EQ(count(QStringLiteral("SELECT PARSEL_ID FROM KUTUK_B WHERE ID = 2")), 100000);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID = 100000")), 1);
    // Parcel 1001 keeps exactly one page with its one owner, so no row collides with it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KUTUK_B WHERE PARSEL_ID = 1001")), 1);
}

TEST_F(TeskadImportTest, RightsPairRowByRowAndSideTablesStartEmpty)
{
    source->parcel(1, 1, 1);
    source->parcel(2, 1, 2);
    source->volume(1, 1, 1);
    source->volume(2, 1, 2);
    source->text("Beyanlar", 1, QStringLiteral("B1"));
    source->text("Beyanlar", 1, QStringLiteral("B2"));
    source->text("Serhler", 1, QStringLiteral("S1"));
    // An empty Haklar text does not come back as a value: row 1's HAKLAR stays NULL.
    source->text("Haklar", 1, QStringLiteral(""));
    source->pledge(1, QStringLiteral("5.3.2001"));
    source->pledge(2, QStringLiteral("yok"));
    // Tasno 99 has no parcel, so this pledge is not imported.
    source->pledge(99, QStringLiteral("1/1/2000")); // no parcel
    const auto r = run(TeskadMember::WithPages);
    ASSERT_TRUE(r.ok);
    QStringList rights;
    project.forEach(QStringLiteral("SELECT PARSEL_ID, COALESCE(BEYANLAR, '-'), COALESCE(SERH, '-'), COALESCE(HAKLAR, '-') "
                                   "FROM KUTUK_HAKLAR ORDER BY ID"),
                    {}, [&](orv::db::Statement& st) {
                        rights << QStringLiteral("%1 %2 %3 %4").arg(st.text(0), st.text(1), st.text(2), st.text(3));
                    });
    // Parcel 2 has none and keeps one empty row; the project's own rights are not copied.
    EXPECT_EQ(rights, (QStringList{QStringLiteral("1 B1 S1 -"), QStringLiteral("1 B2 - -"), QStringLiteral("2 - - -")}));
    QStringList pledges;
    project.forEach(QStringLiteral("SELECT PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, DERECE, COALESCE(KAYIT_TRH, '-'), KAYIT_NO "
                                   "FROM KUTUK_REHINLER ORDER BY ID"),
                    {}, [&](orv::db::Statement& st) {
                        QStringList f;
                        for (int i = 0; i < 8; ++i)
                            f << st.text(i);
                        pledges << f.join(QLatin1Char('|'));
                    });
    // Adsoyad lands in KISI_ID and Miktar in BORC. "5.3.2001" is normalised to 05/03/2001, and
    // "yok" leaves KAYIT_TRH NULL.
    EXPECT_EQ(pledges, (QStringList{QStringLiteral("1|A|İpotek|ZİRAAT BANKASI|1000.5|1|05/03/2001|77"),
                                    QStringLiteral("2|A|İpotek|ZİRAAT BANKASI|1000.5|1|-|77")}));
    // The one unreadable date is counted in badDates and quoted in a message.
    EXPECT_EQ(r.badDates.size(), 1);
    EXPECT_TRUE(messenger.texts().join('\n').contains(QStringLiteral("\"yok\"")));
}

TEST_F(TeskadImportTest, WithoutPagesNumbersVolumesAndRollsOverInsideAParcel)
{
    // 98 single-page parcels, then one of two pages (99, 100), then one of three pages (101 to 103)
    // that starts volume 2, by block and parcel.
    source->db().execScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 98) "
        "INSERT INTO Parsel (Tasno, Ada, Parsel, Hk, M2, Alan) SELECT i, '1', CAST(i AS TEXT), '2', '0001', 20001 FROM n;"));
    // Parcel 1/99 has 31 owners and takes pages 99 and 100, which closes volume 1 exactly at 100.
    source->parcel(200, 1, 99, QStringLiteral("3"), 0);
    source->parcel(300, 2, 1);
    source->owners(200, 31);
    // 61 owners need three pages of 30. This parcel opens volume 2 at page 101, because page
    // numbers keep counting across volumes.
    source->owners(300, 61);
    const auto r = run(TeskadMember::WithoutPages);
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    const QStringList p = pages(QStringLiteral("EDN_TRH, Ha"));
    // Rows 99 and 100 are parcel 99's pages, then the separator, then volume 2 from page 101.
    EXPECT_EQ(p[0], QStringLiteral("1 1 1 1 - 99999 - -2-"));
    EXPECT_EQ(p[98], QStringLiteral("99 99 1 99 100 98 - -"));
    EXPECT_EQ(p[99], QStringLiteral("100 50991 1 100 - 99 - -"));
    EXPECT_EQ(p[100], QStringLiteral("101 99999 - - - 50991 - -"));
    EXPECT_EQ(p[101], QStringLiteral("102 100 2 101 102 99999 - -1-"));
    EXPECT_EQ(p[102], QStringLiteral("103 51001 2 102 103 100 - -"));
    EXPECT_EQ(p[103], QStringLiteral("104 51002 2 103 - 51001 - -"));
    // Volume 2 ends at page 103 and is filled through page 200: 104 rows plus 97 filler pages.
    EXPECT_EQ(p.size(), 104 + 97);
    EXPECT_TRUE(messenger.texts().contains(QStringLiteral("Ha,m Düzenlendi!!!")));
    // No Kutuk table is read, and a parcel without rights gets no empty row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KUTUK_HAKLAR")), 0);
}

TEST_F(TeskadImportTest, WithoutPagesStartsANewVolumeInsideAParcel)
{
    source->db().execScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
        "INSERT INTO Parsel (Tasno, Ada, Parsel) SELECT i, 1, i FROM n;"));
    source->parcel(500, 2, 1);
    // After 99 one-page parcels, parcel 2/1 starts on page 100, the last page of volume 1. Its
    // second page falls after the 99999 row, in volume 2 at page 101, so a parcel can span two
    // volumes.
    source->owners(500, 31);
    ASSERT_TRUE(run(TeskadMember::WithoutPages).ok);
    const QStringList p = pages();
    EXPECT_EQ(p[99], QStringLiteral("100 100 1 100 101 99"));
    EXPECT_EQ(p[100], QStringLiteral("101 99999 - - - 100"));
    EXPECT_EQ(p[101], QStringLiteral("102 51001 2 101 - 99999"));
}

TEST_F(TeskadImportTest, PagesOnlyWritesOnePagePerParcelThenFillsAndChains)
{
    source->parcel(1, 1, 1);
    source->parcel(2, 1, 2);
    source->parcel(3, 1, 3);
    source->volume(1, QStringLiteral("10"), QStringLiteral("9"));
    source->volume(2, QStringLiteral("2"), QStringLiteral("7"));
    // With no Cilt, parcel 3 gets no page, and its two owners are not imported (MALIK_B holds only
    // parcel 1's 40).
    source->volume(3, QVariant(), QStringLiteral("8")); // no volume: not read
    source->owners(1, 40);
    source->owners(3, 2);
    ASSERT_TRUE(run(TeskadMember::PagesOnly).ok);
    const QStringList p = pages(QStringLiteral("YUZOLCUM, Ha"));
    // Volumes come in numeric order, so "2" comes before "10" even though both are stored as text.
    // Volume 2's single page is followed directly by the 99999 row.
    EXPECT_EQ(p[0], QStringLiteral("1 2 2 7 - 99999 - -1-"));
    EXPECT_EQ(p[1], QStringLiteral("2 99999 - - - 2 - -"));
    EXPECT_EQ(p[2], QStringLiteral("3 1 10 9 - 99999 - -1-"));
    EXPECT_EQ(p[3], QStringLiteral("4 66666 10 10 - 1 - -"));
    // Volume 10 has page 9 and is then filled from page 10 to 100: 3 + 91 rows.
    EXPECT_EQ(p.size(), 3 + 91);
    EXPECT_EQ(p.last(), QStringLiteral("94 66666 10 100 - 66666 - -"));
    // PagesOnly writes one page per parcel, so all 40 owners stay on it with no continuation.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID = 1")), 40);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B")), 40);
    // PagesOnly leaves the seeded YERLESIM row untouched.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT IL FROM YERLESIM")).toString(), QStringLiteral("X"));
}

TEST_F(TeskadImportTest, ReRunAsksAndNoKeepsEverything)
{
    source->parcel(1, 1, 1);
    source->volume(1, 1, 1);
    source->owners(1, 2);
    ASSERT_TRUE(run(TeskadMember::WithPages).ok);
    const QStringList first = pages();
    const int owners = count(QStringLiteral("SELECT count(*) FROM MALIK_B"));

    messenger.clear();
    messenger.setDefaultAnswer(false);
    // Answering no to the re-create question makes the run fail, posts the cancel message, and
    // leaves the previous pages unchanged.
    const auto no = run(TeskadMember::WithoutPages);
    EXPECT_FALSE(no.ok);
    EXPECT_EQ(messenger.texts(), (QStringList{QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"),
                                              QStringLiteral("işlem iptal edildi")}));
    EXPECT_EQ(pages(), first);

    messenger.clear();
    messenger.setDefaultAnswer(true);
    ASSERT_TRUE(run(TeskadMember::WithPages).ok);
    EXPECT_EQ(messenger.texts().first(), QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"));
    // A yes answer re-creates the pages. They match the first run and the owner count is the same,
    // so the tables are replaced rather than appended to.
    EXPECT_EQ(pages(), first);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B")), owners);
}

TEST_F(TeskadImportTest, AFailingParcelIsSkippedAndListed)
{
    source->parcel(1, 1, 1);
    source->parcel(2, 999, 1);
    source->parcel(3, 1000, 1);
    for (int t = 1; t <= 3; ++t) {
        source->volume(t, 1, t);
        source->owners(t, 1);
    }
    // The trigger aborts any page insert with ADA 999, so parcel 2 fails while 1 and 3 go through.
    project.execScript(QStringLiteral("CREATE TRIGGER BOZUK BEFORE INSERT ON KUTUK_B WHEN NEW.ADA = 999 "
                                      "BEGIN SELECT RAISE(ABORT, 'bozuk sayfa'); END;"));
    const auto r = run(TeskadMember::WithPages);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.parcels, 2);
    ASSERT_EQ(r.skipped.size(), 1);
    // The skipped entry starts with Tasno and then block/parcel in parentheses.
    EXPECT_TRUE(r.skipped.first().startsWith(QStringLiteral("2 (999/1)"))) << r.skipped.first().toStdString();
    const QStringList p = pages();
    // Parcel 3 takes page ID 2 and chains to PARSEL_ID 1, so the failed parcel leaves no gap in
    // numbering.
    EXPECT_EQ(p[1], QStringLiteral("2 3 1 3 - 1"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MALIK_B")), 2);
    EXPECT_TRUE(messenger.texts().join('\n').contains(QStringLiteral("aktarılamadı")));
}

TEST_F(TeskadImportTest, BadSourcesAndCancelChangeNothing)
{
    source->parcel(1, 1, 1);
    source->volume(1, 1, 1);
    source->owners(1, 1);
    ASSERT_TRUE(run(TeskadMember::WithPages).ok);
    const QStringList first = pages();

    const QString bad = dir.filePath(QStringLiteral("bozuk.mdb"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir veritabanı değil");
    }
    messenger.clear();
    orv::NullProgress progress;
    // Unreadable bytes end the run with the same message openSourceDatabase gives, and nothing
    // else is posted.
    EXPECT_FALSE(importTeskadFile(project, bad, TeskadMember::WithPages, messenger, progress).ok);
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Kaynak veritabanı okunamadı: ") + bad});

    // A source without the owner table.
    const QString thin = dir.filePath(QStringLiteral("eksik.db"));
    {
        Connection c(thin, Connection::Mode::ReadWriteCreate);
        // Has Parsel and Kutuk but no Malik; the message names the missing table.
        c.execScript(QStringLiteral("CREATE TABLE Parsel (Tasno LONG); CREATE TABLE Kutuk (Tasno LONG);"));
    }
    messenger.clear();
    EXPECT_FALSE(importTeskadFile(project, thin, TeskadMember::WithPages, messenger, progress).ok);
    EXPECT_TRUE(messenger.texts().join('\n').contains(QStringLiteral("\"Malik\" tablosu bulunamadı")));

    messenger.clear();
    // Cancel is set before the run starts. The result is flagged cancelled, the earlier pages stay
    // as they were, and the cancel message is the last one posted.
    progress.requestCancel();
    const auto r = importTeskadFile(project, source->path(), TeskadMember::WithoutPages, messenger, progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(pages(), first);
    EXPECT_EQ(messenger.texts().last(), QStringLiteral("işlem iptal edildi"));
}
