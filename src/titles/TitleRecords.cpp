/*
 * Finds and applies title records to the current parcel. The two filters build row predicates that
 * compare trimmed text in the Tapu_Uyg dataset. applyTitleRecord checks the current parcel and the
 * record's applied flag, then reads the record's values and its TAPU_HAKLAR and TAPU_REHINLER rows
 * up front. Inside one transaction it appends a copy of each to the Tapulu, Haklar and Rehinler
 * datasets through copyRow and postOrThrow, then marks the TAPU_GELEN rows applied. Any exception
 * refreshes the three target datasets and gives a Failed result with zero counts.
 */
#include "titles/TitleRecords.h"

#include "db/Connection.h"
#include "db/DataModule.h"
#include "db/Statement.h"
#include "db/rules/RuleSql.h"

#include <stdexcept>

namespace orv::titles {
namespace {

// Null and blank values both give an empty string, so a NULL field compares equal to an empty or
// all-space one.
QString trimmedText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Posts the dataset's pending row; raises when the row was not written (refused, discarded).
void postOrThrow(db::Dataset& d)
{
    // NotEditing means the dataset had no pending row, so there is nothing to cancel. Any other
    // failed result cancels the pending row before the throw, so the dataset does not stay in
    // insert state.
    const db::PostResult r = d.post();
    if (r != db::PostResult::Posted) {
        if (r != db::PostResult::NotEditing)
            d.cancel();
        throw std::runtime_error("Kayıt yazılamadı.");
    }
}

// Appends one row, sets PARSEL_ID to the target parcel, then sets fields[i] to values[i] in order.
// When values is shorter than fields, the missing entries become invalid QVariants. Fields that
// are not listed keep whatever append gave them.
void copyRow(db::Dataset& target, const QVariant& parcelId, const QStringList& fields, const QVariantList& values)
{
    if (!target.append())
        throw std::runtime_error("Kayıt eklenemedi.");
    target.setValue(QStringLiteral("PARSEL_ID"), parcelId);
    for (int i = 0; i < fields.size(); ++i)
        target.setValue(fields[i], values.value(i));
    postOrThrow(target);
}

} // namespace

db::Dataset::RowPredicate ownerFilter(const QVariant& personId)
{
    // The id is compared as trimmed text, so an id of 42 matches a KISI_ID stored as "42" or " 42
    // ". A null id matches rows whose KISI_ID is null or blank.
    const QString wanted = trimmedText(personId);
    return [wanted](const db::Dataset& d, int row) {
        return trimmedText(d.value(row, QStringLiteral("KISI_ID"))) == wanted;
    };
}

std::optional<db::Dataset::RowPredicate> referenceFilter(const QString& cilt, const QString& sahife, const QString& sira)
{
    const QString c = cilt.trimmed(), s = sahife.trimmed(), r = sira.trimmed();
    // All three parts are required. The comparison is exact text, so "7" does not match "07".
    if (c.isEmpty() || s.isEmpty() || r.isEmpty())
        return std::nullopt;
    return db::Dataset::RowPredicate([c, s, r](const db::Dataset& d, int row) {
        return trimmedText(d.value(row, QStringLiteral("ZABIT_CILT"))) == c &&
               trimmedText(d.value(row, QStringLiteral("ZABIT_SAHIFE"))) == s &&
               trimmedText(d.value(row, QStringLiteral("SIRA"))) == r;
    });
}

ApplyResult applyTitleRecord(db::TFrmDm& dm, Messenger& messenger)
{
    ApplyResult result;
    db::Dataset& records = dm.ds(QStringLiteral("Tapu_Uyg"));
    // An inactive or empty Tapu_Uyg returns the default result, NoRecord, and shows no message.
    if (!records.isActive() || records.isEmpty())
        return result;
    db::Dataset& parsel = dm.Parsel();
    db::Connection& c = dm.Conn();
    // Without an active, non-empty Parsel the id stays invalid, and the lock message is shown just
    // as for a locked parcel.
    const QVariant parcelId = parsel.isActive() && !parsel.isEmpty() ? parsel.value(QStringLiteral("ID")) : QVariant();
    if (!parcelId.isValid() || parcelId.isNull() || db::rules::parcelLocked(c, parcelId)) {
        messenger.error(db::rules::lockMessage());
        result.outcome = ApplyOutcome::Locked;
        return result;
    }
    // Only an already applied record triggers the question; answering yes copies it once more.
    if (db::rules::isSet(records.value(QStringLiteral("UYGULANDI"))) && !messenger.ask(reapplyQuestion())) {
        result.outcome = ApplyOutcome::Declined;
        return result;
    }
    const QVariant recordId = records.value(QStringLiteral("ID"));
    static const QStringList titleFields = {QStringLiteral("KISI_ID"),      QStringLiteral("MEVKI"),
                                            QStringLiteral("TARIH"),        QStringLiteral("SIRA"),
                                            QStringLiteral("ZABIT_CILT"),   QStringLiteral("ZABIT_SAHIFE"),
                                            QStringLiteral("KAYITMIKTARI"), QStringLiteral("CALISMA_CILT"),
                                            QStringLiteral("CALISMA_SAHIFE")};
    static const QStringList rightFields = {QStringLiteral("SERH"), QStringLiteral("HAKLAR"), QStringLiteral("BEYANLAR")};
    static const QStringList pledgeFields = {
        QStringLiteral("HARF"),     QStringLiteral("REHIN_MAH"), QStringLiteral("KISI_ID"),   QStringLiteral("BORC"),
        QStringLiteral("FAIZ"),     QStringLiteral("DERECE"),    QStringLiteral("MUDDET"),    QStringLiteral("KAYIT_TRH"),
        QStringLiteral("KAYIT_NO"), QStringLiteral("DUSUNCELER")};
    // The record's values and its reference (volume, page, order and date) are read once from the
    // current Tapu_Uyg row; the reference is bound to the UPDATE below.
    QVariantList titleValues;
    for (const QString& f : titleFields)
        titleValues << records.value(f);
    const QVariantList reference = {records.value(QStringLiteral("ZABIT_CILT")), records.value(QStringLiteral("ZABIT_SAHIFE")),
                                    records.value(QStringLiteral("SIRA")), records.value(QStringLiteral("TARIH"))};
    // Reads every child row of the record in ID order, one QVariantList per row in the given field
    // order. For the rights this runs SELECT SERH, HAKLAR, BEYANLAR FROM TAPU_HAKLAR WHERE TAPU_ID
    // = ? ORDER BY ID.
    auto rowsOf = [&](const QString& table, const QStringList& fields) {
        QList<QVariantList> out;
        c.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE TAPU_ID = ? ORDER BY ID").arg(fields.join(QStringLiteral(", ")), table),
                  {recordId}, [&](db::Statement& s) {
                      QVariantList r;
                      for (int i = 0; i < fields.size(); ++i)
                          r << s.value(i);
                      out << r;
                  });
        return out;
    };
    const QList<QVariantList> rights = rowsOf(QStringLiteral("TAPU_HAKLAR"), rightFields);
    const QList<QVariantList> pledges = rowsOf(QStringLiteral("TAPU_REHINLER"), pledgeFields);

