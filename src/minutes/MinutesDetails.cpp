/*
 * Helpers the details screen calls on the data module's datasets. inheritanceSamples returns fixed
 * sample texts, which applyInheritanceSample writes into the BELGE column. takeDeathDate copies
 * the chosen person's stored death date into the pending OLU row. saveDetailRecord posts a panel's
 * row and, for Olu, also writes the death date to the Kisi dataset. Each returns false at the
 * first step it cannot complete.
 */
#include "minutes/MinutesDetails.h"

#include "common/Dates.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DataModule.h"

namespace orv::minutes {

QStringList inheritanceSamples(const QString& kind)
{
    if (kind == QLatin1String("Intikal_Istirak"))
        return {QStringLiteral("............ Hukuk Mahkemesi'nden verilme .............. tarih ve \n"
                               ".......... sayılı veraset belgesine"),
                QStringLiteral("Vukuatlı nüfus kaydı ve/veya köy nüfus defterindeki bilgiler \n"
                               "ile muhtar ve bilirkişilerin müşterek beyan ve ifadelerine")};
    if (kind == QLatin1String("Intikal_Musterek"))
        return {QStringLiteral("adları geçen mirasçılar tarafından ibraz edilen, tutanağa ekli ....... tarihli \n"
                               "sözleşmeye istinaden ....... tarihinde kanuni ehliyete haiz olarak"),
                QStringLiteral("mirasçıların tamamının bizzat teknisyenliğimiz huzurundaki beyan ve \n"
                               "talepleri ile adları geçen mirasçıların tamamının kanuni ehliyete haiz olarak \n"
                               "...... tarihinde")};
    if (kind == QLatin1String("Intikal_Taksim"))
        return {QStringLiteral("....., ......, ..... mevkilerinde henüz sınırlandırılması ve tespiti \n"
                               "yapılmayan taşınmaz malları ve ..... miktarında menkul mal")};
    return {};
}

bool applyInheritanceSample(db::TFrmDm& dm, const QString& datasetName, const QString& text)
{
    db::Dataset* d = dm.dataset(datasetName);
    // Nothing is written unless the target dataset is open and a current parcel exists.
    if (!d || !d->isActive() || !dm.Parsel().isActive() || dm.Parsel().isEmpty())
        return false;
    if (!d->isEditing()) {
        // An empty dataset gets a new row; otherwise the current row is edited. A row already in
        // edit or insert is written in place.
        const bool started = d->isEmpty() ? d->append() : d->edit();
        if (!started)
            return false;
    }
    return d->setValue(QStringLiteral("BELGE"), text);
}

bool takeDeathDate(db::TFrmDm& dm)
{
    db::Dataset* olu = dm.dataset(QStringLiteral("Olu"));
    if (!olu || !olu->isActive() || olu->currentRow() < 0)
        return false;
    const QVariant person = olu->value(QStringLiteral("KISI_ID"));
    // A null or invalid person id stops here, before any query.
    if (person.isNull() || !person.isValid())
        return false;
    // The date is read from KISI by SQL, not from the Kisi dataset, and converted with
    // dates::fromStored. An unset or unreadable date gives an invalid QDate, and nothing is
    // copied.
    const QDate death =
        dates::fromStored(dm.Conn().scalar(QStringLiteral("SELECT OLM_TRH FROM KISI WHERE KISI_ID = ?"), {person}));
    if (!death.isValid())
        return false;
    if (!olu->isEditing() && !olu->edit())
        return false;
    return olu->setValue(QStringLiteral("OLUM_TRH"), death);
}

bool saveDetailRecord(db::TFrmDm& dm, const QString& datasetName)
{
    db::Dataset* d = dm.dataset(datasetName);
    if (!d || !d->isEditing())
        return false;
    const bool undocumented = datasetName.compare(QLatin1String("Belgesiz"), Qt::CaseInsensitive) == 0;
    const bool deceased = datasetName.compare(QLatin1String("Olu"), Qt::CaseInsensitive) == 0;
    // A Belgesiz row whose PAY is zero or empty is set to 1 before posting.
    if (undocumented && d->value(QStringLiteral("PAY")).toLongLong() == 0)
        d->setValue(QStringLiteral("PAY"), 1);
    // Person and death date are captured before the post, so the values written to KISI are those
    // of the row just posted.
    const QVariant person = d->value(QStringLiteral("KISI_ID"));
    const QVariant death = deceased ? d->value(QStringLiteral("OLUM_TRH")) : QVariant();
    if (d->post() != db::PostResult::Posted)
        return false;
    // The person record carries the death date too, so every list and minutes shows it.
    if (deceased && !person.isNull() && dates::fromStored(death).isValid()) {
        db::Dataset& kisi = dm.Kisi();
        // KISI is updated only when its dataset can leave edit mode and the person is found. Its
        // post result is not checked, so the method still returns true when that post fails.
        if (kisi.checkBrowseMode() && kisi.locate(QStringLiteral("KISI_ID"), person)) {
            kisi.setValue(QStringLiteral("OLM_TRH"), death);
            kisi.post();
        }
    }
    return true;
}

} // namespace orv::minutes
