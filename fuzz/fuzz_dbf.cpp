// The dBASE folder reader (shapelib): a folder holding the input as its one table, every column
// described and every row read.
#include "FuzzFile.h"
#include "import/source/DbfFolderSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return orv::fuzz::fuzzFolderSource<orv::importer::DbfFolderSource>(data, size, QStringLiteral("MALIK.DBF"));
}
