// The "Tutanak Raporu" window offscreen: opening refused without parcels, a started text saved,
// the lock refusal, and the preview of the front side.
#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/UnitDM.h"
#include "gui/ReportPreview.h"
#include "gui/ScreenRegistry.h"
#include "minutes/MinutesStore.h"
#include "db/rules/RuleSql.h"
#include "minutes/forms/UnitRepTutanak.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Fixture for the minutes report window. It copies the shipped Tesis.tkdb into a temporary home,
// can add parcels, and prepares the data module through the context. ctx is built from state,
// messenger and progress, so those members must stay declared above it.
struct Project {
    test::TempHome home;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    db::TFrmDm dm;

    explicit Project(bool withParcels)
    {
        const QString path = home.file(QStringLiteral("tutanak.tkdb"));
        QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
        // The owner write bit is added so the copied project can be written to even when the
        // source file is read-only.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        // Parcel 1 is unlocked (KILITLI 0) and parcel 2 is locked (KILITLI 1). Person 1 owns both,
        // so a test can save on parcel 1 and meet the lock refusal on parcel 2.
        if (withParcels) {
            // This connection goes out of scope at the end of the block, after the inserts and
            // before prepareDataModule opens the same file.
            db::Connection c(path);
            c.execScript(QStringLiteral(
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (1, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK');"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, EDINIM, KILITLI) VALUES "
                "(1, 101, 1, 1000, 1, 1, 0), (2, 101, 2, 500, 1, 1, 1);"
                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (2, 1, 1);"));
        }
        ctx.dm = &dm;
        EXPECT_TRUE(app::prepareDataModule(dm, path, ctx)) << messenger.texts().join('\n').toStdString();
        // The messages from preparation are cleared, so each test checks only the messages its own
        // steps produced.
        messenger.clear();
    }
};

} // namespace

TEST(RepTutanak, F8WithoutParcelsIsRefused)
{
    Project p(false);
    // The F8 screen is found by its action name in the global registry; it is not built directly.
    const gui::ScreenOpener* open = gui::ScreenRegistry::instance().find(QStringLiteral("TutanakGor"));
    ASSERT_NE(open, nullptr);
    gui::ScreenEnv env{p.ctx};
    (*open)(env);
    // With no parcels, exactly one message is recorded: the window's no-parcel text.
    EXPECT_EQ(p.messenger.texts(), QStringList{minutes::TFrmTutanakRep::noParcelMessage()});
}

TEST(RepTutanak, StartsSavesAndPreviewsTheMinutes)
{
    Project p(true);
    minutes::TFrmTutanakRep w(p.ctx, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tutanak Raporu"));
    // Started from the shipped template of kind "Adına", keywords filled in.
    EXPECT_TRUE(w.editor()->toPlainText().contains(QStringLiteral("Ali Yılmaz"))) << w.editor()->toPlainText().toStdString();
    EXPECT_FALSE(w.editor()->toPlainText().contains(QStringLiteral("$PARSEL")));
    ASSERT_TRUE(w.saveText());
    EXPECT_TRUE(minutes::storedMinutesText(p.dm.Conn(), 1).has_value());
    // TUTANAK_ON is the front-side layout; the preview must render it as one page.
    ASSERT_TRUE(w.showLayout(QStringLiteral("TUTANAK_ON")));
    EXPECT_EQ(w.preview()->pageCount(), 1);
}

TEST(RepTutanak, LockedParcelKeepsItsText)
{
    Project p(true);
    // Parcel 2 is locked, so both saving and clearing must fail, the lock message must appear, and
    // no text may be stored.
    minutes::TFrmTutanakRep w(p.ctx, 2);
    EXPECT_FALSE(w.saveText());
    EXPECT_FALSE(w.clearText());
    EXPECT_TRUE(p.messenger.texts().contains(db::rules::lockMessage()));
    EXPECT_FALSE(minutes::storedMinutesText(p.dm.Conn(), 2).has_value());
}
