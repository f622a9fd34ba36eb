/*
 * Turns a share text such as "3/16" into its numeric value, and rewrites the stored values of the
 * KOD_PAY fraction rows. shareValue splits the text at its first slash and hands each side to
 * readPart. recomputeShareValues reads every row whose text contains a slash and runs each text
 * through shareValue. It writes back only the values that differ, and it collects unreadable texts
 * instead of stopping.
 */
#include "db/rules/ShareValues.h"

#include "common/NumberFormat.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"

#include <cmath>
#include <vector>

namespace orv::db::rules {

namespace {

// Only digits, commas and dots are accepted after trimming, so "-1", "1e3" and "2/3" are refused
// before numbers::parse sees them. An empty side or a non-finite result also fails.
bool readPart(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false; // no signs, exponents or words
    bool ok = false;
    out = numbers::parse(t, &ok);
    return ok && std::isfinite(out);
}

} // namespace

ShareValue shareValue(const QString& text)
{
    // Only the first slash splits the text. With "1/2/3" the denominator text is "2/3", which
    // readPart refuses, so the whole text is Invalid.
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    double num = 0, den = 0;
    // A zero denominator makes the text Invalid, so "1/0" never yields an infinite value.
    if (!readPart(text.left(slash), num) || !readPart(text.mid(slash + 1), den) || den == 0.0)
        return {ShareValue::Kind::Invalid, 0.0};
    return {ShareValue::Kind::Value, rounding::roundHalfEven(num / den, 10)};
}

QString invalidShareMessage(const QString& text)
{
    return QStringLiteral("Pay oranı okunamadı: \"%1\". Pay, pay/payda biçiminde sıfırdan farklı bir payda ile "
                          "yazılmalıdır (örneğin 1/2 ya da 3/16).")
        .arg(text);
}

ShareWalkResult recomputeShareValues(Connection& connection)
{
    struct Row {
        qint64 id;
        QString text;
        QVariant stored;
    };
    // All rows are read before any update, so no UPDATE runs while the SELECT over the same table
    // is still stepping.
    std::vector<Row> rows;
    connection.forEach(QStringLiteral("SELECT ID, ADI, DEGER FROM KOD_PAY WHERE ADI LIKE '%/%' ORDER BY ID"), {},
                       [&](Statement& st) {
                           rows.push_back({st.value(0).toLongLong(), st.value(1).toString(), st.value(2)});
                       });
    ShareWalkResult result;
    Transaction tx(connection);
    for (const Row& r : rows) {
        const ShareValue v = shareValue(r.text);
        if (v.kind == ShareValue::Kind::Invalid) {
            if (!result.badTexts.contains(r.text))
                result.badTexts << r.text;
            continue;
        }
        if (v.kind != ShareValue::Kind::Value)
            continue;
        // A null stored value is always written. A stored value exactly equal to the rounded
        // result is left alone and is not counted in updated.
        if (!r.stored.isNull() && r.stored.toDouble() == v.value)
            continue;
        connection.execute(QStringLiteral("UPDATE KOD_PAY SET DEGER = ? WHERE ID = ?"), {v.value, r.id});
        ++result.updated;
    }
    tx.commit();
    return result;
}

} // namespace orv::db::rules
