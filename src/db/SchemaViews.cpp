// The views of a project file: the ones the program re-creates on every open and the stored
// queries the template carries. Concatenation with `||` empties the whole text when a part is NULL
// (the old engine's `+`); COALESCE(part, '') || … skips NULL parts (the old `&`), in standard SQL
// so that any SQLite tool reads the views. Rounding is ROUNDHE (half to even), which other tools
// get from the loadable extension (SqlFunctions.h). Code names come through outer joins so that a
// parcel with an empty code still shows.
// The sex of a person is matched without regard to case, as the old engine compared texts; the
// match goes through TR_UPPER rather than COLLATE TR, which SQLite's join Bloom filter defeats
// (see SqlFunctions.h).
#include "db/Schema.h"

namespace orv::db::schema {
namespace {

// Names of the parcel's codes, joined onto PARSEL P.
#define PARCEL_CODE_JOINS                                                                                              \
    " LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK"                                                                  \
    " LEFT JOIN SOKAK_MEVKI SM ON SM.ID = P.SOKAK_MEVKI"                                                              \
    " LEFT JOIN KOD_TESPIT KT ON KT.ID = P.TESPIT"                                                                    \
    " LEFT JOIN KOD_EDINIM KE ON KE.ID = P.EDINIM"

QStringList cols(const char* list)
{
    QStringList out;
    for (const QString& c : QString::fromLatin1(list).split(QLatin1Char(',')))
        out << c.trimmed();
    return out;
}

ViewDef v(const char* name, const char* columns, const char* select, const char* extra = "")
{
    return {QString::fromLatin1(name), QString::fromUtf8(select), cols(columns), QString::fromUtf8(extra)};
}

std::vector<ViewDef> build()
{
    return {
        // One line per owner row for the printed owner lists: "AD SOYAD:  BABAAD Oğlu     1/2".
        // Built with ||, so a missing part empties the line; inner joins, so an owner whose person has
        // no sex row or whose share points nowhere is left out. ID is the parcel's id.
        v("MALIKLISTE", "KISI, YAKINLIK, ADI, ID",
          "SELECT K.AD || ' ' || K.SOYAD || ':  ' || K.BABAAD || ' ' || C.YAKINLIK || '     ' || KP.ADI AS KISI,"
          " C.YAKINLIK AS YAKINLIK, KP.ADI AS ADI, P.ID AS ID"
          " FROM PARSEL P"
          " INNER JOIN MALIK M ON M.PARSEL_ID = P.ID"
          " INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
          " INNER JOIN KOD_PAY KP ON KP.ID = M.PAY"
          " INNER JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET)"),

        // Undocumented acquisition per owner row of the parcels shown in the undocumented list
        // (SENETSIZLST), with the owner's part of the parcel's total: total × share × group share,
        // rounded to two decimals. A missing group share (VIST_PAY) leaves the products empty.
        v("LISTE_BELGESIZ",
          "KISI_ID, PARSEL_ID, ADA, PARSEL, PAY, PAFTA, NITELIK, MEVKII, YUZOLCUM, TESPIT, EDINIM, BELGESIZ_TOPLAM, "
          "HISSEMIKTARI, Ha, m, dm, BELGESIZ_SULU, BELGESIZ_KURU, VISTPAY",
          "SELECT M.KISI_ID AS KISI_ID, P.ID AS PARSEL_ID, P.ADA AS ADA, P.PARSEL AS PARSEL, KP.ADI AS PAY,"
          " P.PAFTA AS PAFTA, KN.ADI AS NITELIK, SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT,"
          " KE.ADI AS EDINIM, P.BELGESIZ_TOPLAM AS BELGESIZ_TOPLAM,"
          " ROUNDHE(P.BELGESIZ_TOPLAM * KP.DEGER * VP.DEGER, 2) AS HISSEMIKTARI, P.Ha AS Ha, P.m AS m, P.dm AS dm,"
          " ROUNDHE(P.BELGESIZ_SULU * KP.DEGER, 2) AS BELGESIZ_SULU,"
          " ROUNDHE(P.BELGESIZ_KURU * KP.DEGER * VP.DEGER, 2) AS BELGESIZ_KURU, VP.ADI AS VISTPAY"
          " FROM PARSEL P"
          " INNER JOIN MALIK M ON M.PARSEL_ID = P.ID"
          " INNER JOIN KOD_PAY KP ON KP.ID = M.PAY"
          " LEFT JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY" PARCEL_CODE_JOINS
          " WHERE P.SENETSIZLST <> 0"
          " AND (P.BELGESIZ_TOPLAM > 0 OR ROUNDHE(P.BELGESIZ_SULU * KP.DEGER, 2) > 0)"),

        // The same from the undocumented-acquisition rows (BELGESIZ) instead of the owner rows, for
        // every parcel whatever its SENETSIZLST.
        v("LISTE_BELGESIZ2",
          "KISI_ID, PARSEL_ID, ADA, PARSEL, PAY, PAFTA, NITELIK, MEVKII, YUZOLCUM, TESPIT, EDINIM, BELGESIZ_TOPLAM, "
          "HISSEMIKTARI, Ha, m, dm, BELGESIZ_SULU, BELGESIZ_KURU",
          "SELECT B.KISI_ID AS KISI_ID, P.ID AS PARSEL_ID, P.ADA AS ADA, P.PARSEL AS PARSEL, KP.ADI AS PAY,"
          " P.PAFTA AS PAFTA, KN.ADI AS NITELIK, SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT,"
          " KE.ADI AS EDINIM, P.BELGESIZ_TOPLAM AS BELGESIZ_TOPLAM,"
          " ROUNDHE(P.BELGESIZ_TOPLAM * KP.DEGER, 2) AS HISSEMIKTARI, P.Ha AS Ha, P.m AS m, P.dm AS dm,"
          " ROUNDHE(P.BELGESIZ_SULU * KP.DEGER, 2) AS BELGESIZ_SULU,"
          " ROUNDHE(P.BELGESIZ_KURU * KP.DEGER, 2) AS BELGESIZ_KURU"
          " FROM PARSEL P"
          " INNER JOIN BELGESIZ B ON B.PARSEL_ID = P.ID"
          " INNER JOIN KOD_PAY KP ON KP.ID = B.PAY" PARCEL_CODE_JOINS
          " WHERE P.BELGESIZ_TOPLAM > 0 OR ROUNDHE(P.BELGESIZ_SULU * KP.DEGER, 2) > 0"),

        // Persons with at least one undocumented-acquisition row, once each.
        v("LISTE_MALIK2", "KISI_ID, AD, SOYAD, BABAAD, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, ADRES",
          "SELECT K.KISI_ID AS KISI_ID, K.AD AS AD, K.SOYAD AS SOYAD, K.BABAAD AS BABAAD, K.UYRUK AS UYRUK,"
          " K.NUF_KAY_YER AS NUF_KAY_YER, K.CILT AS CILT, K.SAYFA AS SAYFA, K.DOGUM_TRH AS DOGUM_TRH, K.ADRES AS ADRES"
          " FROM KISI K WHERE K.KISI_ID IN (SELECT B.KISI_ID FROM BELGESIZ B WHERE B.KISI_ID IS NOT NULL)"),

        // One row per heir of each decedent: the parcel (outer, so a decedent row without a parcel
        // still lists), the decedent (columns ending in 1), the heir, the date of death and the
        // kinship name. KISI_ID is the heir.
        v("vers",
          "ID, ADA, PARSEL, Ha, m, dm, PAFTA, NITELIK, TCKIMLIK1, AD1, SOYAD1, BABAAD1, TCKIMLIK, AD, SOYAD, BABAAD, "
          "OLUM_TRH, YAKIN, PARSEL_ID, KISI_ID",
          "SELECT P.ID AS ID, P.ADA AS ADA, P.PARSEL AS PARSEL, P.Ha AS Ha, P.m AS m, P.dm AS dm, P.PAFTA AS PAFTA,"
          " KN.ADI AS NITELIK, D.TC_KIMLIK_NO AS TCKIMLIK1, D.AD AS AD1, D.SOYAD AS SOYAD1, D.BABAAD AS BABAAD1,"
          " H.TC_KIMLIK_NO AS TCKIMLIK, H.AD AS AD, H.SOYAD AS SOYAD, H.BABAAD AS BABAAD, O.OLUM_TRH AS OLUM_TRH,"
          " Y.ADI AS YAKIN, O.PARSEL_ID AS PARSEL_ID, MI.KISI_ID AS KISI_ID"
          " FROM OLU O"
          " INNER JOIN MIRASCILAR MI ON MI.MURIS_ID = O.ID"
          " LEFT JOIN PARSEL P ON P.ID = O.PARSEL_ID"
          " LEFT JOIN KOD_NITELIK KN ON KN.ID = P.NITELIK"
          " LEFT JOIN KISI D ON D.KISI_ID = O.KISI_ID"
          " LEFT JOIN KISI H ON H.KISI_ID = MI.KISI_ID"
          " LEFT JOIN KOD_YAKINLIK Y ON Y.ID = MI.YAKINLIK"),

        // Owner rows of the parcels that appear in vers, with the share text, grouped.
        v("vers2", "PARSEL_ID, KISI_ID, PAYI",
          "SELECT M.PARSEL_ID AS PARSEL_ID, M.KISI_ID AS KISI_ID, KP.ADI AS PAYI"
          " FROM MALIK M LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY"
          " WHERE M.PARSEL_ID IN (SELECT PARSEL_ID FROM vers WHERE PARSEL_ID IS NOT NULL)"
          " GROUP BY M.PARSEL_ID, M.KISI_ID, KP.ADI"),

        // One row per owner row with the person's data and share text. ADSOYAD joins with || (a
        // missing part empties it), ADRES1 skipping NULL parts (address-identity number). Inner joins: an
        // owner whose person has no sex row or whose share points nowhere is left out.
        v("RPMALIK",
          "KISI_ID, PARSEL_ID, AD, SOYAD, BABAAD, ADI, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, ADRES, ADSOYAD, "
          "TC_KIMLIK_NO, ADRES1",
          "SELECT M.KISI_ID AS KISI_ID, M.PARSEL_ID AS PARSEL_ID, K.AD AS AD, K.SOYAD AS SOYAD, K.BABAAD AS BABAAD,"
          " KP.ADI AS ADI, K.UYRUK AS UYRUK, K.NUF_KAY_YER AS NUF_KAY_YER, K.CILT AS CILT, K.SAYFA AS SAYFA,"
          " K.DOGUM_TRH AS DOGUM_TRH, K.ADRES AS ADRES, K.AD || ' ' || K.SOYAD AS ADSOYAD,"
          " K.TC_KIMLIK_NO AS TC_KIMLIK_NO, COALESCE(K.ADRES, '') || '-' || COALESCE(K.TC_KIMLIK_NO, '') AS ADRES1"
          " FROM MALIK M"
          " INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
          " INNER JOIN KOD_PAY KP ON KP.ID = M.PAY"
          " INNER JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET)"),

        // Per parcel with owners, the total of its shares. Ordinary owner rows count with their
        // share value; the members of an inheritance joint ownership (share id 2) hold one share
        // together, the group share of VIST_PAY, which counts once per group: otherwise a parcel
        // held by three heirs would show a total of 3. Rounded to 8 decimals so that 1/3 + 1/3 +
        // 1/3 reads 1. Written per parcel with correlated sums so that asking for one parcel reads
        // only that parcel's owner rows (a grouped union would read every owner of the area).
        v("SumPay", "PARSEL_ID, TOPPAY",
          "SELECT P.ID AS PARSEL_ID, ROUNDHE("
          " COALESCE((SELECT SUM(KP.DEGER) FROM MALIK M INNER JOIN KOD_PAY KP ON KP.ID = M.PAY"
          "  WHERE M.PARSEL_ID = P.ID AND M.PAY <> 2), 0)"
          " + COALESCE((SELECT SUM(VP.DEGER) FROM KOD_PAY VP WHERE VP.ID IN"
          "  (SELECT M.VIST_PAY FROM MALIK M WHERE M.PARSEL_ID = P.ID AND M.PAY = 2)), 0), 8) AS TOPPAY"
          " FROM PARSEL P WHERE EXISTS (SELECT 1 FROM MALIK M INNER JOIN KOD_PAY K"
          "  ON K.ID = CASE WHEN M.PAY = 2 THEN M.VIST_PAY ELSE M.PAY END WHERE M.PARSEL_ID = P.ID)"),

        // Persons that own at least one parcel, once each.
        v("LISTE_MALIK", "AD, SOYAD, BABAAD, DOGUM_TRH, KISI_ID, UYRUK, NUF_KAY_YER, CILT, SAYFA, ADRES",
          "SELECT K.AD AS AD, K.SOYAD AS SOYAD, K.BABAAD AS BABAAD, K.DOGUM_TRH AS DOGUM_TRH, K.KISI_ID AS KISI_ID,"
          " K.UYRUK AS UYRUK, K.NUF_KAY_YER AS NUF_KAY_YER, K.CILT AS CILT, K.SAYFA AS SAYFA, K.ADRES AS ADRES"
          " FROM KISI K WHERE K.KISI_ID IN (SELECT M.KISI_ID FROM MALIK M WHERE M.KISI_ID IS NOT NULL)"),

        // One row per owner row with the parcel's data and its codes as names.
        v("Liste_parsel",
          "ADA, PARSEL, PAY, PAFTA, NITELIK, MEVKII, YUZOLCUM, TESPIT, EDINIM, BELGESIZ_TOPLAM, TUTANAK_HAZ_TRH, "
          "KOMISYON_AKTAR, ORMAN_TUTANAGI, CILT, SAYFA, KISI_ID, PARSEL_ID, Ha, m, dm",
          "SELECT P.ADA AS ADA, P.PARSEL AS PARSEL, KP.ADI AS PAY, P.PAFTA AS PAFTA, KN.ADI AS NITELIK,"
          " SM.ADI AS MEVKII, P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT, KE.ADI AS EDINIM,"
          " P.BELGESIZ_TOPLAM AS BELGESIZ_TOPLAM, P.TUTANAK_HAZ_TRH AS TUTANAK_HAZ_TRH,"
          " P.KOMISYON_AKTAR AS KOMISYON_AKTAR, P.ORMAN_TUTANAGI AS ORMAN_TUTANAGI, P.CILT AS CILT, P.SAYFA AS SAYFA,"
          " M.KISI_ID AS KISI_ID, P.ID AS PARSEL_ID, P.Ha AS Ha, P.m AS m, P.dm AS dm"
          " FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
          " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY" PARCEL_CODE_JOINS),

        // Owner rows with their person's data: the shared-parcel list.
        v("LISTE_HISSE",
          "ADA, PARSEL, PAFTA, NITELIK, MEVKII, AD, SOYAD, BABAAD, DOGUM_TRH, PAY, YUZOLCUM, TESPIT, EDINIM, "
          "BELGESIZ_TOPLAM, KISI_ID, PARSEL_ID",
          "SELECT P.ADA AS ADA, P.PARSEL AS PARSEL, P.PAFTA AS PAFTA, KN.ADI AS NITELIK, SM.ADI AS MEVKII,"
          " K.AD AS AD, K.SOYAD AS SOYAD, K.BABAAD AS BABAAD, K.DOGUM_TRH AS DOGUM_TRH, KP.ADI AS PAY,"
          " P.YUZOLCUM AS YUZOLCUM, KT.ADI AS TESPIT, KE.ADI AS EDINIM, P.BELGESIZ_TOPLAM AS BELGESIZ_TOPLAM,"
          " M.KISI_ID AS KISI_ID, P.ID AS PARSEL_ID"
          " FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
          " INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
          " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY" PARCEL_CODE_JOINS),

        // Owner rows with the parcel's data: the owner-parcel list.
        v("LISTE_HAZINE",
          "ADA, PARSEL, PAFTA, NITELIK, MEVKII, YUZOLCUM, KISI_ID, PARSEL_ID, PAY, TESPIT, EDINIM, BELGESIZ_TOPLAM, "
          "TUTANAK_HAZ_TRH, Ha, m, dm",
          "SELECT P.ADA AS ADA, P.PARSEL AS PARSEL, P.PAFTA AS PAFTA, KN.ADI AS NITELIK, SM.ADI AS MEVKII,"
          " P.YUZOLCUM AS YUZOLCUM, M.KISI_ID AS KISI_ID, P.ID AS PARSEL_ID, KP.ADI AS PAY, KT.ADI AS TESPIT,"
          " KE.ADI AS EDINIM, P.BELGESIZ_TOPLAM AS BELGESIZ_TOPLAM, P.TUTANAK_HAZ_TRH AS TUTANAK_HAZ_TRH,"
          " P.Ha AS Ha, P.m AS m, P.dm AS dm"
          " FROM MALIK M INNER JOIN PARSEL P ON P.ID = M.PARSEL_ID"
          " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY" PARCEL_CODE_JOINS),

        // Parcels in dispute: every parcel with at least one DAVA row, once. The outputs that leave
        // disputed parcels out (title deeds, register, survey folder) filter on it.
        v("DAVALI_PARSEL", "PARSEL_ID",
          "SELECT DISTINCT D.PARSEL_ID AS PARSEL_ID FROM DAVA D WHERE D.PARSEL_ID IS NOT NULL"),

        // The distinct map sheets of the parcels.
        v("Liste_Pafta", "PAFTA",
          "SELECT DISTINCT P.PAFTA AS PAFTA FROM PARSEL P WHERE P.PAFTA IS NOT NULL AND P.PAFTA <> ''"),

        // Parcels sent to the commission, with their fee data and code names.
        v("KOMISYON",
          "ADA, PARSEL, MEVKII, NITELIK, YUZOLCUM, BIRIM_M2, BINA_DEGERI, HARCA_ESAS_DEGER, TUTAR, PAFTA, "
          "TUTANAK_HAZ_TRH, TESPIT, EDINIM, KOMISYON_AKTAR, ORMAN_TUTANAGI, HARC_ORANI, Ha, m, dm",
          "SELECT P.ADA AS ADA, P.PARSEL AS PARSEL, SM.ADI AS MEVKII, KN.ADI AS NITELIK, P.YUZOLCUM AS YUZOLCUM,"
          " P.BIRIM_M2 AS BIRIM_M2, P.BINA_DEGERI AS BINA_DEGERI, P.HARCA_ESAS_DEGER AS HARCA_ESAS_DEGER,"
          " P.TUTAR AS TUTAR, P.PAFTA AS PAFTA, P.TUTANAK_HAZ_TRH AS TUTANAK_HAZ_TRH, KT.ADI AS TESPIT,"
          " KE.ADI AS EDINIM, P.KOMISYON_AKTAR AS KOMISYON_AKTAR, P.ORMAN_TUTANAGI AS ORMAN_TUTANAGI,"
          " P.HARC_ORANI AS HARC_ORANI, P.Ha AS Ha, P.m AS m, P.dm AS dm"
          " FROM PARSEL P" PARCEL_CODE_JOINS
          " WHERE P.KOMISYON_AKTAR <> 0"),

        // Rows of the minutes delivery list, one per parcel: the number of documents attached to
        // the minutes (EK_BELGELER rows), the first owner's name (lowest owner row) and VRS, "VRS."
        // for the acquisition kinds that pass by inheritance (codes 2, 5, 6 and 7), else empty.
        v("RPBORDRO1", "ADA, PARSEL, BELGESAYISI, ADSOYAD, VRS",
          "SELECT P.ADA AS ADA, P.PARSEL AS PARSEL,"
          " (SELECT COUNT(*) FROM EK_BELGELER E WHERE E.PARSEL_ID = P.ID) AS BELGESAYISI,"
          " (SELECT COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') FROM MALIK M INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
          "  WHERE M.PARSEL_ID = P.ID ORDER BY M.ID LIMIT 1) AS ADSOYAD,"
          " CASE WHEN P.EDINIM IN (2, 5, 6, 7) THEN 'VRS.' ELSE '' END AS VRS"
          " FROM PARSEL P ORDER BY P.ADA, P.PARSEL, P.ID"),

        // One row per parcel not yet listed in TESCIL, in the order pages are given (block, parcel).
        // Writing CILT and SAYFA through the view writes them to the parcel.
        v("TESCIL_SORGU", "ID, ADA, PARSEL, CILT, SAYFA",
          "SELECT P.ID AS ID, P.ADA AS ADA, P.PARSEL AS PARSEL, P.CILT AS CILT, P.SAYFA AS SAYFA FROM PARSEL P"
          " WHERE P.ID NOT IN (SELECT T.PARSEL_ID FROM TESCIL T WHERE T.PARSEL_ID IS NOT NULL)"
          " ORDER BY P.ADA, P.PARSEL, P.ID",
          "CREATE TRIGGER TESCIL_SORGU_UPDATE INSTEAD OF UPDATE ON TESCIL_SORGU BEGIN"
          " UPDATE PARSEL SET CILT = NEW.CILT, SAYFA = NEW.SAYFA, ADA = NEW.ADA, PARSEL = NEW.PARSEL"
          " WHERE ID = OLD.ID; END"),

        // The names (first name and surname) of the first two cadastre technicians, one row.
        v("KTKISI", "KADTEK1, KADTEK2",
          "SELECT (SELECT COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') FROM KAD_TEK T INNER JOIN KISI K ON K.KISI_ID = T.KISI_ID"
          " ORDER BY T.ID LIMIT 1) AS KADTEK1,"
          " (SELECT COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') FROM KAD_TEK T INNER JOIN KISI K ON K.KISI_ID = T.KISI_ID"
          " ORDER BY T.ID LIMIT 1 OFFSET 1) AS KADTEK2"),

        // The tables and views of the project file (opened at start, read by nobody).
        v("TABLE_STRUCT", "NAME, TYPE",
          "SELECT name AS NAME, type AS TYPE FROM sqlite_master WHERE type IN ('table', 'view')"
          " AND name NOT LIKE 'sqlite%'"),
    };
}

#undef PARCEL_CODE_JOINS

} // namespace

const std::vector<ViewDef>& views()
{
    static const std::vector<ViewDef> all = build();
    return all;
}

} // namespace orv::db::schema
