/*
 * Tests the sample generator by building real project databases and querying them. `generate`
 * creates a project under a temporary home and fills it for a given parcel count and seed. `dump`
 * turns the work-area tables into comparable text, so the first test can check that a seed fully
 * decides the rows. The second test fills 1500 parcels and checks with SQL that shares, persons,
 * area texts, identity numbers and references hold together. It also checks that the duplicate
 * parcels seeded for the consistency checks appear only where intended.
 */
#include "common/AreaText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orv::db;
using namespace orv::sample;
using orv::test::TempHome;

namespace {

// Creates the project file, fills it through a Connection that goes out of scope before the caller
// reopens the path, and copies the summary out only when a target is given.
QString generate(const TempHome& home, const QString& name, int parcels, quint64 seed, SampleSummary* sum = nullptr)
{
    const QString path = project::createProject(home.file(name));
    Connection c(path);
    orv::NullProgress progress;
    const SampleSummary s = generateSample(c, {parcels, seed}, progress);
    if (sum)
        *sum = s;
    return path;
}

// Every row of the tables a work area is made of, as text.
QStringList dump(const QString& path)
{
    // Each row becomes "TABLE|col|col…" with ∅ for NULL, so a NULL and an empty text stay
    // distinguishable. ORDER BY 1 makes equal databases give equal lists.
    Connection c(path, Connection::Mode::ReadOnly);
    QStringList out;
    for (const char* table : {"PARSEL", "KISI", "MALIK", "BELGESIZ", "OLU", "MIRASCILAR", "HAKLAR", "REHINLER", "DAVA",
                              "SATIS", "HIBE", "TAPULU", "EK_BELGELER"}) {
        c.forEach(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)), {}, [&](Statement& st) {
            QStringList row{QString::fromLatin1(table)};
            for (int i = 0; i < st.columnCount(); ++i)
                row << (st.isNull(i) ? QStringLiteral("∅") : st.text(i));
            out << row.join(QLatin1Char('|'));
        });
    }
    return out;
}

// Eleven digits with no leading zero. The tenth digit is (7 × sum of digits 1,3,5,7,9 − sum of
// digits 2,4,6,8) mod 10, and the eleventh is the sum of the first ten mod 10. For 10000000146:
// odd = 2, even = 0, 14 % 10 = 4 = d[9], and the sum of the first ten is 6 = d[10].
bool validIdentityNumber(const QString& s)
{
    if (s.size() != 11 || s[0] == u'0')
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (!s[i].isDigit())
            return false;
        d[i] = s[i].digitValue();
    }
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    int sum10 = 0;
    for (int i = 0; i < 10; ++i)
        sum10 += d[i];
    // The +10 keeps a negative difference in range: for 7 − 20 = −13, C++ gives −13 % 10 = −3,
    // then (−3 + 10) % 10 = 7.
    return ((odd * 7 - even) % 10 + 10) % 10 == d[9] && sum10 % 10 == d[10];
}

} // namespace

