#include "common/TurkishText.h"

#include <array>
#include <cstdint>

namespace orv::turkish {
namespace {

constexpr char16_t kDotlessI = u'\u0131';
constexpr char16_t kDottedCapitalI = u'\u0130';

QChar lowerChar(QChar c)
{
    if (c == u'I')
        return QChar(kDotlessI);
    if (c == QChar(kDottedCapitalI))
        return QChar(u'i');
    return c.toLower();
}

QChar upperChar(QChar c)
{
    if (c == u'i')
        return QChar(kDottedCapitalI);
    if (c == QChar(kDotlessI))
        return QChar(u'I');
    return c.toUpper();
}

// Weights: code points below 128 that are not letters keep their value (blanks and digits first),
// letters of the Turkish-ordered Latin alphabet follow from 200, everything else after them.
constexpr int kLetterBase = 200;
constexpr int kOtherBase = 1000;
const char16_t kAlphabet[] = u"abc\u00e7defg\u011fh\u0131ijklmno\u00f6pqrs\u015ftu\u00fcvwxyz";

int computeWeight(char16_t raw)
{
    const QChar c = lowerChar(QChar(raw));
    char16_t u = c.unicode();
    for (int i = 0; kAlphabet[i]; ++i)
        if (kAlphabet[i] == u)
            return kLetterBase + i;
    // Letters with a circumflex or other marks sort with their base letter (â → a, î → i).
    if (c.isLetter() && c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty()) {
            const char16_t base = lowerChar(d.at(0)).unicode();
            for (int i = 0; kAlphabet[i]; ++i)
                if (kAlphabet[i] == base)
                    return kLetterBase + i;
        }
    }
    if (u < 128)
        return u;
    return kOtherBase + u;
}

struct WeightTable {
    std::array<int, 0x250> w{};
    WeightTable()
    {
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = computeWeight(static_cast<char16_t>(i));
    }
};

const WeightTable& table()
{
    static const WeightTable t;
    return t;
}

// Reads UTF-8 as one UTF-16 code unit after another, the way SQLite translates text: a lead byte
// takes every continuation byte that follows, overlong forms, surrogates and U+FFFE/U+FFFF become
// U+FFFD, a stray continuation byte stands for itself, code points past U+FFFF give a surrogate pair.
class Utf16Units {
public:
    Utf16Units(const char* text, qsizetype bytes)
        : m_p(reinterpret_cast<const unsigned char*>(text))
        , m_end(m_p + (bytes > 0 ? bytes : 0))
    {
    }

    bool atEnd() const { return m_pending == 0 && m_p == m_end; }
    // The next byte when it is ASCII and no half of a pair waits, else -1.
    int peekAscii() const { return m_pending == 0 && m_p != m_end && *m_p < 0x80 ? *m_p : -1; }
    void skipAscii() { ++m_p; }

    char16_t next()
    {
        if (m_pending) {
            const char16_t low = m_pending;
            m_pending = 0;
            return low;
        }
        std::uint32_t c = *m_p++;
        if (c >= 0xc0) {
            c = leadBits(c);
            while (m_p != m_end && (*m_p & 0xc0) == 0x80)
                c = (c << 6) + (0x3f & *m_p++);
            if (c < 0x80 || (c & 0xFFFFF800u) == 0xD800 || (c & 0xFFFFFFFEu) == 0xFFFE)
                c = 0xFFFD;
        }
        if (c <= 0xFFFF)
            return static_cast<char16_t>(c);
        m_pending = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        return static_cast<char16_t>(0xD800 + (((c - 0x10000) >> 10) & 0x3FF));
    }

private:
    static std::uint32_t leadBits(std::uint32_t lead)
    {
        if (lead < 0xe0)
            return lead & 0x1f;
        if (lead < 0xf0)
            return lead & 0x0f;
        if (lead < 0xf8)
            return lead & 0x07;
        if (lead < 0xfc)
            return lead & 0x03;
        if (lead < 0xfe)
            return lead & 0x01;
        return 0;
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
    char16_t m_pending = 0;
};

} // namespace

QString toUpper(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\u00df') { // ß has no single upper-case letter
            out += QStringLiteral("SS");
            continue;
        }
        out += upperChar(c);
    }
    return out;
}

QString toLower(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += lowerChar(c);
    return out;
}

int compareIgnoreCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = lowerChar(a[i]).unicode();
        const char16_t y = lowerChar(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int collationWeight(QChar c)
{
    const char16_t u = c.unicode();
    const auto& t = table();
    return u < t.w.size() ? t.w[u] : computeWeight(u);
}

int collate(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const int x = collationWeight(a[i]);
        const int y = collationWeight(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int collateUtf8(const char* a, qsizetype aBytes, const char* b, qsizetype bBytes)
{
    const auto& w = table().w;
    Utf16Units x(a, aBytes);
    Utf16Units y(b, bBytes);
    for (;;) {
        const int ax = x.peekAscii();
        const int ay = y.peekAscii();
        if (ax >= 0 && ay >= 0) {
            x.skipAscii();
            y.skipAscii();
            if (ax != ay && w[ax] != w[ay])
                return w[ax] < w[ay] ? -1 : 1;
            continue;
        }
        if (x.atEnd() || y.atEnd())
            return x.atEnd() == y.atEnd() ? 0 : (x.atEnd() ? -1 : 1);
        const char16_t ux = x.next();
        const char16_t uy = y.next();
        if (ux == uy)
            continue;
        const int wx = collationWeight(QChar(ux));
        const int wy = collationWeight(QChar(uy));
        if (wx != wy)
            return wx < wy ? -1 : 1;
    }
}

} // namespace orv::turkish
