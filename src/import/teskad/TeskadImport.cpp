/*
 * Imports a source with Parsel, Kutuk, Malik, Beyanlar, Serhler, Haklar and Rehinler tables into
 * the project's KUTUK_B pages, MALIK_B owner lines, KUTUK_HAKLAR rights and KUTUK_REHINLER
 * pledges. Run checks the required tables, asks before replacing a register that holds rows,
 * copies the source into a ScratchSchema, and then does the rest in one transaction. The
 * TeskadMember picks the layout: WithPages takes volume and page from Kutuk, WithoutPages numbers
 * volumes and pages itself, and PagesOnly orders by Kutuk's volume and page with one page per
 * parcel. m_usedKeys and m_nextFree are shared by continuationKey and restored whenever a parcel
 * fails.
 */
#include "import/teskad/TeskadImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/source/ImportRun.h"
#include "import/source/SourceDatabase.h"
#include "register/RegisterPages.h"
#include "register/RegisterTables.h"

#include <QDate>
#include <QSet>

#include <vector>

namespace orv::importer {

namespace {

// The question asked before an import replaces a register that already holds rows.
const QString kAgain = QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?");

// SQL test for a value that is present: not NULL and not blank.
QString present(const QString& expr)
{
    // Casting to TEXT makes numbers count: 0 is present, while NULL, '' and '   ' are not.
    return QStringLiteral("COALESCE(TRIM(CAST(%1 AS TEXT)), '') <> ''").arg(expr);
}

bool isPresent(const QVariant& v)
{
    // The C++ counterpart of present(): null or whitespace-only values are absent, and 0 is
    // present.
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// The scratch copies: ASCII names, each matched to the source's spelling without case.
std::vector<SourceCopy> scratchTables(TeskadMember member)
{
    // The single pair of columns copied for each of Beyanlar, Serhler and Haklar.
    const QStringList text{QStringLiteral("TASNO"), QStringLiteral("HAK")};
    // Turns ASCII literals into a QStringList.
    auto list = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    // The last field is true for Parsel and Malik, true for Kutuk unless the member is
    // WithoutPages, and false for the other tables.
    return {
        {QStringLiteral("Parsel"), QStringLiteral("PARSEL"),
         list({"TASNO", "ADA", "PARSEL", "PAFTA", "CINSI", "HK", "M2", "DM2", "ALAN", "MEVKI", "MAHALLE", "KOY", "IL",
               "ILCE"}),
         true},
        {QStringLiteral("Kutuk"), QStringLiteral("KUTUK"), list({"TASNO", "CILT", "SAYFA", "TARIH"}),
         member != TeskadMember::WithoutPages},
        {QStringLiteral("Malik"), QStringLiteral("MALIK"),
         list({"TASNO", "SNO", "ADI", "SOYADI", "BABA", "PAY", "NUFYER", "CILT", "SAYFA", "DOGUMTARIHI", "UYRUK"}), true},
        {QStringLiteral("Beyanlar"), QStringLiteral("BEYANLAR"), text, false},
        {QStringLiteral("Serhler"), QStringLiteral("SERHLER"), text, false},
        {QStringLiteral("Haklar"), QStringLiteral("HAKLAR"), text, false},
        {QStringLiteral("Rehinler"), QStringLiteral("REHINLER"),
         list({"TASNO", "HARF", "MAHIYET", "ADSOYAD", "MIKTAR", "FAIZ", "DERECE", "MUDDET", "TARIH", "NO", "NOT"}), false},
    };
}

// Holds the state of one import. m_scratch points at a live schema only inside the guardedRun
// lambda, and every s() call depends on it.
class Run {
public:
    Run(db::Connection& c, const SourceDatabase& source, TeskadMember member, Messenger& messenger, Progress& progress)
        : m_c(c), m_source(source), m_member(member), m_messenger(messenger), m_progress(progress)
    {
    }

    TeskadResult run()
    {
        // When required tables are missing, it returns the default result with ok still false.
        if (!checkRequiredTables(m_source, scratchTables(m_member), m_messenger))
            return m_result;
        // The question is asked only when one of the four target tables already holds a row.
        if (registerHoldsRows() && !m_messenger.ask(kAgain)) {
            m_messenger.info(kImportCancelled);
            m_result.cancelled = true;
            return m_result;
        }
        const RunEnd end = guardedRun(m_messenger, [&] {
            // The schema is created before `tx`, so its ATTACH runs outside a transaction. Locals
            // die in reverse order, so `tx` is gone before the DETACH in the schema's destructor
            // runs.
            ScratchSchema scratch(m_c);
            m_scratch = &scratch;
            {
                ProgressScope scope(m_progress, QStringLiteral("Kaynak veritabanı okunuyor"), 0);
                copySource();
            }
            // The deletes and every write below share this transaction until commit, with the
            // order fixed: parcels are numbered before pages use their IDs, pages exist before
            // owner texts and chaining, and all of it precedes the counts.
            db::Transaction tx(m_c);
            m_c.execute(QStringLiteral("DELETE FROM KUTUK_B"));
            m_c.execute(QStringLiteral("DELETE FROM MALIK_B"));
            reg::recreateEmptyRightsAndPledges(m_c);
            if (m_member != TeskadMember::PagesOnly)
                settlement();
            numberParcels();
            {
                ProgressScope scope(m_progress, QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR"), 0);
                writePages();
            }
            composeOwnerTexts();
            rights();
            pledges();
            {
                ProgressScope scope(m_progress, QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"), 0);
                fillAndChain();
            }
            const QString hectares = wrapHectares();
            // The counts are read inside the transaction, so they reflect exactly what is
            // committed.
            m_result.pages = m_c.scalar(QStringLiteral("SELECT count(*) FROM KUTUK_B")).toInt();
            m_result.owners = m_c.scalar(QStringLiteral("SELECT count(*) FROM MALIK_B")).toInt();
            tx.commit();
            // Cleared because `scratch` is destroyed when the lambda returns.
            m_scratch = nullptr;
            m_result.ok = true;
            m_messenger.info(QStringLiteral("Aktarım Tamamlandı!!!"));
            if (!m_result.skipped.isEmpty())
                m_messenger.warning(QStringLiteral("Aşağıdaki parseller aktarılamadı (sıra no):\n") +
                                    m_result.skipped.join(QLatin1Char('\n')));
            if (!m_result.badDates.isEmpty())
                m_messenger.warning(QStringLiteral("Okunamayan rehin tarihleri boş bırakıldı:\n") +
                                    m_result.badDates.join(QLatin1Char('\n')));
            m_messenger.info(hectares);
        });
        // After an error or cancel, the result is reset so no partial counts from writePages are
        // reported.
        if (end != RunEnd::Done) {
            m_result = TeskadResult{};
            m_result.cancelled = end == RunEnd::Cancelled;
        }
        return m_result;
    }

private:
    // The quoted scratch name of a table. It is valid only while m_scratch is set.
    QString s(const char* table) const { return m_scratch->qualified(QString::fromLatin1(table)); }

    void checkCancel()
    {
        if (m_progress.cancelled())
            throw ImportCancelled{};
    }

    bool registerHoldsRows()
    {
        // Tables the project lacks are skipped. EXISTS stops at the first row, so large tables
        // cost no full count.
        for (const char* t : {"KUTUK_B", "MALIK_B", "KUTUK_HAKLAR", "KUTUK_REHINLER"}) {
            const auto stored = m_c.findTable(QString::fromLatin1(t));
            if (stored && m_c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(db::schema::quoted(*stored))).toBool())
                return true;
        }
        return false;
    }

    void copySource()
    {
        copyIntoScratch(*m_scratch, m_source, scratchTables(m_member), m_progress);
        // SQLite puts the schema prefix on the index name and then looks the table up in that same
        // schema. These indexes serve the per-TASNO owner lookups ordered by SNO and the Kutuk
        // joins.
        m_c.execScript(QStringLiteral("CREATE INDEX %1.MALIK_TASNO ON MALIK (TASNO, SNO);"
                                      "CREATE INDEX %1.KUTUK_TASNO ON KUTUK (TASNO);")
                           .arg(db::schema::quoted(m_scratch->name())));
    }

    // Uses IL and ILCE from the first stored parcel row; with no parcels, nothing changes. When
    // YERLESIM is empty, min(ID) is NULL, the UPDATE touches no row and returns 0, and a row is
    // inserted instead.
    void settlement()
    {
        QVariant il, ilce;
        bool found = false;
        m_c.forEach(QStringLiteral("SELECT IL, ILCE FROM %1 ORDER BY rowid LIMIT 1").arg(s("PARSEL")), {},
                    [&](db::Statement& st) {
                        il = st.value(0);
                        ilce = st.value(1);
                        found = true;
                    });
        if (!found)
            return;
        if (m_c.execute(QStringLiteral("UPDATE YERLESIM SET IL = ?, ILCE = ? WHERE ID = (SELECT min(ID) FROM YERLESIM)"),
                        {il, ilce}) == 0)
            m_c.execute(QStringLiteral("INSERT INTO YERLESIM (IL, ILCE) VALUES (?, ?)"), {il, ilce});
    }

    // Every row of the parcel table its own number, by block, parcel and title number.
    void numberParcels()
    {
        // Adds the parcel key column to the scratch copy only, never to the source.
        m_c.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN ID INTEGER").arg(s("PARSEL")));
        // Casting ADA and PARSEL to INTEGER sorts numerically. For example, (1, 10), (1, 9) and
        // (2, 1) get IDs 2, 1 and 3. Non-numeric text casts to 0 and sorts first. TASNO and rowid
        // break ties, so the numbering is deterministic.
        m_c.execute(QStringLiteral("UPDATE %1 AS P SET ID = N.ID FROM (SELECT rowid AS RID, row_number() OVER "
                                   "(ORDER BY CAST(ADA AS INTEGER), CAST(PARSEL AS INTEGER), TASNO, rowid) AS ID FROM %1) "
                                   "AS N WHERE N.RID = P.rowid")
                        .arg(s("PARSEL")));
        // The IDs run from 1 to this count, so a continuation key must lie above it to avoid a
        // parcel ID.
        m_parcelCount = m_c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(s("PARSEL"))).toLongLong();
    }

    QString pageQuery() const
    {
        // The order must match writePages: three Kutuk columns, eleven parcel fields, then ID and
        // TASNO.
        const QString cols = QStringLiteral("P.ADA, P.PARSEL, P.PAFTA, P.CINSI, P.HK, P.M2, P.DM2, P.ALAN, P.MEVKI, "
                                            "P.MAHALLE, P.KOY, P.ID, P.TASNO");
        switch (m_member) {
        case TeskadMember::WithPages:
            // A parcel with several paged Kutuk rows yields one row for each. A parcel without a
            // page is dropped by the inner join.
            return QStringLiteral("SELECT K.CILT, K.SAYFA, K.TARIH, %1 FROM %2 P JOIN %3 K ON K.TASNO = P.TASNO "
                                  "WHERE %4 ORDER BY P.ID, K.rowid")
                .arg(cols, s("PARSEL"), s("KUTUK"), present(QStringLiteral("K.SAYFA")));
        case TeskadMember::WithoutPages:
            // Every parcel appears exactly once, with the volume, page and date left null for
            // writePages to generate.
            return QStringLiteral("SELECT NULL, NULL, NULL, %1 FROM %2 P ORDER BY P.ID").arg(cols, s("PARSEL"));
        case TeskadMember::PagesOnly:
            break;
        }
        // Numeric volume and page order. Kutuk rows with no volume are left out.
        return QStringLiteral("SELECT K.CILT, K.SAYFA, K.TARIH, %1 FROM %3 K JOIN %2 P ON P.TASNO = K.TASNO "
                              "WHERE %4 ORDER BY CAST(K.CILT AS INTEGER), CAST(K.SAYFA AS INTEGER), K.rowid")
            .arg(cols, s("PARSEL"), s("KUTUK"), present(QStringLiteral("K.CILT")));
    }

    // The key of a continuation page that stands for no other page: the member's own key when it
    // is above every parcel number, no marker and not yet taken, else the next free one from 100000.
    qint64 continuationKey(qint64 parcelId, int page)
    {
        // WithPages builds its key with teskadContinuationKey, for example parcel 12, page 3 gives
        // 12002. Other members use reg::largeContinuationKey.
        qint64 key = m_member == TeskadMember::WithPages ? teskadContinuationKey(parcelId, page)
                                                          : reg::largeContinuationKey(parcelId, page);
        // A key of -1 is never above the parcel count, so a key that failed to build also takes
        // the fallback.
        if (key <= m_parcelCount || reg::isMarker(key) || m_usedKeys.contains(key)) {
            // m_nextFree only moves upward from 100000. It skips parcel IDs when there are more
            // than 100000 parcels.
            while (m_nextFree <= m_parcelCount || reg::isMarker(m_nextFree) || m_usedKeys.contains(m_nextFree))
                ++m_nextFree;
            key = m_nextFree++;
        }
        // Recorded so that later calls, and the snapshot taken before each parcel, see the key as
        // taken.
        m_usedKeys.insert(key);
        return key;
    }

    void writePages()
    {
        // Counted with the same query, so the progress total equals the number of rows walked
        // below.
        const qint64 total = m_c.scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(pageQuery())).toLongLong();
        m_progress.start(QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR"), static_cast<int>(total));
        reg::PageWriter pages(m_c, reg::RegisterKind::Large);
        reg::OwnerLineWriter lines(m_c, reg::RegisterKind::Large);
        // Prepared once and rebound for each parcel. Owners without a name are skipped, and the
        // rest are ordered by SNO and then stored order.
        db::Statement owners(m_c, QStringLiteral("SELECT ADI, SOYADI, BABA, PAY, NUFYER, CILT, SAYFA, DOGUMTARIHI, UYRUK "
                                                 "FROM %1 WHERE TASNO = ? AND %2 ORDER BY SNO, rowid")
                                      .arg(s("MALIK"), present(QStringLiteral("ADI"))));
        // Collected first: the owner statement runs while the parcels are walked.
        struct Parcel {
            QVariant cilt, sayfa, tarih, ada, parsel, pafta, cinsi, hk, m2, dm2, alan, mevki, mahalle, koy;
            qint64 id = 0;
            QVariant tasno;
        };
        std::vector<Parcel> parcels;
        parcels.reserve(static_cast<size_t>(total));
        m_c.forEach(pageQuery(), {}, [&](db::Statement& st) {
            Parcel p;
            QVariant* f[] = {&p.cilt, &p.sayfa, &p.tarih, &p.ada, &p.parsel, &p.pafta, &p.cinsi,
                             &p.hk,   &p.m2,    &p.dm2,   &p.alan, &p.mevki, &p.mahalle, &p.koy};
            int i = 0;
            for (QVariant* v : f)
                *v = st.value(i++);
            p.id = st.int64(i++);
            p.tasno = st.value(i);
            parcels.push_back(std::move(p));
        });

        // The next KUTUK_B ID. It runs across pages and separator rows alike.
        qint64 row = 1;
        int volume = 1, page = 1; // generated numbers (WithoutPages)
        // PagesOnly does not split: each parcel gets one page, and its owners are inserted
        // afterwards by writeAllOwners.
        const bool split = m_member != TeskadMember::PagesOnly;
        for (size_t n = 0; n < parcels.size(); ++n) {
            checkCancel();
            const Parcel& p = parcels[n];
            std::vector<reg::OwnerLine> ownerLines;
            if (split) {
                owners.bind(1, p.tasno);
                while (owners.step()) {
                    reg::OwnerLine l;
                    l.ad = owners.value(0);
                    l.soyad = owners.value(1);
                    l.babaad = owners.value(2);
                    l.pay = owners.value(3);
                    l.nufKayYer = owners.value(4);
                    // The owner's own volume and page, joined as "cilt/sayfa".
                    l.haneKutuk = owners.text(5) + QLatin1Char('/') + owners.text(6);
                    l.dogumTrh = owners.value(7);
                    l.uyruk = owners.value(8);
                    ownerLines.push_back(std::move(l));
                }
                owners.reset();
            }
            // The page count comes from reg::pagesFor applied to the owner count.
            const int pageCount = split ? reg::pagesFor(static_cast<int>(ownerLines.size()), reg::kLargePageLines) : 1;
            const bool lastParcel = n + 1 == parcels.size();
            // A separator follows a parcel whose next parcel has a different trimmed volume. There
            // is none after the last parcel, and none in WithoutPages, which adds its own by page
            // count.
            const bool separatorAfter = m_member != TeskadMember::WithoutPages && !lastParcel &&
                                        parcels[n + 1].cilt.toString().trimmed() != p.cilt.toString().trimmed();
            // A snapshot of every counter this parcel may advance. The catch restores them, so the
            // next parcel reuses the same IDs and keys.
            const qint64 rowBefore = row;
            const int volumeBefore = volume, pageBefore = page;
            const auto usedBefore = m_usedKeys;
            const qint64 nextFreeBefore = m_nextFree;
            try {
                db::Transaction parcelTx(m_c);
                // PagesOnly leaves the area null. A missing ALAN becomes 0.0, which wrapHectares
                // later uses in WithoutPages to clear Ha, m, dm and EDN_TRH.
                const QVariant area = m_member == TeskadMember::PagesOnly ? QVariant()
                                      : isPresent(p.alan)                ? p.alan
                                                                         : QVariant(0.0);
                // Continuation pages follow the first page's number: SAYFA 40 with three pages
                // gives 40, 41 and 42.
                const qint64 firstSayfa = m_member == TeskadMember::WithoutPages ? 0 : p.sayfa.toLongLong();
                for (int k = 1; k <= pageCount; ++k) {
                    reg::RegisterPage pg;
                    pg.id = row;
                    // The first page carries the parcel ID. Later pages get continuation keys that
                    // no parcel uses.
                    pg.parcelKey = k == 1 ? p.id : continuationKey(p.id, k);
                    if (pg.parcelKey < 0)
                        throw db::DbError(QStringLiteral("Sayfa anahtarı oluşturulamadı."));
                    if (m_member == TeskadMember::WithoutPages) {
                        pg.cilt = volume;
                        pg.sayfa = page;
                    } else {
                        pg.cilt = p.cilt;
                        pg.sayfa = k == 1 ? p.sayfa : QVariant(firstSayfa + k - 1);
                    }
                    pg.ada = p.ada;
                    pg.parsel = p.parsel;
                    pg.pafta = p.pafta;
                    pg.yuzolcum = area;
                    pg.mevkii = p.mevki;
                    pg.koy = p.koy;
                    pg.mah = p.mahalle;
                    if (m_member != TeskadMember::WithoutPages)
                        pg.ednTrh = p.tarih;
                    // The land class and area parts go only on the first page.
                    if (k == 1) {
                        pg.nitelik = p.cinsi;
                        pg.ha = p.hk;
                        pg.m = p.m2;
                        pg.dm = p.dm2;
                    }
                    // Every page except the last points to the next page's number, for example 40
                    // points to 41.
                    if (k < pageCount)
                        pg.mabaat = pg.sayfa.toLongLong() + 1;
                    pg.continuation = k > 1;
                    pages.write(pg);
                    // Page k takes owner lines (k-1)·kLargePageLines up to k·kLargePageLines,
                    // capped at the owner count. Each line is keyed to its page.
                    for (int i = (k - 1) * reg::kLargePageLines;
                         i < std::min<int>(k * reg::kLargePageLines, static_cast<int>(ownerLines.size())); ++i) {
                        ownerLines[static_cast<size_t>(i)].pageKey = pg.parcelKey;
                        lines.write(ownerLines[static_cast<size_t>(i)]);
                    }
                    ++row;
                    if (m_member == TeskadMember::WithoutPages) {
                        // A new volume after every hundredth page, when another page follows.
                        const bool more = k < pageCount || !lastParcel;
                        // The page counter is not reset. Assuming 100 pages a volume, page 100 is
                        // followed by a separator row, volume 2 and page 101.
                        if (page % reg::kPagesPerVolume == 0 && more) {
                            writeSeparator(pages, row++);
                            ++volume;
                        }
                        ++page;
                    }
                }
                if (separatorAfter)
                    writeSeparator(pages, row++);
                parcelTx.commit();
                ++m_result.parcels;
            } catch (const db::DbError& e) {
                m_result.skipped << QStringLiteral("%1 (%2): %3")
                                        .arg(rowBefore)
                                        .arg(reg::parcelLabel(p.ada, p.parsel), e.message());
                row = rowBefore;
                volume = volumeBefore;
                page = pageBefore;
                m_usedKeys = usedBefore;
                m_nextFree = nextFreeBefore;
            }
            // Skipped parcels also advance the progress, keeping it in step with `total`.
            m_progress.step();
        }
        if (!split)
            writeAllOwners();
    }

    // A separator row carries only its ID and the kVolumeSeparator key.
    static void writeSeparator(reg::PageWriter& pages, qint64 id)
    {
        reg::RegisterPage sep;
        sep.id = id;
        sep.parcelKey = reg::kVolumeSeparator;
        pages.write(sep);
    }

    // One page per parcel: every owner of a parcel that has a volume goes on its page.
    void writeAllOwners()
    {
        // In PagesOnly a page's key is the parcel ID, so KUTUK_ID = P.ID ties the owners to it.
        // The IN test leaves out parcels whose page was skipped.
        m_c.execute(QStringLiteral("INSERT INTO MALIK_B (KUTUK_ID, AD, SOYAD, BABAAD, PAY) "
                                   "SELECT P.ID, M.ADI, M.SOYADI, M.BABA, M.PAY FROM %1 P JOIN %2 M ON M.TASNO = P.TASNO "
                                   "WHERE EXISTS (SELECT 1 FROM %3 K WHERE K.TASNO = P.TASNO AND %4) "
                                   "AND P.ID IN (SELECT PARSEL_ID FROM KUTUK_B) AND %5 ORDER BY P.ID, M.SNO, M.rowid")
                        .arg(s("PARSEL"), s("MALIK"), s("KUTUK"), present(QStringLiteral("K.CILT")),
                             present(QStringLiteral("M.ADI"))));
    }

    // The order matters because later UPDATEs overwrite earlier ones. A share other than TAM gives
    // "AD SOYAD : BABAAD PAY". TAM takes YAKINLIK in place of the share, or just "AD SOYAD" when
    // the father is blank or ".". A blank or "." surname reduces the text to AD alone.
    void composeOwnerTexts()
    {
        const QString name = QStringLiteral("TRIM(COALESCE(AD, '')) || ' ' || TRIM(COALESCE(SOYAD, ''))");
        const QString father = QStringLiteral(" || ' : ' || TRIM(COALESCE(BABAAD, '')) || ' ' || ");
        const QString whole = QStringLiteral("TRIM(COALESCE(PAY, '')) = 'TAM'");
        m_c.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = %1%2TRIM(COALESCE(PAY, '')) WHERE NOT (%3)")
                        .arg(name, father, whole));
        m_c.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = %1%2TRIM(COALESCE(YAKINLIK, '')) WHERE %3")
                        .arg(name, father, whole));
        m_c.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = %1 WHERE %2 AND TRIM(COALESCE(BABAAD, '')) IN ('', '.')")
                        .arg(name, whole));
        m_c.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = TRIM(COALESCE(AD, '')) WHERE %1 AND "
                                   "TRIM(COALESCE(SOYAD, '')) IN ('', '.')")
                        .arg(whole));
    }

    // The parcels whose rights and pledges are written, by member.
    QString rightsParcels() const
    {
        // WithoutPages takes every parcel. The other members take only parcels with a Kutuk row
        // that has a volume.
        if (m_member == TeskadMember::WithoutPages)
            return QStringLiteral("SELECT ID, TASNO FROM %1").arg(s("PARSEL"));
        return QStringLiteral("SELECT P.ID, P.TASNO FROM %1 P WHERE EXISTS (SELECT 1 FROM %2 K WHERE K.TASNO = P.TASNO "
                              "AND %3)")
            .arg(s("PARSEL"), s("KUTUK"), present(QStringLiteral("K.CILT")));
    }

    // The k-th declaration, annotation and right of a parcel share row k; a parcel with none keeps
    // one empty row in the volume-and-page layouts.
    void rights()
    {
        // Numbers the present entries of each parcel in stored order, starting from 1.
        auto numbered = [&](const char* t) {
            return QStringLiteral("SELECT TASNO, HAK, row_number() OVER (PARTITION BY TASNO ORDER BY rowid) AS K FROM %1 "
                                  "WHERE %2")
                .arg(s(t), present(QStringLiteral("HAK")));
        };
        const bool keepEmpty = m_member != TeskadMember::WithoutPages;
        // KEYS is the union of (TASNO, K) over all three tables. For example, a parcel with two
        // declarations, one annotation and no rights gives K=1 (B1, S1, null) and K=2 (B2, null,
        // null). A parcel with no entries matches no key and yields one all-null row, which the
        // WHERE removes in WithoutPages. The stored count is the number of inserted rows.
        m_result.rights = m_c.execute(
            QStringLiteral("WITH PP AS (%1), B AS (%2), S AS (%3), H AS (%4), "
                           "KEYS AS (SELECT TASNO, K FROM B UNION SELECT TASNO, K FROM S UNION SELECT TASNO, K FROM H) "
                           "INSERT INTO KUTUK_HAKLAR (BEYANLAR, SERH, HAKLAR, PARSEL_ID) "
                           "SELECT B.HAK, S.HAK, H.HAK, PP.ID FROM PP LEFT JOIN KEYS ON KEYS.TASNO = PP.TASNO "
                           "LEFT JOIN B ON B.TASNO = KEYS.TASNO AND B.K = KEYS.K "
                           "LEFT JOIN S ON S.TASNO = KEYS.TASNO AND S.K = KEYS.K "
                           "LEFT JOIN H ON H.TASNO = KEYS.TASNO AND H.K = KEYS.K %5 ORDER BY PP.ID, KEYS.K")
                .arg(rightsParcels(), numbered("BEYANLAR"), numbered("SERHLER"), numbered("HAKLAR"),
                     keepEmpty ? QString() : QStringLiteral("WHERE KEYS.K IS NOT NULL")));
    }

    void pledges()
    {
        // In WithoutPages the LEFT JOIN keeps pledges whose TASNO matches no parcel, with a null
        // PARSEL_ID. The other members keep only the pledges of the parcels listed by
        // rightsParcels.
        const QString from = m_member == TeskadMember::WithoutPages
                                 ? QStringLiteral("FROM %1 R LEFT JOIN %2 P ON P.TASNO = R.TASNO").arg(s("REHINLER"), s("PARSEL"))
                                 : QStringLiteral("FROM %1 R JOIN (%2) P ON P.TASNO = R.TASNO").arg(s("REHINLER"), rightsParcels());
        db::Statement insert(m_c, QStringLiteral("INSERT INTO KUTUK_REHINLER (PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, "
                                                 "FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, DUSUNCELER) "
                                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        // NO and NOT are quoted because NOT is an SQL keyword. Columns 0–10 feed the insert, and
        // TASNO (11) is used only for the message.
        m_c.forEach(QStringLiteral("SELECT P.ID, R.HARF, R.MAHIYET, R.ADSOYAD, R.MIKTAR, R.FAIZ, R.DERECE, R.MUDDET, "
                                   "R.TARIH, R.\"NO\", R.\"NOT\", P.TASNO %1 ORDER BY P.ID, R.rowid")
                        .arg(from),
                    {}, [&](db::Statement& st) {
                        QVariantList values;
                        for (int i = 0; i < 11; ++i)
                            values << st.value(i);
                        // An unreadable date is reported with its title number and text and stored
                        // as null. A blank date becomes null, and any other date is stored
                        // reformatted.
                        const auto date = teskadPledgeDate(values[8]);
                        if (!date) {
                            m_result.badDates << QStringLiteral("Tapu sıra no %1: \"%2\"").arg(st.text(11), st.text(8));
                            values[8] = QVariant();
                        } else {
                            values[8] = date->isEmpty() ? QVariant() : QVariant(*date);
                        }
                        // The record number is stored as text, so a numeric 12 becomes "12".
                        if (!values[9].isNull())
                            values[9] = values[9].toString();
                        insert.bindAll(values);
                        insert.exec();
                        insert.reset();
                        ++m_result.pledges;
                    });
    }

    void fillAndChain()
    {
        // Blank pages complete the volume of the last row.
        qint64 lastId = 0;
        int lastPage = 0;
        QVariant lastVolume;
        // The page with the highest ID decides which volume is completed. With no pages, nothing
        // is filled.
        m_c.forEach(QStringLiteral("SELECT ID, SAYFA, CILT FROM KUTUK_B ORDER BY ID DESC LIMIT 1"), {},
                    [&](db::Statement& st) {
                        lastId = st.int64(0);
                        lastPage = st.integer(1);
                        lastVolume = st.value(2);
                    });
        if (lastId > 0) {
            reg::PageWriter pages(m_c, reg::RegisterKind::Large);
            for (const auto& blank : reg::fillLastVolume(lastId, lastPage, lastVolume))
                pages.write(blank);
        }
        std::vector<qint64> ids, keys;
        m_c.forEach(QStringLiteral("SELECT ID, PARSEL_ID FROM KUTUK_B ORDER BY ID"), {}, [&](db::Statement& st) {
            ids.push_back(st.int64(0));
            keys.push_back(st.int64(1));
        });
        m_progress.start(QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"), static_cast<int>(ids.size()));
        // links[i] belongs to ids[i]. Both come from the same ID-ordered walk.
        const auto links = reg::chainLinks(keys);
        db::Statement update(m_c, QStringLiteral("UPDATE KUTUK_B SET K_PARSEL_ID = ? WHERE ID = ?"));
        for (size_t i = 0; i < ids.size(); ++i) {
            update.bindAll({links[i], ids[i]});
            update.exec();
            update.reset();
            // Updates the progress and checks for a cancel on every 256th row, starting at row 0.
            if ((i & 0xff) == 0) {
                m_progress.setValue(static_cast<int>(i));
                checkCancel();
            }
        }
    }

    // Wraps a non-blank hectare value as "-5-". The extra conditions per member decide which rows
    // count as parcel pages. In WithoutPages, pages whose area defaulted to 0 then have their
    // measures and date cleared. The returned text is shown after the commit.
    QString wrapHectares()
    {
        const QString wrap = QStringLiteral("UPDATE KUTUK_B SET Ha = '-' || TRIM(Ha) || '-' WHERE TRIM(COALESCE(Ha, '')) "
                                            "NOT IN ('', '-') AND ");
        switch (m_member) {
        case TeskadMember::WithPages:
            m_c.execute(wrap + present(QStringLiteral("m")) + QStringLiteral(" AND ") + present(QStringLiteral("ADA")));
            return QStringLiteral("Ha Düzenlendi!!!");
        case TeskadMember::WithoutPages:
            m_c.execute(wrap + present(QStringLiteral("m")));
            m_c.execute(QStringLiteral("UPDATE KUTUK_B SET Ha = NULL, m = NULL, dm = NULL, EDN_TRH = NULL "
                                       "WHERE YUZOLCUM = 0"));
            return QStringLiteral("Ha,m Düzenlendi!!!");
        case TeskadMember::PagesOnly:
            break;
        }
        m_c.execute(wrap + present(QStringLiteral("SAYFA")));
        return QStringLiteral("Ha,m Düzenlendi!!!");
    }

    db::Connection& m_c;
    const SourceDatabase& m_source;
    TeskadMember m_member;
    Messenger& m_messenger;
    Progress& m_progress;
    ScratchSchema* m_scratch = nullptr;
    TeskadResult m_result;
    qint64 m_parcelCount = 0;
    QSet<qint64> m_usedKeys;
    qint64 m_nextFree = 100000;
};

} // namespace

QString teskadAction(TeskadMember member)
{
    // PagesOnly, and any value outside the enum, fall through to the last name.
    switch (member) {
    case TeskadMember::WithPages:
        return QStringLiteral("TeskadOku");
    case TeskadMember::WithoutPages:
        return QStringLiteral("Teskad_oku2");
    case TeskadMember::PagesOnly:
        break;
    }
    return QStringLiteral("NetcadOku");
}

qint64 teskadContinuationKey(qint64 parcelId, int page)
{
    // A negative parcel ID, or a page below 2, has no continuation key.
    if (parcelId < 0 || page < 2)
        return -1;
    bool ok = false;
    // Joins the digits: parcel 12, page 3 gives "12" + "00" + "2" = 12002. Text too long for
    // qint64 fails to parse and gives -1. Different pairs can produce the same key, and
    // continuationKey handles such collisions through m_usedKeys.
    const qint64 key = (QString::number(parcelId) + QStringLiteral("00") + QString::number(page - 1)).toLongLong(&ok);
    return ok ? key : -1;
}

std::optional<QString> teskadPledgeDate(const QVariant& value)
{
    // A blank value returns an empty string, not nullopt, so callers can tell a blank date from an
    // unreadable one.
    if (!isPresent(value))
        return QString();
    const QString text = value.toString().trimmed();
    // The ISO form is tried on the first ten characters, so a trailing time is ignored. The slash
    // and dot forms must match the whole text. The result is always day/month/year, zero-padded.
    QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        for (const char* f : {"d/M/yyyy", "d.M.yyyy"}) {
            d = QDate::fromString(text, QString::fromLatin1(f));
            if (d.isValid())
                break;
        }
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

TeskadResult importTeskad(db::Connection& project, const SourceDatabase& source, TeskadMember member,
                          Messenger& messenger, Progress& progress)
{
    return Run(project, source, member, messenger, progress).run();
}

TeskadResult importTeskadFile(db::Connection& project, const QString& sourcePath, TeskadMember member,
                              Messenger& messenger, Progress& progress)
{
    const auto source = openSourceFor(sourcePath, messenger, progress);
    // When no source could be opened, it returns the default result, with ok false and nothing
    // imported.
    if (!source)
        return {};
    return importTeskad(project, *source, member, messenger, progress);
}

} // namespace orv::importer
