// The core library must not depend on QtWidgets: screens live in forms/ and gui/ only.
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Architecture, CoreSourcesIncludeNoWidgetHeaders)
{
    const QRegularExpression widgetInclude(
        QStringLiteral(R"(^\s*#\s*include\s*[<"](QtWidgets/|QtPrintSupport/|QWidget|QDialog|QMainWindow|QMessageBox|)"
                       R"(QApplication|QPrinter|QPrintDialog|QAbstractButton|QPushButton|QLabel|QLineEdit|QMenu|QAction>))"),
        QRegularExpression::MultilineOption);
    QStringList offenders;
    int checked = 0;
    const QDir src(orv::test::sourcePath(QStringLiteral("src")));
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QLatin1Char('/') + src.relativeFilePath(path);
        if (rel.contains(QLatin1String("/forms/")) || rel.contains(QLatin1String("/gui/")) ||
            rel.startsWith(QLatin1String("/main/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++checked;
        if (widgetInclude.match(QString::fromUtf8(f.readAll())).hasMatch())
            offenders << path;
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}
