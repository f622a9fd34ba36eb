// The preparations and the page maintenance on a small project file.
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "register/LargeRegister.h"
#include "register/PageMaintenance.h"
#include "register/SampleRegistration.h"
#include "register/SmallRegister.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::reg;
using orv::db::Connection;

namespace {

// Parcel 1 (101/1, volume 1 page 1): three owners, a joint ownership of two; parcel 2 (101/2,
// page 2): disputed, with a right and a pledge; parcel 3 (102/1, volume 2 page 3): a treasury
// owner; parcel 4: not numbered. Rights and pledges on parcels 1 and 2.
const char* const kArea =
    "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (2, 'İŞTİRAK', 0), (3, '1/2', 0.5), (4, '1/4', 0.25);"
    "INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('ERKEK', 'Oğlu'), ('KADIN', 'Kızı');"
    "INSERT INTO YERLESIM (ID, IL, ILCE, MAH_KOY, MAH) VALUES (1, 'Konya', 'Ereğli', 'Akçaköy', 'Merkez');"
    "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'Tarla');"
    "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (1, 'Kocadere');"
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, CILT, SAYFA, UYRUK) VALUES "
    "(1, 'Ali', 'Yılmaz', 'Veli', 'Erkek', '12', '34', 'TC'), (2, 'Ayşe', 'Yılmaz', 'Ali', 'KADIN', NULL, NULL, 'TC'),"
    "(3, 'Can', 'Yılmaz', 'Ali', 'ERKEK', '1', '2', 'TC'), (4, 'Maliye Hazinesi', '.', '.', NULL, NULL, NULL, NULL);"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, CILT, SAYFA, PAFTA, YUZOLCUM, Ha, m, dm, NITELIK, SOKAK_MEVKI, TESCIL_TRH) "
    "VALUES "
    "(1, 101, 1, 1, 1, 'K21', 1250.5, '-', '1250', '50', 1, 1, '2024-06-03'),"
    "(2, 101, 2, 1, 2, 'K21', 900, '-', '0900', '00', 1, 1, NULL),"
    "(3, 102, 1, 2, 3, 'K22', 20000, '-2-', '0000', '00', 1, NULL, '2024-06-04'),"
    "(4, 102, 2, NULL, NULL, 'K22', 10, '-', '0010', '00', 1, 1, NULL);"
    "INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES "
    "(1, 1, 1, 3, NULL, 0), (2, 1, 2, 2, 4, 1), (3, 1, 3, 2, 4, 1), (4, 2, 1, 1, NULL, 0), (5, 3, 4, 1, NULL, 0),"
    "(6, 4, 1, 1, NULL, 0);"
    "INSERT INTO DAVA (ID, PARSEL_ID, DOSYA_NO) VALUES (1, 2, '2024/15');"
    "INSERT INTO HAKLAR (ID, PARSEL_ID, HAKLAR, SERH, BEYANLAR) VALUES (1, 1, 'Geçit hakkı', NULL, NULL), "
    "(2, 2, 'Davalı', NULL, NULL), (3, 1, NULL, NULL, 'Beyan');"
    "INSERT INTO REHINLER (ID, PARSEL_ID, HARF, KISI_ID, BORC, KAYIT_TRH, KAYIT_NO) VALUES "
    "(1, 1, 'A', 3, 1000, '2020-05-07', 55), (2, 2, 'B', 1, 5, NULL, NULL), (3, 1, 'C', 99, 7, '1899-12-30', 8);";

// Test fixture holding one throwaway project database with the shared seed data. Members are built
// in declaration order, so the temporary directory exists before the connection opens a file
// inside it, and the connection is destroyed before the directory goes away.
struct Project {
    QTemporaryDir dir;
    Connection conn;
    // Built with true. WholeRun and most other tests need the rebuild question answered so that
    // the run goes on; the refusal test changes the answer per case with setDefaultAnswer.
    RecordingMessenger messenger{true};
    NullProgress progress;

