// The KayaSoft planner on jobs built in memory: pages, owner lines, share and owner texts, area
// texts, rights and pledges.
#include "import/kayasoft/KayaSoftPlan.h"

#include <gtest/gtest.h>

using namespace orv::importer::kayasoft;
namespace reg = orv::reg;

namespace {

// The cilt and sayfa values are optional so that a parcel without a volume can be built. owners is
// the count of generated owners.
struct P {
    int kayitNo;
    std::optional<int> cilt, sayfa;
    int owners = 1;
    bool disputed = false;
};

// Every parcel gets ada 101, parcel number equal to its record number, ha "2" and m2 "15". Each
// generated owner is a male owner with a full share.
PlanInput input(const std::vector<P>& parcels)
{
    PlanInput in;
    in.job = Job{1, QStringLiteral("ÇAYIRLI"), QStringLiteral("2021-03-04")};
    for (const P& p : parcels) {
        Parcel parcel;
        parcel.kayitNo = p.kayitNo;
        if (p.cilt)
            parcel.cilt = *p.cilt;
        if (p.sayfa)
            parcel.sayfa = *p.sayfa;
        parcel.disputed = p.disputed;
        parcel.ada = 101;
        parcel.parsel = p.kayitNo;
        parcel.ha = QStringLiteral("2");
        parcel.m2 = QStringLiteral("15");
        in.parcels.push_back(parcel);
        // operator[] creates the owner list even for zero owners, so every parcel has an entry
        // under its ownerKey.
        auto& list = in.owners[ownerKey(p.kayitNo)];
        for (int i = 1; i <= p.owners; ++i)
            list.push_back(Owner{QStringLiteral("A%1").arg(i), QStringLiteral("S"), QStringLiteral("B"),
                                 QStringLiteral("Erkek"), QStringLiteral("TAM"), {}, {}});
    }
    return in;
}

// "key/cilt/sayfa[>mabaat]" of every page row up to the first blank page.
QStringList layout(const Plan& plan)
{
    QStringList out;
    for (const reg::RegisterPage& p : plan.pages) {
        // Stopping at the first blank page keeps the fill rows out of the layout.
        if (p.parcelKey == reg::kBlankPage)
            break;
        // Null volume and page values print as empty text, which gives "99999//" for a separator
        // row.
        QString s = QStringLiteral("%1/%2/%3").arg(p.parcelKey).arg(p.cilt.toString(), p.sayfa.toString());
        if (!p.mabaat.isNull())
            s += QStringLiteral(">%1").arg(p.mabaat.toString());
        out << s;
    }
    return out;
}

std::map<qint64, int> ownersByPage(const Plan& plan)
{
    std::map<qint64, int> out;
    for (const reg::OwnerLine& l : plan.owners)
        ++out[l.pageKey];
    return out;
}

} // namespace

