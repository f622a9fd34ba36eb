#pragma once
// Work that must not be able to take the program down (reading files from outside with libraries
// that trust what they read) runs in a child process with a memory and a CPU-time limit and a
// wall-clock deadline. The child reports through its standard output, one tagged line each:
// messages, progress and named results; the parent relays them to its own Messenger and Progress
// while it waits. A crash, a limit hit or a hang of the child ends as an outcome the caller turns
// into one Turkish message; the parent itself never sees the fault.
//
// The child side is ChildReporter: a Messenger and a Progress writing the same lines.

#include "common/Messenger.h"
#include "common/Progress.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace orv {

struct ChildLimits {
    qint64 memoryBytes = 0; // address space of the child; 0: no limit
    int cpuSeconds = 0;     // processor time; 0: no limit
    int wallSeconds = 0;    // time from start to end, waiting included; 0: no limit
};

struct ChildOutcome {
    enum class Kind {
        Finished,   // ended by itself; exitCode tells how
        Crashed,    // ended by a signal (signal holds it)
        OverTime,   // CPU limit or deadline reached, stopped
        OverMemory, // gave up for want of memory
        Cancelled,  // the user cancelled through the progress display; stopped
        NotStarted, // the program could not be started
    };
    Kind kind = Kind::NotStarted;
    int exitCode = -1;
    int signal = 0;
    // The "R" lines of the child, in order: name and value.
    QList<QPair<QString, QString>> results;

    bool succeeded() const { return kind == Kind::Finished && exitCode == 0; }
};

// The exit code a child gives when it ran out of memory it could catch (std::bad_alloc).
constexpr int kChildOutOfMemoryExit = 86;

// Runs program with args, relays its reports and waits for its end. Messages of the child go to
// messenger as they come; questions are never asked in a child.
ChildOutcome runChild(const QString& program, const QStringList& args, const ChildLimits& limits,
                      Messenger& messenger, Progress& progress);

// The command-line companion (orvanta-cli) beside the running program; children are started from it.
QString companionProgram();

// What the child writes: every message and progress step as one line on the given stream.
class ChildReporter : public Messenger, public Progress {
public:
    explicit ChildReporter(FILE* stream = stdout) : m_stream(stream) {}

    void info(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool ask(const QString& question) override; // always "Hayır": nobody answers in a child

    void start(const QString& label, int maximum) override;
    void setLabel(const QString& label) override;
    void setValue(int value) override;
    int value() const override { return m_value; }
    void finish() override;

    // A named result for the parent ("R" line).
    void result(const QString& name, const QString& value);

private:
    void line(const QString& tag, const QStringList& fields);
    FILE* m_stream;
    int m_value = 0;
};

} // namespace orv
