/*
 * Lays a Report out into pages measured in millimetres and hands each finished page to a
 * PageConsumer. The Engine prints the title, column header, main section and summary in that
 * order, walking pipelines and opening and closing groups row by row. Every band is first laid out
 * into a BandImage whose y values are relative to the band's top. place() then puts it at the
 * current flow position, splitting it across pages at points that cut no kept text. newPage() and
 * finishPage() add the fixed page bands, and a cancel request from the consumer unwinds the whole
 * run through an exception.
 */
#include "reports/Generator.h"

#include "reports/Layout.h"
#include "reports/Pipeline.h"
#include "reports/TextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace orv::reports {
namespace {

// Tolerance in mm for height comparisons, so rounding in summed heights does not force a break.
// For example, a band of 10.004 still fits into 10.0 of free space.
constexpr double eps = 0.01;

// Elements of a laid-out band (or of one item), y relative to its top, x on the paper.
// keepTop/keepBottom is the stretch a page break must not cut (a line of text, a kept memo);
// reprint marks elements printed again when the band continues on the next page.
struct PText {
    TextRun run;
    // Band-relative stretch that a cut must not fall inside. For a kept memo it covers the whole
    // text, so findCut offers no point inside it.
    double keepTop;
    double keepBottom;
    bool reprint;
};
struct PImage {
    ImageElement el;
    double keepTop;
    double keepBottom;
    bool reprint;
};
struct PLine {
    LineElement el;
    bool reprint;
};
struct PShape {
    ShapeElement el;
    bool reprint;
};

// A laid-out band that is not yet on a page: x is final, y is counted from the band's top. height
// is the space it takes in the flow, and keepTogether asks place() to move it whole rather than
// split it.
struct BandImage {
    double height = 0;
    bool keepTogether = false;
    std::vector<PText> texts;
    std::vector<PImage> images;
    std::vector<PLine> lines;
    std::vector<PShape> shapes;

    // Shifts every element and its keep stretch down by dy and moves it in. It stacks items inside
    // a band and sub-report rows inside an item, and the caller keeps track of the height.
    void append(BandImage&& o, double dy)
    {
        for (PText& t : o.texts) {
            t.run.box.translate(0, dy);
            t.keepTop += dy;
            t.keepBottom += dy;
            texts.push_back(std::move(t));
        }
        for (PImage& i : o.images) {
            i.el.box.translate(0, dy);
            i.keepTop += dy;
            i.keepBottom += dy;
            images.push_back(std::move(i));
        }
        for (PLine& l : o.lines) {
            l.el.from.ry() += dy;
            l.el.to.ry() += dy;
            lines.push_back(l);
        }
        for (PShape& s : o.shapes) {
            s.el.box.translate(0, dy);
            shapes.push_back(s);
        }
    }
};

struct ItemContent {
    BandImage image;
    double natural = 0; // height the item takes in the band
};

// Thrown by finishPage when the consumer asks to stop. Unwinding through the SectionWalk
// destructors ends every open walk before run() catches it.
struct Cancelled {};

// One walk of a section's pipeline: sets the context's pipeline and row number for the section,
// starts the walk, and on leaving ends it and gives the outer section its context back.
class SectionWalk {
public:
    // A pipeline in current-row-only mode is not refreshed, so it keeps the user's row. A section
    // without a pipeline gets any = true and prints exactly once.
    SectionWalk(PrintContext& ctx, Pipeline* p)
        : m_ctx(ctx), m_p(p), m_savedPipeline(ctx.pipeline), m_savedRow(ctx.rowNumber)
    {
        m_ctx.pipeline = p;
        m_ctx.rowNumber = 0;
        if (p && !p->currentRowOnly())
            p->refresh();
        any = p ? p->walkFirst() : true;
    }
    ~SectionWalk()
    {
        if (m_p)
            m_p->walkEnded();
        m_ctx.pipeline = m_savedPipeline;
        m_ctx.rowNumber = m_savedRow;
    }
    SectionWalk(const SectionWalk&) = delete;
    SectionWalk& operator=(const SectionWalk&) = delete;
    // Moves to the next row (a section without pipeline prints once).
    void next()
    {
        // The context's pipeline is set again because nested sections and group footers replace it
        // while the current row prints.
        m_ctx.pipeline = m_p;
        any = m_p ? m_p->walkNext() : false;
    }
    bool any = false;

private:
    PrintContext& m_ctx;
    Pipeline* m_p;
    Pipeline* m_savedPipeline;
    int m_savedRow;
};

// Forms the group keys of a row so that null and empty text differ.
QString keyText(const QVariant& v)
{
    // Keys are compared as strings, so the integer 1 and the text "1" fall in the same group.
    return v.isNull() ? QStringLiteral("\x01") : v.toString();
}

class Engine {
public:
    Engine(Report& report, PageConsumer& consumer) : m_report(report), m_consumer(consumer), m_ctx{report} {}