// A page holds at most 30 owners. 31 owners give a continuation page 57001 on the next page,
// linked through mabaat as 5>6. 95 owners split as 30+30+30+5, a disputed parcel gets an 88888
// page with no owners, and a change of volume inserts a 99999 row.
TEST(KayaSoftPlan, PagesAsATable)
{
    struct Case {
        const char* name;
        std::vector<P> parcels;
        QStringList pages;
        std::map<qint64, int> owners;
    };
    const std::vector<Case> cases = {
        {"30 owners: one page", {{57, 1, 5, 30}}, {"57/1/5"}, {{57, 30}}},
        {"31 owners: two pages", {{57, 1, 5, 31}}, {"57/1/5>6", "57001/1/6"}, {{57, 30}, {57001, 1}}},
        {"95 owners: four pages",
         {{57, 1, 5, 95}},
         {"57/1/5>6", "57001/1/6>7", "57002/1/7>8", "57003/1/8"},
         {{57, 30}, {57001, 30}, {57002, 30}, {57003, 5}}},
        {"disputed: a marker page without owners", {{57, 1, 5, 3, true}}, {"88888/1/5"}, {}},
        {"no volume: no page", {{56, {}, {}, 2}, {57, 1, 5, 1}}, {"57/1/5"}, {{57, 1}}},
        {"no owners: a page all the same", {{57, 1, 5, 0}}, {"57/1/5"}, {}},
        {"volumes 3, 3, 4", {{1, 3, 99, 1}, {2, 3, 100, 1}, {3, 4, 1, 1}}, {"1/3/99", "2/3/100", "99999//", "3/4/1"},
         {{1, 1}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        const Plan plan = planJob(input(c.parcels));
        EXPECT_EQ(layout(plan), c.pages) << c.name;
        EXPECT_EQ(ownersByPage(plan), c.owners) << c.name;
        // Row numbers run from 1 without gaps.
        for (size_t i = 0; i < plan.pages.size(); ++i)
            EXPECT_EQ(plan.pages[i].id, static_cast<qint64>(i + 1)) << c.name;
    }
}

TEST(KayaSoftPlan, ContinuationPagesCarryTheParcelButNotItsArea)
{
    // Parcel 57 has 31 owners, so a second page exists. Only the first page carries the area and
    // nitelik.
    PlanInput in = input({{57, 2, 10, 31}});
    in.parcels[0].nitelik = QStringLiteral("TARLA");
    in.parcels[0].mevkii = QStringLiteral("DERE");
    const Plan plan = planJob(in);
    ASSERT_GE(plan.pages.size(), 2u);
    const reg::RegisterPage& first = plan.pages[0];
    const reg::RegisterPage& second = plan.pages[1];
    EXPECT_EQ(first.ha.toString(), QStringLiteral("-2-"));
    EXPECT_EQ(first.m.toString(), QStringLiteral("0015"));
    EXPECT_EQ(first.nitelik.toString(), QStringLiteral("TARLA"));
    EXPECT_TRUE(second.ha.isNull());
    EXPECT_TRUE(second.nitelik.isNull());
    EXPECT_EQ(second.mevkii.toString(), QStringLiteral("DERE"));
    EXPECT_EQ(second.ada.toInt(), 101);
    EXPECT_EQ(second.koy.toString(), QStringLiteral("ÇAYIRLI"));
    // The continuation page repeats mevkii, ada, village and the job date in day/month/year form.
    EXPECT_EQ(second.ednTrh.toString(), QStringLiteral("04/03/2021"));
}

TEST(KayaSoftPlan, BlankPagesToTheNextHundred)
{
    struct Case {
        int lastPage;
        int blanks;
    };
    // The fill runs to the next multiple of 100 in the same volume. 237 needs 63 blanks, 200 needs
    // none, 1 needs 99 and 99 needs 1.
    for (const Case& c : {Case{237, 63}, Case{200, 0}, Case{1, 99}, Case{99, 1}}) {
        const Plan plan = planJob(input({{1, 3, c.lastPage, 1}}));
        ASSERT_EQ(plan.pages.size(), static_cast<size_t>(1 + c.blanks)) << c.lastPage;
        if (c.blanks == 0)
            continue;
        EXPECT_EQ(plan.pages[1].parcelKey, reg::kBlankPage);
        EXPECT_EQ(plan.pages[1].sayfa.toInt(), c.lastPage + 1);
        EXPECT_EQ(plan.pages.back().sayfa.toInt() % 100, 0);
        EXPECT_EQ(plan.pages.back().cilt.toInt(), 3);
    }
}

// The blank pages are added first and then every row after the first is chained to the one before
// it: the last parcel's page and the blank pages are linked too.
TEST(KayaSoftPlan, ChainAfterTheFill)
{
    // Each row's linkKey is the previous row's parcelKey, and the first row links to the volume
    // separator. So blank 99 links to 8 and blank 100 links to blank 99.
    const Plan plan = planJob(input({{7, 1, 97, 1}, {8, 1, 98, 1}}));
    ASSERT_EQ(plan.pages.size(), 4u); // 97, 98, blank 99, blank 100
    EXPECT_EQ(plan.pages[0].linkKey, reg::kVolumeSeparator);
    EXPECT_EQ(plan.pages[1].linkKey, 7);
    EXPECT_EQ(plan.pages[2].linkKey, 8);
    EXPECT_EQ(plan.pages[3].linkKey, reg::kBlankPage);
}

TEST(KayaSoftPlan, ContinuationKeyTakenByAnotherPageStopsNamingTheParcel)
{
    // Parcel 57's second page would be 57001, the key of another parcel's page.
    PlanInput in = input({{57, 1, 5, 31}, {57001, 1, 7, 1}});
    try {
        planJob(in);
        FAIL() << "no error";
    } catch (const PlanError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("101/57 parselinin"))) << e.message.toStdString();
        EXPECT_TRUE(e.message.contains(QStringLiteral("57001")));
    }
    // A parcel number that is no number is named too.
    PlanInput bad = input({{5, 1, 5, 1}});
    // A non-numeric record number cannot yield a page key and also ends the plan with a PlanError.
    bad.parcels[0].kayitNo = QStringLiteral("x");
    EXPECT_THROW(planJob(bad), PlanError);
}

