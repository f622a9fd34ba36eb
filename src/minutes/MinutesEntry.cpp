/*
 * Implements the minutes-entry screen's rules as free functions over the data module's datasets.
 * Most of them read and write the current row of the parcel dataset, which is the state they
 * share. Person lookups go through the RPKISI query, reopened with a new PRM on each call. Its
 * three words feed both the shown description and the usage declaration kept in the Haklar
 * dataset's BEYANLAR rows. A declaration is added only after the parcel post succeeds, and removed
 * only after clearing KULLANICI has posted. Fee functions read the rates from the connection on
 * each call and write their results into the parcel row.
 */
#include "minutes/MinutesEntry.h"

#include "controls/BulkFees.h"
#include "db/Dataset.h"
#include "db/DataModule.h"

#include <QStringList>

namespace orv::minutes {

namespace {

const QString kKullanici = QStringLiteral("KULLANICI");
const QString kBeyanlar = QStringLiteral("BEYANLAR");

// A null or non-numeric field value converts to 0, which the callers treat as "not set".
qint64 idOf(const db::Dataset& ds, const QString& field)
{
    return ds.value(field).toLongLong();
}

// NotEditing counts as success, so a parcel with no pending edit passes the same check as one
// whose post went through.
bool posted(db::PostResult r)
{
    return r == db::PostResult::Posted || r == db::PostResult::NotEditing;
}

// Goes through personWords, so an id of 0 or below gives empty words and thus an empty
// declaration.
QString declarationOf(db::TFrmDm& dm, qint64 kisiId)
{
    const PersonWords w = personWords(dm, kisiId);
    return usageDeclaration(w.fatherName, w.kinship, w.name);
}

} // namespace

QString usageDeclaration(const QString& fatherName, const QString& kinship, const QString& name)
{
    // The father name alone may be blank: fatherName "", kinship "K", name "N" gives "K N
    // kullanımındadır.".
    if (name.trimmed().isEmpty() || kinship.trimmed().isEmpty())
        return {};
    PersonWords w{fatherName.trimmed(), kinship.trimmed(), name.trimmed()};
    return w.description() + QStringLiteral(" kullanımındadır.");
}

QString PersonWords::description() const
{
    QStringList parts;
    // Each part is trimmed again and blanks are dropped, so {" A ", "", "B"} gives "A B" with no
    // doubled space.
    for (const QString& p : {fatherName.trimmed(), kinship.trimmed(), name.trimmed()})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char(' '));
}

PersonWords personWords(db::TFrmDm& dm, qint64 kisiId)
{
    PersonWords w;
    // Skips the query for ids of zero or below, such as the 0 that removeParcelUser writes into
    // KULLANICI.
    if (kisiId <= 0)
        return w;
    db::Dataset& q = dm.ds(QStringLiteral("RPKISI"));
    // Closed before the parameter is set so that open re-runs the query for the new id; the
    // dataset is shared through the data module, so its earlier result is replaced.
    q.close();
    q.setParam(QStringLiteral("PRM"), kisiId);
    q.open();
    // With no matching row, all three words stay empty.
    if (!q.isEmpty()) {
        w.fatherName = q.value(QStringLiteral("BABAAD")).toString();
        w.kinship = q.value(QStringLiteral("YAKINLIK")).toString();
        w.name = q.value(QStringLiteral("KISI")).toString();
    }
    return w;
}