    explicit Project(const char* extra = "")
    {
        // The schema comes first, then the shared seed, then the test's own script, so extra
        // scripts can update or delete seeded rows, for example by setting TESCIL_TRH on every
        // parcel.
        conn.open(dir.filePath(QStringLiteral("kutuk.tkdb")), Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        conn.execScript(QString::fromUtf8(kArea));
        conn.execScript(QString::fromUtf8(extra));
    }

    // The argument is pasted after FROM unchanged, so callers can pass a filter along with the
    // table, as in "MALIK_B WHERE KUTUK_ID = 1".
    int count(const QString& table) { return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // Every row of a table as text, for before/after comparisons.
    // The rows of a query, each as its cells joined by "|".
    QStringList rows(const QString& sql)
    {
        // In the expected strings below, a NULL cell shows as nothing between two bars.
        QStringList out;
        conn.forEach(sql, {}, [&](db::Statement& st) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << st.text(c);
            out << cells.join(QLatin1Char('|'));
        });
        return out;
    }
    // Ordering by the first column makes the list independent of storage order, so two dumps of
    // unchanged tables compare equal.
    QStringList dump(const QString& table) { return rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)); }
    QStringList dumpRegister()
    {
        // Each table name comes before its rows, so a table that becomes empty, or a row that
        // moves between tables, still changes the list.
        QStringList all;
        for (const char* t : {"KUTUK_B", "MALIK_B", "K_KUTUK", "MALIK_K"})
            all << QString::fromLatin1(t) << dump(QString::fromLatin1(t));
        return all;
    }
};

// Leftover rows of an earlier register, tied to parcel key 77, which no seeded parcel has. Refused
// or cancelled runs must keep these rows. After a successful run they are gone, as WholeRun's 101
// KUTUK_B rows and four MALIK_B lines show.
const char* const kPreviousRegister = "INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA) VALUES (1, 77, 9, 9);"
                                      "INSERT INTO MALIK_B (KUTUK_ID, AD) VALUES (77, 'Eski');"
                                      "INSERT INTO K_KUTUK (ID, PARSEL_ID, CILT, SAYFA) VALUES (1, 77, 9, 9);"
                                      "INSERT INTO MALIK_K (KUTUK_ID, AD) VALUES (77, 'Eski');";

} // namespace

