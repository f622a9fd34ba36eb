/*
 * Converts between the report's FontSpec and QFont and measures text in millimetres against a 1×1
 * image set to TextMeasure::dpi, so the results do not depend on any screen or printer. Font
 * metrics are built once per distinct font and kept in a process-wide cache that every measuring
 * call goes through. wrap lays text out on the same image, so its line breaks agree with width().
 */
#include "reports/TextMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

namespace orv::reports {

QFont toQFont(const FontSpec& fontDef)
{
    QFont f(fontDef.family);
    // A size of 0 or less falls back to 9 pt.
    f.setPointSizeF(fontDef.sizePt > 0 ? fontDef.sizePt : 9);
    f.setBold(fontDef.bold);
    f.setItalic(fontDef.italic);
    f.setUnderline(fontDef.underline);
    // Outline metrics without hinting, so widths scale linearly from the measuring device to paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

FontSpec fromQFont(const QFont& font)
{
    FontSpec fontDef;
    fontDef.family = font.family();
    // Pixel-sized fonts report no point size; 90 px at 720 dpi becomes 90 × 72 / 720 = 9 pt.
    fontDef.sizePt = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / TextMeasure::dpi;
    fontDef.bold = font.bold();
    fontDef.italic = font.italic();
    fontDef.underline = font.underline();
    return fontDef;
}

namespace {

QImage& measureImage()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // Dots per metre come from dpi: 720 / 0.0254 ≈ 28346.46, rounded to 28346.
        const int dpm = int(TextMeasure::dpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

const QFontMetricsF& metrics(const FontSpec& fontDef)
{
    // Layouts use a handful of fonts; their metrics are looked up once and kept for the life of
    // the process. The cache is never destroyed: font metrics must not outlive the font database,
    // which goes before static objects do.
    static auto* const cache = new QHash<QString, QFontMetricsF*>;
    // Keyed by family, size and the three style flags, e.g. Sans|9|100 for bold only; fonts equal
    // in these share one entry.
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(fontDef.family)
                            .arg(fontDef.sizePt)
                            .arg(int(fontDef.bold))
                            .arg(int(fontDef.italic))
                            .arg(int(fontDef.underline));
    auto it = cache->find(key);
    if (it == cache->end())
        it = cache->insert(key, new QFontMetricsF(toQFont(fontDef), &measureImage()));
    return **it;
}

} // namespace

QPaintDevice* TextMeasure::device()
{
    return &measureImage();
}

double TextMeasure::lineHeight(const FontSpec& font)
{
    // Pixels on the measuring image become millimetres: 72 px is 0.1 inch, which is 2.54 mm.
    return pxToMm(metrics(font).lineSpacing());
}

double TextMeasure::ascent(const FontSpec& font)
{
    return pxToMm(metrics(font).ascent());
}

double TextMeasure::width(const FontSpec& font, const QString& text)
{
    return pxToMm(metrics(font).horizontalAdvance(text));
}

std::vector<QString> TextMeasure::wrap(const FontSpec& font, const QString& text, double widthMm)
{
    std::vector<QString> lines;
    QString normalized = text;
    // CRLF and lone CR both become LF first, so any line ending starts a new line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    const QFont qfont = toQFont(font);
    const double widthPx = mmToPx(widthMm);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& para : paragraphs) {
        // Empty paragraphs stay as empty lines, and a paragraph that fits skips the layout; empty
        // text therefore returns one empty line.
        if (para.isEmpty() || metrics(font).horizontalAdvance(para) <= widthPx) {
            lines.push_back(para);
            continue;
        }
        QTextLayout layout(para, qfont, &measureImage());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            QString piece = para.mid(line.textStart(), line.textLength());
            // Trailing blanks are trimmed from each broken line; leading blanks are kept.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines.push_back(piece);
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace orv::reports
