// The settings file reader: parsed, every value read back, written out and parsed again.
#include "common/IniFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::IniFile ini;
    ini.parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) {
            (void)ini.value(section, key);
            (void)ini.doubleValue(section, key, 0.0);
            (void)ini.boolValue(section, key, false);
        }
    ini.setValue(QStringLiteral("Tema"), QStringLiteral("Renk"), QStringLiteral("Mavi"));
    orv::IniFile again;
    again.parse(ini.toText().toUtf8());
    return 0;
}
