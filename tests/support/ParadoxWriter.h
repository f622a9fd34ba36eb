#pragma once
// Paradox tables written by pxlib's own writer, for the fixtures of the Paradox readers and the
// importers over them (tests and benchmarks). Header-only; the program linking it links pxlib.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

namespace orv::test {

struct PxField {
    const char* name;
    char type;
    int len;
};

// Puts one record's values into the buffer: the document, the record's number (from 0), the
// buffer and each field's offset in it.
using PxFill = std::function<void(pxdoc_t*, int, char*, const std::vector<int>&)>;

// Writes a Paradox table; false when pxlib refuses the file or a record.
inline bool writePxTable(const QString& path, const std::vector<PxField>& fields, int records, const PxFill& fill,
                         const QString& blobPath = {})
{
    PX_boot();
    pxdoc_t* doc = PX_new();
    std::vector<int> offsets;
    int size = 0;
    // pxlib takes the field array over and frees it with the document.
    auto* owned = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "fields"));
    for (size_t i = 0; i < fields.size(); ++i) {
        owned[i].px_fname = PX_strdup(doc, fields[i].name);
        owned[i].px_ftype = fields[i].type;
        owned[i].px_flen = fields[i].len;
        owned[i].px_fdc = 0;
        offsets.push_back(size);
        size += fields[i].len;
    }
    bool ok = PX_create_file(doc, owned, static_cast<int>(fields.size()), QFile::encodeName(path).constData(),
                             pxfFileTypNonIndexDB) >= 0;
    if (ok) {
        PX_set_value(doc, "codepage", 857);
        if (!blobPath.isEmpty())
            ok = PX_set_blob_file(doc, QFile::encodeName(blobPath).constData()) >= 0;
        std::vector<char> data(static_cast<size_t>(size));
        for (int r = 0; ok && r < records; ++r) {
            std::fill(data.begin(), data.end(), 0);
            fill(doc, r, data.data(), offsets);
            ok = PX_put_record(doc, data.data()) >= 0;
        }
        PX_close(doc);
    }
    PX_delete(doc);
    return ok;
}

// A text in code page 857 (the letters of Turkish names; others as Latin-1).
inline QByteArray cp857(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case 0x015E: out += '\x9E'; break; // Ş
        case 0x0130: out += '\x98'; break; // İ
        case 0x011E: out += '\xA6'; break; // Ğ
        case 0x00DC: out += '\x9A'; break; // Ü
        case 0x00C7: out += '\x80'; break; // Ç
        case 0x00D6: out += '\x99'; break; // Ö
        case 0x0131: out += '\x8D'; break; // ı
        case 0x015F: out += '\x9F'; break; // ş
        case 0x011F: out += '\xA7'; break; // ğ
        case 0x00FC: out += '\x81'; break; // ü
        case 0x00E7: out += '\x87'; break; // ç
        case 0x00F6: out += '\x94'; break; // ö
        default: out += c.toLatin1();
        }
    }
    return out;
}

// An Alpha value (nothing for an empty text: the field stays null).
inline void putPxText(pxdoc_t* doc, char* field, int len, const QString& text)
{
    if (text.isEmpty())
        return;
    QByteArray bytes = cp857(text).left(len);
    PX_put_data_alpha(doc, field, len, bytes.data());
}

// A Date value as pxlib stores it (days from 1 January of year 1).
inline void putPxDate(pxdoc_t* doc, char* field, int year, int month, int day)
{
    PX_put_data_long(doc, field, 4, PX_GregorianToSdn(year, month, day) - 1721425);
}

} // namespace orv::test
