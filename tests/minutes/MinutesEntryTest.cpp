// The decisions of the minutes entry screen on a project made from the built template.
#include "app/ProjectSession.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"
#include "minutes/MinutesClearing.h"
#include "minutes/MinutesEntry.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"

#include <QFile>
#include <string>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Template project whose setup SQL empties and refills HARC with one row (9, 5.4, 4, 2, MIN_HARC
// 50), keeps one KOD_CINSIYET row giving 'Oğlu' for 'ERKEK', and empties KAD_TEK, MUHTAR and
// BILIRKISI. It also adds people 501 to 503 and parcels 1 (YUZOLCUM 1000) and 2 on block 101.
// Person 502 has a CINSIYET with no KOD_CINSIYET row. extraSql runs after all of this, so a test
// can add rows that refer to these people and parcels.
struct EntryProject : test::TemplateProject {
    explicit EntryProject(const char* extraSql = "")
        : TemplateProject(QStringLiteral("giris.tkdb"), QStringLiteral(
                "DELETE FROM HARC; INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) "
                "VALUES (9, 5.4, 4, 2, 50);"
                "DELETE FROM KOD_CINSIYET; INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('ERKEK', 'Oğlu');"
                "DELETE FROM KAD_TEK; DELETE FROM MUHTAR; DELETE FROM BILIRKISI;"
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (501, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK'),"
                " (502, 'Deniz', 'Kara', 'Veli', 'BELİRSİZ'), (503, 'Can', 'Ak', 'Cem', 'ERKEK');"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, TAPULU) VALUES (1, 101, 1, 1000, 1), (2, 101, 2, 20, 0);")
                + QString::fromUtf8(extraSql), Rules::Attached)
    {
        // Every test starts on parcel 1: the fee cases rely on its YUZOLCUM of 1000, and the user
        // cases look it up in HAKLAR by its ID.
        EXPECT_TRUE(dm.Parsel().locate(QStringLiteral("ID"), 1));
    }

    db::Dataset& parsel() { return dm.Parsel(); }
    // Counts only exact BEYANLAR matches on parcel 1, so a second copy of a text raises the count
    // while a hand-changed variant does not add to it.
    int declarations(const QString& text)
    {
        return dm.Conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1 AND BEYANLAR = ?"), {text})
            .toInt();
    }
};

// What usageDeclaration builds for person 501: the father name 'Hasan', the word 'Oğlu' for
// 'ERKEK', then the full name.
const QString kAliDeclaration = QStringLiteral("Hasan Oğlu Ali Yılmaz kullanımındadır.");

} // namespace

// A missing father name only drops that word, while a missing kinship word gives an empty string
// even when a father and a name are given.
TEST(MinutesEntryText, DeclarationNeedsANameAndAKinshipWord)
{
    EXPECT_EQ(minutes::usageDeclaration(QStringLiteral("Hasan"), QStringLiteral("Oğlu"), QStringLiteral("Ali Yılmaz")),
              kAliDeclaration);
    EXPECT_EQ(minutes::usageDeclaration({}, QStringLiteral("Oğlu"), QStringLiteral("Ali Yılmaz")),
              QStringLiteral("Oğlu Ali Yılmaz kullanımındadır."));
    EXPECT_TRUE(minutes::usageDeclaration(QStringLiteral("Veli"), {}, QStringLiteral("Deniz Kara")).isEmpty());
    EXPECT_TRUE(minutes::usageDeclaration({}, {}, QStringLiteral("  ")).isEmpty());
}

// Each column field maps to an ORDER BY list and sortMarkField maps it back. ADA maps to the
// two-column 'ADA,PARSEL', which must still lead back to ADA, so the round trip is checked for
// every case.
TEST(MinutesEntryText, SortOrderOfColumnTitlesAndItsMark)
{
    const struct {
        const char* field;
        const char* order;
    } cases[] = {{"NITELIKAD", "NITELIK"}, {"SOKAKAD", "SOKAK_MEVKI"}, {"TESPITAD", "TESPIT"},
                 {"EDINIMAD", "EDINIM"},   {"ADA", "ADA,PARSEL"},     {"YUZOLCUM", "YUZOLCUM"}};
    for (const auto& c : cases) {
        const QString order = minutes::sortOrderForField(QString::fromUtf8(c.field));
        EXPECT_EQ(order, QString::fromUtf8(c.order)) << c.field;
        EXPECT_EQ(minutes::sortMarkField(order), QString::fromUtf8(c.field)) << c.field;
    }
}