TEST(KayaSoftPlan, PlaceTextVillageOrQuarter)
{
    // The second parcel is disputed.
    PlanInput in = input({{1, 1, 1, 1}, {2, 1, 2, 1, true}});
    Plan plan = planJob(in);
    EXPECT_EQ(plan.pages[0].koy.toString(), QStringLiteral("ÇAYIRLI"));
    EXPECT_TRUE(plan.pages[0].mah.isNull());
    EXPECT_EQ(plan.pages[1].koy.toString(), QStringLiteral("ÇAYIRLI"));
    // Quarter mode moves the place name from koy to mah on normal pages and leaves the disputed
    // marker row without either.
    in.quarter = true;
    plan = planJob(in);
    EXPECT_TRUE(plan.pages[0].koy.isNull());
    EXPECT_EQ(plan.pages[0].mah.toString(), QStringLiteral("ÇAYIRLI"));
    // The disputed page row carries the village text only.
    EXPECT_TRUE(plan.pages[1].koy.isNull());
    EXPECT_TRUE(plan.pages[1].mah.isNull());
}

// With the heirs text, pay/payda is put in front unless payda is 1, null or blank. Other share
// texts pass unchanged, and a null share gives empty text.
TEST(KayaSoftPlan, ShareTexts)
{
    struct Case {
        QVariant hisse, pay, payda;
        QString expected;
    };
    const QString heirs = QStringLiteral("VRS.İŞT.");
    const std::vector<Case> cases = {
        {heirs, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("1/4 VRS.İŞT.")},
        {heirs, QStringLiteral("1"), QStringLiteral("1"), heirs},
        {heirs, QStringLiteral("1"), QVariant(), heirs},
        {heirs, QStringLiteral("1"), QStringLiteral(" "), heirs},
        {QStringLiteral("1/2"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("1/2")},
        {QStringLiteral("TAM"), QVariant(), QVariant(), QStringLiteral("TAM")},
        {QVariant(), QStringLiteral("1"), QStringLiteral("3"), QString()},
    };
    for (const Case& c : cases) {
        Owner o;
        o.hissesi = c.hisse;
        o.pay = c.pay;
        o.payda = c.payda;
        EXPECT_EQ(shareText(o).toString(), c.expected) << c.hisse.toString().toStdString() << " " << c.payda.toString().toStdString();
    }
}

// A null or blank sex gives "-".
TEST(KayaSoftPlan, KinshipAndOwnerTexts)
{
    EXPECT_EQ(kinship(QStringLiteral("Erkek")), QStringLiteral("Oğlu"));
    EXPECT_EQ(kinship(QStringLiteral("Kadın")), QStringLiteral("Kızı"));
    EXPECT_EQ(kinship(QVariant()), QStringLiteral("-"));
    EXPECT_EQ(kinship(QStringLiteral(" ")), QStringLiteral("-"));
    struct Case {
        QVariant ad, soyad, baba, yakinlik, pay;
        QString expected;
    };
    // The name is trimmed. The text is "ad soyad : baba kinship share", a TAM share is dropped,
    // and a "-" father with TAM leaves only the name. An empty surname leaves a trailing space.
    const std::vector<Case> cases = {
        {QStringLiteral(" ALİ "), QStringLiteral("CAN"), QStringLiteral("VELİ"), QStringLiteral("Oğlu"),
         QStringLiteral("1/2"), QStringLiteral("ALİ CAN : VELİ Oğlu 1/2")},
        {QStringLiteral("AYŞE"), QStringLiteral("CAN"), QStringLiteral("VELİ"), QStringLiteral("Kızı"),
         QStringLiteral("TAM"), QStringLiteral("AYŞE CAN : VELİ Kızı")},
        {QStringLiteral("AYŞE"), QStringLiteral("CAN"), QStringLiteral("-"), QStringLiteral("Kızı"),
         QStringLiteral("TAM"), QStringLiteral("AYŞE CAN")},
        {QStringLiteral("HAZİNE"), QStringLiteral(""), QVariant(), QStringLiteral("-"), QStringLiteral("TAM"),
         QStringLiteral("HAZİNE ")},
        {QStringLiteral("ALİ"), QStringLiteral("CAN"), QStringLiteral("-"), QStringLiteral("-"),
         QStringLiteral("1/4 VRS.İŞT."), QStringLiteral("ALİ CAN : - - 1/4 VRS.İŞT.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ownerText(c.ad, c.soyad, c.baba, c.yakinlik, c.pay), c.expected) << c.expected.toStdString();

    // The owner lines of a plan carry them.
    PlanInput in = input({{3, 1, 1, 0}});
    in.owners[QStringLiteral("3")] = {Owner{QStringLiteral("AYŞE"), QStringLiteral("CAN"), QStringLiteral("VELİ"),
                                            QStringLiteral("Kadın"), QStringLiteral("VRS.İŞT."), QStringLiteral("1"),
                                            QStringLiteral("4")}};
    const Plan plan = planJob(in);
    ASSERT_EQ(plan.owners.size(), 1u);
    EXPECT_EQ(plan.owners[0].yakinlik.toString(), QStringLiteral("Kızı"));
    EXPECT_EQ(plan.owners[0].pay.toString(), QStringLiteral("1/4 VRS.İŞT."));
    EXPECT_EQ(plan.owners[0].malik.toString(), QStringLiteral("AYŞE CAN : VELİ Kızı 1/4 VRS.İŞT."));
}

// Hectares are trimmed and set between dashes, and an empty or null hectare becomes "-" when m is
// present. m is zero-padded to four digits, with 1250 kept. A null m stays null, both null stay
// null, and texts already formatted come back unchanged.
TEST(KayaSoftPlan, AreaTexts)
{
    struct Case {
        QVariant ha, m;
        QVariant ha1, m1; // after one run; a second run leaves them
    };
    const std::vector<Case> cases = {
        {QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("-12-"), QStringLiteral("0005")},
        {QStringLiteral(" 3 "), QStringLiteral("45"), QStringLiteral("-3-"), QStringLiteral("0045")},
        {QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("-1-"), QStringLiteral("0999")},
        {QStringLiteral("1"), QStringLiteral("1250"), QStringLiteral("-1-"), QStringLiteral("1250")},
        {QVariant(), QStringLiteral("40"), QStringLiteral("-"), QStringLiteral("0040")},
        {QStringLiteral(""), QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("0000")},
        {QStringLiteral("4"), QVariant(), QStringLiteral("-4-"), QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("-7-"), QStringLiteral("0012"), QStringLiteral("-7-"), QStringLiteral("0012")},
    };
    for (const Case& c : cases) {
        const auto once = areaTexts(c.ha, c.m);
        ASSERT_TRUE(once);
        EXPECT_EQ(once->ha.toString(), c.ha1.toString()) << c.ha.toString().toStdString();
        EXPECT_EQ(once->m.toString(), c.m1.toString()) << c.m.toString().toStdString();
        const auto twice = areaTexts(once->ha, once->m);
        ASSERT_TRUE(twice);
        EXPECT_EQ(twice->ha.toString(), c.ha1.toString()) << "second run " << c.ha.toString().toStdString();
        EXPECT_EQ(twice->m.toString(), c.m1.toString()) << "second run " << c.m.toString().toStdString();
    }
    // Square-metre texts that are not whole numbers make areaTexts return nothing.
    for (const char* bad : {"12a", "1.5", "on"})
        EXPECT_FALSE(areaTexts(QStringLiteral("1"), QString::fromLatin1(bad))) << bad;
    // In a job, the page is named.
    PlanInput in = input({{9, 2, 14, 1}});
    in.parcels[0].m2 = QStringLiteral("12a");
    try {
        planJob(in);
        FAIL() << "no error";
    } catch (const PlanError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("Cilt 2 Sayfa 14 (101/9)"))) << e.message.toStdString();
    }
}

TEST(KayaSoftPlan, RightsTestAllSixSlots)
{
    // Parcel 1 has B1 and H3, parcel 2 (no volume) only serh 6, parcel 3 only beyan 5 and parcel 4
    // nothing.
    PlanInput in = input({{1, 1, 1, 1}, {2, {}, {}, 0}, {3, 1, 2, 1}, {4, 1, 3, 1}});
    in.parcels[0].beyan[0] = QStringLiteral("B1");
    in.parcels[0].muk[2] = QStringLiteral("H3");
    in.parcels[1].serh[5] = QStringLiteral("Ş6"); // only slot 6, and no volume
    in.parcels[2].beyan[4] = QStringLiteral("B5"); // only slot 5
    // parcel 4: nothing
    Plan plan = planJob(in);
    // Without joining, each parcel with any slot text gets six rows, one per slot: 3 parcels give
    // 18. Row index is 6 times the parcel's position plus the slot.
    ASSERT_EQ(plan.rights.size(), 18u);
    EXPECT_EQ(plan.rights[0].parcelKey, 1);
    EXPECT_EQ(plan.rights[0].beyanlar.toString(), QStringLiteral("B1"));
    EXPECT_EQ(plan.rights[2].haklar.toString(), QStringLiteral("H3"));
    EXPECT_TRUE(plan.rights[1].beyanlar.isNull());
    EXPECT_EQ(plan.rights[6 + 5].parcelKey, 2);
    EXPECT_EQ(plan.rights[6 + 5].serh.toString(), QStringLiteral("Ş6"));
    EXPECT_EQ(plan.rights[12 + 4].beyanlar.toString(), QStringLiteral("B5"));

    // With joining, each parcel gets one row, with its declarations joined by spaces.
    in.joinDeclarations = true;
    in.parcels[0].beyan[3] = QStringLiteral("B4");
    plan = planJob(in);
    ASSERT_EQ(plan.rights.size(), 3u);
    EXPECT_EQ(plan.rights[0].beyanlar.toString(), QStringLiteral("B1 B4"));
    EXPECT_EQ(plan.rights[0].haklar.toString(), QStringLiteral("H3"));
    EXPECT_TRUE(plan.rights[0].serh.isNull());
    EXPECT_EQ(plan.rights[1].serh.toString(), QStringLiteral("Ş6"));
}

TEST(KayaSoftPlan, PledgesSkipABadRowAndListItOnce)
{
    // Parcel 1 has bad dates in slots 1 and 2. Parcel 2 has a valid pledge, and parcel 3, without
    // a volume, has one with an empty date.
    PlanInput in = input({{1, 1, 1, 1}, {2, 1, 2, 1}, {3, {}, {}, 0}});
    auto slot = [](const char* harf, const char* tarih) {
        PledgeSlot s;
        s.harf = QString::fromLatin1(harf);
        s.rehinMah = QStringLiteral("İPOTEK");
        s.alacakli = QStringLiteral("ZİRAAT BANKASI");
        s.borc = QStringLiteral("5000");
        s.faiz = QStringLiteral("");
        s.tarih = QString::fromLatin1(tarih);
        s.no = QStringLiteral("12");
        return s;
    };
    in.parcels[0].pledges[0] = slot("A", "31/02/2020"); // a bad row first in slot 1
    in.parcels[0].pledges[1] = slot("B", "yok");        // and again in slot 2
    in.parcels[1].pledges[0] = slot("C", "2020-05-06");
    in.parcels[2].pledges[2] = slot("D", "");
    const Plan plan = planJob(in);
    ASSERT_EQ(plan.pledges.size(), 2u);
    // The rows of a bad date are dropped and the following rows still go in. An empty faiz becomes
    // null and the creditor goes to kisi.
    EXPECT_EQ(plan.pledges[0].parcelKey, 2); // the slot goes on after the bad row
    EXPECT_EQ(plan.pledges[0].harf.toString(), QStringLiteral("C"));
    EXPECT_EQ(plan.pledges[0].kayitTrh.toString(), QStringLiteral("06/05/2020"));
    EXPECT_EQ(plan.pledges[0].borc.toString(), QStringLiteral("5000"));
    EXPECT_TRUE(plan.pledges[0].faiz.isNull());
    EXPECT_EQ(plan.pledges[0].kisi.toString(), QStringLiteral("ZİRAAT BANKASI"));
    EXPECT_EQ(plan.pledges[1].parcelKey, 3); // a parcel without a volume has its pledges
    EXPECT_TRUE(plan.pledges[1].kayitTrh.isNull());
    // Parcel 1 is listed once although two of its rows were dropped.
    EXPECT_EQ(plan.skippedPledges, QStringList{QStringLiteral("1")});
}
