#pragma once
// A project copied from the built template into a private program folder and opened in a data
// module the way the program opens it: the fixture of the data-module and screen tests.

#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace orv::test {

struct TemplateProject {
    enum class Rules { Off, Attached };

    TempHome home;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    db::TFrmDm dm;
    QString path;

    // `setupSql` runs on the copy before it is opened. With Rules::Attached the record rules run
    // under the data module as they do in the program. `answer` is the messenger's answer to
    // every question.
    TemplateProject(const QString& fileName, const QString& setupSql, Rules rules = Rules::Off, bool answer = false)
        : messenger(answer), path(home.file(fileName))
    {
        QFile::copy(binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        if (!setupSql.isEmpty()) {
            db::Connection c(path);
            c.execScript(setupSql);
        }
        ctx.dm = &dm;
        if (rules == Rules::Attached)
            db::rules::attachRecordRules(dm, ctx);
        EXPECT_TRUE(app::prepareDataModule(dm, path, ctx)) << messenger.texts().join('\n').toStdString();
        messenger.clear();
    }
};

} // namespace orv::test
