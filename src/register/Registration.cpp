/*
 * Gives volume (CILT) and page (SAYFA) numbers to the parcels listed in TESCIL_SORGU, and keeps
 * the list of parcels left out of registration in TESCIL. runRegistration checks the options,
 * needs a cadastre final date in KAD_SBT and asks for confirmation. It then reads the inputs,
 * plans every number with planRegistration, and clears and writes PARSEL inside one transaction.
 * Each exclusion function works in its own transaction and reports refusals through the messenger
 * with a single shared message.
 */
#include "register/Registration.h"

#include "common/Dates.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "register/RegisterPages.h"

namespace orv::reg {

// Each parcel gets the current volume and page, and the page then moves on by that parcel's page
// count. given counts the pages moved so far from 1, and the volume goes up when it is a multiple
// of the limit. With start 1/1 and limit 3, parcel A (1 page) gets 1/1 and B (2 pages) gets 1/2.
// B's second page makes given 3, so C gets 2/4: pages keep counting across volumes.
std::vector<RegistrationNumber> planRegistration(const std::vector<qint64>& parcels,
                                                 const QHash<qint64, int>& ownerCount,
                                                 const QSet<qint64>& disputed, int startVolume, int startPage,
                                                 int perVolume)
{
    std::vector<RegistrationNumber> plan;
    plan.reserve(parcels.size());
    // A limit of zero or below falls back to kPagesPerVolume, so the modulo never divides by zero.
    const int limit = perVolume > 0 ? perVolume : kPagesPerVolume;
    int volume = startVolume;
    int page = startPage;
    long long given = 1; // pages given in this run, counted from the run's first page
    for (qint64 id : parcels) {
        RegistrationNumber n;
        n.parcelId = id;
        n.volume = volume;
        n.page = page;
        const int owners = ownerCount.value(id, 0);
        const bool isDisputed = disputed.contains(id);
        n.ownerless = !isDisputed && owners == 0;
        // A disputed parcel always takes one page and is never ownerless. Other parcels take
        // pagesFor their owner count at the large page's line count.
        n.pages = isDisputed ? 1 : pagesFor(owners, kLargePageLines);
        for (int i = 0; i < n.pages; ++i) {
            if (given % limit == 0)
                ++volume;
            ++page;
            ++given;
        }
        plan.push_back(n);
    }
    return plan;
}

QString registrationOptionsMessage()
{
    return QStringLiteral("Cilt Başlangıç No, Sayfa Başlangıç No ve Bir Ciltteki Sayfa Sayısı 1 veya daha büyük "
                          "tam sayı olmalıdır!!!");
}

std::optional<RegistrationOptions> parseRegistrationOptions(const QString& startVolume, const QString& startPage,
                                                            const QString& perVolume, Messenger& messenger)
{
    // The three texts are checked in order. The first that does not trim to an integer of at least
    // 1 (for example "0" or "5x") reports the message and stops.
    int values[3] = {0, 0, 0};
    const QString texts[3] = {startVolume, startPage, perVolume};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = texts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 1) {
            messenger.error(registrationOptionsMessage());
            return std::nullopt;
        }
    }
    return RegistrationOptions{values[0], values[1], values[2]};
}

RegistrationInputs readRegistrationInputs(db::Connection& conn)
{
    RegistrationInputs in;
    // Parcels keep the order the query returns them in, and planRegistration numbers them in that
    // order.
    conn.forEach(QStringLiteral("SELECT ID, ADA, PARSEL FROM TESCIL_SORGU"), {}, [&](db::Statement& st) {
        const qint64 id = st.int64(0);
        in.parcels.push_back(id);
        in.labels.insert(id, parcelLabel(st.value(1), st.value(2)));
    });
    // Counted by parcel id, so parcels sharing block/parcel numbers keep counts of their own.
    conn.forEach(QStringLiteral("SELECT PARSEL_ID, COUNT(ID) FROM MALIK WHERE PARSEL_ID IS NOT NULL GROUP BY PARSEL_ID"),
                 {}, [&](db::Statement& st) { in.owners.insert(st.int64(0), st.integer(1)); });
    conn.forEach(QStringLiteral("SELECT DISTINCT PARSEL_ID FROM DAVA WHERE PARSEL_ID IS NOT NULL"), {},
                 [&](db::Statement& st) { in.disputed.insert(st.int64(0)); });
    return in;
}

