#pragma once
// The readers of folders and workbooks take a path: the fuzz input is written to a file of the
// given name in a folder of its own, made once per process (in memory when /dev/shm is there).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QVariantList>

#include "import/source/SourceDatabase.h"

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

// A folder holding the input as its one table, read through a folder source: every table
// described, counted and read row by row. A refusal is the expected answer to most inputs.
template <typename FolderSource>
int fuzzFolderSource(const uint8_t* data, size_t size, const QString& fileName)
{
    const QString path = writeInput(data, size, fileName);
    if (path.isEmpty())
        return 0;
    try {
        const FolderSource source(QFileInfo(path).absolutePath());
        for (const QString& name : source.tableNames()) {
            if (!source.table(name))
                continue;
            (void)source.rowCount(name);
            source.forEachRow(name, [](const QVariantList& row) { return row.size() >= 0; });
        }
    } catch (const importer::SourceError& error) {
        (void)error.message.size();
    }
    return 0;
}

} // namespace orv::fuzz
