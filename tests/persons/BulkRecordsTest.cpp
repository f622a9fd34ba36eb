/*
 * These tests cover the bulk parcel operations on a schema created fresh in a temporary directory:
 * a declaration added to parcels of one nature below an area, locality and nature set for ticked
 * blocks, officials filled into every parcel, and the finalisation date overwritten. SetUp gives
 * each test its own database with two natures, two localities, six parcels in blocks 101 to 103
 * and a few HAKLAR rows. The RecordingMessenger records texts by kind and answers questions with a
 * default, which some tests switch to take the cancel paths. Row counts taken before and after a
 * run show that refused or cancelled runs write nothing.
 */
#include "common/Messenger.h"
#include "persons/BulkRecords.h"
#include "db/Connection.h"
#include "db/Schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using Kind = RecordingMessenger::Kind;

namespace {

// This is the same text parcel 5 already carries, which is how parcel 5 counts as already having
// the declaration.
const QString kText = QStringLiteral("5403 Sayılı Yasanın 8.maddesine tabidir.");

class BulkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ReadWriteCreate lets the connection create the file inside the temporary directory.
        c.open(dir.filePath(QStringLiteral("b.tkdb")), db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        // Natures 1 Tarla, 2 Bağ; parcels 1..6 in blocks 101/102/103.
        c.execScript(QStringLiteral(
            "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'Tarla'), (2, 'Bağ');"
            "INSERT INTO SOKAK_MEVKI (ID, ADI, MAH_KOY_ID) VALUES (1, 'Kışla', 1), (2, 'Dere', 1);"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, SOKAK_MEVKI, YUZOLCUM, KILITLI) VALUES"
            " (1, 101, 1, 1, NULL, 5000, 0), (2, 101, 2, 1, NULL, 19999.99, 1), (3, 102, 1, 1, NULL, 20000, 0),"
            " (4, 102, 2, 2, NULL, 100, 0), (5, 103, 1, 1, NULL, 300, 0), (6, 103, 2, 1, NULL, 400, 0);"
            // 5 already carries the text; 6 has an empty declaration row next to a servitude.
            "INSERT INTO HAKLAR (PARSEL_ID, HAKLAR, BEYANLAR) VALUES (5, NULL, '5403 Sayılı Yasanın 8.maddesine tabidir.'),"
            " (6, 'Geçit hakkı', ''), (6, 'Su hakkı', NULL), (1, NULL, 'Başka beyan');"));
    }
    // Returns the first column of the query's first row as a number; used for the COUNT(*) checks.
    qlonglong count(const QString& sql) { return c.scalar(sql).toLongLong(); }
    QTemporaryDir dir;
    db::Connection c;
    // Built with true; tests that need the confirmation declined call setDefaultAnswer(false).
    RecordingMessenger msg{true};
};

} // namespace

TEST_F(BulkFixture, DeclarationLandsOnSmallParcelsOfTheNatureOnce)
{
    ASSERT_TRUE(persons::runBulkDeclaration(c, msg, 1, QStringLiteral("20000"), kText));
    // 1 (other text) gets a new row, 2 (locked, below) a new row, 3 (=20000) none, 4 (other nature) none,
    // 5 (has it) none, 6 fills its first empty row.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(PARSEL_ID, ',') FROM (SELECT PARSEL_ID FROM HAKLAR WHERE BEYANLAR = ? "
                                      "ORDER BY PARSEL_ID)"),
                       {kText})
                  .toString(),
              QStringLiteral("1,2,5,6"));
    // Parcel 6 still has two rows: its empty declaration row was filled, and no new row was added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 6")), 2);
    // BEYANLAR <> '' leaves out the NULL row, because the comparison with NULL is not true. Only
    // the filled row matches, and it is the Geçit hakkı row whose declaration was ''.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT HAKLAR FROM HAKLAR WHERE PARSEL_ID = 6 AND BEYANLAR <> ''")).toString(),
              QStringLiteral("Geçit hakkı"));
    // The question and the closing info share this head: the nature's name, the area limit as
    // typed, and the text.
    const QString head = QStringLiteral("Niteliği :Tarla olan ve Yüzölçümü 20000 den küçük olan parsellere\n") + kText;
    EXPECT_EQ(msg.texts(Kind::Question), QStringList{head + QStringLiteral(" Beyanı Eklenecek. Onaylıyor musunuz?")});
    EXPECT_EQ(msg.texts(Kind::Info), QStringList{head + QStringLiteral(" Beyanı Eklendi.")});

    // Running again adds nothing.
    const qlonglong rows = count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR"));
    // A second run must add nothing, because every matching parcel now carries the text.
    ASSERT_TRUE(persons::runBulkDeclaration(c, msg, 1, QStringLiteral("20000"), kText));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR")), rows);
}

