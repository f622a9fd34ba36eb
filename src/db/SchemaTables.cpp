// The tables of a project file. Each table is written as one line of "NAME TYPE" pairs so that it
// reads like the data dictionary; "@n" after a type names the upgrade step that adds the column to
// older files, "~n TYPE" the step that changed its type and the type it had before. Memo columns are LONGTEXT (see Schema.h), yes/no columns LOGICAL, dates DATETIME.
#include "db/Schema.h"

#include <QRegularExpression>

namespace orv::db::schema {
namespace {

// Auto makes the key engine-assigned (PRIMARY KEY AUTOINCREMENT). Manual makes it a NOT NULL
// PRIMARY KEY whose value the caller supplies. None gives a table with no key column and an empty
// key name.
enum class Key { Auto, Manual, None };

// The columns whose look-ups every screen and list makes: each gets an index of its own.
const QStringList kIndexedColumns = {QStringLiteral("PARSEL_ID"), QStringLiteral("KISI_ID"), QStringLiteral("KUTUK_ID"),
                                     QStringLiteral("MURIS_ID"), QStringLiteral("TAPU_ID")};

// Builds one TableDef from a comma-separated column list: the key column first, then each parsed
// item in order, then the indexes derived from the column names. keyName is ignored for Key::None.
TableDef make(const char* name, Key key, const char* keyName, const char* columns)
{
    // For keyless tables, autoKey keeps its default of true; createSql reads it only for the key
    // column, which such tables lack.
    TableDef t;
    t.name = QString::fromLatin1(name);
    if (key != Key::None) {
        t.key = QString::fromLatin1(keyName);
        t.autoKey = key == Key::Auto;
        // The key column is always INTEGER, present from step 0 and never written in the list.
        // Placing it first makes it the first column of the CREATE TABLE.
        t.columns.push_back({t.key, QStringLiteral("INTEGER"), 0, false, 0, QString()});
    }
    // Captures the name, the type, an optional @step and an optional ~step with the old type. The
    // type stops before any @ or ~, its lazy match drops trailing blanks, and the old type must be
    // one token. "Ha VARCHAR(6) ~23 INTEGER" yields name Ha, type VARCHAR(6), no added step,
    // typeChangedInStep 23 and oldDeclType INTEGER. "KURU LOGICAL @21" yields addedInStep 21. The
    // pattern is static, so it is compiled once for all calls.
    static const QRegularExpression item(
        QStringLiteral("^\\s*(\\S+)\\s+([^@~]+?)\\s*(?:@(\\d+))?\\s*(?:~(\\d+)\\s+(\\S+))?\\s*$"));
    // Items are split on every comma, so no declared type may itself contain one. Empty pieces,
    // such as one left by a trailing comma, are skipped.
    for (const QString& part : QString::fromLatin1(columns).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto m = item.match(part);
        // Checked only in builds with assertions enabled, and the message names the item that did
        // not parse.
        Q_ASSERT_X(m.hasMatch(), "schema", qPrintable(part));
        // The type is upper-cased while the name keeps its case, so columns such as Ha, m and dm
        // stay as written.
        QString type = m.captured(2).toUpper();
        // The nine characters of " NOT NULL" are cut off. "INTEGER NOT NULL" becomes type INTEGER
        // with notNull set, as for PARSEL_ID in KUTUK_B and K_KUTUK.
        const bool notNull = type.endsWith(QLatin1String(" NOT NULL"));
        if (notNull)
            type.chop(9);
        // An absent @ or ~ step becomes 0, meaning the column is always present and never retyped.
        // The old type is upper-cased like the current one.
        t.columns.push_back({m.captured(1), type, m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), notNull,
                             m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).toUpper()});
    }
    // Each column named in kIndexedColumns, matched with case, gets a one-column index named
    // IX_<table>_<column>, unless it is the key. MALIK gets IX_MALIK_PARSEL_ID and
    // IX_MALIK_KISI_ID, while KISI, keyed on KISI_ID, gets no index on that column.
    for (const ColumnDef& c : t.columns)
        if (kIndexedColumns.contains(c.name) && c.name != t.key)
            t.indexes.push_back({QStringLiteral("IX_%1_%2").arg(t.name, c.name), {c.name}});
    // Any table with both ADA and PARSEL, found without regard to case, also gets a two-column
    // index, such as IX_PARSEL_ADA_PARSEL on PARSEL; TAPU_GELEN and PARSEL_GEO get theirs the same
    // way.
    if (t.column(QStringLiteral("ADA")) && t.column(QStringLiteral("PARSEL")))
        t.indexes.push_back({QStringLiteral("IX_%1_ADA_PARSEL").arg(t.name), {QStringLiteral("ADA"), QStringLiteral("PARSEL")}});
    return t;
}

