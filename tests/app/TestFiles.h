/*
 * Writes and reads whole files for tests, with failure shown as false or an empty array.
 */
#pragma once
// Small file helpers for the shell's tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace orv::test {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first so nested paths such as tema/Gece.skn work in an empty home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace orv::test