    // The column header is printed here only for the first page; newPage repeats it from page 2
    // on. pages is reported even after a cancel or an error, so it counts the partial output.
    GenerateResult run()
    {
        GenerateResult result;
        try {
            const PageSetup& ps = m_report.page;
            m_pageW = ps.widthMm();
            m_pageH = ps.heightMm();
            m_ctx.pageNumber = 0;
            // beforePrint runs before any page is open, while pageNumber is still 0.
            if (m_report.beforePrint)
                m_report.beforePrint(m_report, m_ctx);
            // The first page opens before the title. Its page header appears only when
            // pageHeaderOnFirstPage is set.
            newPage();
            if (m_report.title)
                if (auto img = layoutBand(*m_report.title, left()))
                    place(std::move(*img));
            if (m_report.columnHeader)
                if (auto img = layoutBand(*m_report.columnHeader, left()))
                    place(std::move(*img));
            runSection(m_report.main);
            if (m_report.summary)
                if (auto img = layoutBand(*m_report.summary, left()))
                    place(std::move(*img));
            finishPage();
            result.complete = true;
        } catch (const Cancelled&) {
            result.cancelled = true;
        } catch (const std::exception& e) {
            // complete stays false, and any pages already handed to the consumer remain with it.
            result.error = QStringLiteral("Rapor hazırlanamadı: %1").arg(QString::fromUtf8(e.what()));
        }
        result.pages = m_pagesOut;
        return result;
    }

private:
    double left() const { return m_report.page.margins.left; }
    double contentWidth() const { return m_pageW - m_report.page.margins.left - m_report.page.margins.right; }

    // ---- pages ----------------------------------------------------------------------------------

    double footerHeight() const
    {
        // Room is reserved from the footer's designed height. If the laid-out footer is taller,
        // finishPage raises it so that its bottom still meets the margin.
        return m_report.pageFooter && m_report.pageFooter->visible ? m_report.pageFooter->height : 0;
    }

    void newPage()
    {
        // Opening a page closes the previous one first, so callers never call finishPage
        // themselves in the middle of the flow.
        if (m_havePage)
            finishPage();
        m_havePage = true;
        ++m_ctx.pageNumber;
        m_page = Page{};
        m_page.widthMm = m_pageW;
        m_page.heightMm = m_pageH;
        m_page.turned = m_report.page.turned;
        m_y = m_report.page.margins.top;
        // Bottom of the flow. For example, a 297 mm page with a 10 mm bottom margin and a 15 mm
        // footer gives 272.
        m_limit = m_pageH - m_report.page.margins.bottom - footerHeight();
        if (m_report.pageHeader && (m_ctx.pageNumber > 1 || m_report.pageHeaderOnFirstPage))
            if (auto img = layoutBand(*m_report.pageHeader, left()))
                pasteFixed(std::move(*img));
        if (m_report.columnHeader && m_ctx.pageNumber > 1)
            if (auto img = layoutBand(*m_report.columnHeader, left()))
                pasteFixed(std::move(*img));
        // m_openGroups is ordered outermost first, so repeated group headers stack in nesting
        // order. As fixed bands they are never split, even past m_limit.
        for (Group* g : m_openGroups)
            if (g->repeatHeader && g->header)
                if (auto img = layoutBand(*g->header, left()))
                    pasteFixed(std::move(*img));
        // m_fresh means only fixed top bands are on the page. place() and openGroup() then split a
        // band or stay, instead of breaking to another page that would be just as full.
        m_fresh = true;
    }

    void finishPage()
    {
        if (!m_havePage)
            return;
        if (m_report.pageFooter)
            if (auto img = layoutBand(*m_report.pageFooter, left())) {
                // Bottom-aligned at the margin. For example, page 297, margin 10 and footer 15
                // give y = 272.
                const double y = m_pageH - m_report.page.margins.bottom - std::max(img->height, footerHeight());
                paste(std::move(*img), y);
            }
        m_havePage = false;
        ++m_pagesOut;
        // The page is delivered before the cancel check, so the consumer always receives the page
        // that was just finished.
        m_consumer.addPage(std::move(m_page), m_ctx.pageNumber);
        if (m_consumer.cancelRequested())
            throw Cancelled{};
    }

    // Bands that belong to the top of a page: placed whole, never split.
    void pasteFixed(BandImage&& img)
    {
        const double h = img.height;
        // m_y advances without any check against m_limit.
        paste(std::move(img), m_y);
        m_y += h;
    }

