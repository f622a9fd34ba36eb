/*
 * Adds, reads and strips '&' access-key marks on captions. withAccessKey picks the first free
 * usable character and records it in the caller's taken string; the other two read a marked
 * caption back.
 */
#include "common/AccessKeys.h"

namespace orv {
namespace {

bool usable(QChar c)
{
    if (!c.isLetterOrNumber())
        return false;
    const QChar u = c.toUpper();
    return u != QLatin1Char('I') && u != QChar(0x0130) && c != QChar(0x0131) && c != QLatin1Char('i');
}

} // namespace

QString withAccessKey(const QString& caption, QString& taken)
{
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Candidates: the first letter of each word, then every other letter in order.
    QList<qsizetype> order;
    // Index 0 and every character after a non-letter, non-digit (a space, a '&') count as word
    // starts and are tried first.
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (i == 0 || !caption[i - 1].isLetterOrNumber())
            order << i;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (!order.contains(i))
            order << i;
    for (qsizetype i : order) {
        const QChar c = caption[i];
        if (!usable(c) || taken.contains(c.toUpper()))
            continue;
        taken += c.toUpper();
        // Position in the escaped text: every '&' before it was doubled.
        const qsizetype at = i + caption.left(i).count(QLatin1Char('&'));
        return escaped.insert(at, QLatin1Char('&'));
    }
    return escaped;
}

QChar accessKeyOf(const QString& marked)
{
    // A "&&" pair is a literal '&' and is skipped whole; a '&' at the very end marks nothing.
    for (qsizetype i = 0; i + 1 < marked.size(); ++i) {
        if (marked[i] != QLatin1Char('&'))
            continue;
        if (marked[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return marked[i + 1].toUpper();
    }
    return {};
}

QString withoutAccessKey(const QString& marked)
{
    QString out;
    out.reserve(marked.size());
    for (qsizetype i = 0; i < marked.size(); ++i) {
        // Each '&' is dropped and the character after it kept, so "&&" leaves one '&'; a lone
        // final '&' stays.
        if (marked[i] == QLatin1Char('&') && i + 1 < marked.size()) {
            ++i;
            out += marked[i];
            continue;
        }
        out += marked[i];
    }
    return out;
}

} // namespace orv
