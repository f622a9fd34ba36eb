#include "import/source/ParadoxFolderSource.h"

#include "import/source/DbfFolderSource.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

namespace orv::importer {

namespace {

// pxlib reports through this; the reader looks at return values instead.
void quietErrors(pxdoc_t*, int, const char*, void*) {}

struct Boot {
    Boot() { PX_boot(); }
};

void bootOnce()
{
    static Boot boot;
}

quint16 le16(const QByteArray& bytes, int at)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8);
}

// pxlib walks the data blocks of a table when it opens it and believes what it finds: a header or
// a chain of blocks that points past the end of the file, or a chain that loops, keeps it reading
// for ever. The layout is checked here first, bounded by the file's size; the reason of a fault.
// An encrypted table is refused too: its block heads are only readable through the password.
std::optional<QString> layoutFault(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("dosya açılamıyor");
    const QByteArray head = file.read(0x60);
    if (head.size() < 0x60)
        return QStringLiteral("dosya bozuk: başlık eksik");
    const qint64 size = file.size();
    const int headerSize = le16(head, 0x02);
    const int blockSize = static_cast<quint8>(head[0x05]) * 1024;
    const int fileBlocks = le16(head, 0x0C);
    if (headerSize < 0x58 || headerSize > size)
        return QStringLiteral("dosya bozuk: başlık boyu dosyaya uymuyor");
    if (blockSize == 0 || blockSize > 32 * 1024)
        return QStringLiteral("dosya bozuk: blok boyu geçersiz");
    // The password's key: in the common header, or (marked 0xFF00FF00 there) in the data header of
    // Paradox 4 and later files.
    const auto le32 = [&head](int at) { return quint32(le16(head, at)) | quint32(le16(head, at + 2)) << 16; };
    quint32 encryption = le32(0x25);
    if (encryption == 0xFF00FF00u)
        encryption = static_cast<quint8>(head[0x39]) >= 5 ? le32(0x5C) : 0;
    if (encryption != 0)
        return QStringLiteral("tablo şifreli, okunamaz");
    // Each field takes two bytes of description and a four-byte name pointer in the header; the
    // reader walks them byte by byte, so a count the header cannot hold would take minutes.
    const int fields = le16(head, 0x21);
    if (fields == 0 || 0x58 + fields * 6 > headerSize)
        return QStringLiteral("dosya bozuk: alan sayısı başlığa uymuyor");
    const int recordSize = le16(head, 0x00);
    if (recordSize == 0 || recordSize > blockSize - 6)
        return QStringLiteral("dosya bozuk: kayıt boyu bloğa uymuyor");
    const qint64 blocksInFile = (size - headerSize) / blockSize;
    if (fileBlocks > blocksInFile)
        return QStringLiteral("dosya bozuk: blok sayısı dosyaya uymuyor");
    std::vector<bool> seen(static_cast<size_t>(blocksInFile) + 1, false);
    for (int block = le16(head, 0x0E); block != 0;) {
        if (block > blocksInFile || seen[static_cast<size_t>(block)])
            return QStringLiteral("dosya bozuk: veri bloklarının zinciri bozuk");
        seen[static_cast<size_t>(block)] = true;
        file.seek(headerSize + qint64(block - 1) * blockSize);
        const QByteArray blockHead = file.read(6);
        if (blockHead.size() < 6)
            return QStringLiteral("dosya bozuk: veri bloklarının zinciri bozuk");
        block = le16(blockHead, 0);
    }
    return std::nullopt;
}

// One open table (and its memo file), closed with the object.
struct PxFile {
    pxdoc_t* doc = nullptr;
    bool open = false;
    std::optional<QString> fault; // why the file was not handed to pxlib
    std::vector<int> offsets;

    explicit PxFile(const QString& path)
    {
        fault = layoutFault(path);
        if (fault)
            return;
        bootOnce();
        doc = PX_new2(quietErrors, nullptr, nullptr, nullptr);
        if (!doc)
            return;
        // pxlib opens its files for update; the table is read through our own read-only stream.
        fp = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!fp || PX_open_fp(doc, fp) < 0)
            return;
        open = true;
        int offset = 0;
        for (int i = 0; i < PX_get_num_fields(doc); ++i) {
            offsets.push_back(offset);
            offset += PX_get_field(doc, i)->px_flen;
        }
    }
    ~PxFile()
    {
        if (doc) {
            if (open)
                PX_close(doc);
            PX_delete(doc);
        }
        if (fp)
            std::fclose(fp);
    }
    PxFile(const PxFile&) = delete;
    PxFile& operator=(const PxFile&) = delete;

    std::FILE* fp = nullptr;
};

