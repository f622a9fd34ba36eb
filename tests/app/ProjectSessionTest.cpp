// Project files opened through the data module, on the real template of the program folder.
#include "app/ProjectFiles.h"
#include "app/ProjectSession.h"
#include "db/DataModule.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// A program folder holding a copy of the built template.
struct Home {
    test::TempHome home;
    Home()
    {
        QDir().mkpath(home.file(QStringLiteral("tutanaklar")));
        QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), home.file(QStringLiteral("tutanaklar/Tesis.tkdb")));
    }
};

} // namespace

TEST(ProjectSession, NewProjectFromTheTemplateOpensWithNoQuestionAndOneMessage)
{
    Home h;
    AppState state;
    RecordingMessenger m;
    NullProgress progress;
    AppContext ctx{state, m, progress};
    db::TFrmDm dm;
    const auto r = app::createProject(h.home.file(QStringLiteral("koy")), m, app::dataModuleHooks(dm, ctx));
    ASSERT_TRUE(r.ok) << m.texts().join('\n').toStdString();
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Yeni Proje Oluşturuldu.!")});
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(state.projectPath, h.home.file(QStringLiteral("koy.tkdb")));
    EXPECT_TRUE(dm.Parsel().isActive());

    // Opening it again: compaction, preparation, person repair, the one message.
    m.clear();
    const auto o = app::openProject(r.projectPath, m, app::dataModuleHooks(dm, ctx));
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Proje Açıldı.!")});
    EXPECT_EQ(o.caption, h.home.file(QStringLiteral("koy")));
}

TEST(ProjectSession, AFileThatIsNotAProjectIsReportedAndLeavesNoProjectOpen)
{
    Home h;
    const QString junk = h.home.file(QStringLiteral("cop.tkdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'z'));
    f.close();
    AppState state;
    RecordingMessenger m;
    NullProgress progress;
    AppContext ctx{state, m, progress};
    db::TFrmDm dm;
    const auto o = app::openProject(junk, m, app::dataModuleHooks(dm, ctx));
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(dm.isConnected());
    EXPECT_TRUE(state.projectPath.isEmpty());
    ASSERT_EQ(m.texts(RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_FALSE(m.texts().contains(QStringLiteral("Proje Açıldı.!")));
}
