// Work run in a child process: its reports reach the parent, and its crash, runaway or hang
// becomes an outcome the parent can report.
#include "common/ChildRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using orv::ChildLimits;
using orv::ChildOutcome;
using orv::NullProgress;
using orv::RecordingMessenger;

namespace {

// Runs a shell script as the child process, so each test can write the child's report lines
// directly.
ChildOutcome shell(const QString& script, const ChildLimits& limits, RecordingMessenger& m, NullProgress& p)
{
    return orv::runChild(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, limits, m, p);
}

} // namespace

TEST(ChildRun, ReportsOfTheChildReachTheParent)
{
    RecordingMessenger m;
    NullProgress p;
    // Report lines are tab-separated, and their first field is M, P or R. The shell prints
    // iki\nsatır with a literal backslash-n, which the parent turns back into a line break. The
    // line without tabs is skipped, and the run still succeeds.
    const auto o = shell(QStringLiteral("printf 'M\\twarning\\tiki\\\\nsatır\\nP\\tstart\\t7\\tOkunuyor\\nP\\tvalue\\t3\\n"
                                        "R\\ttable\\tDateTest\\nR\\trows\\t6\\nçöp satırı\\nM\\terror\\tson'"),
                         {}, m, p);
    EXPECT_TRUE(o.succeeded());
    EXPECT_EQ(m.texts(RecordingMessenger::Kind::Warning), QStringList{QStringLiteral("iki\nsatır")});
    // A last line without its line break still counts.
    EXPECT_EQ(m.texts(RecordingMessenger::Kind::Error), QStringList{QStringLiteral("son")});
    EXPECT_EQ(p.maximum(), 7);
    EXPECT_EQ(p.value(), 3);
    EXPECT_EQ(p.label(), QStringLiteral("Okunuyor"));
    EXPECT_FALSE(p.active()) << "the parent closes a progress display the child left open";
    // R lines become name/value pairs in the order they arrive.
    ASSERT_EQ(o.results.size(), 2);
    EXPECT_EQ(o.results[0], qMakePair(QStringLiteral("table"), QStringLiteral("DateTest")));
    EXPECT_EQ(o.results[1], qMakePair(QStringLiteral("rows"), QStringLiteral("6")));
}

TEST(ChildRun, ReporterWritesWhatTheParentReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rapor.txt"));
    {
        FILE* f = std::fopen(QFile::encodeName(path).constData(), "w");
        ASSERT_TRUE(f);
        // The reporter writes to a file, and /bin/cat replays it to the parent, so tabs,
        // backslashes, quotes and line breaks must survive the round trip.
        orv::ChildReporter r(f);
        r.start(QStringLiteral("Aktarılıyor"), 10);
        r.setValue(4);
        r.error(QStringLiteral("Eski proje dosyası bozuk: A\tB, \\ \"x\"\nikinci"));
        r.result(QStringLiteral("table"), QStringLiteral("Şğİ"));
        // Written to a plain file, ask gets no answer and returns false.
        EXPECT_FALSE(r.ask(QStringLiteral("Sürsün mü?")));
        r.finish();
        std::fclose(f);
    }
    RecordingMessenger m;
    NullProgress p;
    const auto o = orv::runChild(QStringLiteral("/bin/cat"), {path}, {}, m, p);
    EXPECT_TRUE(o.succeeded());
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Eski proje dosyası bozuk: A\tB, \\ \"x\"\nikinci")});
    EXPECT_EQ(p.maximum(), 10);
    EXPECT_EQ(p.value(), 4);
    ASSERT_EQ(o.results.size(), 1);
    EXPECT_EQ(o.results[0].second, QStringLiteral("Şğİ"));
}

TEST(ChildRun, FaultsOfTheChildBecomeOutcomes)
{
    ChildLimits cpu;
    cpu.cpuSeconds = 1;
    ChildLimits wall;
    wall.wallSeconds = 1;
    const struct Case {
        const char* name;
        const char* script;
        ChildLimits limits;
        ChildOutcome::Kind kind;
        int signal;
        int exitCode;
    } cases[] = {
        {"ends with an error", "exit 3", {}, ChildOutcome::Kind::Finished, 0, 3},
        {"killed by a signal", "kill -SEGV $$", {}, ChildOutcome::Kind::Crashed, SIGSEGV, -1},
        {"aborts", "kill -ABRT $$", {}, ChildOutcome::Kind::Crashed, SIGABRT, -1},
        {"over its processor time", "while :; do :; done", cpu, ChildOutcome::Kind::OverTime, SIGXCPU, -1},
        {"hangs past its deadline", "exec sleep 60", wall, ChildOutcome::Kind::OverTime, 0, -1},
        {"out of memory it could catch", "exit 86", {}, ChildOutcome::Kind::OverMemory, 0, 86},
    };
    for (const auto& c : cases) {
        RecordingMessenger m;
        NullProgress p;
        const auto o = shell(QString::fromLatin1(c.script), c.limits, m, p);
        EXPECT_EQ(o.kind, c.kind) << c.name;
        EXPECT_EQ(o.signal, c.signal) << c.name;
        EXPECT_EQ(o.exitCode, c.exitCode) << c.name;
        EXPECT_FALSE(o.succeeded()) << c.name;
    }
}

TEST(ChildRun, CancelAndAMissingProgram)
{
    RecordingMessenger m;
    NullProgress p;
    // Cancellation requested before the run still stops a child that would sleep for 60 seconds.
    p.requestCancel();
    EXPECT_EQ(shell(QStringLiteral("exec sleep 60"), {}, m, p).kind, ChildOutcome::Kind::Cancelled);
    NullProgress q;
    // A program path that does not exist gives NotStarted rather than a Finished exit code.
    EXPECT_EQ(orv::runChild(QStringLiteral("/yok/program"), {}, {}, m, q).kind, ChildOutcome::Kind::NotStarted);
}
