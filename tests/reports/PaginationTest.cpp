// Pagination: stretching memos, keep-together, reprint on overflow, group headers repeated and
// starting new pages, the page count in the footer, rich text breaking across pages, rotated text.
#include "ReportTestSupport.h"

#include "reports/Pipeline.h"

#include <QTextDocument>

using namespace orv::reports;
using orv::test::expectMatchesReference;
using orv::test::generateOrFail;

namespace {

// Every item in these reports uses this one font, so the reference dumps depend on a single font's
// metrics.
const FontSpec kFont{QStringLiteral("DejaVu Sans"), 8};

// Numbered words ("kelime1 kelime2 …") let a test check that a memo's text comes out complete and
// in order.
QString words(int n, const QString& stem = QStringLiteral("kelime"))
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("%1%2").arg(stem).arg(i);
    return out.join(QLatin1Char(' '));
}

// A small page (100 × 80 mm) so that a few rows fill it.
std::unique_ptr<Report> smallReport(const QString& name)
{
    // A 100 × 80 mm page with 5 mm margins leaves 90 × 70 mm. The footer's {page} and {pages}
    // tokens stay unresolved in the document until resolveText is applied.
    auto r = std::make_unique<Report>(name);
    r->page.setCustomSize(100, 80);
    r->page.margins = Margins{5, 5, 5, 5};
    Band& footer = r->setPageFooter(6);
    footer.addLabel(QStringLiteral("Sayfa {page} / {pages}"), QRectF(0, 1, 90, 5), kFont, HAlign::Right);
    return r;
}

// Returns a table pipeline with NO and METIN columns, one row per pair in the given order. The
// report owns it and keeps it alive for the pipeline pointer.
TablePipeline* memoRows(Report& r, const QList<QPair<int, QString>>& rows)
{
    auto* p = r.addPipeline(std::make_unique<TablePipeline>(
        QStringLiteral("rows"), QStringList{QStringLiteral("NO"), QStringLiteral("METIN")}));
    for (const auto& [no, text] : rows)
        p->addRow({no, text});
    return p;
}

// Detail: number, a stretching memo with a rule beside it that grows with the band, and a label
// under the memo that moves down with it.
Item& memoDetail(Report& r, Pipeline* p)
{
    // The detail band is 10 mm high. The memo starts at 4 mm high and stretches with its text.
    r.main.pipeline = p;
    Band& d = r.main.setDetail(10);
    d.addField(p, QStringLiteral("NO"), QRectF(0, 0, 8, 4), kFont, HAlign::Right);
    Item& memo = d.addMemo(p, QStringLiteral("METIN"), QRectF(10, 0, 50, 4), kFont);
    memo.stretch = true;
    d.addLabel(QStringLiteral("alt"), QRectF(10, 5, 20, 4), kFont);
    // The vertical rule at x = 62 spans the band's nominal 10 mm and follows the band's height as
    // the memo grows. The "alt" label at y = 5 sits under the memo and must move down with it.
    d.addLine(QPointF(62, 0), QPointF(62, 10)).stretchToBand = true;
    return memo;
}

// Page tokens are resolved with the total page count, which is only known after generation.
QStringList pageTexts(const Page& page, int pageCount)
{
    QStringList out;
    for (const TextRun& t : page.texts)
        out << resolveText(t.text, pageCount);
    return out;
}

// The 60-word memo cannot fit in the space left on the first page, so it must break between lines.
// Words printed across the pages, joined, must equal words(60): none lost or repeated.
TEST(Pagination, StretchingMemoBreaksBetweenLinesAndShiftsItemsBelow)
{
    auto r = smallReport(QStringLiteral("MEMO"));
    Pipeline* p = memoRows(*r, {{1, QStringLiteral("kısa")}, {2, words(60)}, {3, QStringLiteral("son satır")}});
    memoDetail(*r, p);
    const Document doc = generateOrFail(*r);
    ASSERT_GE(doc.pageCount(), 2);
    expectMatchesReference(dumpDocument(doc), QStringLiteral("memo_break.txt"));
    // Every word of the long memo is printed once, in order, over the pages.
    QStringList printed;
    for (const Page& page : doc.pages)
        for (const TextRun& t : page.texts)
            if (t.text.startsWith(QStringLiteral("kelime")))
                printed << t.text.split(QLatin1Char(' '));
    EXPECT_EQ(printed.join(QLatin1Char(' ')), words(60));
}

