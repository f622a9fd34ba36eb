// The EGHAS (IMR) parcel list reader.
#include "import/ParcelListReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = orv::importer::readImr(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (read.error)
        (void)read.error->message();
    return 0;
}
