/*
 * Checks how PostingRowLogic decorates posting rows in print order: the köşeli values and share
 * placement for owner groups, and the separator flag for each SeparatorMode. The logic keeps state
 * between rows, so each next() call sees one row after all the earlier ones. The walk helper feeds
 * a fixed row sequence and collects one decoration per call. The last test builds both postings
 * through PostingBuilder on a fixture project, then checks the GroupTable read back from the
 * connection and the rowLogicDump text of each posting table.
 */
#include "posting/PostingBuilder.h"
#include "posting/PostingRowLogic.h"

#include "PostingFixture.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::posting;

namespace {

// One forest parcel (id 1) with a lone owner (group 0) and then one group of `size` members
// sharing "1/3", followed by a second parcel (id 2) with two plain owners.
std::vector<LineDecoration> walk(int size, SeparatorMode mode)
{
    // Only the pair (1, 5) has an entry. The (1, 0) and (2, 0) rows fed below have none, so they
    // decorate as plain lines.
    GroupTable groups;
    groups.add(1, 5, GroupInfo{size, QStringLiteral("1/3")});
    // One logic object takes every row because each decoration depends on the rows before it. The
    // result has size + 3 entries, one per next() call.
    PostingRowLogic logic(mode, groups);
    std::vector<LineDecoration> out;
    out.push_back(logic.next({1, 0, QStringLiteral("1/2")}));
    for (int i = 0; i < size; ++i)
        out.push_back(logic.next({1, 5, QStringLiteral("İŞTİRAK")}));
    // Two rows of parcel 2 let a test tell the first row of a parcel from a later one.
    out.push_back(logic.next({2, 0, QStringLiteral("1/2")}));
    out.push_back(logic.next({2, 0, QStringLiteral("1/2")}));
    return out;
}

} // namespace

TEST(PostingRowLogic, BracketsByGroupSize)
{
    struct Case {
        int size;
        QStringList lines; // decoration of the group's lines, without the separator word
    };
    // Only the middle member gets the group's share and V.İŞT; every other member gets an empty
    // share. The middle is index size/2 from zero: 0 for size 1, 1 for sizes 2 and 3, and 2 for
    // size 4.
    const QString m = QStringLiteral("hisse=\"1/3\" V.İŞT");
    const QString e = QStringLiteral("hisse=\"\"");
    const std::vector<Case> cases = {
        {1, {QStringLiteral("köşeli=üst+yan+alt ") + m}},
        {2, {QStringLiteral("köşeli=üst+yan ") + e, QStringLiteral("köşeli=yan+alt ") + m}},
        {3, {QStringLiteral("köşeli=üst+yan ") + e, QStringLiteral("köşeli=yan ") + m, QStringLiteral("köşeli=yan+alt ") + e}},
        {4, {QStringLiteral("köşeli=üst+yan ") + e, QStringLiteral("köşeli=yan ") + e, QStringLiteral("köşeli=yan ") + m,
             QStringLiteral("köşeli=yan+alt ") + e}},
    };
    for (const Case& c : cases) {
        const std::vector<LineDecoration> lines = walk(c.size, SeparatorMode::None);
        ASSERT_EQ(static_cast<int>(lines.size()), c.size + 3);
        EXPECT_FALSE(lines.front().inBracket());
        EXPECT_EQ(lines.front().shareText, QStringLiteral("1/2"));
        for (int i = 0; i < c.size; ++i) {
            const LineDecoration& d = lines[static_cast<size_t>(i + 1)];
            QString text = PostingRowLogic::describe(d);
            // Cut off the leading separator word and everything from " grup=" on, so only the
            // köşeli and share parts are compared.
            text = text.mid(text.indexOf(QLatin1Char(' ')) + 1);
            text = text.left(text.indexOf(QStringLiteral(" grup=")));
            EXPECT_EQ(text, c.lines[i]) << "size " << c.size << " line " << i;
            // The share indent depends only on the pictures flag: 12 with it and 2 without.
            EXPECT_EQ(d.shareIndent, d.pictures ? 12.0 : 2.0);
        }
        // After the group, plain lines again.
        EXPECT_FALSE(lines.back().inBracket());
        EXPECT_EQ(lines.back().shareText, QStringLiteral("1/2"));
    }
}

