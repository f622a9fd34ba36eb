// demo: writes what the core can produce today into a folder and lists the files.
#include "CmdDemo.h"
#include "Commands.h"

#include "app/MainMenu.h"
#include "app/Skins.h"
#include "common/IniFile.h"
#include "db/Connection.h"
#include "db/Template.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <exception>

namespace orv::cli {
namespace {

void writeText(const QDir& dir, const QString& name, const QString& text)
{
    // QSaveFile replaces the target only on commit, so a failed open, write or commit throws with
    // the full path and leaves any older file in place.
    QSaveFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("Dosya yazılamadı: %1").arg(dir.filePath(name)).toStdString());
}

// The screens by action name and by class, from the index the build writes beside the executables
// (not into the program folder a user may set): "TFrmX (src/…/UnitX.h)".
QMap<QString, QString> screenIndex()
{
    // Reads ekranlar.tsv beside the executable, and a file that cannot be opened gives an empty
    // map. Each line needs at least three tab-separated fields: class, file, and comma-separated
    // action names. Both the class and each action map to "class (file)". For example,
    // "TFrmX\tsrc/UnitX.h\ta,b" maps TFrmX, a and b to "TFrmX (src/UnitX.h)".
    QMap<QString, QString> out;
    QFile f(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ekranlar.tsv")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Lines with fewer than three fields are ignored.
        if (parts.size() < 3)
            continue;
        const QString text = QStringLiteral("%1 (%2)").arg(parts[0], parts[1]);
        // QMap::insert replaces an existing key, so a class or action that appears twice keeps the
        // later line's text.
        out.insert(parts[0], text);
        for (const QString& action : parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts))
            out.insert(action, text);
    }
    return out;
}

QStringList writeMenu(const QDir& dir, Context& ctx)
{
    QString text = QStringLiteral("Orvanta — ana pencerenin menüsü ve adlı eylemleri\n"
                                  "(köşeli ayraçta eylem adı; işaretli seçenekler başlangıç durumlarıyla; → ardından "
                                  "açtığı ekranın sınıfı ve dosyası)\n\n");
    // The menu text from the app comes first. It is followed by the usage and summary of every
    // command that is not hidden, in the table's sorted order.
    text += app::menuAsText(ctx.state, screenIndex());
    text += QStringLiteral("\nKomut satırı: orvanta-cli [--yes|--no|--answers DOSYA] KOMUT …\n");
    for (const Command* c : ctx.commands.sorted())
        if (!c->hidden)
            text += QStringLiteral("  %1\n      %2\n").arg(c->usage, c->summary);
    writeText(dir, QStringLiteral("menu.txt"), text);
    return {QStringLiteral("menu.txt")};
}

QStringList writeSettingsSample(const QDir& dir, Context&)
{
    const QString name = QStringLiteral("orvanta.INI");
    // The file is removed first so the settings sample starts from no file before the skin name is
    // set and saved.
    QFile::remove(dir.filePath(name));
    IniFile ini(dir.filePath(name));
    ini.setValue(QStringLiteral("Tema"), QStringLiteral("FileName"), app::defaultSkinName());
    if (!ini.save())
        throw std::runtime_error(QStringLiteral("Dosya yazılamadı: %1").arg(ini.path()).toStdString());
    return {name};
}

int runDemo(Context& ctx)
{
    // Without a positional the folder is "demo", relative to the working directory.
    const QString folder = ctx.takeOptionalPositional().value_or(QStringLiteral("demo"));
    ctx.expectNoMore();
    QDir dir(folder);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir.absolutePath())) {
        ctx.messenger.error(QStringLiteral("Klasör oluşturulamadı: %1").arg(dir.absolutePath()));
        return Failure;
    }

    QStringList written;
    int failures = 0;
    // Parts run by their order key. A part that throws is counted and reported by name, and the
    // later parts still run.
    for (const DemoPart& p : ctx.demoParts.ordered()) {
        try {
            written += p.write(dir, ctx);
        } catch (const std::exception& e) {
            ++failures;
            ctx.messenger.error(QStringLiteral("%1 yazılamadı: %2").arg(p.name, QString::fromUtf8(e.what())));
        }
    }

    // Files from the parts that succeeded are listed even when others failed. Any failure makes
    // the whole command return Failure.
    ctx.messenger.info(QStringLiteral("Yazılan dosyalar (%1):").arg(dir.path()));
    for (const QString& f : written)
        ctx.messenger.info(QStringLiteral("  ") + dir.filePath(f));
    return failures ? Failure : Success;
}

} // namespace

void createSampleProject(const QString& path, const char* rows)
{
    QFile::remove(path);
    db::project::createProject(path);
    db::Connection c(path);
    // The template project is created outside the transaction. The sample rows are committed only
    // after the whole script has run.
    db::Transaction tx(c);
    c.execScript(QString::fromUtf8(rows));
    tx.commit();
}

void DemoParts::add(DemoPart part)
{
    m_parts.push_back(std::move(part));
}

std::vector<DemoPart> DemoParts::ordered() const
{
    // Sorts a copy, so m_parts keeps the order in which parts were added. stable_sort keeps that
    // addition order among parts with equal keys.
    std::vector<DemoPart> out = m_parts;
    std::stable_sort(out.begin(), out.end(), [](const DemoPart& a, const DemoPart& b) { return a.order < b.order; });
    return out;
}


void registerDemoCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("demo"), QStringLiteral("demo [KLASÖR]"),
                      QStringLiteral("Programın bugün üretebildiklerini KLASÖR'e (öntanımlı: demo) yazar "
                                     "ve dosyaları listeler."),
                      runDemo});
}

void registerProgramDemo(DemoParts& parts)
{
    parts.add(DemoPart{QStringLiteral("Menü listesi"), 10, writeMenu});
    parts.add(DemoPart{QStringLiteral("Ayar dosyası örneği"), 20, writeSettingsSample});
}

} // namespace orv::cli
