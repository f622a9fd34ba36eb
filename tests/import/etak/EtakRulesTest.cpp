// The pure rules of the E-TAK import: shares, staff names, declaration texts.
#include "import/etak/EtakRules.h"

#include <gtest/gtest.h>

using namespace orv::importer::etak;

TEST(EtakShares, OwnerSharesAndTheCodeTable)
{
    const QVariant none;
    const std::vector<OwnerShareInput> in{
        {1, 4, 0},           // 0: a plain fraction
        {1, none, 0},        // 1: no denominator: inheritance marker
        {1, 1, none},        // 2: whole
        {1, 2, 3},           // 3: group member with its share within the group
        {1, 1, 3},           // 4: group member with the whole group share
        {5, none, 3},        // 5: group member without a denominator: whole within the group
        {999999, 999999, 0}, // 6: the marker as the package writes it
        {none, 4, 0},        // 7: no numerator: no share can be read
        {2, 4, 0},           // 8: 2/4 is its own text
    };
    const ShareTable t = buildShares(in);
    struct Code {
        int id;
        const char* text;
        double value;
    };
    const std::vector<Code> codes{{1, "TAM", 1}, {2, "V. İŞT.", 1}, {3, "1/2", 0.5}, {4, "1/4", 0.25}, {5, "2/4", 0.5}};
    ASSERT_EQ(t.codes.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(t.codes[i].id, codes[i].id);
        EXPECT_EQ(t.codes[i].text, QString::fromUtf8(codes[i].text));
        EXPECT_DOUBLE_EQ(t.codes[i].value, codes[i].value);
    }
    const std::vector<std::pair<int, int>> owners{{4, 1}, {2, 1}, {1, 1}, {2, 3}, {2, 1}, {2, 1}, {2, 1}, {0, 1}, {5, 1}};
    ASSERT_EQ(t.owners.size(), owners.size());
    for (size_t i = 0; i < owners.size(); ++i) {
        EXPECT_EQ(t.owners[i].share, owners[i].first) << i;
        EXPECT_EQ(t.owners[i].groupShare, owners[i].second) << i;
    }
    EXPECT_EQ(t.withoutShare, std::vector<int>{7});
}

TEST(EtakShares, FixedIdsEvenWithoutWholeOwners)
{
    const ShareTable t = buildShares({{1, 3, 0}});
    ASSERT_EQ(t.codes.size(), 3u);
    EXPECT_EQ(t.codes[0].text, QStringLiteral("TAM"));
    EXPECT_EQ(t.codes[1].text, QStringLiteral("V. İŞT."));
    EXPECT_EQ(t.codes[2].id, 3);
    EXPECT_EQ(t.owners[0].share, 3);
}

TEST(EtakStaff, NameSplitsAtTheFirstSpace)
{
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {QStringLiteral("AHMET YILMAZ"), QStringLiteral("AHMET"), QStringLiteral("YILMAZ")},
        {QStringLiteral("  AHMET  ALİ YILMAZ "), QStringLiteral("AHMET"), QStringLiteral("ALİ YILMAZ")},
        {QStringLiteral("YILMAZ"), QString(), QStringLiteral("YILMAZ")},
        {QString(), QString(), QString()},
    };
    for (const auto& [name, first, last] : cases) {
        const auto [f, l] = splitStaffName(name);
        EXPECT_EQ(f, first) << name.toStdString();
        EXPECT_EQ(l, last) << name.toStdString();
    }
}

TEST(EtakDeclarations, JoinAndWrap)
{
    EXPECT_EQ(joinParts({QStringLiteral(" A "), QString(), QStringLiteral("  "), QStringLiteral("B")}), QStringLiteral("A B"));

    const QString word = QStringLiteral("kelime ");
    QString long260;
    while (long260.size() < 260)
        long260 += word;
    long260 = long260.trimmed(); // 265 characters, words of 6
    struct Case {
        QString text;
        QString first;
        QString rest;
    };
    const QString quoted = QStringLiteral("\"") + QString(200, QLatin1Char('a')) + QStringLiteral(" içinde, bölünmez\" ") +
                           QString(60, QLatin1Char('b')) + QStringLiteral(",son");
    const std::vector<Case> cases{
        {QStringLiteral("kısa metin"), QStringLiteral("kısa metin"), QString()},
        {QString(250, QLatin1Char('x')), QString(250, QLatin1Char('x')), QString()},
        // Split at the last space before the half.
        {long260, long260.left(long260.lastIndexOf(QLatin1Char(' '), (long260.size() + 1) / 2)),
         long260.mid(long260.lastIndexOf(QLatin1Char(' '), (long260.size() + 1) / 2) + 1)},
        // Nothing outside the quotes before the half: the first break after it.
        {quoted, quoted.left(quoted.indexOf(QLatin1String("\" ")) + 1), quoted.mid(quoted.indexOf(QLatin1String("\" ")) + 2)},
        // No break at all: left whole.
        {QString(300, QLatin1Char('y')), QString(300, QLatin1Char('y')), QString()},
    };
    for (const auto& c : cases) {
        const auto [first, rest] = wrapDeclaration(c.text);
        EXPECT_EQ(first, c.first) << c.text.left(30).toStdString();
        EXPECT_EQ(rest, c.rest) << c.text.left(30).toStdString();
    }
    // A comma break keeps the comma on the first part.
    const QString commas = QString(120, QLatin1Char('c')) + QStringLiteral(",") + QString(140, QLatin1Char('d'));
    const auto [f, r] = wrapDeclaration(commas);
    EXPECT_EQ(f, QString(120, QLatin1Char('c')) + QStringLiteral(","));
    EXPECT_EQ(r, QString(140, QLatin1Char('d')));
}
