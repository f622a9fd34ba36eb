// The large and small register planners on plain data.
#include "register/LargeRegister.h"
#include "register/SmallRegister.h"

#include <gtest/gtest.h>

using namespace orv::reg;

namespace {

// Fixed surname, father, relation and sex, so the owner text reads "<name> Yılmaz : Veli Oğlu"
// followed by the share. groupShare is set only for a non-empty argument, so ungrouped owners
// leave it untouched.
RegisterOwner owner(const QString& ad, int group = 0, const QString& pay = QStringLiteral("1/2"),
                    const QString& groupShare = QString())
{
    RegisterOwner o;
    o.ad = ad;
    o.soyad = QStringLiteral("Yılmaz");
    o.babaad = QStringLiteral("Veli");
    o.yakinlik = QStringLiteral("Oğlu");
    o.pay = pay;
    o.cinsiyet = QStringLiteral("E");
    o.group = group;
    if (!groupShare.isEmpty())
        o.groupShare = groupShare;
    return o;
}

// Builds a LargeRegisterInput parcel by parcel, in the order the planner will see them.
struct Area {
    LargeRegisterInput in;

    // Adds owners Malik1..MalikN and returns a reference to the stored parcel. A later push_back
    // may move the elements, so the tests use the reference at once, as in parcel(...).registered
    // = QDate().
    RegisterParcel& parcel(qint64 id, int cilt, int sayfa, int owners = 1, bool disputed = false)
    {
        RegisterParcel p;
        p.id = id;
        p.cilt = cilt;
        p.sayfa = sayfa;
        p.ada = 101;
        // Ada is always 101 and parsel equals the id, so finding labels read "101/<id>".
        p.parsel = static_cast<int>(id);
        p.pafta = QStringLiteral("K21");
        p.yuzolcum = 1250.5;
        p.ha = QStringLiteral("-");
        p.m = QStringLiteral("1250");
        p.dm = QStringLiteral("50");
        p.nitelik = QStringLiteral("Tarla");
        p.mevkii = QStringLiteral("Kocadere");
        // This date appears as 03/06/2024 in ednTrh.
        p.registered = QDate(2024, 6, 3);
        p.disputed = disputed;
        for (int k = 1; k <= owners; ++k)
            in.owners[id].push_back(owner(QStringLiteral("Malik%1").arg(k)));
        in.parcels.push_back(p);
        return in.parcels.back();
    }
};

// Parcel keys of the pages in plan order, for comparing whole sequences.
std::vector<qint64> keys(const std::vector<RegisterPage>& pages)
{
    std::vector<qint64> out;
    for (const auto& p : pages)
        out.push_back(p.parcelKey);
    return out;
}

int linesOn(const LargeRegisterPlan& plan, qint64 key)
{
    int n = 0;
    // The bool comparison adds 0 or 1 per line.
    for (const auto& l : plan.lines)
        n += l.pageKey == key;
    return n;
}

} // namespace

TEST(LargePlan, SplitsAroundThirtyAndSixtyOwners)
{
    struct Case {
        int owners;
        std::vector<int> perPage;
    } cases[] = {{0, {0}}, {1, {1}}, {30, {30}}, {31, {30, 1}}, {60, {30, 30}}, {61, {30, 30, 1}}};
    for (const Case& c : cases) {
        Area a;
        const int pages = static_cast<int>(c.perPage.size());
        a.parcel(123, 1, 1, c.owners);
        // The second parcel starts right after the pages the first one needs, so the plan finds
        // neither overflow nor unused pages.
        a.parcel(124, 1, 1 + pages, 1);
        const LargeRegisterPlan plan = planLargeRegister(a.in);
        ASSERT_FALSE(plan.refused()) << c.owners;
        EXPECT_TRUE(plan.underused.isEmpty());
        for (int s = 1; s <= pages; ++s) {
            const RegisterPage& page = plan.pages[static_cast<std::size_t>(s - 1)];
            EXPECT_EQ(page.id, s);
            // Pages after the first carry continuation keys, for example 51231 for page 2 of
            // parcel 123.
            EXPECT_EQ(page.parcelKey, s == 1 ? 123 : largeContinuationKey(123, s));
            EXPECT_EQ(page.sayfa.toInt(), s);
            EXPECT_EQ(page.mabaat.isNull(), s == pages) << c.owners << " page " << s;
            if (s < pages) {
                EXPECT_EQ(page.mabaat.toInt(), s + 1);
            }
            // Area and land use appear only on the first page; place, date and acquisition repeat
            // on every page.
            EXPECT_EQ(page.yuzolcum.isNull(), s > 1);
            EXPECT_EQ(page.nitelik.isNull(), s > 1);
            EXPECT_EQ(page.mevkii.toString(), QStringLiteral("Kocadere"));
            EXPECT_EQ(page.ednTrh.toString(), QStringLiteral("03/06/2024"));
            EXPECT_EQ(page.edinim.toString(), QStringLiteral("KADASTRO"));
            EXPECT_EQ(linesOn(plan, page.parcelKey), c.perPage[static_cast<std::size_t>(s - 1)]);
        }
        EXPECT_EQ(plan.pages[static_cast<std::size_t>(pages)].parcelKey, 124);
    }
    // 31 owners: the second page holds owner 31 alone, with the continuation key 51231.
    Area a;
    a.parcel(123, 1, 57, 31);
    const LargeRegisterPlan plan = planLargeRegister(a.in);
    // From page 57, owner 31 goes alone to page 58 under 51231, and the first page's mabaat points
    // to 58.
    EXPECT_EQ(plan.pages[1].parcelKey, 51231);
    EXPECT_EQ(plan.pages[1].sayfa.toInt(), 58);
    EXPECT_EQ(plan.pages[0].mabaat.toInt(), 58);
    EXPECT_EQ(plan.lines.back().ad.toString(), QStringLiteral("Malik31"));
    EXPECT_EQ(plan.lines.back().pageKey, 51231);
}

