#pragma once
// The readers of folders and workbooks take a path: the fuzz input is written to a file of the
// given name in a folder of its own, made once per process (in memory when /dev/shm is there).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace orv::fuzz {

inline QString writeInput(const uint8_t* data, size_t size, const QString& fileName)
{
    static QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/orvanta-fuzz-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/orvanta-fuzz-XXXXXX"));
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

} // namespace orv::fuzz
