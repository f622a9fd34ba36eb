#include "import/ParcelListImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "grid/GridExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace orv::importer {
namespace {

// Long lists of messages are cut so that one message box stays readable.
QString joinedMessages(const QStringList& lines)
{
    constexpr int kShown = 30;
    if (lines.size() <= kShown)
        return lines.join(QLatin1Char('\n'));
    return lines.mid(0, kShown).join(QLatin1Char('\n'))
        + QStringLiteral("\n… ve %1 uyarı daha").arg(lines.size() - kShown);
}

// A list that names a parcel twice would add it twice; only its first row is carried over.
QStringList duplicateWarnings(const std::vector<StagedParcel>& rows)
{
    // Pairs in list order of their first repeat: sorting (pair, line) brings repeats together.
    std::vector<std::pair<std::pair<qint64, qint64>, int>> pairs;
    pairs.reserve(rows.size());
    for (const StagedParcel& r : rows)
        if (r.ada && r.parsel)
            pairs.push_back({{*r.ada, *r.parsel}, r.line});
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<int, std::pair<qint64, qint64>>> repeated; // (line of the second row, pair)
    for (size_t i = 1; i < pairs.size(); ++i)
        if (pairs[i].first == pairs[i - 1].first && (i < 2 || pairs[i - 2].first != pairs[i].first))
            repeated.push_back({pairs[i].second, pairs[i].first});
    std::sort(repeated.begin(), repeated.end());
    QStringList out;
    for (const auto& [line, pair] : repeated)
        out << QStringLiteral("%1/%2 parseli listede birden fazla kez geçiyor; ilk satırı aktarılacak.")
                   .arg(pair.first)
                   .arg(pair.second);
    return out;
}

void requireStagingTable(db::Connection& connection)
{
    if (!connection.hasTable(QStringLiteral("PARSEL_GEO")))
        throw db::DbError(QStringLiteral("Projede PARSEL_GEO tablosu yok; proje güncellenmeden parsel listesi okunamaz."));
}

// The condition on staging rows G that keeps the first row of every block and parcel pair. A list
// seldom names a parcel twice, and then no condition is needed: the check is one pass over the
// staging index, the condition a grouping of the whole table.
QString firstOfPairCondition(db::Connection& connection)
{
    const bool twice = connection
                           .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM PARSEL_GEO WHERE ADA IS NOT NULL AND "
                                                  "PARSEL IS NOT NULL GROUP BY ADA, PARSEL HAVING COUNT(*) > 1)"))
                           .toBool();
    return twice ? QStringLiteral("(G.ADA IS NULL OR G.PARSEL IS NULL OR G.ID IN "
                                  "(SELECT MIN(ID) FROM PARSEL_GEO GROUP BY ADA, PARSEL))")
                 : QStringLiteral("1");
}

std::vector<AreaChange> changedAreas(db::Connection& connection, const QString& firstOfPair);

} // namespace

QString matchedStagingSql()
{
    return QStringLiteral("SELECT PARSEL_GEO.* FROM PARSEL_GEO WHERE EXISTS (SELECT 1 FROM PARSEL "
                          "WHERE PARSEL.ADA = PARSEL_GEO.ADA AND PARSEL.PARSEL = PARSEL_GEO.PARSEL) "
                          "ORDER BY PARSEL_GEO.ID");
}

void clearStaging(db::Connection& connection)
{
    requireStagingTable(connection);
    connection.execute(QStringLiteral("DELETE FROM PARSEL_GEO"));
}