TEST_F(BulkFixture, MaximumAreaMustBeANumber)
{
    const qlonglong rows = count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR"));
    // Each input must fail to parse: empty, words, digits with a space and a unit, and letters
    // before a digit. Each must give one error and no question.
    for (const char* text : {"", "yirmi bin", "20 000 m2", "abc1"}) {
        msg.clear();
        EXPECT_FALSE(persons::runBulkDeclaration(c, msg, 1, QString::fromUtf8(text), kText)) << text;
        EXPECT_EQ(msg.texts(Kind::Error).size(), 1) << text;
        EXPECT_TRUE(msg.texts(Kind::Question).isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR")), rows);
    // "." is read as a thousands separator and "," as the decimal mark, so "20.000,5" becomes
    // 20000.5. Spaces around the number are trimmed.
    EXPECT_EQ(persons::parseMaximumArea(QStringLiteral("20.000,5")), 20000.5);
    EXPECT_EQ(persons::parseMaximumArea(QStringLiteral(" 350 ")), 350.0);
}

TEST_F(BulkFixture, DeclarationNoAnswerWritesNothing)
{
    // With the question declined, the run returns false and only the cancel info is shown.
    msg.setDefaultAnswer(false);
    const qlonglong rows = count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR"));
    EXPECT_FALSE(persons::runBulkDeclaration(c, msg, 1, QStringLiteral("20000"), kText));
    EXPECT_EQ(msg.texts(Kind::Info), QStringList{QStringLiteral("Beyan Ekleme İşlemi İptal Edildi!!!")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR")), rows);
}

TEST_F(BulkFixture, LocalityAndNatureOfTickedBlocks)
{
    // An unset optional leaves that column as it is. expect lists locality:nature for parcels 1 to
    // 6, with an empty locality for NULL.
    const struct {
        std::optional<QVariant> locality;
        std::optional<QVariant> nature;
        const char* expect; // SOKAK_MEVKI:NITELIK per parcel 1..6
    } cases[] = {
        {QVariant(2), std::nullopt, "2:1,2:1,:1,:2,2:1,2:1"},
        {std::nullopt, QVariant(2), ":2,:2,:1,:2,:2,:2"},
        {QVariant(1), QVariant(2), "1:2,1:2,:1,:2,1:2,1:2"},
    };
    for (const auto& k : cases) {
        // Every case starts from the same state: no locality, nature 2 on parcel 4 and nature 1 on
        // the others.
        c.execute(QStringLiteral("UPDATE PARSEL SET SOKAK_MEVKI = NULL, NITELIK = CASE ID WHEN 4 THEN 2 ELSE 1 END"));
        msg.clear();
        // Blocks 101 and 103 hold parcels 1, 2, 5 and 6, locked parcel 2 included, so 4 rows
        // change. Parcels 3 and 4 in block 102 stay ":1" and ":2". For locality 2 alone this gives
        // "2:1,2:1,:1,:2,2:1,2:1".
        persons::BulkLocalityNature run{{101, 103}, k.locality, k.nature};
        EXPECT_EQ(persons::runBulkLocalityNature(c, msg, run), 4);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(v, ',') FROM (SELECT COALESCE(SOKAK_MEVKI,'') || ':' || NITELIK AS v "
                                          "FROM PARSEL ORDER BY ID)"))
                      .toString(),
                  QString::fromUtf8(k.expect));
        EXPECT_EQ(msg.texts(Kind::Info), QStringList{QStringLiteral("Güncelleme İşlemi Tamamladı.")});
    }
}

TEST_F(BulkFixture, LocalityAndNatureRefusals)
{
    // No ticked blocks, or neither locality nor nature given, returns -1 with one error each,
    // hence the two errors.
    EXPECT_EQ(persons::runBulkLocalityNature(c, msg, {{}, QVariant(1), std::nullopt}), -1);
    EXPECT_EQ(persons::runBulkLocalityNature(c, msg, {{101}, std::nullopt, std::nullopt}), -1);
    EXPECT_EQ(msg.texts(Kind::Error).size(), 2);
    msg.setDefaultAnswer(false);
    // With valid input but the question declined, the result is also -1 and the cancel info is
    // shown.
    EXPECT_EQ(persons::runBulkLocalityNature(c, msg, {{101}, QVariant(1), std::nullopt}), -1);
    EXPECT_EQ(msg.texts(Kind::Info), QStringList{QStringLiteral("İşlem İptal Edildi.!!!")});
    // Three refusals in a row, and no parcel has a locality.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE SOKAK_MEVKI IS NOT NULL")), 0);
}

TEST_F(BulkFixture, OfficialsOfEveryParcel)
{
    // Two village heads, two experts and one technician are added. KAD_TEK2 is preset to 99 on
    // every parcel so the check can see that it is left alone.
    c.execScript(QStringLiteral("INSERT INTO MUHTAR (KISI_ID) VALUES (40), (41);"
                                "INSERT INTO BILIRKISI (KISI_ID) VALUES (50), (51);"
                                "INSERT INTO KAD_TEK (KISI_ID) VALUES (60);"
                                "UPDATE PARSEL SET KAD_TEK2 = 99;"));
    msg.setDefaultAnswer(false);
    // A declined question returns false, gives no info, and leaves every parcel without a village
    // head.
    EXPECT_FALSE(persons::runOfficials(c, msg, {true, true, true}));
    EXPECT_TRUE(msg.texts(Kind::Info).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE MUHTAR IS NOT NULL")), 0);
    msg.setDefaultAnswer(true);
    ASSERT_TRUE(persons::runOfficials(c, msg, {true, true, true}));
    EXPECT_EQ(msg.texts(Kind::Info), QStringList{QStringLiteral("Muhtar/Bilirkişi/Teknisyen Bilgileri Güncellendi!")});
    // Two experts: the third place repeats the second; one technician leaves KAD_TEK2 alone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE MUHTAR = 40 AND BKISI1 = 50 AND BKISI2 = 51 AND BKISI3 = 51 "
                                   "AND KAD_TEK1 = 60 AND KAD_TEK2 = 99")),
              6);
}

TEST_F(BulkFixture, FinalisationDateOverwritesEveryParcel)
{
    // Parcel 1 gets an older date first, to show that an existing date is overwritten.
    c.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = '2001-01-01' WHERE ID = 1"));
    EXPECT_EQ(persons::applyFinalisationDate(c, QDate(2024, 3, 5)), 6);
    // date() reduces the stored value to its day before the comparison, so the check does not
    // depend on how the date is stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE date(TESCIL_TRH) = '2024-03-05'")), 6);
    // An invalid QDate updates no parcel and returns 0.
    EXPECT_EQ(persons::applyFinalisationDate(c, QDate()), 0);
}
