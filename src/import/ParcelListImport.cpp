#include "import/ParcelListImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "lists/GridExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

QVariant nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant optionalValue(const std::optional<qint64>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// A list that names a parcel twice would add it twice; only its first row is carried over.
QStringList duplicateWarnings(const std::vector<StagedParcel>& rows)
{
    QSet<QPair<qint64, qint64>> seen;
    QSet<QPair<qint64, qint64>> reported;
    QStringList out;
    for (const StagedParcel& r : rows) {
        if (!r.ada || !r.parsel)
            continue;
        const QPair<qint64, qint64> key(*r.ada, *r.parsel);
        if (seen.contains(key)) {
            if (!reported.contains(key))
                out << QStringLiteral("%1/%2 parseli listede birden fazla kez geçiyor; ilk satırı aktarılacak.")
                           .arg(*r.ada)
                           .arg(*r.parsel);
            reported.insert(key);
        } else {
            seen.insert(key);
        }
    }
    return out;
}

void requireStagingTable(db::Connection& connection)
{
    if (!connection.hasTable(QStringLiteral("PARSEL_GEO")))
        throw db::DbError(QStringLiteral("Projede PARSEL_GEO tablosu yok; proje güncellenmeden parsel listesi okunamaz."));
}

// The first staging row of every block and parcel pair.
const char* const kFirstOfPair = "SELECT MIN(ID) FROM PARSEL_GEO GROUP BY ADA, PARSEL";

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
    db::Statement insert(connection, QStringLiteral("INSERT INTO PARSEL_GEO (ADA, PARSEL, PAFTA, YUZOLCUM, ha, m, dm) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const StagedParcel& r : rows) {
        insert.reset();
        insert.bind(1, optionalValue(r.ada));
        insert.bind(2, optionalValue(r.parsel));
        insert.bind(3, nullIfEmpty(r.pafta));
        insert.bind(4, r.yuzolcum ? QVariant(*r.yuzolcum) : QVariant());
        // An area of 0 leaves the area texts empty.
        insert.bind(5, r.ha);
        insert.bind(6, r.m);
        insert.bind(7, r.dm);
        insert.exec();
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
    std::vector<AreaChange> out;
    connection.forEach(
        QStringLiteral("SELECT DISTINCT PARSEL.ADA, PARSEL.PARSEL, PARSEL.YUZOLCUM AS Eski_Yuzolcum, "
                       "PARSEL_GEO.YUZOLCUM AS Yeni_Yuzolcum FROM PARSEL "
                       "INNER JOIN PARSEL_GEO ON PARSEL.ADA = PARSEL_GEO.ADA AND PARSEL.PARSEL = PARSEL_GEO.PARSEL "
                       "WHERE COALESCE(ROUNDHE(PARSEL.YUZOLCUM, 2), -1) <> COALESCE(ROUNDHE(PARSEL_GEO.YUZOLCUM, 2), -1) "
                       "ORDER BY PARSEL.ADA, PARSEL.PARSEL"),
        {}, [&out](db::Statement& st) {
            out.push_back({st.int64(0), st.int64(1), st.value(2), st.value(3)});
        });
    return out;
}

lists::GridTable changedAreasGrid(const std::vector<AreaChange>& changes)
{
    using lists::ColumnType;
    lists::GridTable table(QStringLiteral("Yüzölçümü Değişen Parseller"),
                           {{QStringLiteral("ADA"), ColumnType::Integer},
                            {QStringLiteral("PARSEL"), ColumnType::Integer},
                            {QStringLiteral("Eski_Yuzolcum"), ColumnType::Float},
                            {QStringLiteral("Yeni_Yuzolcum"), ColumnType::Float}});
    for (const AreaChange& c : changes)
        table.addRow({c.ada, c.parsel, c.oldArea, c.newArea});
    return table;
}

TransferResult transferParcels(db::Connection& connection, TransferMode mode, const QString& changedAreasFolder,
                               Messenger& messenger)
{
    TransferResult result;
    try {
        requireStagingTable(connection);
        db::Transaction tx(connection);
        if (mode == TransferMode::AddNew) {
            result.added = connection.execute(
                // A new parcel matches its own staging row, so it is dry land from the start.
                QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, KURU) "
                               "SELECT G.ADA, G.PARSEL, G.PAFTA, G.YUZOLCUM, G.ha, G.m, G.dm, 1 FROM PARSEL_GEO G "
                               "WHERE NOT EXISTS (SELECT 1 FROM PARSEL P WHERE P.ADA = G.ADA AND P.PARSEL = G.PARSEL) "
                               "AND (G.ADA IS NULL OR G.PARSEL IS NULL OR G.ID IN (%1)) ORDER BY G.ID")
                    .arg(QLatin1String(kFirstOfPair)));
            // The matched parcels are found by one join over the parcel index, not by a lookup in
            // the (unindexed) staging table per parcel.
            connection.execute(QStringLiteral(
                "UPDATE PARSEL SET KURU = 1 WHERE ID IN (SELECT P.ID FROM PARSEL_GEO G "
                "INNER JOIN PARSEL P ON P.ADA = G.ADA AND P.PARSEL = G.PARSEL WHERE COALESCE(P.KURU, 0) <> 1)"));
            connection.execute(QStringLiteral(
                "UPDATE PARSEL SET BELGESIZ_KURU = YUZOLCUM, BELGESIZ_TOPLAM = YUZOLCUM "
                "WHERE TESPIT = 4 AND COALESCE(BELGESIZ_TOPLAM, 0) = 0"));
        } else {
            result.changes = changedAreas(connection);
            result.updated = connection.execute(
                QStringLiteral("UPDATE PARSEL SET PAFTA = G.PAFTA, YUZOLCUM = G.YUZOLCUM, Ha = G.ha, m = G.m, dm = G.dm "
                               "FROM PARSEL_GEO G WHERE G.ADA = PARSEL.ADA AND G.PARSEL = PARSEL.PARSEL "
                               "AND G.ID IN (%1)")
                    .arg(QLatin1String(kFirstOfPair)));
            // Irrigated land counts two and a half times toward the undocumented total.
            connection.execute(QStringLiteral(
                "UPDATE PARSEL SET BELGESIZ_KURU = YUZOLCUM - COALESCE(BELGESIZ_SULU, 0), "
                "BELGESIZ_TOPLAM = (YUZOLCUM - COALESCE(BELGESIZ_SULU, 0)) + COALESCE(BELGESIZ_SULU, 0) * 2.5 "
                "WHERE TESPIT = 4 AND YUZOLCUM <> COALESCE(BELGESIZ_KURU, 0) + COALESCE(BELGESIZ_SULU, 0)"));
        }
        connection.execute(QStringLiteral("DELETE FROM PARSEL_GEO"));
        tx.commit();
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        result.changes.clear();
        result.added = result.updated = 0;
        return result;
    }
    result.ok = true;

    if (!result.changes.empty()) {
        messenger.warning(QStringLiteral("DİKKAT Yüzölçümü Değişen Parseller Var!!! \n"
                                         "Lütfen Harç Hesaplarını ve Belgesiz Miktarlarını Kontrol Ediniz!!!"));
        const QString path = QDir(changedAreasFolder).filePath(QLatin1String(kChangedAreasFileName));
        const lists::ExportResult written =
            lists::writeGrid(changedAreasGrid(result.changes), path, lists::ExportFormat::Sylk);
        if (written.ok)
            result.changedAreasFile = written.path;
        else
            messenger.error(written.error);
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
