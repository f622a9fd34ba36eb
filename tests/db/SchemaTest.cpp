/*
 * Checks that schema::createSchema builds a database file whose tables, columns, declared types,
 * keys, indexes and views match a separately written data dictionary. Tests that need a built file
 * each make a fresh one through SchemaDb. dictionaryType maps SQLite declared types onto the
 * dictionary's type words before they are compared. AUTOINC columns are checked by key flag and
 * integer type instead. Another test reads the step-versioned table definitions (createSql,
 * declTypeAt, addedInStep) without a file, then builds every table at step 0 in its own file to
 * show that the old shapes are valid.
 */
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;

namespace {

// The project schema as the data dictionary writes it: "COLUMN TYPE" with TEXT(n), INTEGER, DOUBLE,
// DATETIME, YESNO, MEMO, CHAR(n) and AUTOINC (the key). Written out independently of the
// declaration so that a slip in either shows.
const char* const kExpected[] = {
    "PARSEL: ID AUTOINC, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER, PAFTA TEXT(50), YUZOLCUM DOUBLE, "
    "Ha TEXT(6), m TEXT(4), dm TEXT(2), NITELIK INTEGER, SOKAK_MEVKI INTEGER, TESPIT INTEGER, EDINIM INTEGER, "
    "BELGESIZ_SULU DOUBLE, BELGESIZ_KURU DOUBLE, BELGESIZ_TOPLAM DOUBLE, KURU YESNO, SENETSIZLST YESNO, BIRIM_M2 DOUBLE, "
    "HARCA_ESAS_DEGER DOUBLE, HARC_ORANI DOUBLE, BINA_DEGERI DOUBLE, TUTAR DOUBLE, MUAF YESNO, HAZIR_BULUNAN YESNO, "
    "TAPULU YESNO, TUTANAK_HAZ_TRH DATETIME, TESCIL_TRH DATETIME, KAD_TEK1 INTEGER, KAD_TEK2 INTEGER, MUHTAR INTEGER, "
    "BKISI1 INTEGER, BKISI2 INTEGER, BKISI3 INTEGER, KULLANICI INTEGER, NEVI MEMO, TALEP MEMO, ILAN_ONC_ITIRAZ MEMO, "
    "DUSUNCELER MEMO, KOMISYON_AKTAR YESNO, ORMAN_TUTANAGI YESNO, INCELENECEK YESNO, KILITLI YESNO",
    "MALIK: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, PAY INTEGER, VIST_PAY INTEGER, ISTGRUBU INTEGER",
    "TAPULU: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, MEVKI TEXT(50), TARIH TEXT(50), SIRA TEXT(50), "
    "ZABIT_CILT TEXT(50), ZABIT_SAHIFE TEXT(50), CALISMA_CILT TEXT(50), CALISMA_SAHIFE TEXT(50), KAYITMIKTARI TEXT(50)",
    "VERGILI: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, MEVKI TEXT(50), YILI INTEGER, YUZOLCUM DOUBLE, "
    "TAHRIR_SIRA_NO TEXT(50)",
    "EMLAK_BEYANI: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, MEVKI TEXT(50), CILT INTEGER, SAHIFE INTEGER, "
    "SIRA INTEGER, YILI INTEGER, YUZOLCUM DOUBLE",
    "BELGESIZ: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, PAY INTEGER",
    "OLU: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, OLUM_TRH DATETIME",
    "MIRASCILAR: ID AUTOINC, MURIS_ID INTEGER, KISI_ID INTEGER, YAKINLIK INTEGER",
    "SATIS: ID AUTOINC, PARSEL_ID INTEGER, SATAN_KISI_ID INTEGER, ALAN_KISI_ID INTEGER, TARIH DATETIME, BEDELI TEXT(50)",
    "HIBE: ID AUTOINC, PARSEL_ID INTEGER, EDEN_KISI_ID INTEGER, ALAN_KISI_ID INTEGER, TARIH DATETIME",
    "INTIKAL_ISTIRAK_BELGE: ID AUTOINC, PARSEL_ID INTEGER, BELGE MEMO",
    "INTIKAL_MUSTEREK_BELGE: ID AUTOINC, PARSEL_ID INTEGER, BELGE MEMO",
    "INTIKAL_TAKSIM_BELGE: ID AUTOINC, PARSEL_ID INTEGER, TAKSIM_TRH DATETIME, BELGE MEMO",
    "EK_BELGELER: ID AUTOINC, PARSEL_ID INTEGER, CESIT TEXT(50), TARIH TEXT(30), SAYISI TEXT(20), EK_ADEDI INTEGER",
    "HAKLAR: ID AUTOINC, PARSEL_ID INTEGER, HAKLAR TEXT(250), SERH TEXT(250), BEYANLAR TEXT(250)",
    "REHINLER: ID AUTOINC, PARSEL_ID INTEGER, HARF TEXT(50), KISI_ID INTEGER, BORC DOUBLE, FAIZ DOUBLE, DERECE INTEGER, "
    "MUDDET TEXT(30), DUSUNCELER TEXT(250), KAYIT_TRH DATETIME, KAYIT_NO INTEGER, REHIN_MAH TEXT(50)",
    "ITIRAZ: ID AUTOINC, PARSEL_ID INTEGER, KISI_ID INTEGER, NITELIK TEXT(50), ITIRAZ_OZET TEXT(250), TARIH DATETIME",
    "DAVA: ID AUTOINC, PARSEL_ID INTEGER, DOSYA_NO TEXT(50), KAD_ONCESI TEXT(50), ILAN_SONRASI TEXT(50), "
    "YUZOLCUM YESNO, MALIK YESNO",
    "TANIKLAR: ID AUTOINC, PARSEL_ID INTEGER, BEYAN TEXT(150)",
    "PARSEL_TUTANAK: PARSEL_ID INTEGER, EDINIM MEMO, EDNMEMO MEMO",
    "KOMISYON_T: PARSEL_ID INTEGER, KOMISYON MEMO, KOMRTF MEMO",
    "BINA: ID AUTOINC, PARSEL_ID INTEGER, BIRIM_F_ID INTEGER, BINA_M2 DOUBLE, BINA_YAS INTEGER, ASINMA INTEGER, "
    "DEGER DOUBLE",
    "KISI: KISI_ID AUTOINC, TC_KIMLIK_NO TEXT(11), AD TEXT(100), SOYAD TEXT(50), BABAAD TEXT(50), CINSIYET TEXT(50), "
    "UYRUK TEXT(10), NUF_KAY_YER TEXT(50), CILT TEXT(50), SAYFA TEXT(50), DOGUM_TRH TEXT(20), TEL TEXT(50), "
    "ADRES TEXT(150), OLM_TRH DATETIME",
    "KOD_NITELIK: ID AUTOINC, ADI TEXT(100), BIRIM_DEGER DOUBLE",
    "KOD_EDINIM: ID AUTOINC, ADI TEXT(50)",
    "KOD_TESPIT: ID AUTOINC, ADI TEXT(50)",
    "KOD_PAY: ID AUTOINC, ADI TEXT(50), DEGER DOUBLE",
    "KOD_YAKINLIK: ID AUTOINC, ADI TEXT(50)",
    "KOD_CINSIYET: CINSIYET TEXT(5), YAKINLIK TEXT(5)",
    "KOD_BELGE: ID AUTOINC, ADI TEXT(250)",
    "KOD_BIRIMDEGER: KOD AUTOINC, BIRIM_DEGER DOUBLE",
    "KOD_RAPOR: RAPOR_ADI TEXT(50), KEY TEXT(50), Tip TEXT(50), Table TEXT(50), Field TEXT(50)",
    "YERLESIM: ID AUTOINC, IL TEXT(50), ILCE TEXT(50), BELDE TEXT(50), MAH_KOY TEXT(50), SEMT CHAR(100), MAH CHAR(100)",
    "SOKAK_MEVKI: ID AUTOINC, ADI TEXT(60), MAH_KOY_ID INTEGER",
    "KAD_SBT: ID AUTOINC, BOLGE_MUD TEXT(50), KAD_MUD TEXT(50), KAD_MUDURU INTEGER, KONTROL_MUH INTEGER, "
    "MUHENDIS INTEGER, KAD_UYESI INTEGER, TASARRUF_KONT_MEM INTEGER, FEN_KONT_MEM INTEGER, KAD_MAH_ADI TEXT(50), "
    "ASKI_TASDIK_TRH DATETIME, ASKI_TRH DATETIME, KAD_KESINL_TRH DATETIME, ORMAN_MUH TEXT(50), ZIRAAT_MUH TEXT(50), "
    "TESCIL1 CHAR(100), TESCIL2 CHAR(100), TESCIL3 CHAR(100), OKUYAN1 CHAR(100), OKUYAN2 CHAR(100), OKUYAN3 CHAR(100), "
    "ELEKTRONIK CHAR(1)",
    "HARC: ID AUTOINC, BIL_TAPULU DOUBLE, BIL_TAPULUSUZ DOUBLE, BILM_TAPULU DOUBLE, BILM_TAPULUSUZ DOUBLE, "
    "MIN_HARC DOUBLE",
    "MUHTAR: ID AUTOINC, KISI_ID INTEGER",
    "BILIRKISI: ID AUTOINC, KISI_ID INTEGER",
    "KAD_TEK: ID AUTOINC, KISI_ID INTEGER",
    "ASINMA_PAYI: ID AUTOINC, NEVI TEXT(100), A_PAYI_0_3 INTEGER, A_PAYI_4_5 INTEGER, A_PAYI_6_10 INTEGER, "
    "A_PAYI_11_15 INTEGER, A_PAYI_16_20 INTEGER, A_PAYI_21_30 INTEGER, A_PAYI_31_40 INTEGER, A_PAYI_41_50 INTEGER, "
    "A_PAYI_51_75 INTEGER, A_PAYI_75 INTEGER",
    "BIRIM_FIYAT: ID AUTOINC, NEVI TEXT(50), DEGER DOUBLE, TIP INTEGER",
    "TAPU_GELEN: ID AUTOINC, ADA INTEGER, PARSEL INTEGER, KISI_ID INTEGER, PAFTA TEXT(50), MEVKI TEXT(50), "
    "TARIH TEXT(50), HISSE CHAR(30), UYGULANDI YESNO, SIRA TEXT(50), ZABIT_CILT TEXT(50), ZABIT_SAHIFE TEXT(50), "
    "CALISMA_CILT TEXT(50), CALISMA_SAHIFE TEXT(50), KAYITMIKTARI TEXT(50), NEDENI MEMO",
    "TAPU_HAKLAR: ID AUTOINC, TAPU_ID INTEGER, SERH TEXT(250), HAKLAR TEXT(250), BEYANLAR TEXT(250)",
    "TAPU_REHINLER: ID AUTOINC, TAPU_ID INTEGER, HARF TEXT(50), REHIN_MAH TEXT(50), KISI_ID INTEGER, BORC DOUBLE, "
    "FAIZ DOUBLE, DERECE INTEGER, MUDDET TEXT(30), KAYIT_TRH DATETIME, KAYIT_NO INTEGER, DUSUNCELER TEXT(250)",
    "PARSEL_GEO: ID AUTOINC, ADA INTEGER, PARSEL INTEGER, PAFTA TEXT(50), YUZOLCUM DOUBLE, Ha TEXT(6), m TEXT(4), "
    "dm TEXT(2)",
    "ASKI: ID AUTOINC, KISI_ID INTEGER, PARSEL_ID INTEGER, AD TEXT(100), SOYAD TEXT(50), BABAAD TEXT(50), PAY TEXT(50), "
    "MEVKII TEXT(60), PAFTA TEXT(50), ADA INTEGER, PARSEL INTEGER, NITELIK TEXT(100), YUZOLCUM DOUBLE, Ha TEXT(6), "
    "m TEXT(4), dm TEXT(2), TESPIT TEXT(50), EDINIM TEXT(50), BELGESIZ_TOPLAM DOUBLE, TUTANAK_HAZ_TRH DATETIME, "
    "SHB MEMO, TUTAR TEXT(16), HARC_ORANI TEXT(10), HARCA_ESAS_DEGER TEXT(12), ADRES TEXT(150), ILAN_ONC_ITIRAZ MEMO, "
    "DUSUNCELER MEMO, DOGUM_TRH TEXT(20), SAYFA INTEGER, CILT INTEGER, VISTPAY TEXT(24), ISTGRUBU INTEGER",
    "ASKI_ORMAN: ID AUTOINC, KISI_ID INTEGER, PARSEL_ID INTEGER, AD TEXT(100), SOYAD TEXT(50), BABAAD TEXT(50), "
    "PAY TEXT(50), MEVKII TEXT(60), PAFTA TEXT(50), ADA INTEGER, PARSEL INTEGER, NITELIK TEXT(100), YUZOLCUM DOUBLE, "
    "Ha TEXT(6), m TEXT(4), dm TEXT(2), TESPIT TEXT(50), EDINIM TEXT(50), BELGESIZ_TOPLAM DOUBLE, "
    "TUTANAK_HAZ_TRH DATETIME, SHB MEMO, TUTAR TEXT(16), HARC_ORANI TEXT(10), HARCA_ESAS_DEGER TEXT(12), "
    "ADRES TEXT(150), ILAN_ONC_ITIRAZ MEMO, DUSUNCELER MEMO, DOGUM_TRH TEXT(20), SAYFA INTEGER, CILT INTEGER, "
    "VISTPAY TEXT(24), ISTGRUBU INTEGER",
    "SHB: PARSEL_ID INTEGER, SHB MEMO",
    "KUTUK_B: ID INTEGER, PARSEL_ID INTEGER, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER, "
    "PAFTA TEXT(250), YUZOLCUM DOUBLE, Ha TEXT(10), m TEXT(4), dm TEXT(2), MEVKII TEXT(60), NITELIK TEXT(250), "
    "NEVI MEMO, M_SAYFA TEXT(20), MABAAT INTEGER, K_PARSEL_ID INTEGER, KOY TEXT(250), MAH TEXT(250), EDN_TRH TEXT(10), "
    "KISI_ID INTEGER, EDINIM TEXT(150), SOKAK TEXT(150)",
    "MALIK_B: ID AUTOINC, KUTUK_ID INTEGER, AD TEXT(250), SOYAD TEXT(50), BABAAD TEXT(50), YAKINLIK TEXT(10), "
    "PAY TEXT(50), MALIK TEXT(250), EDN_TRH TEXT(10), NUF_KAY_YER TEXT(50), DOGUM_TRH TEXT(10), UYRUK TEXT(10), "
    "CINSIYET CHAR(1), HANEKUTUK TEXT(25), KISI_ID INTEGER, ISTGRUBU INTEGER, ISTPAY CHAR(30), ISTILK CHAR(10), "
    "ISTSON CHAR(10)",
    "K_KUTUK: ID INTEGER, PARSEL_ID INTEGER, CILT INTEGER, SAYFA INTEGER, ADA INTEGER, PARSEL INTEGER, "
    "PAFTA TEXT(250), YUZOLCUM DOUBLE, Ha TEXT(10), m TEXT(4), dm TEXT(2), MEVKII TEXT(60), NITELIK TEXT(250), "
    "NEVI MEMO, M_SAYFA TEXT(20), MABAAT TEXT(20), K_PARSEL_ID INTEGER, KOY TEXT(250), MAH TEXT(250), "
    "EDN_TRH TEXT(10), EDINIM TEXT(150), SOKAK TEXT(150)",
    "MALIK_K: ID AUTOINC, KUTUK_ID INTEGER, AD TEXT(250), SOYAD TEXT(50), BABAAD TEXT(50), YAKINLIK TEXT(10), "
    "PAY TEXT(50), MALIK TEXT(250), EDN_TRH CHAR(10), ISTGRUBU INTEGER, ISTPAY CHAR(30), ISTILK INTEGER, ISTSON INTEGER",
    "KUTUK_HAKLAR: ID AUTOINC, PARSEL_ID INTEGER, HAKLAR TEXT(250), SERH TEXT(250), BEYANLAR TEXT(250), "
    "H_HARF TEXT(1), H_TRH TEXT(10), H_YVM TEXT(20)",
    "KUTUK_REHINLER: ID AUTOINC, PARSEL_ID INTEGER, HARF TEXT(50), KISI_ID TEXT(250), BORC DOUBLE, FAIZ DOUBLE, "
    "DERECE INTEGER, MUDDET TEXT(30), DUSUNCELER TEXT(250), KAYIT_TRH DATETIME, KAYIT_NO INTEGER, REHIN_MAH TEXT(50), "
    "H_HARF TEXT(1), H_TRH TEXT(10), H_YVM TEXT(20)",
    "TESLIM: ADA INTEGER, PRSTUM MEMO, PRSKAD MEMO, PRSILAN MEMO",
    "TESCIL: ADA INTEGER, PARSEL INTEGER, NITELIK INTEGER, PARSEL_ID INTEGER",
};

// A declared type in the dictionary's words.
QString dictionaryType(const QString& declType)
{
    // Trimming and upper-casing first lets the pattern and the equality checks below ignore case
    // and stray spaces, so a declared "varchar(50) " still comes out as TEXT(50).
    const QString t = declType.trimmed().toUpper();
    // Anchored at both ends, the pattern matches only a whole VARCHAR(n) or TEXT(n). CHAR(n) fails
    // because the match must start the string, so it falls through and, if no later check claims
    // it, comes back unchanged to match the dictionary's CHAR(n). Being static, the pattern is
    // compiled once for all calls.
    static const QRegularExpression text(QStringLiteral("^(?:VARCHAR|TEXT)\\((\\d+)\\)$"));
    // For example "VARCHAR(50)" captures "50" and becomes "TEXT(50)"; because this runs before the
    // memo and float checks, a sized text type never reaches them.
    if (const auto m = text.match(t); m.hasMatch())
        return QStringLiteral("TEXT(%1)").arg(m.captured(1));
    // Memo status is decided by Connection::isMemoType rather than by a list kept here, so this
    // test and any other caller of that function agree on what MEMO means.
    if (Connection::isMemoType(t))
        return QStringLiteral("MEMO");
    // Both LOGICAL and YESNO are reported as YESNO, so either spelling in a declaration satisfies
    // a YESNO column in the dictionary.
    if (t == QLatin1String("LOGICAL") || t == QLatin1String("YESNO"))
        return QStringLiteral("YESNO");
    // Any type Connection::isFloatType accepts is reported as DOUBLE; since this check comes after
    // the memo check, a type both functions accepted would count as MEMO.
    if (Connection::isFloatType(t))
        return QStringLiteral("DOUBLE");
    // Everything else, such as INTEGER or DATETIME, is compared by its upper-cased declared text,
    // so the dictionary word must equal the declaration exactly.
    return t;
}

// Builds a fresh file for one test: the temporary directory is made first, the connection opens a
// new file in it, and the full schema is written. dir is declared before conn, so conn is
// destroyed first and the file is closed before its directory is removed.
struct SchemaDb {
    QTemporaryDir dir;
    Connection conn;
    SchemaDb()
    {
        // The file is new in an empty directory, so the mode must allow creating it.
        conn.open(dir.filePath(QStringLiteral("p.tkdb")), Connection::Mode::ReadWriteCreate);
        // Runs only after open, since it writes through conn.
        schema::createSchema(conn);
    }
};

// Returns a relation's result column names in SELECT * order. With LIMIT 0 no row is read, but the
// prepared statement still reports its columns, so the same helper works for tables and views
// alike.
QStringList columnNames(Connection& c, const QString& relation)
{
    QStringList out;
    Statement st(c, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(schema::quoted(relation)));
    for (int i = 0; i < st.columnCount(); ++i)
        out << st.columnName(i);
    return out;
}

} // namespace

