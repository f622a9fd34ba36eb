/*
 * An invalid, NULL or zero rate is replaced by the untitled-absent rate when that rate is present.
 * For example, 0 with BILM_TAPULUSUZ 18 gives 18.
 */
#include "db/rules/FeeRate.h"

namespace orv::db::rules {

bool lacksFeeRate(const QVariant& rate)
{
    return !rate.isValid() || rate.isNull() || rate.toDouble() == 0.0;
}

std::optional<double> defaultFeeRate(const QVariant& rate, const QVariant& untitledAbsentRate)
{
    if (!lacksFeeRate(rate) || !untitledAbsentRate.isValid() || untitledAbsentRate.isNull())
        return std::nullopt;
    return untitledAbsentRate.toDouble();
}

} // namespace orv::db::rules
