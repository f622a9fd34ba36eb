#pragma once
// The command-line companion's frame: shared options, the command table and the terminal ports.
// Each file of this folder adds its commands to the table in its register…Commands function, called
// from the list in Commands.cpp.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orv::reports {
class ReportRegistry;
}

namespace orv::cli {

class CommandTable;
class DemoParts;

enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

// Thrown for bad command-line words; main prints the message and exits with 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Prints every message on its own line and answers questions from the flags:
// --yes, --no, or one answer per line of a file; with none of them a terminal is asked, and
// without a terminal the answer is "Hayır".
class TerminalMessenger : public Messenger {
public:
    enum class Policy { AllYes, AllNo, Scripted, Interactive };

    TerminalMessenger(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    void setPolicy(Policy p) { m_policy = p; }
    void setScript(std::deque<bool> answers) { m_script = std::move(answers); }

    void info(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool ask(const QString& question) override;

    int errorCount() const { return m_errors; }

private:
    QTextStream& m_out;
    QTextStream& m_err;
    Policy m_policy = Policy::Interactive;
    std::deque<bool> m_script;
    int m_errors = 0;
};

// A progress bar on the terminal (standard error), drawn only when it is a terminal.
class TerminalProgress : public Progress {
public:
    void start(const QString& label, int maximum) override;
    void setLabel(const QString& label) override;
    void setValue(int value) override;
    int value() const override { return m_value; }
    void finish() override;

private:
    void draw();
    QString m_label;
    int m_maximum = 0;
    int m_value = 0;
    int m_lastDrawn = -1;
    bool m_active = false;
    bool m_tty = false;
};

struct Context {
    QStringList args; // the words after the command name
    Messenger& messenger;
    Progress& progress;
    AppState& state;
    QTextStream& out;
    QTextStream& err;
    // What the program is made of: its commands, the parts of `demo` and the printed outputs.
    const CommandTable& commands;
    const DemoParts& demoParts;
    const reports::ReportRegistry& reports;

    // Helpers for commands: positional words and --name VALUE options.
    QString takeOption(const QString& name);           // removes "--name VALUE" or "--name=VALUE"
    bool takeFlag(const QString& name);                // removes "--name"
    QString takePositional(const QString& what);       // first non-option word, or UsageError
    std::optional<QString> takeOptionalPositional();
    void expectNoMore();                               // UsageError on leftovers
};

struct Command {
    QString name;
    QString usage;   // e.g. "new PATH"
    QString summary; // Turkish one-liner
    std::function<int(Context&)> run;
    bool hidden = false; // build-time helpers: runnable, but not listed by --help
};

class CommandTable {
public:
    void add(Command command);
    const Command* find(const QString& name) const;
    std::vector<const Command*> sorted() const;

private:
    std::vector<Command> m_commands;
};

// Parses "evet/hayır/e/h/yes/no/y/n/1/0" lines; UsageError on anything else.
std::deque<bool> parseAnswers(const QString& text);

// Runs the whole program: global options, then the command. Returns the exit code.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace orv::cli
