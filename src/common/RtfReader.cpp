// RTF reader: one pass over the bytes with an explicit stack of group states (no recursion, so a
// deeply nested or hostile file cannot exhaust the call stack). Text is collected in runs of equal
// character properties and inserted through one QTextCursor.

#include "common/Rtf.h"
#include "common/RtfCodePage.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <cstring>
#include <vector>

namespace orv::rtf {

namespace {

// Cap on open nested groups, counted as the entries on m_stack; the '{' that would exceed it stops
// reading with an error, and the text drawn so far stays.
constexpr int kMaxDepth = 1000;
// 24 half-points is 12 pt: the size before any \fs, after \plain, and for \fs0 or an \fs without a
// number.
constexpr int kDefaultHalfPoints = 24;

// Where the characters of the current group go: Text draws them, FontTable and ColorTable collect
// table entries, and Object drops them until a \result group switches back to Text.
enum class Dest : unsigned char { Text, FontTable, ColorTable, Object };

// Compared as a whole: addChar ends the pending text run whenever these differ from the run's
// properties, and charFormat keys its cache on them, so a new field takes part in both through the
// defaulted operator==.
struct CharProps {
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    signed char vertical = 0; // 1 superscript, -1 subscript
    int color = 0;            // index into the colour table; 0 is "auto"
    int background = 0;
    bool operator==(const CharProps&) const = default;
};

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
    bool operator==(const TabStop&) const = default;
};

// Distances are in twips as the control words give them. nextTabType holds the type set by \tqc,
// \tqr or \tqdec until the next \tx uses it and resets it to left.
struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

struct State {
    Dest dest = Dest::Text;
    int uc = 1;
    CharProps chr;
    ParaProps para;
};

// One font table entry, keyed by its \f number in m_fonts; codePage comes from \fcharset or \cpg.
struct FontInfo {
    QString name;
    int codePage = 0; // 0: the document's code page
};

QString readError(const QString& why)
{
    return QStringLiteral("RTF dosyası okunamadı: %1").arg(why);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not drawn. Anything after \* is skipped as well.
bool isSkippedDestination(QByteArrayView w)
{
    // Words are matched exactly. When one appears, skipGroup drops the enclosing group from that
    // point to its closing brace, so text before the word in the same group, as in "{abc\footnote
    // …}", is kept.
    static const char* const names[] = {"stylesheet",   "info",
                                        "pict",         "header",
                                        "headerl",      "headerr",
                                        "headerf",      "footer",
                                        "footerl",      "footerr",
                                        "footerf",      "fldinst",
                                        "xe",           "tc",
                                        "footnote",     "annotation",
                                        "atnid",        "atnauthor",
                                        "themedata",    "colorschememapping",
                                        "datastore",    "latentstyles",
                                        "listtable",    "listoverridetable",
                                        "rsidtbl",      "generator",
                                        "filetbl",      "revtbl",
                                        "pgdsctbl",     "userprops",
                                        "nonshppict",   "shpinst",
                                        "bkmkstart",    "bkmkend",
                                        "pn",           "objdata",
                                        "objclass",     "objname",
                                        "fonttbl_skip", "template",
                                        "private",      "file",
                                        "txe",          "rxe",
                                        "docvar",       "pntxta",
                                        "pntxtb",       "mmathPr",
                                        "xmlnstbl",     "wgrffmtfilter",
                                        "ftnsep",       "ftnsepc",
                                        "ftncn",        "aftnsep",
                                        "aftnsepc",     "aftncn"};
    for (const char* n : names) {
        if (w == n)
            return true;
    }
    return false;
}

// One reader per read() call: run() clears the document, walks the bytes once with m_p and inserts
// text through m_cursor, while the font and colour tables fill the lookup fields as they go by.
class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& doc)
        : m_p(data.constData()), m_end(data.constData() + data.size()), m_doc(doc), m_cursor(&doc)
    {
    }

    ReadResult run();

private:
    void pushGroup();
    void popGroup();
    void controlWord(QByteArrayView word, bool hasParam, int param);
    void controlSymbol(char c);
    void skipGroup();
    void addChar(QChar c);
    void addAscii(const char* from, const char* to);
    void addByte(unsigned char b);
    bool consumeFallback();
    void flushText();
    void endParagraph();
    void finish();
    QTextCharFormat charFormat(const CharProps& p);
    QTextBlockFormat blockFormat(const ParaProps& p) const;
    int codePageNow() const;
    void commitFont();
    void commitColor();

