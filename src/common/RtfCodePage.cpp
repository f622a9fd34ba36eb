/*
 * Maps single bytes of Windows code pages to Unicode and back. decodeWindowsByte serves 1252 from
 * a built-in table for 0x80–0x9F and reads 0xA0–0xFF as Latin-1, and for 1254 the positions in
 * cp1254Special override both. encodeCp1254 inverts that mapping for 1254 only. codePageOfCharset
 * turns an RTF \fcharset into a code page, and CodePageDecoder routes 1252, 1254 and non-positive
 * pages to the built-in path and any other page to a cached Qt converter.
 */
#include "common/RtfCodePage.h"

namespace orv::rtf {

namespace {

// 0x80–0x9F of code page 1252; undefined positions keep their C1 value, as Windows does.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 1254 differs from 1252 in these positions only.
char16_t cp1254Special(unsigned char b)
{
    switch (b) {
    case 0x8E:
        return 0x008E;
    case 0x9E:
        return 0x009E;
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return 0;
    }
}

} // namespace

// Any code page other than 1254 decodes as 1252 here. For example, 0xDD gives U+0130 under 1254
// and U+00DD under any other page.
QChar decodeWindowsByte(unsigned char b, int codePage)
{
    if (b < 0x80)
        return QChar(char16_t(b));
    if (codePage == 1254) {
        if (char16_t s = cp1254Special(b))
            return QChar(s);
    }
    if (b < 0xA0)
        return QChar(kCp1252High[b - 0x80]);
    return QChar(char16_t(b));
}

unsigned char encodeCp1254(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return static_cast<unsigned char>(u);
    switch (u) {
    case 0x011E:
        return 0xD0;
    case 0x0130:
        return 0xDD;
    case 0x015E:
        return 0xDE;
    case 0x011F:
        return 0xF0;
    case 0x0131:
        return 0xFD;
    case 0x015F:
        return 0xFE;
    default:
        break;
    }
    if (u >= 0xA0 && u <= 0xFF) {
        const auto b = static_cast<unsigned char>(u);
        // These Latin-1 letters (Ð Ý Þ ð ý þ) have no place in 1254.
        return cp1254Special(b) ? 0 : b;
    }
    // Only table entries at or above U+0100 are searched, so the C1 placeholders never match. The
    // two values at 0x8E and 0x9E are excluded because cp1254Special gives those bytes their C1
    // value under 1254, and a byte chosen here must decode back to the same character.
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == u && u >= 0x100 && u != 0x017D && u != 0x017E)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 162:
        return 1254; // Turkish
    case 161:
        return 1253; // Greek
    case 204:
        return 1251; // Cyrillic
    case 238:
        return 1250; // Eastern Europe
    case 186:
        return 1257; // Baltic
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 163:
        return 1258; // Vietnamese
    case 222:
        return 874; // Thai
    default:
        return 0; // ANSI, default, symbol: the document's code page
    }
}

// Each code page other than 1252 and 1254 gets one QStringDecoder named "windows-N" on first use.
// When Qt lacks the page, a null entry is cached, so later bytes fall back to 1252 without trying
// again. A byte for which the converter yields nothing becomes U+FFFD.
QChar CodePageDecoder::decode(unsigned char b, int codePage)
{
    if (b < 0x80 || codePage == 1252 || codePage == 1254 || codePage <= 0)
        return decodeWindowsByte(b, codePage);
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end()) {
        auto dec = std::make_shared<QStringDecoder>(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData());
        it = m_decoders.insert(codePage, dec->isValid() ? dec : nullptr);
    }
    if (!it.value())
        return decodeWindowsByte(b, 1252);
    const char byte = static_cast<char>(b);
    const QString s = (*it.value())(QByteArrayView(&byte, 1));
    return s.isEmpty() ? QChar(char16_t(0xFFFD)) : s.at(0);
}

} // namespace orv::rtf
