#include "import/ParcelListReader.h"

#include "common/AreaText.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace orv::importer {
namespace {

// The upper halves of the two Turkish code pages, from 0x80.
constexpr char16_t kCp857[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x0131, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x0130, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x015E, 0x015F,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x011E, 0x011F,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00BA, 0x00AA, 0x00CA, 0x00CB, 0x00C8, 0xFFFD, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0xFFFD,
    0x00D7, 0x00DA, 0x00DB, 0x00D9, 0x00EC, 0x00FF, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0xFFFD, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
constexpr char16_t kCp1254[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

QString decodeWith(const QByteArray& bytes, const char16_t (&upper)[128])
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = b < 0x80 ? QChar(b) : QChar(upper[b - 0x80]);
    }
    return out;
}

constexpr QChar kTopLeft(0x250C);   // ┌ (0xDA in code page 857): first line of a table
constexpr QChar kTeeRight(0x251C);  // ├ (0xC3): line under the column titles
constexpr QChar kVertical(0x2502);  // │ (0xB3): cell border

// Strict UTF-8 (no overlongs, no surrogates, nothing beyond U+10FFFF), as a list converted by hand
// is written.
bool isValidUtf8(const char* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(p[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

// A file's lines as spans of its bytes, each decoded when it is read into one reused buffer, so a
// long list costs neither a string per line nor one large copy of the file.
class Lines {
public:
    Lines(const QByteArray& bytes, QString (*legacy)(const QByteArray&))
        : m_legacy(legacy)
    {
        // A Ctrl+Z ends the file, as in DOS text files; CR LF and lone LF both end lines.
        qsizetype size = bytes.indexOf('\x1a');
        if (size < 0)
            size = bytes.size();
        const char* data = bytes.constData();
        // A list converted to UTF-8 by hand is read as well as the DOS original.
        m_utf8 = isValidUtf8(data, size);
        qsizetype from = 0;
        while (from < size) {
            const char* nl = static_cast<const char*>(std::memchr(data + from, '\n', static_cast<size_t>(size - from)));
            const qsizetype end = nl ? nl - data : size;
            qsizetype len = end - from;
            if (len > 0 && data[from + len - 1] == '\r')
                --len;
            m_spans.push_back(QByteArray::fromRawData(data + from, len));
            from = end + 1;
        }
    }
    int size() const { return static_cast<int>(m_spans.size()); }
    // Line i, valid until the next call.
    QStringView operator[](int i)
    {
        const QByteArray& span = m_spans[static_cast<size_t>(i)];
        m_buffer = m_utf8 ? QString::fromUtf8(span) : m_legacy(span);
        return m_buffer;
    }
    QString text(int i) { return (*this)[i].toString(); }

private:
    QString (*m_legacy)(const QByteArray&);
    bool m_utf8 = false;
    std::vector<QByteArray> m_spans;
    QString m_buffer;
};

QStringView leftTrimmed(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    return s.sliced(i);
}

std::optional<qint64> parseInteger(QStringView text)
{
    // Plain digits, as lists write blocks and parcels, are read here; anything else as Qt reads it.
    if (!text.isEmpty() && text.size() <= 18) {
        qint64 v = 0;
        bool digits = true;
        for (QChar ch : text) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                digits = false;
                break;
            }
            v = v * 10 + (ch.unicode() - u'0');
        }
        if (digits)
            return v;
    }
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Builds one staging row from its texts (both layouts). Returns false when a text cannot be read.
// A control character (NUL included) in a text of a row is not stored: it would go into the
// project as part of a sheet name or break the lists printed from it. A tab is a space here, as
// the lists use it between items.
std::optional<char16_t> controlCharacter(QStringView text)
{
    for (QChar ch : text)
        if ((ch.unicode() < 0x20 && ch.unicode() != u'\t') || ch.unicode() == 0x7f)
            return ch.unicode();
    return std::nullopt;
}

bool storeRow(ParcelListRead& read, int line, QStringView adaText, QStringView parselText, QStringView areaText,
              QStringView paftaText, QString* reason = nullptr)
{
    for (QStringView text : {adaText, parselText, areaText, paftaText}) {
        if (const auto c = controlCharacter(text)) {
            if (reason)
                *reason = QStringLiteral("satırda denetim karakteri var (kod %1)").arg(static_cast<int>(*c));
            return false;
        }
    }
    StagedParcel row;
    row.line = line;
    if (!adaText.isEmpty()) {
        row.ada = parseInteger(adaText);
        if (!row.ada)
            return false;
    }
    if (!parselText.isEmpty()) {
        row.parsel = parseInteger(parselText);
        if (!row.parsel)
            return false;
    }
    row.pafta = paftaText.toString();
    const std::optional<qint64> hundredths = parseAreaHundredths(areaText);
    if (!hundredths)
        return false;
    row.yuzolcum = static_cast<double>(*hundredths) / 100.0;
    // No area, no texts; texts that do not fit their columns do not add up to the area again.
    const area::AreaTexts texts = area::areaTexts(*row.yuzolcum);
    row.ha = texts.ha;
    row.m = texts.m;
    row.dm = texts.dm;
    if (!texts.fits)
        read.warnings << adaText.toString() + QLatin1Char('/') + parselText.toString()
                + QStringLiteral(" Alanı ile Ha, m, dm alanları toplamı tutarsız!!!");
    read.rows.push_back(std::move(row));
    return true;
}

void fail(ParcelListRead& read, int line, QStringView text, const QString& reason = QString())
{
    read.error = ParseError{line, text.toString(), reason};
}

// The sheet is the last 15 characters of what follows the area (the items before it are of no
// use here). A longer sheet is not cut: when those 15 characters begin inside an item, the whole
// item is taken.
QStringView sheetOf(QStringView tail)
{
    qsizetype start = std::max<qsizetype>(0, tail.size() - 15);
    while (start > 0 && start < tail.size() && !tail[start].isSpace() && !tail[start - 1].isSpace())
        --start;
    return tail.sliced(start).trimmed();
}

} // namespace

QString fromCp857(const QByteArray& bytes)
{
    return decodeWith(bytes, kCp857);
}

QString fromCp1254(const QByteArray& bytes)
{
    return decodeWith(bytes, kCp1254);
}

QString ParseError::message() const
{
    // Control characters of the line are shown as "?": a NUL would cut the message short.
    QString shown = text;
    for (QChar& ch : shown)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QLatin1Char('?');
    if (!reason.isEmpty())
        return QStringLiteral("%1. satır okunamadı, %3:\n%2").arg(line).arg(shown, reason);
    return QStringLiteral("%1. satır okunamadı:\n%2").arg(line).arg(shown);
}

std::optional<qint64> parseAreaHundredths(const QString& text)
{
    return parseAreaHundredths(QStringView(text));
}

std::optional<qint64> parseAreaHundredths(QStringView input)
{
    // Spaces anywhere and one leading plus sign are dropped.
    QVarLengthArray<char16_t, 48> t;
    for (QChar ch : input.trimmed())
        if (ch != QLatin1Char(' '))
            t.push_back(ch.unicode());
    qsizetype begin = !t.isEmpty() && t[0] == u'+' ? 1 : 0;
    if (begin >= t.size())
        return std::nullopt;
    // With both marks present the later one is the decimal mark and the other groups thousands.
    qsizetype lastComma = -1;
    qsizetype lastDot = -1;
    for (qsizetype i = begin; i < t.size(); ++i) {
        if (t[i] == u',')
            lastComma = i;
        else if (t[i] == u'.')
            lastDot = i;
    }
    char16_t decimal = 0;
    char16_t grouping = 0;
    if (lastComma >= 0 && lastDot >= 0) {
        decimal = lastComma > lastDot ? u',' : u'.';
        grouping = decimal == u',' ? u'.' : u',';
    } else if (lastComma >= 0) {
        decimal = u',';
    } else if (lastDot >= 0) {
        decimal = u'.';
    }
    qint64 value = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool afterMark = false;
    int firstRest = -1;     // the first digit after the hundredths
    bool restBeyond = false; // a non-zero digit after that one
    for (qsizetype i = begin; i < t.size(); ++i) {
        const char16_t ch = t[i];
        if (grouping && ch == grouping)
            continue;
        if (decimal && ch == decimal) {
            if (afterMark)
                return std::nullopt; // the decimal mark twice
            afterMark = true;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        const int d = ch - u'0';
        if (!afterMark) {
            if (++wholeDigits > 15)
                return std::nullopt;
            value = value * 10 + d;
        } else if (fractionDigits < 2) {
            value = value * 10 + d;
            ++fractionDigits;
        } else {
            if (firstRest < 0)
                firstRest = d;
            else if (d != 0)
                restBeyond = true;
            ++fractionDigits;
        }
    }
    if (wholeDigits == 0 && fractionDigits == 0)
        return std::nullopt;
    for (int k = std::min(fractionDigits, 2); k < 2; ++k)
        value *= 10;
    // Half to even, decided on the digits after the hundredths.
    if (firstRest > 5 || (firstRest == 5 && (restBeyond || value % 2 != 0)))
        ++value;
    return value;
}

bool scanCks(const QByteArray& bytes, const std::function<void(QStringView titleLine)>& head,
             const std::function<bool(const CksRow&)>& row)
{
    Lines lines(bytes, fromCp857);
    const int n = lines.size();

    // The head: the first table's first line, and its title line under it.
    int i = 0;
    for (; i < n; ++i) {
        const QStringView t = leftTrimmed(lines[i]);
        if (!t.isEmpty() && t.front() == kTopLeft)
            break;
    }
    if (i >= n)
        return false;
    if (head)
        head(i + 1 < n ? lines[i + 1] : QStringView());

    // The rows: runs of │ lines after a ├ line, in every table of the file. A ├ line that ends a run
    // (a table drawn with a rule between its rows) opens the next one, so no row is passed over.
    bool inRun = false;
    CksRow current;
    for (i += 2; i < n; ++i) {
        // Decoded once: the cells are views into this line's text.
        const QStringView line = lines[i];
        const QStringView t = leftTrimmed(line);
        if (!inRun) {
            inRun = !t.isEmpty() && t.front() == kTeeRight;
            continue;
        }
        if (t.isEmpty() || t.front() != kVertical) {
            inRun = !t.isEmpty() && t.front() == kTeeRight;
            continue;
        }
        // The cells between borders; the text behind the last border is not a cell.
        current.cells.clear();
        qsizetype from = 1;
        for (qsizetype at = t.indexOf(kVertical, from); at >= 0; at = t.indexOf(kVertical, from)) {
            current.cells.push_back(t.sliced(from, at - from).trimmed());
            from = at + 1;
        }
        current.line = i + 1;
        current.text = line;
        if (!row(current))
            break;
    }
    return true;
}

ParcelListRead readCks(const QByteArray& bytes, CksLayout& layout, const TitleAreaQuestion& askTitleArea)
{
    ParcelListRead read;
    int areaCell = 3;
    int sheetCell = 4;
    QString carriedBlock;
    const auto head = [&](QStringView titleLine) {
        layout.titleHead = titleLine.contains(QLatin1String("Tapu"));
        if (layout.titleHead) {
            layout.titleChosen = askTitleArea ? askTitleArea() : false;
            areaCell = layout.titleChosen ? 4 : 3;
            sheetCell = 5;
        }
    };
    const auto row = [&](const CksRow& r) {
        QStringView block = r.cell(1);
        const QStringView parcel = r.cell(2);
        const QStringView area = r.cell(areaCell);
        const QStringView sheet = r.cell(sheetCell);
        if (block.isEmpty() && parcel.isEmpty() && area.isEmpty() && sheet.isEmpty())
            return true; // an empty row of the drawing
        // Blocks are written on the first row of each block only.
        if (block.isEmpty())
            block = carriedBlock;
        if (parcel.isEmpty()) {
            carriedBlock = block.toString();
            read.warnings << QStringLiteral("%1. satırda parsel numarası yok, satır okunmadı:\n%2").arg(r.line).arg(r.text);
            return true;
        }
        QString reason;
        if (block.isEmpty() || !storeRow(read, r.line, block, parcel, area, sheet, &reason)) {
            fail(read, r.line, r.text, reason);
            return false;
        }
        if (block.data() != carriedBlock.data())
            carriedBlock = block.toString();
        return true;
    };
    read.tableFound = scanCks(bytes, head, row);
    return read;
}

ParcelListRead readImr(const QByteArray& bytes)
{
    ParcelListRead read;
    Lines lines(bytes, fromCp1254);
    // The text before the first space, and the rest trimmed; nothing when there is no space.
    auto firstItem = [](QStringView s, QStringView& item, QStringView& rest) {
        qsizetype at = 0;
        while (at < s.size() && !s[at].isSpace())
            ++at;
        if (at >= s.size())
            return false;
        item = s.first(at);
        rest = s.sliced(at).trimmed();
        return true;
    };
    read.rows.reserve(static_cast<size_t>(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringView t = lines[i].trimmed();
        if (t.isEmpty())
            continue;
        QStringView block, parcel, area, rest1, rest2, tail;
        QString reason;
        if (!firstItem(t, block, rest1) || !firstItem(rest1, parcel, rest2) || !firstItem(rest2, area, tail)
            || !storeRow(read, i + 1, block, parcel, area, sheetOf(tail), &reason)) {
            // A control character anywhere in the line is named, even where it broke the items.
            if (reason.isEmpty())
                if (const auto c = controlCharacter(t))
                    reason = QStringLiteral("satırda denetim karakteri var (kod %1)").arg(static_cast<int>(*c));
            fail(read, i + 1, lines.text(i), reason);
            return read;
        }
    }
    return read;
}

} // namespace orv::importer