// With keepTogether set, each 40-word memo moves whole to a new page. Each stem's opening must
// then appear on exactly one page.
TEST(Pagination, KeptMemoMovesWholeToTheNextPage)
{
    auto r = smallReport(QStringLiteral("KEEP"));
    Pipeline* p = memoRows(*r, {{1, words(40, QStringLiteral("alfa"))}, {2, words(40, QStringLiteral("beta"))},
                                {3, words(10, QStringLiteral("gama"))}});
    memoDetail(*r, p).keepTogether = true;
    const Document doc = generateOrFail(*r);
    expectMatchesReference(dumpDocument(doc), QStringLiteral("memo_keep.txt"));
    // No memo starts on one page and ends on another.
    for (const QString& stem : {QStringLiteral("alfa"), QStringLiteral("beta"), QStringLiteral("gama")}) {
        int pagesWithStem = 0;
        for (const Page& page : doc.pages) {
            bool has = false;
            for (const TextRun& t : page.texts)
                has = has || t.text.startsWith(stem + QLatin1Char('1'));
            pagesWithStem += has;
        }
        EXPECT_EQ(pagesWithStem, 1) << stem.toStdString();
    }
}

// 200 words exceed a whole page even on their own, so keepTogether cannot hold. The memo still
// breaks over at least three pages, with every word printed once in order.
TEST(Pagination, MemoLongerThanAPageStillBreaks)
{
    auto r = smallReport(QStringLiteral("LONG"));
    Pipeline* p = memoRows(*r, {{1, words(200)}});
    memoDetail(*r, p).keepTogether = true;
    const Document doc = generateOrFail(*r);
    EXPECT_GE(doc.pageCount(), 3);
    QStringList printed;
    for (const Page& page : doc.pages)
        for (const TextRun& t : page.texts)
            if (t.text.startsWith(QStringLiteral("kelime")))
                printed << t.text.split(QLatin1Char(' '));
    EXPECT_EQ(printed.join(QLatin1Char(' ')), words(200));
}

// The NO field set to Reprint prints "7" again on every continuation page of the one long memo.
TEST(Pagination, ReprintedItemsRepeatOnTheContinuationPage)
{
    auto r = smallReport(QStringLiteral("REPRINT"));
    Pipeline* p = memoRows(*r, {{7, words(90)}});
    memoDetail(*r, p);
    Item* number = r->findItem(QStringLiteral("NO"));
    ASSERT_NE(number, nullptr);
    number->overflow = OverflowMode::Reprint;
    const Document doc = generateOrFail(*r);
    ASSERT_GE(doc.pageCount(), 2);
    for (int i = 0; i < doc.pageCount(); ++i)
        EXPECT_TRUE(pageTexts(doc.pages[size_t(i)], doc.pageCount()).contains(QStringLiteral("7"))) << "page " << i + 1;
}

// 25 short rows span at least three pages. Each page's footer must read "Sayfa i / N" with the
// final count N.
TEST(Pagination, PageCountInTheFooterOfEveryPage)
{
    auto r = smallReport(QStringLiteral("COUNT"));
    QList<QPair<int, QString>> rows;
    for (int i = 1; i <= 25; ++i)
        rows.append({i, QStringLiteral("satır %1").arg(i)});
    memoDetail(*r, memoRows(*r, rows));
    const Document doc = generateOrFail(*r);
    ASSERT_GE(doc.pageCount(), 3);
    for (int i = 0; i < doc.pageCount(); ++i)
        EXPECT_TRUE(pageTexts(doc.pages[size_t(i)], doc.pageCount())
                        .contains(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(doc.pageCount())));
}

