/*
 * Runs a companion program as a child process and relays the one-line reports it writes on
 * standard output to the parent's Messenger and Progress. The child writes them through
 * ChildReporter as tab-separated lines tagged M (message), P (progress) or R (result), each field
 * escaped so a report never spans lines. runChild starts the child under resource limits, polls
 * its output into a Relay, kills it at the wall-time deadline or on cancel, and sorts the end into
 * an outcome kind.
 */
#include "common/ChildRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace orv {

namespace {

// Reports are one line each; a text's own line breaks and backslashes are escaped.
QString escaped(QString text)
{
    // Backslashes are doubled first; done later, they would also double the backslash of each \n,
    // \r or \t just written.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return text;
}

QString unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash ending the text is kept; after a backslash, n, r and t give their control
        // characters and any other character, a backslash included, stands for itself.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else
            out += n;
    }
    return out;
}

// Sanitizer builds reserve terabytes of address space for their shadow memory; an address-space
// limit would stop such a child before it starts.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitUsable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressLimitUsable = false;
#else
constexpr bool kAddressLimitUsable = true;
#endif
#else
constexpr bool kAddressLimitUsable = true;
#endif

// Turns the child's lines into calls on the ports and into the outcome's results, and remembers
// whether a progress it started is still open so the destructor can finish it when the child never
// sent finish.
class Relay {
public:
    Relay(Messenger& messenger, Progress& progress, ChildOutcome& outcome)
        : m_messenger(messenger), m_progress(progress), m_outcome(outcome)
    {
    }
    ~Relay()
    {
        if (m_progressOpen)
            m_progress.finish();
    }

    // A line split across reads waits in m_pending until its newline arrives.
    void feed(const QByteArray& bytes)
    {
        m_pending += bytes;
        qsizetype nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            handle(QString::fromUtf8(m_pending.left(nl)));
            m_pending.remove(0, nl + 1);
        }
    }

private:
    void handle(const QString& line)
    {
        // escaped leaves no tab inside a field, so splitting on tabs returns the writer's fields;
        // short lines and unknown tags are dropped, and a message kind other than error or warning
        // shows as info.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 2)
            return;
        const QString& tag = f.at(0);
        if (tag == QLatin1String("M") && f.size() >= 3) {
            const QString text = unescaped(f.at(2));
            if (f.at(1) == QLatin1String("error"))
                m_messenger.error(text);
            else if (f.at(1) == QLatin1String("warning"))
                m_messenger.warning(text);
            else
                m_messenger.info(text);
        } else if (tag == QLatin1String("P")) {
            const QString& what = f.at(1);
            if (what == QLatin1String("start") && f.size() >= 4) {
                // The fields after "start" are the maximum, then the label, in the order
                // ChildReporter::start writes them.
                m_progress.start(unescaped(f.at(3)), f.at(2).toInt());
                m_progressOpen = true;
            } else if (what == QLatin1String("label") && f.size() >= 3) {
                m_progress.setLabel(unescaped(f.at(2)));
            } else if (what == QLatin1String("value") && f.size() >= 3) {
                m_progress.setValue(f.at(2).toInt());
            } else if (what == QLatin1String("finish") && m_progressOpen) {
                m_progress.finish();
                m_progressOpen = false;
            }
        } else if (tag == QLatin1String("R") && f.size() >= 3) {
            m_outcome.results.push_back({unescaped(f.at(1)), unescaped(f.at(2))});
        }
    }

    Messenger& m_messenger;
    Progress& m_progress;
    ChildOutcome& m_outcome;
    QByteArray m_pending;
    bool m_progressOpen = false;
};

} // namespace

// The companion sits in the folder of the running executable; /proc/self/exe is Linux's link to
// that executable.
QString companionProgram()
{
    // Without an application object (tests, benchmarks) the running executable names the folder.
    const QString dir = QCoreApplication::instance()
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    return QDir(dir).filePath(QStringLiteral("orvanta-cli"));
}

