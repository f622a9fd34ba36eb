#pragma once
// Single-byte Windows code pages of RTF text: 1254 (Turkish) and 1252 (Western) are built in, since
// they are what minutes texts use; other code pages go through Qt's converters when available.

#include <QChar>
#include <QHash>
#include <QStringDecoder>
#include <memory>

namespace orv::rtf {

// Unicode character of byte b in code page 1252 or 1254; other code pages fall back to 1252.
QChar decodeWindowsByte(unsigned char b, int codePage);

// Byte of c in code page 1254, or 0 when the code page has no such character.
unsigned char encodeCp1254(QChar c);

// Code page that an RTF font \fcharset implies; 0 when the charset does not fix one (ANSI, default).
int codePageOfCharset(int charset);

// Decodes bytes of any Windows code page, caching one converter per code page.
class CodePageDecoder {
public:
    QChar decode(unsigned char b, int codePage);

private:
    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};

} // namespace orv::rtf
