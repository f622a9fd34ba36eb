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
        {1000.0, "-", "1000", "00"},      {0.0, "-", "0000", "00"},       {25000000.0, "-2500-", "0000", "00"},
        {-950.5, "-", "0950", "50"},
    };
    for (const auto& c : cases) {
        const AreaTexts t = areaTexts(c.area);
        EXPECT_EQ(t.ha, QString::fromLatin1(c.ha)) << c.area;
        EXPECT_EQ(t.m, QString::fromLatin1(c.m)) << c.area;
        EXPECT_EQ(t.dm, QString::fromLatin1(c.dm)) << c.area;
    }
}
