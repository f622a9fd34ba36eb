// The "Tutanak Raporu" window offscreen: opening refused without parcels, a started text saved,
// the lock refusal, the preview of the front side, the parcel buttons and search, the boxes kept in
// the settings file, the commission text, and the print of the duplex minutes.
#include "app/ProjectSession.h"
#include "common/AppContext.h"
#include "common/AppState.h"
#include "common/IniFile.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/DataModule.h"
#include "gui/ReportPreview.h"
#include "app/ScreenRegistry.h"
#include "minutes/MinutesStore.h"
#include "db/rules/RuleSql.h"
#include "minutes/forms/UnitRepTutanak.h"
#include "minutes/MinutesPages.h"
#include "reports/OutputSink.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// With true it seeds block 101: parcel 1 unlocked with person 2 as headman (MUHTAR), parcel 2
// locked (KILITLI 1), parcel 3 with a stored minutes text, and person 1 owning each; with false
// the seed text is empty.
struct Project : test::TemplateProject {
    explicit Project(bool withParcels)
        : TemplateProject(QStringLiteral("tutanak.tkdb"), withParcels ? QStringLiteral(
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (1, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK'),"
                "(2, 'Hüsnü', 'Muhtaroğlu', 'Cafer', 'ERKEK');"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, EDINIM, KILITLI, MUHTAR) VALUES "
                "(1, 101, 1, 1000, 1, 1, 0, 2), (2, 101, 2, 500, 1, 1, 1, NULL), (3, 101, 3, 700, 1, 1, 0, NULL);"
                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (2, 1, 1), (3, 1, 1);"
                "INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (3, 'Üçüncü parselin metni', 'Üçüncü parselin metni');") : QString())
    {
    }
    // The report registry handed to the windows the tests build from this project.
    const reports::ReportRegistry layouts = test::programReports();
};

} // namespace

TEST(RepTutanak, F8WithoutParcelsIsRefused)
{
    Project p(false);
    const app::ScreenRegistry screens = test::programScreens();
    const app::ScreenOpener* open = screens.find(QStringLiteral("TutanakGor"));
    ASSERT_NE(open, nullptr);
    app::ScreenEnv env{p.ctx};
    (*open)(env);
    // Exactly one message is expected, and it must be the refusal text and nothing else.
    EXPECT_EQ(p.messenger.texts(), QStringList{minutes::TFrmTutanakRep::noParcelMessage()});
}