    db::Dataset& tapulu = dm.ds(QStringLiteral("Tapulu"));
    db::Dataset& haklar = dm.ds(QStringLiteral("Haklar"));
    db::Dataset& rehinler = dm.ds(QStringLiteral("Rehinler"));
    // The target datasets must be open before append; any that are already open are left as they
    // are.
    for (db::Dataset* d : {&tapulu, &haklar, &rehinler})
        if (!d->isActive())
            d->open();
    try {
        // A throw before commit leaves tx uncommitted. The copies go through the datasets rather
        // than plain SQL so that their record rules run.
        db::Transaction tx(c);
        copyRow(tapulu, parcelId, titleFields, titleValues);
        for (const QVariantList& r : rights) {
            copyRow(haklar, parcelId, rightFields, r);
            ++result.rights;
        }
        for (const QVariantList& r : pledges) {
            copyRow(rehinler, parcelId, pledgeFields, r);
            ++result.pledges;
        }
        // The record and its other owner rows (same book reference and date) are applied; a NULL
        // matches a NULL.
        result.marked = c.execute(
            QStringLiteral("UPDATE TAPU_GELEN SET UYGULANDI = 1 WHERE ID = ? OR (ZABIT_CILT IS ? AND ZABIT_SAHIFE IS ? "
                           "AND SIRA IS ? AND TARIH IS ?)"),
            QVariantList{recordId} + reference);
        tx.commit();
    } catch (const std::exception& e) {
        // Each target dataset is read again from the database, so it no longer shows rows added
        // inside the abandoned transaction.
        for (db::Dataset* d : {&tapulu, &haklar, &rehinler})
            d->refresh();
        const QString why = QString::fromUtf8(e.what());
        // The post-failure text is not shown again; any other error, such as an engine error, is
        // passed to the messenger.
        if (why != QLatin1String("Kayıt yazılamadı."))
            messenger.error(why);
        result.outcome = ApplyOutcome::Failed;
        // Counts made before the failure are reset because their rows were not kept.
        result.marked = result.rights = result.pledges = 0;
        return result;
    }
    // Tapu_Uyg is read again so the grid shows the new UYGULANDI flag. The previous row index is
    // restored only if it still exists: with index 5 and only 5 rows left, the dataset stays where
    // refresh put it.
    const int at = records.currentRow();
    records.refresh();
    if (at >= 0 && at < records.recordCount())
        records.moveTo(at);
    result.outcome = ApplyOutcome::Applied;
    return result;
}

} // namespace orv::titles