    // m_p is the read position. skipGroup and \bin move it directly, each clamped to m_end.
    const char* m_p;
    const char* m_end;
    QTextDocument& m_doc;
    QTextCursor m_cursor;

    // m_st is the innermost group's state, and m_stack holds the states of its enclosing groups.
    // The root group has no stack entry, so a '}' with an empty stack closes the document.
    State m_st;
    std::vector<State> m_stack;
    bool m_rootClosed = false;
    bool m_rootSeen = false;

    int m_fallbackLeft = 0;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontInfo> m_fonts;
    // Number of the font entry being read (from \f), -1 before the first one. Its name collects in
    // m_fontName until a ';', a new \f or the end of its group commits it.
    int m_fontEntry = -1;
    int m_fontEntryCodePage = 0;
    QString m_fontName;
    // Colour table by index; an invalid QColor marks an "auto" entry.
    std::vector<QColor> m_colors;
    // Components of the colour entry being read, each -1 until its \red, \green or \blue arrives.
    int m_red = -1, m_green = -1, m_blue = -1;
    CodePageDecoder m_decoder;

    // Text read but not yet inserted; all of it shares m_pendingProps, and flushText inserts it as
    // one run.
    QString m_pending;
    CharProps m_pendingProps;
    ParaProps m_textPara; // paragraph properties when the last text was added
    // True when nothing has been added since the last paragraph end; finish() uses it to drop the
    // empty paragraph that a final \par leaves.
    bool m_endedWithPar = false;
    // One QTextCharFormat per distinct CharProps seen, searched linearly by charFormat.
    std::vector<std::pair<CharProps, QTextCharFormat>> m_formatCache;
};

void Reader::pushGroup()
{
    m_fallbackLeft = 0;
    m_stack.push_back(m_st);
}

void Reader::popGroup()
{
    m_fallbackLeft = 0;
    // Checked before the outer state is restored, so this is the closing group's own destination:
    // "{\f1 Arial}" without a ';' is still committed.
    if (m_st.dest == Dest::FontTable && !m_fontName.isEmpty())
        commitFont();
    if (m_stack.empty()) {
        // Closing the outermost group ends the document.
        m_rootClosed = true;
        return;
    }
    m_st = std::move(m_stack.back());
    m_stack.pop_back();
}

// Skips the rest of the current group, its nested groups and binary data included, and closes it.
void Reader::skipGroup()
{
    // Reads raw bytes without acting on them. depth starts at 1 for the group being skipped, \{
    // and \} are passed over as symbols, and \binN jumps over N bytes, so braces inside escapes or
    // binary data leave depth unchanged.
    int depth = 1;
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                popGroup();
                return;
            }
        } else if (c == '\\' && m_p < m_end) {
            if (isLetter(*m_p)) {
                const char* w = m_p;
                while (m_p < m_end && isLetter(*m_p))
                    ++m_p;
                const bool isBin = (m_p - w == 3 && std::memcmp(w, "bin", 3) == 0);
                long long n = 0;
                if (m_p < m_end && *m_p == '-')
                    ++m_p;
                while (m_p < m_end && isDigit(*m_p)) {
                    // The count stops growing at ten digits; the jump below is clamped to the
                    // bytes left in any case.
                    if (n < 1000000000)
                        n = n * 10 + (*m_p - '0');
                    ++m_p;
                }
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                if (isBin)
                    m_p += std::min<long long>(n, m_end - m_p);
            } else {
                ++m_p; // \{ \} \\ and other symbols
            }
        }
    }
    // Truncated inside a skipped group: the root is never closed, which run() reports.
}

int Reader::codePageNow() const
{
    // Text in a font whose \fcharset or \cpg fixed a code page uses that page; other text uses
    // \ansicpg. Example: with \ansicpg1252 and font 1 declared with \fcharset162, \'dd read under
    // \f1 decodes with 1254.
    const int f = m_st.chr.font >= 0 ? m_st.chr.font : m_defaultFont;
    const auto it = m_fonts.constFind(f);
    if (it != m_fonts.constEnd() && it->codePage > 0)
        return it->codePage;
    return m_ansiCodePage;
}

