// "Uygulanacak Tapu Kayıtları": opened from "Tutanak Detayları" with the search panel out, the
// reference search with typed values, "Uygula" onto the current parcel closing the screen.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TestSupport.h"
#include "titles/forms/UnitUygTapu.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace orv;

TEST(TFrmUygTapu, SearchAndApplyFromTheDetailsScreen)
{
    // The two unapplied records share cilt 3 and sahife 45 and differ only in sira (12 and 7); the
    // copy is made writable before rows are added.
    test::TempHome home;
    const QString path = home.file(QStringLiteral("p.tkdb"));
    QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    {
        db::Connection c(path);
        c.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, EDINIM) VALUES (1, 101, 1, 1, 1);"
            "INSERT INTO TAPU_GELEN (ID, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, UYGULANDI) VALUES"
            " (1, 'Mart 1958', '12', '3', '45', 0), (2, 'Nisan 1960', '7', '3', '45', 0);"));
    }
    // Wired up by hand: the data module goes into the context, the rules are attached, and it is
    // connected to the project.
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    AppContext ctx{state, messenger, progress, &dm};
    db::rules::attachRecordRules(dm, ctx);
    dm.connectTo(path);
    // The only parcel, 101/1, becomes current and is where "Uygula" applies.
    dm.Parsel().open();
    app::ScreenEnv env{ctx, nullptr, nullptr, &test::sharedProgramScreens(), &test::sharedProgramReports()};
    // The search opener; the record list and its report must be registered too.
    const app::ScreenOpener* open = env.screen(QStringLiteral("UygTapuAra"));
    ASSERT_NE(open, nullptr);
    EXPECT_NE(env.screen(QStringLiteral("UygTapu")), nullptr);
    EXPECT_NE(env.screen(QStringLiteral("QrepUygTapu")), nullptr);
    (*open)(env);
    // The opened screen is found among the top-level widgets; the QPointer goes null if the screen
    // is deleted, and the check after apply relies on that.
    QPointer<titles::forms::TFrmUygTapu> screen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<titles::forms::TFrmUygTapu*>(w))
            screen = s;
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Uygulanacak Tapu Kayıtları"));
    EXPECT_FALSE(screen->searchPanel()->isHidden());
    db::Dataset& records = dm.ds(QStringLiteral("Tapu_Uyg"));
    EXPECT_EQ(records.recordCount(), 2);
    // One field empty: nothing changes.
    screen->ciltEdit()->setText(QStringLiteral("3"));
    screen->sahifeEdit()->setText(QStringLiteral("45"));
    screen->findReference();
    EXPECT_EQ(records.recordCount(), 2);
    // The sira is trimmed to "7", which matches record 2 only.
    screen->siraEdit()->setText(QStringLiteral(" 7 "));
    screen->findReference();
    ASSERT_EQ(records.recordCount(), 1);
    EXPECT_EQ(records.value(QStringLiteral("ID")).toInt(), 2);
    const titles::ApplyResult r = screen->apply();
    EXPECT_EQ(r.outcome, titles::ApplyOutcome::Applied);
    // Lets the close queued by apply take effect before the screen is checked.
    QApplication::processEvents();
    EXPECT_TRUE(!screen || screen->isHidden());
    // Record 2's sira was copied onto parcel 1.
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT SIRA FROM TAPULU WHERE PARSEL_ID = 1")).toString(), QStringLiteral("7"));
    // Closing removed the search's filter.
    EXPECT_EQ(records.recordCount(), 2);
}
