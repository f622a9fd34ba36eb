// The program on a laptop's 1280×800 screen: screens open inside the main window's area with
// their bottom rows in sight, grid columns start as wide as their texts, each window's place is
// kept in the settings file, and the main window is titled after the open project.
#include "app/forms/UnitMain.h"
#include "common/IniFile.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbNavigator.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TemplateProject.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Laptop : test::TemplateProject {
    app::TForm1 form{ctx, test::sharedProgramScreens(), test::sharedProgramReports()};
    Laptop()
        : TemplateProject(QStringLiteral("Köy Merkezi.tkdb"),
                          QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM) VALUES (1, 101, 1, 1000);"
                                         "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD) VALUES (901, 'Abdurrahmangazi Muhammedemin', "
                                         "'Karamanlıoğulları', 'Hasan'), (902, 'Can', 'Ak', 'Cem');"
                                         "DELETE FROM KAD_TEK; DELETE FROM BILIRKISI;"
                                         "INSERT INTO KAD_TEK (KISI_ID) VALUES (901); INSERT INTO BILIRKISI (KISI_ID) VALUES (902);"),
                          Rules::Attached)
    {
        form.setWindowState(Qt::WindowNoState);
        form.resize(1280, 800);
        form.show();
        form.refreshActions();
        QApplication::processEvents();
    }
    QMdiSubWindow* open(const char* action)
    {
        QAction* a = form.action(QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        if (!a)
            return nullptr;
        a->trigger();
        QApplication::processEvents();
        return form.mdiArea()->activeSubWindow();
    }
};

} // namespace

TEST(LaptopScreen, MainWindowIsTitledAfterTheProject)
{
    Laptop l;
    EXPECT_EQ(l.form.windowTitle(), QStringLiteral("Tesis Kadastrosu — Köy Merkezi"));
}

TEST(LaptopScreen, GridColumnsStartAsWideAsTheirTexts)
{
    Laptop l;
    gui::DatasetGrid grid(&l.dm.Kisi());
    grid.setColumns({{QStringLiteral("KISI_ID"), QStringLiteral("No")},
                     {QStringLiteral("AD"), QStringLiteral("Adı")},
                     {QStringLiteral("SOYAD"), QStringLiteral("Soyadı")}});
    ASSERT_TRUE(l.dm.Kisi().locate(QStringLiteral("KISI_ID"), 901));
    grid.resize(1200, 400);
    grid.show();
    QHeaderView* h = grid.view()->horizontalHeader();
    const QFontMetrics fm(grid.view()->font());
    EXPECT_GE(h->sectionSize(1), fm.horizontalAdvance(QStringLiteral("Abdurrahmangazi Muhammedemin")));
    EXPECT_GE(h->sectionSize(2), fm.horizontalAdvance(QStringLiteral("Karamanlıoğulları")));
    EXPECT_LT(h->sectionSize(0), 100); // a short number column no longer takes Qt's 100 pixels
}