int stageRows(db::Connection& connection, const std::vector<StagedParcel>& rows)
{
    requireStagingTable(connection);
    db::Transaction tx(connection);
    connection.execute(QStringLiteral("DELETE FROM PARSEL_GEO"));
    // Rows go in batches of one multi-row statement each: a statement per row would cost as much
    // again in statement steps and in the AUTOINCREMENT bookkeeping that every statement does.
    constexpr int kColumns = 7;
    constexpr size_t kBatch = 100;
    auto insertSql = [](size_t count) {
        QString sql = QStringLiteral("INSERT INTO PARSEL_GEO (ADA, PARSEL, PAFTA, YUZOLCUM, ha, m, dm) VALUES ");
        for (size_t i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?)");
        return sql;
    };
    auto bindRow = [](db::Statement& insert, int base, const StagedParcel& r) {
        r.ada ? insert.bindInt64(base + 1, *r.ada) : insert.bindNull(base + 1);
        r.parsel ? insert.bindInt64(base + 2, *r.parsel) : insert.bindNull(base + 2);
        r.pafta.isEmpty() ? insert.bindNull(base + 3) : insert.bindText(base + 3, r.pafta);
        r.yuzolcum ? insert.bindDouble(base + 4, *r.yuzolcum) : insert.bindNull(base + 4);
        // An area of 0 leaves the area texts empty (empty texts, not NULL).
        insert.bindText(base + 5, r.ha);
        insert.bindText(base + 6, r.m);
        insert.bindText(base + 7, r.dm);
    };
    auto insertRows = [&](db::Statement& insert, size_t from, size_t count) {
        insert.reset();
        for (size_t i = 0; i < count; ++i)
            bindRow(insert, static_cast<int>(i) * kColumns, rows[from + i]);
        insert.exec();
    };
    size_t at = 0;
    if (rows.size() >= kBatch) {
        db::Statement batch(connection, insertSql(kBatch));
        for (; at + kBatch <= rows.size(); at += kBatch)
            insertRows(batch, at, kBatch);
    }
    if (at < rows.size()) {
        db::Statement rest(connection, insertSql(rows.size() - at));
        insertRows(rest, at, rows.size() - at);
    }
    tx.commit();
    return static_cast<int>(rows.size());
}

StageResult stageParcelList(db::Connection& connection, const QString& filePath, ParcelListKind kind, CksLayout& layout,
                            const TitleAreaQuestion& askTitleArea, Messenger& messenger, Progress& progress)
{
    StageResult result;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        messenger.error(QStringLiteral("Dosya açılamadı: %1\n%2").arg(QFileInfo(filePath).absoluteFilePath(), file.errorString()));
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    ProgressScope scope(progress, QStringLiteral("Parsel listesi okunuyor..."), 2);
    const ParcelListRead read = kind == ParcelListKind::Cks ? readCks(bytes, layout, askTitleArea) : readImr(bytes);
    progress.setValue(1);
    try {
        result.staged = stageRows(connection, read.rows);
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        return result;
    }
    progress.setValue(2);
    result.ok = true;

    QStringList warnings = read.warnings;
    warnings << duplicateWarnings(read.rows);
    if (!warnings.isEmpty())
        messenger.warning(joinedMessages(warnings));
    if (read.error) {
        result.stoppedAtError = true;
        messenger.error(read.error->message());
    } else if (kind == ParcelListKind::Cks && !read.tableFound) {
        messenger.error(QStringLiteral("Dosyada parsel tablosu bulunamadı."));
    } else if (read.rows.empty()) {
        messenger.warning(QStringLiteral("Dosyada okunacak parsel bulunamadı."));
    }
    return result;
}

std::vector<AreaChange> changedAreas(db::Connection& connection)
{
    return changedAreas(connection, firstOfPairCondition(connection));
}

