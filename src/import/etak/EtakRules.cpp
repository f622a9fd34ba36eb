/*
 * Turns E-TAK owner rows into share texts and a share code table, and holds small text rules for
 * staff names and declaration texts. buildShares works in two passes: it first decides each row's
 * own share and group share, then numbers every distinct fraction from 3 upward and maps each row
 * to those ids. The other functions stand alone and keep no state.
 */
#include "import/etak/EtakRules.h"

#include <QMap>
#include <optional>
#include <cmath>

namespace orv::importer::etak {

namespace {

// A denominator with this value is handled like an empty or zero one: the row gets "V. İŞT." as
// its own share.
constexpr qint64 kNoDenominator = 999999;

// Reads a whole number from a cell that may hold text or a number, and accepts a decimal comma:
// "4" and "4,0" give 4, while "2,5", other text and null give nothing.
std::optional<qint64> integer(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || d != std::floor(d))
        return std::nullopt;
    return static_cast<qint64>(d);
}

// A share text with its numeric value; the default value 1 goes with the two fixed texts.
struct Share {
    QString text;
    double value = 1;
};

} // namespace

ShareTable buildShares(const std::vector<OwnerShareInput>& owners)
{
    ShareTable out;
    std::vector<std::pair<Share, Share>> shares; // own share, group share
    std::vector<bool> readable;
    for (const auto& o : owners) {
        const auto p = integer(o.pay);
        const auto q = integer(o.payda);
        // A group number that is missing or not a whole number counts as no membership.
        const bool member = integer(o.groupNo).value_or(0) > 0;
        Share own, group{kWholeShare, 1};
        bool ok = true;
        // The denominator is tested before the numerator, so a row with no usable denominator
        // counts as readable even when its numerator is empty.
        if (!q || *q == kNoDenominator || *q == 0) {
            own = {kGroupShare, 1};
        } else if (!p) {
            ok = false;
        } else if (*p == *q && *p == 1) {
            own = {kWholeShare, 1};
        } else {
            // Example: pay 1 and payda 4 give "1/4" with value 0.25. For a group member that
            // fraction becomes the group share, and the own share then turns into "V. İŞT.".
            own = {QStringLiteral("%1/%2").arg(*p).arg(*q), static_cast<double>(*p) / static_cast<double>(*q)};
            if (member)
                group = own;
        }
        // Only readable rows are turned into group members. An unreadable row keeps ok false and
        // later gets share id 0.
        if (member && ok)
            own = {kGroupShare, 1};
        shares.push_back({own, group});
        readable.push_back(ok);
    }
    // Distinct (text, value) pairs beyond the two fixed ones, in the order of text and value.
    QMap<QPair<QString, double>, int> ids;
    // Unreadable rows add no codes. QMap keys sort by text and then by value, so "1/2", "1/4" and
    // "3/4" get ids 3, 4 and 5.
    for (size_t i = 0; i < shares.size(); ++i) {
        if (!readable[i])
            continue;
        for (const Share* s : {&shares[i].first, &shares[i].second})
            if (s->text != kWholeShare && s->text != kGroupShare)
                ids.insert({s->text, s->value}, 0);
    }
    out.codes.push_back({kWholeShareId, kWholeShare, 1});
    out.codes.push_back({kGroupShareId, kGroupShare, 1});
    int next = 3;
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        it.value() = next;
        out.codes.push_back({next++, it.key().first, it.key().second});
    }
    auto idOf = [&](const Share& s) {
        if (s.text == kWholeShare)
            return kWholeShareId;
        if (s.text == kGroupShare)
            return kGroupShareId;
        return ids.value({s.text, s.value});
    };
    // Each input row yields exactly one owners entry at the same index, so callers can match
    // results to rows by position.
    for (size_t i = 0; i < shares.size(); ++i) {
        if (!readable[i]) {
            out.owners.push_back({0, kWholeShareId});
            out.withoutShare.push_back(static_cast<int>(i));
            continue;
        }
        out.owners.push_back({idOf(shares[i].first), idOf(shares[i].second)});
    }
    return out;
}

std::pair<QString, QString> splitStaffName(const QString& name)
{
    const QString t = name.trimmed();
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    // "ALİ VELİ KAYA" gives "ALİ" and "VELİ KAYA". A one-word name gives an empty first name.
    if (space < 0)
        return {QString(), t};
    return {t.left(space), t.mid(space + 1).trimmed()};
}

QString joinParts(const QStringList& parts)
{
    QStringList kept;
    // Parts are trimmed both for the emptiness test and in the result, so "  A " and "" give "A".
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QLatin1Char(' '));
}

std::pair<QString, QString> wrapDeclaration(const QString& text, int limit)
{
    if (text.size() <= limit)
        return {text, QString()};
    // Example with limit 10 and "ab cd ef gh" (11 characters): half is 6, and the breaks end at 2,
    // 5 and 8. So best is 5, and the parts are "ab cd" and "ef gh".
    const qsizetype half = (text.size() + 1) / 2;
    // Break positions outside quotes: the part ends before a space, or after a comma.
    qsizetype best = -1, firstAfter = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // An unmatched quote leaves the rest of the text quoted, so no break after it is used.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != QLatin1Char(' ') && c != QLatin1Char(',')))
            continue;
        // A comma stays with the first part. A space lands at the start of the second part and is
        // removed by the trim.
        const qsizetype end = c == QLatin1Char(',') ? i + 1 : i;
        if (end <= half)
            best = end;
        else if (firstAfter < 0)
            firstAfter = end;
    }
    // best must be above 0, so a break at the very start falls back to the first break after half.
    // A cut at the end, such as from a trailing comma, leaves the text whole.
    const qsizetype cut = best > 0 ? best : firstAfter;
    if (cut <= 0 || cut >= text.size())
        return {text, QString()};
    return {text.left(cut).trimmed(), text.mid(cut).trimmed()};
}

} // namespace orv::importer::etak
