// RTF writer: a document as RTF 1.x in code page 1254. Every paragraph starts from \pard\plain and
// every run is a group carrying its full character properties, so any reader gets each run right
// without tracking state across runs.

#include "common/Rtf.h"
#include "common/RtfCodePage.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace orv::rtf {

namespace {

// Fallback family for runs whose format names no font; it is also the only font-table entry when
// the document has no fragments, so \deff0 always points at an existing entry.
const QString kDefaultFamily = QStringLiteral("Arial");

// Both passes of write() and the per-run \f lookup go through this one function, so the names they
// compare are identical and fonts.indexOf at the run level always finds the family.
QString familyOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return kDefaultFamily;
}

// RTF measures in twips (1440 per inch); at 96 pixels per inch that is 15 twips per pixel.
// Example: a 20 px left margin becomes \li300, and 2.5 px gives 37.5, which lround rounds to 38.
int twips(qreal pixels)
{
    return static_cast<int>(std::lround(pixels * 15.0));
}

// Emits a control word with its parameter attached, e.g. ("fs", 21) gives "\fs21"; a negative
// value gives "\fi-300". The caller supplies the delimiter: another control word or a space.
void appendNumber(QByteArray& out, const char* word, long long n)
{
    out.append('\\').append(word).append(QByteArray::number(n));
}

void appendText(QByteArray& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out.append("\\\\");
            continue;
        case u'{':
            out.append("\\{");
            continue;
        case u'}':
            out.append("\\}");
            continue;
        case u'\t':
            out.append("\\tab ");
            continue;
        case 0x2028:
            out.append("\\line ");
            continue;
        case 0x00A0:
            out.append("\\~");
            continue;
        case 0x2011:
            out.append("\\_");
            continue;
        // A newline or paragraph separator inside one fragment becomes a line break rather than a
        // new paragraph, because each block is written as exactly one \pard…\par.
        case u'\n':
        case u'\r':
        case 0x2029:
            out.append("\\line ");
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x80) {
            out.append(char(u));
            continue;
        }
        // Any other control character below 0x20 has no RTF form here and is dropped.
        if (u < 0x20)
            continue;
        if (const unsigned char b = encodeCp1254(c)) {
            static const char hex[] = "0123456789abcdef";
            out.append("\\'").append(hex[b >> 4]).append(hex[b & 15]);
            continue;
        }
        // \uN takes a signed 16-bit number; surrogate pairs are written unit by unit.
        const int n = u > 32767 ? int(u) - 65536 : int(u);
        out.append("\\u").append(QByteArray::number(n)).append('?');
    }
}

} // namespace

