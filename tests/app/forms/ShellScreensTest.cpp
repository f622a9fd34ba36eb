// The shell's own screens and ports: progress panel, message boxes, skins at start, documents,
// "Hakkında", date editors and the screenshot switch.
#include "app/Skins.h"
#include "app/TestFiles.h"
#include "app/Startup.h"
#include "app/forms/UnitAbout.h"
#include "app/forms/UnitDokuman.h"
#include "app/forms/UnitMain.h"
#include "common/IniFile.h"
#include "app/forms/DateEditFormat.h"
#include "gui/GuiMessenger.h"
#include "gui/GuiProgress.h"
#include "gui/ProgressPanel.h"
#include "support/TestSupport.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv;
using test::writeFile;

namespace {

// The texts are sorted because QMessageBox orders buttons according to the platform style.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList out;
    for (QAbstractButton* b : box->buttons())
        out << b->text();
    out.sort();
    return out;
}

struct Context {
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
};

} // namespace

TEST(ProgressPanel, ShowsLabelAndGaugeInTheMiddleAndHidesWhenDone)
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    // The panel is a hidden child of the window until a task starts. Its label and gauge carry
    // fixed object names, and the gauge shows no text.
    auto* panel = new gui::ProgressPanel(&window);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->objectName(), QStringLiteral("PnlSayac"));
    EXPECT_EQ(panel->label()->objectName(), QStringLiteral("SycLbl"));
    EXPECT_EQ(panel->gauge()->objectName(), QStringLiteral("Sayac"));
    EXPECT_FALSE(panel->gauge()->isTextVisible());

    gui::GuiProgress progress(panel);
    progress.start(QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"), 199);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->label()->text(), QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"));
    EXPECT_EQ(panel->gauge()->maximum(), 199);
    // The panel's centre equals the centre of the window's own rectangle.
    EXPECT_EQ(panel->geometry().center(), window.rect().center()) ;
    for (int i = 0; i < 50; ++i)
        progress.step();
    // Each step() adds one, so fifty calls give 50 both in the counter and on the gauge.
    EXPECT_EQ(progress.value(), 50);
    EXPECT_EQ(panel->gauge()->value(), 50);
    progress.setValue(500); // more rows than announced never break the gauge
    EXPECT_EQ(panel->gauge()->value(), 199);
    progress.finish();
    EXPECT_FALSE(panel->isVisible());

    // After the window shrinks to 600×400, the next start centres the panel again; a maximum of 0
    // is accepted.
    window.resize(600, 400);
    progress.start(QStringLiteral("x"), 0);
    EXPECT_EQ(panel->geometry().center(), window.rect().center());
    progress.finish();
}

TEST(ProgressPanel, WithoutAPanelProgressCountsSilently)
{
    gui::GuiProgress progress;
    progress.start(QStringLiteral("x"), 10);
    // Without a panel the counter still advances: step(3) adds three.
    progress.step(3);
    EXPECT_EQ(progress.value(), 3);
    progress.finish();
}