// Two runs with seed 42 must match row for row, and seed 43 must differ. The size check keeps two
// empty dumps from passing as equal.
TEST(SampleGenerator, SameSeedSameRowsOtherSeedOtherRows)
{
    TempHome home;
    const QStringList a = dump(generate(home, QStringLiteral("a"), 300, 42));
    const QStringList b = dump(generate(home, QStringLiteral("b"), 300, 42));
    const QStringList c = dump(generate(home, QStringLiteral("c"), 300, 43));
    EXPECT_GT(a.size(), 1000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(SampleGenerator, WorkAreaIsConsistent)
{
    TempHome home;
    SampleSummary sum;
    const QString path = generate(home, QStringLiteral("alan"), 1500, 7, &sum);
    Connection c(path, Connection::Mode::ReadOnly);
    EXPECT_EQ(sum.parcels, 1500);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL")).toInt(), 1500);
    const int persons = c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt();
    // With 1500 parcels, the person count must lie between 2100 and 2400 (integer arithmetic:
    // 1500*14/10 and 1500*16/10).
    EXPECT_GE(persons, 1500 * 14 / 10);
    EXPECT_LE(persons, 1500 * 16 / 10);

    // Shares add up to the whole parcel on every parcel, an inheritance group counting once with its
    // group share; and the same independently of the SumPay view.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SumPay WHERE ABS(TOPPAY - 1) < 1e-9")).toInt(), 1500);
    // Recomputes each parcel's total without the view: the sum of the direct shares of owners
    // whose PAY is not 2, plus each distinct (ISTGRUBU, group share) pair once among PAY = 2
    // owners. It then counts the parcels whose total is off 1 by more than 1e-9.
    EXPECT_EQ(c.scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM (SELECT P.ID, (SELECT COALESCE(SUM(KP.DEGER), 0) FROM MALIK M JOIN KOD_PAY KP "
                           "ON KP.ID = M.PAY WHERE M.PARSEL_ID = P.ID AND M.PAY <> 2) + (SELECT COALESCE(SUM(V), 0) FROM "
                           "(SELECT DISTINCT M.ISTGRUBU, VP.DEGER AS V FROM MALIK M JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY "
                           "WHERE M.PARSEL_ID = P.ID AND M.PAY = 2)) AS T FROM PARSEL P) WHERE ABS(T - 1) > 1e-9"))
                  .toInt(),
              0);
    // Joint ownership groups exist and every member carries the group number and share.
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT PARSEL_ID) FROM MALIK WHERE PAY = 2")).toInt(), 10);
    // A PAY = 2 owner missing either the group number or the group share would break the
    // once-per-group sum above.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PAY = 2 AND (ISTGRUBU IS NULL OR VIST_PAY IS NULL)"))
                  .toInt(),
              0);
    // Every kind of record is present.
    for (const char* table : {"TAPULU", "VERGILI", "EMLAK_BEYANI", "BELGESIZ", "OLU", "MIRASCILAR", "SATIS", "HIBE",
                              "HAKLAR", "REHINLER", "ITIRAZ", "DAVA", "EK_BELGELER", "INTIKAL_ISTIRAK_BELGE"})
        EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0) << table;
    // Area texts follow the rule; undocumented totals count irrigated land 2.5 times.
    c.forEach(QStringLiteral("SELECT YUZOLCUM, Ha, m, dm FROM PARSEL"), {}, [](Statement& st) {
        // The stored Ha, m and dm texts must equal what areaTexts derives from YUZOLCUM for the
        // same row.
        const auto t = orv::area::areaTexts(st.real(0));
        EXPECT_EQ(st.text(1), t.ha);
        EXPECT_EQ(st.text(2), t.m);
        EXPECT_EQ(st.text(3), t.dm);
    });
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ABS(BELGESIZ_TOPLAM - (BELGESIZ_SULU * 2.5 + "
                                      "BELGESIZ_KURU)) > 0.01")).toInt(),
              0);
    // Identity numbers are valid and unique; every owner and record points at an existing person.
    QSet<QString> seen;
    // Each number is checked by the checksum rule above. `seen` fails the test on the second
    // occurrence of a number.
    c.forEach(QStringLiteral("SELECT TC_KIMLIK_NO FROM KISI WHERE TC_KIMLIK_NO IS NOT NULL"), {}, [&](Statement& st) {
        EXPECT_TRUE(validIdentityNumber(st.text(0))) << qPrintable(st.text(0));
        EXPECT_FALSE(seen.contains(st.text(0)));
        seen.insert(st.text(0));
    });
    // Every owner row must point at an existing KISI row.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE KISI_ID NOT IN (SELECT KISI_ID FROM KISI)")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK M JOIN KISI K ON K.KISI_ID = M.KISI_ID "
                                      "JOIN PARSEL P ON P.ID = M.PARSEL_ID WHERE K.OLM_TRH IS NOT NULL AND P.EDINIM NOT IN (2, 8)"))
                  .toInt(),
              0); // deceased persons own only parcels determined in a decedent's name
    // The seeded findings of the consistency checks: in every twelfth block parcel 5 keyed as 4, and
    // nothing else entered twice.
    EXPECT_GE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ADA, PARSEL FROM PARSEL GROUP BY ADA, PARSEL "
                                      "HAVING COUNT(*) > 1)")).toInt(),
              2);
    // Any duplicated (ADA, PARSEL) pair must be parcel 4 in a block where (ADA − 101) % 12 is 4,
    // for example ADA 105 or 117. Any other duplicate is counted and fails the test.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ADA, PARSEL FROM PARSEL GROUP BY ADA, PARSEL "
                                      "HAVING COUNT(*) > 1) WHERE PARSEL <> 4 OR (ADA - 101) % 12 <> 4")).toInt(),
              0);
    // At least one determined parcel with undocumented land must have an area that differs from
    // its irrigated plus dry parts.
    EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE TESPIT = 4 AND BELGESIZ_TOPLAM > 0"
                                      " AND ABS(YUZOLCUM - BELGESIZ_SULU - BELGESIZ_KURU) > 0.01")).toInt(),
              0);
}
