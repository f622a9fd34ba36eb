/*
 * Drives the command-line program. run builds the terminal messenger, the progress bar, the state
 * and the tables of commands, demo parts and reports. It then reads the leading global options
 * that choose how questions are answered, looks up the next word as a command and calls it with a
 * Context. Commands consume the remaining words through the take… helpers, which remove what they
 * match so that expectNoMore can reject leftovers. A UsageError thrown anywhere on that path gives
 * exit code 2, any other std::exception gives 1, and otherwise the command's own return value is
 * used.
 */
#include "Cli.h"

#include "CmdDemo.h"
#include "Commands.h"
#include "app/Registration.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace orv::cli {

void TerminalMessenger::info(const QString& text)
{
    m_out << text << Qt::endl;
}

// Warnings go to the same stream as info; only error writes to m_err and is counted.
void TerminalMessenger::warning(const QString& text)
{
    m_out << text << Qt::endl;
}

void TerminalMessenger::error(const QString& text)
{
    // The count lets callers read through errorCount how many errors were reported. Flushing the
    // output first keeps earlier normal lines ahead of the error when both streams reach the same
    // terminal.
    ++m_errors;
    m_out.flush();
    m_err << text << Qt::endl;
}

bool TerminalMessenger::ask(const QString& question)
{
    // Scripted with an empty script and Interactive without a terminal on standard input both fall
    // through with this default of false.
    bool answer = false;
    switch (m_policy) {
    case Policy::AllYes:
        answer = true;
        break;
    case Policy::AllNo:
        answer = false;
        break;
    case Policy::Scripted:
        // Answers are used in order, and once the file's answers run out every further question
        // gets false.
        if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        }
        break;
    case Policy::Interactive:
        // Only a reply whose first letter is e or y counts as yes, so an empty line, "h" or end of
        // input gives false. This path returns early because the typed reply is already visible on
        // the terminal.
        if (isatty(fileno(stdin))) {
            m_out << question << QStringLiteral(" (E/H): ") << Qt::flush;
            // fgets reads at most 63 bytes, so the rest of a longer line stays in stdin and is
            // read by the next question.
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, stdin)) {
                const QString a = QString::fromUtf8(buf).trimmed().toLower();
                answer = a.startsWith(QLatin1Char('e')) || a.startsWith(QLatin1Char('y'));
            }
            return answer;
        }
        break;
    }
    // Answers that were not typed are echoed after the question, so the output shows what was
    // decided.
    m_out << question << QStringLiteral(" → ") << (answer ? QStringLiteral("Evet") : QStringLiteral("Hayır")) << Qt::endl;
    return answer;
}

void TerminalProgress::start(const QString& label, int maximum)
{
    m_label = label;
    m_maximum = maximum;
    m_value = 0;
    m_lastDrawn = -1;
    m_active = true;
    // Whether standard error is a terminal is checked again at each start; when it is not, draw
    // and finish write nothing. The -1 above forces the first draw.
    m_tty = isatty(fileno(stderr));
    draw();
}

void TerminalProgress::setLabel(const QString& label)
{
    m_label = label;
    // Resetting the last drawn percent forces a redraw, because draw skips when the percent is
    // unchanged.
    m_lastDrawn = -1;
    draw();
}

void TerminalProgress::setValue(int value)
{
    m_value = value;
    draw();
}

void TerminalProgress::finish()
{
    if (m_active && m_tty)
        std::fputs("\r\033[K", stderr);
    m_active = false;
}

