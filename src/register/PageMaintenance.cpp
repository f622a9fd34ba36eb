/*
 * Runs the two KUTUK_B repairs on top of the pure page functions: each reads what it needs,
 * computes rows or links in memory, and then writes inside one db::Transaction. Any db::DbError
 * while reading or writing is reported through the messenger, and the function returns -1 without
 * reaching commit or the success message.
 */
#include "register/PageMaintenance.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "register/RegisterPages.h"
#include "register/RegisterTables.h"

#include <algorithm>
#include <vector>

namespace orv::reg {

int addBlankPages(db::Connection& conn, Messenger& messenger)
{
    int added = 0;
    try {
        qint64 lastId = 0;
        int lastPage = 0;
        QVariant volume;
        // ORDER BY ID DESC LIMIT 1 reads only the row with the highest ID. On an empty table the
        // callback never runs, so lastId and lastPage stay 0 and no blanks are produced.
        conn.forEach(QStringLiteral("SELECT ID, SAYFA, CILT FROM KUTUK_B ORDER BY ID DESC LIMIT 1"), {},
                     [&](db::Statement& st) {
                         lastId = st.int64(0);
                         lastPage = st.integer(1);
                         // A NULL volume stays an empty QVariant, so the blank pages get a NULL
                         // CILT too.
                         volume = st.isNull(2) ? QVariant() : st.value(2);
                     });
        const std::vector<RegisterPage> blanks = fillLastVolume(lastId, lastPage, volume);
        db::Transaction tx(conn);
        insertPages(conn, RegisterKind::Large, blanks);
        tx.commit();
        added = static_cast<int>(blanks.size());
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        return -1;
    }
    messenger.info(QStringLiteral("Boş Sayfalar Eklendi"));
    return added;
}

int linkPages(db::Connection& conn, Messenger& messenger, Progress& progress)
{
    std::vector<qint64> ids;
    std::vector<qint64> keys;
    try {
        ProgressScope scope(progress, QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"), 0);
        conn.forEach(QStringLiteral("SELECT ID, PARSEL_ID FROM KUTUK_B ORDER BY ID"), {}, [&](db::Statement& st) {
            ids.push_back(st.int64(0));
            keys.push_back(st.int64(1));
        });
        // The total is one less than the row count because the first row does not step. std::max
        // keeps it at 0 when the table is empty.
        progress.start(QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"), std::max(0, static_cast<int>(ids.size()) - 1));
        // Keys are read in ID order, so links[i] is the PARSEL_ID of row i − 1, and row 0 gets
        // 99999.
        const std::vector<qint64> links = chainLinks(keys);
        db::Transaction tx(conn);
        db::Statement update(conn, QStringLiteral("UPDATE KUTUK_B SET K_PARSEL_ID = ? WHERE ID = ?"));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            update.bindAll({links[i], ids[i]});
            update.exec();
            // reset lets the one prepared UPDATE be bound again for the next row.
            update.reset();
            if (i > 0)
                progress.step();
        }
        tx.commit();
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        return -1;
    }
    messenger.info(QStringLiteral("Hak ID leri düzenlendi"));
    return static_cast<int>(ids.size());
}

} // namespace orv::reg