TEST(LargeRegister, WholeRun)
{
    Project p(kPreviousRegister);
    // Parcel 2 is disputed and gets a registration date here. Its page below still has an empty
    // EDN_TRH and no owner lines, so the disputed page ignores both.
    p.conn.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03' WHERE ID = 2"));
    const RegisterRunResult r = prepareLargeRegister(p.conn, p.messenger, p.progress);
    // If the run fails, the recorded messages are printed to show why.
    ASSERT_TRUE(r.ok) << p.messenger.texts().join('\n').toStdString();
    // The rebuild question comes first because kPreviousRegister left rows in KUTUK_B; the
    // completion message comes last.
    EXPECT_EQ(p.messenger.texts(), (QStringList{QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"),
                                                QStringLiteral("Büyük Kütük Tablosu Hazırlandı")}));
    EXPECT_FALSE(p.progress.active());

    // Pages: 1, disputed 2, separator, 3, then blank pages 4..100 of volume 2.
    EXPECT_EQ(p.count(QStringLiteral("KUTUK_B")), 4 + 97);
    // Parcel 3 ends on page 3 of volume 2, so 97 blank pages (4 to 100) follow the four rows for
    // parcels 1 to 3 and the separator. Parcel 4 has no volume or page and gets no row. Row 1
    // starts the chain with 99999, and each later row links to the key of the row before. Dates
    // read day/month/year, so '2024-06-03' becomes 03/06/2024.
    const QStringList pages =
        p.rows(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, MABAAT, K_PARSEL_ID, KOY, MAH, EDN_TRH, "
                              "EDINIM, NITELIK, MEVKII, Ha, YUZOLCUM FROM KUTUK_B WHERE ID <= 5 ORDER BY ID"));
    EXPECT_EQ(pages, (QStringList{
                         "1|1|1|1|101|1||99999|Akçaköy|Merkez|03/06/2024|KADASTRO|Tarla|Kocadere|-|1250.5",
                         "2|88888|1|2|101|2||1|Akçaköy|Merkez||KADASTRO||||",
                         "3|99999||||||88888||||||||",
                         "4|3|2|3|102|1||99999|Akçaköy|Merkez|04/06/2024|KADASTRO|Tarla||-2-|20000.0",
                         "5|66666|2|4||||3||||||||",
                     }));

    const QStringList lines = p.rows(QStringLiteral("SELECT KUTUK_ID, MALIK, PAY, YAKINLIK, CINSIYET, HANEKUTUK, "
                                                    "ISTGRUBU, ISTILK, ISTPAY, ISTSON FROM MALIK_B ORDER BY ID"));
    // KUTUK_ID holds the parcel key: the treasury line has 3 although its page row has ID 4. Ali's
    // share id 3 resolves to '1/2', and his 'Erkek' still finds the 'ERKEK' code. His CILT/SAYFA
    // form 12/34, while Ayşe's NULLs give "/". In group 1 the first line carries ISTILK and the
    // share '1/4' from VIST_PAY 4; the last line carries ISTSON.
    EXPECT_EQ(lines, (QStringList{
                         "1|Ali Yılmaz : Veli Oğlu 1/2|1/2|Oğlu|E|12/34||||",
                         "1|Ayşe Yılmaz : Ali Kızı İŞTİRAK|İŞTİRAK|Kızı|K|/|1|1|1/4|",
                         "1|Can Yılmaz : Ali Oğlu İŞTİRAK|İŞTİRAK|Oğlu|E|1/2|1|||1",
                         "3|Maliye Hazinesi|TAM|||/||||",
                     }));

    // Side tables without the disputed parcel; pledgee by name, dates as the program shows them.
    EXPECT_EQ(p.dump(QStringLiteral("KUTUK_HAKLAR")), (QStringList{"1|1|Geçit hakkı|||||", "3|1|||Beyan|||"}));
    // Rights row 2 and pledge 2 belong to the disputed parcel 2 and are left out. Only pledges 1
    // and 3 of parcel 1 are copied.
    EXPECT_EQ(p.dump(QStringLiteral("KUTUK_REHINLER")).size(), 2);
    // Pledge 1's KISI_ID 3 is replaced by that person's name, and 2020-05-07 is rewritten as
    // 07/05/2020.
    EXPECT_EQ(p.conn
                  .scalar(QStringLiteral(
                      "SELECT KISI_ID || '|' || KAYIT_TRH || '|' || KAYIT_NO FROM KUTUK_REHINLER WHERE ID = 1"))
                  .toString(),
              QStringLiteral("Can Yılmaz|07/05/2020|55"));
    // Pledge 3 names KISI_ID 99, which has no person row, so the raw id stays. Its KAYIT_TRH
    // '1899-12-30' comes out NULL.
    EXPECT_EQ(p.conn
                  .scalar(QStringLiteral(
                      "SELECT KISI_ID || '|' || COALESCE(KAYIT_TRH, '-') FROM KUTUK_REHINLER WHERE ID = 3"))
                  .toString(),
              QStringLiteral("99|-"));
    // The copied side tables have their own column types: BEYANLAR is a memo column, and KAYIT_NO
    // is not an integer column.
    EXPECT_TRUE(p.conn.columnIsMemo(QStringLiteral("KUTUK_HAKLAR"), QStringLiteral("BEYANLAR")));
    EXPECT_FALSE(p.conn.columnIsInteger(QStringLiteral("KUTUK_REHINLER"), QStringLiteral("KAYIT_NO")));
}

