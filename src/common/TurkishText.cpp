#include "common/TurkishText.h"

#include <array>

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

} // namespace orv::turkish
