/*
 * Tests the rules run when owner (Malik) rows are posted or removed, using `RulesFixture` and a
 * `RecordingMessenger` that keeps each warning text in order. PAY holds a share code, and from the
 * sums here code 3 is one half, 5 a quarter and 6 a sixth. The rules cover a warning when a
 * parcel's shares sum above 1, one companion row per owner and one death declaration per person.
 * They also cover silent drops on a locked parcel, cleanup of undocumented rows on delete, and a
 * warning when a person's undocumented total passes 100000. The last is driven by the `blgUyar`
 * and `belgesizMalik` settings.
 */
#include "RulesFixture.h"

using namespace orv;
using orv::test::RulesFixture;
using Kind = RecordingMessenger::Kind;

namespace {

// Suffix of the undocumented-total warning; the full text is "Dikkat!!! " followed by the person's
// name and this.
const QString kUndocumented = QStringLiteral(" Adına Toplam Belgesiz Miktarı 100000 i Geçti!!!!");

} // namespace

// Two halves make exactly 1 and raise no warning; adding a quarter gives 1.25, reported with a
// comma decimal.
TEST_F(RulesFixture, ShareTotalWarningAboveOneOnly)
{
    toParcel(3);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 2}, {"PAY", 3}}), db::PostResult::Posted);
    EXPECT_TRUE(msg.texts(Kind::Warning).isEmpty()); // exactly 1
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 3}, {"PAY", 5}}), db::PostResult::Posted);
    EXPECT_EQ(msg.texts(Kind::Warning), QStringList{QStringLiteral("Paylar toplamı 1 den daha büyük:--- 1,25 ---!!!")});
    msg.clear();
    // A member of an inheritance joint ownership raises no warning.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 4}, {"PAY", 2}, {"VIST_PAY", 5}}), db::PostResult::Posted);
    EXPECT_TRUE(msg.texts(Kind::Warning).isEmpty());
}

// With sixths kept to 10 decimals, six of them can sum slightly past 1 (6 × 0.1666666667 =
// 1.0000000002), which must not count as above 1.
TEST_F(RulesFixture, SixSixthsAreNotAboveOne)
{
    toParcel(3);
    for (int person : {1, 2, 3, 4, 5, 6})
        ASSERT_EQ(addRow("Malik", {{"KISI_ID", person}, {"PAY", 6}}), db::PostResult::Posted);
    EXPECT_TRUE(msg.texts(Kind::Warning).isEmpty());
}

TEST_F(RulesFixture, CompanionRowOncePerOwner)
{
    toParcel(3); // determined by tax record, acquisition ground 1
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    // The same person posted twice still has one tax-record companion.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VERGILI WHERE PARSEL_ID = 3 AND KISI_ID = 1")), 1);
    // The Vergili dataset shows the new row without an explicit refresh.
    EXPECT_EQ(ds("Vergili").recordCount(), 1); // the dataset read it

    toParcel(1); // without documents: an undocumented row with the owner's share
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 3}, {"PAY", 3}}), db::PostResult::Posted);
    // The undocumented companion takes the owner's share code, 3 here.
    EXPECT_EQ(count(QStringLiteral("SELECT PAY FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 3")), 3);

    // The ground is changed in the database while the dataset stays on parcel 1; the next post
    // already follows ground 3 and adds no undocumented row.
    conn().execute(QStringLiteral("UPDATE PARSEL SET EDINIM = 3 WHERE ID = 1"));
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 1")), 0);
}

TEST_F(RulesFixture, DeathDeclarationOnce)
{
    toParcel(3);
    const QString text = QStringLiteral("Mehmet kızı Ayşe Kaya ölüdür.");
    // Person 2 gets the death text; editing the same owner row and posting again must not add a
    // second one.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 2}, {"PAY", 3}}), db::PostResult::Posted);
    ds("Malik").setValue(QStringLiteral("PAY"), 5);
    ASSERT_EQ(ds("Malik").post(), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 3 AND BEYANLAR = ?"), {text}), 1);
    // A living owner gets none, nor does a person without a sex row under ground 2.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    conn().execute(QStringLiteral("UPDATE PARSEL SET EDINIM = 2 WHERE ID = 3"));
    // Under ground 2, person 3, who has no sex row, gets no declaration, so the count stays at 1.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 3}, {"PAY", 3}}), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 3")), 1);
    // Under ground 2 a living person is declared too.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 4}, {"PAY", 3}}), db::PostResult::Posted);
    // Person 4 is declared under ground 2, raising the parcel's HAKLAR rows to 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 3")), 2);
}

TEST_F(RulesFixture, LockedParcelDropsOwnerChangesSilently)
{
    toParcel(2);
    // Parcel 2 is treated as locked: the post is dropped, the delete refused, and no message is
    // shown.
    EXPECT_EQ(addRow("Malik", {{"KISI_ID", 3}, {"PAY", 1}}), db::PostResult::Discarded);
    EXPECT_FALSE(ds("Malik").remove());
    EXPECT_TRUE(msg.texts().isEmpty());
    // The seeded owner and undocumented rows of parcel 2 are untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 2")), 1);
}

TEST_F(RulesFixture, OwnerDeleteCleansUndocumentedOnlyWhenNobodyElseNamesThePerson)
{
    toParcel(1);
    // Two owner rows for person 1 share one undocumented companion, so removing the first must
    // keep it.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}}), db::PostResult::Posted);
    // The gift makes person 3 its giver before person 3 also becomes an owner.
    ASSERT_EQ(addRow("Hibe", {{"EDEN_KISI_ID", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 3}, {"PAY", 3}}), db::PostResult::Posted);
    // A row on parcel 3 shows that cleanup stays within the current parcel.
    conn().execute(QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (3, 1, 1)")); // other parcel
    db::Dataset& m = ds("Malik");

    // Person 1 still owns through the second row: the undocumented row stays.
    ASSERT_TRUE(m.locate(QStringList{QStringLiteral("KISI_ID")}, QVariantList{1}));
    ASSERT_TRUE(m.remove());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 1")), 1);
    ASSERT_TRUE(m.locate(QStringList{QStringLiteral("KISI_ID")}, QVariantList{1}));
    // The second delete leaves person 1 unnamed on parcel 1, so the undocumented row goes.
    ASSERT_TRUE(m.remove());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 3 AND KISI_ID = 1")), 1);
    // The Belgesiz dataset no longer lists person 1 either, so it was reread after the cleanup.
    EXPECT_EQ(ds("Belgesiz").findRow({QStringLiteral("KISI_ID")}, {1}), -1);

    // Person 3 is still the giver of a gift.
    ASSERT_TRUE(m.locate(QStringList{QStringLiteral("KISI_ID")}, QVariantList{3}));
    // Removing person 3's owner row keeps the undocumented row because the gift still names them.
    ASSERT_TRUE(m.remove());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 3")), 1);
}

// Replaces the fixture's seed with two parcels on ada 110. Parcel 10 has 90000 undocumented and is
// owned wholly by person 1; parcel 11 has 20000.
class LargeUndocumentedFixture : public RulesFixture {
protected:
    void seed(db::Connection& c) override
    {
        c.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, TESPIT, EDINIM, KURU, SENETSIZLST, KILITLI, BELGESIZ_KURU,"
            " BELGESIZ_TOPLAM) VALUES (10, 110, 1, 90000, 4, 1, 1, 1, 0, 90000, 90000),"
            " (11, 110, 2, 20000, 1, 1, 1, 1, 0, 0, 20000);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (10, 1, 1, 1);"));
    }
};