bool Reader::consumeFallback()
{
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return true;
    }
    return false;
}

void Reader::addChar(QChar c)
{
    // In the tables, characters are data: ';' ends a font name or a colour entry, other characters
    // extend the font name, and colour tables and objects drop them.
    switch (m_st.dest) {
    case Dest::Text:
        break;
    case Dest::FontTable:
        if (c == QLatin1Char(';'))
            commitFont();
        else
            m_fontName.append(c);
        return;
    case Dest::ColorTable:
        if (c == QLatin1Char(';'))
            commitColor();
        return;
    case Dest::Object:
        return;
    }
    // A change of character properties ends the pending run, so each inserted run carries one
    // format.
    if (!m_pending.isEmpty() && !(m_pendingProps == m_st.chr))
        flushText();
    if (m_pending.isEmpty())
        m_pendingProps = m_st.chr;
    m_pending.append(c);
    // Remembered for finish(), which formats the last paragraph with the properties its text was
    // read under.
    m_textPara = m_st.para;
    m_endedWithPar = false;
}

void Reader::addAscii(const char* from, const char* to)
{
    // Outside Text, each character goes through addChar so the ';' and font name rules apply; in
    // Text the whole run is appended at once. run() has already skipped fallback bytes one by one,
    // so none remain inside the run.
    if (m_st.dest != Dest::Text) {
        for (const char* q = from; q < to; ++q)
            addChar(QChar(char16_t(static_cast<unsigned char>(*q))));
        return;
    }
    if (!m_pending.isEmpty() && !(m_pendingProps == m_st.chr))
        flushText();
    if (m_pending.isEmpty())
        m_pendingProps = m_st.chr;
    m_pending.append(QLatin1StringView(from, to - from));
    m_textPara = m_st.para;
    m_endedWithPar = false;
}

void Reader::addByte(unsigned char b)
{
    if (m_st.dest == Dest::FontTable) {
        // Font names are decoded once the name is complete.
        m_fontName.append(m_decoder.decode(b, m_fontEntryCodePage ? m_fontEntryCodePage : m_ansiCodePage));
        return;
    }
    // Text bytes use the code page of the font in force when they are read.
    addChar(m_decoder.decode(b, codePageNow()));
}

void Reader::commitFont()
{
    // A name with no preceding \f is dropped; a repeated number replaces the earlier entry.
    if (m_fontEntry >= 0) {
        FontInfo info;
        info.name = m_fontName.trimmed();
        info.codePage = m_fontEntryCodePage;
        m_fonts.insert(m_fontEntry, info);
    }
    m_fontName.clear();
}

void Reader::commitColor()
{
    // An entry with no component is "auto", an invalid QColor, like the empty first entry of
    // "{\colortbl;\red255\green0\blue0;}". A partial entry takes 0 for each missing part, so
    // "\red255;" is pure red.
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_colors.emplace_back(); // "auto"
    else
        m_colors.emplace_back(std::max(0, m_red), std::max(0, m_green), std::max(0, m_blue));
    m_red = m_green = m_blue = -1;
}

QTextCharFormat Reader::charFormat(const CharProps& p)
{
    // Font and colour lookups run once for each distinct CharProps; after that, the cached format
    // is returned.
    for (const auto& [props, fmt] : m_formatCache) {
        if (props == p)
            return fmt;
    }
    QTextCharFormat f;
    const auto font = m_fonts.constFind(p.font >= 0 ? p.font : m_defaultFont);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        f.setFontFamilies({font->name});
    // Half-points to points: \fs24 gives 12 pt and \fs21 gives 10.5 pt.
    f.setFontPointSize(p.halfPoints / 2.0);
    if (p.bold)
        f.setFontWeight(QFont::Bold);
    if (p.italic)
        f.setFontItalic(true);
    if (p.underline)
        f.setFontUnderline(true);
    if (p.strike)
        f.setFontStrikeOut(true);
    if (p.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (p.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Index 0 ("auto"), indexes beyond the table and auto entries all leave the colour unset.
    if (p.color > 0 && p.color < int(m_colors.size()) && m_colors[p.color].isValid())
        f.setForeground(m_colors[p.color]);
    if (p.background > 0 && p.background < int(m_colors.size()) && m_colors[p.background].isValid())
        f.setBackground(m_colors[p.background]);
    m_formatCache.emplace_back(p, f);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaProps& p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.align);
    // Twips to the document's units (pixels at 96 dpi): 1440 twips an inch, 96 pixels an inch.
    if (p.li)
        f.setLeftMargin(p.li / 15.0);
    if (p.ri)
        f.setRightMargin(p.ri / 15.0);
    if (p.fi)
        f.setTextIndent(p.fi / 15.0);
    if (p.sb)
        f.setTopMargin(p.sb / 15.0);
    if (p.sa)
        f.setBottomMargin(p.sa / 15.0);
    // Tab positions are set only when the paragraph declares some; otherwise the default tab
    // spacing stays.
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : p.tabs)
            tabs.append(QTextOption::Tab(t.twips / 15.0, t.type));
        f.setTabPositions(tabs);
    }
    return f;
}