// TUTAR is HARC_ORANI × HARCA_ESAS_DEGER / 1000. The base is BIRIM_M2 × YUZOLCUM (10 × 1000 =
// 10000), and the rate is one of the four HARC values, picked by TAPULU and HAZIR_BULUNAN. A
// result below MIN_HARC is raised to 50 (4 × 10000 / 1000 = 40 → 50), while one equal to it is
// kept. MUAF makes TUTAR 0, but the rate and base are still filled in.
TEST(MinutesEntryFee, RateTableMinimumAndExemption)
{
    const struct {
        bool tapulu, hazir, muaf;
        double unit;
        double rate, base, tutar;
    } cases[] = {
        {true, true, false, 10, 9, 10000, 90},    // 9 × 10000 / 1000
        {true, false, false, 10, 5.4, 10000, 54}, // titled, absent
        {false, true, false, 10, 4, 10000, 50},   // 40 is below MIN_HARC 50
        {false, false, false, 25, 2, 25000, 50},  // exactly MIN_HARC stays as computed
        {true, true, true, 10, 9, 10000, 0},      // exempt owes nothing
    };
    for (const auto& c : cases) {
        // A fresh project per case keeps one case's edits from reaching the next.
        EntryProject p;
        db::Dataset& d = p.parsel();
        d.setValue(QStringLiteral("TAPULU"), c.tapulu);
        d.setValue(QStringLiteral("HAZIR_BULUNAN"), c.hazir);
        d.setValue(QStringLiteral("MUAF"), c.muaf);
        d.setValue(QStringLiteral("BIRIM_M2"), c.unit);
        ASSERT_TRUE(minutes::calculateFee(p.dm));
        // calculateFee posts the record it filled, so the dataset is no longer in edit mode.
        EXPECT_FALSE(d.isEditing());
        EXPECT_DOUBLE_EQ(d.value(QStringLiteral("HARC_ORANI")).toDouble(), c.rate);
        EXPECT_DOUBLE_EQ(d.value(QStringLiteral("HARCA_ESAS_DEGER")).toDouble(), c.base);
        EXPECT_DOUBLE_EQ(d.value(QStringLiteral("TUTAR")).toDouble(), c.tutar) << c.tapulu << c.hazir << c.muaf;
    }
}

// With BIRIM_M2 left unset the fee is refused. The pending PAFTA edit still reaches the table,
// while TUTAR and HARCA_ESAS_DEGER stay unset.
TEST(MinutesEntryFee, WithoutUnitValueOnlyThePendingEditIsPosted)
{
    EntryProject p;
    db::Dataset& d = p.parsel();
    d.setValue(QStringLiteral("PAFTA"), QStringLiteral("F12"));
    EXPECT_FALSE(minutes::calculateFee(p.dm));
    EXPECT_FALSE(d.isEditing());
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT PAFTA FROM PARSEL WHERE ID = 1")).toString(), QStringLiteral("F12"));
    // Comparing with 0 accepts both NULL and zero, since a null QVariant converts to 0.
    EXPECT_TRUE(p.dm.Conn().scalar(QStringLiteral("SELECT TUTAR FROM PARSEL WHERE ID = 1")).toDouble() == 0);
    EXPECT_TRUE(p.dm.Conn().scalar(QStringLiteral("SELECT HARCA_ESAS_DEGER FROM PARSEL WHERE ID = 1")).toDouble() == 0);
}

// The description is the declaration without its closing word. The first save adds the HAKLAR row
// and reports it. Later saves, with or without another pending change, add no row but still return
// the description.
TEST(MinutesEntryUser, DeclarationAddedOnceForTwoSaves)
{
    EntryProject p;
    p.parsel().setValue(QStringLiteral("KULLANICI"), 501);
    auto r = minutes::saveParcelUser(p.dm);
    EXPECT_EQ(r.description, QStringLiteral("Hasan Oğlu Ali Yılmaz"));
    EXPECT_TRUE(r.declarationAdded);
    // Second save after another change of the parcel: still one row.
    p.parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("F1"));
    r = minutes::saveParcelUser(p.dm);
    EXPECT_FALSE(r.declarationAdded);
    EXPECT_EQ(p.declarations(kAliDeclaration), 1);
    // Nothing changed: only the description.
    r = minutes::saveParcelUser(p.dm);
    EXPECT_EQ(r.description, QStringLiteral("Hasan Oğlu Ali Yılmaz"));
    EXPECT_EQ(p.declarations(kAliDeclaration), 1);
}

