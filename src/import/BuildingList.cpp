/*
 * Imports a building list in steps. readBuildingList turns the parcel list into grid rows and
 * matches each block and parcel to a PARSEL id, or to the no-parcel marker. The set functions fill
 * ages or cost classes into every row. computeBuildingRows fills depreciation and value, stopping
 * at the first bad row. transferBuildings converts and checks every row and resolves their parcels
 * before writing anything. It then inserts the buildings of unlocked parcels and rewrites the
 * building totals of the parcels in one transaction.
 */
#include "import/BuildingList.h"

#include "common/NumberFormat.h"
#include "common/Progress.h"
#include "controls/FeeCalc.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/TypedInput.h"
#include "db/rules/RuleSql.h"
#include "import/ParcelListReader.h"

#include <QHash>
#include <map>

namespace orv::importer {

namespace {

// Ages outside 0..kMaxAge make a row invalid, both when computing and when transferring.
constexpr int kMaxAge = 10000;

// One BIRIM_FIYAT row: its unit cost and the ten depreciation bands of its type. bandsFound is
// false when the join found no band row.
struct CostClass {
    double unitCost = 0;
    bool bandsFound = false;
    controls::DepreciationBands bands{};
};

// Every cost class with its depreciation bands, read once.
QHash<qint64, CostClass> costClasses(db::Connection& c)
{
    QHash<qint64, CostClass> out;
    // The LEFT JOIN keeps cost classes without a band row, and a null a.ID marks them. Result
    // columns 3..12 are the ten band columns in order.
    db::Statement st(c, QStringLiteral(
        "SELECT f.ID, f.DEGER, a.ID, a.A_PAYI_0_3, a.A_PAYI_4_5, a.A_PAYI_6_10, a.A_PAYI_11_15, a.A_PAYI_16_20, "
        "a.A_PAYI_21_30, a.A_PAYI_31_40, a.A_PAYI_41_50, a.A_PAYI_51_75, a.A_PAYI_75 "
        "FROM BIRIM_FIYAT f LEFT JOIN ASINMA_PAYI a ON a.ID = f.TIP"));
    while (st.step()) {
        CostClass k;
        k.unitCost = st.real(1);
        k.bandsFound = !st.isNull(2);
        for (int i = 0; i < 10; ++i)
            k.bands[static_cast<size_t>(i)] = static_cast<int>(st.int64(3 + i));
        out.insert(st.int64(0), k);
    }
    return out;
}

std::optional<qint64> wholeNumber(const QString& text)
{
    // Surrounding spaces are allowed, anything else fails: " 12 " gives 12, while "12.5" and ""
    // give nothing.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString invalidRowText(const QStringList& row)
{
    // QStringList::value gives an empty string when the row has no BNo cell.
    return QStringLiteral("Bina No %1: birim fiyat veya bina yaşı geçersiz!!!").arg(row.value(BNo));
}

QString cell(const QStringList& row, int column)
{
    return row.value(column).trimmed();
}

} // namespace

const QStringList& buildingListColumns()
{
    // The rows built by readBuildingList have eleven cells in this same order.
    static const QStringList columns{
        QStringLiteral("Bina No"), QStringLiteral("Ada"),    QStringLiteral("Parsel"),   QStringLiteral("Alan"),
        QStringLiteral("Pafta"),   QStringLiteral("Bina"),   QStringLiteral("ParselID"), QStringLiteral("Yaşı"),
        QStringLiteral("Aşınma"),  QStringLiteral("Birim F"), QStringLiteral("Değer")};
    return columns;
}

QString noParcelText()
{
    // The marker written into the ParselID cell when no parcel matches. transferBuildings skips
    // such rows.
    return QStringLiteral("YOK");
}

BuildingListRead readBuildingList(const QByteArray& bytes, db::Connection& connection)
{
    BuildingListRead read;
    // Prepared once and then reset and rebound for each row. ORDER BY ID LIMIT 1 picks the lowest
    // id when a block and parcel occur twice.
    db::Statement find(connection,
                       QStringLiteral("SELECT ID FROM PARSEL WHERE ADA = ? AND PARSEL = ? ORDER BY ID LIMIT 1"));
    QString carriedBlock;
    const auto row = [&](const CksRow& r) {
        // An empty block cell takes the last good row's block: rows "12 | 5-A" and " | 6-B" both
        // get block 12.
        QString block = r.cell(1).toString();
        if (block.isEmpty())
            block = carriedBlock;
        const QStringView joined = r.cell(2);
        // Cell 2 holds the parcel and building joined by a hyphen: "5-A" gives parcel 5 and
        // building "A". Without a hyphen the row fails.
        const qsizetype hyphen = joined.indexOf(QLatin1Char('-'));
        const std::optional<qint64> ada = wholeNumber(block);
        const std::optional<qint64> parsel =
            hyphen < 0 ? std::nullopt : wholeNumber(joined.first(hyphen).toString());
        if (!ada || !parsel) {
            // Records the line and its text, and returns false to scanCks.
            read.error = QStringLiteral("%1. satır okunamadı:\n%2").arg(r.line).arg(r.text);
            return false;
        }
        // The carried block is updated only after a row reads without error.
        carriedBlock = block;
        find.reset();
        find.bindInt64(1, *ada).bindInt64(2, *parsel);
        const QString parcelId = find.step() ? QString::number(find.int64(0)) : noParcelText();
        // The first cell is a 1-based running number. Age, depreciation, cost class and value stay
        // empty for the later steps.
        read.rows.push_back({QString::number(read.rows.size() + 1), QString::number(*ada), QString::number(*parsel),
                             r.cell(3).toString(), r.cell(4).toString(), joined.sliced(hyphen + 1).trimmed().toString(),
                             parcelId, QString(), QString(), QString(), QString()});
        return true;
    };
    // The line under the head is passed over unread: the cells are always in the same order.
    read.tableFound = scanCks(bytes, nullptr, row);
    return read;
}

// Overwrites the age of every row, whatever it held.
void setBuildingAges(BuildingGrid& rows, const QString& age)
{
    for (QStringList& row : rows)
        row[BYas] = age;
}

// Overwrites the cost class id of every row.
void setBuildingCostClass(BuildingGrid& rows, const QString& costClassId)
{
    for (QStringList& row : rows)
        row[BBirimF] = costClassId;
}

// Stops at the first invalid row. Rows before it keep their results, step.done counts them, and
// the failing row's depreciation and value are cleared.
BuildingStep computeBuildingRows(db::Connection& connection, BuildingGrid& rows)
{
    BuildingStep step;
    const QHash<qint64, CostClass> classes = costClasses(connection);
    for (QStringList& row : rows) {
        const std::optional<qint64> classId = wholeNumber(cell(row, BBirimF));
        const std::optional<qint64> age = wholeNumber(cell(row, BYas));
        // A missing or non-numeric class id is treated like an unknown class.
        const auto k = classId ? classes.constFind(*classId) : classes.constEnd();
        if (k == classes.constEnd() || !k->bandsFound || !age || *age < 0 || *age > kMaxAge) {
            row[BAsinma].clear();
            row[BDeger].clear();
            step.ok = false;
            step.message = invalidRowText(row);
            return step;
        }
        const db::TypedInput area = db::parseTyped(cell(row, BAlan), QStringLiteral("DOUBLE"),
                                                   QStringLiteral("Bina No %1: Alan").arg(row.value(BNo)));
        // An empty area cell parses with a null value and is reported as empty rather than as a
        // parse error.
        if (!area.ok || area.value.isNull()) {
            row[BAsinma].clear();
            row[BDeger].clear();
            step.ok = false;
            step.message = area.ok ? QStringLiteral("Bina No %1: alan boş!!!").arg(row.value(BNo)) : area.message;
            return step;
        }
        // Depreciation comes from the class's bands at this age, and the value from the area, unit
        // cost and that percent.
        const int percent = *controls::depreciationPercent(k->bands, static_cast<int>(*age));
        row[BAsinma] = QString::number(percent);
        row[BDeger] = numbers::formatGeneral(controls::buildingValue(area.value.toDouble(), k->unitCost, percent));
        ++step.done;
    }
    return step;
}

QString buildingTransferDoneText()
{
    return QStringLiteral("AKTARIM TAMAMLANDI.LÜTFEN HARÇ HESAPLARINI TEKRAR YAPINIZ!!!");
}

QString lockedParcelsText(const QStringList& parcels)
{
    return QStringLiteral("Kilitli parseller aktarılmadı: ") + parcels.join(QStringLiteral(", "));
}

BuildingTransfer transferBuildings(db::Connection& connection, const BuildingGrid& rows, Progress& progress)
{
    BuildingTransfer out;
    // Everything converted before anything is written.
    struct Building {
        qint64 parcelId;
        QVariantList values; // BIRIM_F_ID, BINA_YAS, ASINMA, BINA_M2, DEGER
    };
    std::vector<Building> buildings;
    const QHash<qint64, CostClass> classes = costClasses(connection);
    for (const QStringList& row : rows) {
        // Rows without a matching parcel are passed over without a message.
        if (cell(row, BParselId) == noParcelText())
            continue;
        const QString no = row.value(BNo);
        const std::optional<qint64> parcelId = wholeNumber(cell(row, BParselId));
        if (!parcelId) {
            out.message = QStringLiteral("Bina No %1: ParselID geçersiz!!!").arg(no);
            return out;
        }
        Building b{*parcelId, {}};
        // The five values, in the insert's column order after PARSEL_ID. values[0] is the class id
        // and values[1] the age, as checked below.
        static const struct {
            BuildingColumn column;
            const char* type;
            const char* label;
        } fields[] = {{BBirimF, "INTEGER", "Birim F"}, {BYas, "INTEGER", "Yaşı"}, {BAsinma, "INTEGER", "Aşınma"},
                      {BAlan, "DOUBLE", "Alan"},       {BDeger, "DOUBLE", "Değer"}};
        for (const auto& f : fields) {
            const db::TypedInput v = db::parseTyped(cell(row, f.column), QString::fromLatin1(f.type),
                                                    QStringLiteral("Bina No %1: %2").arg(no, QString::fromUtf8(f.label)));
            if (!v.ok) {
                out.message = v.message;
                return out;
            }
            // A null value means an empty cell; the message asks for the value computation to be
            // run first.
            if (v.value.isNull()) {
                out.message = QStringLiteral("Bina No %1: %2 boş, önce \"Değer Hesapla\" çalıştırılmalı!!!")
                                  .arg(no, QString::fromUtf8(f.label));
                return out;
            }
            b.values << v.value;
        }
        const qint64 age = b.values[1].toLongLong();
        // The class and age are checked again against the cells as they are now, not against
        // computeBuildingRows' result.
        if (!classes.contains(b.values[0].toLongLong()) || age < 0 || age > kMaxAge) {
            out.message = invalidRowText(row);
            return out;
        }
        buildings.push_back(std::move(b));
    }

    // Parcels as the project has them now: which exist, which are locked, and their names.
    struct Parcel {
        bool locked = false;
        QString name;
    };
    std::map<qint64, Parcel> parcels;
    {
        // Each distinct parcel is looked up once. A parcel missing from the project ends the
        // transfer before any write.
        db::Statement st(connection, QStringLiteral("SELECT ADA, PARSEL FROM PARSEL WHERE ID = ?"));
        for (const Building& b : buildings) {
            if (parcels.count(b.parcelId))
                continue;
            st.reset();
            st.bindInt64(1, b.parcelId);
            if (!st.step()) {
                out.message = QStringLiteral("Projede %1 numaralı parsel yok, liste yeniden okunmalı!!!").arg(b.parcelId);
                return out;
            }
            // The name is "ADA/PARSEL", used in the locked-parcel list.
            parcels[b.parcelId] = {db::rules::parcelLocked(connection, b.parcelId), st.text(0) + QLatin1Char('/') + st.text(1)};
        }
    }

    // The progress total counts every building, locked ones included, so the steps match it.
    ProgressScope scope(progress, QStringLiteral("Binalar Aktarılıyor"), static_cast<int>(buildings.size()));
    db::Transaction tx(connection);
    db::Statement insert(connection, QStringLiteral(
        "INSERT INTO BINA (PARSEL_ID, BIRIM_F_ID, BINA_YAS, ASINMA, BINA_M2, DEGER) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Building& b : buildings) {
        // Every parcel id was entered into the map above, so operator[] finds an existing entry.
        const Parcel& p = parcels[b.parcelId];
        if (p.locked) {
            // Each locked parcel is listed once by name, and its buildings are not inserted or
            // counted.
            if (!out.lockedParcels.contains(p.name))
                out.lockedParcels << p.name;
        } else {
            insert.reset();
            insert.bindInt64(1, b.parcelId);
            for (int i = 0; i < b.values.size(); ++i)
                insert.bind(i + 2, b.values[i]);
            insert.exec();
            ++out.buildings;
        }
        progress.step();
    }
    // Every parcel with buildings gets the total of all of them, those entered before included;
    // a locked parcel keeps its value.
    db::Statement total(connection, QStringLiteral("UPDATE PARSEL SET BINA_DEGERI = ? WHERE ID = ?"));
    // The sums cover every BINA row, older ones included. Null parcel ids and locked parcels are
    // skipped, and out.parcels adds up what each update's exec returns.
    connection.forEach(QStringLiteral("SELECT PARSEL_ID, SUM(DEGER) FROM BINA GROUP BY PARSEL_ID"), {},
                       [&](db::Statement& sum) {
                           if (sum.isNull(0) || db::rules::parcelLocked(connection, sum.int64(0)))
                               return;
                           total.reset();
                           total.bind(1, sum.value(1)).bindInt64(2, sum.int64(0));
                           out.parcels += total.exec();
                       });
    tx.commit();
    // This function sets ok and the done message only after the commit.
    out.ok = true;
    out.message = buildingTransferDoneText();
    return out;
}

} // namespace orv::importer