TEST(Schema, CreatedFileMatchesTheDataDictionaryTableByTable)
{
    SchemaDb db;
    QStringList expectedTables;
    // Walks the dictionary in order, collecting table names for the set comparison after the loop.
    for (const char* line : kExpected) {
        const QString s = QString::fromLatin1(line);
        // Everything before the first colon is the table name, e.g. "MALIK" from "MALIK: ID
        // AUTOINC, ...". No type word contains a colon or a comma, so the rest splits cleanly into
        // one entry per column.
        const QString table = s.section(QLatin1Char(':'), 0, 0);
        expectedTables << table;
        const auto stored = db.conn.findTable(table);
        // ASSERT rather than EXPECT ends this test at the first missing table, because the lines
        // below dereference stored and read that table's columns.
        ASSERT_TRUE(stored.has_value()) << qPrintable(table);
        EXPECT_EQ(*stored, table); // spelled as declared
        const auto actual = db.conn.columns(table);
        // The MALIK line yields six entries such as " ID AUTOINC" and " PARSEL_ID INTEGER", each
        // still carrying its leading space, which the trimming below removes.
        const QStringList cols = s.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
        // Counts must match before the loop, because actual is indexed by position up to
        // cols.size(); a shorter actual would be read past its end.
        ASSERT_EQ(actual.size(), static_cast<std::size_t>(cols.size())) << qPrintable(table);
        for (int i = 0; i < cols.size(); ++i) {
            // Columns are matched by position, so order matters as well as names. The name is the
            // text before the first space and the type is everything after it: "Ha TEXT(6)" gives
            // "Ha" and "TEXT(6)".
            const QString name = cols[i].trimmed().section(QLatin1Char(' '), 0, 0);
            const QString type = cols[i].trimmed().section(QLatin1Char(' '), 1);
            const ColumnInfo& c = actual[static_cast<std::size_t>(i)];
            EXPECT_EQ(c.name, name) << qPrintable(table);
            // AUTOINC is the dictionary's word for the key, not a declared type, so such a column
            // is checked by its primaryKey flag and an integer declared type instead of by text.
            if (type == QLatin1String("AUTOINC")) {
                EXPECT_TRUE(c.primaryKey) << qPrintable(table + QLatin1Char('.') + name);
                EXPECT_TRUE(Connection::isIntegerType(c.declType)) << qPrintable(table + QLatin1Char('.') + name);
            } else {
                // Other columns must reach the dictionary word through dictionaryType, e.g. a
                // declared VARCHAR(50) against TEXT(50).
                EXPECT_EQ(dictionaryType(c.declType), type) << qPrintable(table + QLatin1Char('.') + name);
            }
        }
    }
    // Sorting both lists and comparing each as one string catches tables that are in the file but
    // not in the dictionary, which the per-line loop cannot see, and prints both full lists when
    // they differ.
    QStringList actualTables = db.conn.tableNames();
    actualTables.sort();
    expectedTables.sort();
    EXPECT_EQ(actualTables.join(QLatin1Char(' ')).toStdString(), expectedTables.join(QLatin1Char(' ')).toStdString());
    // On a file just created from the declarations, schema::compare must report no differences; a
    // non-empty result would mean the library's own check disagrees with what it just built.
    EXPECT_TRUE(schema::compare(db.conn).empty());
}