// Column lists shared by tables of the same shape.
// ASKI_ORMAN is made as a copy of ASKI, so its older types are those of ASKI; the steps that change
// them differ (fee texts: 14 for ASKI, 17 for ASKI_ORMAN).
#define ASKI_COLUMNS(step, shb, area, fee)                                                                              \
    "KISI_ID INTEGER, PARSEL_ID INTEGER, AD VARCHAR(100), SOYAD VARCHAR(50), BABAAD VARCHAR(50), PAY VARCHAR(50), "    \
    "MEVKII VARCHAR(60), PAFTA VARCHAR(50), ADA INTEGER, PARSEL INTEGER, NITELIK VARCHAR(100), YUZOLCUM DOUBLE, "      \
    "Ha VARCHAR(6)" area ", m VARCHAR(4)" area ", dm VARCHAR(2)" area ", TESPIT VARCHAR(50), EDINIM VARCHAR(50), "     \
    "BELGESIZ_TOPLAM DOUBLE, TUTANAK_HAZ_TRH DATETIME, SHB LONGTEXT" shb ", TUTAR VARCHAR(16)" fee ", "                \
    "HARC_ORANI VARCHAR(10)" fee ", HARCA_ESAS_DEGER VARCHAR(12)" fee ", ADRES VARCHAR(150), ILAN_ONC_ITIRAZ LONGTEXT, " \
    "DUSUNCELER LONGTEXT, DOGUM_TRH VARCHAR(20), SAYFA INTEGER, CILT INTEGER, VISTPAY VARCHAR(24) @" step              \
    ", ISTGRUBU INTEGER @" step

// MABAAT is declared INTEGER in KUTUK_B and VARCHAR(20) in K_KUTUK. The rest is shared, with
// PARSEL_ID NOT NULL in both.
#define KUTUK_COLUMNS(mabaat)                                                                                           \
    "PARSEL_ID INTEGER NOT NULL, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER, PAFTA VARCHAR(250), "       \
    "YUZOLCUM DOUBLE, Ha VARCHAR(10), m VARCHAR(4), dm VARCHAR(2), MEVKII VARCHAR(60), NITELIK VARCHAR(250), "         \
    "NEVI LONGTEXT, M_SAYFA VARCHAR(20), MABAAT " mabaat ", K_PARSEL_ID INTEGER, KOY VARCHAR(250), MAH VARCHAR(250), " \
    "EDN_TRH VARCHAR(10)"

// Used as it stands by HAKLAR, and with the register page columns appended by KUTUK_HAKLAR.
#define HAKLAR_COLUMNS "PARSEL_ID INTEGER, HAKLAR VARCHAR(250), SERH VARCHAR(250), BEYANLAR VARCHAR(250)"

// KISI_ID is INTEGER in REHINLER and VARCHAR(250) in KUTUK_REHINLER.
#define REHIN_COLUMNS(kisi)                                                                                             \
    "PARSEL_ID INTEGER, HARF VARCHAR(50), KISI_ID " kisi ", BORC DOUBLE, FAIZ DOUBLE, DERECE INTEGER, "                \
    "MUDDET VARCHAR(30), DUSUNCELER VARCHAR(250), KAYIT_TRH DATETIME, KAYIT_NO INTEGER, REHIN_MAH VARCHAR(50)"

// Starts with a comma so that literal concatenation appends it to another list, as for
// KUTUK_HAKLAR and KUTUK_REHINLER.
#define REGISTER_PAGE_COLUMNS ", H_HARF VARCHAR(1), H_TRH VARCHAR(10), H_YVM VARCHAR(20)"

