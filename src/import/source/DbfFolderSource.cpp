/*
 * Reads a folder of dBASE files as a SourceDatabase. The constructor indexes the folder's .dbf
 * files by base name, and each of table, codePageOf, forEachRow and rowCount opens its file afresh
 * through shapelib, so no handle is held between calls. Column headers are checked against a fixed
 * set of types and record counts against the file's size. Each value becomes a QVariant by its
 * column's type, and texts are decoded by the code page the file reports. That name is normalized
 * and handed to decodeDbfText, which picks fromCp857, fromCp1254, UTF-8 or a Qt decoder.
 */
#include "import/source/DbfFolderSource.h"

#include "import/ParcelListReader.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <shapefil.h>

namespace orv::importer {

namespace {

// Language-driver bytes of a dBASE header and the code pages they stand for.
QString codePageOfDriver(int driver)
{
    // Any driver byte not listed, zero included, falls back to 857, the same default an empty
    // report gets.
    switch (driver) {
    case 0x01: return QStringLiteral("437");
    case 0x02: return QStringLiteral("850");
    case 0x03:
    case 0x57: return QStringLiteral("1252");
    case 0x6B: return QStringLiteral("857");
    case 0xCA: return QStringLiteral("1254");
    default: return QStringLiteral("857");
    }
}

// What shapelib reports ("LDID/107" or a .cpg's text) as a code page name.
QString normalizedCodePage(const char* reported)
{
    // A null report is read as empty, and upper-casing makes the checks below case-blind:
    // "ldid/107" becomes "LDID/107", whose number 107 is 0x6B and so maps to "857".
    QString cp = QString::fromLatin1(reported ? reported : "").trimmed().toUpper();
    if (cp.startsWith(QLatin1String("LDID/")))
        return codePageOfDriver(cp.mid(5).toInt());
    if (cp.isEmpty())
        return QStringLiteral("857");
    if (cp == QLatin1String("UTF8") || cp == QLatin1String("UTF-8"))
        return QStringLiteral("UTF-8");
    // Only the first matching prefix is stripped, so "CP1254" and "WINDOWS-1254" both become
    // "1254" and "ANSI 1252" becomes "1252"; a name with no known prefix is returned as it stands.
    for (const char* prefix : {"CP", "IBM", "WINDOWS-", "ANSI "}) {
        if (cp.startsWith(QLatin1String(prefix))) {
            cp = cp.mid(static_cast<int>(qstrlen(prefix)));
            break;
        }
    }
    return cp;
}

// Owns a shapelib handle opened read-only. h stays null when the open fails, so every user checks
// h first. Copying is deleted so the handle is closed exactly once.
struct DbfFile {
    DBFHandle h = nullptr;
    explicit DbfFile(const QString& path) { h = DBFOpen(QFile::encodeName(path).constData(), "rb"); }
    ~DbfFile()
    {
        if (h)
            DBFClose(h);
    }
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;
};

// The number of records the header claims, refused when the file is too short to hold them: a
// damaged count would otherwise walk billions of records past the end of the file.
int checkedRecordCount(const DbfFile& f, const QString& path)
{
    const qint64 records = DBFGetRecordCount(f.h);
    // Computed in 64 bits so a huge count cannot overflow before the comparison. With a 97-byte
    // header and 100-byte records, 10 records need 1097 bytes, and a shorter file is refused. The
    // handle's fields are read directly, so f.h must be non-null.
    const qint64 needed = qint64(f.h->nHeaderLength) + records * qint64(f.h->nRecordLength);
    if (records < 0 || f.h->nRecordLength <= 0 || needed > QFileInfo(path).size())
        throw SourceError{QStringLiteral("%1 (kayıt sayısı dosyanın boyuyla uyuşmuyor, dosya bozuk)")
                              .arg(unreadableSourceMessage(path))};
    return static_cast<int>(records);
}

struct Column {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

std::vector<Column> columnsOf(DBFHandle h, const QString& path)
{
    std::vector<Column> out;
    const int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        // The buffer is zero-filled one byte past the read length, so the name is always
        // terminated.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        const char type = DBFGetNativeFieldType(h, i);
        // Only C, N, F, D and L are accepted. Any other type stops the whole table with a message
        // naming the column and its type letter.
        if (!QByteArrayView("CNFDL").contains(type))
            throw SourceError{QStringLiteral("%1 (%2 alanının türü okunamıyor: %3)")
                                  .arg(unreadableSourceMessage(path), QString::fromLatin1(name), QChar::fromLatin1(type))};
        out.push_back({QString::fromLatin1(name), type, width, decimals});
    }
    return out;
}

SourceType sourceTypeOf(const Column& c)
{
    switch (c.type) {
    // "N(10)" becomes Integer and "N(10,2)" becomes Real; valueOf follows the same split when it
    // parses values.
    case 'N': return c.decimals == 0 ? SourceType::Integer : SourceType::Real;
    case 'F': return SourceType::Real;
    case 'D': return SourceType::DateTime;
    case 'L': return SourceType::Boolean;
    default: return SourceType::Text;
    }
}

QVariant valueOf(DBFHandle h, int record, int field, const Column& c, const QString& codePage)
{
    // A null attribute gives an invalid QVariant, which is stored as null.
    if (DBFIsAttributeNULL(h, record, field))
        return {};
    const QByteArray raw(DBFReadStringAttribute(h, record, field));
    switch (c.type) {
    case 'N':
    case 'F': {
        const QByteArray t = raw.trimmed();
        if (t.isEmpty())
            return {};
        bool ok = false;
        // Integer parsing is tried only for N without decimals. A text it cannot parse, such as
        // "12.5" in such a column, falls through to the double parse, and a text neither parse
        // accepts gives null.
        if (c.type == 'N' && c.decimals == 0) {
            const qint64 v = t.toLongLong(&ok);
            if (ok)
                return v;
        }
        const double d = t.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case 'D': {
        // The eight stored digits (yyyyMMdd) are returned as ISO text; blank or impossible dates
        // give null.
        const QDate d = QDate::fromString(QString::fromLatin1(raw.trimmed()), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case 'L': {
        // An empty field is read as "?". So only T/t/Y/y give 1, F/f/N/n give 0, and anything else
        // is null.
        const char ch = raw.isEmpty() ? '?' : raw.at(0);
        if (QByteArrayView("TtYy").contains(ch))
            return qint64(1);
        if (QByteArrayView("FfNn").contains(ch))
            return qint64(0);
        return {};
    }
    default: return decodeDbfText(raw, codePage);
    }
}

} // namespace

QString decodeDbfText(const QByteArray& bytes, const QString& codePage)
{
    // The name is normalized again so callers may pass raw forms such as "CP857" or "LDID/107".
    const QString cp = normalizedCodePage(codePage.toLatin1().constData());
    if (cp == QLatin1String("857"))
        return fromCp857(bytes);
    if (cp == QLatin1String("1254"))
        return fromCp1254(bytes);
    if (cp == QLatin1String("UTF-8"))
        return QString::fromUtf8(bytes);
    // A four-character name starting with a digit is taken as a Windows code page, anything else
    // as an IBM one. "1252" gives "windows-1252" and "850" gives "IBM850"; when Qt has no such
    // decoder the bytes are read as 857.
    const QString qtName = cp.at(0).isDigit() && cp.size() == 4 ? QStringLiteral("windows-") + cp : QStringLiteral("IBM") + cp;
    QStringDecoder dec(qtName.toLatin1().constData());
    if (!dec.isValid())
        return fromCp857(bytes);
    return dec.decode(bytes);
}

DbfFolderSource::DbfFolderSource(const QString& folder) : m_folder(folder)
{
    const QDir dir(folder);
    // Throws before listing anything when the path is empty, not a folder or not readable.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !dir.isReadable())
        throw SourceError{unreadableSourceMessage(folder)};
    // Files are listed in name order, so tableNames follows it. Only the suffix is compared,
    // case-blind, and completeBaseName keeps inner dots, so "A.B.DBF" becomes table "A.B".
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& fi : files) {
        if (fi.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0)
            continue;
        m_names << fi.completeBaseName();
        m_files.insert(fi.completeBaseName(), fi.filePath());
    }
}

DbfFolderSource::~DbfFolderSource() = default;

QStringList DbfFolderSource::tableNames() const
{
    return m_names;
}

QString DbfFolderSource::fileOf(const QString& table) const
{
    const auto name = findTable(table);
    return name ? m_files.value(*name) : QString();
}

std::optional<SourceTable> DbfFolderSource::table(const QString& name) const
{
    const auto stored = findTable(name);
    // An unknown table gives nullopt rather than an exception; a listed file that cannot be opened
    // throws.
    if (!stored)
        return std::nullopt;
    const QString path = m_files.value(*stored);
    DbfFile f(path);
    if (!f.h)
        throw SourceError{unreadableSourceMessage(path)};
    SourceTable t;
    t.name = *stored;
    for (const Column& c : columnsOf(f.h, path)) {
        // The declaration keeps the dBASE letter and sizes, for example "N(10,2)" or "C(40)".
        const QString decl = c.decimals > 0 ? QStringLiteral("%1(%2,%3)").arg(QChar::fromLatin1(c.type)).arg(c.width).arg(c.decimals)
                                            : QStringLiteral("%1(%2)").arg(QChar::fromLatin1(c.type)).arg(c.width);
        t.columns.push_back({c.name, sourceTypeOf(c), decl});
    }
    return t;
}

QString DbfFolderSource::codePageOf(const QString& table) const
{
    // An unknown table gives an empty path, which fails to open. So it, like any unopenable file,
    // falls back to 857 instead of throwing.
    DbfFile f(fileOf(table));
    if (!f.h)
        return QStringLiteral("857");
    return normalizedCodePage(DBFGetCodePage(f.h));
}

void DbfFolderSource::forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const
{
    const QString path = fileOf(table);
    // The message names the file the table would have in the folder, since no path was found for
    // it.
    if (path.isEmpty())
        throw SourceError{unreadableSourceMessage(QDir(m_folder).filePath(table + QStringLiteral(".DBF")))};
    DbfFile f(path);
    if (!f.h)
        throw SourceError{unreadableSourceMessage(path)};
    const std::vector<Column> cols = columnsOf(f.h, path);
    const QString codePage = normalizedCodePage(DBFGetCodePage(f.h));
    const int records = checkedRecordCount(f, path);
    QVariantList row;
    for (int r = 0; r < records; ++r) {
        // Deleted records are skipped before any field is read.
        if (DBFIsRecordDeleted(f.h, r))
            continue;
        // The same list is cleared and refilled for each record. A false return from fn ends the
        // walk early without error.
        row.clear();
        row.reserve(static_cast<int>(cols.size()));
        for (int c = 0; c < static_cast<int>(cols.size()); ++c)
            row << valueOf(f.h, r, c, cols[static_cast<size_t>(c)], codePage);
        if (!fn(row))
            return;
    }
}

qint64 DbfFolderSource::rowCount(const QString& table) const
{
    const QString path = fileOf(table);
    DbfFile f(path);
    // For an unknown table the path is empty, so the message names the table instead.
    if (!f.h)
        throw SourceError{unreadableSourceMessage(path.isEmpty() ? table : path)};
    const int records = checkedRecordCount(f, path);
    qint64 n = 0;
    // Deleted records are left out, so the count matches the rows forEachRow hands over.
    for (int r = 0; r < records; ++r)
        n += DBFIsRecordDeleted(f.h, r) ? 0 : 1;
    return n;
}

} // namespace orv::importer