DefaultsOutcome applyOfficialDefaults(db::TFrmDm& dm, AppState& state)
{
    // The sort order is reset on every call, even when no default is written.
    state.parcelSortOrder = QStringLiteral("ADA,PARSEL");
    db::Dataset& parsel = dm.Parsel();
    db::Dataset& kadTek = dm.ds(QStringLiteral("Kad_Tek"));
    const bool hasParcel = parsel.isActive() && !parsel.isEmpty();
    DefaultsOutcome outcome = DefaultsOutcome::Applied;
    // Missing technicians are reported as ConstantsMissing, but the headman and expert defaults
    // below still run when there is a parcel.
    if (!kadTek.isActive() || kadTek.isEmpty()) {
        outcome = DefaultsOutcome::ConstantsMissing;
    } else if (hasParcel && idOf(parsel, QStringLiteral("KAD_TEK1")) == 0) {
        kadTek.first();
        parsel.setValue(QStringLiteral("KAD_TEK1"), kadTek.value(QStringLiteral("KISI_ID")));
        kadTek.next();
        if (!kadTek.eof() && idOf(parsel, QStringLiteral("KAD_TEK2")) == 0)
            parsel.setValue(QStringLiteral("KAD_TEK2"), kadTek.value(QStringLiteral("KISI_ID")));
    }
    // Without a current parcel row there is nothing to write the remaining defaults into.
    if (!hasParcel)
        return outcome;
    db::Dataset& muhtar = dm.ds(QStringLiteral("Muhtar"));
    // Takes the Muhtar dataset's current row, not its first.
    if (muhtar.isActive() && !muhtar.isEmpty() && idOf(parsel, QStringLiteral("MUHTAR")) == 0)
        parsel.setValue(QStringLiteral("MUHTAR"), muhtar.value(QStringLiteral("KISI_ID")));
    db::Dataset& bk = dm.ds(QStringLiteral("Bilirkisi"));
    // Only BKISI1 is checked; BKISI2 and BKISI3 are overwritten together with it.
    if (bk.isActive() && !bk.isEmpty() && idOf(parsel, QStringLiteral("BKISI1")) == 0) {
        bk.first();
        for (int i = 1; i <= 3; ++i) {
            parsel.setValue(QStringLiteral("BKISI%1").arg(i), bk.value(QStringLiteral("KISI_ID")));
            // Advances only while a later row exists, so with two expert rows BKISI1 and BKISI2
            // take rows one and two and BKISI3 repeats row two.
            if (bk.recNo() < bk.recordCount())
                bk.next();
        }
    }
    return outcome;
}

double feeRate(db::TFrmDm& dm, bool titled, bool ownerPresent)
{
    // The rates are read from the connection on every call, so a changed constants row takes
    // effect at once.
    return controls::readFeeRates(dm.Conn()).rateFor(titled, ownerPresent);
}

void applyRateChoice(db::TFrmDm& dm)
{
    db::Dataset& p = dm.Parsel();
    if (!p.isActive() || p.isEmpty())
        return;
    const double rate =
        feeRate(dm, p.value(QStringLiteral("TAPULU")).toBool(), p.value(QStringLiteral("HAZIR_BULUNAN")).toBool());
    // Left as a pending edit; nothing is posted here.
    p.setValue(QStringLiteral("HARC_ORANI"), rate);
}

void applyExemption(db::TFrmDm& dm)
{
    db::Dataset& p = dm.Parsel();
    if (!p.isActive() || p.isEmpty())
        return;
    p.setValue(QStringLiteral("TUTAR"), 0.0);
    // Posts at once, unlike applyRateChoice; the post's result is not passed back to the caller.
    p.post();
}

bool calculateFee(db::TFrmDm& dm)
{
    db::Dataset& p = dm.Parsel();
    if (!p.isActive() || p.isEmpty())
        return false;
    // A pending edit is posted first, so the values read below are the stored ones; a refused post
    // stops before any fee field changes.
    if (p.isEditing() && !posted(p.post()))
        return false;
    const QVariant unit = p.value(QStringLiteral("BIRIM_M2"));
    // A null, blank or zero unit value returns false, after any pending edit has already been
    // posted.
    if (unit.isNull() || unit.toString().trimmed().isEmpty() || unit.toDouble() == 0)
        return false;
    // Read once, so the rate and the minimum fee come from the same read.
    const controls::FeeRates rates = controls::readFeeRates(dm.Conn());
    const bool exempt = p.value(QStringLiteral("MUAF")).toBool();
    const double rate =
        rates.rateFor(p.value(QStringLiteral("TAPULU")).toBool(), p.value(QStringLiteral("HAZIR_BULUNAN")).toBool());
    const controls::SingleFeeResult r =
        controls::singleParcelFee(p.value(QStringLiteral("YUZOLCUM")).toDouble(),
                                  p.value(QStringLiteral("BINA_DEGERI")).toDouble(), unit.toDouble(), rate, exempt,
                                  rates.minHarc);
    p.setValue(QStringLiteral("HARC_ORANI"), rate);
    p.setValue(QStringLiteral("HARCA_ESAS_DEGER"), r.base);
    // Exempt parcels get 0 even though singleParcelFee also receives the exempt flag; the rate and
    // base are still written.
    p.setValue(QStringLiteral("TUTAR"), exempt ? 0.0 : r.amount);
    return posted(p.post());
}

