// The RTF reader of the minutes templates and stored formatted texts.
#include "common/Rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text documents want a GUI application for their fonts; no screen is needed.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTextDocument doc;
    orv::rtf::read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), doc);
    return 0;
}
