// "Tapu Senedi Baskı Seçenekleri" and "Fen Klasörü": the options a choice gives, the block/parcel
// of "Seçime Göre Süz" that must be whole numbers, the report window a choice opens, the blocks.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "deeds/forms/UnitFen.h"
#include "deeds/forms/UnitTapuSenet.h"
#include "lists/forms/UnitListeRep.h"
#include "reports/Layout.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Each test gets its own temporary home holding a writable copy of the template database, a data
// module connected to it, and a screen environment that reaches the shared screen and report
// registries. Members are built in declaration order, so state, messenger, progress and dm must
// stay above ctx, and ctx above env, which takes it.
struct DeedScreens : ::testing::Test {
    test::TempHome home;
    // path is built from home, so home must stay declared before it.
    QString path = home.file(QStringLiteral("p.tkdb"));
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    AppContext ctx{state, messenger, progress, &dm};
    app::ScreenEnv env{ctx, nullptr, nullptr, &test::sharedProgramScreens(), &test::sharedProgramReports()};

    void SetUp() override
    {
        QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
        // Owner write is added so the inserts below, and later the screens, can change the copied
        // file.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        {
            // This connection lives only in this block, so its lifetime ends before dm connects to
            // the same file.
            db::Connection c(path);
            // One person owns one parcel in block 101 and one in block 102, so the survey folder
            // screen lists exactly two blocks.
            c.execScript(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Ali', 'Kaya');"
                                        "INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1), (2, 102, 1);"
                                        "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (2, 1, 1);"));
        }
        dm.connectTo(path);
    }
};

TEST_F(DeedScreens, ChoicesGiveTheirReportAndOptions)
{
    deeds::forms::TFrmTapuSenet dialog(env);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tapu Senedi Baskı Seçenekleri"));
    // The defaults (RegisterFew with the by-owner box ticked) give the report OzerTM with ORDER
    // set to "owner".
    EXPECT_TRUE(dialog.option(deeds::DeedKind::RegisterFew)->isChecked());
    EXPECT_TRUE(dialog.byOwnerBox()->isChecked());
    auto c = dialog.choice();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->first, QStringLiteral("OzerTM"));
    EXPECT_EQ(c->second.value(QStringLiteral("ORDER")), QStringLiteral("owner"));
    dialog.option(deeds::DeedKind::ManyOwners)->setChecked(true);
    // ManyOwners with the vertical box gives DUPLEX "vertical".
    dialog.verticalBox()->setChecked(true);
    c = dialog.choice();
    EXPECT_EQ(c->second.value(QStringLiteral("DUPLEX")), QStringLiteral("vertical"));
    dialog.option(deeds::DeedKind::PerOwner)->setChecked(true);
    dialog.filterBox()->setChecked(true);
    dialog.adaEdit()->setText(QStringLiteral("101"));
    // "1 OR 1=1" is not a whole number, so onOk returns false and the messenger holds exactly the
    // whole-numbers message, nothing more.
    dialog.parselEdit()->setText(QStringLiteral("1 OR 1=1"));
    EXPECT_FALSE(dialog.onOk());
    EXPECT_EQ(messenger.texts(), QStringList{deeds::wholeNumbersMessage()});
    dialog.parselEdit()->setText(QStringLiteral("1"));
    // With whole numbers onOk succeeds and opens the report window as a top-level widget, found by
    // the scan below.
    EXPECT_TRUE(dialog.onOk());
    lists::forms::TFrmListeRep* rep = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<lists::forms::TFrmListeRep*>(w))
            rep = r;
    ASSERT_NE(rep, nullptr);
    ASSERT_NE(rep->report(), nullptr);
    EXPECT_EQ(rep->report()->name, QStringLiteral("RPTAPUTEK"));
    // The window is a top-level widget with no parent, so the test deletes it.
    delete rep;
}

TEST_F(DeedScreens, SurveyFolderListsTheBlocks)
{
    deeds::forms::TFrmFen screen(env);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Fen Klasörü"));
    ASSERT_EQ(screen.blockList()->count(), 2);
    // Item 1 is block 102, so ticking only it gives {102}.
    screen.blockList()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(screen.tickedBlocks(), QList<int>{102});
    // env.screen looks the names up in the shared screen registry; each name must resolve to an
    // opener.
    EXPECT_NE(env.screen(QStringLiteral("RPFEN")), nullptr);
    EXPECT_NE(env.screen(QStringLiteral("TFrmTapuSenet")), nullptr); // the class of "TapuSenedi"
    EXPECT_NE(env.screen(QStringLiteral("RPKARTEKS")), nullptr);
}

} // namespace
