#pragma once
// What screens and long operations receive from the program: the shared state, the two ports and
// the data module of the open project (null while no project is open). Owned by main().

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"

namespace orv::db {
class TFrmDm;
}

namespace orv {

struct AppContext {
    AppState& state;
    Messenger& messenger;
    Progress& progress;
    db::TFrmDm* dm = nullptr;
};

} // namespace orv
