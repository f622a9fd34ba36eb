/*
 * Checks what the schema's views return against a small hand-built data set. ViewsFixture creates
 * a fresh file for each test, writes the full schema, then fills code tables, four KISI rows, two
 * PARSEL rows and seven MALIK rows. These rows are chosen to hit null parts, missing code rows and
 * a jointly held share. Tests read views through rows() or Connection::scalar; some first add rows
 * or update through a view. The expected numbers therefore depend on the fixture data exactly as
 * inserted.
 */
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;

namespace {

// A small project: parcel 101/5 with two owners (one without a father's name, one whose person has
// no sex row), parcel 101/6 held by two heirs jointly and one plain owner, and code rows.
class ViewsFixture : public ::testing::Test {
protected:
    // Runs before each test in a fixed order: open, then createSchema, then the inserts, since
    // every insert needs its table to exist.
    void SetUp() override
    {
        conn.open(dir.filePath(QStringLiteral("v.tkdb")), Connection::Mode::ReadWriteCreate);
        schema::createSchema(conn);
        // MALIK.PAY and VIST_PAY hold these IDs, so PAY 3 stands for DEGER 0.5 and PAY 99 matches
        // no row.
        exec("INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (1, 'TAM', 1), (2, 'V. İŞT.', 1), (3, '1/2', 0.5), "
             "(4, '1/4', 0.25)");
        // Only upper-case CINSIYET words are stored here, while KISI 2 below has 'kadın', so a
        // match for her shows that the lookup ignores case.
        exec("INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('ERKEK', 'Oğlu'), ('KADIN', 'Kızı')");
        exec("INSERT INTO KOD_NITELIK (ID, ADI, BIRIM_DEGER) VALUES (1, 'Tarla', 10)");
        // KISI 2 has no BABAAD and no TC_KIMLIK_NO, and KISI 3 has no CINSIYET; these gaps drive
        // the null cases in the tests.
        exec("INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, TC_KIMLIK_NO, ADRES) VALUES "
             "(1, 'Ahmet', 'YILMAZ', 'Mehmet', 'ERKEK', '12345678901', 'Merkez Mah.'), "
             "(2, 'Ayşe', 'KAYA', NULL, 'kadın', NULL, 'Yukarı Mah.'), "
             "(3, 'Fatma', 'DEMİR', 'Ali', NULL, '10000000146', NULL), "
             "(4, 'Hasan', 'ÇELİK', 'Hüseyin', 'ERKEK', NULL, NULL)");
        // PARSEL 1 is ADA 101 PARSEL 5 with BELGESIZ_TOPLAM and BELGESIZ_KURU of 1000; PARSEL 2 is
        // 101/6 with KOMISYON_AKTAR set.
        exec("INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, YUZOLCUM, BELGESIZ_TOPLAM, BELGESIZ_SULU, BELGESIZ_KURU, "
             "SENETSIZLST, KOMISYON_AKTAR) VALUES (1, 101, 5, 1, 1000, 1000, 0, 1000, 1, 0), "
             "(2, 101, 6, 1, 2000, 0, 0, 0, 1, 1)");
        // Parcel 1 gets KISI 1, 2 and 3 at PAY 3 (0.5) with VIST_PAY 1, plus row 7, whose PAY 99
        // has no code row. Parcel 2 gets KISI 1 and 2 at PAY 2 with VIST_PAY 3 (0.5) as one group,
        // and KISI 4 at PAY 3.
        exec("INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 1, 1, 3, 1), (2, 1, 2, 3, 1), "
             "(3, 1, 3, 3, 1), (4, 2, 1, 2, 3), (5, 2, 2, 2, 3), (6, 2, 4, 3, 1), (7, 1, 4, 99, 1)");
    }
    // execScript lets one call run several statements separated by semicolons, as the two EDINIM
    // updates do.
    void exec(const char* sql) { conn.execScript(QString::fromUtf8(sql)); }
    // Collects every result row as a list of its column values in order; an empty result gives an
    // empty list, which tests compare directly with expected lists.
    QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> out;
        conn.forEach(sql, {}, [&](Statement& st) {
            QVariantList r;
            for (int i = 0; i < st.columnCount(); ++i)
                r << st.value(i);
            out << r;
        });
        return out;
    }

    // dir is declared before conn, so conn is destroyed first and the file is closed before its
    // directory goes.
    QTemporaryDir dir;
    Connection conn;
};

} // namespace