// Every case must fail before it writes. The previous register rows stay as they were, and the
// success message is never sent.
TEST(LargeRegister, NoAndRefusalsLeaveTablesAsTheyWere)
{
    // A case holds its setup script, the answer given to questions, and a message that must be
    // among the recorded ones.
    struct Case {
        const char* name;
        const char* setup;
        bool answer;
        QString message;
    } cases[] = {
        {"hayır", "UPDATE PARSEL SET TESCIL_TRH = '2024-06-03';", false, QStringLiteral("işlem iptal edildi")},
        {"no registration date", "", true,
         QStringLiteral("Tescil tarihi girilmemiş parseller var, kütük hazırlanmadı:\n101/2")},
        {"unresolved share", "UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'; UPDATE MALIK SET PAY = 42 WHERE ID = 5;",
         true,
         QStringLiteral("Payı tanımlı olmayan malik kayıtları var, kütük hazırlanmadı:\n102/1 Maliye Hazinesi .")},
        {"pages overflow", "UPDATE PARSEL SET TESCIL_TRH = '2024-06-03', SAYFA = 1 WHERE ID = 2;", true,
         QStringLiteral("Aşağıdaki parsellerin sayfaları sonraki parselin sayfalarına taşıyor. Cilt/Sayfa numaralarını "
                        "Tescil İşlemleri'nden yeniden veriniz:\n101/1")},
    };
    // The date case lists only 101/2. Parcels 1 and 3 are dated in the seed, and parcel 4 has no
    // page. The share case points owner 5 at id 42, which KOD_PAY lacks; the label ends with the
    // treasury's "." surname. The overflow case puts parcel 2 on page 1, which parcel 1 already
    // uses.
    for (const Case& c : cases) {
        // A fresh project for each case, so one case's changes never reach the next.
        Project p(kPreviousRegister);
        // Parcel 2 is disputed; take its dispute off for the date case so its missing date counts.
        p.conn.execute(QStringLiteral("DELETE FROM DAVA"));
        p.conn.execScript(QString::fromUtf8(c.setup));
        p.conn.execute(QStringLiteral("CREATE TABLE KEEP AS SELECT * FROM KUTUK_HAKLAR"));
        const QStringList before = p.dumpRegister();
        // A false answer ends the run with the cancel message.
        p.messenger.setDefaultAnswer(c.answer);
        const RegisterRunResult r = prepareLargeRegister(p.conn, p.messenger, p.progress);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(p.dumpRegister(), before) << c.name;
        EXPECT_TRUE(p.messenger.texts().contains(c.message))
            << c.name << ": " << p.messenger.texts().join('\n').toStdString();
        EXPECT_FALSE(p.messenger.texts().contains(QStringLiteral("Büyük Kütük Tablosu Hazırlandı"))) << c.name;
    }
}

TEST(LargeRegister, UnresolvedSexAndGroupShareKeepTheOwner)
{
    // An unknown sex code and an unknown group share id do not refuse the run, unlike the unknown
    // PAY in the refusal test.
    Project p("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03';"
              "UPDATE KISI SET CINSIYET = 'BELİRSİZ' WHERE KISI_ID = 2; UPDATE MALIK SET VIST_PAY = 77 WHERE ID = 3;");
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    // All three owners of parcel 1 still get lines.
    EXPECT_EQ(p.count(QStringLiteral("MALIK_B WHERE KUTUK_ID = 1")), 3);
    // The group still closes on its second line; the middle line (the first) has its share.
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT ISTSON FROM MALIK_B WHERE AD = 'Can'")).toString(),
              QStringLiteral("1"));
    // Ayşe's unresolved sex leaves her relation word NULL.
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT COALESCE(YAKINLIK, '-') FROM MALIK_B WHERE AD = 'Ayşe'")).toString(),
              QStringLiteral("-"));
}

TEST(LargeRegister, FewerPagesWarnAndRun)
{
    // With parcel 2 moved to page 5, pages 1 to 4 are reserved for parcel 1. Its three owners fill
    // only one of them, so the run warns with its label and still succeeds.
    Project p("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'; UPDATE PARSEL SET SAYFA = 5 WHERE ID = 2;");
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Warning)
                    .contains(QStringLiteral("Tescilde ayrılandan az sayfa kullanan parseller:\n101/1")));
}

