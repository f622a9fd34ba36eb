/*
 * Numbers the register of a generated area. It reads the same inputs as registration and takes the
 * pure plan from planRegistration. Then, in one transaction, it clears every volume and page and
 * writes each planned parcel's volume, page and the given date.
 */
#include "register/SampleRegistration.h"

#include "common/Dates.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "register/Registration.h"

#include <vector>

namespace orv::reg {

int assignSampleRegistration(db::Connection& conn, const SampleRegistrationOptions& options)
{
    const RegistrationInputs in = readRegistrationInputs(conn);
    const std::vector<RegistrationNumber> plan = planRegistration(
        in.parcels, in.owners, in.disputed, options.firstVolume, options.firstPage, options.pagesPerVolume);

    db::Transaction tx(conn);
    // Every number is cleared first, so parcels the plan leaves out end with no volume and no
    // page.
    conn.execute(QStringLiteral("UPDATE PARSEL SET CILT = NULL, SAYFA = NULL"));
    db::Statement update(conn, QStringLiteral("UPDATE PARSEL SET CILT = ?, SAYFA = ?, TESCIL_TRH = ? WHERE ID = ?"));
    const QVariant date = dates::toStored(options.registrationDate);
    for (const RegistrationNumber& n : plan) {
        update.bindAll({n.volume, n.page, date, n.parcelId});
        update.exec();
        update.reset();
    }
    tx.commit();
    return static_cast<int>(plan.size());
}

} // namespace orv::reg