// A field whose bytes are all zero holds nothing (every Paradox type but Alpha stores a value with
// at least one bit set).
bool isBlank(const char* data, int len)
{
    for (int i = 0; i < len; ++i)
        if (data[i])
            return false;
    return true;
}

// Memo field: the memo's first bytes, then 4 bytes of place in the .MB file, 4 bytes of length
// (little-endian) and 2 bytes of modification count. A memo longer than the bytes kept in the
// record lives in the .MB file alone.
std::optional<QByteArray> inlineMemo(const char* data, int len)
{
    const int leader = len - 10;
    const auto* b = reinterpret_cast<const unsigned char*>(data + leader + 4);
    const qint64 length = qint64(b[0]) | (qint64(b[1]) << 8) | (qint64(b[2]) << 16) | (qint64(b[3]) << 24);
    if (length > leader)
        return std::nullopt;
    return QByteArray(data, static_cast<int>(length));
}

std::optional<SourceType> sourceTypeOf(int type)
{
    switch (type) {
    case pxfAlpha:
    case pxfMemoBLOb: return SourceType::Text;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc: return SourceType::Integer;
    case pxfNumber:
    case pxfCurrency: return SourceType::Real;
    case pxfDate: return SourceType::DateTime;
    case pxfLogical: return SourceType::Boolean;
    default: return std::nullopt;
    }
}

QString codePageOf(pxdoc_t* doc)
{
    const int cp = doc->px_head ? doc->px_head->px_doscodepage : 0;
    return cp > 0 ? QString::number(cp) : QStringLiteral("857");
}

QVariant valueOf(pxdoc_t* doc, char* data, const pxfield_t& f, const QString& codePage, const QString& path)
{
    if (isBlank(data, f.px_flen))
        return {};
    switch (f.px_ftype) {
    case pxfAlpha: {
        char* v = nullptr;
        if (PX_get_data_alpha(doc, data, f.px_flen, &v) <= 0 || !v)
            return {};
        const QByteArray bytes(v);
        doc->free(doc, v);
        return decodeDbfText(bytes, codePage);
    }
    case pxfShort: {
        short int v = 0;
        return PX_get_data_short(doc, data, f.px_flen, &v) > 0 ? QVariant(qint64(v)) : QVariant();
    }
    case pxfLong:
    case pxfAutoInc: {
        long v = 0;
        return PX_get_data_long(doc, data, f.px_flen, &v) > 0 ? QVariant(qint64(v)) : QVariant();
    }
    case pxfNumber:
    case pxfCurrency: {
        double v = 0;
        return PX_get_data_double(doc, data, f.px_flen, &v) > 0 ? QVariant(v) : QVariant();
    }
    case pxfDate: {
        long v = 0;
        if (PX_get_data_long(doc, data, f.px_flen, &v) <= 0)
            return {};
        // Days counted from 1 January of year 1.
        const QDate d = QDate(1, 1, 1).addDays(v - 1);
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case pxfLogical: {
        char v = 0;
        return PX_get_data_byte(doc, data, f.px_flen, &v) > 0 ? QVariant(qint64(v ? 1 : 0)) : QVariant();
    }
    case pxfMemoBLOb: {
        const auto memo = inlineMemo(data, f.px_flen);
        if (!memo)
            throw SourceError{QStringLiteral("%1 (%2 alanındaki uzun not okunamıyor)")
                                  .arg(unreadableSourceMessage(path), QString::fromLatin1(f.px_fname))};
        return decodeDbfText(*memo, codePage);
    }
    default: return {};
    }
}

} // namespace

