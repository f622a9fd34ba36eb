/*
 * Counts the minutes text in the editing box's lines and cuts it into pages that are exact spans
 * of the original text. A LineWrapper turns one paragraph into wrapped line lengths, either by
 * character count or by Qt text layout with a font and pixel width. textLines splits the text at
 * "\n" and runs the wrapper over each paragraph to get spans in the whole text. cutPages groups
 * those spans into pages, and withSignature appends the signature block before saving unless the
 * text already has it.
 */
#include "minutes/MinutesPages.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

namespace orv::minutes {

LineWrapper characterWrapper(int lineChars)
{
    // A width below 1 is raised to 1 so the loop always moves forward.
    const int width = std::max(1, lineChars);
    return [width](QStringView p) {
        QList<int> lengths;
        qsizetype pos = 0;
        while (p.size() - pos > width) {
            // Break after the last space that still lets the line's visible text fit.
            qsizetype cut = -1;
            // Scans back from one past a full line for a space that follows a non-space; e.g.
            // width 5 on "ab cd ef": the space at 5 gives cut 5, trailing spaces move it to 6, so
            // the lines are 6 and 2 long.
            for (qsizetype i = pos + width; i > pos; --i) {
                if (p[i].isSpace() && !p[i - 1].isSpace()) {
                    cut = i;
                    break;
                }
            }
            if (cut < 0) {
                // With no word end within reach, the word is cut hard at the width.
                cut = pos + width;
            } else {
                while (cut < p.size() && p[cut].isSpace())
                    ++cut; // the spaces stay on the line they end
            }
            lengths.append(int(cut - pos));
            pos = cut;
        }
        // Adds the remainder, or a single zero-length line for an empty paragraph.
        if (pos < p.size() || lengths.isEmpty())
            lengths.append(int(p.size() - pos));
        return lengths;
    };
}

LineWrapper fontWrapper(const QFont& font, qreal width)
{
    return [font, width](QStringView p) {
        QList<int> lengths;
        // A fresh layout per paragraph; each line's length is in characters as Qt breaks them at
        // the given pixel width.
        QTextLayout layout(p.toString(), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lengths.append(line.textLength());
        }
        layout.endLayout();
        // A layout that produced no line still counts as one line of the paragraph's length.
        if (lengths.isEmpty())
            lengths.append(int(p.size()));
        return lengths;
    };
}

LineWrapper editorWrapper()
{
    // Without a QGuiApplication no font layout can be done; the empty wrapper makes textLines keep
    // one line per paragraph.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    return fontWrapper(arial, 663);
}

QList<TextLine> textLines(const QString& text, const LineWrapper& wrap)
{
    QList<TextLine> lines;
    int start = 0;
    while (true) {
        int end = int(text.indexOf(QLatin1Char('\n'), start));
        const bool last = end < 0;
        if (last)
            end = int(text.size());
        int paraEnd = end;
        // Leaving out the CR makes CRLF text count the same lines as LF text.
        if (paraEnd > start && text.at(paraEnd - 1) == QLatin1Char('\r'))
            --paraEnd; // a CR of a CRLF break belongs to the break
        // An empty paragraph bypasses the wrapper and gives one zero-length line.
        if (wrap && paraEnd > start) {
            int pos = start;
            for (int len : wrap(QStringView(text).mid(start, paraEnd - start))) {
                lines.append({pos, len});
                pos += len;
            }
        } else {
            lines.append({start, paraEnd - start});
        }
        if (last)
            break;
        // A trailing "\n" adds a last empty line: "a\n" gives {0,1} and {2,0}.
        start = end + 1;
    }
    return lines;
}

QStringList cutPages(const QString& text, const QList<TextLine>& lines, int pageLines, int singlePageLimit)
{
    if (lines.size() <= singlePageLimit || pageLines <= 0)
        return {text};
    QStringList pages;
    qsizetype first = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool full = i > 0 && i % pageLines == 0;
        if (!full && i != lines.size() - 1)
            continue;
        const int from = lines[first].start;
        const int to = lines[i].start + lines[i].length;
        pages.append(text.mid(from, to - from));
        first = i + 1;
    }
    return pages;
}

QString signatureLine()
{
    return QStringLiteral("  MUHTAR                        BİLİRKİŞİ                  BİLİRKİŞİ                 "
                          "BİLİRKİŞİ                ");
}

QString withSignature(const QString& text, const SignatureNames* names)
{
    // Detected by the start of the signature line, so saving twice does not add a second block.
    if (text.contains(QStringLiteral("  MUHTAR                        BİLİRKİŞİ")))
        return text;
    QString out = text;
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    out += QStringLiteral(" \n") + signatureLine();
    if (names) {
        // leftJustified pads to 20 but does not truncate, so a longer name pushes the later names
        // right.
        out += QStringLiteral("\n  ") + names->muhtar.leftJustified(20) + names->bkisi1.leftJustified(20) +
               names->bkisi2.leftJustified(20) + names->bkisi3 + QLatin1Char('\n');
    }
    return out;
}

} // namespace orv::minutes
