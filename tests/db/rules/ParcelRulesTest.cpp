/*
 * Drives the parcel rules through the Parsel dataset of a fully opened data module. Each test
 * appends or locates a row, sets fields, then posts or removes it. It then checks the PostResult,
 * the texts the recording messenger caught, and the rows read back through the same connection.
 * Questions are answered from answers queued on the messenger before the post that asks them. The
 * lock and duplicate texts are compared word for word. The last test calls the delete routine
 * directly to show that a failure inside it keeps no part of the delete.
 */
#include "RulesFixture.h"
#include "db/rules/RuleSql.h"

#include <QDate>

using namespace orv;
using orv::test::RulesFixture;
using Kind = RecordingMessenger::Kind;

namespace {

// Error text for any change or deletion of a parcel whose KILITLI flag is set; in the seed, parcel
// 2 is the locked one.
const QString kLock = QStringLiteral("Bu Parselin Tutanağı Hazırlandı ve Parsel Kilitlendi!.\nDeğişiklik yapamazsınız!!!");
// Question asked when the ADA/PARSEL pair already exists, as 101/5 (parcel 1) does in the seed.
const QString kDuplicate = QStringLiteral("Bu parsel daha önceden girilmiş. İkinci bir kayıt oluşturmak istiyor musunuz?");

} // namespace

TEST_F(RulesFixture, NewParcelDefaults)
{
    db::Dataset& p = ds("Parsel");
    ASSERT_TRUE(p.append());
    // A fresh row starts with MUAF, KURU and SENETSIZLST set and the minutes date set to today,
    // before any field is typed.
    EXPECT_TRUE(p.value(QStringLiteral("MUAF")).toBool());
    EXPECT_TRUE(p.value(QStringLiteral("KURU")).toBool());
    EXPECT_TRUE(p.value(QStringLiteral("SENETSIZLST")).toBool());
    EXPECT_EQ(p.value(QStringLiteral("TUTANAK_HAZ_TRH")).toDate(), QDate::currentDate());
    p.setValue(QStringLiteral("ADA"), 103);
    p.setValue(QStringLiteral("PARSEL"), 1);
    p.setValue(QStringLiteral("YUZOLCUM"), 12345.678);
    p.setValue(QStringLiteral("TUTANAK_HAZ_TRH"), QDate(2024, 3, 5));
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    EXPECT_TRUE(msg.texts().isEmpty());
    // Officials are filled on post from the code tables: the seed has one MUHTAR (4), two KAD_TEK
    // (5, 6) and two BILIRKISI (7, 8).
    EXPECT_EQ(p.value(QStringLiteral("MUHTAR")).toInt(), 4);
    EXPECT_EQ(p.value(QStringLiteral("KAD_TEK1")).toInt(), 5);
    EXPECT_EQ(p.value(QStringLiteral("KAD_TEK2")).toInt(), 6); // exactly two technicians
    EXPECT_EQ(p.value(QStringLiteral("BKISI1")).toInt(), 7);
    EXPECT_EQ(p.value(QStringLiteral("BKISI2")).toInt(), 8);
    EXPECT_EQ(p.value(QStringLiteral("BKISI3")).toInt(), 8); // the last expert repeats
    // 4.5 is the value the seeded HARC row holds in BILM_TAPULUSUZ.
    EXPECT_DOUBLE_EQ(p.value(QStringLiteral("HARC_ORANI")).toDouble(), 4.5);
    // 12345.678 m² splits into 1 hectare, 2345 m² and 0.678 rounded to 68 dm; the hectare text is
    // wrapped in dashes.
    EXPECT_EQ(p.value(QStringLiteral("Ha")).toString(), QStringLiteral("-1-"));
    EXPECT_EQ(p.value(QStringLiteral("m")).toString(), QStringLiteral("2345"));
    EXPECT_EQ(p.value(QStringLiteral("dm")).toString(), QStringLiteral("68"));

    // The next new parcel takes the minutes date of the one just posted.
    ASSERT_TRUE(p.append());
    EXPECT_EQ(p.value(QStringLiteral("TUTANAK_HAZ_TRH")).toDate(), QDate(2024, 3, 5));
    p.cancel();
}

TEST_F(RulesFixture, PostedParcelTakesItsPlaceInOrder)
{
    db::Dataset& p = ds("Parsel");
    ASSERT_TRUE(p.append());
    p.setValue(QStringLiteral("ADA"), 101);
    p.setValue(QStringLiteral("PARSEL"), 1);
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    // The dataset is ordered so that 101/1 sorts before the seeded 101/5, and the cursor follows
    // the posted row to row 0.
    EXPECT_EQ(p.currentRow(), 0);
    EXPECT_EQ(p.value(QStringLiteral("PARSEL")).toInt(), 1);
    EXPECT_EQ(p.value(1, QStringLiteral("PARSEL")).toInt(), 5);
}