UserSaveResult saveParcelUser(db::TFrmDm& dm)
{
    UserSaveResult result;
    db::Dataset& p = dm.Parsel();
    if (!p.isActive() || p.isEmpty())
        return result;
    // The description is filled before the edit checks, so the caller gets it even when nothing is
    // saved.
    const qint64 user = idOf(p, kKullanici);
    const PersonWords words = personWords(dm, user);
    result.description = words.description();
    if (!p.isEditing())
        return result;
    // Only Posted counts here; NotEditing cannot occur after the isEditing check above.
    if (p.post() != db::PostResult::Posted)
        return result;
    const QString text = usageDeclaration(words.fatherName, words.kinship, words.name);
    if (text.isEmpty())
        return result;
    db::Dataset& haklar = dm.ds(QStringLiteral("Haklar"));
    if (!haklar.isActive())
        return result;
    // An existing row with exactly this text means no second row is added.
    if (haklar.findRow({kBeyanlar}, {text}) >= 0)
        return result;
    if (!haklar.append())
        return result;
    haklar.setValue(kBeyanlar, text);
    // On a refused post the appended row is cancelled, so no blank row stays in Haklar.
    if (haklar.post() == db::PostResult::Posted)
        result.declarationAdded = true;
    else if (haklar.isEditing())
        haklar.cancel();
    return result;
}

bool removeParcelUser(db::TFrmDm& dm)
{
    db::Dataset& p = dm.Parsel();
    if (!p.isActive() || p.isEmpty())
        return false;
    // Built before KULLANICI is cleared, because afterwards the user id is gone.
    const QString text = declarationOf(dm, idOf(p, kKullanici));
    p.setValue(kKullanici, 0);
    if (!posted(p.post())) {
        // The parcel kept its user, so its declaration stays too.
        if (p.isEditing())
            p.cancel();
        return false;
    }
    // With no declaration there is nothing to delete; the cleared user still counts as success.
    if (text.isEmpty())
        return true;
    db::Dataset& haklar = dm.ds(QStringLiteral("Haklar"));
    // Only the first row whose BEYANLAR equals the text is located and removed.
    if (haklar.isActive() && haklar.locate(kBeyanlar, text))
        haklar.remove();
    return true;
}

bool findParcel(db::Dataset& parsel, int ada, int parselNo)
{
    if (!parsel.isActive())
        return false;
    const int row = parsel.findRow({QStringLiteral("ADA"), QStringLiteral("PARSEL")}, {ada, parselNo});
    // With no match, the current row is left where it was.
    if (row < 0)
        return false;
    return parsel.moveTo(row);
}

QString sortOrderForField(const QString& field)
{
    // Compared case-insensitively; a field with no mapping is returned in its original case.
    const QString f = field.toUpper();
    if (f == QLatin1String("NITELIKAD"))
        return QStringLiteral("NITELIK");
    if (f == QLatin1String("SOKAKAD"))
        return QStringLiteral("SOKAK_MEVKI");
    if (f == QLatin1String("TESPITAD"))
        return QStringLiteral("TESPIT");
    if (f == QLatin1String("EDINIMAD"))
        return QStringLiteral("EDINIM");
    // A click on the block column sorts by parcel within each block.
    if (f == QLatin1String("ADA"))
        return QStringLiteral("ADA,PARSEL");
    return field;
}

QString sortMarkField(const QString& indexFieldNames)
{
    // Only the first field counts, and any direction word after a space is dropped: "sokak_mevki
    // desc,ADA" gives "SOKAK_MEVKI" and then "SOKAKAD"; an unmapped field is returned upper-cased.
    const QString first = indexFieldNames.section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 0, 0).trimmed().toUpper();
    if (first == QLatin1String("NITELIK"))
        return QStringLiteral("NITELIKAD");
    if (first == QLatin1String("SOKAK_MEVKI"))
        return QStringLiteral("SOKAKAD");
    if (first == QLatin1String("TESPIT"))
        return QStringLiteral("TESPITAD");
    if (first == QLatin1String("EDINIM"))
        return QStringLiteral("EDINIMAD");
    return first;
}

} // namespace orv::minutes