TEST(LargePlan, DisputedParcelAtVolumeChangeSeparatorsFillAndChain)
{
    Area a;
    // These village and quarter values show up on the disputed page.
    a.in.koy = QStringLiteral("Akçaköy");
    a.in.mah = QStringLiteral("Merkez");
    a.parcel(5, 1, 99, 2);
    a.parcel(8, 1, 100, 45, true).registered = QDate(); // disputed: one page, no date needed
    // Parcel 9 opens volume 2 at page 101. Its 31 owners take pages 101 and 102, and parcel 12
    // follows on 103.
    a.parcel(9, 2, 101, 31);
    a.parcel(12, 2, 103, 1);
    const LargeRegisterPlan plan = planLargeRegister(a.in);
    ASSERT_FALSE(plan.refused());
    // 5, 88888, separator, 9, 51, 12, then blank pages 104..200 of volume 2.
    const std::vector<qint64> head{5, 88888, 99999, 9, largeContinuationKey(9, 2), 12};
    // Six leading pages, plus blank pages 104 to 200.
    ASSERT_EQ(plan.pages.size(), head.size() + 97);
    const std::vector<qint64> all = keys(plan.pages);
    EXPECT_EQ(std::vector<qint64>(all.begin(), all.begin() + 6), head);
    // Ids run from 1 with no gap, the separator and blank pages included.
    for (std::size_t i = 0; i < plan.pages.size(); ++i)
        EXPECT_EQ(plan.pages[i].id, static_cast<qint64>(i) + 1);

    // Forty-five owners still give the disputed parcel one page and no lines.
    const RegisterPage& disputed = plan.pages[1];
    EXPECT_EQ(disputed.cilt.toInt(), 1);
    EXPECT_EQ(disputed.sayfa.toInt(), 100);
    EXPECT_EQ(disputed.parsel.toInt(), 8);
    EXPECT_EQ(disputed.koy.toString(), QStringLiteral("Akçaköy"));
    EXPECT_EQ(disputed.mah.toString(), QStringLiteral("Merkez"));
    EXPECT_EQ(disputed.edinim.toString(), QStringLiteral("KADASTRO"));
    EXPECT_TRUE(disputed.yuzolcum.isNull());
    EXPECT_TRUE(disputed.mevkii.isNull());
    EXPECT_TRUE(disputed.ednTrh.isNull());
    EXPECT_EQ(linesOn(plan, 88888), 0);

    const RegisterPage& separator = plan.pages[2];
    EXPECT_TRUE(separator.cilt.isNull());
    EXPECT_TRUE(separator.sayfa.isNull());
    EXPECT_TRUE(separator.ada.isNull());

    // Blank pages start after page 103 and fill volume 2 up to page 200.
    EXPECT_EQ(plan.pages[6].parcelKey, 66666);
    EXPECT_EQ(plan.pages[6].sayfa.toInt(), 104);
    EXPECT_EQ(plan.pages.back().sayfa.toInt(), 200);
    EXPECT_EQ(plan.pages.back().cilt.toInt(), 2);

    // Chain: first row 99999, then the row before; the first blank page carries the last parcel.
    EXPECT_EQ(plan.pages[0].linkKey, 99999);
    for (std::size_t i = 1; i < plan.pages.size(); ++i)
        EXPECT_EQ(plan.pages[i].linkKey, plan.pages[i - 1].parcelKey);
    EXPECT_EQ(plan.pages[6].linkKey, 12);
}

