#include "controls/FeeCalc.h"

#include <gtest/gtest.h>

using namespace orv::controls;

TEST(FeeCalc, BulkParcelFeeRateChoiceMinimumAndExemption)
{
    FeeRates rates{9, 5.4, 5.4, 5.4, 0};
    // 1000 m² at 10 with no building and a table rate of 5.4: base 10000, fee 54.00.
    auto r = bulkParcelFee({1000, 0, 0, false, false}, 10, {}, rates);
    EXPECT_DOUBLE_EQ(r.base, 10000);
    EXPECT_DOUBLE_EQ(r.amount, 54.0);
    EXPECT_DOUBLE_EQ(r.rate, 5.4);
    EXPECT_TRUE(r.rateFromTable);
    // With MIN_HARC 60 the fee becomes 60.
    rates.minHarc = 60;
    EXPECT_DOUBLE_EQ(bulkParcelFee({1000, 0, 0, false, false}, 10, {}, rates).amount, 60.0);
    // Exactly MIN_HARC stays: the minimum applies only strictly below it.
    rates.minHarc = 54;
    EXPECT_DOUBLE_EQ(bulkParcelFee({1000, 0, 0, false, false}, 10, {}, rates).amount, 54.0);
    rates.minHarc = 0;
    // Own rate 9 is kept whatever the presence choice; presence is not written then.
    r = bulkParcelFee({1000, 0, 9, false, false}, 10, {true, false}, rates);
    EXPECT_DOUBLE_EQ(r.rate, 9);
    EXPECT_FALSE(r.rateFromTable);
    EXPECT_DOUBLE_EQ(r.amount, 90);
    // Titled and present take BIL_TAPULU.
    r = bulkParcelFee({1000, 0, 0, true, false}, 10, {true, false}, rates);
    EXPECT_DOUBLE_EQ(r.rate, 9);
    EXPECT_TRUE(r.ownerPresent);
    // Exempt: fee 0, base and unit still written.
    r = bulkParcelFee({1000, 500, 0, false, true}, 10, {}, rates);
    EXPECT_DOUBLE_EQ(r.amount, 0);
    EXPECT_TRUE(r.exempt);
    EXPECT_DOUBLE_EQ(r.base, 10500);
    EXPECT_DOUBLE_EQ(r.unitValue, 10);
    // Ties at the boundary: base 25 at rate 5 gives 0.12, base 75 gives 0.38.
    FeeRates five{5, 5, 5, 5, 0};
    EXPECT_DOUBLE_EQ(bulkParcelFee({25, 0, 0, false, false}, 1, {}, five).amount, 0.12);
    EXPECT_DOUBLE_EQ(bulkParcelFee({75, 0, 0, false, false}, 1, {}, five).amount, 0.38);
}

TEST(FeeCalc, SingleParcelAndTableWideDiffer)
{
    // The single-parcel fee compares the unrounded amount with MIN_HARC.
    auto s = singleParcelFee(1000, 0, 10, 5.4, false, 60);
    EXPECT_DOUBLE_EQ(s.base, 10000);
    EXPECT_DOUBLE_EQ(s.amount, 60);
    EXPECT_DOUBLE_EQ(singleParcelFee(1000, 0, 10, 5.4, true, 60).amount, 0);
    // The table-wide update leaves a zero fee at zero.
    EXPECT_DOUBLE_EQ(tableWideAmount(10000, 5.4, false, 60), 60);
    EXPECT_DOUBLE_EQ(tableWideAmount(10000, 5.4, true, 60), 0);
    EXPECT_DOUBLE_EQ(tableWideAmount(0, 5.4, false, 60), 0);
    EXPECT_DOUBLE_EQ(tableWideAmount(25, 5, false, 0), 0.12);
}

TEST(FeeCalc, DepreciationBands)
{
    const DepreciationBands bands{0, 5, 10, 15, 20, 30, 40, 50, 60, 70};
    struct Case {
        int age;
        std::optional<int> percent;
    } cases[] = {{0, 0},   {3, 0},   {4, 5},   {5, 5},   {6, 10},  {10, 10}, {11, 15},           {15, 15},
                 {16, 20}, {20, 20}, {21, 30}, {30, 30}, {31, 40}, {41, 50}, {51, 60},           {75, 60},
                 {76, 70}, {120, 70}, {20000, 70}, {-1, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(depreciationPercent(bands, c.age), c.percent) << c.age;
    EXPECT_DOUBLE_EQ(buildingValue(100, 500, 20), 40000);
}