TEST_F(RulesFixture, LockedParcelRefusesChangesAndDeletion)
{
    db::Dataset& p = ds("Parsel");
    toParcel(2);
    // setValue on a located row starts the edit itself; no edit() call is made.
    p.setValue(QStringLiteral("YUZOLCUM"), 900.0);
    EXPECT_EQ(p.post(), db::PostResult::Refused);
    EXPECT_TRUE(p.isEditing()); // the user's values stay in the edit
    EXPECT_EQ(msg.texts(Kind::Error), QStringList{kLock});
    p.cancel();
    msg.clear();

    // After the cancel, the lock also stops remove(), which returns false and reports the same
    // text; the parcel and its owner row remain.
    EXPECT_FALSE(p.remove());
    EXPECT_EQ(msg.texts(Kind::Error), QStringList{kLock});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 2")), 1);

    // Unlocking goes through.
    p.setValue(QStringLiteral("KILITLI"), false);
    EXPECT_EQ(p.post(), db::PostResult::Posted);
}

TEST_F(RulesFixture, DuplicateParcelAskedAndCancelledOnNo)
{
    db::Dataset& p = ds("Parsel");
    // Order matters: the refused pass (false) runs first, so the table holds one 101/5 row after
    // it and two after the accepted pass.
    for (const bool answer : {false, true}) {
        msg.clear();
        // One answer is queued per pass, and the messenger is cleared first, so each pass sees
        // exactly one question.
        msg.queueAnswers({answer});
        ASSERT_TRUE(p.append());
        p.setValue(QStringLiteral("ADA"), 101);
        p.setValue(QStringLiteral("PARSEL"), 5);
        EXPECT_EQ(p.post(), answer ? db::PostResult::Posted : db::PostResult::Cancelled);
        EXPECT_EQ(msg.texts(Kind::Question), QStringList{kDuplicate});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ADA = 101 AND PARSEL = 5")), answer ? 2 : 1);
    }
}

TEST_F(RulesFixture, RenumberingAsksAndNoRestores)
{
    db::Dataset& p = ds("Parsel");
    toParcel(1);
    msg.queueAnswers({false});
    p.setValue(QStringLiteral("PARSEL"), 6);
    // Answering no cancels the whole post and puts the old number back both in the field and in
    // the table.
    EXPECT_EQ(p.post(), db::PostResult::Cancelled);
    EXPECT_EQ(msg.texts(Kind::Question),
              QStringList{QStringLiteral("101/5 numaralı parseli 101/6 olarak değiştirmek istiyor musunuz?")});
    EXPECT_EQ(p.value(QStringLiteral("PARSEL")).toInt(), 5);
    // count() returns the first column of the first row, so here it reads the stored PARSEL
    // number, not a row count.
    EXPECT_EQ(count(QStringLiteral("SELECT PARSEL FROM PARSEL WHERE ID = 1")), 5);

    msg.queueAnswers({true});
    p.setValue(QStringLiteral("PARSEL"), 7);
    EXPECT_EQ(p.post(), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT PARSEL FROM PARSEL WHERE ID = 1")), 7);
}

TEST_F(RulesFixture, AreaChangeRewritesOrEmptiesTexts)
{
    db::Dataset& p = ds("Parsel");
    toParcel(1);
    p.setValue(QStringLiteral("Ha"), QStringLiteral("-X-")); // hand-typed, area unchanged
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    // A post without an area change keeps the typed Ha text instead of recomputing it.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Ha FROM PARSEL WHERE ID = 1")).toString(), QStringLiteral("-X-"));

    toParcel(1);
    p.setValue(QStringLiteral("YUZOLCUM"), 7.05);
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    // 7.05 gives 0 ha, 7 m and 5 dm, and the decimetres keep their leading zero: "05".
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT dm FROM PARSEL WHERE ID = 1")).toString(), QStringLiteral("05"));

    for (const QVariant& area : {QVariant(0.0), QVariant()}) {
        toParcel(1);
        // The area is first set to 50, so each pass starts from filled texts and the second post
        // is a real change to zero or null.
        p.setValue(QStringLiteral("YUZOLCUM"), 50.0);
        ASSERT_EQ(p.post(), db::PostResult::Posted);
        p.setValue(QStringLiteral("YUZOLCUM"), area);
        ASSERT_EQ(p.post(), db::PostResult::Posted);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ID = 1 AND Ha IS NULL AND m IS NULL AND dm IS NULL")),
                  1);
    }
}