namespace {
std::vector<AreaChange> changedAreas(db::Connection& connection, const QString& firstOfPair)
{
    // Only the staging row that the transfer applies counts. Rows come by block and parcel from the
    // parcel index; a project that holds a parcel twice gives each distinct change once.
    std::vector<AreaChange> out;
    size_t groupStart = 0;
    connection.forEach(
        QStringLiteral("SELECT P.ADA, P.PARSEL, P.YUZOLCUM AS Eski_Yuzolcum, G.YUZOLCUM AS Yeni_Yuzolcum FROM PARSEL P "
                       "INNER JOIN PARSEL_GEO G ON P.ADA = G.ADA AND P.PARSEL = G.PARSEL "
                       "WHERE %1 AND P.YUZOLCUM IS NOT G.YUZOLCUM "
                       "AND COALESCE(ROUNDHE(P.YUZOLCUM, 2), -1) <> COALESCE(ROUNDHE(G.YUZOLCUM, 2), -1) "
                       "ORDER BY P.ADA, P.PARSEL")
            .arg(firstOfPair),
        {}, [&out, &groupStart](db::Statement& st) {
            AreaChange change{st.int64(0), st.int64(1), st.value(2), st.value(3)};
            if (groupStart >= out.size() || out[groupStart].ada != change.ada || out[groupStart].parsel != change.parsel)
                groupStart = out.size();
            for (size_t i = groupStart; i < out.size(); ++i)
                if (out[i].oldArea == change.oldArea && out[i].newArea == change.newArea)
                    return;
            out.push_back(std::move(change));
        });
    return out;
}
} // namespace

grid::GridTable changedAreasGrid(const std::vector<AreaChange>& changes)
{
    using grid::ColumnType;
    grid::GridTable table(QStringLiteral("Yüzölçümü Değişen Parseller"),
                           {{QStringLiteral("ADA"), ColumnType::Integer},
                            {QStringLiteral("PARSEL"), ColumnType::Integer},
                            {QStringLiteral("Eski_Yuzolcum"), ColumnType::Float},
                            {QStringLiteral("Yeni_Yuzolcum"), ColumnType::Float}});
    for (const AreaChange& c : changes)
        table.addRow({c.ada, c.parsel, c.oldArea, c.newArea});
    return table;
}

