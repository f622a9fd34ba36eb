// "Proje Birleştir" and "Bilgi Kopyala": the controls the user sees and one run of each through its
// button.
#include "support/ProgramScreens.h"
#include "db/Connection.h"
#include "db/Template.h"
#include "app/ScreenRegistry.h"
#include "merge/ProjectMerge.h"
#include "merge/forms/UnitBirlestir.h"
#include "merge/forms/UnitKopyala.h"
#include "support/TemplateProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::merge;

namespace {

TEST(MergeScreens, RegisteredUnderTheirActions)
{
    // Each screen is found in the shared registry under its action name.
    EXPECT_NE(test::sharedProgramScreens().find(QStringLiteral("ProjeBirlestir")), nullptr);
    EXPECT_NE(test::sharedProgramScreens().find(QStringLiteral("KOPYALA")), nullptr);
}

TEST(MergeScreens, BirlestirProposesTheOutputAndMerges)
{
    test::TempHome home;
    AppState state;
    RecordingMessenger messenger(true);
    NullProgress progress;
    // The context bundles the state, a messenger that answers yes, and the progress sink.
    AppContext ctx{state, messenger, progress};
    const QString first = db::project::createProject(home.file(QStringLiteral("a.tkdb")));
    const QString second = db::project::createProject(home.file(QStringLiteral("b.tkdb")));
    {
        db::Connection c(second);
        // One parcel in the second lets the merged file show that the merge took place.
        c.execute(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL) VALUES (5, 6)"));
    }
    TFrmBirlestir form(ctx);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Proje Birleştir"));
    form.kaynakYol()->setText(first);
    // setText does not emit editingFinished, so it is emitted by hand; the form then proposes
    // "birles.tkdb" in the first file's folder.
    emit form.kaynakYol()->editingFinished();
    EXPECT_EQ(form.cikti()->text(), home.file(QStringLiteral("birles.tkdb")));
    form.hedefYol()->setText(second);
    // The click runs the merge, and the messenger accepts its confirmation.
    form.birlestir()->click();
    EXPECT_EQ(messenger.texts().last(), doneMessage()) << messenger.texts().join('\n').toStdString();
    db::Connection out(home.file(QStringLiteral("birles.tkdb")), db::Connection::Mode::ReadOnly);
    EXPECT_EQ(out.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ADA = 5")).toInt(), 1);
}

TEST(MergeScreens, KopyalaCopiesTheTickedBoxes)
{
    // Block 9 holds parcel 1 with nature 3 and one title row, and parcel 2 with nature 1 and no
    // title rows.
    test::TemplateProject p(QStringLiteral("k.tkdb"),
                            QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK) VALUES (1, 9, 1, 3), (2, 9, 2, 1);"
                                           "INSERT INTO TAPULU (PARSEL_ID, SIRA) VALUES (1, 'x');"),
                            test::TemplateProject::Rules::Attached, true);
    TFrmKopyala form(p.ctx);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Bilgi Kopyala"));
    // Every copy item starts unticked.
    for (const auto& n : copyItemNames())
        EXPECT_FALSE(form.box(n.item)->isChecked());
    EXPECT_EQ(form.box(CopyItem::CommissionText)->objectName(), QStringLiteral("kmTut"));
    form.srcAda()->setText(QStringLiteral("9"));
    form.srcParsel()->setText(QStringLiteral("1"));
    form.desAda()->setText(QStringLiteral("9"));
    // With "*" as the destination parcel, parcel 2 of block 9 receives the ticked items.
    form.desParsel()->setText(QStringLiteral("*"));
    form.box(CopyItem::Nature)->setChecked(true);
    form.box(CopyItem::Title)->setChecked(true);
    form.kopyala()->click();
    EXPECT_EQ(p.messenger.texts().last(), copyDoneMessage());
    db::Connection& c = p.dm.Conn();
    // The source's nature 3 replaced parcel 2's nature 1.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NITELIK FROM PARSEL WHERE ID = 2")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 2")).toInt(), 1);
    // The source still has exactly one title row, so the copy did not add to it.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 1")).toInt(), 1);
}

TEST(MergeScreens, KopyalaEnterMovesOn)
{
    test::TemplateProject p(QStringLiteral("k.tkdb"), {});
    TFrmKopyala form(p.ctx);
    // The window must be shown and active before focus and key events reach its fields.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.srcAda()->setFocus();
    // Return in the block field moves focus to the parcel field.
    QTest::keyClick(form.srcAda(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.srcParsel());
}

} // namespace