TEST(LargeRegister, ContinuationKeyCollisionRefuses)
{
    // Parcel 1 gets 31 owners (page 2 → 50011); a numbered parcel with id 50011 follows later.
    QString setup = QStringLiteral(
        "UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'; DELETE FROM DAVA;"
        "UPDATE PARSEL SET SAYFA = 3 WHERE ID = 2; UPDATE PARSEL SET SAYFA = 4 WHERE ID = 3;"
        "INSERT INTO PARSEL (ID, ADA, PARSEL, CILT, SAYFA, TESCIL_TRH) VALUES (50011, 103, 1, 2, 5, '2024-06-03');");
    // The seed gives parcel 1 three owners, so 28 more make 31, which needs a second page keyed
    // 50011. Parcels 2 and 3 move to pages 3 and 4 so that both pages fit and no overflow is found
    // first.
    for (int i = 0; i < 28; ++i)
        setup += QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 3);");
    // The QByteArray from toUtf8 lives until the end of the full expression, so the pointer stays
    // valid while the constructor runs its scripts.
    Project p(setup.toUtf8().constData());
    const QStringList before = p.dumpRegister();
    EXPECT_FALSE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    EXPECT_TRUE(p.messenger.texts().contains(
        QStringLiteral("101/1 parselinin devam sayfası numarası başka bir sayfayla çakışıyor, kütük hazırlanmadı!!!")));
    EXPECT_EQ(p.dumpRegister(), before);
}

TEST(LargeRegister, SideTablesDroppedEachWhereItExists)
{
    // Only the pledge table is there (an import left it): the rights table is created, the pledge
    // table replaced.
    Project p("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'; DROP TABLE KUTUK_HAKLAR;");
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok)
        << p.messenger.texts().join('\n').toStdString();
    // Two rights rows, 1 and 3 of parcel 1; row 2 belongs to the disputed parcel.
    EXPECT_EQ(p.count(QStringLiteral("KUTUK_HAKLAR")), 2);
    EXPECT_EQ(p.count(QStringLiteral("KUTUK_REHINLER")), 2);
    // And the other way round; a second run replaces both again.
    p.conn.execute(QStringLiteral("DROP TABLE KUTUK_REHINLER"));
    // With the pledge table dropped, the run creates it again. The second run then finds both
    // tables and replaces them without doubling rows.
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    EXPECT_EQ(p.count(QStringLiteral("KUTUK_REHINLER")), 2);
}

TEST(LargeRegister, CancelledProgressChangesNothing)
{
    Project p(kPreviousRegister);
    p.conn.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'"));
    const QStringList before = p.dumpRegister();
    // The cancel is requested before the run starts. The result reports it as cancelled, not only
    // failed, and every register table stays as it was.
    p.progress.requestCancel();
    const RegisterRunResult r = prepareLargeRegister(p.conn, p.messenger, p.progress);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(p.dumpRegister(), before);
}

TEST(SmallRegister, FromTheLargeRegister)
{
    Project p(kPreviousRegister);
    p.conn.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'"));
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    // Clearing leaves only the small run's messages to compare.
    p.messenger.clear();
    const RegisterRunResult r = prepareSmallRegister(p.conn, p.messenger, p.progress);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Küçük Kütük Tablosu Hazırlandı")});
    // Large rows 1, 88888, 3 (separator and blank rows left out), then two blank rows.
    EXPECT_EQ(p.dump(QStringLiteral("K_KUTUK")).size(), 5);
    // Small rows keep the large page in SAYFA and M_SAYFA, and volumes are numbered again from 1,
    // so parcel 3 from volume 2 page 3 becomes volume 1 page 3. The chain is rebuilt over the
    // small rows: parcel 3 links to 88888 because the separator is gone, and the two blank rows
    // link to 3 and 66666.
    EXPECT_EQ(p.rows(QStringLiteral("SELECT ID, PARSEL_ID, CILT, SAYFA, M_SAYFA, K_PARSEL_ID FROM K_KUTUK ORDER BY ID")),
              (QStringList{"1|1|1|1|1|99999", "2|88888|1|2|2|1", "3|3|1|3|3|88888", "4|66666||||3",
                                 "5|66666||||66666"}));
    EXPECT_EQ(p.count(QStringLiteral("MALIK_K")), 4);
    // ISTSON has the integer storage class in MALIK_K.
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT typeof(ISTSON) || ISTSON FROM MALIK_K WHERE AD = 'Can'")).toString(),
              QStringLiteral("integer1"));
}

