/*
 * Tests areaTexts, which rounds an area to two decimals and splits it into hectares framed by
 * dashes, four digits of square metres and two of decimetres. For example, 12345.678 rounds to
 * 12345.68, giving "-1-", "2345" and "68". It also checks the fits flag and that zero and empty
 * give no text.
 */
#include "common/AreaText.h"

#include <gtest/gtest.h>

using namespace orv::area;

TEST(AreaText, SplitsRoundedAreaIntoHectaresMetresDecimetres)
{
    struct Case {
        double area;
        const char* ha;
        const char* m;
        const char* dm;
    } cases[] = {
        {12345.678, "-1-", "2345", "68"}, {950.5, "-", "0950", "50"},    {50000.0, "-5-", "0000", "00"},
        {7.05, "-", "0007", "05"},        {99.99, "-", "0099", "99"},     {9999.995, "-1-", "0000", "00"},
        {0.125, "-", "0000", "12"},       {0.135, "-", "0000", "14"},     {123456.004, "-12-", "3456", "00"},
        {1000.0, "-", "1000", "00"},      {0.004, "-", "0000", "00"},     {25000000.0, "-2500-", "0000", "00"},
        {-950.5, "-", "0950", "50"},
    };
    // A value such as 9999.995 rounds up to 10000.00 and carries into the hectares, and a negative
    // area prints as its magnitude.
    for (const auto& c : cases) {
        const AreaTexts t = areaTexts(c.area);
        EXPECT_EQ(t.ha, QString::fromLatin1(c.ha)) << c.area;
        EXPECT_EQ(t.m, QString::fromLatin1(c.m)) << c.area;
        EXPECT_EQ(t.dm, QString::fromLatin1(c.dm)) << c.area;
    }
}

TEST(AreaText, OneRuleForEveryWriterOfParcels)
{
    const struct {
        const char* what;
        std::optional<double> area;
        const char* ha;
        const char* m;
        const char* dm;
        bool fits;
    } cases[] = {
        {"fits", 12345.678, "-1-", "2345", "68", true},
        {"fits at the limit (9999 ha)", 99999999.99, "-9999-", "9999", "99", true},
        {"does not fit (10000 ha)", 100000000.0, "-10000-", "0000", "00", false},
        {"0", 0.0, "", "", "", true},
        {"empty", std::nullopt, "", "", "", true},
    };
    // The fits flag turns false from 10000 ha on; 9999 ha with every digit at 9 still fits.
    for (const auto& c : cases) {
        const AreaTexts t = areaTexts(c.area);
        EXPECT_EQ(t.ha, QString::fromLatin1(c.ha)) << c.what;
        EXPECT_EQ(t.m, QString::fromLatin1(c.m)) << c.what;
        EXPECT_EQ(t.dm, QString::fromLatin1(c.dm)) << c.what;
        EXPECT_EQ(t.fits, c.fits) << c.what;
        EXPECT_EQ(t.ha.isEmpty(), t.m.isEmpty()) << c.what; // all three or none
    }
}
