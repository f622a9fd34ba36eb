#pragma once
// A synthetic work area for demonstrations, tests and benchmarks: blocks and parcels with areas,
// area texts, natures and localities; about 1.5 persons per parcel with Turkish names and valid
// identity numbers; owner rows whose shares add up to the whole parcel, inheritance joint
// ownerships among them; title, tax, declaration and undocumented records; decedents and heirs,
// gifts and sales, rights, pledges, objections and a few disputes. The same seed always gives the
// same rows (own random generator, no library distributions whose output varies between
// implementations). All fictitious.

#include <QtGlobal>

namespace orv {
class Progress;
}

namespace orv::db {
class Connection;
}

namespace orv::sample {

struct SampleOptions {
    int parcels = 1000;
    quint64 seed = 1;
};

struct SampleSummary {
    int blocks = 0;
    int parcels = 0;
    int persons = 0;
    int owners = 0;   // MALIK rows
    int records = 0;  // every other detail row
};

// Fills a project that holds the template's rows and nothing else (orvanta-cli generate starts from
// a new project). One transaction; prepared statements. Raises DbError on an engine error, leaving
// the file as it was.
SampleSummary generateSample(db::Connection& connection, const SampleOptions& options, Progress& progress);

} // namespace orv::sample
