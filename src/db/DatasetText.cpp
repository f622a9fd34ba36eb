#include "db/DatasetText.h"

namespace orv::db::datasettext {

QString foldCase(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar(u'I'))
            out += QChar(u'ı');
        else if (c == QChar(u'İ'))
            out += QChar(u'i');
        else
            out += c.toLower();
    }
    return out;
}

namespace {

// Weight of a folded letter in the Turkish alphabet, 0 when it is not one of its letters.
ushort letterWeight(QChar c)
{
    static const QString alphabet = QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyz");
    const qsizetype i = alphabet.indexOf(c);
    if (i >= 0)
        return static_cast<ushort>(0x100 + i * 4);
    // Letters outside the Turkish alphabet (q, w, x, accented letters) keep their place near
    // their base letter.
    switch (c.unicode()) {
    case u'q': return static_cast<ushort>(0x100 + alphabet.indexOf(u'p') * 4 + 2);
    case u'w': return static_cast<ushort>(0x100 + alphabet.indexOf(u'v') * 4 + 2);
    case u'x': return static_cast<ushort>(0x100 + alphabet.indexOf(u'v') * 4 + 3);
    case u'â': return static_cast<ushort>(0x100 + alphabet.indexOf(u'a') * 4 + 1);
    case u'î': return static_cast<ushort>(0x100 + alphabet.indexOf(u'i') * 4 + 1);
    case u'û': return static_cast<ushort>(0x100 + alphabet.indexOf(u'u') * 4 + 1);
    default: return 0;
    }
}

} // namespace

QString sortKey(const QString& text)
{
    const QString folded = foldCase(text);
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        const ushort w = letterWeight(c);
        if (w)
            key += QChar(w);
        else if (c.unicode() < 0x100)
            key += c; // digits, spaces and punctuation sort before letters
        else
            key += QChar(static_cast<ushort>(0x200 + (c.unicode() & 0x7fff))); // others after
    }
    return key;
}

int compare(const QString& a, const QString& b)
{
    const int primary = sortKey(a).compare(sortKey(b));
    if (primary != 0)
        return primary;
    return a.compare(b);
}

} // namespace orv::db::datasettext
