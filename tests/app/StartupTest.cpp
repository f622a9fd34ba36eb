// The start-up sequence: fixed order, each object in its own guard, the instance name reported.
#include "app/Registration.h"
#include "app/Startup.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orv;

// The steps join in a shuffled order, yet run reorders them into the sequence's fixed order.
TEST(Startup, StepsRunInTheFixedOrderWhateverOrderTheyJoin)
{
    app::StartupSequence seq;
    QStringList ran;
    for (const char* name : {"FrmTapuSenet", "Eklenti", "FrmDm", "FORM1", "RepUygTapu"}) {
        const QString n = QString::fromUtf8(name);
        // n is captured by value because the loop variable is gone by the time run calls the step;
        // ran is captured by reference so the test can read it afterwards.
        seq.add(n, [&ran, n] { ran << n; });
    }
    RecordingMessenger messenger;
    // run returns the names of the steps that failed, so an empty list means every step ran
    // without throwing; on success the messenger records nothing.
    EXPECT_TRUE(seq.run(messenger).isEmpty());
    EXPECT_EQ(ran, (QStringList{QStringLiteral("FORM1"), QStringLiteral("FrmDm"), QStringLiteral("RepUygTapu"),
                                QStringLiteral("FrmTapuSenet"), QStringLiteral("Eklenti")}));
    EXPECT_TRUE(messenger.entries().empty());
}

// A throwing step is caught on its own, so the steps after it still run: FrmKomisyon runs after
// two failures.
TEST(Startup, FailedCreationNamesTheInstanceAndStartUpGoesOn)
{
    app::StartupSequence seq;
    QStringList ran;
    seq.add(QStringLiteral("FORM1"), [&] { ran << QStringLiteral("FORM1"); });
    // For a std::exception, the error message is the instance name, a newline, then what(); 42
    // below is not a std::exception, so its message is the name alone.
    seq.add(QStringLiteral("FrmDm"), [] { throw std::runtime_error("tesis.tkdb açılamadı"); });
    seq.add(QStringLiteral("RepUygTapu"), [] { throw 42; });
    seq.add(QStringLiteral("FrmKomisyon"), [&] { ran << QStringLiteral("FrmKomisyon"); });

    RecordingMessenger messenger;
    const QStringList failed = seq.run(messenger);
    // Failed names come back in run order, and each one gets one Error entry in the messenger.
    EXPECT_EQ(failed, (QStringList{QStringLiteral("FrmDm"), QStringLiteral("RepUygTapu")}));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("FORM1"), QStringLiteral("FrmKomisyon")}));
    EXPECT_EQ(messenger.texts(RecordingMessenger::Kind::Error),
              (QStringList{QStringLiteral("FrmDm\ntesis.tkdb açılamadı"), QStringLiteral("RepUygTapu")}));
}

// A step taken from a registry receives the StartupEnv given to addRegistered, which carries the
// AppContext and the main window object.
TEST(Startup, RegisteredStepsReceiveTheContext)
{
    bool seen = false;
    app::StartupRegistry registry;
    registry.add(QStringLiteral("QuickRepFen"), [&seen](app::StartupEnv& env) {
        // seen becomes true only if the window pointer arrived and the freshly made AppState has
        // blgUyar set.
        seen = env.mainWindow != nullptr && env.ctx.state.blgUyar;
    });
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    QObject window;
    app::StartupEnv env{ctx, &window};
    app::StartupSequence seq;
    seq.add(QStringLiteral("FORM1"), [] {});
    // addRegistered adds every registry entry bound to env; FORM1, added directly, still comes
    // first in names().
    seq.addRegistered(registry, env);
    EXPECT_EQ(seq.names().first(), QStringLiteral("FORM1"));
    EXPECT_TRUE(seq.names().contains(QStringLiteral("QuickRepFen")));
    // seen is written only while run calls the steps, so checking it before run would fail.
    seq.run(messenger);
    EXPECT_TRUE(seen);
}

// The program's real registry contributes exactly one step, FrmDm, after FORM1. A null window is
// enough here because nothing is run.
TEST(Startup, TheProgramsStepsFollowTheMainWindowInTheirOrder)
{
    app::StartupRegistry registry;
    app::registerAllStartupSteps(registry);
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    app::StartupEnv env{ctx, nullptr};
    app::StartupSequence seq;
    seq.add(QStringLiteral("FORM1"), [] {});
    seq.addRegistered(registry, env);
    EXPECT_EQ(seq.names(), (QStringList{QStringLiteral("FORM1"), QStringLiteral("FrmDm")}));
}

TEST(Startup, ProgramLocaleIsTurkishAndTheDefaultProjectSitsInTheProgramFolder)
{
    // The default is set to English first, so the checks show that applyProgramLocale replaces
    // whatever locale was in force.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    app::applyProgramLocale();
    EXPECT_EQ(QLocale().language(), QLocale::Turkish);
    EXPECT_EQ(QLocale().toString(1.25, 'f', 2), QStringLiteral("1,25"));
    // With the program's date format, 5 March 2004 becomes "05/03/2004": day, month and year with
    // two-digit day and month, separated by slashes.
    EXPECT_EQ(QLocale().toString(QDate(2004, 3, 5), app::programDateFormat()), QStringLiteral("05/03/2004"));
    EXPECT_TRUE(app::defaultProjectPath().endsWith(QStringLiteral("/tesis.tkdb")));
    // The default locale is process-wide, so it is reset to C and later tests in the same run are
    // not affected.
    QLocale::setDefault(QLocale::c());
}
