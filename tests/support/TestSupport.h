#pragma once
// Helpers shared by the tests: a private program folder, fixture paths, the CLI binary.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

namespace orv::test {

// A file of tests/data. A missing one is a failed test, never an abort further on.
inline QString fixturePath(const QString& relative)
{
    const QString path = QDir(QStringLiteral(ORVANTA_FIXTURES_DIR)).filePath(relative);
    if (!QFileInfo::exists(path))
        ADD_FAILURE() << "missing test fixture: " << path.toStdString();
    return path;
}

inline QString sourcePath(const QString& relative)
{
    return QDir(QStringLiteral(ORVANTA_SOURCE_DIR)).filePath(relative);
}

inline QString binPath(const QString& relative)
{
    return QDir(QStringLiteral(ORVANTA_BIN_DIR)).filePath(relative);
}

// A temporary program folder set as ORVANTA_HOME for the lifetime of the object.
class TempHome {
public:
    TempHome()
    {
        m_old = qgetenv("ORVANTA_HOME");
        qputenv("ORVANTA_HOME", m_dir.path().toUtf8());
    }
    ~TempHome()
    {
        if (m_old.isEmpty())
            qunsetenv("ORVANTA_HOME");
        else
            qputenv("ORVANTA_HOME", m_old);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs orvanta-cli with the given words (and ORVANTA_HOME of the caller's environment).
inline CliResult runCli(const QStringList& args, const QByteArray& stdinData = {})
{
    QProcess p;
    p.setProgram(binPath(QStringLiteral("orvanta-cli")));
    p.setArguments(args);
    p.start();
    p.waitForStarted();
    if (!stdinData.isEmpty())
        p.write(stdinData);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    CliResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace orv::test
