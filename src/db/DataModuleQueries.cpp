/*
 * Builds the fixed list of named query datasets for the data module, each with its name, its SQL
 * text, an optional in-memory order and whether it opens at start. Shared SQL fragments are pasted
 * into many queries through join(): the code-table joins, the parcel columns, the no-DAVA
 * condition, the owner joins and the single work-area row. A change to one fragment therefore
 * reaches every query built from it. build() runs once, on the first call to dataModuleQueries(),
 * which keeps the result in a function-local static and returns it in creation order.
 * sumPayOfParcelSql() is kept apart and gives per-parcel SumPay text bound through :__LINK.
 */
#include "db/DataModuleQueries.h"

#include "common/UndocumentedSource.h"

namespace orv::db {

namespace {

// The code-table names of a parcel, by outer joins so a parcel without a code still shows.
const QString kNames = QStringLiteral(
    " LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK"
    " LEFT JOIN SOKAK_MEVKI S ON S.ID = P.SOKAK_MEVKI"
    " LEFT JOIN KOD_TESPIT T ON T.ID = P.TESPIT"
    " LEFT JOIN KOD_EDINIM E ON E.ID = P.EDINIM");
// Uses the aliases N, S, T and E, so it only works in a query that also appends kNames. A parcel
// with no matching code row gets NULL in that column rather than losing the row.
const QString kNameCols = QStringLiteral("N.ADI AS NITELIK, S.ADI AS MEVKII, T.ADI AS TESPIT, E.ADI AS EDINIM");
// P.ID is renamed PARSEL_ID so it does not clash with the ID column of the driving table, such as
// H.ID in LISTE_HIBE or SA.ID in LISTE_SATIS.
const QString kParcelCols = QStringLiteral(
    "P.ID AS PARSEL_ID, P.CILT, P.SAYFA, P.ADA, P.PARSEL, P.PAFTA, P.YUZOLCUM, P.Ha, P.m, P.dm");
// Begins with a space and carries no WHERE or AND of its own, so every user writes " WHERE" before
// it. Any later condition must then start with AND, as Qrmaho does.
const QString kUndisputed = QStringLiteral(" NOT EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID)");
// Starts with FROM, so it has to follow the select list directly. Its joins are inner joins: an
// owner row whose parcel, person or PAY code row is missing is dropped.
const QString kOwnerJoins = QStringLiteral(
    " FROM MALIK M JOIN PARSEL P ON P.ID = M.PARSEL_ID JOIN KISI K ON K.KISI_ID = M.KISI_ID"
    " JOIN KOD_PAY KP ON KP.ID = M.PAY");
// The work area is one row; its names are joined to every parcel.
const QString kWorkArea = QStringLiteral(" LEFT JOIN YERLESIM Y ON Y.ID = (SELECT MIN(ID) FROM YERLESIM)");

// Concatenates the parts in order with no separator, so each fragment must carry its own leading
// space or comma.
QString join(std::initializer_list<QString> parts)
{
    QString out;
    for (const auto& p : parts)
        out += p;
    return out;
}

// The order of push_back calls is the creation order callers see. An empty third member means no
// in-memory order, and an omitted fourth member leaves openAtStart true.
std::vector<DmQueryDef> build()
{
    std::vector<DmQueryDef> q;
    // Each name part is COALESCEd because in SQLite `||` with a NULL yields NULL, and one missing
    // part would otherwise blank the whole KISI text. Sorted in memory on KISI.
    q.push_back({QStringLiteral("KisiSec"),
                 QStringLiteral("SELECT KISI_ID, COALESCE(AD,'') || ' ' || COALESCE(SOYAD,'') || ' ' || COALESCE(BABAAD,'')"
                                " || ' ' || COALESCE(DOGUM_TRH,'') AS KISI,"
                                " COALESCE(AD,'') || ' ' || COALESCE(SOYAD,'') AS ADSOYAD, BABAAD, TC_KIMLIK_NO FROM KISI"),
                 QStringLiteral("KISI")});
    // Finds people by TC_KIMLIK_NO through the :PRM parameter, which is bound from the dataset's
    // parameters under the name PRM.
    q.push_back({QStringLiteral("KisiSecPrm"),
                 QStringLiteral("SELECT KISI_ID, COALESCE(AD,'') || ' ' || COALESCE(SOYAD,'') || ' ' || COALESCE(BABAAD,'')"
                                " AS VKISI FROM KISI WHERE TC_KIMLIK_NO = :PRM"),
                 {}});
    // Same KISI_ID and name text as KisiSec without father name or birth date, also sorted in
    // memory on KISI.
    q.push_back({QStringLiteral("ADSOYAD"),
                 QStringLiteral("SELECT KISI_ID, COALESCE(AD,'') || ' ' || COALESCE(SOYAD,'') AS KISI FROM KISI"),
                 QStringLiteral("KISI")});
    // The KOD_CINSIYET join compares TR_UPPER of both sides so the match ignores case. Being a
    // LEFT JOIN, a person with no matching code still returns, with YAKINLIK NULL.
    q.push_back({QStringLiteral("RPKISI"),
                 QStringLiteral("SELECT K.BABAAD, C.YAKINLIK, COALESCE(K.AD,'') || ' ' || COALESCE(K.SOYAD,'') AS KISI,"
                                " K.TC_KIMLIK_NO FROM KISI K LEFT JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET)"
                                " WHERE K.KISI_ID = :PRM"),
                 {}});
    // Builds one text column from father name, YAKINLIK and the person's name, each part COALESCEd
    // so a missing part leaves a gap instead of a NULL result.
    q.push_back({QStringLiteral("RPOluKISI"),
                 QStringLiteral("SELECT COALESCE(K.BABAAD,'') || ' ' || COALESCE(C.YAKINLIK,'') || ' ölü ' ||"
                                " COALESCE(K.AD,'') || ' ' || COALESCE(K.SOYAD,'') AS KISI"
                                " FROM KISI K LEFT JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET) WHERE K.KISI_ID = :PRM"),
                 {}});
    // Returns the KOD_RAPOR rows for either of two report names, bound as PRM1 and PRM2.
    q.push_back({QStringLiteral("Kod_Rapor"),
                 QStringLiteral("SELECT * FROM KOD_RAPOR WHERE RAPOR_ADI = :PRM1 OR RAPOR_ADI = :PRM2"), {}});
    // Owner-based at start, as the switch; the warning re-points it when the switch changes.
    q.push_back({QStringLiteral("SumBelgesiz"), undocumentedSource(true).personSumSql(), {}});
    // SUM over no matching rows yields NULL, not 0, so a person with no Liste_parsel rows gets a
    // single row with a NULL Toplam.
    q.push_back({QStringLiteral("SumHazine"),
                 QStringLiteral("SELECT SUM(YUZOLCUM) AS Toplam FROM Liste_parsel WHERE KISI_ID = :KISIID"), {}});
    // BELGESIZ_TOPLAM is scaled by the DEGER of both PAY and VIST_PAY, for example 1000 × 0.5 × 1
    // = 500.00 after ROUNDHE to two places. Both KOD_PAY joins are LEFT, so a missing code makes
    // the product NULL while the row stays.
    q.push_back({QStringLiteral("Qrliste_malik"),
                 join({QStringLiteral("SELECT M.ID, M.KISI_ID, M.PAY AS PAY_ID, M.VIST_PAY, M.ISTGRUBU, "), kParcelCols,
                       QStringLiteral(", "), kNameCols,
                       QStringLiteral(", KP.ADI AS PAY, VP.ADI AS VISTPAY, P.TUTANAK_HAZ_TRH, P.KOMISYON_AKTAR,"
                                      " P.ORMAN_TUTANAGI, P.BELGESIZ_SULU, P.BELGESIZ_KURU,"
                                      " ROUNDHE(P.BELGESIZ_TOPLAM * KP.DEGER * VP.DEGER, 2) AS BELGESIZ_TOPLAM"
                                      " FROM MALIK M JOIN PARSEL P ON P.ID = M.PARSEL_ID"
                                      " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY LEFT JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY"),
                       kNames, QStringLiteral(" WHERE M.KISI_ID = :K_ID ORDER BY P.ADA, P.PARSEL")}),
                 {}});
    // Joins KOD_PAY on its ADI text against L.PAY rather than on an ID, and as an inner join, so a
    // Liste_parsel row whose PAY text has no KOD_PAY entry is left out. MALIKALAN = DEGER ×
    // YUZOLCUM, e.g. 0.25 × 400 = 100.
    q.push_back({QStringLiteral("QRMalikParsel"),
                 QStringLiteral("SELECT L.*, KP.DEGER * L.YUZOLCUM AS MALIKALAN FROM Liste_parsel L"
                                " JOIN KOD_PAY KP ON KP.ADI = L.PAY WHERE L.KISI_ID = :PRMKISI"
                                " ORDER BY L.KISI_ID, L.ADA, L.PARSEL"),
                 {}});
    // One row per owner across every parcel, with no parameter. M.ID as the last sort key fixes
    // the order of owners within a parcel.
    q.push_back({QStringLiteral("QrSorgu"),
                 join({QStringLiteral("SELECT M.ID AS MALIK_ID, M.KISI_ID, "), kParcelCols, QStringLiteral(", "), kNameCols,
                       QStringLiteral(", K.AD || ' ' || K.SOYAD || ' ' || K.BABAAD AS MALIK, KP.ADI AS PAY, K.DOGUM_TRH,"
                                      " K.ADRES"),
                       kOwnerJoins, kNames, QStringLiteral(" ORDER BY P.ADA, P.PARSEL, M.ID")}),
                 {}});
    // One row per distinct ADA, ascending.
    q.push_back({QStringLiteral("QrIstatistik"), QStringLiteral("SELECT DISTINCT ADA FROM PARSEL ORDER BY ADA"), {}});
    // No SQL text and openAtStart false, so nothing is read for it when the module starts.
    q.push_back({QStringLiteral("Qrexec"), {}, {}, false});
    // Matches PARSEL_GEO to PARSEL by ADA and PARSEL numbers, not by ID. EXISTS keeps each geo row
    // once even when several PARSEL rows share those numbers.
    const QString geoMatch = QStringLiteral(
        "SELECT G.* FROM PARSEL_GEO G WHERE EXISTS (SELECT 1 FROM PARSEL P WHERE P.ADA = G.ADA AND P.PARSEL = G.PARSEL)"
        " ORDER BY G.ADA, G.PARSEL");
    // PEslesen and the next entry, ISTGRUP, share the same text.
    q.push_back({QStringLiteral("PEslesen"), geoMatch, {}});
    q.push_back({QStringLiteral("ISTGRUP"), geoMatch, {}});
    // SHB is LEFT JOINed, so parcels without an SHB row still show. A parcel with several SHB rows
    // repeats each owner row once per SHB row.
    q.push_back({QStringLiteral("QRPASKI"),
                 join({QStringLiteral("SELECT M.ID AS MALIK_ID, M.KISI_ID, K.AD, K.SOYAD, K.BABAAD, K.DOGUM_TRH, K.ADRES,"
                                      " K.TC_KIMLIK_NO, "),
                       kParcelCols, QStringLiteral(", "), kNameCols,
                       QStringLiteral(", P.BELGESIZ_TOPLAM, P.TUTANAK_HAZ_TRH, P.TUTAR, P.HARC_ORANI, P.HARCA_ESAS_DEGER,"
                                      " P.ILAN_ONC_ITIRAZ, P.DUSUNCELER, SH.SHB, KP.ADI AS PAY, VP.ADI AS VPAY, M.ISTGRUBU,"
                                      " P.INCELENECEK"),
                       kOwnerJoins,
                       QStringLiteral(" LEFT JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY LEFT JOIN SHB SH ON SH.PARSEL_ID = P.ID"),
                       kNames, QStringLiteral(" ORDER BY P.ADA, P.PARSEL, M.ISTGRUBU, M.ID")}),
                 {}});
    // The inner join to MALIK with GROUP BY P.ID gives one row per parcel that has owners. HAVING
    // keeps those with one to three owner rows: a parcel with 3 owners is listed and one with 4 is
    // not. Parcels with a DAVA row are excluded by kUndisputed.
    q.push_back({QStringLiteral("QrTapu"),
                 join({QStringLiteral("SELECT P.ID, P.CILT, P.SAYFA, P.ADA, P.PARSEL, P.PAFTA, P.YUZOLCUM, P.Ha, P.m, P.dm, "),
                       kNameCols,
                       QStringLiteral(", P.TUTAR, P.HARC_ORANI, P.HARCA_ESAS_DEGER, P.TESCIL_TRH, COUNT(M.ID) AS MALIKSAYISI"
                                      " FROM PARSEL P JOIN MALIK M ON M.PARSEL_ID = P.ID"),
                       kNames, QStringLiteral(" WHERE"), kUndisputed,
                       QStringLiteral(" GROUP BY P.ID HAVING COUNT(M.ID) < 4 ORDER BY P.ADA, P.PARSEL")}),
                 {}});
    // Refers to the aliases K, C and KP, so it fits only a query with kOwnerJoins and the
    // KOD_CINSIYET join, which titleOwners provides.
    const QString sahibi = QStringLiteral(
        "K.AD || ' ' || K.SOYAD || ' ' || K.BABAAD || ' ' || C.YAKINLIK || ' ' || KP.ADI AS SAHIBI");
    // Ends with the kUndisputed condition and no ORDER BY, so each user appends either its ORDER
    // BY or an AND condition followed by one.
    const QString titleOwners = join({QStringLiteral("SELECT M.ID AS MALIK_ID, M.KISI_ID, "), kParcelCols, QStringLiteral(", "),
                                      kNameCols, QStringLiteral(", P.TESCIL_TRH, KP.ADI AS PAY, "), sahibi, kOwnerJoins,
                                      QStringLiteral(" LEFT JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET)"), kNames,
                                      QStringLiteral(" WHERE"), kUndisputed});
    // Every owner of every undisputed parcel, in parcel then owner order.
    q.push_back({QStringLiteral("RPTAPUTEK"), titleOwners + QStringLiteral(" ORDER BY P.ADA, P.PARSEL, M.ID"), {}});
    // The same rows minus owners whose PAY code has ADI 'TAM'.
    q.push_back({QStringLiteral("Qrmaho"),
                 titleOwners + QStringLiteral(" AND KP.ADI <> 'TAM' ORDER BY P.ADA, P.PARSEL, M.ID"), {}});
    // Built with + instead of join(); kOwnerJoins supplies the FROM clause right after the select
    // list.
    q.push_back({QStringLiteral("RpMalik"),
                 QStringLiteral("SELECT M.KISI_ID, M.PARSEL_ID, K.AD, K.SOYAD, K.BABAAD, KP.ADI, K.UYRUK, K.NUF_KAY_YER,"
                                " K.CILT, K.SAYFA, K.DOGUM_TRH, K.ADRES, COALESCE(K.AD,'') || ' ' || COALESCE(K.SOYAD,'') AS ADSOYAD,"
                                " K.TC_KIMLIK_NO, COALESCE(K.ADRES,'') || '-' || COALESCE(K.TC_KIMLIK_NO,'') AS ADRES1")
                     + kOwnerJoins + QStringLiteral(" ORDER BY M.ID"),
                 {}});
    // The only entry with a multi-field in-memory order: AD, SOYAD, BABAAD, then ADA and PARSEL,
    // applied in memory rather than by the SQL.
    q.push_back({QStringLiteral("KARTEKS"),
                 join({QStringLiteral("SELECT M.ID AS MALIK_ID, M.KISI_ID, K.AD, K.SOYAD, K.BABAAD,"
                                      " COALESCE(K.TC_KIMLIK_NO,'') || ' ' || COALESCE(K.AD,'') || ' ' || COALESCE(K.SOYAD,'')"
                                      " || ' ' || COALESCE(K.BABAAD,'') AS TCAD, "),
                       kParcelCols, QStringLiteral(", "), kNameCols, QStringLiteral(", KP.ADI AS PAY"), kOwnerJoins, kNames,
                       QStringLiteral(" WHERE"), kUndisputed}),
                 QStringLiteral("AD,SOYAD,BABAAD,ADA,PARSEL")});
    // The derived table counts DAVA rows per parcel. A parcel with at least one gets empty text in
    // NITELIK, Ha, m and dm. For a parcel without DAVA rows D.N is NULL, `NULL > 0` is not true,
    // and the ELSE branch gives the stored values.
    q.push_back({QStringLiteral("QRFen"),
                 QStringLiteral("SELECT P.ID, P.SAYFA, P.ADA, P.PARSEL, P.PAFTA,"
                                " CASE WHEN D.N > 0 THEN '' ELSE N.ADI END AS NITELIK,"
                                " CASE WHEN D.N > 0 THEN '' ELSE P.Ha END AS Ha,"
                                " CASE WHEN D.N > 0 THEN '' ELSE P.m END AS m,"
                                " CASE WHEN D.N > 0 THEN '' ELSE P.dm END AS dm"
                                " FROM PARSEL P LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK"
                                " LEFT JOIN (SELECT PARSEL_ID, COUNT(*) AS N FROM DAVA GROUP BY PARSEL_ID) D ON D.PARSEL_ID = P.ID"
                                " ORDER BY P.ADA, P.PARSEL"),
                 {}});
    // One row per ADA. MAX(PAFTA) picks a single sheet for the block. NULLIF turns an empty
    // MAH_KOY into NULL so COALESCE falls back to MAH.
    const QString perBlock = QStringLiteral(
        "SELECT P.ADA, MAX(P.PAFTA) AS PAFTA, COALESCE(NULLIF(Y.MAH_KOY,''), Y.MAH) AS MAH_KOY FROM PARSEL P") + kWorkArea +
        QStringLiteral(" GROUP BY P.ADA");
    // FenAda is left unordered, while QrADAIZLE on the next line is the same text ordered by ADA.
    q.push_back({QStringLiteral("FenAda"), perBlock, {}});
    q.push_back({QStringLiteral("QrADAIZLE"), perBlock + QStringLiteral(" ORDER BY P.ADA"), {}});
    // Only parcels whose KOMISYON_AKTAR is non-zero; a NULL KOMISYON_AKTAR fails the `<>` test and
    // is also left out.
    q.push_back({QStringLiteral("QRKOMISYON"),
                 join({QStringLiteral("SELECT P.ID, P.CILT, P.SAYFA, P.ADA, P.PARSEL, P.PAFTA, P.YUZOLCUM, P.Ha, P.m, P.dm, "),
                       kNameCols,
                       QStringLiteral(", P.BIRIM_M2, P.HARCA_ESAS_DEGER, P.HARC_ORANI, P.TUTAR, P.BINA_DEGERI,"
                                      " P.TUTANAK_HAZ_TRH, P.ORMAN_TUTANAGI FROM PARSEL P"),
                       kNames, QStringLiteral(" WHERE P.KOMISYON_AKTAR <> 0 ORDER BY P.ADA, P.PARSEL")}),
                 {}});
    // P.* already carries columns named NITELIK, TESPIT and EDINIM, so the code names come back
    // under different aliases (NITELIKAD and so on). The work-area columns come from kWorkArea.
    q.push_back({QStringLiteral("RPPARSEL"),
                 join({QStringLiteral("SELECT P.*, N.ADI AS NITELIKAD, S.ADI AS SOKAKAD, T.ADI AS TESPITAD, E.ADI AS EDINIMAD,"
                                      " Y.IL, Y.ILCE, Y.BELDE, Y.MAH_KOY, Y.MAH FROM PARSEL P"),
                       kNames, kWorkArea, QStringLiteral(" ORDER BY P.ADA, P.PARSEL")}),
                 {}});
    // Keeps TAPU_GELEN rows whose UYGULANDI is NULL or 0. KAYIT joins three parts with spaces,
    // each COALESCEd so a missing part does not blank the text.
    const QString toApply = QStringLiteral(
        "SELECT T.*, COALESCE(T.SIRA,'') || ' ' || COALESCE(T.ZABIT_CILT,'') || ' ' || COALESCE(T.ZABIT_SAHIFE,'') AS KAYIT"
        " FROM TAPU_GELEN T WHERE COALESCE(T.UYGULANDI, 0) = 0 ORDER BY T.ADA, T.PARSEL, T.ID");
    // QRUYGTAPU and QRTAPUUYGM share the same text.
    q.push_back({QStringLiteral("QRUYGTAPU"), toApply, {}});
    q.push_back({QStringLiteral("QRTAPUUYGM"), toApply, {}});
    // K_KUTUKB and KUTUK_BB read whole tables; only the first is ordered, by ID.
    q.push_back({QStringLiteral("K_KUTUKB"), QStringLiteral("SELECT * FROM K_KUTUK ORDER BY ID"), {}});
    q.push_back({QStringLiteral("KUTUK_BB"), QStringLiteral("SELECT * FROM KUTUK_B"), {}});
    // People with any OLM_TRH value.
    q.push_back({QStringLiteral("QrOlu"), QStringLiteral("SELECT * FROM KISI WHERE OLM_TRH IS NOT NULL"), {}});
    // The inner join to DAVA lists only parcels with at least one DAVA row, and a parcel with two
    // such rows appears twice.
    q.push_back({QStringLiteral("Liste_Davali"),
                 join({QStringLiteral("SELECT "), kParcelCols, QStringLiteral(", "), kNameCols,
                       QStringLiteral(", D.DOSYA_NO, D.KAD_ONCESI, D.ILAN_SONRASI, D.YUZOLCUM AS DAVA_YUZOLCUM,"
                                      " D.MALIK AS DAVA_MALIK FROM PARSEL P JOIN DAVA D ON D.PARSEL_ID = P.ID"),
                       kNames, QStringLiteral(" ORDER BY P.ADA, P.PARSEL")}),
                 {}});
    // Both KISI joins are LEFT, so a gift whose giver or receiver row is missing still shows, with
    // that name NULL.
    q.push_back({QStringLiteral("LISTE_HIBE"),
                 join({QStringLiteral("SELECT H.ID, H.TARIH, H.EDEN_KISI_ID, H.ALAN_KISI_ID, "), kParcelCols,
                       QStringLiteral(", "), kNameCols,
                       QStringLiteral(", KE.AD || ' ' || KE.SOYAD || ' ' || KE.BABAAD AS EDENKISI,"
                                      " KA.AD || ' ' || KA.SOYAD || ' ' || KA.BABAAD AS ALANKISI"
                                      " FROM HIBE H JOIN PARSEL P ON P.ID = H.PARSEL_ID"
                                      " LEFT JOIN KISI KE ON KE.KISI_ID = H.EDEN_KISI_ID LEFT JOIN KISI KA ON KA.KISI_ID = H.ALAN_KISI_ID"),
                       kNames, QStringLiteral(" ORDER BY P.ADA, P.PARSEL, H.ID")}),
                 {}});
    // Keeps sales dated from five years before the parcel's TUTANAK_HAZ_TRH up to that date, both
    // ends included, comparing the texts SQLite's date() gives. A NULL TUTANAK_HAZ_TRH fails both
    // tests and drops the row.
    q.push_back({QStringLiteral("LISTE_SATIS"),
                 join({QStringLiteral("SELECT SA.ID, SA.TARIH, SA.BEDELI, SA.SATAN_KISI_ID, SA.ALAN_KISI_ID, "), kParcelCols,
                       QStringLiteral(", "), kNameCols,
                       QStringLiteral(", KS.AD || ' ' || KS.SOYAD || ' ' || KS.BABAAD AS SATANKISI,"
                                      " KA.AD || ' ' || KA.SOYAD || ' ' || KA.BABAAD AS ALANKISI"
                                      " FROM SATIS SA JOIN PARSEL P ON P.ID = SA.PARSEL_ID"
                                      " LEFT JOIN KISI KS ON KS.KISI_ID = SA.SATAN_KISI_ID LEFT JOIN KISI KA ON KA.KISI_ID = SA.ALAN_KISI_ID"),
                       kNames,
                       QStringLiteral(" WHERE SA.TARIH <= P.TUTANAK_HAZ_TRH AND SA.TARIH >= date(P.TUTANAK_HAZ_TRH, '-5 years')"
                                      " ORDER BY P.ADA, P.PARSEL, SA.ID")}),
                 {}});
    // vers2 is matched on both PARSEL_ID and KISI_ID. A vers row without a match keeps PAYI NULL.
    q.push_back({QStringLiteral("LISTE_VERASET"),
                 QStringLiteral("SELECT V.*, V2.PAYI FROM vers V LEFT JOIN vers2 V2 ON V2.PARSEL_ID = V.PARSEL_ID"
                                " AND V2.KISI_ID = V.KISI_ID ORDER BY V.ADA, V.PARSEL"),
                 {}});
    // The first PARSEL_TUTANAK row for the bound :ID, taken by rowid.
    q.push_back({QStringLiteral("quTutanak"),
                 QStringLiteral("SELECT PARSEL_ID, EDINIM AS EDN FROM PARSEL_TUTANAK WHERE PARSEL_ID = :ID ORDER BY rowid LIMIT 1"),
                 {}});
    return q;
}

} // namespace

// The text carries :__LINK, so Dataset::prepareSelect uses it as is instead of wrapping it for a
// master link. SQLite gives every use of one name the same parameter slot, so a single bind covers
// all three. Example: two ordinary owners with DEGER 0.25 each, plus three PAY 2 owners sharing
// one VIST_PAY of DEGER 0.5, give 0.25 + 0.25 + 0.5 = 1.0.
QString sumPayOfParcelSql()
{
    // The PAY 2 branch contributes MAX(DEGER) once per distinct VIST_PAY, not once per owner. For
    // a parcel with no owners SUM yields NULL, and the outer WHERE turns that into no row at all.
    return QStringLiteral(
        "SELECT PARSEL_ID, TOPPAY FROM (SELECT :__LINK AS PARSEL_ID, ROUNDHE(SUM(S.V), 8) AS TOPPAY FROM ("
        " SELECT KP.DEGER AS V FROM MALIK M INNER JOIN KOD_PAY KP ON KP.ID = M.PAY"
        " WHERE M.PARSEL_ID = :__LINK AND M.PAY <> 2"
        " UNION ALL"
        " SELECT MAX(VP.DEGER) FROM MALIK M INNER JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY"
        " WHERE M.PARSEL_ID = :__LINK AND M.PAY = 2 GROUP BY M.VIST_PAY"
        ") S) WHERE TOPPAY IS NOT NULL");
}

// The function-local static is built on the first call, with thread-safe initialisation, and the
// returned reference stays valid for the rest of the program.
const std::vector<DmQueryDef>& dataModuleQueries()
{
    static const std::vector<DmQueryDef> queries = build();
    return queries;
}

} // namespace orv::db
