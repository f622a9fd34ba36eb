/*
 * Turns pages into the sorted text dump that tests compare, and substitutes the page-count token
 * in text. Each element becomes one Entry holding its rounded top and left, a running index and
 * its formatted line. The entries are sorted by row, then column, then index, and printed under
 * one header line per page.
 */
#include "reports/PageModel.h"

#include <algorithm>
#include <cmath>

namespace orv::reports {

QString resolveText(const QString& text, int pageCount)
{
    // Returns the text unchanged when no token is present; otherwise every occurrence is replaced,
    // e.g. "Sayfa 2/" followed by the token becomes "Sayfa 2/7" when pageCount is 7.
    if (!text.contains(pageCountToken()))
        return text;
    QString out = text;
    out.replace(pageCountToken(), QString::number(pageCount));
    return out;
}

namespace {

// Rounds half away from zero to whole mm, e.g. 12.5 gives 13 and 12.4 gives 12.
int mm(double v)
{
    return int(std::lround(v));
}

QString pos(double x, double y)
{
    return QStringLiteral("%1,%2").arg(mm(x)).arg(mm(y));
}

QString size(const QRectF& r)
{
    return QStringLiteral("%1x%2").arg(mm(r.width())).arg(mm(r.height()));
}

// Sort key: y and x are rounded mm, so positions that round to the same mm tie, and order then
// keeps insertion order (texts, lines, shapes, images).
struct Entry {
    int y;
    int x;
    int order;
    QString text;
};

} // namespace

QString dumpPage(const Page& page, int pageNumber, int pageCount)
{
    std::vector<Entry> entries;
    int order = 0;
    for (const TextRun& t : page.texts) {
        QString flags;
        if (t.font.bold)
            flags += QLatin1Char('b');
        if (t.font.italic)
            flags += QLatin1Char('i');
        if (t.rotation != 0)
            flags += QStringLiteral("r%1").arg(t.rotation);
        QString line = QStringLiteral("T %1 %2").arg(pos(t.box.left(), t.box.top()), size(t.box));
        if (!flags.isEmpty())
            line += QLatin1Char(' ') + flags;
        line += QStringLiteral(" \"%1\"").arg(resolveText(t.text, pageCount));
        entries.push_back({mm(t.box.top()), mm(t.box.left()), order++, line});
    }
    for (const LineElement& l : page.lines) {
        // A line is placed by the top-left corner of its bounding box, so a line drawn right to
        // left still sorts by its leftmost end.
        const double top = std::min(l.from.y(), l.to.y());
        const double left = std::min(l.from.x(), l.to.x());
        entries.push_back({mm(top), mm(left), order++,
                           QStringLiteral("L %1 %2").arg(pos(l.from.x(), l.from.y()), pos(l.to.x(), l.to.y()))});
    }
    for (const ShapeElement& s : page.shapes) {
        const QChar kind = s.kind == ShapeKind::Ellipse ? QLatin1Char('E') : QLatin1Char('R');
        entries.push_back({mm(s.box.top()), mm(s.box.left()), order++,
                           QStringLiteral("%1 %2 %3").arg(kind).arg(pos(s.box.left(), s.box.top()), size(s.box))});
    }
    for (const ImageElement& i : page.images)
        entries.push_back({mm(i.box.top()), mm(i.box.left()), order++,
                           QStringLiteral("I %1 %2").arg(pos(i.box.left(), i.box.top()), size(i.box))});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.y != b.y)
            return a.y < b.y;
        if (a.x != b.x)
            return a.x < b.x;
        return a.order < b.order;
    });
    QString out = QStringLiteral("== Sayfa %1/%2 %3x%4\n")
                      .arg(pageNumber)
                      .arg(pageCount)
                      .arg(mm(page.widthMm))
                      .arg(mm(page.heightMm));
    for (const Entry& e : entries)
        out += e.text + QLatin1Char('\n');
    return out;
}

QString dumpDocument(const Document& document)
{
    QString out;
    const int n = document.pageCount();
    for (int i = 0; i < n; ++i)
        out += dumpPage(document.pages[size_t(i)], i + 1, n);
    return out;
}

} // namespace orv::reports