    // Adds the page y to the band-relative coordinates. Keep and reprint data are dropped here
    // because they matter only before placement.
    void paste(BandImage&& img, double y)
    {
        for (PText& t : img.texts) {
            t.run.box.translate(0, y);
            m_page.texts.push_back(std::move(t.run));
        }
        for (PImage& i : img.images) {
            i.el.box.translate(0, y);
            m_page.images.push_back(std::move(i.el));
        }
        for (PLine& l : img.lines) {
            l.el.from.ry() += y;
            l.el.to.ry() += y;
            m_page.lines.push_back(l.el);
        }
        for (PShape& s : img.shapes) {
            s.el.box.translate(0, y);
            m_page.shapes.push_back(s.el);
        }
    }

    // Largest y ≤ avail where the band may be cut without cutting a kept stretch; 0 when none.
    static double findCut(const BandImage& img, double avail, bool respectKeep)
    {
        // avail itself is the first candidate, then the tops of texts and images inside (eps,
        // avail]. Candidates are tried from highest to lowest, and the first one that no stretch
        // straddles is returned. For example, with avail 50 and lines kept 42–48 and 48–54: 50
        // falls inside 48–54, so 48 is returned. Lines and shapes never block a cut, because
        // split() divides them.
        std::vector<double> candidates{avail};
        auto consider = [&](double top) {
            // A top at 0 is skipped because a cut there would move nothing to this page.
            if (top > eps && top <= avail + eps)
                candidates.push_back(top);
        };
        for (const PText& t : img.texts)
            consider(respectKeep ? t.keepTop : t.run.box.top());
        for (const PImage& i : img.images)
            consider(respectKeep ? i.keepTop : i.el.box.top());
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
        for (double c : candidates) {
            bool ok = true;
            for (const PText& t : img.texts) {
                const double top = respectKeep ? t.keepTop : t.run.box.top();
                const double bottom = respectKeep ? t.keepBottom : t.run.box.bottom();
                if (top < c - eps && bottom > c + eps) {
                    ok = false;
                    break;
                }
            }
            for (const PImage& i : img.images) {
                const double top = respectKeep ? i.keepTop : i.el.box.top();
                const double bottom = respectKeep ? i.keepBottom : i.el.box.bottom();
                if (ok && top < c - eps && bottom > c + eps)
                    ok = false;
            }
            if (ok)
                return c;
        }
        return 0;
    }

    // Splits img at cut: the part above stays in img, the rest is returned (shifted up).
    static BandImage split(BandImage& img, double cut)
    {
        // A text or image whose top lies above the cut stays whole on the upper part, even if its
        // bottom reaches past the cut. Reprint elements above the cut are also copied into the
        // rest at their original y, so they appear again at the top of the continuation.
        BandImage top;
        BandImage rest;
        top.height = cut;
        // This may be raised at the end when reprinted texts reach lower than the remaining
        // height.
        rest.height = img.height - cut;
        for (PText& t : img.texts) {
            if (t.reprint && t.run.box.top() < cut - eps)
                rest.texts.push_back(t);
            if (t.run.box.top() < cut - eps) {
                top.texts.push_back(std::move(t));
            } else {
                t.run.box.translate(0, -cut);
                t.keepTop -= cut;
                t.keepBottom -= cut;
                rest.texts.push_back(std::move(t));
            }
        }
        for (PImage& i : img.images) {
            if (i.reprint && i.el.box.top() < cut - eps)
                rest.images.push_back(i);
            if (i.el.box.top() < cut - eps) {
                top.images.push_back(std::move(i));
            } else {
                i.el.box.translate(0, -cut);
                rest.images.push_back(std::move(i));
            }
        }
        for (PLine& l : img.lines) {
            const double y1 = std::min(l.el.from.y(), l.el.to.y());
            const double y2 = std::max(l.el.from.y(), l.el.to.y());
            if (y2 <= cut + eps) {
                top.lines.push_back(l);
                if (l.reprint)
                    rest.lines.push_back(l);
            } else if (y1 >= cut - eps) {
                l.el.from.ry() -= cut;
                l.el.to.ry() -= cut;
                rest.lines.push_back(l);
            } else {
                // A rule crossing the cut continues on the next page.
                const QPointF a = l.el.from.y() <= l.el.to.y() ? l.el.from : l.el.to;
                const QPointF b = l.el.from.y() <= l.el.to.y() ? l.el.to : l.el.from;
                // b.y() > a.y() holds here because the line spans the cut. For example, a line
                // from (0,0) to (40,40) cut at 10 gives t = 0.25, upper (0,0)–(10,10) and lower
                // (10,0)–(40,30).
                const double t = (cut - a.y()) / (b.y() - a.y());
                const QPointF mid(a.x() + (b.x() - a.x()) * t, cut);
                PLine upper = l;
                upper.el.from = a;
                upper.el.to = mid;
                top.lines.push_back(upper);
                PLine lower = l;
                lower.el.from = QPointF(mid.x(), 0);
                lower.el.to = QPointF(b.x(), b.y() - cut);
                rest.lines.push_back(lower);
            }
        }
        for (PShape& s : img.shapes) {
            const QRectF box = s.el.box;
            if (box.bottom() <= cut + eps) {
                top.shapes.push_back(s);
                if (s.reprint)
                    rest.shapes.push_back(s);
            } else if (box.top() >= cut - eps) {
                s.el.box.translate(0, -cut);
                rest.shapes.push_back(s);
            } else {
                PShape upper = s;
                upper.el.box.setBottom(cut);
                top.shapes.push_back(upper);
                PShape lower = s;
                // For example, a box from 5 to 25 cut at 20 becomes 5–20 above and 0–5 below.
                lower.el.box = QRectF(box.left(), 0, box.width(), box.bottom() - cut);
                rest.shapes.push_back(lower);
            }
        }
        for (const PText& t : rest.texts)
            rest.height = std::max(rest.height, t.run.box.bottom());
        // img keeps only the upper part, with its height equal to cut.
        img = std::move(top);
        return rest;
    }