QString paradoxTypeName(int type)
{
    switch (type) {
    case pxfAlpha: return QStringLiteral("Alpha");
    case pxfDate: return QStringLiteral("Date");
    case pxfShort: return QStringLiteral("Short");
    case pxfLong: return QStringLiteral("Long");
    case pxfCurrency: return QStringLiteral("Currency");
    case pxfNumber: return QStringLiteral("Number");
    case pxfLogical: return QStringLiteral("Logical");
    case pxfMemoBLOb: return QStringLiteral("Memo");
    case pxfBLOb: return QStringLiteral("Binary");
    case pxfFmtMemoBLOb: return QStringLiteral("Formatted Memo");
    case pxfOLE: return QStringLiteral("OLE");
    case pxfGraphic: return QStringLiteral("Graphic");
    case pxfTime: return QStringLiteral("Time");
    case pxfTimestamp: return QStringLiteral("Timestamp");
    case pxfAutoInc: return QStringLiteral("AutoInc");
    case pxfBCD: return QStringLiteral("BCD");
    case pxfBytes: return QStringLiteral("Bytes");
    default: return QStringLiteral("0x%1").arg(type, 2, 16, QLatin1Char('0'));
    }
}

ParadoxFolderSource::ParadoxFolderSource(const QString& folder) : m_folder(folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !dir.isReadable())
        throw SourceError{unreadableSourceMessage(folder)};
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0)
            continue;
        m_names << fi.completeBaseName();
        m_files.insert(fi.completeBaseName(), fi.filePath());
    }
}

ParadoxFolderSource::~ParadoxFolderSource() = default;

QStringList ParadoxFolderSource::tableNames() const
{
    return m_names;
}

QString ParadoxFolderSource::fileOf(const QString& table) const
{
    const auto name = findTable(table);
    return name ? m_files.value(*name) : QString();
}

namespace {

// The table's columns; throws for an unreadable file or a type the reader does not know.
std::vector<SourceColumn> columnsOf(const PxFile& f, const QString& path)
{
    if (f.fault)
        throw SourceError{QStringLiteral("%1 (%2)").arg(unreadableSourceMessage(path), *f.fault)};
    if (!f.open)
        throw SourceError{unreadableSourceMessage(path)};
    std::vector<SourceColumn> out;
    for (int i = 0; i < PX_get_num_fields(f.doc); ++i) {
        const pxfield_t* field = PX_get_field(f.doc, i);
        const QString name = QString::fromLatin1(field->px_fname);
        const auto type = sourceTypeOf(field->px_ftype);
        if (!type)
            throw SourceError{QStringLiteral("%1 (%2 alanının türü okunamıyor: %3)")
                                  .arg(unreadableSourceMessage(path), name, paradoxTypeName(field->px_ftype))};
        out.push_back({name, *type, QStringLiteral("%1(%2)").arg(paradoxTypeName(field->px_ftype)).arg(field->px_flen)});
    }
    return out;
}

} // namespace

std::optional<SourceTable> ParadoxFolderSource::table(const QString& name) const
{
    const auto stored = findTable(name);
    if (!stored)
        return std::nullopt;
    const QString path = m_files.value(*stored);
    PxFile f(path);
    SourceTable t;
    t.name = *stored;
    t.columns = columnsOf(f, path);
    return t;
}

void ParadoxFolderSource::forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const
{
    const QString path = fileOf(table);
    if (path.isEmpty())
        throw SourceError{unreadableSourceMessage(QDir(m_folder).filePath(table + QStringLiteral(".DB")))};
    PxFile f(path);
    const std::vector<SourceColumn> cols = columnsOf(f, path);
    const QString codePage = codePageOf(f.doc);
    QByteArray buffer(PX_get_recordsize(f.doc), '\0');
    const int records = PX_get_num_records(f.doc);
    QVariantList row;
    for (int r = 0; r < records; ++r) {
        int deleted = 0;
        pxdatablockinfo_t info{};
        if (!PX_get_record2(f.doc, r, buffer.data(), &deleted, &info))
            throw SourceError{unreadableSourceMessage(path)};
        if (deleted)
            continue;
        row.clear();
        for (int c = 0; c < static_cast<int>(cols.size()); ++c)
            row << valueOf(f.doc, buffer.data() + f.offsets[static_cast<size_t>(c)], *PX_get_field(f.doc, c), codePage, path);
        if (!fn(row))
            return;
    }
}

qint64 ParadoxFolderSource::rowCount(const QString& table) const
{
    const QString path = fileOf(table);
    PxFile f(path);
    if (f.fault)
        throw SourceError{QStringLiteral("%1 (%2)").arg(unreadableSourceMessage(path), *f.fault)};
    if (!f.open)
        throw SourceError{unreadableSourceMessage(path.isEmpty() ? table : path)};
    return PX_get_num_records(f.doc);
}

} // namespace orv::importer