namespace {

bool hasFinalDate(db::Connection& conn)
{
    // Only the first KAD_SBT row by ID decides. Registration goes on only when dates::fromStored
    // makes a valid date of it.
    const QVariant v = conn.scalar(QStringLiteral("SELECT KAD_KESINL_TRH FROM KAD_SBT ORDER BY ID LIMIT 1"));
    return dates::fromStored(v).isValid();
}

} // namespace

RegistrationResult runRegistration(db::Connection& conn, const RegistrationOptions& options, Messenger& messenger,
                                   Progress& progress, bool ownerlessInOneMessage)
{
    RegistrationResult result;
    // Options built without parseRegistrationOptions are checked the same way here. The result
    // comes back cancelled with zero counts.
    if (options.startVolume < 1 || options.startPage < 1 || options.perVolume < 1) {
        messenger.error(registrationOptionsMessage());
        result.cancelled = true;
        return result;
    }
    // The reminder, the date check and the confirmation all come before anything is read or
    // written.
    messenger.info(QStringLiteral("Lütfen Tüm Davalı Parselleri Girip Girmediğinizi Kontrol Ediniz!!!"));
    if (!hasFinalDate(conn)) {
        messenger.warning(
            QStringLiteral("Lütfen Kadastro Kesinleşme Tarihini Sabitler Bölümünden Girip Tekrar Deneyiniz!!!"));
        result.cancelled = true;
        return result;
    }
    if (!messenger.ask(QStringLiteral("Önceden verilmiş olan Cilt/Sayfa numaraları silinecek!!. Onaylıyor musunuz?"))) {
        result.cancelled = true;
        return result;
    }

    const RegistrationInputs in = readRegistrationInputs(conn);
    const std::vector<RegistrationNumber> plan = planRegistration(
        in.parcels, in.owners, in.disputed, options.startVolume, options.startPage, options.perVolume);

    // The plan is made before the transaction, so the progress maximum is its exact size.
    progress.start(QStringLiteral("CİLT/SAYFA NUMARALARI VERİLİYOR"), static_cast<int>(plan.size()));
    {
        db::Transaction tx(conn);
        // Every parcel's numbers are cleared first, so parcels missing from TESCIL_SORGU end up
        // with none.
        conn.execute(QStringLiteral("UPDATE PARSEL SET CILT = NULL, SAYFA = NULL"));
        db::Statement update(conn, QStringLiteral("UPDATE PARSEL SET CILT = ?, SAYFA = ? WHERE ID = ?"));
        int done = 0;
        for (const RegistrationNumber& n : plan) {
            update.bindInt64(1, n.volume);
            update.bindInt64(2, n.page);
            update.bindInt64(3, n.parcelId);
            update.exec();
            update.reset();
            result.pages += n.pages;
            if (n.ownerless)
                result.ownerless << in.labels.value(n.parcelId) + QStringLiteral(" Parselde Malik Bilgisi Girilmemiş");
            // Progress and cancellation are looked at only every 256 parcels, so up to 255 more
            // updates may run before a cancel is seen. The counts are then emptied so the caller
            // gets nothing partial.
            if (++done % 256 == 0) {
                progress.setValue(done);
                if (progress.cancelled()) {
                    progress.finish();
                    result.cancelled = true;
                    result.ownerless.clear();
                    result.pages = 0;
                    return result; // the guard rolls back
                }
            }
        }
        tx.commit();
    }
    // The loop updates the bar only every 256 parcels, so it is set to full here after the commit.
    progress.setValue(static_cast<int>(plan.size()));
    progress.finish();
    result.done = true;
    result.parcels = static_cast<int>(plan.size());
    // Ownerless warnings come only after the commit, either as one joined message or as one per
    // parcel.
    if (!result.ownerless.isEmpty()) {
        if (ownerlessInOneMessage)
            messenger.warning(result.ownerless.join(QLatin1Char('\n')));
        else
            for (const QString& line : std::as_const(result.ownerless))
                messenger.warning(line);
    }
    messenger.info(QStringLiteral("Tescil İşlemi Tamamlandı"));
    return result;
}

int resetRegistration(db::Connection& conn)
{
    db::Transaction tx(conn);
    // Only rows that hold a number are updated, so the count is the number of parcels that had
    // one.
    const int n = conn.execute(
        QStringLiteral("UPDATE PARSEL SET CILT = NULL, SAYFA = NULL WHERE CILT IS NOT NULL OR SAYFA IS NOT NULL"));
    tx.commit();
    return n;
}

