// The layers of the source tree, checked from the includes:
// - the core library (everything outside forms/, gui/ and main/) includes no header of the Qt
//   Widgets or Print Support modules (every header in the modules' include folders counts);
// - db/ includes only common/ and db/; gui/ (the widget kit) includes no area and not app/;
// - registration is explicit: no object registers itself from a static initialiser.
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct SourceFile {
    QString rel; // "db/Schema.cpp"
    QString text;
};

std::vector<SourceFile> sources()
{
    std::vector<SourceFile> out;
    const QDir src(orv::test::sourcePath(QStringLiteral("src")));
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out.push_back({src.relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    return out;
}

bool isCore(const QString& rel)
{
    return !rel.contains(QLatin1String("forms/")) && !rel.startsWith(QLatin1String("gui/")) &&
           !rel.startsWith(QLatin1String("main/"));
}

QStringList includes(const QString& text, QChar open)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                       QRegularExpression::MultilineOption);
    QStringList out;
    for (auto m = re.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        if (hit.captured(1) == open)
            out << hit.captured(2);
    }
    return out;
}

// Every header name the widget modules ship, as it may be included: "QWidget", "qwidget.h",
// "QtWidgets/QWidget", "QtWidgets".
QSet<QString> widgetHeaders()
{
    QSet<QString> names;
    for (const QString& dir : QStringLiteral(ORVANTA_WIDGET_INCLUDE_DIRS).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString module = QDir(dir).dirName();
        names << module;
        for (const QString& header : QDir(dir).entryList(QDir::Files)) {
            names << header;
            names << module + QLatin1Char('/') + header;
        }
    }
    return names;
}

QString folderOf(const QString& include)
{
    const int slash = include.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : include.left(slash);
}

} // namespace

TEST(Architecture, CoreSourcesIncludeNoWidgetHeaders)
{
    const QSet<QString> widgets = widgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget")));
    ASSERT_TRUE(widgets.contains(QStringLiteral("QPrinter")));
    ASSERT_FALSE(widgets.contains(QStringLiteral("QObject")));
    QStringList offenders;
    int checked = 0;
    for (const SourceFile& f : sources()) {
        if (!isCore(f.rel))
            continue;
        ++checked;
        for (const QString& inc : includes(f.text, QLatin1Char('<')))
            if (widgets.contains(inc))
                offenders << f.rel + QStringLiteral(": ") + inc;
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

TEST(Architecture, LowerLayersIncludeNoAreaAndNoApp)
{
    // The folders each lower layer may include from (its own among them).
    const struct {
        const char* folder;
        QStringList allowed;
    } layers[] = {
        {"common/", {QStringLiteral("common")}},
        {"db/", {QStringLiteral("common"), QStringLiteral("db")}},
        {"grid/", {QStringLiteral("common"), QStringLiteral("db"), QStringLiteral("grid")}},
        {"reports/", {QStringLiteral("common"), QStringLiteral("db"), QStringLiteral("reports")}},
        {"gui/",
         {QStringLiteral("common"), QStringLiteral("db"), QStringLiteral("grid"), QStringLiteral("reports"),
          QStringLiteral("gui")}},
    };
    QStringList offenders;
    for (const SourceFile& f : sources())
        for (const auto& layer : layers)
            if (f.rel.startsWith(QLatin1String(layer.folder)))
                for (const QString& inc : includes(f.text, QLatin1Char('"'))) {
                    const QString folder = folderOf(inc);
                    if (!folder.isEmpty() && !layer.allowed.contains(folder))
                        offenders << f.rel + QStringLiteral(": ") + inc;
                }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

TEST(Architecture, NothingRegistersItselfFromAStaticObject)
{
    // Screens, layouts, commands, demo parts and start-up steps are added by explicit calls from the
    // lists in app/ and main/cli/; a registry has no process-wide instance to fill in passing.
    const QRegularExpression registrar(QStringLiteral(R"(\b\w+Registrar\b)"));
    const QRegularExpression globalRegistry(QStringLiteral(R"(static\s+\w*(Registry|Table|Parts)\s*&\s*instance\s*\()"));
    QStringList offenders;
    for (const SourceFile& f : sources())
        if (registrar.match(f.text).hasMatch() || globalRegistry.match(f.text).hasMatch())
            offenders << f.rel;
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}
