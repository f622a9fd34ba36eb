#pragma once
// Volumes, pages and registration dates for a generated work area, given the way registration
// gives them: parcels not kept out of registration (TESCIL) in block/parcel order, each starting
// on the next free page and taking as many pages as its owners fill (30 owners to a page; one page
// for a disputed parcel or one without owners); the volume goes up each time `pagesPerVolume`
// pages have been given. So `orvanta-cli generate --registered`, the demo and the benchmarks can
// prepare the register of a generated area. One transaction.

#include <QDate>

namespace orv::db {
class Connection;
}

namespace orv::reg {

struct SampleRegistrationOptions {
    int firstVolume = 1;
    int firstPage = 1;
    int pagesPerVolume = 100;
    QDate registrationDate = QDate(2024, 6, 3);
};

// Returns the number of parcels numbered.
int assignSampleRegistration(db::Connection& conn, const SampleRegistrationOptions& options = {});

} // namespace orv::reg
