/*
 * Checks the two half-to-even rounders. On doubles, a value that is a half in its decimal digits
 * counts as a tie even when its binary form falls a little short, so 2.675 gives 2.68 and 1.005
 * gives 1.0, each going to the even digit. On text the digits as written decide, so
 * "0.12500000000000001" lies above the half and gives "0.13".
 */
#include "common/Rounding.h"

#include <gtest/gtest.h>

using namespace orv::rounding;

TEST(Rounding, HalfToEvenOnTheDecimalDigits)
{
    struct Case {
        double in;
        int decimals;
        double out;
    } cases[] = {
        {0.125, 2, 0.12},    {0.135, 2, 0.14},   {12.25, 1, 12.2},    {12.35, 1, 12.4},    {2.675, 2, 2.68},
        {2.665, 2, 2.66},    {0.5, 0, 0.0},      {1.5, 0, 2.0},       {2.5, 0, 2.0},       {-0.125, 2, -0.12},
        {-2.5, 0, -2.0},     {-12.35, 1, -12.4}, {1.005, 2, 1.0},     {1.0051, 2, 1.01},   {9.995, 2, 10.0},
        {99.5, 0, 100.0},    {12.34, 1, 12.3},   {0.3333333333333, 10, 0.3333333333},    {1.0 / 3.0, 10, 0.3333333333},
        {123456789.125, 2, 123456789.12},        {7.0, 2, 7.0},      {0.0, 2, 0.0},       {-0.004, 2, -0.0},
        {1e-7, 2, 0.0},      {0.045, 2, 0.04},   {12345.675, 2, 12345.68},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.in, c.decimals), c.out) << c.in << " @" << c.decimals;
}

// Text may use a comma as decimal point and may carry spaces or a plus sign. Results drop trailing
// zeros and a negative zero, so "-0.001" gives "0". Text that cannot be parsed gives an empty
// string and clears ok.
TEST(Rounding, TextInputIsRoundedAsWritten)
{
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {
        {"2.675", 2, "2.68"}, {"0.125", 2, "0.12"}, {"12.25", 1, "12.2"}, {"-0.125", 2, "-0.12"},
        {"1,25", 1, "1.2"},   {"1.35", 1, "1.4"},   {"  7 ", 2, "7"},     {"999.995", 2, "1000"},
        {"1e-3", 2, "0"},     {"-0.001", 2, "0"},   {"+3.5", 0, "4"},     {"0.12500000000000001", 2, "0.13"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(roundHalfEvenText(QString::fromLatin1(c.in), c.decimals, &ok), QString::fromLatin1(c.out)) << c.in;
        EXPECT_TRUE(ok) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "--1", "1/2"}) {
        // ok starts true so the test can see the call clear it.
        bool ok = true;
        EXPECT_TRUE(roundHalfEvenText(QString::fromLatin1(bad), 2, &ok).isEmpty()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Rounding, NonFiniteValuesPassThrough)
{
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""), 2)));
    EXPECT_TRUE(std::isinf(roundHalfEven(HUGE_VAL, 2)));
    EXPECT_DOUBLE_EQ(roundHalfEven(2.5, -3), 2.0); // negative places count as 0
}
