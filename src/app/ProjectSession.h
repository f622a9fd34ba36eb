#pragma once
// Opening a project in the data module, the way every path does it (start-up, "Yeni Proje",
// "Proje Aç", "Yedekten Al", the command line): connect, prepare (upgrade, repair, views, every
// dataset opened, in one transaction), then remember the project as the current one.

#include "app/ProjectFiles.h"
#include "common/AppContext.h"

#include <QString>

namespace orv::db {
class TFrmDm;
}

namespace orv::app {

// Connects the data module to `path` and prepares it. Reports a failure through ctx.messenger
// and returns false (the data module is then left without a project). `finishing` is more work
// on the file inside the preparation's transaction.
bool prepareDataModule(db::TFrmDm& dm, const QString& path, AppContext& ctx,
                       const std::function<void(db::Connection&)>& finishing = {});

// The hooks of ProjectFiles bound to a data module: close its connection, prepare a file in it,
// and read a legacy .mdb into a .tkdb beside it (asking before reading it again).
ProjectFileHooks dataModuleHooks(db::TFrmDm& dm, AppContext& ctx);

} // namespace orv::app
