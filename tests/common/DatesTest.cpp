/*
 * Tests that typed dates are always read day first, with '/' or '.', and that two-digit years
 * split at 50: 49 gives 2049 and 50 gives 1950. Impossible dates and ISO text give a null date. It
 * also checks that stored dates are ISO and that 1899-12-30 reads as empty.
 */
#include "common/Dates.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace orv;

TEST(Dates, TypedDatesAreDayMonthYearWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char* typed;
        QDate expected;
    } cases[] = {
        {"5/3/2004", QDate(2004, 3, 5)},   {"05/03/2004", QDate(2004, 3, 5)}, {"5.3.2004", QDate(2004, 3, 5)},
        {"31/12/49", QDate(2049, 12, 31)}, {"1/1/50", QDate(1950, 1, 1)},     {"29/2/2001", QDate()},
        {"13/13/2004", QDate()},           {"", QDate()},                     {"2004-03-05", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dates::parse(QString::fromUtf8(c.typed)), c.expected) << c.typed;
    EXPECT_EQ(dates::format(QDate(2004, 3, 5)), QStringLiteral("05/03/2004"));
    EXPECT_EQ(dates::format(QDate()), QString());
    QLocale::setDefault(QLocale::c());
}

TEST(Dates, StoredDatesAreIsoAndTheLegacyEmptyDateIsEmpty)
{
    EXPECT_EQ(dates::toStored(QDate(2004, 3, 5)).toString(), QStringLiteral("2004-03-05"));
    EXPECT_FALSE(dates::toStored(QDate()).isValid());
    EXPECT_EQ(dates::fromStored(QStringLiteral("2004-03-05 10:20:00")), QDate(2004, 3, 5));
    // Stored 1899-12-30 is the empty date, so it reads as invalid.
    EXPECT_FALSE(dates::fromStored(QStringLiteral("1899-12-30")).isValid());
    EXPECT_FALSE(dates::fromStored(QVariant()).isValid());
    EXPECT_FALSE(dates::fromStored(QStringLiteral("çöp")).isValid());
}