TEST(RepTutanak, StartsSavesAndPreviewsTheMinutes)
{
    Project p(true);
    // The last argument is the parcel id the window starts on.
    minutes::TFrmTutanakRep w(p.ctx, p.layouts, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tutanak Raporu"));
    // Started from the shipped template of kind "Adına", keywords filled in.
    EXPECT_TRUE(w.editor()->toPlainText().contains(QStringLiteral("Ali Yılmaz"))) << w.editor()->toPlainText().toStdString();
    // No $PARSEL left in the text means the template's keywords were replaced.
    EXPECT_FALSE(w.editor()->toPlainText().contains(QStringLiteral("$PARSEL")));
    ASSERT_TRUE(w.saveText());
    // Saving must leave a stored text for parcel 1, which had none before.
    EXPECT_TRUE(minutes::storedMinutesText(p.dm.Conn(), 1).has_value());
    ASSERT_TRUE(w.showLayout(QStringLiteral("TUTANAK_ON")));
    // The front side of a started minutes text fits on one page.
    EXPECT_EQ(w.preview()->pageCount(), 1);
}

TEST(RepTutanak, LockedParcelKeepsItsText)
{
    Project p(true);
    // Parcel 2 is the locked one, so both saving and clearing must be refused with the lock
    // message and nothing stored.
    minutes::TFrmTutanakRep w(p.ctx, p.layouts, 2);
    EXPECT_FALSE(w.saveText());
    EXPECT_FALSE(w.clearText());
    EXPECT_TRUE(p.messenger.texts().contains(db::rules::lockMessage()));
    EXPECT_FALSE(minutes::storedMinutesText(p.dm.Conn(), 2).has_value());
}

TEST(RepTutanak, ParcelButtonsAndSearchRepeatTheOpeningSteps)
{
    Project p(true);
    minutes::TFrmTutanakRep w(p.ctx, p.layouts, 1);
    // Both panels of the first tab are there.
    QStringList panels;
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        panels << g->title();
    EXPECT_TRUE(panels.contains(QStringLiteral("Tutanak Bilgileri")));
    EXPECT_TRUE(panels.contains(QStringLiteral("Kontrol Bilgileri")));
    struct Step {
        // As the expected parcels below show, 0 goes to the first parcel, 1 to the previous, 2 to
        // the next and 3 to the last.
        int move; // -1: search 101/1
        qint64 parcel;
        const char* text;
    };
    // Traced from parcel 1: last gives 3, previous gives 2, first gives 1, next gives 2, and the
    // search goes back to 1.
    for (const Step& s : {Step{3, 3, "Üçüncü parselin metni"}, Step{1, 2, "Ali Yılmaz"}, Step{0, 1, "Ali Yılmaz"},
                          Step{2, 2, "Ali Yılmaz"}, Step{-1, 1, "Ali Yılmaz"}}) {
        if (s.move < 0)
            w.findParcel(101, 1);
        else
            w.moveParcel(s.move);
        EXPECT_EQ(w.parcelId().toLongLong(), s.parcel) << s.move;
        // Parcel 3 shows its stored text; the others show the text started from the template,
        // which holds the owner's name.
        EXPECT_TRUE(w.editor()->toPlainText().contains(QString::fromUtf8(s.text))) << s.move;
    }
    // A search for a parcel that does not exist keeps the parcel.
    w.findParcel(999, 9);
    EXPECT_EQ(w.parcelId().toLongLong(), 1);
}

TEST(RepTutanak, BoxesFollowAndWriteTheSettingsFile)
{
    Project p(true);
    {
        IniFile ini(settingsFilePath());
        ini.setValue(QStringLiteral("Tutanak"), QStringLiteral("senet"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("TUTANAK"), QStringLiteral("GOREVLI"), QStringLiteral("1"));
        ASSERT_TRUE(ini.save());
    }
    minutes::TFrmTutanakRep w(p.ctx, p.layouts, 1);
    EXPECT_TRUE(w.senetBox()->isChecked());
    EXPECT_TRUE(w.officialsBox()->isChecked());
    EXPECT_FALSE(w.identityBox()->isChecked());
    w.identityBox()->setChecked(true);
    w.senetBox()->setChecked(false);
    // Read right after toggling, with no save call, so each box change must write the file at once
    // as "1" or "0".
    const IniFile ini(settingsFilePath());
    EXPECT_EQ(ini.value(QStringLiteral("TUTANAK"), QStringLiteral("TCKIMLIK")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("TUTANAK"), QStringLiteral("SENET")), QStringLiteral("0"));
    // "Görevli Adlarını Edinme Sebebine Ekle": the headman's name goes under the signature line.
    ASSERT_TRUE(w.saveText());
    const QString saved = minutes::storedMinutesText(p.dm.Conn(), 1).value_or(QString());
    // The officials box is on (GOREVLI 1), so parcel 1's headman, person 2, must follow the
    // signature line in the saved text.
    EXPECT_TRUE(saved.contains(minutes::signatureLine())) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Hüsnü Muhtaroğlu"))) << saved.toStdString();
}

TEST(RepTutanak, CommissionBoxSavesTheCommissionText)
{
    Project p(true);
    minutes::TFrmTutanakRep w(p.ctx, p.layouts, 1);
    const QString minutesText = w.editor()->toPlainText();
    w.commissionBox()->setChecked(true);
    // The box drives the flag in the shared application state as well as showing the second
    // editor.
    EXPECT_TRUE(p.state.commissionMode);
    EXPECT_FALSE(w.commissionEditor()->isHidden());
    w.commissionEditor()->setPlainText(QStringLiteral("Komisyonca yerinde inceleme yapıldı."));
    ASSERT_TRUE(w.saveText());
    // In commission mode saving writes to KOMISYON_T only; the minutes text of parcel 1 stays
    // unstored.
    EXPECT_FALSE(minutes::storedMinutesText(p.dm.Conn(), 1).has_value());
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT KOMISYON FROM KOMISYON_T WHERE PARSEL_ID = 1")).toString(),
              QStringLiteral("Komisyonca yerinde inceleme yapıldı."));
    w.commissionBox()->setChecked(false);
    EXPECT_FALSE(p.state.commissionMode);
    EXPECT_TRUE(w.commissionEditor()->isHidden());
    // Leaving commission mode must bring back the minutes text unchanged.
    EXPECT_EQ(w.editor()->toPlainText(), minutesText);
    // A window opened later starts in the commission mode left behind, with the saved text.
    p.state.commissionMode = true;
    minutes::TFrmTutanakRep again(p.ctx, p.layouts, 1);
    EXPECT_TRUE(again.commissionBox()->isChecked());
    EXPECT_TRUE(again.commissionEditor()->toPlainText().contains(QStringLiteral("Komisyonca yerinde")));
}

TEST(RepTutanak, PrintAllPrintsTheDuplexMinutes)
{
    Project p(true);
    // Parcel 3 has a stored text, so the printed dump must contain it.
    minutes::TFrmTutanakRep w(p.ctx, p.layouts, 3);
    reports::RecordingSink sink;
    w.preview()->setPrintSink(&sink);
    ASSERT_TRUE(w.PrintAllRep(QStringLiteral("RPTUTANAK")));
    ASSERT_EQ(sink.records().size(), 1u);
    // One print job of two pages, front and back, printed long-edge duplex.
    EXPECT_EQ(sink.records()[0].pages, 2);
    EXPECT_EQ(sink.records()[0].duplex, reports::Duplex::LongEdge);
    EXPECT_TRUE(sink.records()[0].dump.contains(QStringLiteral("Üçüncü parselin metni")));
}

TEST(RepTutanak, F9SavesAndClosesTheWholeWindow)
{
    Project p(true);
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    // Parcel 1 is made current before opening; it is parcel 1's text the F9 save must store.
    ASSERT_TRUE(p.dm.Parsel().locate(QStringLiteral("ID"), 1));
    const app::ScreenOpener* open = test::sharedProgramScreens().find(QStringLiteral("TutanakGor"));
    ASSERT_NE(open, nullptr);
    app::ScreenEnv env{p.ctx, nullptr, &area, &test::sharedProgramScreens(), &test::sharedProgramReports()};
    (*open)(env);
    ASSERT_EQ(area.subWindowList().size(), 1);
    QPointer<QMdiSubWindow> sub = area.subWindowList().first();
    QShortcut* f9 = nullptr;
    // Every child shortcut is scanned and the last one bound to F9 is kept.
    for (QShortcut* s : sub->widget()->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F9))
            f9 = s;
    ASSERT_NE(f9, nullptr);
    // Emitting the signal runs the handler without sending a key event to any widget.
    emit f9->activated();
    // Deferred deletes are flushed so a sub-window removed with deleteLater is really gone and the
    // QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(minutes::storedMinutesText(p.dm.Conn(), 1).has_value());
    // The sub-window goes with the screen: no empty grey frame is left behind.
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST(RepTutanak, PreviewOfAnUnsavedTextShowsTheStartedText)
{
    Project p(true);
    minutes::TFrmTutanakRep w(p.ctx, test::sharedProgramReports(), 1);
    // Precondition: nothing stored yet, so the preview has only the started text to show.
    ASSERT_FALSE(minutes::storedMinutesText(p.dm.Conn(), 1).has_value());
    reports::RecordingSink sink;
    w.preview()->setPrintSink(&sink);
    ASSERT_TRUE(w.showLayout(QStringLiteral("TUTANAK_ARKA")));
    EXPECT_EQ(w.preview()->pageCount(), 1);
    w.preview()->print();
    ASSERT_EQ(sink.records().size(), 1u);
    // The back side carries the started text, which names the block and parcel as in "101 ada 1
    // parcel".
    EXPECT_TRUE(sink.records()[0].dump.contains(QStringLiteral("101 ada 1 parsel"))) << sink.records()[0].dump.left(800).toStdString();
    ASSERT_TRUE(w.showLayout(QStringLiteral("TUTANAK_ON")));
    EXPECT_EQ(w.preview()->pageCount(), 1);
    // Previewing both sides must not save the started text.
    EXPECT_FALSE(minutes::storedMinutesText(p.dm.Conn(), 1).has_value());
}

TEST(RepTutanak, PdfIsProposedBesideTheProjectWithBlockAndParcel)
{
    Project p(true);
    minutes::TFrmTutanakRep w(p.ctx, test::sharedProgramReports(), 3);
    // The proposed PDF goes in the project file's folder and is named from block and parcel:
    // parcel 3 of block 101 gives tutanak_101_3.pdf.
    EXPECT_EQ(w.preview()->suggestedPdfPath(), QFileInfo(p.path).dir().filePath(QStringLiteral("tutanak_101_3.pdf")));
}
