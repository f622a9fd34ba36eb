#pragma once
// The generated pages of a report: what every renderer (PDF, printer, preview, text dump) draws.
// All positions and sizes are in millimetres from the top-left corner of the paper; font sizes are
// in points. A page owns its elements; images are shared (QImage is implicitly shared).
// The total page count is not known while pages are produced, so a text run may carry the token
// pageCountToken() that renderers replace with the document's final count.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv::reports {

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double sizePt = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Middle, Bottom };

// One line of text drawn in a box: aligned inside the box, never wrapped (the generator has broken
// long texts into lines already). rotation is 0, 90 (reads bottom to top) or 270 (top to bottom);
// for a rotated run the box is the area the text covers on the paper.
struct TextRun {
    QRectF box; // mm
    QString text;
    FontSpec font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    int rotation = 0;
    QColor color = Qt::black;
};

struct LineElement {
    QPointF from; // mm
    QPointF to;
    double widthMm = 0.2;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };

struct ShapeElement {
    QRectF box; // mm
    ShapeKind kind = ShapeKind::Rectangle;
    double penWidthMm = 0.2; // 0: no outline
    QColor penColor = Qt::black;
    QColor fill = Qt::transparent;
};

struct ImageElement {
    QRectF box; // mm
    QImage image;
    bool keepAspect = true;
};

struct Page {
    double widthMm = 210;
    double heightMm = 297;
    // Laid out on a landscape page, printed on upright paper turned sideways.
    bool turned = false;
    std::vector<TextRun> texts;
    std::vector<LineElement> lines;
    std::vector<ShapeElement> shapes;
    std::vector<ImageElement> images;
};

enum class Duplex { None, LongEdge, ShortEdge };

// The pages of one generation and the print settings they were made with.
struct Document {
    QString layoutName;
    std::vector<Page> pages;
    int copies = 1;
    Duplex duplex = Duplex::None;
    bool showPrintDialog = false;
    bool complete = false; // false while generating or after a cancelled generation

    int pageCount() const { return int(pages.size()); }
};

// Private-use character standing for the total page count inside a text run.
inline QChar pageCountToken()
{
    return QChar(0xE000);
}
QString resolveText(const QString& text, int pageCount);

// The plain-text dump tests compare against reference files: one header line per page, then every
// element in reading order (top to bottom, then left to right) with positions rounded to whole mm:
//   T x,y w×h [flags] "text"   L x1,y1 x2,y2   R x,y w×h   E … (ellipse)   I x,y w×h
QString dumpPage(const Page& page, int pageNumber, int pageCount);
QString dumpDocument(const Document& document);

} // namespace orv::reports