void Reader::flushText()
{
    if (m_pending.isEmpty())
        return;
    // The cursor only moves by inserting, so each run lands at the end of the document.
    m_cursor.insertText(m_pending, charFormat(m_pendingProps));
    m_pending.clear();
}

void Reader::endParagraph()
{
    // A \par inside a table destination or an object is ignored.
    if (m_st.dest != Dest::Text)
        return;
    flushText();
    // The paragraph being closed takes the properties in force at its \par; the new block inherits
    // them until its own \par sets them again.
    m_cursor.setBlockFormat(blockFormat(m_st.para));
    m_cursor.insertBlock();
    m_endedWithPar = true;
}

void Reader::finish()
{
    flushText();
    // Example: "{\rtf1 a\par}" leaves the blocks "a" and an empty one, and the empty one is
    // removed. Otherwise the last paragraph gets the properties its last text was read under, not
    // those of a later \pard.
    if (m_endedWithPar && m_doc.blockCount() > 1) {
        // A last \par ends the last paragraph; it does not open an empty one.
        m_cursor.deletePreviousChar();
    } else {
        m_cursor.setBlockFormat(blockFormat(m_textPara));
    }
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (!consumeFallback())
            addChar(QChar(char16_t(c)));
        break;
    case '~':
        if (!consumeFallback())
            addChar(QChar(char16_t(0x00A0)));
        break;
    case '_':
        if (!consumeFallback())
            addChar(QChar(char16_t(0x2011)));
        break;
    case '-': // optional hyphen: drawn only at a line end
        consumeFallback();
        break;
    case '\n':
    case '\r':
        endParagraph();
        break;
    case '\t':
        if (!consumeFallback())
            addChar(QLatin1Char('\t'));
        break;
    default:
        consumeFallback();
        break;
    }
}

