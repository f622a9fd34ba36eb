#pragma once
// The fee rate a parcel is stored with. A parcel without a rate of its own (empty or 0) takes the
// rate of an untitled parcel whose owner was absent, the HARC row's BILM_TAPULUSUZ. The parcel post
// and the bulk fee run both apply it.

#include <QVariant>

#include <optional>

namespace orv::db::rules {

// True when `rate` is no rate: NULL, empty or 0.
bool lacksFeeRate(const QVariant& rate);

// The rate to store instead of `rate`, or nothing when `rate` stays: `untitledAbsentRate` (the
// HARC row's BILM_TAPULUSUZ; NULL when the project has no HARC row) for a parcel that lacks one.
std::optional<double> defaultFeeRate(const QVariant& rate, const QVariant& untitledAbsentRate);

} // namespace orv::db::rules