// In one post the share-total warning comes first, then the undocumented warning; across posts
// each warning appears in the order its post raised it.
TEST_F(LargeUndocumentedFixture, WarningsComeInOrderAfterShareTotal)
{
    toParcel(11);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 1}, {"VIST_PAY", 1}}), db::PostResult::Posted);
    // Ali's warning came from the first post and the share warning from this one, so Ali's is
    // listed first.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 2}, {"PAY", 3}, {"VIST_PAY", 1}}), db::PostResult::Posted);
    // 90000 + 20000 for Ali; the second owner pushes the shares to 1.5 but Ayşe holds only 10000.
    EXPECT_EQ(msg.texts(Kind::Warning),
              (QStringList{QStringLiteral("Dikkat!!! Ali Yılmaz") + kUndocumented,
                           QStringLiteral("Paylar toplamı 1 den daha büyük:--- 1,5 ---!!!")}));
    msg.clear();
    // Another half for Ali takes the shares to 1 + 0.5 + 0.5 = 2; this post raises both warnings,
    // share total first.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 3}, {"VIST_PAY", 1}}), db::PostResult::Posted);
    EXPECT_EQ(msg.texts(Kind::Warning),
              (QStringList{QStringLiteral("Paylar toplamı 1 den daha büyük:--- 2 ---!!!"),
                           QStringLiteral("Dikkat!!! Ali Yılmaz") + kUndocumented}));
}

TEST_F(LargeUndocumentedFixture, NoUndocumentedWarningWithSwitchOff)
{
    // With `blgUyar` off, neither posting nor moving between parcels 10 and 11 gives the
    // undocumented warning.
    state.blgUyar = false;
    toParcel(11);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 1}, {"VIST_PAY", 1}}), db::PostResult::Posted);
    toParcel(10);
    toParcel(11);
    EXPECT_TRUE(msg.texts().isEmpty());
    // Switching it back on makes the next move to a parcel run the check.
    state.blgUyar = true;
    toParcel(10); // scrolling onto Ali's row warns
    EXPECT_EQ(msg.texts(Kind::Warning), QStringList{QStringLiteral("Dikkat!!! Ali Yılmaz") + kUndocumented});
}

// With "Belgesiz Listesini Malikten Oluştur" unticked the warning sums the undocumented records
// (LISTE_BELGESIZ2) of the record's person, whom the owner rows do not name at all.
TEST_F(LargeUndocumentedFixture, WarningReadsTheRecordBasedListWhenTheSwitchSaysSo)
{
    // A record on parcel 10 gives Ayşe an undocumented amount that only the record-based list
    // counts, since no owner row names her.
    conn().execute(QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (10, 2, 1)"));
    // Off selects the record-based sum instead of owner rows.
    state.belgesizMalik = false;
    toParcel(11);
    ASSERT_EQ(addRow("Belgesiz", {{"KISI_ID", 2}, {"PAY", 1}}), db::PostResult::Posted);
    EXPECT_EQ(msg.texts(Kind::Warning), QStringList{QStringLiteral("Dikkat!!! Ayşe Kaya") + kUndocumented});

    msg.clear();
    // Back to owner rows: Ayşe owns nothing, so her warning must not appear; other warnings are
    // not checked.
    state.belgesizMalik = true; // owner rows: Ayşe owns nothing
    toParcel(10);
    toParcel(11);
    ASSERT_EQ(addRow("Belgesiz", {{"KISI_ID", 2}, {"PAY", 3}}), db::PostResult::Posted);
    EXPECT_FALSE(msg.texts(Kind::Warning).contains(QStringLiteral("Dikkat!!! Ayşe Kaya") + kUndocumented));
}