    // Places a band in the flow: on this page when it fits, else split over pages at the lowest
    // point that cuts no line of text (or moved whole when it is kept together).
    void place(BandImage&& band)
    {
        // Each pass either pastes the band whole and returns, or opens a new page, or pastes the
        // upper part and continues with the rest on a new page.
        BandImage img = std::move(band);
        for (;;) {
            const double avail = m_limit - m_y;
            if (img.height <= avail + eps) {
                const double h = img.height;
                paste(std::move(img), m_y);
                m_y += h;
                m_fresh = false;
                return;
            }
            // A kept band moves to a new page unless the page is already fresh. On a fresh page it
            // would never fit, so it is split instead.
            if (img.keepTogether && !m_fresh) {
                newPage();
                continue;
            }
            double cut = findCut(img, avail, true);
            // If no cut respects the keeps, a fresh page is tried first. On a fresh page, cutting
            // between text boxes is tried, and as a last resort the band is cut at avail.
            if (cut <= eps) {
                if (!m_fresh) {
                    newPage();
                    continue;
                }
                // Longer than a whole page even where it should be kept: cut between lines.
                cut = findCut(img, avail, false);
                if (cut <= eps)
                    cut = std::max(avail, 1.0);
            }
            BandImage rest = split(img, cut);
            paste(std::move(img), m_y);
            newPage();
            img = std::move(rest);
        }
    }

    // ---- sections -------------------------------------------------------------------------------

    QVariant groupKey(Group& g, Pipeline* p)
    {
        // A key function takes precedence over keyField. Without a pipeline keyField gives null,
        // so every row falls in one group.
        if (g.key)
            return g.key(m_ctx);
        return p ? p->value(g.keyField) : QVariant();
    }

    void printBand(Band* band)
    {
        if (!band)
            return;
        if (auto img = layoutBand(*band, left()))
            place(std::move(*img));
    }

    void runSection(DataSection& s)
    {
        Pipeline* p = s.pipeline;
        SectionWalk walk(m_ctx, p);
        // An empty section with printIfEmpty prints only its header and footer, because the row
        // loop does not run.
        if (!walk.any && !s.printIfEmpty)
            return;
        printBand(s.header.get());
        std::vector<QString> keys(s.groups.size());
        bool firstRow = true;
        // Group footers print after the cursor has moved to the next group's first row; they read
        // the row before it from this copy.
        const bool footers =
            p && std::any_of(s.groups.begin(), s.groups.end(), [](const auto& g) { return g->footer != nullptr; });
        std::unique_ptr<TablePipeline> previous;
        size_t openCount = 0;
        while (walk.any) {
            // level is the outermost group whose key changed, or groups.size() when none changed;
            // the first row opens every group. For example, with groups region and city, a change
            // of city alone gives level 1, which closes and reopens only city.
            size_t level = firstRow ? 0 : s.groups.size();
            for (size_t i = 0; i < s.groups.size() && !firstRow; ++i) {
                // Outer groups are checked first, so a change there closes every inner group even
                // if the inner keys are equal.
                if (keyText(groupKey(*s.groups[i], p)) != keys[i]) {
                    level = i;
                    break;
                }
            }
            // Close the groups that end here, innermost first.
            while (openCount > level) {
                --openCount;
                closeGroup(*s.groups[openCount], p, previous.get());
            }
            for (size_t i = level; i < s.groups.size(); ++i) {
                Group& g = *s.groups[i];
                keys[i] = keyText(groupKey(g, p));
                // notFirst lets startNewPage skip the section's first group.
                openGroup(g, s, !firstRow);
                ++openCount;
            }
            // rowNumber counts rows within this walk. totalRows is not reset here, so it adds up
            // every detail row printed.
            ++m_ctx.rowNumber;
            ++m_ctx.totalRows;
            printBand(s.detail.get());
            for (auto& d : s.details)
                runSection(*d);
            // Nested sections and group footers may have left the context on another pipeline. The
            // copy below and the step must read this section's pipeline.
            m_ctx.pipeline = p;
            if (footers) {
                // The copy holds only the current row. After walk.next() moves p onward,
                // closeGroup reads the ending group's last row from it.
                if (!previous)
                    previous = std::make_unique<TablePipeline>(p->name(), p->fieldNames());
                previous->clear();
                QVariantList values;
                for (const QString& f : previous->fieldNames())
                    values << p->value(f);
                previous->addRow(std::move(values));
                // The cursor is put on the single copied row so that value() answers.
                previous->first();
            }
            walk.next();
            firstRow = false;
        }
        // After the last row p has no row left, so the footers read the last row from previous.
        while (openCount > 0) {
            --openCount;
            closeGroup(*s.groups[openCount], p, previous.get());
        }
        printBand(s.footer.get());
    }

