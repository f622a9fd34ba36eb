#include "register/SampleRegistration.h"

#include "common/Dates.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "register/RegisterPages.h"

#include <vector>

namespace orv::reg {

int assignSampleRegistration(db::Connection& conn, const SampleRegistrationOptions& options)
{
    struct Row {
        qint64 id;
        int owners;
        bool disputed;
    };
    std::vector<Row> rows;
    conn.forEach(QStringLiteral("SELECT P.ID, (SELECT COUNT(*) FROM MALIK M WHERE M.PARSEL_ID = P.ID), "
                                "EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) FROM PARSEL P "
                                "WHERE NOT EXISTS (SELECT 1 FROM TESCIL T WHERE T.PARSEL_ID = P.ID) "
                                "ORDER BY P.ADA, P.PARSEL, P.ID"),
                 {}, [&](db::Statement& st) {
                     rows.push_back({st.int64(0), st.integer(1), st.int64(2) != 0});
                 });

    db::Transaction tx(conn);
    conn.execute(QStringLiteral("UPDATE PARSEL SET CILT = NULL, SAYFA = NULL"));
    db::Statement update(conn, QStringLiteral("UPDATE PARSEL SET CILT = ?, SAYFA = ?, TESCIL_TRH = ? WHERE ID = ?"));
    const QVariant date = dates::toStored(options.registrationDate);
    const int perVolume = options.pagesPerVolume > 0 ? options.pagesPerVolume : kPagesPerVolume;
    int volume = options.firstVolume;
    int page = options.firstPage;
    int given = 1;
    for (const Row& r : rows) {
        update.bindAll({volume, page, date, r.id});
        update.exec();
        update.reset();
        const int pages = r.disputed ? 1 : pagesFor(r.owners, kLargePageLines);
        for (int i = 0; i < pages; ++i) {
            if (given % perVolume == 0)
                ++volume;
            ++page;
            ++given;
        }
    }
    tx.commit();
    return static_cast<int>(rows.size());
}

} // namespace orv::reg
