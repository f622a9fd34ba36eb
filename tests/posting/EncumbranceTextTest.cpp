/*
 * Checks composeEncumbranceText against a table of cases, each giving rights rows, pledges and the
 * exact text expected. The text always has four sections: annotations, rights, declarations and
 * pledges. They are joined by one blank each, so an absent section still leaves its blank and
 * nothing at all gives three blanks.
 */
#include "posting/EncumbranceText.h"

#include <gtest/gtest.h>

using namespace orv::posting;

namespace {

// One table row; name is streamed on failure so the failing case can be told apart.
struct Case {
    const char* name;
    std::vector<RightsEntry> rights;
    std::vector<PledgeEntry> pledges;
    const char* expected;
};

// A pledge with every field set, printed as letter-bank-name surname-debt and then six
// comma-separated fields, with 2020-03-05 turned into 05/03/2020 and the debt 1500.5 into 1500,5.
PledgeEntry fullPledge()
{
    return {QStringLiteral("A"), QStringLiteral("Ziraat"), QStringLiteral("Hasan"), QStringLiteral("Demir"),
            1500.5, 12, 1, QStringLiteral("5 yıl"), QStringLiteral("2020-03-05"), 44, QStringLiteral("Birinci derece")};
}

// A pledge with only its letter, which still prints every dash, the blank between the empty names
// and all six commas: B-- -,,,,,,.
PledgeEntry letterOnly(const char* harf)
{
    PledgeEntry p;
    p.harf = QString::fromLatin1(harf);
    return p;
}

} // namespace

TEST(EncumbranceText, HeadingsPiecesAndSeparators)
{
    const QString S = QStringLiteral("Kira şerhi");
    const std::vector<Case> cases = {
        {"nothing: three blanks", {}, {}, "   "},
        {"empty values are no pieces", {{QString(), QString(), QString()}}, {}, "   "},
        {"annotation alone", {{S, {}, {}}}, {}, "Serhler: Kira şerhi,   "},
        {"right alone", {{{}, QStringLiteral("Geçit hakkı"), {}}}, {}, " Haklar: Geçit hakkı,  "},
        {"declaration alone", {{{}, {}, QStringLiteral("Bina vardır")}}, {}, "  Beyanlar: Bina vardır, "},
        {"pledge alone", {}, {fullPledge()},
         "   Rehinler: A-Ziraat-Hasan Demir-1500,5,12,1,5 yıl,05/03/2020,44,Birinci derece"},
        {"all four, two rows of rights",
         {{S, {}, QStringLiteral("Bina vardır")}, {{}, QStringLiteral("Geçit hakkı"), QStringLiteral("Su kuyusu")}},
         {fullPledge()},
         "Serhler: Kira şerhi, Haklar: Geçit hakkı, Beyanlar: Bina vardır, Su kuyusu, "
         "Rehinler: A-Ziraat-Hasan Demir-1500,5,12,1,5 yıl,05/03/2020,44,Birinci derece"},
        {"empty pledge keeps every separator; two pledges joined by one blank", {},
         {fullPledge(), letterOnly("B")},
         "   Rehinler: A-Ziraat-Hasan Demir-1500,5,12,1,5 yıl,05/03/2020,44,Birinci derece B-- -,,,,,,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeEncumbranceText(c.rights, c.pledges), QString::fromUtf8(c.expected)) << c.name;
}
