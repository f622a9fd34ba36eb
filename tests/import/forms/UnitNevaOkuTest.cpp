// "Neva Oku" (TFrmNevaOku): reached through its action, it keeps the chosen folder as the source
// data folder and runs both buttons on the open project.
#include "app/MainMenu.h"
#include "common/AppState.h"
#include "db/DataModule.h"
#include "import/forms/UnitNevaOku.h"
#include "import/neva/NevaSupport.h"
#include "support/ProgramScreens.h"
#include "support/TemplateProject.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orv;

// Besides the registry entry, the source-folder dialog title is checked through its free function.
TEST(UnitNevaOku, RegisteredUnderItsAction)
{
    EXPECT_TRUE(test::sharedProgramScreens().find(QStringLiteral("Nevaoku")));
    EXPECT_EQ(sourceFolderDialogTitle(), QStringLiteral("Kayasoft Veri Klasörü Seç"));
}

// The sample folder's file hashes are taken before the screen touches it, so it can be shown later
// that both buttons only read the source files.
TEST(UnitNevaOku, BothButtonsOnTheOpenProject)
{
    test::TemplateProject p(QStringLiteral("proje.tkdb"), {});
    const QString folder = p.home.file(QStringLiteral("NEVA"));
    ASSERT_TRUE(test::neva::sampleFolder().write(folder));
    const auto before = test::neva::folderHashes(folder);
    app::ScreenEnv env{p.ctx};

    auto* screen = importer::forms::openNevaScreen(env, folder);
    ASSERT_NE(screen, nullptr);
    // Opening the screen with a folder stores that folder in the shared state's sourceDataFolder.
    EXPECT_EQ(p.state.sourceDataFolder, folder);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Neva Oku"));
    EXPECT_EQ(screen->aktarButton()->text(), QStringLiteral("Aktar"));
    EXPECT_EQ(screen->kutugeAktarButton()->text(), QStringLiteral("Kütüğe Aktar"));
    EXPECT_EQ(screen->ownerCountLabel()->text(), QStringLiteral("MALIK.DBF: 4 kayıt"));
    // The wait panel stays hidden while no transfer runs.
    EXPECT_FALSE(screen->waitPanel()->isVisible());

    const auto r = screen->onAktarClicked();
    ASSERT_TRUE(r.ok) << p.messenger.texts().join('\n').toStdString();
    // The data module reads the new parcels.
    EXPECT_EQ(p.dm.Parsel().recordCount(), 3);
    // After a finished Aktar run the button is enabled again for another run.
    EXPECT_TRUE(screen->aktarButton()->isEnabled());

    p.messenger.clear();
    screen->kutugeAktarButton()->click();
    EXPECT_TRUE(p.messenger.texts().contains(QStringLiteral("Aktarım Tamamlandı!!!")))
        << p.messenger.texts().join('\n').toStdString();
    // The register transfer writes six owner rows to MALIK_B from the sample folder.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT count(*) FROM MALIK_B")).toInt(), 6);
    EXPECT_EQ(test::neva::folderHashes(folder), before);
    // The test owns the returned screen and deletes it itself.
    delete screen;
}