TEST(LargePlan, LastPageEndingInHundredGetsNoFill)
{
    Area a;
    // Parcel 1 fills pages 199 and 200, the end of volume 2, so no blank page follows.
    a.parcel(1, 2, 199, 31);
    const LargeRegisterPlan plan = planLargeRegister(a.in);
    ASSERT_EQ(plan.pages.size(), 2u);
    EXPECT_EQ(plan.pages.back().sayfa.toInt(), 200);
    // An empty input gives no pages at all, not even blank ones.
    EXPECT_TRUE(planLargeRegister(LargeRegisterInput{}).pages.empty());
}

TEST(LargePlan, GroupMarkers)
{
    // Groups of one, two and three owners and ungrouped owners, in query order (group, MALIK.ID).
    Area a;
    RegisterParcel& p = a.parcel(7, 1, 1, 0);
    (void)p;
    auto& owners = a.in.owners[7];
    owners.push_back(owner(QStringLiteral("Yalnız"), 0));
    owners.push_back(owner(QStringLiteral("Bir"), 1, QStringLiteral("TAM"), QStringLiteral("1/3")));
    owners.push_back(owner(QStringLiteral("İkiA"), 2, QStringLiteral("TAM"), QStringLiteral("1/4")));
    owners.push_back(owner(QStringLiteral("İkiB"), 2, QStringLiteral("TAM"), QStringLiteral("1/4")));
    owners.push_back(owner(QStringLiteral("ÜçA"), 3, QStringLiteral("TAM"), QStringLiteral("1/5")));
    owners.push_back(owner(QStringLiteral("ÜçB"), 3, QStringLiteral("TAM"), QStringLiteral("1/5")));
    owners.push_back(owner(QStringLiteral("ÜçC"), 3, QStringLiteral("TAM"), QStringLiteral("1/5")));
    // Sizes are keyed by (parcel id, group number); the markers below depend on these counts.
    a.in.groupSizes = {{{7, 1}, 1}, {{7, 2}, 2}, {{7, 3}, 3}};
    const LargeRegisterPlan plan = planLargeRegister(a.in);
    ASSERT_EQ(plan.lines.size(), 7u);
    struct Expect {
        QVariant grup, ilk, pay, son;
    } expected[] = {
        {{}, {}, {}, {}}, {1, "1", "1/3", "1"}, {2, "2", "1/4", {}}, {2, {}, {}, "2"},
        {3, "3", {}, {}}, {3, {}, "1/5", {}},   {3, {}, {}, "3"},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        const OwnerLine& l = plan.lines[i];
        EXPECT_EQ(l.istGrubu, expected[i].grup) << i;
        EXPECT_EQ(l.istIlk, expected[i].ilk) << i;
        EXPECT_EQ(l.istPay, expected[i].pay) << i;
        EXPECT_EQ(l.istSon, expected[i].son) << i;
    }
    // A TAM share adds no suffix to the text, so the group share appears only in ISTPAY.
    EXPECT_EQ(plan.lines[1].malik.toString(), QStringLiteral("Bir Yılmaz : Veli Oğlu"));
    EXPECT_EQ(plan.lines[0].malik.toString(), QStringLiteral("Yalnız Yılmaz : Veli Oğlu 1/2"));
}