QString duplicateExclusionMessage()
{
    return QStringLiteral("Tescil Edilmeyecekler Listesine Bir Parseli Yanlız Bir Kez Ekleyebilirsiniz!!!");
}

namespace {

const QString kInsertSelect = QStringLiteral("INSERT INTO TESCIL (PARSEL_ID, ADA, PARSEL, NITELIK) "
                                             "SELECT P.ID, P.ADA, P.PARSEL, P.NITELIK FROM PARSEL P ");

bool isListed(db::Connection& conn, qint64 parcelId)
{
    // A found row gives a valid value; no row gives an invalid one.
    return conn.scalar(QStringLiteral("SELECT 1 FROM TESCIL WHERE PARSEL_ID = ? LIMIT 1"), {parcelId}).isValid();
}

} // namespace

bool excludeParcel(db::Connection& conn, qint64 parcelId, Messenger& messenger)
{
    db::Transaction tx(conn);
    // A parcel already listed fails. So does an id with no PARSEL row, because the insert count is
    // then not 1. Both report the duplicate message and return before the commit.
    if (isListed(conn, parcelId) ||
        conn.execute(kInsertSelect + QStringLiteral("WHERE P.ID = ?"), {parcelId}) != 1) {
        messenger.error(duplicateExclusionMessage());
        return false;
    }
    tx.commit();
    return true;
}

int excludeByNature(db::Connection& conn, const std::optional<qint64>& natureId, Messenger& messenger)
{
    // A missing id returns -1, which keeps it apart from a valid run that inserts 0 parcels.
    if (!natureId) {
        messenger.error(duplicateExclusionMessage());
        return -1;
    }
    db::Transaction tx(conn);
    // The whole nature is refused if any of its parcels is already listed. Otherwise every parcel
    // of it is inserted in block/parcel order.
    const bool clash = conn.scalar(QStringLiteral("SELECT 1 FROM PARSEL P WHERE P.NITELIK = ? AND EXISTS "
                                                  "(SELECT 1 FROM TESCIL T WHERE T.PARSEL_ID = P.ID) LIMIT 1"),
                                   {*natureId})
                           .isValid();
    if (clash) {
        messenger.error(duplicateExclusionMessage());
        return -1;
    }
    const int n = conn.execute(kInsertSelect + QStringLiteral("WHERE P.NITELIK = ? ORDER BY P.ADA, P.PARSEL, P.ID"),
                               {*natureId});
    tx.commit();
    return n;
}

int excludeByPerson(db::Connection& conn, const std::optional<qint64>& kisiId, Messenger& messenger)
{
    if (!kisiId) {
        messenger.error(duplicateExclusionMessage());
        return -1;
    }
    db::Transaction tx(conn);
    // Each parcel once, however many owner rows the person has in it; parcels listed already stay
    // as they are.
    const int n = conn.execute(kInsertSelect + QStringLiteral("WHERE EXISTS (SELECT 1 FROM MALIK M WHERE M.PARSEL_ID = "
                                                              "P.ID AND M.KISI_ID = ?) AND NOT EXISTS (SELECT 1 FROM "
                                                              "TESCIL T WHERE T.PARSEL_ID = P.ID) "
                                                              "ORDER BY P.ADA, P.PARSEL, P.ID"),
                               {*kisiId});
    tx.commit();
    return n;
}

int clearExclusions(db::Connection& conn)
{
    db::Transaction tx(conn);
    const int n = conn.execute(QStringLiteral("DELETE FROM TESCIL"));
    tx.commit();
    return n;
}

int removeExclusions(db::Connection& conn, const std::vector<qint64>& parcelIds)
{
    db::Transaction tx(conn);
    // Ids that are not listed add 0, and an id given twice is deleted only once.
    db::Statement del(conn, QStringLiteral("DELETE FROM TESCIL WHERE PARSEL_ID = ?"));
    int n = 0;
    for (qint64 id : parcelIds) {
        del.bindInt64(1, id);
        n += del.exec();
        del.reset();
    }
    tx.commit();
    return n;
}

std::optional<qint64> findParcel(db::Connection& conn, qint64 ada, qint64 parsel)
{
    // When several parcels share the block and parcel numbers, the lowest ID is returned. No match
    // gives nullopt.
    const QVariant v = conn.scalar(
        QStringLiteral("SELECT ID FROM PARSEL WHERE ADA = ? AND PARSEL = ? ORDER BY ID LIMIT 1"), {ada, parsel});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

} // namespace orv::reg
