// Display formats of printed numbers and dates: Turkish decimal comma, dot grouping, optional and
// fixed digits, half-even rounding, blank when zero.
#include "common/NumberFormat.h"
#include "reports/Layout.h"

#include <QDate>
#include <gtest/gtest.h>

using orv::numbers::format;
using orv::reports::formatValue;

namespace {

// One pattern case: the double to format, the pattern text and the exact expected output.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class NumberPattern : public ::testing::TestWithParam<FormatCase> {};

// The value is formatted with a comma decimal separator and dot grouping.
TEST_P(NumberPattern, FormatsTheTurkishWay)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(format(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected)
        << c.value << " with " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPattern,
    ::testing::Values(FormatCase{1.5, "#.00", "1,50"}, FormatCase{0.5, "#.00", ",50"}, FormatCase{0.5, "0.00", "0,50"},
                      FormatCase{1234.5, "#.00", "1234,50"}, FormatCase{1234.5, "#,##0.00", "1.234,50"},
                      FormatCase{1234567.891, "#,##0.00", "1.234.567,89"}, FormatCase{-1234.5, "#,##0.00", "-1.234,50"},
                      FormatCase{999.999, "#,##0.00", "1.000,00"}, FormatCase{12, "0.00", "12,00"},
                      FormatCase{2.675, "0.00", "2,68"},   // the decimal 2.675 rounds half to even: up to 8
                      FormatCase{0.125, "0.00", "0,12"},   // half to even: down to 2
                      FormatCase{0.135, "0.00", "0,14"}, FormatCase{-0.001, "0.00", "0,00"},
                      FormatCase{0, "#", ""}, FormatCase{0, "0", "0"}, FormatCase{1.25, "", "1,25"},
                      FormatCase{3, "", "3"}, FormatCase{-0.5, "", "-0,5"}, FormatCase{1e15, "", "1000000000000000"},
                      FormatCase{1.5, "0.0#", "1,5"}, FormatCase{1.567, "0.0#", "1,57"},
                      FormatCase{12.5, "#,##0.00' TL'", "12,50 TL"}, FormatCase{-3, "0;(0)", "(3)"},
                      FormatCase{0, "0.00;-0.00;'yok'", "yok"}, FormatCase{1234, "#,##0", "1.234"}));

// One field case: the QVariant to print, the pattern, the blank-when-zero flag and the expected
// text.
struct ValueCase {
    QVariant value;
    const char* pattern;
    bool blankWhenZero;
    const char* expected;
};

class FieldValue : public ::testing::TestWithParam<ValueCase> {};

// Blank-when-zero also blanks the string "0", and a null variant prints empty. Dates default to
// dd/MM/yyyy, a date-time string drops its time, and 1899-12-30 prints empty. Non-numeric text is
// printed unchanged even under a number pattern.
TEST_P(FieldValue, PrintsAsTheFieldShowsIt)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.pattern), c.blankWhenZero).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FieldValue,
    ::testing::Values(ValueCase{QVariant(0.0), "#.00", true, ""}, ValueCase{QVariant(0), "", true, ""},
                      ValueCase{QVariant(0.0), "#.00", false, ",00"}, ValueCase{QVariant(0), "", false, "0"},
                      ValueCase{QVariant(12.5), "#.00", true, "12,50"}, ValueCase{QVariant(qint64(7)), "", true, "7"},
                      ValueCase{QVariant(2.5), "", false, "2,5"}, ValueCase{QVariant(), "#.00", false, ""},
                      ValueCase{QVariant(QStringLiteral("2004-03-05")), "", false, "05/03/2004"},
                      ValueCase{QVariant(QStringLiteral("2004-03-05 10:20:00")), "", false, "05/03/2004"},
                      ValueCase{QVariant(QDate(2004, 3, 5)), "", false, "05/03/2004"},
                      ValueCase{QVariant(QDate(2004, 3, 5)), "dd.MM.yyyy", false, "05.03.2004"},
                      ValueCase{QVariant(QStringLiteral("1899-12-30")), "", false, ""},
                      ValueCase{QVariant(QStringLiteral("0")), "#.00", true, ""},
                      ValueCase{QVariant(QStringLiteral("Tarla")), "#.00", true, "Tarla"}));

// Either character may be the decimal separator. "1.234,5" and "1,234.5" both give 1234.5,
// repeated dots in "1.234.567" are grouping, and "1,2,3" is rejected. Surrounding spaces are
// allowed. ok alone is checked on failure, because the returned value is then unspecified.
TEST(NumberParse, AcceptsCommaOrDot)
{
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1,25", true, 1.25},        {"1.25", true, 1.25},  {"1.234,5", true, 1234.5},
                 {"1,234.5", true, 1234.5},   {" 12 ", true, 12},    {"1.234.567", true, 1234567},
                 {"", false, 0},              {"abc", false, 0},     {"1,2,3", false, 0}};
    for (const auto& c : cases) {
        bool ok = false;
        const double v = orv::numbers::parse(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumberRound, HalfToEvenOnTheDecimalValue)
{
    EXPECT_DOUBLE_EQ(orv::numbers::roundHalfEven(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(orv::numbers::roundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(orv::numbers::roundHalfEven(-0.5, 0), -0.0);
    EXPECT_DOUBLE_EQ(orv::numbers::roundHalfEven(1.5, 0), 2);
    EXPECT_DOUBLE_EQ(orv::numbers::roundHalfEven(9.995, 2), 10.0);
}

} // namespace