TEST(LargePlan, FindingsThatRefuseOrWarn)
{
    {
        // 31 owners need two pages, but registration gave the next parcel the second one.
        Area a;
        a.parcel(1, 1, 1, 31);
        a.parcel(2, 1, 2, 1);
        a.parcel(3, 1, 5, 1);  // three pages reserved, one used
        a.parcel(4, 2, 1, 40); // last of its volume: nothing to compare with
        a.parcel(5, 3, 1, 1);
        // Parcel 1 needs pages 1 and 2, but parcel 2 starts on page 2, which refuses the plan.
        // Parcel 2 reserves pages 2 to 4 and uses one, which is only listed. Parcel 3 is last in
        // volume 1, so it is not measured against volume 2.
        const LargeRegisterPlan plan = planLargeRegister(a.in);
        EXPECT_TRUE(plan.refused());
        EXPECT_EQ(plan.overflowing, QStringList{QStringLiteral("101/1")});
        EXPECT_EQ(plan.underused, QStringList{QStringLiteral("101/2")});
    }
    {
        Area a;
        a.parcel(1, 1, 1, 1).registered = QDate();
        a.parcel(2, 1, 2, 1);
        // An owner whose share did not resolve is labelled with parcel, name and surname.
        a.in.owners[2][0].shareResolved = false;
        a.in.owners[2][0].pay = QVariant();
        const LargeRegisterPlan plan = planLargeRegister(a.in);
        // Only parcel 1 lost its date; the helper dates every other parcel.
        EXPECT_EQ(plan.missingDates, QStringList{QStringLiteral("101/1")});
        EXPECT_EQ(plan.unresolvedShares, QStringList{QStringLiteral("101/2 Malik1 Yılmaz")});
    }
    {
        // Parcel 1 with 41 owners (page 2 → 50011) and a parcel whose id is 50011.
        Area a;
        // Forty-one owners need two pages. Page 2's key, 50011, equals the next parcel's id, and
        // the collision is reported under the parcel whose continuation clashes.
        a.parcel(1, 1, 1, 41);
        a.parcel(50011, 1, 3, 1);
        const LargeRegisterPlan plan = planLargeRegister(a.in);
        ASSERT_TRUE(plan.keyCollision);
        EXPECT_EQ(*plan.keyCollision, QStringLiteral("101/1"));
    }
}

namespace {

// A large-register row as the small planner reads it: volume 4, ada 101 and parsel equal to the
// key, so labels read "101/<key>".
RegisterPage source(qint64 id, qint64 key, int sayfa)
{
    RegisterPage p;
    p.id = id;
    p.parcelKey = key;
    p.sayfa = sayfa;
    p.cilt = 4;
    p.ada = 101;
    p.parsel = static_cast<int>(key);
    p.yuzolcum = 100.0;
    p.ha = QStringLiteral("-");
    p.nitelik = QStringLiteral("Tarla");
    p.mevkii = QStringLiteral("Kocadere");
    p.ednTrh = QStringLiteral("03/06/2024");
    p.edinim = QStringLiteral("KADASTRO");
    return p;
}

// Only the first added line carries ISTILK "1".
void addLines(SmallRegisterInput& in, qint64 key, int count)
{
    for (int k = 1; k <= count; ++k) {
        OwnerLine l;
        l.pageKey = key;
        l.ad = QStringLiteral("M%1").arg(k);
        l.istIlk = k == 1 ? QVariant(QStringLiteral("1")) : QVariant();
        in.lines[key].push_back(l);
    }
}

} // namespace

TEST(SmallPlan, TenAndElevenLines)
{
    SmallRegisterInput in;
    in.sources = {source(1, 12, 57), source(2, 13, 58)};
    addLines(in, 12, 11);
    // Eleven lines need two small pages of ten; ten lines fit on one.
    addLines(in, 13, 10);
    const SmallRegisterPlan plan = planSmallRegister(in);
    ASSERT_FALSE(plan.keyCollision);
    // 57 (two small pages), 58, two blank rows.
    ASSERT_EQ(keys(plan.pages), (std::vector<qint64>{12, smallContinuationKey(12, 2), 13, 66666, 66666}));
    const RegisterPage& first = plan.pages[0];
    // The small register numbers its own volumes from 1 although the source is volume 4, and it
    // keeps the source page 57.
    EXPECT_EQ(first.cilt.toInt(), 1);
    EXPECT_EQ(first.sayfa.toInt(), 57);
    // M_SAYFA names the large page, with "/1" on the continuation. The first page's mabaat points
    // there, and the continuation has none.
    EXPECT_EQ(first.mSayfa.toString(), QStringLiteral("57"));
    EXPECT_EQ(first.mabaat.toString(), QStringLiteral("57/1"));
    EXPECT_EQ(first.nitelik.toString(), QStringLiteral("Tarla"));
    // Area is left off small pages. Land use appears only on a row's first page, place on every
    // page.
    EXPECT_TRUE(first.yuzolcum.isNull());
    const RegisterPage& second = plan.pages[1];
    EXPECT_EQ(second.parcelKey, 1000121);
    EXPECT_EQ(second.mSayfa.toString(), QStringLiteral("57/1"));
    EXPECT_TRUE(second.mabaat.isNull());
    EXPECT_TRUE(second.nitelik.isNull());
    EXPECT_EQ(second.mevkii.toString(), QStringLiteral("Kocadere"));
    EXPECT_EQ(plan.pages[2].mSayfa.toString(), QStringLiteral("58"));
    EXPECT_TRUE(plan.pages[2].mabaat.isNull());
    ASSERT_EQ(plan.lines.size(), 21u);
    // The eleventh line moves to the continuation page, 1000121 = smallContinuationKey(12, 2).
    EXPECT_EQ(plan.lines[10].pageKey, 1000121);
    EXPECT_EQ(plan.lines[10].ad.toString(), QStringLiteral("M11"));
    EXPECT_EQ(plan.lines[9].pageKey, 12);
    // The chain works as in the large register: 99999 first, then the previous key, so the second
    // blank row links to 66666.
    EXPECT_EQ(plan.pages[0].linkKey, 99999);
    EXPECT_EQ(plan.pages[4].linkKey, 66666);
    EXPECT_EQ(plan.pages[3].linkKey, 13);
}