TEST(SmallRegister, BeforeAnyLargeRegisterGivesTwoBlankRows)
{
    Project p;
    // With no previous rows and no large run, KUTUK_B is empty, and the small register holds only
    // its two blank rows.
    ASSERT_TRUE(prepareSmallRegister(p.conn, p.messenger, p.progress).ok);
    EXPECT_EQ(p.dump(QStringLiteral("K_KUTUK")).size(), 2);
}

TEST(SmallRegister, FailedOwnerCopyRollsBack)
{
    Project p(kPreviousRegister);
    p.conn.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = '2024-06-03'"));
    ASSERT_TRUE(prepareLargeRegister(p.conn, p.messenger, p.progress).ok);
    // The trigger aborts the insert of the treasury line into MALIK_K, so the owner copy fails
    // part way through.
    p.conn.execScript(
        QStringLiteral("CREATE TRIGGER NO_TREASURY BEFORE INSERT ON MALIK_K WHEN NEW.AD = 'Maliye Hazinesi' "
                       "BEGIN SELECT RAISE(ABORT, 'hazine satırı yazılamadı'); END;"));
    const QStringList before = p.dumpRegister();
    p.messenger.clear();
    const RegisterRunResult r = prepareSmallRegister(p.conn, p.messenger, p.progress);
    EXPECT_FALSE(r.ok);
    // Rows written before the abort are undone as well.
    EXPECT_EQ(p.dumpRegister(), before);
    ASSERT_EQ(p.messenger.texts().size(), 1);
    // The trigger's RAISE text appears in the single error message.
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error).value(0),
              QStringLiteral("Küçük kütük hazırlanamadı: 3 hazine satırı yazılamadı"));
}

TEST(SmallRegister, ContinuationKeyCollisionRefuses)
{
    // Large row 1 with 11 lines gives small key 1000011, which a large row already has.
    QString setup =
        QString::fromUtf8(kPreviousRegister) +
        QStringLiteral("DELETE FROM KUTUK_B; INSERT INTO KUTUK_B (ID, PARSEL_ID, ADA, PARSEL, SAYFA) VALUES "
                       "(1, 1, 101, 1, 1), (2, 1000011, 101, 7, 2);");
    // Eleven lines on large row key 1 need two small pages of ten lines each. The second page's
    // key is 1000011, which row 2 already uses as its PARSEL_ID. DELETE FROM KUTUK_B first removes
    // the previous register row.
    for (int i = 0; i < 11; ++i)
        setup += QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD) VALUES (1, 'M');");
    Project p(setup.toUtf8().constData());
    const QStringList before = p.dumpRegister();
    EXPECT_FALSE(prepareSmallRegister(p.conn, p.messenger, p.progress).ok);
    EXPECT_EQ(p.dumpRegister(), before);
    // The refusal is the only message.
    EXPECT_EQ(p.messenger.texts(),
              QStringList{QStringLiteral(
                  "101/1 parselinin devam sayfası numarası başka bir sayfayla çakışıyor, kütük hazırlanmadı!!!")});
}