// The list order is the creation order that tables() exposes and createTables follows. The macros
// expand to adjacent string literals joined at compile time, so make always receives one flat
// list.
std::vector<TableDef> build()
{
    // Short names for the two key kinds used most; Key::Manual is spelled out where it is used.
    const Key A = Key::Auto;
    const Key N = Key::None;
    // ASKI_COLUMNS appends its arguments as suffixes. For ASKI, SHB reads "SHB LONGTEXT ~12
    // VARCHAR(255)", Ha, m and dm get "~13 INTEGER", the three fee texts get "~14 DOUBLE", and
    // VISTPAY and ISTGRUBU get "@15". ASKI_ORMAN passes empty suffixes for SHB and the area
    // columns, so those columns never change type there, and it adds its last two columns at step
    // 16.
    return {
        // Parcel and its detail rows.
        make("PARSEL", A, "ID",
             "CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER, PAFTA VARCHAR(50), YUZOLCUM DOUBLE, "
             "Ha VARCHAR(6) ~23 INTEGER, m VARCHAR(4) ~23 INTEGER, dm VARCHAR(2) ~23 INTEGER, NITELIK INTEGER, "
             "SOKAK_MEVKI INTEGER, TESPIT INTEGER, "
             "EDINIM INTEGER, BELGESIZ_SULU DOUBLE, BELGESIZ_KURU DOUBLE, BELGESIZ_TOPLAM DOUBLE, KURU LOGICAL @21, "
             "SENETSIZLST LOGICAL @22, BIRIM_M2 DOUBLE, HARCA_ESAS_DEGER DOUBLE, HARC_ORANI DOUBLE, BINA_DEGERI DOUBLE, "
             "TUTAR DOUBLE, MUAF LOGICAL, HAZIR_BULUNAN LOGICAL, TAPULU LOGICAL @18, TUTANAK_HAZ_TRH DATETIME, "
             "TESCIL_TRH DATETIME @20, KAD_TEK1 INTEGER, KAD_TEK2 INTEGER, MUHTAR INTEGER, BKISI1 INTEGER, "
             "BKISI2 INTEGER, BKISI3 INTEGER, KULLANICI INTEGER @19, NEVI LONGTEXT, TALEP LONGTEXT, "
             "ILAN_ONC_ITIRAZ LONGTEXT, DUSUNCELER LONGTEXT, KOMISYON_AKTAR LOGICAL, ORMAN_TUTANAGI LOGICAL, "
             "INCELENECEK LOGICAL, KILITLI LOGICAL"),
        make("MALIK", A, "ID", "PARSEL_ID INTEGER, KISI_ID INTEGER, PAY INTEGER, VIST_PAY INTEGER, ISTGRUBU INTEGER @32"),
        make("TAPULU", A, "ID",
             "PARSEL_ID INTEGER, KISI_ID INTEGER, MEVKI VARCHAR(50), TARIH VARCHAR(50), SIRA VARCHAR(50) ~5 INTEGER, "
             "ZABIT_CILT VARCHAR(50) ~5 INTEGER, ZABIT_SAHIFE VARCHAR(50) ~5 INTEGER, CALISMA_CILT VARCHAR(50) ~5 INTEGER, "
             "CALISMA_SAHIFE VARCHAR(50) ~5 INTEGER, KAYITMIKTARI VARCHAR(50) ~5 INTEGER"),
        make("VERGILI", A, "ID",
             "PARSEL_ID INTEGER, KISI_ID INTEGER, MEVKI VARCHAR(50), YILI INTEGER, YUZOLCUM DOUBLE, "
             "TAHRIR_SIRA_NO VARCHAR(50) ~4 INTEGER"),
        make("EMLAK_BEYANI", A, "ID",
             "PARSEL_ID INTEGER, KISI_ID INTEGER, MEVKI VARCHAR(50), CILT INTEGER, SAHIFE INTEGER, SIRA INTEGER, "
             "YILI INTEGER, YUZOLCUM DOUBLE"),
        make("BELGESIZ", A, "ID", "PARSEL_ID INTEGER, KISI_ID INTEGER, PAY INTEGER @3"),
        make("OLU", A, "ID", "PARSEL_ID INTEGER, KISI_ID INTEGER, OLUM_TRH DATETIME"),
        make("MIRASCILAR", A, "ID", "MURIS_ID INTEGER, KISI_ID INTEGER, YAKINLIK INTEGER"),
        make("SATIS", A, "ID",
             "PARSEL_ID INTEGER, SATAN_KISI_ID INTEGER, ALAN_KISI_ID INTEGER, TARIH DATETIME, BEDELI VARCHAR(50)"),
        make("HIBE", A, "ID", "PARSEL_ID INTEGER, EDEN_KISI_ID INTEGER, ALAN_KISI_ID INTEGER, TARIH DATETIME"),
        make("INTIKAL_ISTIRAK_BELGE", A, "ID", "PARSEL_ID INTEGER, BELGE LONGTEXT"),
        make("INTIKAL_MUSTEREK_BELGE", A, "ID", "PARSEL_ID INTEGER, BELGE LONGTEXT"),
        make("INTIKAL_TAKSIM_BELGE", A, "ID", "PARSEL_ID INTEGER, TAKSIM_TRH DATETIME, BELGE LONGTEXT"),
        make("EK_BELGELER", A, "ID",
             "PARSEL_ID INTEGER, CESIT VARCHAR(50), TARIH VARCHAR(30), SAYISI VARCHAR(20) ~24 INTEGER, EK_ADEDI INTEGER"),
        make("HAKLAR", A, "ID", HAKLAR_COLUMNS),
        make("REHINLER", A, "ID", REHIN_COLUMNS("INTEGER")),
        make("ITIRAZ", A, "ID",
             "PARSEL_ID INTEGER, KISI_ID INTEGER, NITELIK VARCHAR(50), ITIRAZ_OZET VARCHAR(250), TARIH DATETIME"),
        make("DAVA", A, "ID",
             "PARSEL_ID INTEGER, DOSYA_NO VARCHAR(50), KAD_ONCESI VARCHAR(50), ILAN_SONRASI VARCHAR(50), "
             "YUZOLCUM LOGICAL, MALIK LOGICAL"),
        make("TANIKLAR", A, "ID", "PARSEL_ID INTEGER, BEYAN VARCHAR(150)"),
        make("PARSEL_TUTANAK", N, "", "PARSEL_ID INTEGER, EDINIM LONGTEXT, EDNMEMO LONGTEXT"),
        make("KOMISYON_T", N, "", "PARSEL_ID INTEGER, KOMISYON LONGTEXT, KOMRTF LONGTEXT @33"),
        make("BINA", A, "ID",
             "PARSEL_ID INTEGER, BIRIM_F_ID INTEGER, BINA_M2 DOUBLE, BINA_YAS INTEGER, ASINMA INTEGER, DEGER DOUBLE"),

        // Persons.
        make("KISI", A, "KISI_ID",
             "TC_KIMLIK_NO VARCHAR(11), AD VARCHAR(100), SOYAD VARCHAR(50), BABAAD VARCHAR(50), CINSIYET VARCHAR(50), "
             "UYRUK VARCHAR(10), NUF_KAY_YER VARCHAR(50), CILT VARCHAR(50), SAYFA VARCHAR(50), DOGUM_TRH VARCHAR(20), "
             "TEL VARCHAR(50), ADRES VARCHAR(150), OLM_TRH DATETIME @25"),

        // Code and constant tables.
        make("KOD_NITELIK", A, "ID", "ADI VARCHAR(100), BIRIM_DEGER DOUBLE @31"),
        make("KOD_EDINIM", A, "ID", "ADI VARCHAR(50)"),
        make("KOD_TESPIT", A, "ID", "ADI VARCHAR(50)"),
        make("KOD_PAY", A, "ID", "ADI VARCHAR(50), DEGER DOUBLE"),
        make("KOD_YAKINLIK", A, "ID", "ADI VARCHAR(50)"),
        make("KOD_CINSIYET", N, "", "CINSIYET VARCHAR(5), YAKINLIK VARCHAR(5)"),
        make("KOD_BELGE", A, "ID", "ADI VARCHAR(250)"),
        make("KOD_BIRIMDEGER", A, "KOD", "BIRIM_DEGER DOUBLE"),
        make("KOD_RAPOR", N, "", "RAPOR_ADI VARCHAR(50), KEY VARCHAR(50), Tip VARCHAR(50), Table VARCHAR(50), Field VARCHAR(50)"),
        make("YERLESIM", A, "ID",
             "IL VARCHAR(50), ILCE VARCHAR(50), BELDE VARCHAR(50), MAH_KOY VARCHAR(50), SEMT CHAR(100) @7, "
             "MAH CHAR(100) @7"),
        make("SOKAK_MEVKI", A, "ID", "ADI VARCHAR(60), MAH_KOY_ID INTEGER"),
        make("KAD_SBT", A, "ID",
             "BOLGE_MUD VARCHAR(50), KAD_MUD VARCHAR(50), KAD_MUDURU INTEGER, KONTROL_MUH INTEGER, MUHENDIS INTEGER, "
             "KAD_UYESI INTEGER, TASARRUF_KONT_MEM INTEGER, FEN_KONT_MEM INTEGER, KAD_MAH_ADI VARCHAR(50), "
             "ASKI_TASDIK_TRH DATETIME, ASKI_TRH DATETIME, KAD_KESINL_TRH DATETIME, ORMAN_MUH VARCHAR(50), "
             "ZIRAAT_MUH VARCHAR(50), TESCIL1 CHAR(100) @8, TESCIL2 CHAR(100) @8, TESCIL3 CHAR(100) @8, "
             "OKUYAN1 CHAR(100) @9, OKUYAN2 CHAR(100) @9, OKUYAN3 CHAR(100) @9, ELEKTRONIK CHAR(1) @8"),
        make("HARC", A, "ID",
             "BIL_TAPULU DOUBLE, BIL_TAPULUSUZ DOUBLE, BILM_TAPULU DOUBLE, BILM_TAPULUSUZ DOUBLE, MIN_HARC DOUBLE"),
        make("MUHTAR", A, "ID", "KISI_ID INTEGER"),
        make("BILIRKISI", A, "ID", "KISI_ID INTEGER"),
        make("KAD_TEK", A, "ID", "KISI_ID INTEGER"),
        make("ASINMA_PAYI", A, "ID",
             "NEVI VARCHAR(100), A_PAYI_0_3 INTEGER, A_PAYI_4_5 INTEGER, A_PAYI_6_10 INTEGER, A_PAYI_11_15 INTEGER, "
             "A_PAYI_16_20 INTEGER, A_PAYI_21_30 INTEGER, A_PAYI_31_40 INTEGER, A_PAYI_41_50 INTEGER, "
             "A_PAYI_51_75 INTEGER, A_PAYI_75 INTEGER"),
        make("BIRIM_FIYAT", A, "ID", "NEVI VARCHAR(50), DEGER DOUBLE, TIP INTEGER"),

        // Title records to apply.
        make("TAPU_GELEN", A, "ID",
             "ADA INTEGER, PARSEL INTEGER, KISI_ID INTEGER, PAFTA VARCHAR(50), MEVKI VARCHAR(50), TARIH VARCHAR(50), "
             "HISSE CHAR(30) @10, UYGULANDI LOGICAL, SIRA VARCHAR(50) ~11 INTEGER, ZABIT_CILT VARCHAR(50) ~11 INTEGER, "
             "ZABIT_SAHIFE VARCHAR(50) ~11 INTEGER, CALISMA_CILT VARCHAR(50) ~11 INTEGER, "
             "CALISMA_SAHIFE VARCHAR(50) ~11 INTEGER, KAYITMIKTARI VARCHAR(50) ~11 INTEGER, NEDENI LONGTEXT @6"),
        make("TAPU_HAKLAR", A, "ID", "TAPU_ID INTEGER, SERH VARCHAR(250), HAKLAR VARCHAR(250), BEYANLAR VARCHAR(250)"),
        make("TAPU_REHINLER", A, "ID",
             "TAPU_ID INTEGER, HARF VARCHAR(50), REHIN_MAH VARCHAR(50), KISI_ID INTEGER, BORC DOUBLE, FAIZ DOUBLE, "
             "DERECE INTEGER, MUDDET VARCHAR(30), KAYIT_TRH DATETIME, KAYIT_NO INTEGER, DUSUNCELER VARCHAR(250)"),

        // Imported parcel geometry list.
        make("PARSEL_GEO", A, "ID",
             "ADA INTEGER, PARSEL INTEGER, PAFTA VARCHAR(50), YUZOLCUM DOUBLE, Ha VARCHAR(6) ~23 INTEGER, "
             "m VARCHAR(4) ~23 INTEGER, dm VARCHAR(2) ~23 INTEGER"),

        // Work tables of the outputs.
        make("ASKI", A, "ID", ASKI_COLUMNS("15", " ~12 VARCHAR(255)", " ~13 INTEGER", " ~14 DOUBLE")),
        make("ASKI_ORMAN", A, "ID", ASKI_COLUMNS("16", "", "", " ~17 DOUBLE")),
        make("SHB", N, "", "PARSEL_ID INTEGER, SHB LONGTEXT ~12 VARCHAR(255)"),
        make("KUTUK_B", Key::Manual, "ID",
             KUTUK_COLUMNS("INTEGER") ", KISI_ID INTEGER @2, EDINIM VARCHAR(150) @26, SOKAK VARCHAR(150) @26"),
        make("MALIK_B", A, "ID",
             "KUTUK_ID INTEGER, AD VARCHAR(250), SOYAD VARCHAR(50), BABAAD VARCHAR(50), YAKINLIK VARCHAR(10), "
             "PAY VARCHAR(50), MALIK VARCHAR(250), EDN_TRH VARCHAR(10), NUF_KAY_YER VARCHAR(50), DOGUM_TRH VARCHAR(10), "
             "UYRUK VARCHAR(10), CINSIYET CHAR(1), HANEKUTUK VARCHAR(25), KISI_ID INTEGER, ISTGRUBU INTEGER @28, "
             "ISTPAY CHAR(30) @28, ISTILK CHAR(10) @28, ISTSON CHAR(10) @28"),
        make("K_KUTUK", Key::Manual, "ID", KUTUK_COLUMNS("VARCHAR(20)") ", EDINIM VARCHAR(150) @27, SOKAK VARCHAR(150) @27"),
        make("MALIK_K", A, "ID",
             "KUTUK_ID INTEGER, AD VARCHAR(250), SOYAD VARCHAR(50), BABAAD VARCHAR(50), YAKINLIK VARCHAR(10), "
             "PAY VARCHAR(50), MALIK VARCHAR(250), EDN_TRH CHAR(10) @29, ISTGRUBU INTEGER @29, ISTPAY CHAR(30) @29, "
             "ISTILK INTEGER @29, ISTSON INTEGER @29"),
        make("KUTUK_HAKLAR", A, "ID", HAKLAR_COLUMNS REGISTER_PAGE_COLUMNS),
        make("KUTUK_REHINLER", A, "ID", REHIN_COLUMNS("VARCHAR(250)") REGISTER_PAGE_COLUMNS),
        make("TESLIM", N, "", "ADA INTEGER, PRSTUM LONGTEXT, PRSKAD LONGTEXT, PRSILAN LONGTEXT"),
        make("TESCIL", N, "", "ADA INTEGER, PARSEL INTEGER, NITELIK INTEGER, PARSEL_ID INTEGER"),
    };
}

#undef ASKI_COLUMNS
#undef KUTUK_COLUMNS
#undef HAKLAR_COLUMNS
#undef REHIN_COLUMNS
#undef REGISTER_PAGE_COLUMNS

} // namespace

// Built on the first call and kept for the program's lifetime. C++ initializes a function-local
// static once, even when several threads make the first call together, so the TableDef pointers
// that table() returns stay valid.
const std::vector<TableDef>& tables()
{
    static const std::vector<TableDef> all = build();
    return all;
}

} // namespace orv::db::schema