TEST(SmallPlan, VolumeBreaksInsideAndAfterARow)
{
    // 98 one-page rows, then a row of 25 lines (three small pages): the break to its third page
    // comes after page 100, so the separator sits inside the row.
    SmallRegisterInput in;
    for (int i = 1; i <= 98; ++i)
        in.sources.push_back(source(i, i, i));
    // Twenty-five lines on the row from page 99 need three small pages, serials 99, 100 and 101.
    in.sources.push_back(source(99, 500, 99));
    addLines(in, 500, 25);
    in.sources.push_back(source(100, 600, 100));
    SmallRegisterPlan plan = planSmallRegister(in);
    const std::vector<qint64> all = keys(plan.pages);
    EXPECT_EQ(std::vector<qint64>(all.end() - 7, all.end()),
              (std::vector<qint64>{500, smallContinuationKey(500, 2), 99999, smallContinuationKey(500, 3), 600, 66666,
                                   66666}));
    const std::size_t n = plan.pages.size();
    // The continuation after the separator opens volume 2 with id 102 and M_SAYFA "99/2".
    EXPECT_EQ(plan.pages[n - 5].id, 101); // the separator takes the serial after page 100
    EXPECT_EQ(plan.pages[n - 6].cilt.toInt(), 1);
    EXPECT_EQ(plan.pages[n - 4].cilt.toInt(), 2);
    EXPECT_EQ(plan.pages[n - 4].id, 102);
    EXPECT_EQ(plan.pages[n - 4].mSayfa.toString(), QStringLiteral("99/2"));

    // Exactly 100 one-page rows: the separator follows the row, then the blank rows.
    SmallRegisterInput full;
    // With 101 one-page rows, the separator comes after the hundredth, and row 101 opens volume 2
    // with id 102.
    for (int i = 1; i <= 101; ++i)
        full.sources.push_back(source(i, i, i));
    plan = planSmallRegister(full);
    EXPECT_EQ(plan.pages[100].parcelKey, 99999);
    EXPECT_EQ(plan.pages[100].id, 101);
    EXPECT_EQ(plan.pages[101].parcelKey, 101);
    EXPECT_EQ(plan.pages[101].cilt.toInt(), 2);
    EXPECT_EQ(plan.pages[101].id, 102);
}

TEST(SmallPlan, EmptyLargeRegisterGivesTwoBlankRows)
{
    // No sources still gives two blank rows, ids 1 and 2, chained from 99999.
    const SmallRegisterPlan plan = planSmallRegister({});
    ASSERT_EQ(keys(plan.pages), (std::vector<qint64>{66666, 66666}));
    EXPECT_EQ(plan.pages[0].id, 1);
    EXPECT_EQ(plan.pages[1].id, 2);
    EXPECT_EQ(plan.pages[0].linkKey, 99999);
    EXPECT_EQ(plan.pages[1].linkKey, 66666);
}

TEST(SmallPlan, ContinuationKeyCollision)
{
    // Large row 12 with 11 lines gives 1000121, which another large row already uses.
    SmallRegisterInput in;
    // The second source's key equals the continuation key that the first row's eleven lines
    // produce; the label 101/12 comes from parsel 12.
    in.sources = {source(1, 12, 1), source(2, 1000121, 2)};
    addLines(in, 12, 11);
    const SmallRegisterPlan plan = planSmallRegister(in);
    ASSERT_TRUE(plan.keyCollision);
    EXPECT_EQ(*plan.keyCollision, QStringLiteral("101/12"));
}
