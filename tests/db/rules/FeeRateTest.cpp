// The one fee-rate default: a parcel without a rate (empty or 0) takes the HARC row's
// BILM_TAPULUSUZ, whether it is posted from a screen or written by the bulk fee run.
#include "RulesFixture.h"
#include "db/rules/FeeRate.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::RulesFixture;

TEST(FeeRate, OnlyAParcelWithoutARateTakesTheDefault)
{
    const QVariant untitledAbsent(4.5);
    const struct {
        QVariant rate;
        QVariant fallback;
        std::optional<double> want;
    } cases[] = {
        {QVariant(), untitledAbsent, 4.5},                       // NULL
        {QVariant(QString()), untitledAbsent, 4.5},              // empty text
        {QVariant(0), untitledAbsent, 4.5},                      // 0
        {QVariant(0.0), untitledAbsent, 4.5},                    //
        {QVariant(QStringLiteral("0")), untitledAbsent, 4.5},    // "0" as text
        {QVariant(9.0), untitledAbsent, std::nullopt},           // a rate of its own stays
        {QVariant(QStringLiteral("5.4")), untitledAbsent, std::nullopt},
        {QVariant(), QVariant(), std::nullopt},                  // no HARC row: nothing to take
        {QVariant(0.0), QVariant(0.0), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::rules::defaultFeeRate(c.rate, c.fallback), c.want) << c.rate.toString().toStdString();
}

TEST_F(RulesFixture, APostedParcelWithRateZeroTakesTheDefault)
{
    db::Dataset& p = ds("Parsel");
    ASSERT_TRUE(p.append());
    p.setValue(QStringLiteral("ADA"), 104);
    p.setValue(QStringLiteral("PARSEL"), 1);
    p.setValue(QStringLiteral("HARC_ORANI"), 0);
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    EXPECT_DOUBLE_EQ(p.value(QStringLiteral("HARC_ORANI")).toDouble(), 4.5);

    ASSERT_TRUE(p.edit());
    p.setValue(QStringLiteral("HARC_ORANI"), 9);
    ASSERT_EQ(p.post(), db::PostResult::Posted);
    EXPECT_DOUBLE_EQ(p.value(QStringLiteral("HARC_ORANI")).toDouble(), 9.0);
}
