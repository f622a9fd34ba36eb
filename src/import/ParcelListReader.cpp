#include "import/ParcelListReader.h"

#include "common/AreaText.h"

#include <QStringDecoder>

#include <algorithm>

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

// A file's lines: a Ctrl+Z ends the file, as in DOS text files; CR LF and lone LF both end lines.
QList<QByteArray> splitLines(QByteArray bytes)
{
    const qsizetype eof = bytes.indexOf('\x1a');
    if (eof >= 0)
        bytes.truncate(eof);
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the text must be taken for the decoder to see the bytes.
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

// A list converted to UTF-8 by hand is read as well as the DOS original.
QStringList decodeLines(const QByteArray& bytes, QString (*legacy)(const QByteArray&))
{
    const QList<QByteArray> raw = splitLines(bytes);
    QByteArray joined = raw.join('\n');
    const bool utf8 = isValidUtf8(joined);
    QStringList lines;
    lines.reserve(raw.size());
    for (const QByteArray& l : raw)
        lines << (utf8 ? QString::fromUtf8(l) : legacy(l));
    return lines;
}

QString leftTrimmed(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    return s.mid(i);
}

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Builds one staging row from its texts (both layouts). Returns false when a text cannot be read.
bool storeRow(ParcelListRead& read, int line, const QString& adaText, const QString& parselText,
              const QString& areaText, const QString& paftaText)
{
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
    row.pafta = paftaText;
    const std::optional<qint64> hundredths = parseAreaHundredths(areaText);
    if (!hundredths)
        return false;
    row.yuzolcum = static_cast<double>(*hundredths) / 100.0;
    if (*hundredths != 0) {
        const area::AreaTexts texts = area::areaTexts(*row.yuzolcum);
        row.ha = texts.ha;
        row.m = texts.m;
        row.dm = texts.dm;
        // The texts must fit their columns (6, 4 and 2 characters) to add up to the area again.
        if (row.ha.size() > 6 || row.m.size() > 4 || row.dm.size() > 2)
            read.warnings << adaText + QLatin1Char('/') + parselText
                    + QStringLiteral(" Alanı ile Ha, m, dm alanları toplamı tutarsız!!!");
    }
    read.rows.push_back(std::move(row));
    return true;
}

void fail(ParcelListRead& read, int line, const QString& text)
{
    read.error = ParseError{line, text};
}

// The sheet is the last 15 characters of what follows the area (the items before it are of no
// use here). A longer sheet is not cut: when those 15 characters begin inside an item, the whole
// item is taken.
QString sheetOf(const QString& tail)
{
    qsizetype start = std::max<qsizetype>(0, tail.size() - 15);
    while (start > 0 && start < tail.size() && !tail[start].isSpace() && !tail[start - 1].isSpace())
        --start;
    return tail.mid(start).trimmed();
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
    return QStringLiteral("%1. satır okunamadı:\n%2").arg(line).arg(text);
}

std::optional<qint64> parseAreaHundredths(const QString& input)
{
    QString t = input.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (t.isEmpty())
        return std::nullopt;
    // With both marks present the later one is the decimal mark and the other groups thousands.
    const qsizetype lastComma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype lastDot = t.lastIndexOf(QLatin1Char('.'));
    QChar decimal;
    if (lastComma >= 0 && lastDot >= 0) {
        decimal = lastComma > lastDot ? QLatin1Char(',') : QLatin1Char('.');
        t.remove(decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    } else if (lastComma >= 0) {
        decimal = QLatin1Char(',');
    } else if (lastDot >= 0) {
        decimal = QLatin1Char('.');
    }
    QString whole = t;
    QString fraction;
    if (!decimal.isNull()) {
        const qsizetype at = t.indexOf(decimal);
        if (at != t.lastIndexOf(decimal))
            return std::nullopt;
        whole = t.left(at);
        fraction = t.mid(at + 1);
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (whole.size() > 15)
        return std::nullopt;
    for (QChar ch : whole + fraction)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong();
    const QString cents = (fraction + QStringLiteral("00")).left(2);
    value = value * 100 + cents.toInt();
    // Half to even, decided on the digits after the hundredths.
    const QString rest = fraction.mid(2);
    if (!rest.isEmpty()) {
        const int first = rest[0].digitValue();
        bool beyondHalf = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            if (rest[i] != QLatin1Char('0'))
                beyondHalf = true;
        if (first > 5 || (first == 5 && beyondHalf) || (first == 5 && !beyondHalf && value % 2 != 0))
            ++value;
    }
    return value;
}

ParcelListRead readCks(const QByteArray& bytes, CksLayout& layout, const TitleAreaQuestion& askTitleArea)
{
    ParcelListRead read;
    const QStringList lines = decodeLines(bytes, fromCp857);
    const int n = static_cast<int>(lines.size());

    // The head: the first table's first line, and its title line under it.
    int i = 0;
    for (; i < n; ++i) {
        const QString t = leftTrimmed(lines[i]);
        if (!t.isEmpty() && t.front() == kTopLeft)
            break;
    }
    if (i >= n)
        return read;
    read.tableFound = true;
    const QString title = i + 1 < n ? lines[i + 1] : QString();
    if (title.contains(QStringLiteral("Tapu"))) {
        layout.titleHead = true;
        layout.titleChosen = askTitleArea ? askTitleArea() : false;
    } else {
        layout.titleHead = false;
    }
    int areaCell = 3;
    int sheetCell = 4;
    if (layout.titleHead) {
        areaCell = layout.titleChosen ? 4 : 3;
        sheetCell = 5;
    }

    // The rows: runs of │ lines after a ├ line, in every table of the file. A ├ line that ends a run
    // (a table drawn with a rule between its rows) opens the next one, so no row is passed over.
    QString carriedBlock;
    bool inRun = false;
    for (i += 2; i < n; ++i) {
        const QString t = leftTrimmed(lines[i]);
        if (!inRun) {
            inRun = !t.isEmpty() && t.front() == kTeeRight;
            continue;
        }
        if (t.isEmpty() || t.front() != kVertical) {
            inRun = !t.isEmpty() && t.front() == kTeeRight;
            continue;
        }
        QStringList cells = t.mid(1).split(kVertical);
        cells.removeLast(); // the text behind the last border
        auto cell = [&cells](int number) { return number <= cells.size() ? cells[number - 1].trimmed() : QString(); };
        QString block = cell(1);
        const QString parcel = cell(2);
        const QString area = cell(areaCell);
        const QString sheet = cell(sheetCell);
        if (block.isEmpty() && parcel.isEmpty() && area.isEmpty() && sheet.isEmpty())
            continue; // an empty row of the drawing
        // Blocks are written on the first row of each block only.
        if (block.isEmpty())
            block = carriedBlock;
        if (parcel.isEmpty()) {
            read.warnings << QStringLiteral("%1. satırda parsel numarası yok, satır okunmadı:\n%2").arg(i + 1).arg(lines[i]);
            carriedBlock = block;
            continue;
        }
        if (block.isEmpty() || !storeRow(read, i + 1, block, parcel, area, sheet)) {
            fail(read, i + 1, lines[i]);
            return read;
        }
        carriedBlock = block;
    }
    return read;
}

ParcelListRead readImr(const QByteArray& bytes)
{
    ParcelListRead read;
    const QStringList lines = decodeLines(bytes, fromCp1254);
    // The text before the first space, and the rest trimmed; nothing when there is no space.
    auto firstItem = [](const QString& s, QString& item, QString& rest) {
        qsizetype at = 0;
        while (at < s.size() && !s[at].isSpace())
            ++at;
        if (at >= s.size())
            return false;
        item = s.left(at);
        rest = s.mid(at).trimmed();
        return true;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty())
            continue;
        QString block, parcel, area, rest1, rest2, tail;
        if (!firstItem(t, block, rest1) || !firstItem(rest1, parcel, rest2) || !firstItem(rest2, area, tail)
            || !storeRow(read, i + 1, block, parcel, area, sheetOf(tail))) {
            fail(read, i + 1, lines[i]);
            return read;
        }
    }
    return read;
}

} // namespace orv::importer