TEST_F(RulesFixture, HugeAreaRefusedWithMessage)
{
    db::Dataset& p = ds("Parsel");
    toParcel(1);
    // 100000000 m² is 10000 hectares, more than the Ha text can hold, so the post is refused with
    // a single error.
    p.setValue(QStringLiteral("YUZOLCUM"), 100000000.0);
    EXPECT_EQ(p.post(), db::PostResult::Refused);
    EXPECT_EQ(msg.texts(Kind::Error).size(), 1);
    p.cancel();
}

TEST_F(RulesFixture, ImportFlagLeavesOfficialsAndAreasAlone)
{
    // With the import flag set, posting skips filling officials, area texts and the
    // undocumented-area columns.
    state.parcelImport = true;
    db::Dataset& p = ds("Parsel");
    ASSERT_TRUE(p.append());
    p.setValue(QStringLiteral("ADA"), 200);
    p.setValue(QStringLiteral("PARSEL"), 1);
    p.setValue(QStringLiteral("YUZOLCUM"), 400.0);
    p.setValue(QStringLiteral("TESPIT"), 4);
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    const QVariant id = p.value(QStringLiteral("ID"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ID = ? AND MUHTAR IS NULL AND KAD_TEK1 IS NULL"
                                   " AND BKISI1 IS NULL AND Ha IS NULL AND BELGESIZ_KURU IS NULL"),
                    {id}),
              1);
    // The fee rate is not part of the skipped steps.
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT HARC_ORANI FROM PARSEL WHERE ID = ?"), {id}).toDouble(), 4.5);
}

TEST_F(RulesFixture, DeletingParcelDeletesItsRowsAndIdsAreNotReused)
{
    db::Dataset& p = ds("Parsel");
    toParcel(1);
    // Each detail row is added under the current parcel through its own dataset, so its rules run.
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 1}, {"PAY", 1}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Olu", {{"KISI_ID", 2}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Mirascilar", {{"KISI_ID", 3}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Haklar", {{"SERH", QStringLiteral("şerh")}}), db::PostResult::Posted);
    ASSERT_EQ(addRow("Tutanak", {{"EDINIM", QStringLiteral("metin")}}), db::PostResult::Posted);
    // SHB is filled with plain SQL, outside any dataset.
    conn().execute(QStringLiteral("INSERT INTO SHB (PARSEL_ID, SHB) VALUES (1, 'x')"));
    // The seed has BELGESIZ rows only for parcel 2, so these were created while the detail rows
    // above were posted.
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 1")), 0);

    // A parcel with the highest id goes, so a plain rowid table would hand its id out again.
    const qlonglong maxId = count(QStringLiteral("SELECT MAX(ID) FROM PARSEL"));
    // The seed's parcels are 1 to 3.
    ASSERT_EQ(maxId, 3);
    toParcel(1);
    ASSERT_TRUE(p.remove());
    // Every detail table keyed by PARSEL_ID is emptied for parcel 1; MIRASCILAR has no parcel key
    // and is checked as a whole.
    for (const char* t : {"MALIK", "OLU", "HAKLAR", "PARSEL_TUTANAK", "SHB", "BELGESIZ"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PARSEL_ID = 1").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR")), 0);

    toParcel(3);
    // Removing parcel 3 frees the highest id, yet the next insert must still get an id above 3.
    ASSERT_TRUE(p.remove());
    ASSERT_TRUE(p.append());
    p.setValue(QStringLiteral("ADA"), 300);
    p.setValue(QStringLiteral("PARSEL"), 1);
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    EXPECT_GT(p.value(QStringLiteral("ID")).toLongLong(), maxId);
}

TEST_F(RulesFixture, ParcelDeleteIsAllOrNothing)
{
    // A failing statement inside the delete leaves every row in place.
    conn().execute(QStringLiteral("CREATE TRIGGER no_parcel_delete BEFORE DELETE ON PARSEL BEGIN "
                                  "SELECT RAISE(ABORT, 'engel'); END"));
    toParcel(2);
    // The lock is cleared by SQL, so only the trigger can stop the delete.
    conn().execute(QStringLiteral("UPDATE PARSEL SET KILITLI = 0 WHERE ID = 2"));
    // The call throws, and parcel 2's owner and undocumented rows are still present afterwards, so
    // no part of the delete was kept.
    EXPECT_ANY_THROW(orv::db::rules::deleteParcelWithRows(conn(), 2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 2")), 1);
}