// Rows of three groups; the group header shows the group's name.
std::unique_ptr<Report> groupReport(bool newPage, bool repeat)
{
    auto r = smallReport(QStringLiteral("GROUPS"));
    auto* p = r->addPipeline(std::make_unique<TablePipeline>(
        QStringLiteral("rows"), QStringList{QStringLiteral("GRUP"), QStringLiteral("NO")}));
    for (const auto& [g, n] : {std::pair{"A", 14}, {"B", 3}, {"C", 2}})
        for (int i = 1; i <= n; ++i)
            p->addRow({QString::fromLatin1(g), i});
    Band& columns = r->setColumnHeader(5);
    columns.addLabel(QStringLiteral("Sütun"), QRectF(0, 0, 40, 4), kFont);
    r->main.pipeline = p;
    Group& g = r->main.addGroup(QStringLiteral("GRUP"), 5, 5);
    g.startNewPage = newPage;
    g.repeatHeader = repeat;
    g.header->addField(p, QStringLiteral("GRUP"), QRectF(0, 0, 40, 4), kFont);
    g.footer->addLabel(QStringLiteral("grup sonu"), QRectF(0, 0, 30, 4), kFont);
    // This field shows the group that is closing, not the row the pipeline has already advanced
    // to.
    g.footer->addField(p, QStringLiteral("GRUP"), QRectF(30, 0, 10, 4), kFont); // the group that ends
    Band& d = r->main.setDetail(4);
    d.addField(p, QStringLiteral("NO"), QRectF(10, 0, 20, 4), kFont);
    return r;
}

// With repeated headers, both pages of group A begin with the column header "Sütun" and then the
// group header "A".
TEST(Groups, HeaderRepeatedOnEveryPageOfTheGroup)
{
    auto r = groupReport(false, true);
    const Document doc = generateOrFail(*r);
    expectMatchesReference(dumpDocument(doc), QStringLiteral("groups_repeat.txt"));
    // Group A runs over two pages: both start with its header under the column header.
    ASSERT_GE(doc.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList texts = pageTexts(doc.pages[size_t(i)], doc.pageCount());
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts[0], QStringLiteral("Sütun"));
        EXPECT_EQ(texts[1], QStringLiteral("A"));
    }
}

