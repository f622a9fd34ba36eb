/*
 * Tests the rules that the datasets of a parcel's detail tables follow, using `RulesFixture`
 * helpers. `toParcel` selects a parcel, `ds` returns a named dataset, `addRow` appends, sets
 * fields and posts, and `count` runs a query. On a locked parcel, appends, edits and deletes are
 * dropped with no message. Gift, sale and decedent rows give their former holder exactly one
 * companion row, in the table matching the parcel's TESPIT. Deleting a row removes a companion
 * only when nothing else on that parcel still names the person.
 */
#include "RulesFixture.h"

using namespace orv;
using orv::test::RulesFixture;

// Parcel 2 is the parcel the test treats as locked; every detail dataset must refuse changes to
// it.
TEST_F(RulesFixture, LockedParcelDetailRowsStayUnchangedSilently)
{
    toParcel(2);
    // Written through the connection so the row exists without passing the rules; the refresh
    // makes the dataset see it.
    conn().execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, SERH) VALUES (2, 'eski')"));
    ds("Haklar").refresh();
    // Append itself succeeds, opening a row in memory; only the post is refused, and the record
    // count shows nothing was kept.
    for (const char* name : {"Tapulu", "Vergili", "Emlak_Beyani", "Haklar", "Rehinler", "Itiraz", "Taniklar", "Dava",
                             "Ek_Belgeler", "Intikal_Istirak", "Intikal_Musterek", "Intikal_Taksim", "Tutanak", "KOMTUT",
                             "Belgesiz", "Hibe", "Satis", "Olu"}) {
        db::Dataset& d = ds(name);
        const int before = d.recordCount();
        ASSERT_TRUE(d.append()) << name;
        EXPECT_EQ(d.post(), db::PostResult::Discarded) << name;
        EXPECT_EQ(d.recordCount(), before) << name;
    }
    db::Dataset& h = ds("Haklar");
    // An edit of an existing row is dropped too, and `remove` reports false.
    h.setValue(QStringLiteral("SERH"), QStringLiteral("yeni"));
    EXPECT_EQ(h.post(), db::PostResult::Discarded);
    EXPECT_FALSE(h.remove());
    EXPECT_FALSE(ds("Belgesiz").remove());
    // The database still holds the old text and the seeded undocumented row, so nothing was
    // written behind the dataset.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SERH FROM HAKLAR WHERE PARSEL_ID = 2")).toString(), QStringLiteral("eski"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 2")), 1);
    // A drop on a locked parcel must show no message at all.
    EXPECT_TRUE(msg.texts().isEmpty());
}

// An undocumented row with no person is discarded outright.
TEST_F(RulesFixture, UndocumentedRowNeedsAPerson)
{
    toParcel(3);
    EXPECT_EQ(addRow("Belgesiz", {}), db::PostResult::Discarded);
    // KISI_ID 0 reports Posted, yet the next two checks show no row in the table or the dataset,
    // so 0 counts as no person.
    EXPECT_EQ(addRow("Belgesiz", {{"KISI_ID", 0}}), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 3")), 0);
    EXPECT_EQ(ds("Belgesiz").recordCount(), 0);
    EXPECT_EQ(addRow("Belgesiz", {{"KISI_ID", 1}}), db::PostResult::Posted);
    // With no PAY given, the stored share reads 1.
    EXPECT_EQ(count(QStringLiteral("SELECT PAY FROM BELGESIZ WHERE PARSEL_ID = 3 AND KISI_ID = 1")), 1); // the whole
}

// One companion case: the dataset, its person field, the TESPIT value set on the parcel, and the
// table that must get the companion row.
struct CompanionCase {
    const char* dataset;
    const char* personField;
    int tespit;
    const char* table;
};

// Runs the same test body once for each `CompanionCase` below.
class CompanionRows : public RulesFixture, public ::testing::WithParamInterface<CompanionCase> {};

TEST_P(CompanionRows, FormerHolderGetsOneCompanionRow)
{
    const CompanionCase c = GetParam();
    // The parcel is changed before `toParcel`, so the datasets are opened on the new TESPIT and
    // EDINIM.
    conn().execute(QStringLiteral("UPDATE PARSEL SET TESPIT = ?, EDINIM = 5 WHERE ID = 3"), {c.tespit});
    toParcel(3);
    const QString count3 = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PARSEL_ID = 3 AND KISI_ID = 2").arg(QLatin1String(c.table));
    // The first post adds the former holder's companion row.
    ASSERT_EQ(addRow(c.dataset, {{c.personField, 2}}), db::PostResult::Posted);
    EXPECT_EQ(count(count3), 1);
    // Setting the same values again puts the row into editing, so the following post runs the
    // rules a second time on the same person.
    ds(c.dataset).setValue(c.personField, 2);
    ds(c.dataset).setValue(QStringLiteral("PARSEL_ID"), 3);
    ASSERT_TRUE(ds(c.dataset).isEditing());
    ASSERT_EQ(ds(c.dataset).post(), db::PostResult::Posted);
    EXPECT_EQ(count(count3), 1); // posting again adds no second one
    // Under TESPIT 4 the companion is an undocumented row, and its share reads 1.
    if (c.tespit == 4) {
        EXPECT_EQ(count(QStringLiteral("SELECT PAY FROM BELGESIZ WHERE PARSEL_ID = 3 AND KISI_ID = 2")), 1);
    }

    // Without a person nothing is added.
    const qlonglong rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table)));
    // A post with no person still succeeds but must leave the table's row count unchanged.
    ASSERT_EQ(addRow(c.dataset, {}), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), rows);
}