TEST(GuiMessenger, BoxesHaveTurkishButtonsAndAskAnswersWhatWasClicked)
{
    gui::GuiMessenger m;
    // The create functions hand back boxes that the caller owns, so unique_ptr deletes them.
    std::unique_ptr<QMessageBox> q(m.createQuestionBox(QStringLiteral("Silinsin mi?")));
    EXPECT_EQ(buttonTexts(q.get()), (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    std::unique_ptr<QMessageBox> i(m.createMessageBox(QMessageBox::Information, QStringLiteral("Bitti")));
    EXPECT_EQ(buttonTexts(i.get()), QStringList{QStringLiteral("Tamam")});

    // ask runs a modal box. The zero-delay timer fires inside that box's event loop and clicks the
    // button whose text matches. Clicking Evet makes ask return true; clicking Hayır makes it
    // false.
    for (const auto& [button, expected] : {std::pair{"Hayır", false}, std::pair{"Evet", true}}) {
        const QString text = QString::fromUtf8(button);
        QTimer::singleShot(0, [text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == text)
                    b->click();
        });
        EXPECT_EQ(m.ask(QStringLiteral("Devam edilsin mi?")), expected) << button;
    }
}

// Building TForm1 loads the configured skin into the application-wide style sheet, and with
// nothing configured that is Ampix2.skn. Each block builds a fresh form to stand for a new start.
TEST(Skin, TheConfiguredSkinIsLoadedWhenTheMainWindowIsCreated)
{
    test::TempHome home;
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("tema/Ampix2.skn")), "QMenuBar { color: #123456; }"));
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("tema/Gece.skn")), "QMenuBar { color: #654321; }"));
    Context c;
    {
        const app::ScreenRegistry screens = test::programScreens();
        const reports::ReportRegistry layouts = test::programReports();
        app::TForm1 form(c.ctx, screens, layouts);
        EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QMenuBar { color: #123456; }"));
        // "Tema Seç" without the dialog: choose, then the next start loads the same skin.
        const auto choice = app::chooseSkin(home.file(QStringLiteral("tema/Gece.skn")));
        ASSERT_TRUE(choice.ok);
    }
    // The choice made inside the first block is already in the settings file once that form is
    // gone.
    EXPECT_EQ(IniFile(settingsFilePath()).value(QStringLiteral("Tema"), QStringLiteral("FileName")),
              QStringLiteral("Gece.skn"));
    {
        const app::ScreenRegistry screens = test::programScreens();
        const reports::ReportRegistry layouts = test::programReports();
        app::TForm1 form(c.ctx, screens, layouts);
        EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QMenuBar { color: #654321; }"));
    }
    // The chosen skin's file is deleted. The next form clears the application style sheet instead
    // of keeping the previous one.
    QFile::remove(home.file(QStringLiteral("tema/Gece.skn")));
    {
        const app::ScreenRegistry screens = test::programScreens();
        const reports::ReportRegistry layouts = test::programReports();
        app::TForm1 form(c.ctx, screens, layouts); // a missing skin leaves the default look
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }
}

TEST(Documents, HelpLoadsAndAMissingDocumentLeavesAnEmptyWindow)
{
    test::TempHome home;
    Context c;
    const app::ScreenRegistry screens = test::programScreens();
    const reports::ReportRegistry layouts = test::programReports();
    app::TForm1 form(c.ctx, screens, layouts);

    // With no mevzuat folder, the action still opens one child window holding an empty TFrmDokuman
    // with its Geri and Ileri buttons.
    form.action(QStringLiteral("MevzuatDoc"))->trigger(); // no mevzuat/ folder
    ASSERT_EQ(form.mdiArea()->subWindowList().size(), 1);
    auto* empty = qobject_cast<app::TFrmDokuman*>(form.mdiArea()->subWindowList().first()->widget());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Dokümanlar"));
    EXPECT_TRUE(empty->browser()->toPlainText().isEmpty());
    EXPECT_NE(empty->findChild<QPushButton*>(QStringLiteral("Geri")), nullptr);
    // The button's object name is Ileri, while its visible text is İleri.
    EXPECT_EQ(empty->findChild<QPushButton*>(QStringLiteral("Ileri"))->text(), QStringLiteral("İleri"));
    empty->findChild<QPushButton*>(QStringLiteral("Geri"))->click(); // nothing to go back to: no harm

    // The shipped help page is copied into the temporary home, where the Yardim action reads it.
    // The new window becomes active as the second child.
    QFile::copy(test::sourcePath(QStringLiteral("data/program/help.htm")), home.file(QStringLiteral("help.htm")));
    form.action(QStringLiteral("Yardim"))->trigger();
    ASSERT_EQ(form.mdiArea()->subWindowList().size(), 2);
    auto* help = qobject_cast<app::TFrmDokuman*>(form.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(help, nullptr);
    const QString text = help->browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Tesis Kadastrosu"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("orvanta-cli")));
    EXPECT_TRUE(text.contains(QStringLiteral("Belgesiz 100 Dönümü Geçince Uyar")));

    // Going forward with no next page shows the same page again.
    help->findChild<QPushButton*>(QStringLiteral("Ileri"))->click();
    EXPECT_EQ(help->browser()->toPlainText(), text);
}

TEST(About, ShowsTheProgramNameAndCloses)
{
    app::TFrmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Hakkında"));
    // The about dialog is modal and has a ProgramName label; clicking Kapat hides it.
    EXPECT_TRUE(about.isModal());
    auto* name = about.findChild<QLabel*>(QStringLiteral("ProgramName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Orvanta"));
    auto* close = about.findChild<QPushButton*>(QStringLiteral("Kapat"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Kapat"));
    about.show();
    close->click();
    EXPECT_FALSE(about.isVisible());
}

TEST(Dates, DateEditorsShowDayMonthYearWithSlashes)
{
    app::applyProgramLocale();
    // After installProgramDateFormat, a QDateEdit that does not set its own format shows dates in
    // the program's day/month/year form.
    app::installProgramDateFormat(*qApp);
    QDateEdit edit(QDate(2004, 3, 5));
    edit.show();
    EXPECT_EQ(edit.displayFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(edit.text(), QStringLiteral("05/03/2004"));
    QDateEdit own(QDate(2004, 3, 5));
    own.setDisplayFormat(QStringLiteral("yyyy"));
    own.show();
    // A format that a screen sets itself is not overridden once the editor is shown.
    EXPECT_EQ(own.displayFormat(), QStringLiteral("yyyy")); // a screen's own choice stands
    // The default locale is reset so later tests see the C locale again.
    QLocale::setDefault(QLocale::c());
}

// Each case runs the orvanta program as its own process with --screenshot and a file path. A valid
// run exits with 0 and writes a 1280×800 PNG; an unknown action, menu or option exits with 2 and
// writes no picture.
TEST(Screenshot, SavesAPictureOfTheMainWindowAndOfAnOpenedScreen)
{
    test::TempHome home;
    QDir().mkpath(home.file(QStringLiteral("tema")));
    // The shipped Ampix2 skin is placed in the temporary home's tema folder, so the pictures are
    // taken with that skin.
    QFile::copy(test::sourcePath(QStringLiteral("data/program/tema/Ampix2.skn")), home.file(QStringLiteral("tema/Ampix2.skn")));
    struct Case {
        QStringList extra;
        int exitCode;
        bool picture;
    } cases[] = {
        {{}, 0, true},
        {{QStringLiteral("--open"), QStringLiteral("About")}, 0, true},
        {{QStringLiteral("--open"), QStringLiteral("YokBoyleEylem")}, 2, false},
        {{QStringLiteral("--menu"), QStringLiteral("Kayıt İşlemleri")}, 0, true},
        {{QStringLiteral("--menu"), QStringLiteral("YokBoyleMenu")}, 2, false},
        {{QStringLiteral("--bilinmeyen")}, 2, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name, so a picture left by an earlier case cannot satisfy a
        // later check.
        const QString png = home.file(QStringLiteral("resim%1.png").arg(n++));
        QProcess p;
        p.setProgram(test::binPath(QStringLiteral("orvanta")));
        p.setArguments(QStringList{QStringLiteral("--screenshot"), png} + c.extra);
        p.start();
        // The process gets up to sixty seconds; the child's standard error is added to the message
        // when the exit code differs.
        ASSERT_TRUE(p.waitForFinished(60000));
        const std::string label = c.extra.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << label;
        EXPECT_EQ(p.exitCode(), c.exitCode) << label << p.readAllStandardError().toStdString();
        const QImage image(png);
        // QImage is null when the file is missing or unreadable, so this checks whether a picture
        // was written.
        EXPECT_EQ(!image.isNull(), c.picture) << label;
        if (c.picture) {
            EXPECT_EQ(image.size(), QSize(1280, 800)) << label;
        }
    }
}
