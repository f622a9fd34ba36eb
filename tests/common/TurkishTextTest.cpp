/*
 * Tests the Turkish text helpers: case mapping that keeps dotted and dotless i apart, case-blind
 * equality and comparison, and collation in Turkish alphabet order that ignores case and the
 * circumflex. A byte-level collation on UTF-8 must give the same order as the QString one wherever
 * the bytes are well formed, and a consistent order where they are not.
 */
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
    // Each pair is mapped both ways, so upper then lower case returns the original text, including
    // digits and punctuation that have no case.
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
    // compareIgnoreCase returns a signed order, negative here because c precedes d once case is
    // dropped.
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
    // Each neighbour pair is checked in both directions, which catches a comparator that returns
    // the same sign either way.
    for (const QStringList& order : orders) {
        for (int i = 0; i + 1 < order.size(); ++i) {
            EXPECT_LT(collate(order[i], order[i + 1]), 0) << qPrintable(order[i]) << " < " << qPrintable(order[i + 1]);
            EXPECT_GT(collate(order[i + 1], order[i]), 0) << qPrintable(order[i + 1]) << " > " << qPrintable(order[i]);
        }
        // Sorting the reversed list with collate must give back the expected order, showing that
        // the pairwise results form a usable ordering.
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

namespace {

int sign(int v)
{
    // Reduces any comparison result to -1, 0 or 1, since the comparators only promise a sign.
    return (v > 0) - (v < 0);
}

int collateBytes(const QByteArray& a, const QByteArray& b)
{
    // Explicit lengths are passed, so the byte comparator does not rely on a terminating zero.
    return collateUtf8(a.constData(), a.size(), b.constData(), b.size());
}

} // namespace

// The table mixes Turkish letter order, case folding, the circumflex, digits compared as text (9
// after 10), prefixes, characters outside the alphabet, and byte strings that are not valid UTF-8.
TEST(TurkishText, CollationOnUtf8BytesKeepsTheOrderOfTheTextForm)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ı", "i", -1},          {"I", "İ", -1},         {"I", "ı", 0},           {"İ", "i", 0},
        {"ISIK", "ışık", -1},    {"IŞIK", "ışık", 0},    {"c", "ç", -1},          {"ç", "d", -1},
        {"g", "ğ", -1},          {"ğ", "h", -1},         {"o", "ö", -1},          {"ö", "p", -1},
        {"s", "ş", -1},          {"ş", "t", -1},         {"u", "ü", -1},          {"ü", "v", -1},
        {"Şükrü", "ŞÜKRÜ", 0},   {"ali", "ALİ", 0},      {"ALİ", "ALİ VELİ", -1}, {"ALİ VELİ", "ALİCAN", -1},
        {"Kâzım", "KAZIM", 0},   {"Kâzım", "Kazan", 1},  {"9", "10", 1},          {"1. Sokak", "9", -1},
        {"12", "Ayşe", -1},      {"", "", 0},            {"", " ", -1},           {"", "a", -1},
        {"Zeynep", "zeynep", 0}, {"z", "Ω", -1},         {"ÇAĞLA", "CEM", 1},     {"abc", "abcç", -1},
        {"x", "\xF0\x9F\x98\x80", -1},                  {"\xF0\x9F\x98\x80", "\xEE\x80\x80", -1},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1},   {"a\xC3", "a", 1},       {"\xC3(", "\xC3\xA7", 1},
        {"\x80", "\xC2\x80", 0},
    };
    for (const auto& c : cases) {
        const QByteArray a(c.a);
        const QByteArray b(c.b);
        EXPECT_EQ(sign(collateBytes(a, b)), c.expected) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign, so the comparator is antisymmetric on every
        // case.
        EXPECT_EQ(sign(collateBytes(b, a)), -c.expected) << c.b << " / " << c.a;
        // The UTF-8 comparator and the one on text agree wherever the bytes are well formed.
        const QString ta = QString::fromUtf8(a);
        const QString tb = QString::fromUtf8(b);
        // Only bytes that survive a UTF-8 round trip unchanged are compared as text, since
        // malformed input would be replaced during decoding.
        if (ta.toUtf8() == a && tb.toUtf8() == b) {
            EXPECT_EQ(sign(collate(ta, tb)), c.expected) << c.a << " / " << c.b;
        }
    }
}

TEST(TurkishText, CollationOnUtf8BytesSortsAsTheTextForm)
{
    QStringList names = {QStringLiteral("Zeynep"), QStringLiteral("ÇAĞLA"), QStringLiteral("İsmail"),
                         QStringLiteral("ılgın"),  QStringLiteral("Cemal"), QStringLiteral("Ömer"),
                         QStringLiteral("Osman"),  QStringLiteral("şükrü"), QStringLiteral("Sait"),
                         QStringLiteral("Ünal"),   QStringLiteral("Uğur"),  QStringLiteral("ISMAIL"),
                         QStringLiteral("ismail"), QStringLiteral("Kâzım"), QStringLiteral("12/B"),
                         QStringLiteral(""),       QStringLiteral("Ali Veli"), QStringLiteral("ALİ")};
    QStringList byText = names;
    // Stable sorts keep tied names such as İsmail and ismail in input order, so the two results
    // can be compared item by item.
    std::stable_sort(byText.begin(), byText.end(), [](const QString& a, const QString& b) { return collate(a, b) < 0; });
    QStringList byBytes = names;
    std::stable_sort(byBytes.begin(), byBytes.end(),
                     [](const QString& a, const QString& b) { return collateBytes(a.toUtf8(), b.toUtf8()) < 0; });
    EXPECT_EQ(byBytes, byText);
}
