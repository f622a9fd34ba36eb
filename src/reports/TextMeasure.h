#pragma once
// Font metrics and line breaking in millimetres, shared by generation and the renderers so that a
// text measured while generating is drawn the same way. Measures on a fixed 720 dpi device, which
// does not depend on the screen or printer in use. Needs a QGuiApplication.

#include "reports/PageModel.h"

#include <QFont>
#include <QString>
#include <vector>

class QPaintDevice;

namespace orv::reports {

QFont toQFont(const FontSpec& fontDef);
FontSpec fromQFont(const QFont& font);

class TextMeasure {
public:
    static constexpr double dpi = 720.0;
    static double pxToMm(double px) { return px * 25.4 / dpi; }
    static double mmToPx(double mm) { return mm * dpi / 25.4; }
    // The device that QTextDocument layouts use while generating.
    static QPaintDevice* device();

    // Height of one line (ascent + descent + leading) in mm.
    static double lineHeight(const FontSpec& font);
    static double ascent(const FontSpec& font);
    static double width(const FontSpec& font, const QString& text);
    // Breaks text into lines no wider than widthMm: at word boundaries, inside a word only when the
    // word alone is too wide; "\n" starts a new line. Trailing blanks of each line are dropped.
    static std::vector<QString> wrap(const FontSpec& font, const QString& text, double widthMm);
};

} // namespace orv::reports