// With a new page per group, A takes two pages and B and C one each: four in all.
TEST(Groups, EachGroupStartsANewPage)
{
    auto r = groupReport(true, false);
    const Document doc = generateOrFail(*r);
    expectMatchesReference(dumpDocument(doc), QStringLiteral("groups_newpage.txt"));
    // A (two pages), B, C.
    ASSERT_EQ(doc.pageCount(), 4);
    // Without repeated headers, A's second page goes straight from the column header to its last
    // row, 14.
    EXPECT_EQ(pageTexts(doc.pages[1], 4).value(1), QStringLiteral("14")); // no repeated header here
    EXPECT_EQ(pageTexts(doc.pages[2], 4).value(1), QStringLiteral("B"));
    EXPECT_EQ(pageTexts(doc.pages[3], 4).value(1), QStringLiteral("C"));
    // Each footer names the group it closes, though the rows have moved on to the next group.
    QStringList footers;
    for (const Page& page : doc.pages) {
        const QStringList texts = pageTexts(page, 4);
        const int at = int(texts.indexOf(QStringLiteral("grup sonu")));
        if (at >= 0)
            footers << texts.value(at + 1);
    }
    EXPECT_EQ(footers, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

// Nine 20-word paragraphs in a stretching title rich text overflow the 100 × 80 mm page. They must
// break between lines and keep their bold and italic runs.
TEST(RichText, BreaksAcrossPagesBetweenLinesKeepingFormats)
{
    auto r = smallReport(QStringLiteral("RICH"));
    auto doc = std::make_shared<QTextDocument>();
    QString html;
    for (int i = 1; i <= 9; ++i)
        html += QStringLiteral("<p>Paragraf %1: <b>kalın</b> ve <i>eğik</i> %2</p>").arg(i).arg(words(20, QStringLiteral("söz")));
    doc->setHtml(html);
    Band& title = r->setTitle(20);
    Item& rich = title.addRichText(doc, QRectF(0, 0, 90, 20));
    rich.stretch = true;
    rich.font = kFont;
    const Document out = generateOrFail(*r);
    ASSERT_GE(out.pageCount(), 2) << dumpDocument(out).toStdString();
    expectMatchesReference(dumpDocument(out), QStringLiteral("rich_break.txt"));
    bool sawBold = false;
    bool sawItalic = false;
    QString all;
    for (const Page& page : out.pages)
        for (const TextRun& t : page.texts) {
            sawBold = sawBold || (t.font.bold && t.text == QStringLiteral("kalın"));
            sawItalic = sawItalic || (t.font.italic && t.text == QStringLiteral("eğik"));
            // Footer texts are left out. Each "Paragraf i:" must then appear once, and each
            // paragraph's last word "söz20" once, nine in all.
            if (!t.text.startsWith(QStringLiteral("Sayfa")))
                all += t.text + QLatin1Char(' ');
        }
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawItalic);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(all.count(QStringLiteral("Paragraf %1:").arg(i)), 1);
    EXPECT_EQ(all.count(QStringLiteral("söz20")), 9);
}

// A label turned 90°, a memo block turned 270° and a superscript "2" after "m". The superscript
// must come out in a smaller size than the base font.
TEST(Items, RotatedBlockAndSuperscript)
{
    auto r = smallReport(QStringLiteral("ROTATED"));
    Band& title = r->setTitle(40);
    Item& up = title.addLabel(QStringLiteral("Yukarı doğru"), QRectF(0, 0, 6, 40), kFont);
    up.rotation = 90;
    Item& block = title.addMemoText(QStringLiteral("Döndürülmüş uzun bir metin bloğu iki satıra sığar"),
                                    QRectF(10, 0, 10, 40), kFont);
    block.rotation = 270;
    title.addLabel(QStringLiteral("m"), QRectF(30, 5, 4, 5), kFont);
    title.addLabel(QStringLiteral("2"), QRectF(33, 5, 3, 5), kFont).superscript = true;
    const Document doc = generateOrFail(*r);
    expectMatchesReference(dumpDocument(doc), QStringLiteral("rotated.txt"));
    ASSERT_EQ(doc.pageCount(), 1);
    const TextRun* sup = nullptr;
    for (const TextRun& t : doc.pages[0].texts)
        if (t.text == QStringLiteral("2"))
            sup = &t;
    ASSERT_NE(sup, nullptr);
    EXPECT_LT(sup->font.sizePt, kFont.sizePt);
}

// The band hook shows only rows with an even NO. The item hook changes the item itself, so bold
// set at row 4 stays for later rows. The report hook runs once per generation.
TEST(Hooks, ChangesMadeBeforePrintHoldForLaterPages)
{
    auto r = smallReport(QStringLiteral("HOOKS"));
    QList<QPair<int, QString>> rows;
    for (int i = 1; i <= 6; ++i)
        rows.append({i, QStringLiteral("satır %1").arg(i)});
    Pipeline* p = memoRows(*r, rows);
    r->main.pipeline = p;
    Band& d = r->main.setDetail(5);
    Item& text = d.addField(p, QStringLiteral("METIN"), QRectF(0, 0, 60, 4), kFont);
    // Odd rows hidden by the band hook; from row 4 on the item prints bold.
    d.beforePrint = [p](Band& band, PrintContext&) { band.visible = p->value(QStringLiteral("NO")).toInt() % 2 == 0; };
    text.beforePrint = [](Item& item, PrintContext& ctx) {
        // rowNumber counts data rows, hidden ones included: row 4 is "satır 4", so bold covers
        // "satır 4" and, carried over, "satır 6".
        if (ctx.rowNumber == 4)
            item.font.bold = true;
    };
    int reportHookRuns = 0;
    r->beforePrint = [&](Report&, PrintContext&) { ++reportHookRuns; };
    const Document doc = generateOrFail(*r);
    EXPECT_EQ(reportHookRuns, 1);
    QStringList printed;
    QStringList bold;
    for (const TextRun& t : doc.pages[0].texts)
        if (t.text.startsWith(QStringLiteral("satır"))) {
            printed << t.text;
            if (t.font.bold)
                bold << t.text;
        }
    EXPECT_EQ(printed, (QStringList{QStringLiteral("satır 2"), QStringLiteral("satır 4"), QStringLiteral("satır 6")}));
    EXPECT_EQ(bold, (QStringList{QStringLiteral("satır 4"), QStringLiteral("satır 6")}));
}

} // namespace