    void openGroup(Group& g, DataSection& s, bool notFirst)
    {
        // notFirst keeps a page break from firing for the very first group of the section.
        if (g.startNewPage && notFirst && !m_fresh)
            newPage();
        if (g.header) {
            if (auto img = layoutBand(*g.header, left())) {
                if (g.keepWithFirstRow && !m_fresh) {
                    // Only the detail's designed height is counted, not any growth. For example,
                    // m_y 260, limit 272, header 8 and detail 6 need 274, so a new page opens.
                    const double need = img->height + (s.detail ? s.detail->height : 0);
                    if (m_y + need > m_limit + eps)
                        newPage();
                }
                place(std::move(*img));
            }
        }
        // The group is pushed after its header is placed, so a break while placing that header
        // does not repeat it a second time.
        m_openGroups.push_back(&g);
    }

    void closeGroup(Group& g, Pipeline* current, Pipeline* previous)
    {
        // The group is removed before its footer prints, so a break inside the footer does not
        // repeat the group's header.
        auto it = std::find(m_openGroups.begin(), m_openGroups.end(), &g);
        if (it != m_openGroups.end())
            m_openGroups.erase(it);
        if (!g.footer)
            return;
        std::vector<Item*> moved;
        // Items bound to the walking pipeline are pointed at the one-row copy for the footer and
        // then switched back. Items bound to other pipelines are left alone.
        if (previous) {
            for (auto& item : g.footer->items)
                if (item->pipeline == current) {
                    item->pipeline = previous;
                    moved.push_back(item.get());
                }
            m_ctx.pipeline = previous;
        }
        printBand(g.footer.get());
        for (Item* item : moved)
            item->pipeline = current;
        m_ctx.pipeline = current;
    }

    // A sub-report: its section laid out inside the item's area, rows stacked from the top.
    void layoutRegion(DataSection& s, BandImage& out, double& y, double x0)
    {
        // Rows are appended into out without page breaks. The enclosing band is split later by
        // place(), like any other grown band.
        SectionWalk walk(m_ctx, s.pipeline);
        auto put = [&](Band* band) {
            if (!band)
                return;
            if (auto img = layoutBand(*band, x0)) {
                const double h = img->height;
                out.append(std::move(*img), y);
                y += h;
            }
        };
        if (!walk.any && !s.printIfEmpty)
            return;
        put(s.header.get());
        while (walk.any) {
            // Only rowNumber advances here; totalRows counts main-flow rows alone.
            ++m_ctx.rowNumber;
            put(s.detail.get());
            for (auto& d : s.details)
                layoutRegion(*d, out, y, x0);
            walk.next();
        }
        put(s.footer.get());
    }

    // ---- bands and items ------------------------------------------------------------------------

