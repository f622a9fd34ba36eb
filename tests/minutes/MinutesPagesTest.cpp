/*
 * Checks how minutes text is split into lines and cut into pages. textLines turns the text into
 * TextLine spans (start offset, length) at each hard break, and also at each soft wrap when given
 * a wrapper such as characterWrapper(width). cutMinutesPages and cutCommissionPages then slice the
 * original text along those spans, so each page is an exact piece of it. withSignature appends the
 * signature block built around signatureLine.
 */
#include "minutes/MinutesPages.h"

#include <gtest/gtest.h>

using namespace orv::minutes;

namespace {

// Lines "Satır 0" … with a listed heir now and then, so that pages show whether breaks survive.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("Satır %1%2").arg(i).arg(i % 10 == 0 ? QStringLiteral(" Kızı Ayşe,") : QString()));
    return lines.join(QLatin1Char('\n'));
}

// Rebuilds one line exactly as numberedLines makes it, so expected pages can be built from line
// numbers alone.
QString lineText(int i)
{
    return QStringLiteral("Satır %1%2").arg(i).arg(i % 10 == 0 ? QStringLiteral(" Kızı Ayşe,") : QString());
}

// Lines first to last, both included, joined the same way numberedLines joins them.
QString linesFromTo(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out.append(lineText(i));
    return out.join(QLatin1Char('\n'));
}

} // namespace

struct PageCase {
    int lines;
    std::vector<std::pair<int, int>> pages; // first and last line of each page
};

class MinutesPageCutting : public ::testing::TestWithParam<PageCase> {};

TEST_P(MinutesPageCutting, PagesAreExactSpansWithTheirLineBreaks)
{
    const PageCase& pc = GetParam();
    const QString text = numberedLines(pc.lines);
    const QList<TextLine> lines = textLines(text);
    // Without a wrapper each hard line is one TextLine, so the count equals the number of lines
    // made.
    ASSERT_EQ(lines.size(), pc.lines);
    const QStringList pages = cutMinutesPages(text, lines);
    ASSERT_EQ(pages.size(), qsizetype(pc.pages.size()));
    for (size_t i = 0; i < pc.pages.size(); ++i)
        EXPECT_EQ(pages[i], linesFromTo(pc.pages[i].first, pc.pages[i].second)) << "page " << i;
    // A cut between hard lines drops the '\n' there, so joining the pages with '\n' must give back
    // the whole text.
    EXPECT_EQ(pages.join(QLatin1Char('\n')), text);
}

// The first page holds 62 lines (0 to 61) and each later page 61. So 123 lines fill two pages, the
// 124th starts a third, and 200 lines give 62 + 61 + 61 + 16.
INSTANTIATE_TEST_SUITE_P(Lines, MinutesPageCutting,
                         ::testing::Values(PageCase{1, {{0, 0}}}, PageCase{61, {{0, 60}}}, PageCase{62, {{0, 61}}},
                                           PageCase{123, {{0, 61}, {62, 122}}},
                                           PageCase{124, {{0, 61}, {62, 122}, {123, 123}}},
                                           PageCase{200, {{0, 61}, {62, 122}, {123, 183}, {184, 199}}}));

TEST(MinutesPageCutting, SoftWrappedLinesCountButTheTextStaysWhole)
{
    // One long paragraph wrapped into 70 screen lines, then a short second paragraph that fits on one line.
    QString para;
    for (int i = 0; i < 70; ++i)
        para += QStringLiteral("kelime%1 ").arg(i, 2, 10, QLatin1Char('0')); // 9 characters each
    para.chop(1);
    const QString text = para + QStringLiteral("\nSon");
    const QList<TextLine> lines = textLines(text, characterWrapper(9));
    // Each 'kelimeNN ' word is exactly 9 characters, so at width 9 the paragraph wraps into 70
    // lines, and 'Son' makes 71.
    ASSERT_EQ(lines.size(), 71);
    const QStringList pages = cutMinutesPages(text, lines);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("kelime61 ")));
    EXPECT_EQ(pages[1], QStringLiteral("kelime62 kelime63 kelime64 kelime65 kelime66 kelime67 kelime68 "
                                       "kelime69\nSon"));
    EXPECT_EQ(pages[0] + pages[1], text);
}

TEST(MinutesPageCutting, CommissionTextCutsAt43)
{
    // Commission pages hold 44 lines (0 to 43). A 44-line text stays on one page, and the 45th
    // line goes alone to a second page.
    const QString t44 = numberedLines(44);
    EXPECT_EQ(cutCommissionPages(t44, textLines(t44)).size(), 1);
    const QString t45 = numberedLines(45);
    const QStringList pages = cutCommissionPages(t45, textLines(t45));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], linesFromTo(0, 43));
    EXPECT_EQ(pages[1], lineText(44));
}

TEST(MinutesLines, HardBreaksAndEmptyLines)
{
    // An empty text is one empty line. A trailing '\n' adds an empty last line at offset 6, and
    // '\r\n' counts as one break whose two characters belong to neither line.
    EXPECT_EQ(textLines(QString()), (QList<TextLine>{{0, 0}}));
    EXPECT_EQ(textLines(QStringLiteral("a\n\nbc\n")), (QList<TextLine>{{0, 1}, {2, 0}, {3, 2}, {6, 0}}));
    EXPECT_EQ(textLines(QStringLiteral("a\r\nb")), (QList<TextLine>{{0, 1}, {3, 1}}));
}

struct WrapCase {
    const char* text;
    int width;
    QList<int> lengths;
};

class MinutesCharacterWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MinutesCharacterWrap, BreaksAtSpaces)
{
    const WrapCase& wc = GetParam();
    EXPECT_EQ(characterWrapper(wc.width)(QString::fromUtf8(wc.text)), wc.lengths);
}

// Spaces after a word stay on its line without counting toward the width ('ab   cd' at 3 gives 5,
// then 2). A word longer than the width is cut hard ('abcdefgh' at 3 gives 3, 3, 2). An empty text
// gives one line of length 0.
INSTANTIATE_TEST_SUITE_P(Table, MinutesCharacterWrap,
                         ::testing::Values(WrapCase{"", 5, {0}}, WrapCase{"abc", 5, {3}}, WrapCase{"abcde", 5, {5}},
                                           WrapCase{"ab cd ef", 5, {6, 2}}, WrapCase{"abcdefgh", 3, {3, 3, 2}},
                                           WrapCase{"ab   cd", 3, {5, 2}}, WrapCase{"abcd efgh", 4, {5, 4}}));

TEST(MinutesSignature, AddedOnceWithOptionalNames)
{
    // The signature follows the text after a line holding one space. A text that already ends with
    // it is returned unchanged, so repeated calls add it only once.
    const QString sig = signatureLine();
    EXPECT_EQ(sig.size(), 110);
    const QString once = withSignature(QStringLiteral("Metin"));
    EXPECT_EQ(once, QStringLiteral("Metin\n \n") + sig);
    EXPECT_EQ(withSignature(once), once);

    const SignatureNames names{QStringLiteral("Muhtar Bey"), QStringLiteral("B1"), QStringLiteral("B2"),
                               QStringLiteral("B3")};
    // A single trailing newline of the text is not doubled. The names follow on one line, after a
    // two-space indent, each in a 20-character column.
    EXPECT_EQ(withSignature(QStringLiteral("Metin\n"), &names),
              QStringLiteral("Metin\n \n") + sig +
                  QStringLiteral("\n  Muhtar Bey          B1                  B2  "
                                 "                B3\n"));
}
