/*
 * Resolves the program folder: ORVANTA_HOME when it is non-empty, else the executable's folder
 * once a QCoreApplication exists, else the current directory; programPath appends relative paths
 * to that folder.
 */
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace orv {

QString programFolder()
{
    const QString home = qEnvironmentVariable("ORVANTA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programPath(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

} // namespace orv