// The first loop registers every family and colour. The second writes the paragraphs and looks
// them up again, so each \f and \cf number matches the tables already written to the header.
QByteArray write(const QTextDocument& doc)
{
    // Tables first: one pass collects the fonts and colours in order of first use.
    QStringList fonts;
    QList<QRgb> colors;
    // Colours are deduplicated by their opaque RGB value. Indices start at 1 because the empty
    // first \colortbl entry is the reader's auto colour. Example: red first gives 1, blue next
    // gives 2, and red again gives 1.
    auto colorIndex = [&colors](const QColor& c) {
        const QRgb rgb = c.rgb();
        qsizetype i = colors.indexOf(rgb);
        if (i < 0) {
            colors.append(rgb);
            i = colors.size() - 1;
        }
        return int(i) + 1; // 0 is "auto"
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString family = familyOf(f);
            if (!fonts.contains(family))
                fonts.append(family);
            // Only explicitly set brushes are registered, so runs with default colours get no \cf
            // or \highlight and keep the reader's defaults.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                colorIndex(f.foreground().color());
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                colorIndex(f.background().color());
        }
    }
    if (fonts.isEmpty())
        fonts.append(kDefaultFamily);

    QByteArray out;
    out.reserve(4096 + doc.characterCount() * 2);
    out.append("{\\rtf1\\ansi\\ansicpg1254\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        // \fcharset162 is RTF's Turkish character set, matching code page 1254. Names go through
        // appendText, so a brace or backslash in a family name cannot break the table.
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil\\fcharset162 ");
        appendText(out, fonts[i]);
        out.append(";}");
    }
    // The ';' written right after \colortbl is the empty auto entry that occupies index 0.
    out.append("}\n{\\colortbl;");
    for (QRgb rgb : colors) {
        appendNumber(out, "red", qRed(rgb));
        appendNumber(out, "green", qGreen(rgb));
        appendNumber(out, "blue", qBlue(rgb));
        out.append(';');
    }
    out.append("}\n{\\*\\generator Orvanta;}\\viewkind4\n");

    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // \pard\plain resets paragraph and character properties, so nothing carries over from the
        // previous paragraph.
        out.append("\\pard\\plain");
        // Order of tests: centre, justify, right. Everything else, including plain AlignLeft or no
        // alignment, becomes \ql.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out.append("\\qc");
        else if (a & Qt::AlignJustify)
            out.append("\\qj");
        else if (a & Qt::AlignRight)
            out.append("\\qr");
        else
            out.append("\\ql");
        // Zero values are omitted because \pard has already reset them to zero. A negative
        // textIndent produces a hanging indent such as \fi-300.
        if (bf.leftMargin() != 0)
            appendNumber(out, "li", twips(bf.leftMargin()));
        if (bf.rightMargin() != 0)
            appendNumber(out, "ri", twips(bf.rightMargin()));
        if (bf.textIndent() != 0)
            appendNumber(out, "fi", twips(bf.textIndent()));
        if (bf.topMargin() != 0)
            appendNumber(out, "sb", twips(bf.topMargin()));
        if (bf.bottomMargin() != 0)
            appendNumber(out, "sa", twips(bf.bottomMargin()));
        // A tab's type word must come before its \tx. Left tabs need no type word because a bare
        // \tx is a left tab.
        for (const QTextOption::Tab& t : bf.tabPositions()) {
            if (t.type == QTextOption::CenterTab)
                out.append("\\tqc");
            else if (t.type == QTextOption::RightTab)
                out.append("\\tqr");
            else if (t.type == QTextOption::DelimiterTab)
                out.append("\\tqdec");
            appendNumber(out, "tx", twips(t.position));
        }
        // The space ends the last control word, so the first character of a run cannot merge into
        // it.
        out.append(' ');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // Each run is its own group, so its character properties end at the closing brace.
            out.append('{');
            appendNumber(out, "f", fonts.indexOf(familyOf(f)));
            // \fs counts half-points (10.5 pt gives \fs21). A size of 0 or less means unset, and
            // the reader's default applies.
            if (f.fontPointSize() > 0)
                appendNumber(out, "fs", std::lround(f.fontPointSize() * 2));
            // Weights from DemiBold upward are written as bold; lighter ones are not.
            if (f.fontWeight() >= QFont::DemiBold)
                out.append("\\b");
            if (f.fontItalic())
                out.append("\\i");
            if (f.fontUnderline())
                out.append("\\ul");
            if (f.fontStrikeOut())
                out.append("\\strike");
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                out.append("\\super");
            else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                out.append("\\sub");
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                appendNumber(out, "cf", colorIndex(f.foreground().color()));
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                appendNumber(out, "highlight", colorIndex(f.background().color()));
            out.append(' ');
            appendText(out, frag.text());
            out.append('}');
        }
        // The newline after \par only aids readability; RTF readers ignore bare line ends.
        out.append("\\par\n");
    }
    out.append("}\n");
    return out;
}

// QSaveFile replaces the target only when commit() succeeds. Any failed open, write or commit
// fills *error (if given) with the path and QSaveFile's reason. The result of mkpath is not
// checked; a missing directory shows up as a failed open.
bool writeFile(const QTextDocument& doc, const QString& path, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(write(doc)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("RTF dosyası yazılamadı: %1 (%2).").arg(path, f.errorString());
        return false;
    }
    return true;
}

QString plainText(const QTextDocument& doc)
{
    QString out;
    out.reserve(doc.characterCount());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A separator goes only between blocks, so there is no trailing newline.
        if (b != doc.begin())
            out.append(QLatin1Char('\n'));
        out.append(b.text());
    }
    // Soft line breaks become newlines too, as write() turns them into \line.
    out.replace(QChar(char16_t(0x2028)), QLatin1Char('\n'));
    return out;
}

} // namespace orv::rtf
