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
    // The template is copied from the built program folder into tutanaklar, where createProject
    // looks for it.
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
    // dataModuleHooks make the data module the open step. Afterwards it is connected,
    // state.projectPath holds the new file, the Parsel dataset is active, and exactly one message
    // was shown with no question asked.
    const auto r = app::createProject(h.home.file(QStringLiteral("koy")), m, app::dataModuleHooks(dm, ctx));
    ASSERT_TRUE(r.ok) << m.texts().join('\n').toStdString();
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Yeni Proje Oluşturuldu.!")});
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(state.projectPath, h.home.file(QStringLiteral("koy.tkdb")));
    EXPECT_TRUE(dm.Parsel().isActive());

    // Opening it again: compaction, preparation, person repair, the one message.
    m.clear();
    // Reopens the same file through the same data module while it is still connected to it.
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
    // 8192 bytes of 'z' are not a database: opening shows exactly one error, leaves the module
    // disconnected and projectPath empty, and shows no success message.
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

TEST(ProjectSession, AnOldFileThatCannotBeReadKeepsTheOpenProjectAndItsPendingEdits)
{
    Home h;
    AppState state;
    RecordingMessenger m;
    NullProgress progress;
    AppContext ctx{state, m, progress};
    db::TFrmDm dm;
    const auto r = app::createProject(h.home.file(QStringLiteral("koy")), m, app::dataModuleHooks(dm, ctx));
    ASSERT_TRUE(r.ok) << m.texts().join('\n').toStdString();
    // The new Parsel row is appended and given a value but not posted, so it stays pending through
    // the failed open below.
    ASSERT_TRUE(dm.Parsel().append());
    ASSERT_TRUE(dm.Parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("BEKLEYEN")));

    // An old file whose index count of DateTest made the reader allocate without end; "Proje Aç"
    // reads it in a child process and refuses it.
    QFile fixture(test::fixturePath(QStringLiteral("mdb/DateTestDatabase.mdb")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray data = fixture.readAll();
    // One bit of the in-memory copy is flipped; the fixture file itself is unchanged.
    data[18 * 4096 + 50] = static_cast<char>(data.at(18 * 4096 + 50) ^ 0x10);
    // The damaged copy gets a name with a space; had a conversion happened, "eski ofis.tkdb" would
    // appear beside it, which is asserted absent.
    const QString mdb = h.home.file(QStringLiteral("eski ofis.mdb"));
    QFile out(mdb);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    out.close();

    m.clear();
    const auto o = app::openProject(mdb, m, app::dataModuleHooks(dm, ctx));
    EXPECT_FALSE(o.ok);
    const QStringList errors = m.texts(RecordingMessenger::Kind::Error);
    ASSERT_EQ(errors.size(), 1) << m.texts().join('\n').toStdString();
    // The single error names the table, DateTest, that could not be read.
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Eski proje dosyası bozuk: DateTest, "))) << errors.first().toStdString();
    EXPECT_FALSE(QFile::exists(h.home.file(QStringLiteral("eski ofis.tkdb"))));
    // The open project and the edit in progress are as they were.
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(state.projectPath, r.projectPath);
    EXPECT_TRUE(dm.Parsel().isEditing());
    EXPECT_EQ(dm.Parsel().value(QStringLiteral("PAFTA")).toString(), QStringLiteral("BEKLEYEN"));
}