TEST(MinutesEntryUser, NoDeclarationWithoutAUserOrKinshipWordButTheEditIsPosted)
{
    // User 0 means no user, and 502 has no kinship word. In both cases no HAKLAR row is written,
    // but the PAFTA edit is still posted.
    for (int user : {0, 502}) {
        EntryProject p;
        p.parsel().setValue(QStringLiteral("KULLANICI"), user);
        p.parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("F9"));
        const auto r = minutes::saveParcelUser(p.dm);
        EXPECT_FALSE(r.declarationAdded);
        EXPECT_FALSE(p.parsel().isEditing());
        EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1")).toInt(), 0);
        EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT PAFTA FROM PARSEL WHERE ID = 1")).toString(),
                  QStringLiteral("F9"));
    }
}

// removeParcelUser clears KULLANICI and deletes only a HAKLAR row whose text equals the generated
// declaration exactly. The hand-edited variant in p survives, and in q the parcel's other
// declaration stays.
TEST(MinutesEntryUser, RemoveDeletesOnlyTheExactDeclaration)
{
    EntryProject p("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (1, 'Hasan Oğlu Ali Yılmaz kullanımındadır (elle).');"
                   "UPDATE PARSEL SET KULLANICI = 501 WHERE ID = 1;");
    EXPECT_TRUE(minutes::removeParcelUser(p.dm));
    EXPECT_EQ(p.parsel().value(QStringLiteral("KULLANICI")).toLongLong(), 0);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1")).toInt(), 1);

    EntryProject q("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (1, 'Hasan Oğlu Ali Yılmaz kullanımındadır.'),"
                   " (1, 'Başka beyan');"
                   "UPDATE PARSEL SET KULLANICI = 501 WHERE ID = 1;");
    EXPECT_TRUE(minutes::removeParcelUser(q.dm));
    EXPECT_EQ(q.declarations(kAliDeclaration), 0);
    EXPECT_EQ(q.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1")).toInt(), 1);
}

// With KILITLI = 1, removal returns false and posts a message. The declaration, KULLANICI 501 and
// the dataset are all left as they were, with no open edit.
TEST(MinutesEntryUser, RemoveOnALockedParcelDeletesNothing)
{
    EntryProject p("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (1, 'Hasan Oğlu Ali Yılmaz kullanımındadır.');"
                   "UPDATE PARSEL SET KULLANICI = 501, KILITLI = 1 WHERE ID = 1;");
    EXPECT_FALSE(minutes::removeParcelUser(p.dm));
    EXPECT_EQ(p.declarations(kAliDeclaration), 1);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT KULLANICI FROM PARSEL WHERE ID = 1")).toLongLong(), 501);
    EXPECT_FALSE(p.parsel().isEditing());
    EXPECT_FALSE(p.messenger.texts().isEmpty()); // the lock message
}

// findParcel needs both ADA and PARSEL to match. On a miss it returns false, and the dataset stays
// on the record it was on (ID 2).
TEST(MinutesEntryFind, ExactBlockAndParcelOrNoMove)
{
    EntryProject p;
    EXPECT_TRUE(minutes::findParcel(p.parsel(), 101, 2));
    EXPECT_EQ(p.parsel().value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_FALSE(minutes::findParcel(p.parsel(), 999, 1));
    EXPECT_EQ(p.parsel().value(QStringLiteral("ID")).toInt(), 2);
}

TEST(MinutesEntryDefaults, MissingConstantsAndOneExpertForAllThree)
{
    {
        EntryProject p;
        // EntryProject empties KAD_TEK, MUHTAR and BILIRKISI, so the outcome here is
        // ConstantsMissing.
        EXPECT_EQ(minutes::applyOfficialDefaults(p.dm, p.state), minutes::DefaultsOutcome::ConstantsMissing);
    }
    // The KAD_TEK rows fill KAD_TEK1 and KAD_TEK2 with 501 and 503, and the MUHTAR row fills
    // MUHTAR. The single BILIRKISI row, 503, fills all three BKISI fields.
    EntryProject p("INSERT INTO KAD_TEK (KISI_ID) VALUES (501), (503); INSERT INTO MUHTAR (KISI_ID) VALUES (502);"
                   "INSERT INTO BILIRKISI (KISI_ID) VALUES (503);");
    p.state.parcelSortOrder = QStringLiteral("YUZOLCUM");
    EXPECT_EQ(minutes::applyOfficialDefaults(p.dm, p.state), minutes::DefaultsOutcome::Applied);
    db::Dataset& d = p.parsel();
    // applyOfficialDefaults also resets the session's parcel sort order from YUZOLCUM to
    // ADA,PARSEL.
    EXPECT_EQ(p.state.parcelSortOrder, QStringLiteral("ADA,PARSEL"));
    EXPECT_EQ(d.value(QStringLiteral("KAD_TEK1")).toLongLong(), 501);
    EXPECT_EQ(d.value(QStringLiteral("KAD_TEK2")).toLongLong(), 503);
    EXPECT_EQ(d.value(QStringLiteral("MUHTAR")).toLongLong(), 502);
    for (const char* f : {"BKISI1", "BKISI2", "BKISI3"})
        EXPECT_EQ(d.value(QString::fromUtf8(f)).toLongLong(), 503) << f;
    EXPECT_TRUE(d.isEditing()); // stored by the next post
}

// Tabs come back in one fixed order: Tapulu, Vergili, Emlak Beyanı, Belgesiz, Hibe, Satış,
// Ölü/İntikal/Taksim. EDINIM 8 with TESPIT 0 gives all seven. Joining with '|' lets one comparison
// check both which tabs appear and their order.
TEST(MinutesDetails, TabsByAcquisitionAndDetermination)
{
    const struct {
        int edinim, tespit;
        double toplam, kuru;
        const char* tabs;
    } cases[] = {
        {1, 4, 0, 0, "Belgesiz"},
        {1, 1, 0, 5, "Tapulu|Belgesiz"},
        {2, 2, 0, 0, "Vergili|Ölü/İntikal/Taksim"},
        {3, 3, 0, 0, "Emlak Beyanı|Hibe"},
        {4, 1, 1, 0, "Tapulu|Belgesiz|Satış"},
        {8, 0, 0, 0, "Tapulu|Vergili|Emlak Beyanı|Belgesiz|Hibe|Satış|Ölü/İntikal/Taksim"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minutes::detailTabsFor(c.edinim, c.tespit, c.toplam, c.kuru).join(QLatin1Char('|')),
                  QString::fromUtf8(c.tabs))
            << c.edinim << " " << c.tespit;
}

namespace {
// Rows on both parcels, so clearing can be seen to stay on parcel 1. There are MALIK rows for 1
// and 2 and one HAKLAR row on 1. OLU 71 sits on parcel 1 and 72 on parcel 2, each with one
// MIRASCILAR row linked by MURIS_ID. Parcel 1 also gets KAD_TEK1 501 and TUTAR 90.
const char* kMinutesRows =
    "INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 501), (2, 503);"
    "INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (1, 'Beyan');"
    "INSERT INTO OLU (ID, PARSEL_ID, KISI_ID) VALUES (71, 1, 501), (72, 2, 503);"
    "INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID) VALUES (71, 503), (72, 501);"
    "UPDATE PARSEL SET KAD_TEK1 = 501, TUTAR = 90 WHERE ID = 1;";
} // namespace

TEST(MinutesClearing, LockedParcelIsRefusedAndNothingCleared)
{
    // The std::string temporary lives until the end of the full expression, so the c_str pointer
    // stays valid while the constructor reads it.
    EntryProject p((std::string(kMinutesRows) + "UPDATE PARSEL SET KILITLI = 1 WHERE ID = 1;").c_str());
    minutes::ClearOptions o;
    o.tumu = true;
    // Even with tumu set, a locked parcel returns Locked after one message. Its MALIK row, both
    // MIRASCILAR rows and TUTAR 90 are all found untouched.
    EXPECT_EQ(minutes::clearParcelMinutes(p.dm, o, p.messenger), minutes::ClearOutcome::Locked);
    EXPECT_EQ(p.messenger.texts().size(), 1);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 1")).toInt(), 1);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR")).toInt(), 2);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT TUTAR FROM PARSEL WHERE ID = 1")).toDouble(), 90);
}

TEST(MinutesClearing, ChosenGroupsOfTheParcelOnly)
{
    EntryProject p(kMinutesRows);
    minutes::ClearOptions o;
    o.malik = true;
    o.detaylar = true;
    o.gorevliler = true;
    // In the chosen groups only parcel 1 loses data: its MALIK row, OLU 71 with its MIRASCILAR
    // row, and KAD_TEK1. The rows of parcel 2 stay.
    EXPECT_EQ(minutes::clearParcelMinutes(p.dm, o, p.messenger), minutes::ClearOutcome::Cleared);
    db::Connection& c = p.dm.Conn();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 1")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 2")).toInt(), 1);
    // Heirs of this parcel's deceased only.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR WHERE MURIS_ID = 71")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR WHERE MURIS_ID = 72")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM OLU")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT KAD_TEK1 FROM PARSEL WHERE ID = 1")).toLongLong(), 0);
    // Groups not chosen stay.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT TUTAR FROM PARSEL WHERE ID = 1")).toDouble(), 90);
    // The datasets show it at once.
    EXPECT_EQ(p.dm.Malik().recordCount(), 0);
    EXPECT_EQ(p.parsel().value(QStringLiteral("KAD_TEK1")).toLongLong(), 0);
}