    ItemContent layoutText(Item& item, double x0)
    {
        ItemContent c;
        // Empty text yields no runs but keeps the item's designed height.
        c.natural = item.rect.height();
        QString text = item.currentText(m_ctx);
        if (text.isEmpty())
            return c;
        FontSpec font = item.font;
        if (item.superscript)
            font.sizePt *= 0.6;
        const QRectF r = item.rect.translated(x0, 0);
        // Reprint implies kept, so a reprinted text is never cut.
        const bool kept = item.keepTogether || item.overflow == OverflowMode::Reprint;
        const bool reprint = item.overflow == OverflowMode::Reprint;
        // An unwrapped single line becomes one run covering the whole rect; its fitting is left to
        // whatever draws the run.
        if (!item.wordWrap && !text.contains(QLatin1Char('\n'))) {
            TextRun run{QRectF(r.left(), 0, r.width(), r.height()),   text,          font,      item.halign,
                        item.superscript ? VAlign::Top : item.valign, item.rotation, item.color};
            c.image.texts.push_back({std::move(run), 0, r.height(), reprint});
            return c;
        }
        const bool rotated = item.rotation == 90 || item.rotation == 270;
        const double along = rotated ? r.height() : r.width();
        const double across = rotated ? r.width() : r.height();
        std::vector<QString> lines =
            item.wordWrap ? TextMeasure::wrap(font, text, along) : TextMeasure::wrap(font, text, 1e6);
        const double lh = TextMeasure::lineHeight(font) * item.lineSpacing;
        const bool grows = item.stretch && !rotated;
        if (!grows) {
            // A text that does not grow keeps the lines that fit, and at least one. For example,
            // 10 mm across with a line height of 4.2 keeps floor(10.01 / 4.2) = 2 lines.
            const size_t fit = size_t(std::max(1.0, std::floor((across + eps) / lh)));
            if (lines.size() > fit)
                lines.resize(fit);
        }
        const double contentH = double(lines.size()) * lh;
        c.natural = grows ? std::max(r.height(), contentH) : r.height();
        double offset = 0;
        // Vertical alignment applies only when the text is shorter than the box. For example,
        // across 12 and content 8 with Middle gives an offset of 2.
        if (contentH < across) {
            if (item.valign == VAlign::Middle)
                offset = (across - contentH) / 2;
            else if (item.valign == VAlign::Bottom)
                offset = across - contentH;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            TextRun run;
            run.text = lines[i];
            run.font = font;
            run.halign = item.halign == HAlign::Justify ? HAlign::Left : item.halign;
            run.color = item.color;
            run.rotation = item.rotation;
            const double pos = offset + double(i) * lh;
            // Lines of a 90° text stack from the left edge, those of a 270° text from the right;
            // each run is one line height wide and spans the item's full height.
            if (item.rotation == 90)
                run.box = QRectF(r.left() + pos, 0, lh, r.height());
            else if (item.rotation == 270)
                run.box = QRectF(r.right() - pos - lh, 0, lh, r.height());
            else
                run.box = QRectF(r.left(), pos, r.width(), lh);
            // Kept or rotated text is one stretch from 0 to its full height. Other text keeps each
            // line separately, so cuts fall between lines.
            const double keepTop = kept || rotated ? 0 : pos;
            const double keepBottom = kept || rotated ? std::max(contentH, c.natural) : pos + lh;
            if (!run.text.isEmpty())
                c.image.texts.push_back({std::move(run), keepTop, keepBottom, reprint});
        }
        return c;
    }