void TerminalProgress::draw()
{
    if (!m_active || !m_tty)
        return;
    // A maximum of 0 or less is treated as 1 to avoid dividing by zero. For example, value 5 with
    // maximum 0 gives 500, which is clamped to 100.
    const int max = std::max(1, m_maximum);
    const int percent = std::clamp(m_value * 100 / max, 0, 100);
    // The bar is rewritten only when the whole percent changes, however often setValue is called.
    if (percent == m_lastDrawn)
        return;
    m_lastDrawn = percent;
    const int width = 30;
    // Example: 47% gives 47*30/100 = 14 '#' and 16 '-'.
    const int filled = percent * width / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'));
    // The label is cut to 40 characters. The line starts with \r and ends without a newline, so
    // the next draw writes over it.
    const QByteArray line = QStringLiteral("\r%1 [%2] %3%").arg(m_label.left(40), bar).arg(percent).toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

// Only the first match is taken, scanning left to right and checking both spellings at each
// position. The word after a separate flag is taken as its value even if it starts with --. An
// absent option returns an empty string, just as --name= does.
QString Context::takeOption(const QString& name)
{
    const QString flag = QStringLiteral("--") + name;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == flag) {
            // A flag in the last position has no value, which is a usage error.
            if (i + 1 >= args.size())
                throw UsageError(QStringLiteral("%1 bir değer bekliyor.").arg(flag));
            const QString v = args[i + 1];
            args.remove(i, 2);
            return v;
        }
        if (args[i].startsWith(flag + QLatin1Char('='))) {
            const QString v = args[i].mid(flag.size() + 1);
            args.removeAt(i);
            return v;
        }
    }
    return QString();
}

bool Context::takeFlag(const QString& name)
{
    // Every occurrence is removed, so repeating a flag is accepted.
    return args.removeAll(QStringLiteral("--") + name) > 0;
}

std::optional<QString> Context::takeOptionalPositional()
{
    // Words still starting with -- are skipped, so options not yet taken do not shift the
    // positionals. A single-dash word counts as positional.
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QStringLiteral("--"))) {
            const QString v = args[i];
            args.removeAt(i);
            return v;
        }
    }
    return std::nullopt;
}

QString Context::takePositional(const QString& what)
{
    auto v = takeOptionalPositional();
    if (!v)
        throw UsageError(QStringLiteral("Eksik değer: %1").arg(what));
    return *v;
}

void Context::expectNoMore()
{
    if (!args.isEmpty())
        throw UsageError(QStringLiteral("Tanınmayan değer: %1").arg(args.join(QLatin1Char(' '))));
}

void CommandTable::add(Command command)
{
    m_commands.push_back(std::move(command));
}

const Command* CommandTable::find(const QString& name) const
{
    // Linear search; with duplicate names the first one added wins.
    for (const auto& c : m_commands)
        if (c.name == name)
            return &c;
    return nullptr;
}

std::vector<const Command*> CommandTable::sorted() const
{
    std::vector<const Command*> out;
    for (const auto& c : m_commands)
        out.push_back(&c);
    // Names are compared with QString ordering, so help output does not depend on the order in
    // which commands were added.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

std::deque<bool> parseAnswers(const QString& text)
{
    std::deque<bool> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes a trailing \r, so files with CRLF line ends parse the same.
        line = line.trimmed();
        // Blank lines and lines starting with # consume no answer.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Lowercasing makes the match case-insensitive; upper-case HAYIR lowers to hayir, which is
        // also listed.
        const QString l = line.toLower();
        static const QStringList yes = {QStringLiteral("evet"), QStringLiteral("e"), QStringLiteral("yes"),
                                        QStringLiteral("y"), QStringLiteral("1")};
        static const QStringList no = {QStringLiteral("hayır"), QStringLiteral("hayir"), QStringLiteral("h"),
                                       QStringLiteral("no"), QStringLiteral("n"), QStringLiteral("0")};
        if (yes.contains(l))
            out.push_back(true);
        else if (no.contains(l))
            out.push_back(false);
        else
            throw UsageError(QStringLiteral("Yanıt dosyasında anlaşılmayan satır: %1").arg(line));
    }
    return out;
}

namespace {

// Hidden commands are left out, and the rest are listed by name.
void printHelp(QTextStream& out, const CommandTable& commands)
{
    out << QStringLiteral("Kullanım: orvanta-cli [--yes|--no|--answers DOSYA] KOMUT …") << Qt::endl << Qt::endl;
    out << QStringLiteral("Sorular: --yes hepsine \"Evet\", --no hepsine \"Hayır\", --answers DOSYA her satırda bir yanıt.")
        << Qt::endl;
    out << QStringLiteral("Çıkış kodu: 0 başarılı, 1 bildirilen hata, 2 hatalı kullanım.") << Qt::endl << Qt::endl;
    out << QStringLiteral("Komutlar:") << Qt::endl;
    for (const Command* c : commands.sorted())
        if (!c->hidden)
            out << QStringLiteral("  %1\n      %2").arg(c->usage, c->summary) << Qt::endl;
}

} // namespace