TEST_F(ViewsFixture, OwnerLinesJoinWithPlusAndInnerJoins)
{
    // Owner 2 has no father's name: her MALIKLISTE line is NULL but the row is there. Owner 3 has no
    // sex row and owner row 7 a share that points nowhere: both are missing. The sex word is found
    // whatever the case of CINSIYET ("kadın").
    const auto lines = rows(QStringLiteral("SELECT KISI, YAKINLIK, ADI, ID FROM MALIKLISTE WHERE ID = 1 ORDER BY KISI"));
    // Ordered by KISI, the NULL line sorts first in SQLite, so lines[0] is KISI 2's row and
    // lines[1] is KISI 1's.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0][0].isNull());
    EXPECT_EQ(lines[0][1].toString(), QStringLiteral("Kızı"));
    EXPECT_EQ(lines[1][0].toString(), QStringLiteral("Ahmet YILMAZ:  Mehmet Oğlu     1/2"));

    // Parcel 1 has MALIK rows for KISI 1 to 4, yet only KISI 1 and 2 come back here.
    const auto rp = rows(QStringLiteral("SELECT KISI_ID, ADSOYAD, ADRES1 FROM RPMALIK WHERE PARSEL_ID = 1 ORDER BY KISI_ID"));
    ASSERT_EQ(rp.size(), 2);
    EXPECT_EQ(rp[0][1].toString(), QStringLiteral("Ahmet YILMAZ"));
    EXPECT_EQ(rp[0][2].toString(), QStringLiteral("Merkez Mah.-12345678901"));
    EXPECT_EQ(rp[1][2].toString(), QStringLiteral("Yukarı Mah.-")); // & keeps the address without a number
}

TEST_F(ViewsFixture, ShareTotalsCountAJointOwnershipOnce)
{
    // Summing each heir's group share separately would give parcel 2 a total of 0.5 + 0.5 + 0.5 =
    // 1.5 instead of 1.0.
    const auto sums = rows(QStringLiteral("SELECT PARSEL_ID, TOPPAY FROM SumPay ORDER BY PARSEL_ID"));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_DOUBLE_EQ(sums[0][1].toDouble(), 1.5); // three halves; the share that points nowhere adds nothing
    EXPECT_DOUBLE_EQ(sums[1][1].toDouble(), 1.0); // heirs' group 1/2 + owner 1/2
}

TEST_F(ViewsFixture, UndocumentedListMultipliesShareAndGroupShare)
{
    // For KISI 1 on parcel 1, HISSEMIKTARI is 1000 × 0.5 (PAY 3) × 1 (VIST_PAY 1, 'TAM') = 500.
    // BELGESIZ_KURU also comes out as 500, and NITELIK shows the KOD_NITELIK name rather than ID
    // 1.
    const auto r = rows(QStringLiteral("SELECT KISI_ID, HISSEMIKTARI, BELGESIZ_KURU, VISTPAY, NITELIK FROM LISTE_BELGESIZ "
                                       "WHERE PARSEL_ID = 1 ORDER BY KISI_ID"));
    ASSERT_EQ(r.size(), 3); // owner row 7 has no share row
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 500.0);
    EXPECT_DOUBLE_EQ(r[0][2].toDouble(), 500.0);
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("TAM"));
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("Tarla"));
    // With VIST_PAY NULL, the product has a NULL factor, so HISSEMIKTARI becomes NULL rather than
    // a number.
    exec("UPDATE MALIK SET VIST_PAY = NULL WHERE ID = 1");
    const QVariant empty = conn.scalar(QStringLiteral("SELECT HISSEMIKTARI FROM LISTE_BELGESIZ WHERE KISI_ID = 1"));
    EXPECT_TRUE(empty.isNull());
}

TEST_F(ViewsFixture, DisputedParcelStaysInParcelLists)
{
    // One DAVA row marks parcel 2. The counts below show that it still appears in Liste_parsel
    // once for each of its MALIK rows 4, 5 and 6, and once in KOMISYON.
    exec("INSERT INTO DAVA (PARSEL_ID, DOSYA_NO, MALIK) VALUES (2, '2024/117', 1)");
    EXPECT_EQ(rows(QStringLiteral("SELECT PARSEL_ID FROM DAVALI_PARSEL")), (QList<QVariantList>{{2}}));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Liste_parsel WHERE PARSEL_ID = 2")).toInt(), 3);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM KOMISYON WHERE ADA = 101 AND PARSEL = 6")).toInt(), 1);
    // No TESCIL rows exist yet, so TESCIL_SORGU lists both parcels.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TESCIL_SORGU")).toInt(), 2);
}

