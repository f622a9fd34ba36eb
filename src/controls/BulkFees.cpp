/*
 * Runs batch fee and building-value calculations against the PARSEL, HARC and BINA tables.
 * runBulkFee validates the typed unit values and builds a filter from the chosen nature/locality.
 * It then registers orv_bulk_fee and runs one UPDATE whose values come from bulkParcelFee with the
 * rates from readFeeRates. The remaining functions are single UPDATE batches: marking titled
 * parcels, exempting one owner's parcels, rounding fees, recomputing rates and amounts table-wide,
 * and computing a parcel's building values. All user messages go through Messenger.
 */
#include "controls/BulkFees.h"

#include "common/SwitchScope.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RowValueFunction.h"
#include "db/Statement.h"
#include "db/TypedInput.h"
#include "db/rules/FeeRate.h"

#include <QStringList>

namespace orv::controls {

namespace {

// A NULL column counts as 0.
double num(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

QString natureName(db::Connection& conn, qint64 id)
{
    return conn.scalar(QStringLiteral("SELECT ADI FROM KOD_NITELIK WHERE ID = ?"), {id}).toString();
}

} // namespace

// Only the lowest-ID HARC row is read. When the table is empty, every field keeps the value of a
// default-constructed FeeRates.
FeeRates readFeeRates(db::Connection& conn)
{
    FeeRates r;
    db::Statement st(conn, QStringLiteral("SELECT BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC "
                                          "FROM HARC ORDER BY ID LIMIT 1"));
    if (st.step()) {
        r.bilTapulu = st.real(0);
        r.bilTapulusuz = st.real(1);
        r.bilmTapulu = st.real(2);
        r.bilmTapulusuz = st.real(3);
        r.minHarc = st.real(4);
    }
    return r;
}

BulkFeeResult runBulkFee(db::Connection& conn, const BulkFeeRequest& request, AppState& state, Messenger& messenger,
                         Progress& progress)
{
    BulkFeeResult result;
    const bool natureTab = request.mode == BulkFeeRequest::Mode::NatureLocality;
    // A unit value that is no finite number would spread NaN or Inf over every fee.
    for (const auto& [value, label] : {std::pair{request.unitValue, QStringLiteral("Birim m2 Değeri")},
                                       std::pair{request.dryUnitValue, QStringLiteral("Kuru Birim m2 Değeri")},
                                       std::pair{request.irrigatedUnitValue, QStringLiteral("Sulu Birim m2 Değeri")}}) {
        // Each value is checked under its own label, so the error names the field. The function
        // returns before anything is written, and result.ok is not set.
        const db::TypedInput checked = db::checkNumber(value, QStringLiteral("DOUBLE"), label);
        if (!checked.ok) {
            messenger.error(checked.message);
            return result;
        }
    }
    // On the nature tab, "not all" with neither a nature nor a locality would leave the filter
    // empty, so the run is refused.
    if (natureTab && !request.all && !request.natureId && !request.localityId) {
        messenger.error(QStringLiteral("Harcı hesaplanacak parselleri seçiniz."));
        return result;
    }

    // BlgUyar is off for the run and back however it ends.
    const SwitchScope blgUyar(state.blgUyar, false);

    if (natureTab) {
        const QString name = request.natureId ? natureName(conn, *request.natureId) : QString();
        const QString kind = request.ownerPresent ? QStringLiteral("Tapusuz hazır bulunan")
                                                  : QStringLiteral("Tapusuz hazır bulunmayan");
        messenger.info(QStringLiteral("Niteliği ") + name +
                       QStringLiteral(" olan parsellerin seçilen harç oranlarına göre hesap edilecektir. ") +
                       QLatin1Char('\n') + QStringLiteral(" 0 olan harç oranları \"") + kind +
                       QStringLiteral("\" olarak alınacaktır."));
    }

    // "1" selects every parcel: the tariff tab and the "all" choice use it. Example: only natureId
    // 5 chosen gives where "NITELIK = ?" with params {5}.
    QString where = QStringLiteral("1");
    QVariantList params;
    if (natureTab && !request.all) {
        QStringList parts;
        if (request.natureId) {
            parts << QStringLiteral("NITELIK = ?");
            params << *request.natureId;
        }
        if (request.localityId) {
            parts << QStringLiteral("SOKAK_MEVKI = ?");
            params << *request.localityId;
        }
        where = parts.join(QStringLiteral(" AND "));
    }

    const FeeRates rates = readFeeRates(conn);
    // The count uses the same filter and parameters as the UPDATE. std::max keeps the progress
    // range non-negative when nothing matches.
    const int parcels = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ") + where, params).toInt();
    ProgressScope scope(progress, QStringLiteral("Harçlar Hesaplanıyor"), std::max(0, parcels - 1));

    // Each parcel's values are computed from its own columns while the one UPDATE below reads it
    // (orv_bulk_fee_calc in its WHERE) and written from there (orv_bulk_fee in its SET); a locked
    // parcel is left as it is, and a presence the run does not decide stays as stored. The choice of
    // nature/locality is an argument of the function rather than a term of the WHERE clause, so no
    // parcel outside it is computed, whatever order the engine tests the terms in.
    const bool natureUnits = natureTab && request.useNatureUnits;
    const BulkFeeOptions options{request.ownerPresent, request.exempt};
    // In the calc call's column order, a(0) is the filter result, a(1)–a(5) are YUZOLCUM,
    // BINA_DEGERI, HARC_ORANI, TAPULU and MUAF, a(6) is KILITLI, a(7) is KURU, and a(8) and a(9)
    // are the nature's ID and BIRIM_DEGER.
    db::RowValueFunction fees(conn, QStringLiteral("orv_bulk_fee"), 6, [&](const db::FunctionArgs& a) -> std::optional<std::vector<QVariant>> {
        if (a.int64(0) == 0) // outside the chosen nature/locality
            return std::nullopt;
        // Progress steps only for parcels inside the filter, including locked ones.
        progress.step();
        if (a.int64(6) != 0) { // KILITLI
            ++result.lockedSkipped;
            return std::nullopt;
        }
        const ParcelFeeInput in{a.real(1), a.real(2), a.real(3), a.int64(4) != 0, a.int64(5) != 0};
        double unit = request.unitValue;
        // On the tariff tab, the KURU flag picks the dry or the irrigated unit value.
        if (!natureTab)
            unit = a.int64(7) != 0 ? request.dryUnitValue : request.irrigatedUnitValue;
        else if (natureUnits && !a.isNull(8))
            unit = num(a.value(9)); // an empty unit value counts 0; a missing nature row keeps the typed value
        const ParcelFeeResult fee = bulkParcelFee(in, unit, options, rates);
        // A parcel left without a rate (an exempt one) takes the default of the parcel post.
        const double rate = db::rules::defaultFeeRate(fee.rate, rates.bilmTapulusuz).value_or(fee.rate);
        ++result.computed;
        // The SET clause reads these six values by position: 0 unit value, 1 base, 2 amount, 3
        // exempt flag, 4 rate, 5 presence. A NULL presence lets the COALESCE keep the stored
        // column.
        return std::vector<QVariant>{fee.unitValue, fee.base, fee.amount, qint64(fee.exempt ? 1 : 0), rate,
                                     fee.rateFromTable ? QVariant(qint64(fee.ownerPresent ? 1 : 0)) : QVariant()};
    });
    // A nature row that does not exist yields NULL from both subselects, so a(8) is null and the
    // typed unit value stays.
    const QString nature = natureUnits ? QStringLiteral("(SELECT n.ID FROM KOD_NITELIK n WHERE n.ID = PARSEL.NITELIK), "
                                                        "(SELECT n.BIRIM_DEGER FROM KOD_NITELIK n WHERE n.ID = PARSEL.NITELIK)")
                                       : QStringLiteral("NULL, NULL");
    // All parcels are updated together or not at all.
    db::Transaction tx(conn);
    // The filter is wrapped in parentheses so "NITELIK = ? AND SOKAK_MEVKI = ?" arrives as one
    // argument. Its placeholders are the only ones in the statement, so params bind to them in
    // order.
    conn.execute(QStringLiteral("UPDATE PARSEL SET BIRIM_M2 = orv_bulk_fee(ID, 0), HARCA_ESAS_DEGER = orv_bulk_fee(ID, 1), "
                                "TUTAR = orv_bulk_fee(ID, 2), MUAF = orv_bulk_fee(ID, 3), HARC_ORANI = orv_bulk_fee(ID, 4), "
                                "HAZIR_BULUNAN = COALESCE(orv_bulk_fee(ID, 5), HAZIR_BULUNAN) "
                                "WHERE orv_bulk_fee_calc(ID, (") +
                     where + QStringLiteral("), YUZOLCUM, BINA_DEGERI, HARC_ORANI, TAPULU, MUAF, KILITLI, KURU, ") + nature +
                     QStringLiteral(")"),
                 params);
    tx.commit();

    QString done = QStringLiteral("Harc hesaplama işlemi tamamlandı.");
    if (result.lockedSkipped > 0)
        done += QLatin1Char('\n') + QStringLiteral("Kilitli olduğu için hesaplanmayan parsel sayısı: %1").arg(result.lockedSkipped);
    messenger.info(done);
    result.ok = true;
    return result;
}

int markTitledFromDetermination(db::Connection& conn, Messenger& messenger)
{
    // No confirmation is asked, and rows already marked TAPULU are rewritten as well.
    const int n = conn.execute(QStringLiteral("UPDATE PARSEL SET TAPULU = 1 WHERE TESPIT = 1"));
    messenger.info(QStringLiteral("İşaretleme İşlemi Tamamlandı."));
    return n;
}

bool exemptOwnerParcels(db::Connection& conn, qint64 kisiId, Messenger& messenger)
{
    // A non-positive id means no person is selected.
    if (kisiId <= 0) {
        messenger.error(QStringLiteral("Kişi seçiniz."));
        return false;
    }
    // The name is used only in the confirmation question. Trimming removes the blank that CONCAT
    // leaves when a surname is empty.
    const QString name = conn.scalar(QStringLiteral("SELECT CONCAT(AD, ' ', SOYAD) FROM KISI WHERE KISI_ID = ?"), {kisiId})
                             .toString()
                             .trimmed();
    if (!messenger.ask(QStringLiteral("Maliği ") + name + QStringLiteral(" olan Parseller Harçtan Muaf Bırakılacaktır."))) {
        messenger.info(QStringLiteral("İşlem İptal Edildi!!!"));
        return false;
    }
    // Every parcel with a MALIK row for this person is exempted, including parcels shared with
    // other owners.
    conn.execute(QStringLiteral("UPDATE PARSEL SET TUTAR = 0, HARC_ORANI = 0, MUAF = 1 "
                                "WHERE ID IN (SELECT PARSEL_ID FROM MALIK WHERE KISI_ID = ?)"),
                 {kisiId});
    messenger.info(QStringLiteral("İşlem Tamamlandı!!!"));
    return true;
}

bool roundAllFeesToOneDecimal(db::Connection& conn, Messenger& messenger)
{
    if (!messenger.ask(QStringLiteral("Hesaplanmış Tüm Harçlar Virgülden Soınra Tek Haneye Yuvarlatılacak Onaylıyor musunuz?")))
        return false;
    // Rows with a NULL amount are left untouched.
    conn.execute(QStringLiteral("UPDATE PARSEL SET TUTAR = ROUNDHE(TUTAR, 1) WHERE TUTAR IS NOT NULL"));
    messenger.info(QStringLiteral("Yuvarlatma İşlemi Tamamlandı."));
    return true;
}

// Order matters: the rate, then the amount from that rate, then zeroing exempt parcels, then
// raising small amounts to the minimum. Example: a base of 50000 at rate 2 gives 100.00, and with
// MIN_HARC 150 it becomes 150. Exempt parcels stay at 0 because the last step needs TUTAR > 0.
void updateFeeAmountsTableWide(db::Connection& conn, Messenger& messenger)
{
    const FeeRates r = readFeeRates(conn);
    db::Transaction tx(conn);
    // NULL flags count as 0. Titled and present takes BIL_TAPULU, titled takes BIL_TAPULUSUZ,
    // present takes BILM_TAPULU, and the rest take BILM_TAPULUSUZ. No KILITLI test applies here,
    // so locked parcels are changed too.
    conn.execute(QStringLiteral("UPDATE PARSEL SET HARC_ORANI = CASE "
                                "WHEN COALESCE(TAPULU,0) <> 0 AND COALESCE(HAZIR_BULUNAN,0) <> 0 THEN ? "
                                "WHEN COALESCE(TAPULU,0) <> 0 THEN ? "
                                "WHEN COALESCE(HAZIR_BULUNAN,0) <> 0 THEN ? ELSE ? END"),
                 {r.bilTapulu, r.bilTapulusuz, r.bilmTapulu, r.bilmTapulusuz});
    // The rate is per thousand of the base.
    conn.execute(QStringLiteral("UPDATE PARSEL SET TUTAR = ROUNDHE(COALESCE(HARCA_ESAS_DEGER,0) * HARC_ORANI / 1000.0, 2)"));
    conn.execute(QStringLiteral("UPDATE PARSEL SET TUTAR = 0 WHERE COALESCE(MUAF,0) <> 0"));
    conn.execute(QStringLiteral("UPDATE PARSEL SET TUTAR = ? WHERE TUTAR > 0 AND TUTAR < ?"), {r.minHarc, r.minHarc});
    tx.commit();
    messenger.info(QStringLiteral("En Düşük Harç Miktarları Güncellendi"));
}

double buildingTotal(db::Connection& conn, qint64 parcelId)
{
    // Sums every building of the parcel; 0 when it has none.
    return conn.scalar(QStringLiteral("SELECT COALESCE(SUM(DEGER), 0) FROM BINA WHERE PARSEL_ID = ?"), {parcelId}).toDouble();
}

// All buildings are read before any update, then written in one transaction with one prepared
// statement.
BuildingRunResult computeBuildingValues(db::Connection& conn, qint64 parcelId, Messenger& messenger)
{
    BuildingRunResult result;
    struct Building {
        qint64 id;
        QVariant age;
        double area;
        QString name;
        bool classFound;
        double unitCost;
        bool bandsFound;
        DepreciationBands bands{};
    };
    std::vector<Building> buildings;
    {
        // LEFT JOINs keep buildings that lack a unit-price or depreciation row; the null IDs in
        // columns 4 and 6 flag them.
        db::Statement st(conn, QStringLiteral(
            "SELECT b.ID, b.BINA_YAS, b.BINA_M2, f.NEVI, f.ID, f.DEGER, a.ID, a.A_PAYI_0_3, a.A_PAYI_4_5, a.A_PAYI_6_10, "
            "a.A_PAYI_11_15, a.A_PAYI_16_20, a.A_PAYI_21_30, a.A_PAYI_31_40, a.A_PAYI_41_50, a.A_PAYI_51_75, a.A_PAYI_75 "
            "FROM BINA b LEFT JOIN BIRIM_FIYAT f ON f.ID = b.BIRIM_F_ID LEFT JOIN ASINMA_PAYI a ON a.ID = f.TIP "
            "WHERE b.PARSEL_ID = ? ORDER BY b.ID"));
        st.bind(1, parcelId);
        while (st.step()) {
            Building b;
            b.id = st.int64(0);
            b.age = st.value(1);
            b.area = st.real(2);
            b.name = st.text(3);
            b.classFound = !st.isNull(4);
            b.unitCost = st.real(5);
            b.bandsFound = !st.isNull(6);
            // Columns 7–16 are the ten depreciation bands in age order, from 0–3 years to over 75.
            for (int i = 0; i < 10; ++i)
                b.bands[static_cast<size_t>(i)] = static_cast<int>(st.int64(7 + i));
            buildings.push_back(b);
        }
    }
    db::Transaction tx(conn);
    db::Statement update(conn, QStringLiteral("UPDATE BINA SET DEGER = ?, ASINMA = ? WHERE ID = ?"));
    for (const Building& b : buildings) {
        // A building is valid only if its age is non-null, non-blank and non-negative, and it has
        // both a unit-price class and depreciation bands.
        const bool ageOk = !b.age.isNull() && b.age.toString().trimmed().size() > 0 && b.age.toInt() >= 0;
        if (!ageOk || !b.classFound || !b.bandsFound) {
            result.skipped << QStringLiteral("%1 (%2 m2)").arg(b.name.isEmpty() ? QStringLiteral("Cinsi yok") : b.name)
                                  .arg(b.area);
            continue;
        }
        const int p = *depreciationPercent(b.bands, b.age.toInt());
        // Reset before each rebind so the same prepared UPDATE is reused for every building.
        update.reset();
        update.bindAll({buildingValue(b.area, b.unitCost, p), p, b.id});
        update.exec();
        ++result.computed;
    }
    tx.commit();
    // The total is read after commit. It covers every building of the parcel, and skipped ones
    // count with their previously stored DEGER.
    result.total = buildingTotal(conn, parcelId);
    if (!result.skipped.isEmpty())
        messenger.warning(QStringLiteral("Yaşı veya cinsi eksik olduğu için hesaplanmayan binalar:\n") +
                          result.skipped.join(QLatin1Char('\n')));
    return result;
}

} // namespace orv::controls