// Destination words come first because they decide what the rest of the group is. Inside the font
// and colour tables only their own words are acted on, and any other word there neither formats
// nor consumes fallback.
void Reader::controlWord(QByteArrayView w, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    // The first letter picks one branch, so each word is compared with only a few names.
    const char c0 = w.front();

    // Destinations first: they decide what the rest of the group is.
    if (w == "fonttbl") {
        m_st.dest = Dest::FontTable;
        // Resetting the entry means names that come before the first \f are dropped.
        m_fontEntry = -1;
        return;
    }
    // A second colour table replaces the first.
    if (w == "colortbl") {
        m_st.dest = Dest::ColorTable;
        m_colors.clear();
        return;
    }
    // Object content is dropped until a nested \result group switches its own destination back to
    // Text, so the object's drawn result still shows.
    if (w == "object") {
        m_st.dest = Dest::Object;
        return;
    }
    if (w == "result") { // the drawn result of an object
        m_st.dest = Dest::Text;
        return;
    }
    if (isSkippedDestination(w)) {
        skipGroup();
        return;
    }
    if (m_st.dest == Dest::FontTable) {
        if (w == "f") {
            // \f inside the font table starts a new entry; an earlier name not yet ended by ';' is
            // committed first.
            if (!m_fontName.isEmpty())
                commitFont();
            m_fontEntry = param;
            m_fontEntryCodePage = 0;
        } else if (w == "fcharset") {
            m_fontEntryCodePage = codePageOfCharset(param);
        } else if (w == "cpg") {
            m_fontEntryCodePage = param;
        } else if (w == "u" && hasParam) {
            // Negative values stand for code units above 32767: -3772 gives 61764.
            m_fontName.append(QChar(char16_t(param < 0 ? param + 65536 : param)));
        }
        return;
    }
    if (m_st.dest == Dest::ColorTable) {
        if (w == "red")
            m_red = param;
        else if (w == "green")
            m_green = param;
        else if (w == "blue")
            m_blue = param;
        return;
    }

    // Special characters; each counts as one fallback character after \u.
    if (w == "u" && hasParam) {
        // RTF writes code units above 32767 as negatives, so -3772 means 61764; values outside a
        // 16-bit range become U+FFFD. The count is set after addChar, so the next uc characters
        // are dropped as the fallback.
        const bool valid = param >= -32768 && param <= 65535;
        addChar(QChar(char16_t(valid ? (param < 0 ? param + 65536 : param) : 0xFFFD)));
        m_fallbackLeft = m_st.uc;
        return;
    }
    auto special = [&](char16_t ch) {
        if (!consumeFallback())
            addChar(QChar(ch));
    };
    switch (c0) {
    case 'b':
        if (w == "b") {
            m_st.chr.bold = on;
            return;
        }
        if (w == "bullet") {
            special(0x2022);
            return;
        }
        if (w == "bin") {
            // \binN is followed by N raw bytes; they are skipped unread, clamped to what remains,
            // and a negative N counts as 0.
            m_p += std::min<long long>(std::max(0, param), m_end - m_p);
            return;
        }
        break;
    case 'c':
        if (w == "cf") {
            m_st.chr.color = param;
            return;
        }
        if (w == "cb" || w == "chcbpat") {
            m_st.chr.background = param;
            return;
        }
        // Table cells become tab-separated text, and rows end paragraphs (\row, \nestrow).
        if (w == "cell" || w == "nestcell") {
            special(u'\t');
            return;
        }
        break;
    case 'd':
        if (w == "deff") {
            m_defaultFont = param;
            return;
        }
        break;
    case 'e':
        if (w == "emdash") {
            special(0x2014);
            return;
        }
        if (w == "endash") {
            special(0x2013);
            return;
        }
        if (w == "emspace") {
            special(0x2003);
            return;
        }
        if (w == "enspace") {
            special(0x2002);
            return;
        }
        break;
    case 'f':
        if (w == "f") {
            m_st.chr.font = param;
            return;
        }
        if (w == "fs") {
            // \fs0, a negative \fs and a bare \fs fall back to 12 pt.
            m_st.chr.halfPoints = hasParam && param > 0 ? param : kDefaultHalfPoints;
            return;
        }
        if (w == "fi") {
            m_st.para.fi = param;
            return;
        }
        break;
    case 'h':
        if (w == "highlight") {
            m_st.chr.background = param;
            return;
        }
        break;
    case 'i':
        if (w == "i") {
            m_st.chr.italic = on;
            return;
        }
        break;
    case 'l':
        // U+2028 breaks the line in QTextDocument without ending the paragraph.
        if (w == "line") {
            special(0x2028);
            return;
        }
        if (w == "li") {
            m_st.para.li = param;
            return;
        }
        if (w == "ldblquote") {
            special(0x201C);
            return;
        }
        if (w == "lquote") {
            special(0x2018);
            return;
        }
        break;
    case 'n':
        if (w == "nosupersub") {
            m_st.chr.vertical = 0;
            return;
        }
        if (w == "nestrow") {
            endParagraph();
            return;
        }
        break;
    case 'p':
        if (w == "par") {
            endParagraph();
            return;
        }
        if (w == "pard") {
            // \pard resets all paragraph properties, tab stops included; \plain below resets only
            // the character ones.
            m_st.para = ParaProps();
            return;
        }
        if (w == "plain") {
            m_st.chr = CharProps();
            return;
        }
        // Page and section breaks only end the paragraph.
        if (w == "page") {
            endParagraph();
            return;
        }
        break;
    case 'q':
        if (w == "ql") {
            m_st.para.align = Qt::AlignLeft;
            return;
        }
        if (w == "qc") {
            m_st.para.align = Qt::AlignHCenter;
            return;
        }
        if (w == "qr") {
            m_st.para.align = Qt::AlignRight;
            return;
        }
        if (w == "qj") {
            m_st.para.align = Qt::AlignJustify;
            return;
        }
        break;
    case 'r':
        if (w == "ri") {
            m_st.para.ri = param;
            return;
        }
        if (w == "row") {
            endParagraph();
            return;
        }
        if (w == "rdblquote") {
            special(0x201D);
            return;
        }
        if (w == "rquote") {
            special(0x2019);
            return;
        }
        break;
    case 's':
        if (w == "sb") {
            m_st.para.sb = param;
            return;
        }
        if (w == "sa") {
            m_st.para.sa = param;
            return;
        }
        if (w == "strike") {
            m_st.chr.strike = on;
            return;
        }
        if (w == "super") {
            m_st.chr.vertical = on ? 1 : 0;
            return;
        }
        if (w == "sub") {
            m_st.chr.vertical = on ? -1 : 0;
            return;
        }
        if (w == "sect") {
            endParagraph();
            return;
        }
        break;
    case 't':
        if (w == "tab") {
            special(u'\t');
            return;
        }
        if (w == "tx") {
            // A tab stop at the given twips, with the type from an earlier \tqc, \tqr or \tqdec,
            // or left by default: "\tqr\tx5760" gives a right tab at 384 pixels.
            m_st.para.tabs.push_back({param, m_st.para.nextTabType});
            m_st.para.nextTabType = QTextOption::LeftTab;
            return;
        }
        if (w == "tqc") {
            m_st.para.nextTabType = QTextOption::CenterTab;
            return;
        }
        if (w == "tqr") {
            m_st.para.nextTabType = QTextOption::RightTab;
            return;
        }
        if (w == "tqdec") {
            m_st.para.nextTabType = QTextOption::DelimiterTab;
            return;
        }
        break;
    case 'u':
        if (w == "uc") {
            m_st.uc = std::max(0, param);
            return;
        }
        if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" || w == "uldashd" ||
            w == "uldashdd" || w == "ulwave" || w == "ulhwave" || w == "ulthd" || w == "ulthdash" || w == "ulldash" ||
            w == "ululdbwave") {
            m_st.chr.underline = on;
            return;
        }
        if (w == "ulnone") {
            m_st.chr.underline = false;
            return;
        }
        break;
    case 'a':
        if (w == "ansicpg") {
            // A missing or non-positive \ansicpg keeps 1252.
            m_ansiCodePage = param > 0 ? param : 1252;
            return;
        }
        break;
    default:
        break;
    }
    // An unknown word still counts as one fallback character.
    consumeFallback();
}

