/*
 * Tests `parseTyped`, which turns text typed by a user into a QVariant according to a column's
 * declared SQL type, and `checkNumber`, which checks numbers from other sources against the same
 * limits. Each result carries `ok`, `value` and `message`. On refusal the value is invalid and the
 * message starts with the field name and a colon. Numbers are read in Turkish form, with dots
 * grouping thousands and a comma for decimals. A plain dot decimal is also accepted.
 */
#include "db/TypedInput.h"

#include <QDate>
#include <gtest/gtest.h>
#include <cmath>

using orv::db::checkNumber;
using orv::db::parseTyped;

namespace {

// One accepted input: the typed text, the declared column type, and the value it must produce.
struct Accepted {
    const char* text;
    const char* decl;
    QVariant value;
};

TEST(TypedInput, AcceptsTurkishNumbersDatesAndYesNo)
{
    // A single dot group is read as a decimal point ("1.234" gives 1.234), while several dot
    // groups are thousands separators ("1.234.567" gives 1234567). INTEGER and BYTE give
    // qlonglong, and "12,0" counts as the whole number 12. Dates are day/month/year, so
    // "05/03/2004" is 5 March.
    const Accepted cases[] = {
        {"1.234,5", "DOUBLE", 1234.5},
        {"1234,5", "DOUBLE", 1234.5},
        {"1234.5", "DOUBLE", 1234.5},
        {" 850 ", "DOUBLE", 850.0},
        {",5", "DOUBLE", 0.5},
        {"-12,25", "DOUBLE", -12.25},
        {"1.234.567", "DOUBLE", 1234567.0},
        {"1.234", "DOUBLE", 1.234},
        {"12", "INTEGER", qlonglong(12)},
        {"12,0", "INTEGER", qlonglong(12)},
        {"1.000.000", "INTEGER", qlonglong(1000000)},
        {"255", "BYTE", qlonglong(255)},
        {"evet", "LOGICAL", true},
        {"Hayır", "LOGICAL", false},
        {"05/03/2004", "DATETIME", QDate(2004, 3, 5)},
        {"12a5", "VARCHAR(20)", QStringLiteral("12a5")},
    };
    for (const auto& c : cases) {
        const auto r = parseTyped(QString::fromUtf8(c.text), QString::fromLatin1(c.decl), QStringLiteral("Alan"));
        EXPECT_TRUE(r.ok) << c.text << " " << c.decl << ": " << r.message.toStdString();
        EXPECT_EQ(r.value, c.value) << c.text << " " << c.decl;
    }
}

// Blank text becomes a null value with ok set for numeric types, but an empty string for VARCHAR.
TEST(TypedInput, EmptyTextIsNullButForTexts)
{
    EXPECT_TRUE(parseTyped(QStringLiteral("  "), QStringLiteral("DOUBLE"), QStringLiteral("A")).ok);
    EXPECT_TRUE(parseTyped(QStringLiteral("  "), QStringLiteral("DOUBLE"), QStringLiteral("A")).value.isNull());
    EXPECT_EQ(parseTyped(QStringLiteral(""), QStringLiteral("VARCHAR(5)"), QStringLiteral("A")).value, QVariant(QString()));
}

struct Refused {
    const char* text;
    const char* decl;
    const char* messagePart;
};

// Each refused case must fail, leave the value invalid, and name the field first, with the reason
// in Turkish after it.
TEST(TypedInput, RefusesAnythingElseNamingTheField)
{
    // Mixing a comma thousands separator with a dot decimal is refused, as are groups of the wrong
    // width such as "1.23.4". Exponent forms are refused even when representable ("1e308").
    // 3000000000 is out of range for INTEGER although it fits a qlonglong, and BYTE takes 0 to 255
    // only.
    const Refused cases[] = {
        {"12a5", "DOUBLE", "bir sayı değil"},
        {"12,7", "INTEGER", "tam sayı olmalı"},
        {"1,234.5", "DOUBLE", "bir sayı değil"},
        {"1,2,3", "DOUBLE", "bir sayı değil"},
        {"1.23.4", "DOUBLE", "bir sayı değil"},
        {"NaN", "DOUBLE", "bir sayı değil"},
        {"nan", "DOUBLE", "bir sayı değil"},
        {"inf", "DOUBLE", "bir sayı değil"},
        {"-Infinity", "DOUBLE", "bir sayı değil"},
        {"1e308", "DOUBLE", "bir sayı değil"},
        {"3000000000", "INTEGER", "aralığın dışında"},
        {"256", "BYTE", "aralığın dışında"},
        {"-1", "BYTE", "aralığın dışında"},
        {"1e40", "SINGLE", "bir sayı değil"},
        {"31/02/2004", "DATETIME", "geçerli bir tarih değil"},
        {"belki", "LOGICAL", "evet ya da hayır"},
    };
    for (const auto& c : cases) {
        const auto r = parseTyped(QString::fromUtf8(c.text), QString::fromLatin1(c.decl), QStringLiteral("Yüzölçüm"));
        EXPECT_FALSE(r.ok) << c.text << " " << c.decl;
        EXPECT_FALSE(r.value.isValid()) << c.text;
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Yüzölçüm: "))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.messagePart))) << r.message.toStdString();
        // The typed text is quoted; no computed "nan" or "inf" ever shows.
        const QString withoutInput = QString(r.message).remove(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.text)));
        // The user's own quoted text is removed first, so typed input such as "inf" may appear in
        // quotes while a computed one may not.
        EXPECT_FALSE(withoutInput.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << r.message.toStdString();
        EXPECT_FALSE(withoutInput.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << r.message.toStdString();
    }
}

// The same limits apply to a double that never passed through text: NaN and infinity are refused,
// 1e40 overflows SINGLE, and 2.5 is not an INTEGER.
TEST(TypedInput, NumbersFromElsewhereAreCheckedTheSameWay)
{
    EXPECT_FALSE(checkNumber(std::nan(""), QStringLiteral("DOUBLE"), QStringLiteral("Birim değer")).ok);
    EXPECT_FALSE(checkNumber(HUGE_VAL, QStringLiteral("DOUBLE"), QStringLiteral("Birim değer")).ok);
    EXPECT_FALSE(checkNumber(1e40, QStringLiteral("SINGLE"), QStringLiteral("Birim değer")).ok);
    EXPECT_FALSE(checkNumber(2.5, QStringLiteral("INTEGER"), QStringLiteral("Ada")).ok);
    EXPECT_EQ(checkNumber(15.0, QStringLiteral("DOUBLE"), QStringLiteral("Birim değer")).value, QVariant(15.0));
    // An integral double for an INTEGER column comes back as qlonglong, matching what `parseTyped`
    // gives for "12".
    EXPECT_EQ(checkNumber(7.0, QStringLiteral("INTEGER"), QStringLiteral("Ada")).value, QVariant(qlonglong(7)));
}

} // namespace