TEST(Schema, KeysAreNeverReusedAndIndexesExist)
{
    SchemaDb db;
    // On a fresh file the two inserts receive KISI_ID 1 and 2.
    db.conn.execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('A')"));
    db.conn.execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('B')"));
    // This deletes the highest key. Without AUTOINCREMENT, SQLite would hand out max(rowid)+1 = 2
    // again, so the expected 3 holds only if the key column keeps its high-water mark.
    db.conn.execute(QStringLiteral("DELETE FROM KISI WHERE KISI_ID = 2"));
    db.conn.execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('C')"));
    EXPECT_EQ(db.conn.lastInsertRowId(), 3);

    QStringList indexed;
    db.conn.forEach(QStringLiteral("SELECT m.name, group_concat(i.name, ',') FROM sqlite_master m, "
                                   "pragma_index_info(m.name) i WHERE m.type = 'index' AND m.name LIKE 'IX\\_%' ESCAPE '\\' "
                                   "GROUP BY m.name"),
                    {}, [&](Statement& st) { indexed << st.text(0); });
    // Spot-checks named indexes, including two-column ones such as IX_PARSEL_ADA_PARSEL, which the
    // rule below does not cover.
    for (const char* ix : {"IX_MALIK_PARSEL_ID", "IX_MALIK_KISI_ID", "IX_PARSEL_ADA_PARSEL", "IX_MALIK_B_KUTUK_ID",
                           "IX_MIRASCILAR_MURIS_ID", "IX_TAPU_HAKLAR_TAPU_ID", "IX_TAPU_REHINLER_TAPU_ID",
                           "IX_BELGESIZ_KISI_ID", "IX_TAPU_GELEN_ADA_PARSEL"})
        EXPECT_TRUE(indexed.contains(QString::fromLatin1(ix))) << ix;
    // Every PARSEL_ID, KISI_ID, KUTUK_ID, MURIS_ID and TAPU_ID column that is not a key is indexed.
    const QStringList linkColumns = {QStringLiteral("PARSEL_ID"), QStringLiteral("KISI_ID"), QStringLiteral("KUTUK_ID"),
                                     QStringLiteral("MURIS_ID"), QStringLiteral("TAPU_ID")};
    // The required indexes come from the declarations rather than from a fixed list. Any link
    // column in any table must therefore come with an index named IX_<table>_<column>, e.g.
    // IX_MALIK_KISI_ID.
    for (const TableDef& t : schema::tables()) {
        for (const ColumnDef& c : t.columns) {
            // A column that is its own table's key is exempt from the rule.
            if (linkColumns.contains(c.name) && c.name != t.key) {
                EXPECT_TRUE(indexed.contains(QStringLiteral("IX_%1_%2").arg(t.name, c.name))) << qPrintable(t.name);
            }
        }
    }
}