ReadResult Reader::run()
{
    // The document is cleared first, so even the early returns for empty or non-RTF input leave it
    // empty.
    m_doc.clear();
    m_cursor = QTextCursor(&m_doc);
    m_stack.reserve(32);

    const char* start = m_p;
    // White space and a UTF-8 byte order mark may come before "{\rtf"; only those five bytes are
    // checked.
    while (start < m_end && (*start == ' ' || *start == '\r' || *start == '\n' || *start == '\t'))
        ++start;
    if (m_end - start >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0)
        start += 3;
    if (start == m_end)
        return {false, readError(QStringLiteral("dosya boş."))};
    if (m_end - start < 5 || std::memcmp(start, "{\\rtf", 5) != 0)
        return {false, readError(QStringLiteral("dosya RTF biçiminde değil."))};
    m_p = start;

    QString error;
    while (m_p < m_end) {
        if (m_rootClosed) {
            // Only white space and NULs may follow the document's closing brace.
            const char c = *m_p;
            if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\0') {
                // The text read so far stays in the document; the error only marks the result as
                // failed.
                error = readError(QStringLiteral("kapanan parantezler açılanlardan fazla."));
                break;
            }
            ++m_p;
            continue;
        }
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            // Depth counts pushed groups only, so kMaxDepth groups nested inside the root are
            // accepted and one more is refused.
            if (m_rootSeen && m_stack.size() >= kMaxDepth) {
                error = readError(QStringLiteral("iç içe grup sayısı çok fazla."));
                break;
            }
            if (!m_rootSeen)
                m_rootSeen = true; // the root group keeps the initial state
            else
                pushGroup();
            // The outermost group itself is the document; nested ones push.
            continue;
        }
        if (c == '}') {
            ++m_p;
            // An unbalanced '}' closes the root early; any later non-blank byte is then reported
            // as an error by the check above.
            popGroup();
            continue;
        }
        if (c == '\\') {
            ++m_p;
            if (m_p >= m_end)
                break;
            if (isLetter(*m_p)) {
                const char* w = m_p;
                // Words are cut at 32 letters; letters beyond that are read as plain text.
                while (m_p < m_end && isLetter(*m_p) && m_p - w < 32)
                    ++m_p;
                const QByteArrayView word(w, m_p - w);
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
                    negative = true;
                    ++m_p;
                }
                // The value stops growing once it has twelve digits and is then clamped to the int
                // range, so \fs99999999999999 acts as \fs2147483647.
                while (m_p < m_end && isDigit(*m_p)) {
                    hasParam = true;
                    if (value < 100000000000LL)
                        value = value * 10 + (*m_p - '0');
                    ++m_p;
                }
                // One space after a word is its delimiter, not text.
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                value = std::min<long long>(value, 2147483647LL);
                const int param = static_cast<int>(negative ? -value : value);
                controlWord(word, hasParam, param);
                continue;
            }
            const char sym = *m_p++;
            // \* marks a destination the reader may ignore: the group is skipped from here to its
            // end, whatever word follows.
            if (sym == '*') {
                skipGroup();
                continue;
            }
            if (sym == '\'') {
                // A \' cut off at the end of the input stops reading; the unclosed root then
                // produces the error below.
                if (m_end - m_p < 2)
                    break;
                const int hi = hexValue(m_p[0]);
                const int lo = hexValue(m_p[1]);
                m_p += 2;
                // Bad hex digits drop both bytes without any output.
                if (hi < 0 || lo < 0)
                    continue;
                if (!consumeFallback())
                    addByte(static_cast<unsigned char>(hi * 16 + lo));
                continue;
            }
            controlSymbol(sym);
            continue;
        }
        // Raw line breaks and NULs are layout of the file, not text, and they do not count as
        // fallback either.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_p;
            continue;
        }
        if (m_fallbackLeft > 0) {
            ++m_p;
            --m_fallbackLeft;
            continue;
        }
        if (c == '\t') {
            ++m_p;
            addChar(QLatin1Char('\t'));
            continue;
        }
        // A raw 8-bit byte is decoded with the current code page, just as \'hh would be.
        const auto uc = static_cast<unsigned char>(c);
        if (uc >= 0x80) {
            ++m_p;
            addByte(uc);
            continue;
        }
        // A run of plain ASCII text.
        const char* from = m_p;
        while (m_p < m_end) {
            const auto ch = static_cast<unsigned char>(*m_p);
            // The run stops before anything the main loop handles itself, and inside the tables
            // before ';', so that terminator reaches addChar on its own.
            if (ch == '{' || ch == '}' || ch == '\\' || ch < 0x20 || ch >= 0x80)
                break;
            if (m_st.dest == Dest::FontTable && ch == ';')
                break;
            if (m_st.dest == Dest::ColorTable && ch == ';')
                break;
            ++m_p;
        }
        // An empty run means the byte is a table's ';' or a control character other than tab, CR,
        // LF or NUL; it is added on its own.
        if (m_p == from) {
            addChar(QChar(char16_t(uc)));
            ++m_p;
            continue;
        }
        addAscii(from, m_p);
    }

    // A missing closing brace is reported, but finish() still inserts what was read, so a
    // truncated file keeps its text.
    if (error.isEmpty() && !m_rootClosed)
        error = readError(QStringLiteral("dosya eksik ya da bozuk (kapanmamış grup)."));
    finish();
    return {error.isEmpty(), error};
}

} // namespace

ReadResult read(const QByteArray& rtf, QTextDocument& doc)
{
    Reader reader(rtf, doc);
    return reader.run();
}

ReadResult readFile(const QString& path, QTextDocument& doc)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The document is cleared so a failed open never leaves earlier content in place; the
        // message names the path and Qt's error text.
        doc.clear();
        return {false, readError(QStringLiteral("%1 açılamadı (%2).").arg(path, f.errorString()))};
    }
    return read(f.readAll(), doc);
}

bool looksLikeRtf(const QByteArray& data)
{
    // A quick test that compares only the first bytes after trimming white space; nothing is
    // parsed.
    return data.trimmed().startsWith("{\\rtf");
}

} // namespace orv::rtf
