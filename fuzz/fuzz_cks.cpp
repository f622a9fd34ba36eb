// The CKS parcel list reader (box-drawn tables, DOS code page 857), both answers of its area question.
#include "import/ParcelListReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool title : {false, true}) {
        orv::importer::CksLayout layout;
        const auto read = orv::importer::readCks(bytes, layout, [title] { return title; });
        if (read.error)
            (void)read.error->message();
    }
    return 0;
}
