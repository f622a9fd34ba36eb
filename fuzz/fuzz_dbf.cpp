// The dBASE folder reader (shapelib): a folder holding the input as its one table, every column
// described and every row read.
#include "FuzzFile.h"
#include "import/source/DbfFolderSource.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = orv::fuzz::writeInput(data, size, QStringLiteral("MALIK.DBF"));
    if (path.isEmpty())
        return 0;
    try {
        const orv::importer::DbfFolderSource source(QFileInfo(path).absolutePath());
        for (const QString& name : source.tableNames()) {
            if (!source.table(name))
                continue;
            (void)source.rowCount(name);
            source.forEachRow(name, [](const QVariantList& row) { return row.size() >= 0; });
        }
    } catch (const orv::importer::SourceError& error) {
        (void)error.message.size();
    }
    return 0;
}
