/*
 * Composes a parcel's encumbrance line from its rights and pledge rows. The helpers turn numbers
 * into general format, stored dates into display text, and append only the non-empty right texts,
 * each followed by a comma. Each of the four parts starts as its heading, grows as rows are added,
 * and is blanked at the end if nothing was added.
 */
#include "posting/EncumbranceText.h"

#include "common/Dates.h"
#include "common/NumberFormat.h"

namespace orv::posting {
namespace {

QString numberText(const QVariant& v)
{
    // A null or invalid value gives an empty piece, which still leaves its separators in place.
    if (v.isNull() || !v.isValid())
        return {};
    // Numeric text such as "12.5" is reformatted like a number; text that does not parse is
    // returned unchanged.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? numbers::formatGeneral(d) : v.toString();
    }
    return numbers::formatGeneral(v.toDouble());
}

QString dateText(const QVariant& v)
{
    return dates::format(dates::fromStored(v));
}

void appendPiece(QString& part, const QString& value)
{
    // Empty texts add nothing at all; for example, serh values "a", "" and "b" give "Serhler: a,
    // b,".
    if (!value.isEmpty())
        part += QLatin1Char(' ') + value + QLatin1Char(',');
}

} // namespace

QString composeEncumbranceText(const std::vector<RightsEntry>& rights, const std::vector<PledgeEntry>& pledges)
{
    const QString serhHead = QStringLiteral("Serhler:");
    const QString hakHead = QStringLiteral("Haklar:");
    const QString beyanHead = QStringLiteral("Beyanlar:");
    const QString rehinHead = QStringLiteral("Rehinler:");
    QString serh = serhHead, hak = hakHead, beyan = beyanHead, rehin = rehinHead;
    for (const RightsEntry& r : rights) {
        appendPiece(serh, r.serh);
        appendPiece(hak, r.haklar);
        appendPiece(beyan, r.beyanlar);
    }
    const QChar dash = QLatin1Char('-');
    const QChar comma = QLatin1Char(',');
    for (const PledgeEntry& p : pledges) {
        // Each pledge adds a leading blank, then letter-area-name with dashes, then debt,
        // interest, rank, term, date, number and remarks separated by commas, with no trailing
        // comma.
        rehin += QLatin1Char(' ') + p.harf + dash + p.rehinMah + dash + p.pledgeeAd + QLatin1Char(' ') + p.pledgeeSoyad +
                 dash + numberText(p.borc) + comma + numberText(p.faiz) + comma + numberText(p.derece) + comma +
                 p.muddet + comma + dateText(p.kayitTrh) + comma + numberText(p.kayitNo) + comma + p.dusunceler;
    }
    // A part that still equals its heading received nothing and is cleared, while the blanks
    // joining the parts remain.
    if (serh == serhHead)
        serh.clear();
    if (hak == hakHead)
        hak.clear();
    if (beyan == beyanHead)
        beyan.clear();
    if (rehin == rehinHead)
        rehin.clear();
    const QChar blank = QLatin1Char(' ');
    return serh + blank + hak + blank + beyan + blank + rehin;
}

} // namespace orv::posting
