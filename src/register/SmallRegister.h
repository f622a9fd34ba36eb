#pragma once
// "Küçük Kütük Hazırla": the small register tables K_KUTUK and MALIK_K, cut from the large
// register tables KUTUK_B and MALIK_B alone. A large page with more than 10 owner lines takes
// several small pages; the small register has volumes of its own, 100 pages each, separated by
// 99999 rows, and ends with two blank rows.

#include "common/Messenger.h"
#include "common/Progress.h"
#include "register/LargeRegister.h"
#include "register/RegisterPages.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::reg {

struct SmallRegisterInput {
    // KUTUK_B rows with a page number other than 0 that are no blank page, in ID order.
    std::vector<RegisterPage> sources;
    // MALIK_B lines by KUTUK_ID, each list in MALIK_B.ID order.
    std::unordered_map<qint64, std::vector<OwnerLine>> lines;
};

struct SmallRegisterPlan {
    std::vector<RegisterPage> pages;     // in ID order, links included
    std::vector<OwnerLine> lines;        // in MALIK_K order
    std::optional<QString> keyCollision; // "ada/parsel" of the first colliding small continuation page
};

// Pure: every row and line of the small register.
SmallRegisterPlan planSmallRegister(const SmallRegisterInput& input);

// The sources in one query and the owner lines in one pass over MALIK_B.
SmallRegisterInput readSmallRegisterInput(db::Connection& conn);

// The whole command with its progress and messages; one transaction: a refusal or a failed write
// ("Küçük kütük hazırlanamadı: <sayfa> <hata>") leaves the tables as they were.
RegisterRunResult prepareSmallRegister(db::Connection& conn, Messenger& messenger, Progress& progress);

} // namespace orv::reg
