/*
 * These are bulk edits to the PARSEL and HAKLAR tables. Each apply* function builds parameterised
 * SQL, runs it inside one Transaction and returns counts. It can be called directly, without a
 * user interface. runBulkLocalityNature, runBulkDeclaration and runOfficials wrap the matching
 * apply function. Each one checks its input, asks for confirmation through Messenger, and turns a
 * DbError into an error message. The finalisation date has only an apply function and no run
 * wrapper.
 */
#include "persons/BulkRecords.h"
#include "db/TypedInput.h"

#include "common/Dates.h"
#include "common/Messenger.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QStringList>

#include <cmath>

namespace orv::persons {

using db::DbError;
using db::Statement;
using db::Transaction;

// This returns 0 without touching the database when there are no blocks or nothing to set. The
// parameters follow the placeholder order: the SET values first, then the blocks. For example, a
// locality only with blocks {12, 15} gives "UPDATE PARSEL SET SOKAK_MEVKI = ? WHERE ADA IN (?,?)"
// with [locality, 12, 15].
int applyBulkLocalityNature(db::Connection& c, const BulkLocalityNature& run)
{
    if (run.blocks.isEmpty() || (!run.locality && !run.nature))
        return 0;
    QStringList sets;
    QVariantList params;
    if (run.locality) {
        sets << QStringLiteral("SOKAK_MEVKI = ?");
        params << *run.locality;
    }
    if (run.nature) {
        sets << QStringLiteral("NITELIK = ?");
        params << *run.nature;
    }
    // One placeholder per block: the statement text only ever carries question marks.
    QStringList marks;
    for (qlonglong b : run.blocks) {
        marks << QStringLiteral("?");
        params << b;
    }
    // Commit is reached only after execute returns; if execute throws, the commit is skipped.
    Transaction tx(c);
    const int n = c.execute(QStringLiteral("UPDATE PARSEL SET %1 WHERE ADA IN (%2)").arg(sets.join(QStringLiteral(", ")), marks.join(QLatin1Char(','))),
                            params);
    tx.commit();
    return n;
}

// Every refusal, cancel or database error returns -1. A successful run returns the count from
// apply, so a run that matched no parcel returns 0.
int runBulkLocalityNature(db::Connection& c, Messenger& messenger, const BulkLocalityNature& run)
{
    if (run.blocks.isEmpty()) {
        messenger.error(QStringLiteral("Lütfen güncellenecek adaları işaretleyiniz!!!"));
        return -1;
    }
    if (!run.locality && !run.nature) {
        messenger.error(QStringLiteral("Lütfen Mevkii veya Nitelik seçiniz!!!"));
        return -1;
    }
    // A field that is chosen but holds an invalid or null QVariant is refused; it would otherwise
    // write NULL into every matching parcel.
    if ((run.locality && (!run.locality->isValid() || run.locality->isNull())) ||
        (run.nature && (!run.nature->isValid() || run.nature->isNull()))) {
        messenger.error(QStringLiteral("Lütfen işaretlediğiniz Mevkii/Nitelik için bir değer seçiniz!!!"));
        return -1;
    }
    if (!messenger.ask(QStringLiteral("Seçilen Adalarda Nitelik/Mevkii Bilgileri Değiştirilecek. Onaylıyor musunuz!!!"))) {
        messenger.info(QStringLiteral("İşlem İptal Edildi.!!!"));
        return -1;
    }
    int n = 0;
    try {
        n = applyBulkLocalityNature(c, run);
    } catch (const DbError& e) {
        messenger.error(QStringLiteral("Güncelleme yapılamadı, hiçbir kayıt değiştirilmedi: %1").arg(e.message()));
        return -1;
    }
    messenger.info(QStringLiteral("Güncelleme İşlemi Tamamladı."));
    return n;
}

QString defaultDeclarationText() { return QStringLiteral("5403 Sayılı Yasanın 8.maddesine tabidir."); }

// This returns nullopt both when parseTyped reports a failure and when it yields a null value;
// callers treat either as "not a number".
std::optional<double> parseMaximumArea(const QString& text)
{
    const db::TypedInput r = db::parseTyped(text, QStringLiteral("DOUBLE"), QStringLiteral("Maksimum Parsel Alanı"));
    if (!r.ok || r.value.isNull())
        return std::nullopt;
    return r.value.toDouble();
}

// The UPDATE must run before the INSERT. Once a parcel's empty row is filled, NOT EXISTS removes
// that parcel from the INSERT, so only parcels with no empty row get a new row. The comparison is
// strict, so a parcel whose area equals the maximum is left out. Both statements bind text,
// nature, area and text in that order.
DeclarationResult applyBulkDeclaration(db::Connection& c, const QVariant& natureId, double maximumArea, const QString& text)
{
    DeclarationResult r;
    // Parcels that already carry the text are left alone; of the rest, one whose row has an empty
    // declaration gets it written there (the first such row), every other parcel gets a new row.
    const QString chosen = QStringLiteral("P.NITELIK = ? AND P.YUZOLCUM < ? AND NOT EXISTS "
                                          "(SELECT 1 FROM HAKLAR X WHERE X.PARSEL_ID = P.ID AND X.BEYANLAR = ?)");
    Transaction tx(c);
    r.filled = c.execute(QStringLiteral("UPDATE HAKLAR SET BEYANLAR = ? WHERE ID IN (SELECT MIN(H.ID) FROM HAKLAR H "
                                        "JOIN PARSEL P ON P.ID = H.PARSEL_ID WHERE (H.BEYANLAR IS NULL OR H.BEYANLAR = '') AND ") +
                             chosen + QStringLiteral(" GROUP BY H.PARSEL_ID)"),
                         {text, natureId, maximumArea, text});
    r.inserted = c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) SELECT P.ID, ? FROM PARSEL P WHERE ") + chosen +
                               QStringLiteral(" ORDER BY P.ID"),
                           {text, natureId, maximumArea, text});
    tx.commit();
    return r;
}

