/*
 * Builds the large register from the project database. readLargeRegisterInput gathers the numbered
 * parcels, their owners, the disputed parcels, the kinship words and the joint-ownership group
 * sizes in a handful of scans. planLargeRegister turns that input into page rows, owner lines and
 * findings. prepareLargeRegister is the command itself: it asks first, reads and plans, and
 * reports every finding. It refuses before anything is deleted, then writes through
 * writeLargeRegister inside one transaction that it commits only when progress was not cancelled.
 * writeLargeRegister itself opens no transaction.
 */
#include "register/LargeRegister.h"

#include "common/Dates.h"
#include "common/TurkishText.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "register/RegisterTables.h"

#include <QHash>
#include <unordered_set>

namespace orv::reg {
namespace {

const QString kQuestion = QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?");
const QString kCancelled = QStringLiteral("işlem iptal edildi");
const QString kPagesLabel = QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR");
const QString kLinksLabel = QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR");
const QString kDone = QStringLiteral("Büyük Kütük Tablosu Hazırlandı");

} // namespace

LargeRegisterInput readLargeRegisterInput(db::Connection& conn)
{
    LargeRegisterInput in;
    // Only the first YERLESIM row by ID is used. An empty table leaves koy and mah null on every
    // page.
    conn.forEach(QStringLiteral("SELECT MAH_KOY, MAH FROM YERLESIM ORDER BY ID LIMIT 1"), {}, [&](db::Statement& st) {
        in.koy = st.value(0);
        in.mah = st.value(1);
    });

    std::unordered_set<qint64> disputed;
    // Parcels with at least one lawsuit. The set is looked up per parcel below instead of being
    // joined into the parcel query.
    conn.forEach(QStringLiteral("SELECT DISTINCT PARSEL_ID FROM DAVA WHERE PARSEL_ID IS NOT NULL"), {},
                 [&](db::Statement& st) { disputed.insert(st.int64(0)); });

    // Only parcels with both volume and page are read. The CILT, SAYFA order lets
    // planLargeRegister compare each parcel with the next one in the same volume, and ID settles
    // ties.
    conn.forEach(QStringLiteral("SELECT P.ID, P.CILT, P.SAYFA, P.ADA, P.PARSEL, P.PAFTA, P.YUZOLCUM, P.Ha, P.m, P.dm, "
                                "N.ADI, S.ADI, P.NEVI, P.TESCIL_TRH FROM PARSEL P "
                                "LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK "
                                "LEFT JOIN SOKAK_MEVKI S ON S.ID = P.SOKAK_MEVKI "
                                "WHERE P.CILT IS NOT NULL AND P.SAYFA IS NOT NULL ORDER BY P.CILT, P.SAYFA, P.ID"),
                 {}, [&](db::Statement& st) {
                     RegisterParcel p;
                     p.id = st.int64(0);
                     p.cilt = st.int64(1);
                     p.sayfa = st.int64(2);
                     p.ada = st.value(3);
                     p.parsel = st.value(4);
                     p.pafta = st.value(5);
                     p.yuzolcum = st.value(6);
                     p.ha = st.value(7);
                     p.m = st.value(8);
                     p.dm = st.value(9);
                     p.nitelik = st.value(10);
                     p.mevkii = st.value(11);
                     p.nevi = st.value(12);
                     p.registered = dates::fromStored(st.value(13));
                     // A parcel counts as disputed if any DAVA row names it, whatever the
                     // lawsuit's content.
                     p.disputed = disputed.count(p.id) > 0;
                     in.parcels.push_back(std::move(p));
                 });

    // The kinship word of each sex, matched without regard to case as the person screens match it.
    QHash<QString, QVariant> kinship;
    conn.forEach(QStringLiteral("SELECT CINSIYET, YAKINLIK FROM KOD_CINSIYET"), {}, [&](db::Statement& st) {
        // The key is trimmed and upper-cased with Turkish rules. When two code rows give the same
        // key, the first one read wins.
        const QString sex = turkish::toUpper(st.text(0).trimmed());
        if (!kinship.contains(sex))
            kinship.insert(sex, st.value(1));
    });

    // One scan of the owners of the numbered parcels. Sex, share and group share are left joins:
    // an owner is never dropped; an unresolved main share is reported and refuses the run.
    conn.forEach(
        QStringLiteral("SELECT M.PARSEL_ID, K.AD, K.SOYAD, K.BABAAD, K.CINSIYET, PY.ADI, PY.ID, K.NUF_KAY_YER, "
                       "K.DOGUM_TRH, K.UYRUK, K.CILT, K.SAYFA, M.ISTGRUBU, VP.ADI "
                       "FROM MALIK M JOIN PARSEL P ON P.ID = M.PARSEL_ID "
                       "LEFT JOIN KISI K ON K.KISI_ID = M.KISI_ID "
                       "LEFT JOIN KOD_PAY PY ON PY.ID = M.PAY "
                       "LEFT JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY "
                       "WHERE P.CILT IS NOT NULL AND P.SAYFA IS NOT NULL "
                       "ORDER BY M.PARSEL_ID, M.ISTGRUBU, M.ID"),
        {}, [&](db::Statement& st) {
            // Each MALIK row of a numbered parcel becomes one owner. The join repeats the
            // CILT/SAYFA condition, so only parcels that are in input.parcels get owners. Sorting
            // by group then ID keeps each group's members consecutive, as addOwnerLines requires.
            RegisterOwner o;
            o.ad = st.value(1);
            o.soyad = st.value(2);
            o.babaad = st.value(3);
            const QString sex = turkish::toUpper(st.text(4).trimmed());
            // A sex with no code row gives an empty kinship through QHash::value's default.
            o.yakinlik = kinship.value(sex);
            // The first letter of the upper-cased sex text is used. An empty sex stays null.
            o.cinsiyet = sex.isEmpty() ? QVariant() : QVariant(sex.left(1));
            o.pay = st.value(5);
            // The share is unresolved when the left join found no KOD_PAY row, including when PAY
            // itself is null. Such an owner later refuses the run.
            o.shareResolved = !st.isNull(6);
            o.nufKayYer = st.value(7);
            o.dogumTrh = st.value(8);
            o.uyruk = st.value(9);
            // Civil-registry volume and page are joined with a slash.
            o.haneKutuk = st.text(10) + QLatin1Char('/') + st.text(11);
            // A null group number becomes 0, meaning the owner is not in a joint ownership.
            o.group = st.isNull(12) ? 0 : st.integer(12);
            o.groupShare = st.value(13);
            // operator[] creates the parcel's owner list on its first owner, so parcels without
            // owners have no entry.
            in.owners[st.int64(0)].push_back(std::move(o));
        });

    conn.forEach(QStringLiteral("SELECT PARSEL_ID, ISTGRUBU, COUNT(ID) FROM MALIK WHERE ISTGRUBU > 0 "
                                "GROUP BY PARSEL_ID, ISTGRUBU"),
                 {}, [&](db::Statement& st) {
                     // Counts every MALIK row of each group above 0, keyed by parcel id and group
                     // number. addOwnerLines uses these counts to place the middle and last
                     // brackets.
                     in.groupSizes[{st.int64(0), st.integer(1)}] = st.integer(2);
                 });
    return in;
}

void writeLargeRegister(db::Connection& conn, const LargeRegisterPlan& plan, Progress& progress)
{
    // Both tables are emptied before inserting. Since the caller holds the transaction, these
    // deletes are undone along with the inserts if it is not committed.
    conn.execute(QStringLiteral("DELETE FROM KUTUK_B"));
    conn.execute(QStringLiteral("DELETE FROM MALIK_B"));
    insertPages(conn, RegisterKind::Large, plan.pages, &progress);
    // A cancel during page insertion stops before owner lines and side tables. The caller then
    // skips the commit.
    if (progress.cancelled())
        return;
    insertOwnerLines(conn, RegisterKind::Large, plan.lines);
    progress.setLabel(kLinksLabel);
    rebuildRightsAndPledges(conn);
}

RegisterRunResult prepareLargeRegister(db::Connection& conn, Messenger& messenger, Progress& progress)
{
    RegisterRunResult result;
    // On "Hayır" nothing is read or written, and the result is marked cancelled, not ok.
    if (!messenger.ask(kQuestion)) {
        messenger.info(kCancelled);
        result.cancelled = true;
        return result;
    }
    try {
        bool cancelled = false;
        {
            // The scope ends at the closing brace, before the final info message is shown.
            ProgressScope scope(progress, kPagesLabel, 0);
            const LargeRegisterPlan plan = planLargeRegister(readLargeRegisterInput(conn));
            // Every finding is reported before refusing, so the user sees all problems from one
            // run.
            if (!plan.unresolvedShares.isEmpty())
                messenger.error(QStringLiteral("Payı tanımlı olmayan malik kayıtları var, kütük hazırlanmadı:\n") +
                                listForMessage(plan.unresolvedShares));
            if (!plan.missingDates.isEmpty())
                messenger.error(QStringLiteral("Tescil tarihi girilmemiş parseller var, kütük hazırlanmadı:\n") +
                                listForMessage(plan.missingDates));
            if (!plan.overflowing.isEmpty())
                messenger.error(QStringLiteral("Aşağıdaki parsellerin sayfaları sonraki parselin sayfalarına taşıyor. "
                                               "Cilt/Sayfa numaralarını Tescil İşlemleri'nden yeniden veriniz:\n") +
                                listForMessage(plan.overflowing));
            if (plan.keyCollision)
                messenger.error(*plan.keyCollision +
                                QStringLiteral(" parselinin devam sayfası numarası başka bir sayfayla çakışıyor, "
                                               "kütük hazırlanmadı!!!"));
            // The refusal happens before writeLargeRegister, so nothing has been deleted. The
            // result is neither ok nor cancelled.
            if (plan.refused())
                return result;
            // Underused pages only warn, and the run goes on.
            if (!plan.underused.isEmpty())
                messenger.warning(QStringLiteral("Tescilde ayrılandan az sayfa kullanan parseller:\n") +
                                  listForMessage(plan.underused));

            // Progress restarts with the page count as its total, which insertPages advances.
            progress.start(kPagesLabel, static_cast<int>(plan.pages.size()));
            db::Transaction tx(conn);
            writeLargeRegister(conn, plan, progress);
            cancelled = progress.cancelled();
            if (!cancelled) {
                // The commit is the only path that keeps the writes. A cancel or a DbError leaves
                // tx uncommitted when the scope ends.
                tx.commit();
                result.ok = true;
                result.pages = static_cast<int>(plan.pages.size());
                result.lines = static_cast<int>(plan.lines.size());
            }
        }
        // The final message comes after the scope has closed.
        if (cancelled) {
            result.cancelled = true;
            messenger.info(kCancelled);
        } else {
            messenger.info(kDone);
        }
    } catch (const db::DbError& e) {
        // A DbError from reading, planning or writing lands here. result.ok stays false, and the
        // transaction was never committed.
        messenger.error(QStringLiteral("Büyük kütük hazırlanamadı: ") + e.message());
    }
    return result;
}

} // namespace orv::reg
