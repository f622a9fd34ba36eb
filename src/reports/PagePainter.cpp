/*
 * Renders a page model with QPainter in a fixed order: shapes, images, lines, then text on top.
 * Millimetres are converted with TextMeasure::mmToPx, and the painter is pre-scaled so those
 * measuring pixels land at the caller's pxPerMm. paintPageOnPaper adds the rotation for turned
 * pages, and painter state is saved and restored around each call.
 */
#include "reports/PagePainter.h"

#include "reports/TextMeasure.h"

#include <QPainter>
#include <cmath>

namespace orv::reports {
namespace {

int flagsOf(const TextRun& t)
{
    // Runs are single lines and never clipped to their box, so overlong text spills out rather
    // than vanishing; Justify is drawn as Left.
    int f = Qt::TextSingleLine | Qt::TextDontClip;
    switch (t.halign) {
    case HAlign::Left:
    case HAlign::Justify:
        f |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        f |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        f |= Qt::AlignRight;
        break;
    }
    switch (t.valign) {
    case VAlign::Top:
        f |= Qt::AlignTop;
        break;
    case VAlign::Middle:
        f |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        f |= Qt::AlignBottom;
        break;
    }
    return f;
}

QRectF px(const QRectF& mm)
{
    const double k = TextMeasure::mmToPx(1);
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

QPointF px(const QPointF& mm)
{
    const double k = TextMeasure::mmToPx(1);
    return QPointF(mm.x() * k, mm.y() * k);
}

} // namespace

QSizeF paperSizeMm(const Page& page)
{
    return page.turned ? QSizeF(page.heightMm, page.widthMm) : QSizeF(page.widthMm, page.heightMm);
}

void paintPageOnPaper(QPainter& painter, const Page& page, double pxPerMm, int pageCount)
{
    if (!page.turned) {
        paintPage(painter, page, pxPerMm, pageCount);
        return;
    }
    painter.save();
    // Shifts down by the page width, then rotates 90° counter-clockwise, so the page's top-left
    // lands at the paper's bottom-left; for a 297×210 page the shift is 297 mm, the paper's
    // height.
    painter.translate(0, page.widthMm * pxPerMm);
    painter.rotate(-90);
    paintPage(painter, page, pxPerMm, pageCount);
    painter.restore();
}

void paintPage(QPainter& painter, const Page& page, double pxPerMm, int pageCount)
{
    painter.save();
    // Work in the measuring device's units, so text is drawn exactly as it was measured.
    const double scale = pxPerMm / TextMeasure::mmToPx(1);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    for (const ShapeElement& s : page.shapes) {
        // A zero pen width means no outline and a fully transparent fill means no brush; pen
        // widths go through mmToPx like positions.
        painter.setPen(s.penWidthMm > 0 ? QPen(s.penColor, TextMeasure::mmToPx(s.penWidthMm)) : QPen(Qt::NoPen));
        painter.setBrush(s.fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(s.fill));
        const QRectF r = px(s.box);
        switch (s.kind) {
        case ShapeKind::Rectangle:
            painter.drawRect(r);
            break;
        case ShapeKind::RoundedRectangle:
            painter.drawRoundedRect(r, TextMeasure::mmToPx(2), TextMeasure::mmToPx(2));
            break;
        case ShapeKind::Ellipse:
            painter.drawEllipse(r);
            break;
        }
    }
    painter.setBrush(Qt::NoBrush);
    for (const ImageElement& i : page.images) {
        QRectF r = px(i.box);
        // With keepAspect the image is fitted by the smaller scale factor and pinned top-left,
        // e.g. a 200×100 image in a 50×50 box gets k=0.25 and is drawn 50×25.
        if (i.keepAspect && i.image.width() > 0 && i.image.height() > 0) {
            const double k = std::min(r.width() / i.image.width(), r.height() / i.image.height());
            const QSizeF sz(i.image.width() * k, i.image.height() * k);
            r = QRectF(r.topLeft(), sz);
        }
        painter.drawImage(r, i.image);
    }
    for (const LineElement& l : page.lines) {
        QPen pen(l.color, TextMeasure::mmToPx(l.widthMm));
        pen.setStyle(l.style);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(px(l.from), px(l.to));
    }

    FontSpec current;
    bool haveFont = false;
    QColor currentColor;
    for (const TextRun& t : page.texts) {
        // The font is rebuilt only when the spec changes; its pixel size is points at the
        // measuring dpi, at least 1, e.g. 9 pt at 300 dpi gives 38 px.
        if (!haveFont || !(t.font == current)) {
            QFont f = toQFont(t.font);
            f.setPixelSize(std::max(1, int(std::lround(t.font.sizePt * TextMeasure::dpi / 72.0))));
            painter.setFont(f);
            current = t.font;
            haveFont = true;
        }
        // Also resets the pen while a shape or line pen is still set, since text uses a solid pen
        // of width 0.
        if (t.color != currentColor || painter.pen().style() != Qt::SolidLine || painter.pen().widthF() != 0) {
            painter.setPen(QPen(t.color, 0));
            currentColor = t.color;
        }
        const QString text = resolveText(t.text, pageCount);
        const QRectF box = px(t.box);
        // A rotated run is drawn in a rect with swapped sides centred on the box, so after
        // rotation it covers the box exactly; 90 turns counter-clockwise for bottom-to-top text.
        if (t.rotation == 90 || t.rotation == 270) {
            painter.save();
            painter.translate(box.center());
            painter.rotate(t.rotation == 90 ? -90 : 90);
            painter.drawText(QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width()), flagsOf(t), text);
            painter.restore();
        } else {
            painter.drawText(box, flagsOf(t), text);
        }
    }
    painter.restore();
}

} // namespace orv::reports