ChildOutcome runChild(const QString& program, const QStringList& args, const ChildLimits& limits,
                      Messenger& messenger, Progress& progress)
{
    ChildOutcome outcome;
    QProcess child;
    child.setProgram(program);
    child.setArguments(args);
    // What the child prints besides its reports (a library's complaints) is of no use to the user.
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    const ChildLimits lim = limits;
    child.setChildProcessModifier([lim] {
        // Runs in the child between fork and exec: only calls safe there.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // a child outlives no parent
        // Soft and hard address-space limits are equal, so the child cannot raise its own;
        // allocations beyond it fail.
        if (lim.memoryBytes > 0 && kAddressLimitUsable) {
            const rlimit as{static_cast<rlim_t>(lim.memoryBytes), static_cast<rlim_t>(lim.memoryBytes)};
            ::setrlimit(RLIMIT_AS, &as);
        }
        if (lim.cpuSeconds > 0) {
            // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
            const rlimit cpu{static_cast<rlim_t>(lim.cpuSeconds), static_cast<rlim_t>(lim.cpuSeconds) + 1};
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    child.start(QIODevice::ReadOnly);
    // A child not started within 30 seconds counts as NotStarted, and nothing is relayed.
    if (!child.waitForStarted(30000)) {
        outcome.kind = ChildOutcome::Kind::NotStarted;
        return outcome;
    }

    Relay relay(messenger, progress, outcome);
    // A wallSeconds of 0 or less means no deadline; 60 gives 60,000 ms.
    const QDeadlineTimer deadline = limits.wallSeconds > 0 ? QDeadlineTimer(qint64(limits.wallSeconds) * 1000)
                                                           : QDeadlineTimer(QDeadlineTimer::Forever);
    bool overTime = false;
    bool cancelled = false;
    // Polls at most every 100 ms and relays output on each pass, so progress shows while the child
    // runs. The state is checked again after reading, so a child that has just ended is not
    // counted as over time; the deadline is tested before cancellation, so with both, OverTime
    // wins.
    while (child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        relay.feed(child.readAllStandardOutput());
        if (child.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired())
            overTime = true;
        else if (progress.cancelled())
            cancelled = true;
        if (overTime || cancelled) {
            child.kill();
            child.waitForFinished(10000);
            break;
        }
    }
    // Lets a child that ended on its own settle its exit status; the output left over is relayed,
    // and the final newline flushes an unterminated last line.
    child.waitForFinished(10000);
    relay.feed(child.readAllStandardOutput());
    relay.feed("\n");

    // A kill by this function is reported first: such a child also ends with a crash exit and
    // SIGKILL, which the branch below would read differently.
    if (overTime) {
        outcome.kind = ChildOutcome::Kind::OverTime;
    } else if (cancelled) {
        outcome.kind = ChildOutcome::Kind::Cancelled;
    } else if (child.exitStatus() == QProcess::CrashExit) {
        // QProcess keeps the signal's number as the exit code of a crashed child.
        outcome.signal = child.exitCode();
        // Example: SIGSEGV gives Crashed and SIGXCPU gives OverTime; SIGKILL gives OverTime when a
        // CPU limit was set and OverMemory when cpuSeconds is 0 or less.
        outcome.kind = outcome.signal == SIGXCPU || outcome.signal == SIGKILL ? ChildOutcome::Kind::OverTime
                                                                              : ChildOutcome::Kind::Crashed;
        // SIGKILL without our doing comes from the CPU hard limit or the system's memory killer.
        if (outcome.signal == SIGKILL && limits.cpuSeconds <= 0)
            outcome.kind = ChildOutcome::Kind::OverMemory;
    } else {
        outcome.exitCode = child.exitCode();
        // A normal exit with kChildOutOfMemoryExit counts as OverMemory; any other exit code as
        // Finished.
        outcome.kind = outcome.exitCode == kChildOutOfMemoryExit ? ChildOutcome::Kind::OverMemory
                                                                  : ChildOutcome::Kind::Finished;
    }
    return outcome;
}

// Writes the tag and the escaped fields joined by tabs, one line per report, flushed at once so
// the parent's poll sees it without waiting on the stream's buffer.
void ChildReporter::line(const QString& tag, const QStringList& fields)
{
    QString l = tag;
    for (const QString& f : fields)
        l += QLatin1Char('\t') + escaped(f);
    l += QLatin1Char('\n');
    const QByteArray bytes = l.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_stream);
    std::fflush(m_stream);
}

void ChildReporter::info(const QString& text)
{
    line(QStringLiteral("M"), {QStringLiteral("info"), text});
}

void ChildReporter::warning(const QString& text)
{
    line(QStringLiteral("M"), {QStringLiteral("warning"), text});
}

void ChildReporter::error(const QString& text)
{
    line(QStringLiteral("M"), {QStringLiteral("error"), text});
}

// The child has no user to ask, so every question is answered no.
bool ChildReporter::ask(const QString&)
{
    return false;
}

void ChildReporter::start(const QString& label, int maximum)
{
    m_value = 0;
    line(QStringLiteral("P"), {QStringLiteral("start"), QString::number(maximum), label});
}

void ChildReporter::setLabel(const QString& label)
{
    line(QStringLiteral("P"), {QStringLiteral("label"), label});
}

void ChildReporter::setValue(int value)
{
    m_value = value;
    line(QStringLiteral("P"), {QStringLiteral("value"), QString::number(value)});
}

void ChildReporter::finish()
{
    line(QStringLiteral("P"), {QStringLiteral("finish")});
}

void ChildReporter::result(const QString& name, const QString& value)
{
    line(QStringLiteral("R"), {name, value});
}

} // namespace orv