TEST_F(ViewsFixture, RecreatingViewsKeepsData)
{
    // The row count and the view output are captured before recreation, so any loss or change
    // shows afterwards.
    const int owners = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt();
    const auto before = rows(QStringLiteral("SELECT * FROM MALIKLISTE ORDER BY KISI"));
    // Each call runs against views that already exist, including the second call and the single
    // recreateView by lower-case name, so recreation must cope with that.
    schema::recreateViews(conn);
    schema::recreateViews(conn);
    schema::recreateView(conn, QStringLiteral("malikliste"));
    schema::createTables(conn); // idempotent on a complete file
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt(), owners);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MALIKLISTE ORDER BY KISI")), before);
    // After all the recreation, the file must still match the declarations.
    EXPECT_TRUE(schema::compare(conn).empty());
}

TEST_F(ViewsFixture, RegistrationRowsWriteThroughToParcels)
{
    exec("INSERT INTO TESCIL (ADA, PARSEL, PARSEL_ID) VALUES (101, 5, 1)");
    // Registering 101/5 in TESCIL removes it from TESCIL_SORGU, leaving only 101/6.
    const auto open = rows(QStringLiteral("SELECT ADA, PARSEL FROM TESCIL_SORGU"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0][1].toInt(), 6);
    // SQLite accepts an UPDATE on a view only through an INSTEAD OF trigger, so this passes only
    // if one exists for TESCIL_SORGU. It must write CILT and SAYFA to PARSEL row 2, the 101/6
    // parcel.
    conn.execute(QStringLiteral("UPDATE TESCIL_SORGU SET CILT = ?, SAYFA = ? WHERE ADA = 101 AND PARSEL = 6"), {3, 27});
    EXPECT_EQ(rows(QStringLiteral("SELECT CILT, SAYFA FROM PARSEL WHERE ID = 2")), (QList<QVariantList>{{3, 27}}));
}

TEST_F(ViewsFixture, HeirsAndPersonLists)
{
    exec("INSERT INTO KOD_YAKINLIK (ID, ADI) VALUES (1, 'Oğlu')");
    // OLU 1 is KISI 4 on parcel 2; OLU 2 has neither a parcel nor a date.
    exec("INSERT INTO OLU (ID, PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (1, 2, 4, '1998-04-12'), (2, NULL, 3, NULL)");
    // KISI 1 is the heir of OLU 1 with YAKINLIK 1; KISI 2 is the heir of OLU 2 with no YAKINLIK,
    // yet is still listed below.
    exec("INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (1, 1, 1), (2, 2, NULL)");
    const auto heirs = rows(QStringLiteral("SELECT ADA, AD1, AD, YAKIN, KISI_ID FROM vers ORDER BY KISI_ID"));
    ASSERT_EQ(heirs.size(), 2);
    // For KISI 1, ADA 101 comes from parcel 2, AD1 is the deceased KISI 4, AD is the heir and
    // YAKIN is the KOD_YAKINLIK name.
    EXPECT_EQ(heirs[0], (QVariantList{101, QStringLiteral("Hasan"), QStringLiteral("Ahmet"), QStringLiteral("Oğlu"), 1}));
    EXPECT_TRUE(heirs[1][0].isNull()); // decedent without parcel still listed
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM vers2")).toInt(), 3);
    // Two identical BELGESIZ rows for KISI 3 must still give her only one LISTE_MALIK2 row.
    exec("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (1, 3, 1), (1, 3, 1)");
    EXPECT_EQ(rows(QStringLiteral("SELECT KISI_ID FROM LISTE_MALIK2")), (QList<QVariantList>{{3}}));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM LISTE_MALIK")).toInt(), 4);
    // KISI 4 is inserted first, and KTKISI yields one row that puts him in KADTEK1 and KISI 1 in
    // KADTEK2.
    exec("INSERT INTO KAD_TEK (KISI_ID) VALUES (4), (1)");
    EXPECT_EQ(rows(QStringLiteral("SELECT KADTEK1, KADTEK2 FROM KTKISI")),
              (QList<QVariantList>{{QStringLiteral("Hasan ÇELİK"), QStringLiteral("Ahmet YILMAZ")}}));
    // VRS marks the acquisition kinds that pass by inheritance (2, 5, 6, 7).
    exec("UPDATE PARSEL SET EDINIM = 5 WHERE ID = 1; UPDATE PARSEL SET EDINIM = 4 WHERE ID = 2");
    // Parcel 1, with EDINIM 5, gets "VRS."; parcel 2, with EDINIM 4, gets an empty string.
    const auto bordro = rows(QStringLiteral("SELECT ADA, PARSEL, BELGESAYISI, ADSOYAD, VRS FROM RPBORDRO1"));
    ASSERT_EQ(bordro.size(), 2);
    EXPECT_EQ(bordro[0][3].toString(), QStringLiteral("Ahmet YILMAZ"));
    EXPECT_EQ(bordro[0][4].toString(), QStringLiteral("VRS."));
    EXPECT_EQ(bordro[1][4].toString(), QStringLiteral(""));
}