TEST(PageMaintenance, BlankPagesAndLinksTwice)
{
    // Volume 3 ends at page 37.
    Project p("INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA) VALUES (5, 10, 3, 36), (6, 11, 3, 37);");
    // 63 blank pages (38 to 100) are added, with ids starting at 7, one past the highest. The
    // second call finds the volume full and adds none, yet both calls report.
    EXPECT_EQ(addBlankPages(p.conn, p.messenger), 63);
    EXPECT_EQ(addBlankPages(p.conn, p.messenger), 0);
    EXPECT_EQ(p.messenger.texts(),
              (QStringList{QStringLiteral("Boş Sayfalar Eklendi"), QStringLiteral("Boş Sayfalar Eklendi")}));
    EXPECT_EQ(p.conn
                  .scalar(QStringLiteral(
                      "SELECT MIN(ID) || '-' || MAX(ID) || '|' || MIN(SAYFA) || '-' || MAX(SAYFA) || '|' || "
                      "MIN(CILT) || MAX(CILT) FROM KUTUK_B WHERE PARSEL_ID = 66666"))
                  .toString(),
              QStringLiteral("7-69|38-100|33"));

    p.messenger.clear();
    // All 65 rows get a link, and a second pass writes the same values, so the dump does not
    // change.
    EXPECT_EQ(linkPages(p.conn, p.messenger, p.progress), 65);
    const QStringList once = p.dump(QStringLiteral("KUTUK_B"));
    EXPECT_EQ(linkPages(p.conn, p.messenger, p.progress), 65);
    EXPECT_EQ(p.dump(QStringLiteral("KUTUK_B")), once);
    EXPECT_EQ(p.messenger.texts(),
              (QStringList{QStringLiteral("Hak ID leri düzenlendi"), QStringLiteral("Hak ID leri düzenlendi")}));
    // Row 5 comes first and gets 99999. Every later row gets the PARSEL_ID of the row before, so
    // the last blank row links to 66666.
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT K_PARSEL_ID FROM KUTUK_B WHERE ID = 5")).toInt(), 99999);
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT K_PARSEL_ID FROM KUTUK_B WHERE ID = 6")).toInt(), 10);
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT K_PARSEL_ID FROM KUTUK_B WHERE ID = 7")).toInt(), 11);
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT K_PARSEL_ID FROM KUTUK_B WHERE ID = 69")).toInt(), 66666);
}

TEST(PageMaintenance, EmptyTableAndFullVolume)
{
    Project p;
    // On an empty KUTUK_B both operations return 0 and still send their messages.
    EXPECT_EQ(addBlankPages(p.conn, p.messenger), 0);
    EXPECT_EQ(linkPages(p.conn, p.messenger, p.progress), 0);
    EXPECT_EQ(p.messenger.texts(),
              (QStringList{QStringLiteral("Boş Sayfalar Eklendi"), QStringLiteral("Hak ID leri düzenlendi")}));
    p.conn.execute(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA) VALUES (1, 5, 2, 200)"));
    // A last page of 200 ends its volume, so no blank pages are added.
    EXPECT_EQ(addBlankPages(p.conn, p.messenger), 0);
}

TEST(SampleRegistration, NumbersLikeRegistration)
{
    // Parcel 4 is listed in TESCIL. After the run it has no volume, page or date.
    Project p("INSERT INTO TESCIL (PARSEL_ID, ADA, PARSEL) VALUES (4, 102, 2);");
    // Thirty more owners give parcel 1 thirty-three, enough for two pages.
    for (int i = 0; i < 30; ++i)
        p.conn.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 3)"));
    SampleRegistrationOptions o;
    o.pagesPerVolume = 2;
    // Three parcels get numbers. With two pages per volume, parcel 1 fills pages 1 and 2 of volume
    // 1. Page numbers run on across volumes, so parcels 2 and 3 get pages 3 and 4 of volume 2. All
    // three end with 2024-06-03, including parcel 3, which was seeded with 2024-06-04.
    EXPECT_EQ(assignSampleRegistration(p.conn, o), 3);
    QStringList got;
    p.conn.forEach(QStringLiteral("SELECT ID, CILT, SAYFA, TESCIL_TRH FROM PARSEL ORDER BY ID"), {},
                   [&](db::Statement& st) {
                       got << QStringLiteral("%1:%2/%3 %4").arg(st.text(0), st.text(1), st.text(2), st.text(3));
                   });
    // Parcel 1: 33 owners → pages 1-2; disputed 2 → page 3 (volume 2); 3 → page 4; 4 kept out.
    EXPECT_EQ(got, (QStringList{"1:1/1 2024-06-03", "2:2/3 2024-06-03", "3:2/4 2024-06-03", "4:/ "}));
}