    ItemContent layoutRich(Item& item, double x0)
    {
        ItemContent c;
        c.natural = item.rect.height();
        if (!item.document)
            return c;
        // The clone is laid out at TextMeasure's device and width, so the item's own document
        // stays untouched.
        std::unique_ptr<QTextDocument> doc(item.document->clone());
        doc->documentLayout()->setPaintDevice(TextMeasure::device());
        doc->setDefaultFont(toQFont(item.font));
        doc->setDocumentMargin(0);
        doc->setTextWidth(TextMeasure::mmToPx(item.rect.width()));
        auto* docLayout = doc->documentLayout();
        (void)docLayout->documentSize(); // lays out the whole document now
        const bool kept = item.keepTogether || item.overflow == OverflowMode::Reprint;
        double bottom = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            QTextLayout* lay = block.layout();
            if (!lay || lay->lineCount() == 0)
                continue;
            const QRectF bbox = docLayout->blockBoundingRect(block);
            // The origin maps the layout's line coordinates into document coordinates.
            const QPointF origin = bbox.topLeft() - lay->boundingRect().topLeft();
            const QString blockText = block.text();
            const bool justify = block.blockFormat().alignment() & Qt::AlignJustify;
            for (int li = 0; li < lay->lineCount(); ++li) {
                const QTextLine line = lay->lineAt(li);
                const double lineTop = TextMeasure::pxToMm(origin.y() + line.y());
                const double lineBottom = TextMeasure::pxToMm(origin.y() + line.y() + line.height());
                bottom = std::max(bottom, lineBottom);
                const int ls = line.textStart();
                // Each line is intersected with each format fragment, so a change of font or
                // colour within a line starts a separate run.
                const int le = ls + line.textLength();
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment frag = it.fragment();
                    const int fs = frag.position() - block.position();
                    const int fe = fs + frag.length();
                    const int s = std::max(ls, fs);
                    const int e = std::min(le, fe);
                    if (s >= e)
                        continue;
                    const QTextCharFormat fmt = frag.charFormat();
                    const FontSpec font = fromQFont(fmt.font().resolve(doc->defaultFont()));
                    const QColor color =
                        fmt.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : fmt.foreground().color();
                    // Each run's top is the line's baseline minus the run font's ascent, so mixed
                    // font sizes share one baseline.
                    const double top =
                        TextMeasure::pxToMm(origin.y() + line.y() + line.ascent()) - TextMeasure::ascent(font);
                    const double h = TextMeasure::lineHeight(font);
                    // Words of a justified line go one by one to keep the widened spaces.
                    int pos = s;
                    while (pos < e) {
                        int end = e;
                        // In a justified block each word and its trailing spaces become a piece of
                        // its own. Placing each piece at its own cursor x keeps the spaces Qt
                        // widened.
                        if (justify) {
                            end = pos;
                            while (end < e && !blockText[end].isSpace())
                                ++end;
                            while (end < e && blockText[end].isSpace())
                                ++end;
                        }
                        int start = pos;
                        while (start < end && blockText[start].isSpace())
                            ++start;
                        QString piece = blockText.mid(start, end - start);
                        // Inline object markers are dropped and line separators become spaces, so
                        // only plain characters reach the run.
                        piece.remove(QChar::ObjectReplacementCharacter);
                        piece.replace(QChar::LineSeparator, QLatin1Char(' '));
                        while (!piece.isEmpty() && piece.back().isSpace())
                            piece.chop(1);
                        if (!piece.trimmed().isEmpty()) {
                            const double x1 = TextMeasure::pxToMm(origin.x() + line.cursorToX(start));
                            const double x2 = TextMeasure::pxToMm(origin.x() + line.cursorToX(end));
                            // Width is at least 0.1 mm.
                            TextRun run{QRectF(x0 + item.rect.left() + x1, top, std::max(0.1, x2 - x1), h),
                                        piece,
                                        font,
                                        HAlign::Left,
                                        VAlign::Top,
                                        0,
                                        color};
                            // For kept text the -1 is a placeholder that is replaced below once
                            // the text's bottom is known.
                            c.image.texts.push_back({std::move(run), kept ? 0 : lineTop, kept ? -1 : lineBottom,
                                                     item.overflow == OverflowMode::Reprint});
                        }
                        pos = end;
                    }
                }
            }
        }
        if (kept)
            for (PText& t : c.image.texts)
                t.keepBottom = bottom;
        // A stretching item grows to the text's bottom. Otherwise runs that end below the designed
        // height are dropped whole, not clipped.
        if (item.stretch)
            c.natural = std::max(item.rect.height(), bottom);
        else
            std::erase_if(c.image.texts, [&](const PText& t) { return t.run.box.bottom() > item.rect.height() + eps; });
        return c;
    }

    ItemContent layoutItem(Item& item, double x0)
    {
        switch (item.kind) {
        case ItemKind::Label:
        case ItemKind::Field:
        case ItemKind::Memo:
        case ItemKind::System:
            return layoutText(item, x0);
        case ItemKind::RichText:
            return layoutRich(item, x0);
        case ItemKind::Picture: {
            ItemContent c;
            c.natural = item.rect.height();
            if (!item.image.isNull())
                c.image.images.push_back(
                    {ImageElement{QRectF(x0 + item.rect.left(), 0, item.rect.width(), item.rect.height()), item.image,
                                  item.keepAspect},
                     0, item.rect.height(), item.overflow == OverflowMode::Reprint});
            return c;
        }
        case ItemKind::SubReport: {
            ItemContent c;
            double y = 0;
            if (item.subReport)
                layoutRegion(*item.subReport, c.image, y, x0 + item.rect.left());
            // y is now the total height of the stacked sub-report rows. Without stretch only texts
            // past the designed height are removed.
            if (item.stretch) {
                c.natural = std::max(item.rect.height(), y);
            } else {
                c.natural = item.rect.height();
                std::erase_if(c.image.texts, [&](const PText& t) { return t.run.box.bottom() > c.natural + eps; });
            }
            return c;
        }
        case ItemKind::Line:
        case ItemKind::Shape:
            // Lines and shapes are built in layoutBand once the band's growth is known.
            break; // drawn when the band's height is known
        }
        ItemContent c;
        c.natural = item.rect.height();
        return c;
    }

    std::optional<BandImage> layoutBand(Band& band, double x0)
    {
        // Hooks run before the visibility check, so they may hide the band or an item.
        if (band.beforePrint)
            band.beforePrint(band, m_ctx);
        if (!band.visible)
            return std::nullopt;
        struct Placed {
            Item* item;
            ItemContent content;
            double shift = 0;
        };
        std::vector<Placed> placed;
        placed.reserve(band.items.size());
        bool anyGrowth = false;
        double designBottom = 0;
        for (auto& owned : band.items) {
            Item& item = *owned;
            if (item.beforePrint)
                item.beforePrint(item, m_ctx);
            if (!item.visible)
                continue;
            ItemContent content = layoutItem(item, x0);
            anyGrowth = anyGrowth || content.natural > item.rect.height() + eps;
            // Taking the larger of top and bottom also covers lines whose rect runs upward.
            designBottom = std::max(designBottom, std::max(item.rect.top(), item.rect.bottom()));
            placed.push_back({&item, std::move(content)});
        }
        BandImage out;
        out.keepTogether = band.keepTogether;
        out.height = band.height;
        if (anyGrowth) {
            // Items below a stretched item move down with it.
            std::vector<size_t> order(placed.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return placed[a].item->rect.top() < placed[b].item->rect.top();
            });
            for (size_t oj = 0; oj < order.size(); ++oj) {
                Placed& pj = placed[order[oj]];
                double s = 0;
                for (size_t oi = 0; oi < oj; ++oi) {
                    const Placed& pi = placed[order[oi]];
                    const double grow = pi.content.natural - pi.item->rect.height();
                    if (pi.item->rect.bottom() <= pj.item->rect.top() + eps)
                        s = std::max(s, pi.shift + std::max(0.0, grow));
                }
                pj.shift = s;
            }
            // The space below the lowest item is kept under the grown content. For example, band
            // 20, memo at 2 with design bottom 17 growing to 40, and padding 3 give a height of
            // 45.
            const double padding = std::max(0.0, band.height - designBottom);
            for (const Placed& p : placed)
                out.height = std::max(out.height, p.item->rect.top() + p.shift + p.content.natural + padding);
        }
        // Only a band that grew with its contents may be split; one of its designed height moves whole.
        if (!anyGrowth)
            out.keepTogether = true;
        // stretchToBand lines extend their lower end by this amount, and shapes grow their height
        // by it.
        const double growth = out.height - band.height;
        for (Placed& p : placed) {
            Item& item = *p.item;
            const double dy = item.rect.top() + p.shift;
            const bool reprint = item.overflow == OverflowMode::Reprint;
            if (item.kind == ItemKind::Line) {
                QPointF a = item.rect.topLeft() + QPointF(x0, p.shift);
                QPointF b = item.rect.bottomRight() + QPointF(x0, p.shift);
                if (item.stretchToBand)
                    (a.y() > b.y() ? a : b).ry() += growth;
                out.lines.push_back({LineElement{a, b, item.penWidthMm, item.color}, reprint});
            } else if (item.kind == ItemKind::Shape) {
                QRectF box = item.rect.translated(x0, p.shift);
                if (item.stretchToBand)
                    box.setHeight(box.height() + growth);
                out.shapes.push_back({ShapeElement{box, item.shape, item.penWidthMm, item.color, item.fill}, reprint});
            } else {
                // Contents are moved from item-relative y to band y by the design top plus the
                // shift.
                out.append(std::move(p.content.image), dy);
            }
        }
        return out;
    }

    Report& m_report;
    PageConsumer& m_consumer;
    PrintContext m_ctx;
    Page m_page;
    bool m_havePage = false;
    // This starts true so that the first page counts as fresh before anything is placed.
    bool m_fresh = true;
    double m_pageW = 210;
    double m_pageH = 297;
    // Current flow position on the page, in mm from its top.
    double m_y = 0;
    double m_limit = 0;
    int m_pagesOut = 0;
    // Outermost group first, matching the order in which runSection opens groups.
    std::vector<Group*> m_openGroups;
};

// Discards each page and only counts it. Hooks and page breaks run exactly as in a real print.
class Counter : public PageConsumer {
public:
    void addPage(Page&&, int) override { ++pages; }
    int pages = 0;
};

} // namespace

GenerateResult generate(Report& report, PageConsumer& consumer)
{
    Engine engine(report, consumer);
    return engine.run();
}

// The result is ignored, so after an error this is the number of pages produced up to the failure.
int generatePageCount(Report& report)
{
    Counter counter;
    generate(report, counter);
    return counter.pages;
}

void prepareDocument(const Report& report, Document& document)
{
    document.pages.clear();
    document.layoutName = report.name;
    // copies is at least 1.
    document.copies = std::max(1, report.page.copies);
    document.duplex = report.page.duplex;
    document.showPrintDialog = report.page.showPrintDialog;
    document.complete = false;
}

GenerateResult generateDocument(Report& report, Document& document)
{
    prepareDocument(report, document);
    DocumentCollector collector(document);
    GenerateResult r = generate(report, collector);
    // complete is set only when the run reached its end; a cancelled or failed run leaves partial
    // pages marked incomplete.
    document.complete = r.complete;
    return r;
}

} // namespace orv::reports
