#pragma once
// Rules of the code and constant datasets: sort orders on open, re-reading after a post, and a
// nature's unit value joining the list of unit values.

namespace orv::db {
class TFrmDm;
}

namespace orv::db::rules {

void attachCodeRules(TFrmDm& dm);

} // namespace orv::db::rules