// Nine cases: each of gift, sale and decedent crossed with TESPIT 4, 2 and 3, which map to
// BELGESIZ, VERGILI and EMLAK_BEYANI.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CompanionRows,
    ::testing::Values(CompanionCase{"Hibe", "EDEN_KISI_ID", 4, "BELGESIZ"}, CompanionCase{"Hibe", "EDEN_KISI_ID", 2, "VERGILI"},
                      CompanionCase{"Hibe", "EDEN_KISI_ID", 3, "EMLAK_BEYANI"},
                      CompanionCase{"Satis", "SATAN_KISI_ID", 4, "BELGESIZ"},
                      CompanionCase{"Satis", "SATAN_KISI_ID", 2, "VERGILI"},
                      CompanionCase{"Satis", "SATAN_KISI_ID", 3, "EMLAK_BEYANI"},
                      CompanionCase{"Olu", "KISI_ID", 4, "BELGESIZ"}, CompanionCase{"Olu", "KISI_ID", 2, "VERGILI"},
                      CompanionCase{"Olu", "KISI_ID", 3, "EMLAK_BEYANI"}));

// Person 3 is named both as giver and as seller on parcel 1, so the undocumented row must outlive
// the first delete.
TEST_F(RulesFixture, GiftDeleteCleansOnlyThisParcelAndOnlyWhenUnnamed)
{
    toParcel(1);
    ASSERT_EQ(addRow("Hibe", {{"EDEN_KISI_ID", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Satis", {{"SATAN_KISI_ID", 3}}), db::PostResult::Posted);
    // A row for the same person on parcel 3 shows that the cleanup looks only at the current
    // parcel.
    conn().execute(QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (3, 3, 1)"));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 3")), 1);

    ASSERT_TRUE(ds("Hibe").remove()); // still the seller
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 3")), 1);
    // With the sale also gone nothing names person 3 on parcel 1, so that row goes while parcel
    // 3's stays.
    ASSERT_TRUE(ds("Satis").remove());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 3 AND KISI_ID = 3")), 1);
}

// Heirs posted after a decedent row belong to that decedent, giving person 2 two heirs and person
// 3 one.
TEST_F(RulesFixture, DecedentDeleteTakesItsHeirs)
{
    toParcel(1);
    ASSERT_EQ(addRow("Olu", {{"KISI_ID", 2}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Mirascilar", {{"KISI_ID", 1}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Mirascilar", {{"KISI_ID", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Olu", {{"KISI_ID", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Mirascilar", {{"KISI_ID", 1}}), db::PostResult::Posted);
    // The decedent's ID is kept before the delete, since the row is gone afterwards and the heirs
    // are found by MURIS_ID.
    ASSERT_TRUE(ds("Olu").locate(QStringList{QStringLiteral("KISI_ID")}, QVariantList{2}));
    const QVariant gone = ds("Olu").value(QStringLiteral("ID"));
    ASSERT_TRUE(ds("Olu").remove());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR WHERE MURIS_ID = ?"), {gone}), 0);
    // Only the other decedent's single heir is left.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR")), 1);
    // The decedent's undocumented companion on this parcel goes with the row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1 AND KISI_ID = 2")), 0);
}

// A new title record is prefilled from the one posted last: volume, page and place carry over, but
// the person does not.
TEST_F(RulesFixture, TitleRecordsStartWithTheLastReference)
{
    db::Dataset& t = ds("Tapu_Uyg");
    ASSERT_TRUE(t.append());
    // With no earlier record there is nothing to carry, so the field starts null.
    EXPECT_TRUE(t.value(QStringLiteral("ZABIT_CILT")).isNull());
    t.setValue(QStringLiteral("ZABIT_CILT"), QStringLiteral("12"));
    t.setValue(QStringLiteral("ZABIT_SAHIFE"), QStringLiteral("34"));
    t.setValue(QStringLiteral("TARIH"), QStringLiteral("1960"));
    t.setValue(QStringLiteral("MEVKI"), QStringLiteral("Dere"));
    t.setValue(QStringLiteral("KISI_ID"), 1);
    ASSERT_EQ(t.post(), db::PostResult::Posted);
    ASSERT_TRUE(t.append());
    EXPECT_EQ(t.value(QStringLiteral("ZABIT_CILT")).toString(), QStringLiteral("12"));
    EXPECT_EQ(t.value(QStringLiteral("ZABIT_SAHIFE")).toString(), QStringLiteral("34"));
    EXPECT_EQ(t.value(QStringLiteral("MEVKI")).toString(), QStringLiteral("Dere"));
    EXPECT_TRUE(t.value(QStringLiteral("KISI_ID")).isNull());
    // Cancels the prefilled row so it is never posted.
    t.cancel();
}

TEST_F(RulesFixture, DeclarationCitedByPageAndOrder)
{
    toParcel(3);
    ASSERT_EQ(addRow("Emlak_Beyani", {{"SAHIFE", 12}, {"SIRA", 3}}), db::PostResult::Posted);
    // SAYSIRA is built as "page/order": SAHIFE 12 and SIRA 3 give "12/3".
    EXPECT_EQ(ds("Emlak_Beyani").value(QStringLiteral("SAYSIRA")).toString(), QStringLiteral("12/3"));
}