TEST(Schema, OlderShapesLeaveOutColumnsOfLaterSteps)
{
    // The lookup by lower-case "parsel" must succeed, so schema::table matches names regardless of
    // case; the ASSERT stops the test before parsel is dereferenced.
    const TableDef* parsel = schema::table(QStringLiteral("parsel"));
    ASSERT_NE(parsel, nullptr);
    // createSql(step) gives the CREATE statement for the table's shape at that step: TAPULU is
    // absent at step 17 and present at 18. Column names appear double-quoted in the generated SQL,
    // so the search includes the quotes.
    EXPECT_FALSE(parsel->createSql(17).contains(QLatin1String("\"TAPULU\"")));
    EXPECT_TRUE(parsel->createSql(18).contains(QLatin1String("\"TAPULU\"")));
    // Column lookup ignores case as well ("kuru" finds KURU), and addedInStep gives the first step
    // whose shape includes the column.
    EXPECT_EQ(parsel->column(QStringLiteral("kuru"))->addedInStep, 21);
    EXPECT_EQ(schema::table(QStringLiteral("MALIK"))->column(QStringLiteral("ISTGRUBU"))->addedInStep, 32);
    // Types changed by upgrade steps: the older shape keeps the old type.
    EXPECT_TRUE(parsel->createSql(22).contains(QLatin1String("\"Ha\" INTEGER")));
    EXPECT_TRUE(parsel->createSql(23).contains(QLatin1String("\"Ha\" VARCHAR(6)")));
    const TableDef* vergili = schema::table(QStringLiteral("VERGILI"));
    // declTypeAt(step) answers the same question for one column: TAHRIR_SIRA_NO is INTEGER at step
    // 3 and VARCHAR(50) at step 4.
    EXPECT_EQ(vergili->column(QStringLiteral("TAHRIR_SIRA_NO"))->declTypeAt(3), QStringLiteral("INTEGER"));
    EXPECT_EQ(vergili->column(QStringLiteral("TAHRIR_SIRA_NO"))->declTypeAt(4), QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(schema::table(QStringLiteral("ASKI_ORMAN"))->column(QStringLiteral("TUTAR"))->declTypeAt(16),
              QStringLiteral("DOUBLE"));
    // At step 0 SHB.SHB is VARCHAR(255), while the dictionary lists it as MEMO, so a later step
    // changes its type.
    EXPECT_EQ(schema::table(QStringLiteral("SHB"))->column(QStringLiteral("SHB"))->declTypeAt(0),
              QStringLiteral("VARCHAR(255)"));
    // An old shape is a valid table.
    QTemporaryDir dir;
    // A separate file keeps the step-0 tables apart from any full-schema file; here the connection
    // opens in its constructor rather than through open.
    Connection c(dir.filePath(QStringLiteral("eski.tkdb")), Connection::Mode::ReadWriteCreate);
    // Creating every table in its step-0 shape must succeed, which shows that each old shape is
    // valid SQL.
    for (const TableDef& t : schema::tables())
        c.execScript(t.createSql(0));
    // The live file now reflects step-0 types: TAPULU.SIRA is an integer there though the
    // dictionary has TEXT(50), and SHB.SHB is not yet a memo.
    EXPECT_TRUE(c.columnIsInteger(QStringLiteral("TAPULU"), QStringLiteral("SIRA")));
    EXPECT_FALSE(c.columnIsMemo(QStringLiteral("SHB"), QStringLiteral("SHB")));
    // ISTGRUBU is added in step 32, so MALIK at step 0 has no such column.
    EXPECT_FALSE(c.columnExists(QStringLiteral("MALIK"), QStringLiteral("ISTGRUBU")));
}

TEST(Schema, ViewsReturnTheirDocumentedColumns)
{
    SchemaDb db;
    // Each view's expected columns, by name and order, are given as one comma-separated string.
    // Views are looked up by their mixed-case names, such as Liste_parsel and vers.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"MALIKLISTE", "KISI, YAKINLIK, ADI, ID"},
        {"LISTE_BELGESIZ", "KISI_ID, PARSEL_ID, ADA, PARSEL, PAY, PAFTA, NITELIK, MEVKII, YUZOLCUM, TESPIT, EDINIM, "
                           "BELGESIZ_TOPLAM, HISSEMIKTARI, Ha, m, dm, BELGESIZ_SULU, BELGESIZ_KURU, VISTPAY"},
        {"LISTE_BELGESIZ2", "KISI_ID, PARSEL_ID, ADA, PARSEL, PAY, PAFTA, NITELIK, MEVKII, YUZOLCUM, TESPIT, EDINIM, "
                            "BELGESIZ_TOPLAM, HISSEMIKTARI, Ha, m, dm, BELGESIZ_SULU, BELGESIZ_KURU"},
        {"LISTE_MALIK2", "KISI_ID, AD, SOYAD, BABAAD, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, ADRES"},
        {"vers", "ID, ADA, PARSEL, Ha, m, dm, PAFTA, NITELIK, TCKIMLIK1, AD1, SOYAD1, BABAAD1, TCKIMLIK, AD, SOYAD, "
                 "BABAAD, OLUM_TRH, YAKIN, PARSEL_ID, KISI_ID"},
        {"vers2", "PARSEL_ID, KISI_ID, PAYI"},
        {"RPMALIK", "KISI_ID, PARSEL_ID, AD, SOYAD, BABAAD, ADI, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, ADRES, "
                    "ADSOYAD, TC_KIMLIK_NO, ADRES1"},
        {"SumPay", "PARSEL_ID, TOPPAY"},
        {"LISTE_MALIK", "AD, SOYAD, BABAAD, DOGUM_TRH, KISI_ID, UYRUK, NUF_KAY_YER, CILT, SAYFA, ADRES"},
        {"Liste_parsel", "ADA, PARSEL, PAY, PAFTA, NITELIK, MEVKII, YUZOLCUM, TESPIT, EDINIM, BELGESIZ_TOPLAM, "
                         "TUTANAK_HAZ_TRH, KOMISYON_AKTAR, ORMAN_TUTANAGI, CILT, SAYFA, KISI_ID, PARSEL_ID, Ha, m, dm"},
        {"LISTE_HISSE", "ADA, PARSEL, PAFTA, NITELIK, MEVKII, AD, SOYAD, BABAAD, DOGUM_TRH, PAY, YUZOLCUM, TESPIT, "
                        "EDINIM, BELGESIZ_TOPLAM, KISI_ID, PARSEL_ID"},
        {"LISTE_HAZINE", "ADA, PARSEL, PAFTA, NITELIK, MEVKII, YUZOLCUM, KISI_ID, PARSEL_ID, PAY, TESPIT, EDINIM, "
                         "BELGESIZ_TOPLAM, TUTANAK_HAZ_TRH, Ha, m, dm"},
        {"Liste_Pafta", "PAFTA"},
        {"KOMISYON", "ADA, PARSEL, MEVKII, NITELIK, YUZOLCUM, BIRIM_M2, BINA_DEGERI, HARCA_ESAS_DEGER, TUTAR, PAFTA, "
                     "TUTANAK_HAZ_TRH, TESPIT, EDINIM, KOMISYON_AKTAR, ORMAN_TUTANAGI, HARC_ORANI, Ha, m, dm"},
        {"RPBORDRO1", "ADA, PARSEL, BELGESAYISI, ADSOYAD, VRS"},
        {"KTKISI", "KADTEK1, KADTEK2"},
    };
    for (const auto& [name, columns] : expected) {
        const QString view = QString::fromLatin1(name);
        // ASSERT ends the test at a missing view, because the next lines prepare a query on it and
        // dereference schema::view(view).
        ASSERT_TRUE(db.conn.findView(view).has_value()) << name;
        QStringList want;
        // Splitting on commas and trimming turns "KISI, YAKINLIK, ADI, ID" into four names.
        for (const QString& c : QString::fromLatin1(columns).split(QLatin1Char(',')))
            want << c.trimmed();
        // The live column list from SQLite and the columns recorded in the view's declaration must
        // both equal the documented list, so code relying on either sees the same names in the
        // same order.
        EXPECT_EQ(columnNames(db.conn, view), want) << name;
        EXPECT_EQ(schema::view(view)->columns, want) << name;
    }
    // TESCIL_SORGU gives at least these, TABLE_STRUCT just opens.
    const QStringList tescil = columnNames(db.conn, QStringLiteral("TESCIL_SORGU"));
    for (const char* c : {"ADA", "PARSEL", "CILT", "SAYFA"})
        EXPECT_TRUE(tescil.contains(QString::fromLatin1(c))) << c;
    // COUNT(*) makes SQLite run the TABLE_STRUCT query, and on a fresh file it must also return
    // more than 50 rows.
    EXPECT_GT(db.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TABLE_STRUCT")).toInt(), 50);
}
