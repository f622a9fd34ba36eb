/*
 * Tests the data-entry screen openers against a real project file. The fixture builds the schema
 * with one KISI row in a temporary folder, closes that connection, connects a TFrmDm data module
 * to the same file and puts it into the AppContext. Tests then look up openers by action name in
 * the program's ScreenRegistry and call them with a ScreenEnv. The person dialog test types into
 * the dialog, saves through the Kaydet opener, closes the dialog, and checks the dataset state,
 * the table's row count and the pick list.
 */
#include "common/AppContext.h"
#include "db/Schema.h"
#include "db/DataModule.h"
#include "app/forms/DataScreens.h"
#include "gui/RecordViewDialog.h"
#include "app/ScreenRegistry.h"
#include "support/ProgramScreens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::app;
using namespace orv::gui;

namespace {

class DataScreensFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("p.tkdb"));
        {
            // The connection lives only inside this block, so it is destroyed before dm connects
            // to the same file.
            db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
            db::schema::createSchema(c);
            c.execScript(QStringLiteral("INSERT INTO KISI (AD, SOYAD) VALUES ('Ali', 'Kaya');"));
        }
        dm.connectTo(path);
        // openAll returns the names of datasets that failed to open, so an empty list means all of
        // them opened.
        ASSERT_EQ(dm.openAll(), QStringList());
        // Openers reach the database only through ctx.dm; NoProjectIsSaidPlainly clears it to
        // check the no-project path.
        ctx.dm = &dm;
    }

    // The opener shows the dialog as a top-level widget, so the dialog is found by scanning the
    // visible top-level widgets; this returns null when none is shown.
    RecordViewDialog* openPersonDialog()
    {
        const ScreenOpener* open = screens.find(QStringLiteral("KisiGirRv"));
        EXPECT_NE(open, nullptr);
        (*open)(env);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<RecordViewDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    QTemporaryDir dir;
    db::TFrmDm dm;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    // Declaration order matters: ctx takes references to the three members above it, and env takes
    // ctx and screens, so both must come after what they use.
    AppContext ctx{state, messenger, progress};
    const ScreenRegistry screens = test::programScreens();
    ScreenEnv env{ctx, nullptr, nullptr, &screens};
};

TEST_F(DataScreensFixture, OpenersAreRegistered)
{
    for (const char* action : {"KisiGirRv", "Kisi", "PayGir", "Kaydet", "Iptal"})
        EXPECT_NE(screens.find(QString::fromUtf8(action)), nullptr) << action;
}

TEST_F(DataScreensFixture, F5OpensThePersonDialogOnANewRecordAndRefreshesThePickList)
{
    RecordViewDialog* dlg = openPersonDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Kişi Bilgileri Girişi"));
    // F5's opener starts a new record, so Kisi is in Insert state before anything is typed.
    EXPECT_EQ(dm.Kisi().state(), db::DatasetState::Insert);
    auto* ad = qobject_cast<QLineEdit*>(dlg->editorFor(QStringLiteral("AD")));
    ASSERT_NE(ad, nullptr);
    // The name is typed as key events into the AD editor, so the value reaches the dataset through
    // the widget just as it would for a user.
    for (const QChar c : QStringLiteral("Veli")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ad, &press);
    }
    // F2 in the person dialog saves and goes on with a fresh person.
    (*screens.find(QStringLiteral("Kaydet")))(env);
    // Pending events are processed so that the save and the switch to a fresh record have settled
    // before the checks.
    QApplication::processEvents();
    EXPECT_EQ(dm.Kisi().state(), db::DatasetState::Insert);
    EXPECT_FALSE(dm.Kisi().isModified());
    EXPECT_TRUE(ad->text().isEmpty());
    // Closing the dialog leaves insert mode without storing the empty fresh record, so KISI holds
    // two rows: Ali and the saved Veli.
    dlg->close();
    QApplication::processEvents();
    EXPECT_EQ(dm.Kisi().state(), db::DatasetState::Browse);
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 2);
    // The KisiSec pick list is refreshed as well, so it shows both people.
    EXPECT_EQ(dm.KisiSec().recordCount(), 2);
}

// With no record being edited, saving and cancelling change nothing and show no message.
TEST_F(DataScreensFixture, SaveAndCancelWithNothingPendingDoNothing)
{
    (*screens.find(QStringLiteral("Kaydet")))(env);
    (*screens.find(QStringLiteral("Iptal")))(env);
    EXPECT_FALSE(dm.hasPendingEdits());
    EXPECT_TRUE(messenger.entries().empty());
}

// Without a data module the opener shows exactly one message instead of opening the dialog.
TEST_F(DataScreensFixture, NoProjectIsSaidPlainly)
{
    ctx.dm = nullptr;
    (*screens.find(QStringLiteral("KisiGirRv")))(env);
    ASSERT_EQ(messenger.entries().size(), 1u);
    EXPECT_EQ(messenger.entries().front().text, QStringLiteral("Açık bir proje yok."));
}

} // namespace
