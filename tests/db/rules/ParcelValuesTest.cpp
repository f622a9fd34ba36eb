/*
 * Checks the pure value rules without a database. area::areaTexts splits an area in square metres
 * into hectare, metre and decimetre texts and reports whether it fits. deriveParcelValues fills a
 * ParcelValues record from its area, dry flag and determination. Its second argument carries a
 * flag and an optional start area, and these decide whether typed texts survive.
 */
#include "common/AreaText.h"
#include "db/rules/ParcelValues.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::db::rules;

// One table row: an area in m² and the Ha, m and dm texts expected for it.
struct AreaCase {
    double area;
    const char* ha;
    const char* m;
    const char* dm;
};

class AreaTextRule : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaTextRule, SplitsRoundedArea)
{
    const AreaCase c = GetParam();
    const area::AreaTexts t = area::areaTexts(c.area);
    EXPECT_EQ(t.ha, QString::fromUtf8(c.ha));
    EXPECT_EQ(t.m, QString::fromUtf8(c.m));
    EXPECT_EQ(t.dm, QString::fromUtf8(c.dm));
}

// Rounding is to two decimals, half to even, so 100.125 gives dm 12. 99999.999 rounds to
// 100000.00, giving 10 hectares with zeroed m and dm. Below one hectare, Ha is a lone dash.
INSTANTIATE_TEST_SUITE_P(Areas, AreaTextRule,
                         ::testing::Values(AreaCase{100.125, "-", "0100", "12"},   // half to even
                                           AreaCase{7.05, "-", "0007", "05"},      // decimetres keep their zero
                                           AreaCase{99999.999, "-10-", "0000", "00"}, // rounds up into a hectare
                                           AreaCase{12345.678, "-1-", "2345", "68"},
                                           AreaCase{950.5, "-", "0950", "50"},
                                           AreaCase{50000, "-5-", "0000", "00"}));

namespace {

// Fills the texts with hand-typed values so a test can see whether deriving overwrote them.
ParcelValues parcel(double area)
{
    ParcelValues p;
    p.yuzolcum = area;
    p.ha = QStringLiteral("-9-");
    p.m = QStringLiteral("1234");
    p.dm = QStringLiteral("56");
    return p;
}

} // namespace

TEST(ParcelDerivedValues, ZeroOrMissingAreaEmptiesTexts)
{
    for (const std::optional<double> area : {std::optional<double>(0.0), std::optional<double>()}) {
        ParcelValues p = parcel(0);
        p.yuzolcum = area;
        // With a zero or missing area all three texts are emptied, even though the start area is
        // 950.
        deriveParcelValues(p, {false, 950.0});
        EXPECT_TRUE(p.ha.isEmpty());
        EXPECT_TRUE(p.m.isEmpty());
        EXPECT_TRUE(p.dm.isEmpty());
    }
}

TEST(ParcelDerivedValues, TextsRewrittenOnlyWhenAreaChanges)
{
    ParcelValues same = parcel(1000.001); // rounds to the start area
    deriveParcelValues(same, {false, 1000.0});
    EXPECT_EQ(same.ha, QStringLiteral("-9-")); // hand-typed texts stay
    ParcelValues changed = parcel(12345.678);
    deriveParcelValues(changed, {false, 1000.0});
    EXPECT_EQ(changed.ha, QStringLiteral("-1-"));
    EXPECT_EQ(changed.m, QStringLiteral("2345"));
    EXPECT_EQ(changed.dm, QStringLiteral("68"));
    ParcelValues fresh = parcel(1000.0);
    // With the flag true and no start area, the texts are written from the area.
    deriveParcelValues(fresh, {true, std::nullopt});
    EXPECT_EQ(fresh.m, QStringLiteral("1000"));
}

TEST(ParcelDerivedValues, UndocumentedAreas)
{
    ParcelValues irrigated;
    irrigated.tespit = kTespitBelgesiz;
    irrigated.kuru = false;
    irrigated.yuzolcum = 400;
    // With the undocumented determination and KURU false, the whole area goes to the irrigated
    // column, and the total is 400 × 2.5 = 1000.
    deriveParcelValues(irrigated, {});
    EXPECT_EQ(*irrigated.belgesizSulu, 400);
    EXPECT_EQ(*irrigated.belgesizKuru, 0);
    EXPECT_EQ(*irrigated.belgesizToplam, 1000); // irrigated counts two and a half times

    ParcelValues dry;
    dry.tespit = kTespitBelgesiz;
    dry.kuru = true;
    dry.yuzolcum = 700;
    deriveParcelValues(dry, {});
    EXPECT_EQ(*dry.belgesizSulu, 0);
    EXPECT_EQ(*dry.belgesizKuru, 700);
    EXPECT_EQ(*dry.belgesizToplam, 700);

    ParcelValues mixed; // another determination: only the total follows the parts
    mixed.tespit = 2;
    mixed.belgesizSulu = 100;
    mixed.belgesizKuru = 50;
    mixed.belgesizToplam = 1;
    deriveParcelValues(mixed, {});
    // 100 × 2.5 + 50 = 300, which replaces the stale total of 1.
    EXPECT_EQ(*mixed.belgesizToplam, 300);
}

TEST(ParcelDerivedValues, HectareColumnLimit)
{
    EXPECT_TRUE(area::areaTexts(99999999.99).fits); // 9999 hectares
    // 100000000 m² is 10000 hectares, one digit more than the column takes.
    EXPECT_FALSE(area::areaTexts(100000000.0).fits);
}
