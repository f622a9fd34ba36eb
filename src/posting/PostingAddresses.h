#pragma once
// The address refresh of the posting output window, run before every show and before the posting
// grid opens: every line that names a person takes that person's current address, with the
// identity number when asked ("<adres> - <TC kimlik no>"). It works on the table the posting
// outputs show (ASKI or ASKI_ORMAN). Lines without a person (treasury lines, lines typed into the
// grid) are left as they are, so an address corrected there survives the next show.

#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::posting {

// One UPDATE in one transaction; returns the number of lines refreshed.
int refreshPostingAddresses(db::Connection& connection, const QString& table, bool withIdentityNumber);

} // namespace orv::posting
