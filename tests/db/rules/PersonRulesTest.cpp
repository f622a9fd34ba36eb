/*
 * Tests the person rules through the Kisi dataset. Covered are address defaulting, the
 * identity-number check on insert, and refusal to delete a referenced person. Also covered are
 * handing a new person's id to a pending owner row, Turkish ordering by name, and the surname
 * clash check against a parcel's officials. The fixture adds a settlement row and an identity
 * number to the shared seed. newPerson runs the append, set and post steps most tests start from.
 */
#include "RulesFixture.h"

#include "persons/BulkRecords.h"
#include "db/Persons.h"

using namespace orv;
using orv::test::RulesFixture;
using Kind = RecordingMessenger::Kind;

namespace {

class PersonFixture : public RulesFixture {
protected:
    // Adds settlement row 1, which the default address reads, and gives person 3 the identity
    // number the duplicate test reuses.
    void seed(db::Connection& c) override
    {
        c.execScript(QStringLiteral(
            "INSERT INTO YERLESIM (ID, IL, ILCE, MAH_KOY) VALUES (1, 'Konya', 'Ereğli', 'Akhüyük');"
            "UPDATE KISI SET TC_KIMLIK_NO = '12345678901' WHERE KISI_ID = 3;"));
    }
    db::Dataset& kisi() { return ds("Kisi"); }
    // Sets TC_KIMLIK_NO and ADRES only when they are non-empty, so empty arguments leave those
    // fields to the insert rules. A failed append is recorded but not fatal, and the post result
    // goes back to the caller.
    db::PostResult newPerson(const QString& ad, const QString& soyad, const QString& tc = {}, const QString& adres = {})
    {
        EXPECT_TRUE(kisi().append());
        kisi().setValue(QStringLiteral("AD"), ad);
        kisi().setValue(QStringLiteral("SOYAD"), soyad);
        if (!tc.isEmpty())
            kisi().setValue(QStringLiteral("TC_KIMLIK_NO"), tc);
        if (!adres.isEmpty())
            kisi().setValue(QStringLiteral("ADRES"), adres);
        return kisi().post();
    }
};

} // namespace

TEST_F(PersonFixture, NewPersonWithoutAddressGetsVillageAndDistrict)
{
    ASSERT_EQ(newPerson(QStringLiteral("Can"), QStringLiteral("Öz")), db::PostResult::Posted);
    // With no address typed, the post writes "MAH_KOY / ILCE" from settlement row 1; a typed
    // address is kept as given.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ADRES FROM KISI WHERE AD = 'Can'")).toString(), QStringLiteral("Akhüyük / Ereğli"));
    ASSERT_EQ(newPerson(QStringLiteral("Nur"), QStringLiteral("Öz"), {}, QStringLiteral("Ankara")), db::PostResult::Posted);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ADRES FROM KISI WHERE AD = 'Nur'")).toString(), QStringLiteral("Ankara"));
}

