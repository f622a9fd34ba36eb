#pragma once
// Helpers of the report tests: a QGuiApplication for fonts, and comparison of page dumps with the
// reference files in tests/reports/data (ORVANTA_UPDATE_REFERENCES=1 rewrites them).

#include "reports/Generator.h"
#include "reports/Layout.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace orv::test {

inline void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_reports";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

inline reports::Document generateOrFail(reports::Report& report)
{
    ensureGuiApplication();
    reports::Document doc;
    const reports::GenerateResult r = reports::generateDocument(report, doc);
    EXPECT_TRUE(r.complete) << r.error.toStdString();
    return doc;
}

inline QString referencePath(const QString& name)
{
    return sourcePath(QStringLiteral("tests/reports/data/") + name);
}

// Compares the dump with the reference file line by line, naming the first difference.
inline void expectMatchesReference(const QString& dump, const QString& name)
{
    const QString path = referencePath(name);
    if (qEnvironmentVariableIntValue("ORVANTA_UPDATE_REFERENCES") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(dump.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << path.toStdString();
    const QStringList want = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const QStringList have = dump.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(want.size(), have.size()); ++i) {
        const QString w = want.value(i);
        const QString h = have.value(i);
        ASSERT_EQ(h.toStdString(), w.toStdString()) << name.toStdString() << " line " << (i + 1);
    }
}

} // namespace orv::test
