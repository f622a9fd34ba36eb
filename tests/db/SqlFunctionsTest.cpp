/*
 * Checks the SQL functions and the TR collation that a Connection offers on a new file with no
 * schema created. MemDb opens a fresh file for each test, and eval runs one expression as "SELECT
 * <expr>" through Connection::scalar, binding any parameters. The tests cover half-even rounding,
 * NULL-skipping CONCAT beside SQLite's ||, IIF, date parts, DATESERIAL overflow, and Turkish
 * ordering and case mapping.
 */
#include "db/Connection.h"
#include "db/Statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;

namespace {

struct MemDb {
    QTemporaryDir dir;
    Connection conn;
    MemDb() { conn.open(dir.filePath(QStringLiteral("f.tkdb")), Connection::Mode::ReadWriteCreate); }
    QVariant eval(const QString& expr, const QVariantList& params = {})
    {
        return conn.scalar(QStringLiteral("SELECT ") + expr, params);
    }
};

} // namespace

TEST(SqlFunctions, RoundHalfEven)
{
    MemDb db;
    struct Case {
        const char* expr;
        double out;
    } cases[] = {{"ROUNDHE(0.125, 2)", 0.12},   {"ROUNDHE(12.25, 1)", 12.2}, {"ROUNDHE(2.675, 2)", 2.68},
                 {"ROUNDHE('2.675', 2)", 2.68}, {"ROUNDHE(-0.125, 2)", -0.12}, {"ROUNDHE(2.5)", 2.0},
                 {"ROUNDHE(3.5)", 4.0},         {"ROUNDHE(12.34, 1)", 12.3},  {"ROUNDHE(1.0/3, 10)", 0.3333333333}};
    // Ties go to the even digit: 0.125 gives 0.12 and 12.25 gives 12.2, while 2.675 gives 2.68 and
    // 3.5 gives 4. 2.675 has no exact double and is stored just below the tie, so the function
    // must round the decimal value as written. A string argument gives the same result, and the
    // digit count defaults to 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(db.eval(QString::fromLatin1(c.expr)).toDouble(), c.out) << c.expr;
    // An integer input comes back as the integer 7, not 7.0.
    EXPECT_EQ(db.eval(QStringLiteral("ROUNDHE(7, 2)")).toLongLong(), 7);
    // NULL and non-numeric text both yield NULL.
    EXPECT_TRUE(db.eval(QStringLiteral("ROUNDHE(NULL, 2)")).isNull());
    EXPECT_TRUE(db.eval(QStringLiteral("ROUNDHE('abc', 2)")).isNull());
    // SQLite's own round() would give 0.13 here.
    EXPECT_DOUBLE_EQ(db.eval(QStringLiteral("ROUNDHE(?, 2)"), {0.125}).toDouble(), 0.12);
}

TEST(SqlFunctions, ConcatenationKeepsOldMeaningOfAmpersandAndPlus)
{
    MemDb db;
    // CONCAT drops NULL arguments instead of making the result NULL, turns numbers into text, and
    // gives an empty string, not NULL, when every argument is NULL.
    EXPECT_EQ(db.eval(QStringLiteral("CONCAT('Ali', NULL, ' ', 'Veli')")).toString(), QStringLiteral("Ali Veli"));
    EXPECT_EQ(db.eval(QStringLiteral("CONCAT(NULL, NULL)")).toString(), QString());
    EXPECT_FALSE(db.eval(QStringLiteral("CONCAT(NULL, NULL)")).isNull());
    EXPECT_EQ(db.eval(QStringLiteral("CONCAT('No:', 12)")).toString(), QStringLiteral("No:12"));
    // SQLite's own || keeps the other meaning: any NULL operand makes the whole result NULL.
    EXPECT_TRUE(db.eval(QStringLiteral("'Ali' || NULL || 'Veli'")).isNull());
}

