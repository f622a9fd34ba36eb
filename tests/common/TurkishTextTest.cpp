#include "common/TurkishText.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orv::turkish;

TEST(TurkishText, CaseMappingKeepsTheDotsOfI)
{
    struct Case {
        const char* lower;
        const char* upper;
    } cases[] = {{"istanbul", "İSTANBUL"}, {"ılgaz", "ILGAZ"}, {"çağrı şükür", "ÇAĞRI ŞÜKÜR"},
                 {"öğüt", "ÖĞÜT"},         {"iğdır", "İĞDIR"}, {"12/b", "12/B"}};
    for (const auto& c : cases) {
        EXPECT_EQ(toUpper(QString::fromUtf8(c.lower)), QString::fromUtf8(c.upper)) << c.lower;
        EXPECT_EQ(toLower(QString::fromUtf8(c.upper)), QString::fromUtf8(c.lower)) << c.upper;
    }
}

TEST(TurkishText, ComparisonWithoutCaseFoldsTurkishI)
{
    EXPECT_TRUE(equalsIgnoreCase(u"İSMAİL", u"ismail"));
    EXPECT_TRUE(equalsIgnoreCase(u"IŞIK", u"ışık"));
    EXPECT_FALSE(equalsIgnoreCase(u"ISIK", u"isik")); // I is the capital of ı, not of i
    EXPECT_FALSE(equalsIgnoreCase(u"Ali", u"Alı"));
    EXPECT_LT(compareIgnoreCase(u"ABC", u"abd"), 0);
}

TEST(TurkishText, CollationFollowsTheTurkishAlphabet)
{
    // Each list is in the expected order.
    const std::vector<QStringList> orders = {
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("ç"), QStringLiteral("d"),
         QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("ğ"), QStringLiteral("h"),
         QStringLiteral("ı"), QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k"), QStringLiteral("l"),
         QStringLiteral("m"), QStringLiteral("n"), QStringLiteral("o"), QStringLiteral("ö"), QStringLiteral("p"),
         QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("ş"), QStringLiteral("t"), QStringLiteral("u"),
         QStringLiteral("ü"), QStringLiteral("v"), QStringLiteral("y"), QStringLiteral("z")},
        {QStringLiteral("CAN"), QStringLiteral("CEM"), QStringLiteral("ÇAĞLA"), QStringLiteral("ÇİĞDEM"),
         QStringLiteral("DAVUT")},
        {QStringLiteral("ILGAZ"), QStringLiteral("ıraz"), QStringLiteral("İLKER"), QStringLiteral("irfan")},
        {QStringLiteral("OSMAN"), QStringLiteral("ÖMER"), QStringLiteral("SAİT"), QStringLiteral("ŞAHİN"),
         QStringLiteral("UĞUR"), QStringLiteral("ÜMİT")},
        {QStringLiteral("ALİ"), QStringLiteral("ALİ VELİ"), QStringLiteral("ALİCAN"), QStringLiteral("ALİM")},
        {QStringLiteral(""), QStringLiteral(" "), QStringLiteral("1. Sokak"), QStringLiteral("9"), QStringLiteral("Ayşe"),
         QStringLiteral("Zeynep")},
    };
    for (const QStringList& order : orders) {
        for (int i = 0; i + 1 < order.size(); ++i) {
            EXPECT_LT(collate(order[i], order[i + 1]), 0) << qPrintable(order[i]) << " < " << qPrintable(order[i + 1]);
            EXPECT_GT(collate(order[i + 1], order[i]), 0) << qPrintable(order[i + 1]) << " > " << qPrintable(order[i]);
        }
        QStringList shuffled = order;
        std::reverse(shuffled.begin(), shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(), [](const QString& a, const QString& b) { return collate(a, b) < 0; });
        EXPECT_EQ(shuffled, order);
    }
}

TEST(TurkishText, CollationIgnoresCaseAndCircumflex)
{
    EXPECT_EQ(collate(u"Şükrü", u"ŞÜKRÜ"), 0);
    EXPECT_EQ(collate(u"İSMAİL", u"ismail"), 0);
    EXPECT_EQ(collate(u"Kâzım", u"KAZIM"), 0);
    EXPECT_NE(collate(u"ISMAIL", u"ismail"), 0);
}
