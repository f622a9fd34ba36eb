// The person workbook reader (freexl): the input read as an .xls workbook's first sheet, in this
// process (the program runs the same reading in a child process).
#include "FuzzFile.h"
#include "import/PersonWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = orv::fuzz::writeInput(data, size, QStringLiteral("kisi.xls"));
    if (path.isEmpty())
        return 0;
    const orv::importer::PersonSheet sheet = orv::importer::readPersonWorkbookHere(path);
    for (const QStringList& row : sheet.rows)
        (void)row.join(QLatin1Char('|'));
    return 0;
}