TEST(PostingRowLogic, SeparatorByLineOption)
{
    struct Case {
        SeparatorMode mode;
        std::vector<bool> separators; // lone owner, 2 group members, parcel 2 twice
    };
    const std::vector<Case> cases = {
        {SeparatorMode::BetweenOwners, {true, true, true, true, true}},
        {SeparatorMode::BetweenParcels, {true, false, false, true, false}},
        {SeparatorMode::None, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const std::vector<LineDecoration> lines = walk(2, c.mode);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].separator, c.separators[i]) << "line " << i;
    }
    EXPECT_EQ(separatorModeFromWord(QStringLiteral("parcels")), SeparatorMode::BetweenParcels);
    EXPECT_EQ(separatorModeFromWord(QStringLiteral("owners")), SeparatorMode::BetweenOwners);
    EXPECT_EQ(separatorModeFromWord(QStringLiteral("none")), SeparatorMode::None);
    // An unknown word gives an empty optional, not a default mode.
    EXPECT_FALSE(separatorModeFromWord(QStringLiteral("hepsi")).has_value());
}

TEST(PostingRowLogic, DumpOfBothPostings)
{
    test::PostingProject p;
    PostingBuilder builder(p.conn, p.state, p.messenger, p.progress);
    builder.build(PostingMode::Ordinary);
    // The ordinary posting carries group 0 everywhere: never a bracket, even on the grouped parcel.
    for (const QString& line : rowLogicDump(p.conn, QStringLiteral("ASKI"), SeparatorMode::BetweenParcels))
        EXPECT_FALSE(line.contains(QStringLiteral("köşeli"))) << line.toStdString();

    builder.build(PostingMode::Forest);
    // The groups are read back from what the forest build wrote. The sizes 3 and 2 match boy= in
    // the dump below, and (8, 0) has no entry.
    const GroupTable groups = GroupTable::read(p.conn);
    ASSERT_TRUE(groups.find(7, 1).has_value());
    EXPECT_EQ(groups.find(7, 1)->size, 3);
    EXPECT_EQ(groups.find(7, 1)->shareText, QStringLiteral("1/2"));
    EXPECT_EQ(groups.find(7, 2)->size, 2);
    EXPECT_FALSE(groups.find(8, 0).has_value());
    // The nine dump lines carry a prefix, so each is matched with endsWith. The share lands on
    // sıra=2 both for group 1 (size 3) and for group 2 (size 2), which matches the size/2 rule.
    // Ungrouped lines show boy=0 and sıra=-1.
    const QStringList dump = rowLogicDump(p.conn, QStringLiteral("ASKI_ORMAN"), SeparatorMode::BetweenParcels);
    ASSERT_EQ(dump.size(), 9);
    const QStringList expected = {
        QStringLiteral("/7 Mehmet Yıldız: çizgi hisse=\"1/2\" grup=0 boy=0 sıra=-1"),
        QStringLiteral("/ Zeynep Yıldız: çizgisiz hisse=\"1/2\" grup=0 boy=0 sıra=-1"),
        QStringLiteral("103/1 Ali Kaya: çizgi hisse=\"1/2\" grup=0 boy=0 sıra=-1"),
        QStringLiteral("/ Ayşe Kaya: çizgisiz köşeli=üst+yan hisse=\"\" grup=1 boy=3 sıra=1"),
        QStringLiteral("/ Hasan Demir: çizgisiz köşeli=yan hisse=\"1/2\" V.İŞT grup=1 boy=3 sıra=2"),
        QStringLiteral("/ Fatma Demir: çizgisiz köşeli=yan+alt hisse=\"\" grup=1 boy=3 sıra=3"),
        QStringLiteral("/ Mustafa Çelik: çizgisiz köşeli=üst+yan hisse=\"\" grup=2 boy=2 sıra=1"),
        QStringLiteral("/ Emine Çelik: çizgisiz köşeli=yan+alt hisse=\"1/3\" V.İŞT grup=2 boy=2 sıra=2"),
        QStringLiteral("103/2 : çizgi hisse=\"\" grup=0 boy=0 sıra=-1"),
    };
    for (int i = 0; i < dump.size(); ++i)
        EXPECT_TRUE(dump[i].endsWith(expected[i])) << dump[i].toStdString();
}