TEST(SqlFunctions, IifAndDateParts)
{
    MemDb db;
    EXPECT_EQ(db.eval(QStringLiteral("IIF(1 > 0, 'evet', 'hayır')")).toString(), QStringLiteral("evet"));
    // A NULL condition takes the false branch.
    EXPECT_EQ(db.eval(QStringLiteral("IIF(NULL, 'evet', 'hayır')")).toString(), QStringLiteral("hayır"));
    struct Case {
        const char* expr;
        QVariant out;
    } cases[] = {
        {"YEAR('2004-03-05')", 2004},
        {"MONTH('2004-03-05 10:20:30')", 3},
        {"DAY('2004-03-05')", 5},
        {"YEAR('1899-12-30')", 1899},
        {"DATESERIAL(2004, 3, 5)", QStringLiteral("2004-03-05")},
        {"DATESERIAL(2004, 13, 1)", QStringLiteral("2005-01-01")},
        {"DATESERIAL(2004, 3, 0)", QStringLiteral("2004-02-29")},
        {"DATESERIAL(2003, 1, 32)", QStringLiteral("2003-02-01")},
        {"DATESERIAL(99, 1, 1)", QStringLiteral("1999-01-01")},
        {"YEAR(DATESERIAL(2010, 6, 15))", 2010},
    };
    // Results are compared as strings, so the integer 2004 and the text "2004-03-05" are checked
    // the same way. DATESERIAL carries overflow: month 13 of 2004 is January 2005, and day 0 is
    // the last day of the previous month (2004-02-29, a leap year). Day 32 of January is 1
    // February, and year 99 becomes 1999.
    for (const auto& c : cases)
        EXPECT_EQ(db.eval(QString::fromLatin1(c.expr)).toString(), c.out.toString()) << c.expr;
    // NULL, empty or non-date text, and a bare number all give NULL.
    for (const char* nullExpr : {"YEAR(NULL)", "YEAR('')", "MONTH('hello')", "DAY(12)", "DATESERIAL(NULL, 1, 1)"})
        EXPECT_TRUE(db.eval(QString::fromLatin1(nullExpr)).isNull()) << nullExpr;
}

TEST(SqlFunctions, TurkishCollationSortsNames)
{
    MemDb db;
    db.conn.execScript(QStringLiteral("CREATE TABLE K (AD VARCHAR(50))"));
    const QStringList names = {QStringLiteral("Zeynep"), QStringLiteral("ÇAĞLA"), QStringLiteral("İsmail"),
                               QStringLiteral("ılgın"), QStringLiteral("Cemal"), QStringLiteral("Ömer"),
                               QStringLiteral("Osman"), QStringLiteral("şükrü"), QStringLiteral("Sait"),
                               QStringLiteral("Ünal"), QStringLiteral("Uğur")};
    for (const QString& n : names)
        db.conn.execute(QStringLiteral("INSERT INTO K VALUES (?)"), {n});
    QStringList sorted;
    db.conn.forEach(QStringLiteral("SELECT AD FROM K ORDER BY AD COLLATE TR"), {},
                    [&](Statement& st) { sorted << st.text(0); });
    // TR sorts C before Ç, dotless ı before İ, O before Ö, S before Ş and U before Ü, ignoring
    // case, so ÇAĞLA follows Cemal and lower-case ılgın sorts among the capitals.
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Cemal"), QStringLiteral("ÇAĞLA"), QStringLiteral("ılgın"),
                                   QStringLiteral("İsmail"), QStringLiteral("Osman"), QStringLiteral("Ömer"),
                                   QStringLiteral("Sait"), QStringLiteral("şükrü"), QStringLiteral("Uğur"),
                                   QStringLiteral("Ünal"), QStringLiteral("Zeynep")}));
    EXPECT_EQ(db.eval(QStringLiteral("'KADIN' = 'kadın' COLLATE TR")).toInt(), 1);
    // TR_UPPER maps i to İ and ı to I, and TR_LOWER does the reverse, so IŞIK becomes ışık.
    EXPECT_EQ(db.eval(QStringLiteral("TR_UPPER('iğdır')")).toString(), QStringLiteral("İĞDIR"));
    EXPECT_EQ(db.eval(QStringLiteral("TR_LOWER('IŞIK')")).toString(), QStringLiteral("ışık"));
}
