/*
 * Builds the small register from the large one. readSmallRegisterInput loads the numbered large
 * pages and their owner lines, planSmallRegister lays out every small page in memory, and
 * prepareSmallRegister writes the plan. The write empties K_KUTUK and MALIK_K and refills them in
 * one transaction, so a cancel, a database error or an early return leaves the old tables. The
 * label of the page being written is kept so an error message can name it.
 */
#include "register/SmallRegister.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "register/RegisterTables.h"

namespace orv::reg {
namespace {

const QString kPagesLabel = QStringLiteral("KÜÇÜK TAPU SAYFALARI DÜZENLENİYOR");
const QString kLinksLabel = QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR");

} // namespace

SmallRegisterInput readSmallRegisterInput(db::Connection& conn)
{
    SmallRegisterInput in;
    // Blank pages and rows with no page number are skipped; ID order is the order in which the
    // plan numbers the small pages.
    conn.forEach(
        QStringLiteral("SELECT %1 FROM KUTUK_B WHERE SAYFA IS NOT NULL AND SAYFA <> 0 AND PARSEL_ID <> ? ORDER BY ID")
            .arg(pageColumns()),
        {kBlankPage}, [&](db::Statement& st) { in.sources.push_back(readPage(st)); });
    conn.forEach(QStringLiteral("SELECT KUTUK_ID, AD, SOYAD, BABAAD, YAKINLIK, PAY, MALIK, ISTGRUBU, ISTPAY, ISTILK, "
                                "ISTSON FROM MALIK_B WHERE KUTUK_ID IS NOT NULL ORDER BY ID"),
                 {}, [&](db::Statement& st) {
                     OwnerLine l;
                     l.pageKey = st.int64(0);
                     l.ad = st.value(1);
                     l.soyad = st.value(2);
                     l.babaad = st.value(3);
                     l.yakinlik = st.value(4);
                     l.pay = st.value(5);
                     l.malik = st.value(6);
                     l.istGrubu = st.value(7);
                     l.istPay = st.value(8);
                     l.istIlk = st.value(9);
                     l.istSon = st.value(10);
                     // Lines are grouped by KUTUK_ID, which planSmallRegister looks up with each
                     // page's parcelKey.
                     in.lines[l.pageKey].push_back(std::move(l));
                 });
    return in;
}

RegisterRunResult prepareSmallRegister(db::Connection& conn, Messenger& messenger, Progress& progress)
{
    RegisterRunResult result;
    QString failedPage;
    try {
        bool cancelled = false;
        {
            ProgressScope scope(progress, kPagesLabel, 0);
            const SmallRegisterPlan plan = planSmallRegister(readSmallRegisterInput(conn));
            // A collision is reported before the transaction opens, so nothing has been deleted.
            if (plan.keyCollision) {
                messenger.error(*plan.keyCollision +
                                QStringLiteral(" parselinin devam sayfası numarası başka bir sayfayla çakışıyor, "
                                               "kütük hazırlanmadı!!!"));
                return result;
            }
            // The scope opens with a total of 0; once the plan is known, the total becomes one
            // step per small page.
            progress.start(kPagesLabel, static_cast<int>(plan.pages.size()));
            db::Transaction tx(conn);
            conn.execute(QStringLiteral("DELETE FROM K_KUTUK"));
            conn.execute(QStringLiteral("DELETE FROM MALIK_K"));
            insertPages(conn, RegisterKind::Small, plan.pages, &progress);
            // A cancel during insertPages skips the owner lines and the commit, so the uncommitted
            // transaction leaves both tables as they were.
            cancelled = progress.cancelled();
            if (!cancelled) {
                progress.setLabel(kLinksLabel);
                std::unordered_map<qint64, QString> pageOfKey;
                // Maps each page key to its page label for the error message; keys for which
                // isMarker holds are left out unless the page is a continuation, and emplace keeps
                // the first page of a repeated key.
                for (const RegisterPage& p : plan.pages)
                    if (p.continuation || !isMarker(p.parcelKey))
                        pageOfKey.emplace(p.parcelKey, p.mSayfa.toString());
                OwnerLineWriter writer(conn, RegisterKind::Small);
                for (const OwnerLine& line : plan.lines) {
                    // operator[] yields an empty label for a key with no page, so the message then
                    // names no page.
                    failedPage = pageOfKey[line.pageKey];
                    writer.write(line);
                }
                // Cleared before the commit so that a failing commit is not blamed on the last
                // line's page.
                failedPage.clear();
                tx.commit();
                result.ok = true;
                result.pages = static_cast<int>(plan.pages.size());
                result.lines = static_cast<int>(plan.lines.size());
            }
        }
        if (cancelled) {
            result.cancelled = true;
            messenger.info(QStringLiteral("işlem iptal edildi"));
        } else {
            messenger.info(QStringLiteral("Küçük Kütük Tablosu Hazırlandı"));
        }
    } catch (const db::DbError& e) {
        messenger.error(QStringLiteral("Küçük kütük hazırlanamadı: ") +
                        (failedPage.isEmpty() ? QString() : failedPage + QLatin1Char(' ')) + e.message());
    }
    return result;
}

} // namespace orv::reg
