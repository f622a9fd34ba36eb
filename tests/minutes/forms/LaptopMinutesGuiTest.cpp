// The minutes screen on a laptop's 1280×800 screen: it opens inside the main window's area with
// its navigator in sight, and its place is kept in the settings file.
#include "common/IniFile.h"
#include "gui/DbNavigator.h"
#include "app/forms/MdiChild.h"
#include "minutes/forms/UnitTutanakPage.h"
#include "support/TemplateProject.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// The minutes screen in an MDI area of the size the main window gives it on a 1280×800 screen.
struct LaptopArea {
    // The area is a member held by value, so it outlives every sub-window the tests open into it
    // and takes them down with it at the end of each test.
    QMdiArea area;
    LaptopArea()
    {
        area.resize(1280, 700);
        area.show();
        // Events are run after show so the viewport has its final size before any sub-window is
        // placed in it.
        QApplication::processEvents();
    }
    QMdiSubWindow* openMinutes(test::TemplateProject& p)
    {
        // The environment names this area as the place to open into; its middle member is left
        // null.
        app::ScreenEnv env{p.ctx, nullptr, &area};
        // The page is created with new and not deleted here; the test keeps only the returned
        // sub-window pointer.
        QMdiSubWindow* sub = app::showMdiChild(env, new minutes::TFrmTutanakPage(p.ctx));
        // Running events before returning lets the sub-window settle its geometry before the
        // caller reads it.
        QApplication::processEvents();
        return sub;
    }
};

} // namespace

TEST(LaptopScreen, MinutesScreenOpensInsideTheAreaWithItsNavigatorInSight)
{
    test::TemplateProject p(QStringLiteral("sigma.tkdb"),
                            QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1);"),
                            test::TemplateProject::Rules::Attached);
    LaptopArea l;
    QMdiSubWindow* sub = l.openMinutes(p);
    ASSERT_NE(sub, nullptr);
    // The viewport's own rect is used because sub-window geometry is given in viewport
    // coordinates, starting at 0,0.
    const QRect area = l.area.viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << "x" << sub->geometry().height() << " in "
                                                << area.width() << "x" << area.height();
    // Only navigators that would be shown inside the sub-window are checked; hidden ones may sit
    // anywhere.
    for (auto* nav : sub->findChildren<gui::DbNavigator*>()) {
        if (!nav->isVisibleTo(sub))
            continue;
        const QRect inSub(nav->mapTo(sub, QPoint(0, 0)), nav->size());
        // QRect::bottom() is top + height − 1, so a navigator whose last row is the window's last
        // row still passes.
        EXPECT_LE(inSub.bottom(), sub->height()) << "navigator below the window's edge";
    }
    sub->close();
}

TEST(LaptopScreen, WindowPlacesAreKeptInTheSettingsFile)
{
    test::TemplateProject p(QStringLiteral("sigma.tkdb"),
                            QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1);"),
                            test::TemplateProject::Rules::Attached);
    LaptopArea l;
    QMdiSubWindow* sub = l.openMinutes(p);
    ASSERT_NE(sub, nullptr);
    sub->setGeometry(QRect(20, 10, 900, 600));
    // The geometry is read back instead of reusing the requested rect, so the later checks compare
    // with what the window actually took.
    const QRect kept = sub->geometry();
    sub->close();
    QApplication::processEvents();
    // Closing is what writes the place: under section PENCERELER, key FrmTutanakPage, as
    // "x,y,w,h", e.g. "20,10,900,600".
    const QString saved = IniFile(settingsFilePath()).value(QStringLiteral("PENCERELER"), QStringLiteral("FrmTutanakPage"));
    EXPECT_EQ(saved, QStringLiteral("%1,%2,%3,%4").arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height()));
    // Opening a second time into the same area must restore the saved rect exactly.
    QMdiSubWindow* again = l.openMinutes(p);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->geometry(), kept);
    again->close();
}

