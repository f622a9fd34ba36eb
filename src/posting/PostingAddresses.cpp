/*
 * Sets each posting line's ADRES to its person's current KISI address in one transaction,
 * optionally with the identity number appended.
 */
#include "posting/PostingAddresses.h"

#include "db/Connection.h"
#include "posting/PostingBuilder.h"

namespace orv::posting {

int refreshPostingAddresses(db::Connection& conn, const QString& table, bool withIdentityNumber)
{
    // The caller's table name is mapped to a mode and back, so only ASKI_ORMAN (in any letter
    // case) or ASKI reaches the SQL.
    const QString t = postingTableName(postingModeOfTable(table)); // only the two posting tables
    const QString address = withIdentityNumber ? QStringLiteral("CONCAT(K.ADRES, ' - ', K.TC_KIMLIK_NO)")
                                               : QStringLiteral("K.ADRES");
    db::Transaction tx(conn);
    // The EXISTS check skips lines whose KISI_ID no longer matches a person; otherwise the
    // subquery would set their address to NULL.
    const int n = conn.execute(QStringLiteral("UPDATE %1 SET ADRES = (SELECT %2 FROM KISI K WHERE K.KISI_ID = %1.KISI_ID) "
                                              "WHERE KISI_ID IS NOT NULL AND EXISTS "
                                              "(SELECT 1 FROM KISI K WHERE K.KISI_ID = %1.KISI_ID)")
                                   .arg(t, address));
    tx.commit();
    return n;
}

} // namespace orv::posting