TEST_F(PersonFixture, DuplicateIdentityNumberDiscardsNewPersonOnly)
{
    const qlonglong before = count(QStringLiteral("SELECT COUNT(*) FROM KISI"));
    // The insert reuses person 3's number, so the new row is dropped, the count is unchanged, and
    // the error names the holder by AD, SOYAD and BABAAD.
    EXPECT_NE(newPerson(QStringLiteral("Can"), QStringLiteral("Öz"), QStringLiteral("12345678901")), db::PostResult::Posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KISI")), before);
    EXPECT_EQ(msg.texts(Kind::Error),
              QStringList{QStringLiteral("Bu TC Kimlik No Daha Önce Veli Demir Osman adına kaydedilmiştir.")});
    // An edited person may keep a number another person has.
    msg.clear();
    ASSERT_TRUE(kisi().locate(QStringLiteral("KISI_ID"), 2));
    ASSERT_TRUE(kisi().edit());
    kisi().setValue(QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("12345678901"));
    // The number check is made only on insert, so an edit to the same number posts without an
    // error.
    EXPECT_EQ(kisi().post(), db::PostResult::Posted);
    EXPECT_TRUE(msg.texts(Kind::Error).isEmpty());
}

TEST_F(PersonFixture, PersonOneIsNeverDeleted)
{
    // Owner and undocumented rows are cleared first, so nothing references person 1 and only the
    // rule for person 1 can stop the delete.
    conn().execute(QStringLiteral("DELETE FROM MALIK"));
    conn().execute(QStringLiteral("DELETE FROM BELGESIZ"));
    kisi().refresh();
    ASSERT_TRUE(kisi().locate(QStringLiteral("KISI_ID"), 1));
    kisi().remove();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISI_ID = 1")), 1);
    // The refusal is silent: the row stays and no error is reported.
    EXPECT_TRUE(msg.texts(Kind::Error).isEmpty());
}

TEST_F(PersonFixture, PersonNamedAnywhereIsNotDeleted)
{
    // Person 4 is the headman (MUHTAR list); person 3 is only the user of a parcel.
    conn().execute(QStringLiteral("UPDATE PARSEL SET KULLANICI = 3 WHERE ID = 3"));
    for (int id : {4, 3}) {
        msg.clear();
        ASSERT_TRUE(kisi().locate(QStringLiteral("KISI_ID"), id));
        kisi().remove();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISI_ID = ?"), {id}), 1) << id;
        EXPECT_EQ(msg.texts(Kind::Error), QStringList{db::personInUseMessage()}) << id;
    }
    // Nobody names a fresh person: it can go.
    ASSERT_EQ(newPerson(QStringLiteral("Can"), QStringLiteral("Öz")), db::PostResult::Posted);
    ASSERT_TRUE(kisi().locate(QStringLiteral("AD"), QStringLiteral("Can")));
    kisi().remove();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE AD = 'Can'")), 0);
}

TEST_F(PersonFixture, NewPersonBecomesThePendingOwnerWithItsOwnId)
{
    toParcel(3);
    db::Dataset& malik = ds("Malik");
    // The owner row is left pending in insert while the person dataset is used.
    ASSERT_TRUE(malik.append());
    // Editing an existing person leaves the owner row alone.
    ASSERT_TRUE(kisi().locate(QStringLiteral("KISI_ID"), 2));
    ASSERT_TRUE(kisi().edit());
    kisi().setValue(QStringLiteral("TEL"), QStringLiteral("555"));
    ASSERT_EQ(kisi().post(), db::PostResult::Posted);
    EXPECT_TRUE(malik.value(QStringLiteral("KISI_ID")).isNull());
    // A person with a high id exists; the new person's own id is taken, not the highest.
    conn().execute(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (900, 'Yüksek', 'Numara')"));
    conn().execute(QStringLiteral("DELETE FROM KISI WHERE KISI_ID = 900"));
    ASSERT_EQ(newPerson(QStringLiteral("Yeni"), QStringLiteral("Malik")), db::PostResult::Posted);
    const QVariant newId = conn().scalar(QStringLiteral("SELECT KISI_ID FROM KISI WHERE AD = 'Yeni'"));
    // Posting the person neither posts nor cancels the pending owner row; it only fills in its
    // KISI_ID.
    EXPECT_EQ(malik.state(), db::DatasetState::Insert);
    EXPECT_EQ(malik.value(QStringLiteral("KISI_ID")).toLongLong(), newId.toLongLong());
}

TEST_F(PersonFixture, PersonsOrderedTurkishByName)
{
    // Persons 4 to 8 are removed, so the list holds the three seeded names plus the six new ones.
    conn().execute(QStringLiteral("DELETE FROM KISI WHERE KISI_ID > 3"));
    conn().execute(QStringLiteral("INSERT INTO KISI (AD, SOYAD, BABAAD) VALUES ('Çetin', 'A', ''), ('Şule', 'A', ''), "
                                  "('Ceren', 'A', ''), ('İlker', 'A', ''), ('Ismail', 'A', ''), ('Zeki', 'A', '')"));
    // The dataset is closed and reopened so it rereads the rows inserted by SQL, in its own order.
    kisi().close();
    kisi().open();
    QStringList names;
    for (int r = 0; r < kisi().recordCount(); ++r)
        names << kisi().value(r, QStringLiteral("AD")).toString();
    EXPECT_EQ(names, (QStringList{"Ali", "Ayşe", "Ceren", "Çetin", "Ismail", "İlker", "Şule", "Veli", "Zeki"}));
}

TEST_F(PersonFixture, SurnameClashWithOfficials)
{
    // Parcel 3's officials: MUHTAR 4 and BKISI1 7 both have the surname "Bir", and BKISI2 8 has
    // "İki".
    conn().execute(QStringLiteral("UPDATE PARSEL SET MUHTAR = 4, BKISI1 = 7, BKISI2 = 8, BKISI3 = NULL WHERE ID = 3"));
    conn().execute(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (20, 'Ömer', 'BİR'), (21, 'Ece', 'Birlik')"));
    // "BİR" matches "Bir" only under Turkish case rules, where i pairs with İ. "Birlik" does not
    // match, so whole surnames are compared, not prefixes.
    EXPECT_EQ(db::surnameClashMessage(conn(), 3, 20), QStringLiteral("BİR soyadı GÖREVLİ soyadları ile çakışmakta!!!."));
    EXPECT_TRUE(db::surnameClashMessage(conn(), 3, 21).isEmpty());
    EXPECT_TRUE(db::surnameClashMessage(conn(), 1, 20).isEmpty()); // parcel 1 has no officials
    // Person 20 was inserted by SQL, so the person dataset is reread before that person is used as
    // an owner.
    ds("Kisi").refresh();
    toParcel(3);
    ASSERT_EQ(addRow("Malik", {{"KISI_ID", 20}, {"PAY", 1}}), db::PostResult::Posted);
    // Adding the clashing person as an owner still posts; the clash comes only as a warning.
    EXPECT_TRUE(msg.texts(Kind::Warning).contains(QStringLiteral("BİR soyadı GÖREVLİ soyadları ile çakışmakta!!!.")));
}