bool runBulkDeclaration(db::Connection& c, Messenger& messenger, const QVariant& natureId, const QString& maximumAreaText,
                        const QString& text)
{
    if (!natureId.isValid() || natureId.isNull()) {
        messenger.error(QStringLiteral("Lütfen bir nitelik seçiniz!!!"));
        return false;
    }
    const auto maximum = parseMaximumArea(maximumAreaText);
    if (!maximum) {
        messenger.error(QStringLiteral("Maksimum Parsel Alanı bir sayı olmalıdır: \"%1\". Hiçbir parsele beyan eklenmedi.")
                            .arg(maximumAreaText.trimmed()));
        return false;
    }
    if (text.trimmed().isEmpty()) {
        messenger.error(QStringLiteral("Lütfen eklenecek beyanı yazınız!!!"));
        return false;
    }
    // The nature name is read only to word the confirmation and the result message.
    const QString nature = c.scalar(QStringLiteral("SELECT ADI FROM KOD_NITELIK WHERE ID = ?"), {natureId}).toString();
    const QString area = maximumAreaText.trimmed();
    const QString head = QStringLiteral("Niteliği :") + nature + QStringLiteral(" olan ve Yüzölçümü ") + area +
                         QStringLiteral(" den küçük olan parsellere\n") + text;
    if (!messenger.ask(head + QStringLiteral(" Beyanı Eklenecek. Onaylıyor musunuz?"))) {
        messenger.info(QStringLiteral("Beyan Ekleme İşlemi İptal Edildi!!!"));
        return false;
    }
    try {
        applyBulkDeclaration(c, natureId, *maximum, text);
    } catch (const DbError& e) {
        messenger.error(QStringLiteral("Beyan eklenemedi, hiçbir kayıt değiştirilmedi: %1").arg(e.message()));
        return false;
    }
    messenger.info(head + QStringLiteral(" Beyanı Eklendi."));
    return true;
}

// Each chosen group writes the first people, by ID, of its table into every PARSEL row. An empty
// table leaves its columns unchanged. n holds the count of the last statement that ran, not a sum.
int applyOfficials(db::Connection& c, const OfficialsChoice& choice)
{
    auto ids = [&](const QString& table) {
        QVariantList out;
        c.forEach(QStringLiteral("SELECT KISI_ID FROM %1 ORDER BY ID").arg(table), {}, [&](Statement& st) { out << st.value(0); });
        return out;
    };
    int n = 0;
    Transaction tx(c);
    if (choice.headman) {
        const QVariantList m = ids(QStringLiteral("MUHTAR"));
        if (!m.isEmpty())
            n = c.execute(QStringLiteral("UPDATE PARSEL SET MUHTAR = ?"), {m[0]});
    }
    if (choice.experts) {
        const QVariantList b = ids(QStringLiteral("BILIRKISI"));
        if (!b.isEmpty()) {
            // With fewer than three experts the last one fills the remaining places.
            const auto at = [&](int i) { return b[std::min<int>(i, static_cast<int>(b.size()) - 1)]; };
            n = c.execute(QStringLiteral("UPDATE PARSEL SET BKISI1 = ?, BKISI2 = ?, BKISI3 = ?"), {at(0), at(1), at(2)});
        }
    }
    if (choice.technicians) {
        const QVariantList t = ids(QStringLiteral("KAD_TEK"));
        // One technician sets only KAD_TEK1 and leaves KAD_TEK2 as it was.
        if (t.size() > 1)
            n = c.execute(QStringLiteral("UPDATE PARSEL SET KAD_TEK1 = ?, KAD_TEK2 = ?"), {t[0], t[1]});
        else if (!t.isEmpty())
            n = c.execute(QStringLiteral("UPDATE PARSEL SET KAD_TEK1 = ?"), {t[0]});
    }
    tx.commit();
    return n;
}

bool runOfficials(db::Connection& c, Messenger& messenger, const OfficialsChoice& choice)
{
    // A cancel returns false without any message, unlike the other run functions.
    if (!messenger.ask(QStringLiteral("İşaretlemiş Olduğunuz Görevli Bilgileri Tüm Parsellerde Değiştirilecek Onaylıyor musunuz ?")))
        return false;
    try {
        applyOfficials(c, choice);
    } catch (const DbError& e) {
        messenger.error(QStringLiteral("Görevli bilgileri güncellenemedi: %1").arg(e.message()));
        return false;
    }
    messenger.info(QStringLiteral("Muhtar/Bilirkişi/Teknisyen Bilgileri Güncellendi!"));
    return true;
}

int applyFinalisationDate(db::Connection& c, const QDate& date)
{
    // An invalid date writes nothing and returns 0. A valid one is stored through dates::toStored
    // in TESCIL_TRH of every parcel.
    if (!date.isValid())
        return 0;
    Transaction tx(c);
    const int n = c.execute(QStringLiteral("UPDATE PARSEL SET TESCIL_TRH = ?"), {dates::toStored(date)});
    tx.commit();
    return n;
}

} // namespace orv::persons
