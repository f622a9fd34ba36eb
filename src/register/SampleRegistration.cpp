#include "register/SampleRegistration.h"

#include "common/Dates.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "register/Registration.h"

#include <vector>

namespace orv::reg {

int assignSampleRegistration(db::Connection& conn, const SampleRegistrationOptions& options)
{
    std::vector<qint64> parcels;
    QHash<qint64, int> owners;
    QSet<qint64> disputed;
    conn.forEach(QStringLiteral("SELECT ID FROM TESCIL_SORGU"), {},
                 [&](db::Statement& st) { parcels.push_back(st.int64(0)); });
    conn.forEach(QStringLiteral("SELECT PARSEL_ID, COUNT(ID) FROM MALIK WHERE PARSEL_ID IS NOT NULL GROUP BY PARSEL_ID"),
                 {}, [&](db::Statement& st) { owners.insert(st.int64(0), st.integer(1)); });
    conn.forEach(QStringLiteral("SELECT DISTINCT PARSEL_ID FROM DAVA WHERE PARSEL_ID IS NOT NULL"), {},
                 [&](db::Statement& st) { disputed.insert(st.int64(0)); });
    const std::vector<RegistrationNumber> plan = planRegistration(
        parcels, owners, disputed, options.firstVolume, options.firstPage, options.pagesPerVolume);

    db::Transaction tx(conn);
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
