/*
 * Lists undocumented parcels whose areas disagree, makes them agree, lists persons over the
 * undocumented limit, marks whole blocks dry or irrigated, and points the data module's
 * undocumented datasets at the chosen source. The mismatch condition kMismatch is shared by the
 * list query and the equalizing UPDATE, so both pick the same parcels. The limit list and the
 * dataset repointing both take their tables from undocumentedSource(state), so they follow the
 * same switch. Each write runs inside a db::Transaction that is committed only after every
 * statement has run.
 */
#include "controls/UndocumentedControl.h"

#include "common/UndocumentedSource.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "lists/QueryGrid.h"

namespace orv::controls {

namespace {

// Undocumented parcels whose area is not irrigated + dry; empty areas count as 0.
const char* const kMismatch = "P.TESPIT = 4 AND P.BELGESIZ_TOPLAM > 0"
                              " AND ROUNDHE(COALESCE(P.YUZOLCUM, 0), 2)"
                              " <> ROUNDHE(COALESCE(P.BELGESIZ_SULU, 0) + COALESCE(P.BELGESIZ_KURU, 0), 2)";

} // namespace

QString mismatchSql()
{
    // The LEFT JOIN keeps parcels whose TESPIT has no KOD_TESPIT row; ordering by P.ID last keeps
    // repeated block/parcel pairs in a fixed order.
    return QStringLiteral("SELECT P.ADA, P.PARSEL, P.YUZOLCUM, P.Ha, P.m, P.dm,"
                          " COALESCE(P.BELGESIZ_SULU, 0) AS BELGESIZ_SULU, COALESCE(P.BELGESIZ_KURU, 0) AS BELGESIZ_KURU,"
                          " P.BELGESIZ_TOPLAM, KT.ADI AS TESPIT_TURU"
                          " FROM PARSEL P LEFT JOIN KOD_TESPIT KT ON KT.ID = P.TESPIT WHERE ") +
           QLatin1String(kMismatch) + QStringLiteral(" ORDER BY P.ADA, P.PARSEL, P.ID");
}

grid::GridTable mismatchList(db::Connection& conn)
{
    return lists::queryGrid(conn, QStringLiteral("Belgesiz Miktarı Yüzölçümden Farklı Olanlar"), mismatchSql());
}

EqualizeResult equalizeUndocumented(db::Connection& conn, Messenger& messenger)
{
    EqualizeResult result;
    // A refusal writes nothing and returns done = false with changed = 0.
    if (!messenger.ask(QStringLiteral("Tespiti Belgesiz Olup, Belgesiz Kuru ve Toplam Miktarı Parsel Yüzölçümünden "
                                      "Farklı Olan Kayıtlar") +
                       QLatin1Char('\n') + QStringLiteral(" Parsel Yüzölçümüne Göre Değiştirilecek!!!"))) {
        messenger.info(QStringLiteral("Güncelleme İptal Edildi!!!"));
        return result;
    }
    // One statement over both sets: the mismatched parcels and the undocumented ones without a total.
    const QString sql = QStringLiteral("UPDATE PARSEL SET BELGESIZ_SULU = COALESCE(BELGESIZ_SULU, 0),"
                                       " BELGESIZ_KURU = COALESCE(YUZOLCUM, 0) - COALESCE(BELGESIZ_SULU, 0),"
                                       " BELGESIZ_TOPLAM = (COALESCE(YUZOLCUM, 0) - COALESCE(BELGESIZ_SULU, 0))"
                                       " + COALESCE(BELGESIZ_SULU, 0) * 2.5"
                                       " WHERE ID IN (SELECT P.ID FROM PARSEL P WHERE (") +
                        QLatin1String(kMismatch) +
                        QStringLiteral(") OR (P.TESPIT = 4 AND P.BELGESIZ_TOPLAM IS NULL))");
    // Example of the UPDATE: area 1000 and irrigated 200 give dry 800 and total 800 + 200 × 2.5 =
    // 1300, whatever dry held before.
    db::Transaction tx(conn);
    result.changed = conn.execute(sql);
    tx.commit();
    result.done = true;
    messenger.info(QStringLiteral("Belgesiz Miktarları Yüzölçüme eşitlendi!!!"));
    return result;
}

QString limitListSql(const AppState& state)
{
    const UndocumentedSource source = undocumentedSource(state);
    // Owner rows: the parcel's total × share × group share; a share or group share without its
    // KOD_PAY row is not counted. Undocumented records: total × the record's share.
    const QString amount = source.ownerBased ? QStringLiteral("ROUNDHE(SUM(P.BELGESIZ_TOPLAM * KP.DEGER * VP.DEGER), 2)")
                                             : QStringLiteral("ROUNDHE(SUM(P.BELGESIZ_TOPLAM * KP.DEGER), 2)");
    const QString groupShare =
        source.ownerBased ? QStringLiteral(" INNER JOIN KOD_PAY VP ON VP.ID = R.VIST_PAY") : QString();
    // The amount expression is repeated in HAVING so persons are filtered on their summed amount
    // against the bound limit; grouping on KISI_ID keeps namesakes apart. Example: total 50000,
    // share 0.5, group share 1 give 25000 for that record.
    return QStringLiteral("SELECT K.AD, K.SOYAD, K.BABAAD, K.DOGUM_TRH, ") + amount +
           QStringLiteral(" AS BELGESIZ_MIKTARI FROM ") + source.recordTable +
           QStringLiteral(" R INNER JOIN PARSEL P ON P.ID = R.PARSEL_ID"
                          " INNER JOIN KOD_PAY KP ON KP.ID = R.PAY") +
           groupShare +
           QStringLiteral(" INNER JOIN KISI K ON K.KISI_ID = R.KISI_ID"
                          " GROUP BY K.KISI_ID, K.AD, K.SOYAD, K.BABAAD, K.DOGUM_TRH HAVING ") +
           amount +
           QStringLiteral(" > ? ORDER BY K.AD COLLATE TR, K.SOYAD COLLATE TR, K.BABAAD COLLATE TR, K.KISI_ID");
}

grid::GridTable limitList(db::Connection& conn, const AppState& state)
{
    // The limit fills the single ? of HAVING; the test is strictly greater, so exactly 100000 is
    // not listed.
    return lists::queryGrid(conn, QStringLiteral("Belgesiz Miktarı 100 Dönümü Geçenler"), limitListSql(state),
                            {kUndocumentedLimit});
}

QList<qint64> blockNumbers(db::Connection& conn)
{
    QList<qint64> blocks;
    // NULL blocks are left out, so each returned number can be bound back to ADA in setBlocksLand.
    conn.forEach(QStringLiteral("SELECT DISTINCT ADA FROM PARSEL WHERE ADA IS NOT NULL ORDER BY ADA"), {},
                 [&](db::Statement& st) { blocks << st.int64(0); });
    return blocks;
}

bool setBlocksLand(db::Connection& conn, const QList<qint64>& blocks, LandKind kind, Messenger& messenger,
                   Progress& progress)
{
    // An empty selection is refused before any transaction or progress starts.
    if (blocks.isEmpty()) {
        messenger.error(QStringLiteral("İşaretlenecek adaları seçiniz."));
        return false;
    }
    const bool dry = kind == LandKind::Dry;
    ProgressScope scope(progress, dry ? QStringLiteral("Adalar Kuru Yapılıyor") : QStringLiteral("Adalar Sulu Yapılıyor"),
                        static_cast<int>(blocks.size()));
    db::Transaction tx(conn);
    // Both statements are prepared once and re-bound for each block; reset is called before each
    // rebinding.
    db::Statement land(conn, QStringLiteral("UPDATE PARSEL SET KURU = ? WHERE ADA = ?"));
    // KURU is set on every parcel of a block, but the undocumented areas only on its TESPIT 4
    // parcels; irrigated land weighs the area by 2.5, so area 400 gives total 1000.
    db::Statement amounts(conn, dry ? QStringLiteral("UPDATE PARSEL SET BELGESIZ_KURU = YUZOLCUM, BELGESIZ_SULU = 0,"
                                                     " BELGESIZ_TOPLAM = YUZOLCUM WHERE ADA = ? AND TESPIT = 4")
                                    : QStringLiteral("UPDATE PARSEL SET BELGESIZ_SULU = YUZOLCUM, BELGESIZ_KURU = 0,"
                                                     " BELGESIZ_TOPLAM = YUZOLCUM * 2.5 WHERE ADA = ? AND TESPIT = 4"));
    for (const qint64 block : blocks) {
        // Leaving before commit drops the blocks already processed as well, so a cancel writes no
        // block.
        if (progress.cancelled())
            return false; // the guard rolls back
        land.reset();
        land.bindAll({dry ? 1 : 0, block});
        land.exec();
        amounts.reset();
        amounts.bindAll({block});
        amounts.exec();
        progress.step();
    }
    tx.commit();
    messenger.info(dry ? QStringLiteral("seçilen Adalardaki Tüm Parseller KURU Olarak İşaretlendi!!!")
                       : QStringLiteral("seçilen Adalardaki Tüm Parseller SULU Olarak İşaretlendi!!!"));
    return true;
}

void applyUndocumentedSource(db::TFrmDm& dm, const AppState& state)
{
    const UndocumentedSource source = undocumentedSource(state);
    // Names the module does not have are skipped. The dataset is closed before its source changes,
    // reopened at once only if it had been read, and otherwise left to open on first use if it was
    // open.
    const auto repoint = [&dm](const QString& name, const auto& change) {
        db::Dataset* d = dm.dataset(name);
        if (!d)
            return;
        const bool wasRead = d->isLoaded();
        const bool wasOpen = d->isActive();
        if (wasOpen)
            d->close();
        change(*d);
        // One not read yet stays so: it reads from its new source when first used.
        if (wasRead)
            d->open();
        else if (wasOpen)
            d->openOnUse();
    };
    repoint(QStringLiteral("Liste_Malik"), [&](db::Dataset& d) { d.setTableName(source.personView); });
    repoint(QStringLiteral("Liste_Belgesiz"), [&](db::Dataset& d) { d.setTableName(source.listView); });
    // The per-person sum is given a full statement from the source, not a table name like the two
    // lists.
    repoint(QStringLiteral("SumBelgesiz"), [&](db::Dataset& d) { d.setSql(source.personSumSql()); });
}

} // namespace orv::controls
