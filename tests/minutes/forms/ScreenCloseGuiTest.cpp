// Closing a screen and F2 with edits still pending, offscreen: the minutes screen in an MDI area
// asks before its window goes ("Evet" saves, "Hayır" cancels, "İptal" keeps it open), and a value
// typed into a grid cell that is still open is saved by F2 and by closing.
#include "support/ProgramScreens.h"
#include "common/AppContext.h"
#include "common/Choice.h"
#include "db/DataModule.h"
#include "app/forms/DataScreens.h"
#include "gui/DatasetGrid.h"
#include "gui/ScreenClose.h"
#include "app/ScreenRegistry.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// The minutes screen opened from its menu action into an MDI area, with a messenger that answers
// the three-way question from a script.
struct OpenScreen {
    test::TemplateProject project{QStringLiteral("kapat.tkdb"),
                                  QStringLiteral("DELETE FROM PARSEL; INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM) "
                                                 "VALUES (1, 101, 1, 1000), (2, 101, 2, 20);"),
                                  test::TemplateProject::Rules::Attached};
    RecordingChoiceMessenger messenger;
    AppContext ctx{project.state, messenger, project.progress, &project.dm};
    QMdiArea area;
    app::ScreenEnv env{ctx, nullptr, &area};
    QPointer<QMdiSubWindow> sub;

    OpenScreen()
    {
        area.resize(1200, 800);
        area.show();
        EXPECT_TRUE(project.dm.Parsel().locate(QStringLiteral("ID"), 1));
        const app::ScreenOpener* open = test::sharedProgramScreens().find(QStringLiteral("TutanakGir"));
        EXPECT_NE(open, nullptr);
        if (open)
            (*open)(env);
        if (!area.subWindowList().isEmpty())
            sub = area.subWindowList().first();
        messenger.clear();
    }
    QVariant stored(const char* sql) { return project.dm.Conn().scalar(QString::fromUtf8(sql)); }
    bool closeWindow()
    {
        const bool closed = sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
    // Opens the editor of the first cell of the rights grid on a new row and types into it.
    QWidget* typeIntoNewRightsRow(const QString& text)
    {
        auto* grid = sub->widget()->findChild<gui::DatasetGrid*>(QStringLiteral("HaklarGrid"));
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return nullptr;
        db::Dataset* haklar = project.dm.dataset(QStringLiteral("Haklar"));
        EXPECT_TRUE(haklar->append());
        QTableView* view = grid->view();
        const QModelIndex cell = view->model()->index(haklar->currentRow(), 0);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        EXPECT_NE(editor, nullptr);
        if (editor)
            editor->setText(text);
        return editor;
    }
};

} // namespace

TEST(ScreenClose, PendingEditsAskBeforeTheWindowCloses)
{
    const struct {
        Choice choice;
        bool closes;
        const char* pafta; // stored afterwards
        bool pending;      // the edit still pending afterwards
    } cases[] = {{Choice::Yes, true, "K1", false}, {Choice::No, true, "", false}, {Choice::Cancel, false, "", true}};
    for (const auto& c : cases) {
        OpenScreen s;
        ASSERT_TRUE(s.sub);
        s.project.dm.Parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("K1"));
        s.messenger.queueChoices({c.choice});
        EXPECT_EQ(s.closeWindow(), c.closes) << int(c.choice);
        EXPECT_EQ(s.messenger.choiceQuestions(), QStringList{gui::pendingEditsQuestion()}) << int(c.choice);
        EXPECT_EQ(s.stored("SELECT COALESCE(PAFTA, '') FROM PARSEL WHERE ID = 1").toString(), QString::fromUtf8(c.pafta));
        EXPECT_EQ(s.project.dm.Parsel().isEditing(), c.pending) << int(c.choice);
        EXPECT_EQ(s.sub.isNull(), c.closes) << int(c.choice);
    }
    // Nothing pending: the window closes without a question.
    OpenScreen s;
    ASSERT_TRUE(s.sub);
    EXPECT_TRUE(s.closeWindow());
    EXPECT_TRUE(s.messenger.choiceQuestions().isEmpty());
    EXPECT_TRUE(s.messenger.texts().isEmpty());
}

TEST(ScreenClose, F2SavesTheValueOfAnOpenGridCell)
{
    OpenScreen s;
    ASSERT_TRUE(s.sub);
    ASSERT_NE(s.typeIntoNewRightsRow(QStringLiteral("Yeni şerh")), nullptr);
    app::saveAll(s.env); // F2
    EXPECT_EQ(s.stored("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1 AND SERH = 'Yeni şerh'").toInt(), 1);
    EXPECT_FALSE(s.project.dm.hasPendingEdits());
}

TEST(ScreenClose, ClosingSavesTheValueOfAnOpenGridCellWhenAskedTo)
{
    OpenScreen s;
    ASSERT_TRUE(s.sub);
    ASSERT_NE(s.typeIntoNewRightsRow(QStringLiteral("Kapanırken")), nullptr);
    s.messenger.queueChoices({Choice::Yes});
    EXPECT_TRUE(s.closeWindow());
    EXPECT_EQ(s.stored("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1 AND SERH = 'Kapanırken'").toInt(), 1);
}