int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    TerminalMessenger messenger(out, err);
    TerminalProgress progress;
    AppState state;
    CommandTable commands;
    registerAllCommands(commands);
    DemoParts demoParts;
    registerAllDemoParts(demoParts);
    reports::ReportRegistry reports;
    app::registerAllReports(reports);

    // This is a copy because global options and the command name are removed from it as they are
    // read.
    QStringList words = arguments;
    try {
        bool policySet = false;
        // Only one of the three question policies may be given; a second one, even the same flag
        // repeated, is a usage error.
        auto setPolicy = [&](TerminalMessenger::Policy p) {
            if (policySet)
                throw UsageError(QStringLiteral("--yes, --no ve --answers birlikte kullanılamaz."));
            policySet = true;
            messenger.setPolicy(p);
        };
        // Global options are read only before the command name. After the first word that doesn't
        // start with '-', every later word, including another --yes, goes to the command.
        while (!words.isEmpty() && words.first().startsWith(QLatin1Char('-'))) {
            const QString w = words.takeFirst();
            if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
                printHelp(out, commands);
                return Success;
            } else if (w == QLatin1String("--yes")) {
                setPolicy(TerminalMessenger::Policy::AllYes);
            } else if (w == QLatin1String("--no")) {
                setPolicy(TerminalMessenger::Policy::AllNo);
            } else if (w == QLatin1String("--answers") || w.startsWith(QLatin1String("--answers="))) {
                // For --answers=FILE this takes the text after '='. For the bare flag the mid is
                // past the end and yields an empty string, and the next word is used instead.
                QString file = w.mid(QStringLiteral("--answers=").size());
                if (w == QLatin1String("--answers")) {
                    if (words.isEmpty())
                        throw UsageError(QStringLiteral("--answers bir dosya adı bekliyor."));
                    file = words.takeFirst();
                }
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly))
                    throw UsageError(QStringLiteral("Yanıt dosyası açılamadı: %1").arg(file));
                setPolicy(TerminalMessenger::Policy::Scripted);
                // The whole file is parsed here, so a bad line fails before any command runs.
                messenger.setScript(parseAnswers(QString::fromUtf8(f.readAll())));
            } else {
                throw UsageError(QStringLiteral("Tanınmayan seçenek: %1").arg(w));
            }
        }
        // With no command the help goes to the error stream with exit code 2, unlike --help, which
        // prints to out and returns 0.
        if (words.isEmpty()) {
            printHelp(err, commands);
            return Usage;
        }
        const QString name = words.takeFirst();
        if (name == QLatin1String("help")) {
            printHelp(out, commands);
            return Success;
        }
        const Command* cmd = commands.find(name);
        if (!cmd)
            throw UsageError(QStringLiteral("Bilinmeyen komut: %1 (komutlar için: orvanta-cli --help)").arg(name));
        Context ctx{words, messenger, progress, state, out, err, commands, demoParts, reports};
        // --help anywhere among the command's words shows that command's usage instead of running
        // it, even where it was meant as an option's value.
        if (ctx.args.contains(QLatin1String("--help"))) {
            out << QStringLiteral("Kullanım: orvanta-cli %1\n%2").arg(cmd->usage, cmd->summary) << Qt::endl;
            return Success;
        }
        // The command's return value becomes the exit code as is; the messenger's error count is
        // not consulted here.
        const int rc = cmd->run(ctx);
        out.flush();
        err.flush();
        return rc;
    } catch (const UsageError& e) {
        out.flush();
        err << e.message() << Qt::endl;
        return Usage;
    } catch (const std::exception& e) {
        out.flush();
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return Failure;
    }
}

} // namespace orv::cli