TransferResult transferParcels(db::Connection& connection, TransferMode mode, const QString& changedAreasFolder,
                               Messenger& messenger, db::Transaction* outer)
{
    TransferResult result;
    // The list of changed areas is written before the commit under a temporary name and takes its
    // own name only after it: a run cut anywhere leaves either the old state and no list, or the
    // new state and (but for the last step) the list.
    const QString listPath = QDir(changedAreasFolder).filePath(QLatin1String(kChangedAreasFileName));
    QString pendingList;
    QString listError;
    try {
        requireStagingTable(connection);
        db::Transaction tx(connection);
        const QString firstOfPair = firstOfPairCondition(connection);
        if (mode == TransferMode::AddNew) {
            result.added = connection.execute(
                // A new parcel matches its own staging row, so it is dry land from the start.
                QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, KURU) "
                               "SELECT G.ADA, G.PARSEL, G.PAFTA, G.YUZOLCUM, G.ha, G.m, G.dm, 1 FROM PARSEL_GEO G "
                               "WHERE NOT EXISTS (SELECT 1 FROM PARSEL P WHERE P.ADA = G.ADA AND P.PARSEL = G.PARSEL) "
                               "AND %1 ORDER BY G.ID")
                    .arg(firstOfPair));
            // The matched parcels are found by one join over the parcel index, not by a lookup in
            // the (unindexed) staging table per parcel.
            connection.execute(QStringLiteral(
                "UPDATE PARSEL SET KURU = 1 WHERE ID IN (SELECT P.ID FROM PARSEL_GEO G "
                "INNER JOIN PARSEL P ON P.ADA = G.ADA AND P.PARSEL = G.PARSEL WHERE COALESCE(P.KURU, 0) <> 1)"));
            connection.execute(QStringLiteral(
                "UPDATE PARSEL SET BELGESIZ_KURU = YUZOLCUM, BELGESIZ_TOPLAM = YUZOLCUM "
                "WHERE TESPIT = 4 AND COALESCE(BELGESIZ_TOPLAM, 0) = 0"));
        } else {
            result.changes = changedAreas(connection, firstOfPair);
            // An undocumented parcel whose areas no longer add up takes its new area as dry land
            // (irrigated land counts two and a half times toward the total). Matched parcels get
            // it in the same pass as their new area, so each row is written once.
            const QString kuru = QStringLiteral("G.YUZOLCUM - COALESCE(BELGESIZ_SULU, 0)");
            const QString outOfStep = QStringLiteral("TESPIT = 4 AND G.YUZOLCUM <> COALESCE(BELGESIZ_KURU, 0) + COALESCE(BELGESIZ_SULU, 0)");
            result.updated = connection.execute(
                QStringLiteral("UPDATE PARSEL SET PAFTA = G.PAFTA, YUZOLCUM = G.YUZOLCUM, Ha = G.ha, m = G.m, dm = G.dm, "
                               "BELGESIZ_KURU = CASE WHEN %2 THEN %3 ELSE BELGESIZ_KURU END, "
                               "BELGESIZ_TOPLAM = CASE WHEN %2 THEN (%3) + COALESCE(BELGESIZ_SULU, 0) * 2.5 ELSE BELGESIZ_TOPLAM END "
                               "FROM PARSEL_GEO G WHERE G.ADA = PARSEL.ADA AND G.PARSEL = PARSEL.PARSEL AND %1")
                    .arg(firstOfPair, outOfStep, kuru));
            // The same for the undocumented parcels the list does not name.
            connection.execute(QStringLiteral(
                "UPDATE PARSEL SET BELGESIZ_KURU = YUZOLCUM - COALESCE(BELGESIZ_SULU, 0), "
                "BELGESIZ_TOPLAM = (YUZOLCUM - COALESCE(BELGESIZ_SULU, 0)) + COALESCE(BELGESIZ_SULU, 0) * 2.5 "
                "WHERE TESPIT = 4 AND YUZOLCUM <> COALESCE(BELGESIZ_KURU, 0) + COALESCE(BELGESIZ_SULU, 0)"));
        }
        connection.execute(QStringLiteral("DELETE FROM PARSEL_GEO"));
        if (!result.changes.empty()) {
            const QString temp = QDir(changedAreasFolder).filePath(QStringLiteral(".%1.%2.part")
                                                                       .arg(QLatin1String(kChangedAreasFileName))
                                                                       .arg(QCoreApplication::applicationPid()));
            const grid::ExportResult written =
                grid::writeGrid(changedAreasGrid(result.changes), temp, grid::ExportFormat::Sylk);
            if (written.ok)
                pendingList = temp;
            else
                listError = written.error;
        }
        tx.commit();
        if (outer)
            outer->commit();
    } catch (const db::DbError& e) {
        if (!pendingList.isEmpty())
            QFile::remove(pendingList);
        messenger.error(e.message());
        result.changes.clear();
        result.added = result.updated = 0;
        return result;
    }
    result.ok = true;

    if (!result.changes.empty()) {
        messenger.warning(QStringLiteral("DİKKAT Yüzölçümü Değişen Parseller Var!!! \n"
                                         "Lütfen Harç Hesaplarını ve Belgesiz Miktarlarını Kontrol Ediniz!!!"));
        if (!pendingList.isEmpty()) {
            // rename(2) replaces the list of an earlier run in one step.
            if (std::rename(QFile::encodeName(pendingList).constData(), QFile::encodeName(listPath).constData()) == 0) {
                result.changedAreasFile = listPath;
            } else {
                QFile::remove(pendingList);
                listError = QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(listPath).absoluteFilePath());
            }
        }
        if (!listError.isEmpty())
            messenger.error(listError);
    }
    messenger.info(QStringLiteral("Parsel Bilgileri Sisteme Kaydedildi."));
    return result;
}

void cancelParcelList(db::Connection& connection, Messenger& messenger)
{
    try {
        clearStaging(connection);
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        return;
    }
    messenger.info(QStringLiteral("Parsel Bilgileri Girişi İptal Edildi."));
}

} // namespace orv::importer
