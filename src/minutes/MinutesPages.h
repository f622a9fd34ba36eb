#pragma once
// Cutting the minutes text into printed pages. The text is counted in the lines of the editing box
// (its hard line breaks and the soft wraps of its width); a page is then the exact span of the
// original text that its lines cover, so line breaks, paragraphs and listed heirs stay as written.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QFont;

namespace orv::minutes {

// One line of the editing box: a span of the text, without the hard break that may end it.
struct TextLine {
    int start = 0;
    int length = 0;
    bool operator==(const TextLine&) const = default;
};

// Splits one paragraph (a text without hard breaks) into the lengths of its wrapped lines.
using LineWrapper = std::function<QList<int>(QStringView paragraph)>;

// Word wrap at a number of characters; a word longer than a line is cut. Spaces at a wrap stay at
// the end of the line they follow.
LineWrapper characterWrapper(int lineChars);
// Word wrap as the editing box draws it: font and width in pixels. Needs a QGuiApplication.
LineWrapper fontWrapper(const QFont& font, qreal width);

// The wrap of the minutes window's editing box (Arial, 13 pixels, 663 pixels wide), by which a
// text is cut into pages; one line per paragraph where there is no QGuiApplication.
LineWrapper editorWrapper();

// The lines of a text: every "\n" ends one, each paragraph is wrapped by wrap (no wrapper: one
// line per paragraph).
QList<TextLine> textLines(const QString& text, const LineWrapper& wrap = {});

// Page texts for the lines of text. With at most singlePageLimit lines, the whole text is one
// page. Otherwise the first page ends after line pageLines and each later page holds pageLines
// lines, the last one what is left.
QStringList cutPages(const QString& text, const QList<TextLine>& lines, int pageLines, int singlePageLimit);

// The minutes text: 61 lines a page, one page up to 61 lines.
inline QStringList cutMinutesPages(const QString& text, const QList<TextLine>& lines)
{
    return cutPages(text, lines, 61, 61);
}
// The commission text: 43 lines a page, one page up to 44 lines.
inline QStringList cutCommissionPages(const QString& text, const QList<TextLine>& lines)
{
    return cutPages(text, lines, 43, 44);
}

// The signature line of the headman and the three experts under the minutes text.
QString signatureLine();

struct SignatureNames {
    QString muhtar; // MUHTARADI
    QString bkisi1; // BKISI_1
    QString bkisi2; // BKISI_2
    QString bkisi3; // BKISI_3
};

// The text to save: unless it already has the signature line, a line with one space and the
// signature line are added, and with names (setting GOREVLI) a line of the officials' names.
QString withSignature(const QString& text, const SignatureNames* names = nullptr);

} // namespace orv::minutes
