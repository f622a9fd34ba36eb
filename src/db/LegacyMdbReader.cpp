#include "db/LegacyMdbReader.h"

#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

// libmdb's header needs glib's declarations first.
#include <glib.h>
#include <mdbtools.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orv::db {

namespace {

constexpr int kJet3PageSize = 2048;
constexpr int kJet4PageSize = 4096;
// Page 0 is the header, page 1 the database's usage map, page 2 the definition of MSysObjects.
constexpr qint64 kMinPages = 3;
constexpr double kMinJetSerial = -657434.0;  // 0100-01-01, the engine's first date
constexpr double kMaxJetSerial = 2958466.0;  // 10000-01-01, just past its last date

// A source that libmdb cannot read as a whole database. Reported with the one Turkish message, or
// with the table and what is wrong with it when a check of its definition found the fault.
struct DamagedSource {
    QString table;
    QString reason;
};

// The import was cancelled through the progress display.
struct Cancelled {
};

using Format = LegacyMdbReader::Format;

struct MdbCloser {
    void operator()(MdbHandle* m) const
    {
        if (m)
            mdb_close(m);
    }
};
struct TableFree {
    void operator()(MdbTableDef* t) const
    {
        if (t)
            mdb_free_tabledef(t);
    }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFree>;

// libmdb reads pages through a stdio stream and, at the end of the file, quietly goes on with a
// zeroed page: a truncated copy would import as a database with tables or rows missing. The stream
// is replaced by one over a read-only mapping of the file that remembers any read past its end, so
// such a file is rejected instead. Writes are refused outright.
struct PageSource {
    const uchar* data = nullptr;
    qint64 size = 0;
    qint64 pos = 0;
    bool pastEnd = false;

    // Where the end seems to be: libmdb compares page offsets with it and then reads.
    static constexpr qint64 kApparentEnd = std::numeric_limits<qint64>::max() / 2;

    static ssize_t read(void* cookie, char* buf, size_t n)
    {
        auto* s = static_cast<PageSource*>(cookie);
        if (s->pos >= s->size) {
            // stdio reads ahead after the probe of the end; only a page wanted past the real end counts.
            if (n > 0 && s->pos < kApparentEnd)
                s->pastEnd = true;
            return 0;
        }
        const qint64 take = std::min<qint64>(s->size - s->pos, static_cast<qint64>(n));
        std::memcpy(buf, s->data + s->pos, static_cast<size_t>(take));
        s->pos += take;
        return static_cast<ssize_t>(take);
    }
    static ssize_t write(void*, const char*, size_t) { return -1; }
    static int seek(void* cookie, off64_t* offset, int whence)
    {
        auto* s = static_cast<PageSource*>(cookie);
        qint64 base = 0;
        if (whence == SEEK_CUR)
            base = s->pos;
        else if (whence == SEEK_END)
            // Seen from libmdb the file never ends, so every page it wants comes through read().
            base = kApparentEnd;
        const qint64 target = base + *offset;
        if (target < 0)
            return -1;
        s->pos = target;
        *offset = target;
        return 0;
    }
    static int close(void*) { return 0; }
};


template <typename T>
T readLe(const unsigned char* p)
{
    return qFromLittleEndian<T>(p);
}

// Checks what a table definition says about the file before libmdb is handed the table: libmdb
// follows the definition's page numbers, usage-map pointers and counts without asking whether they
// fit, so one changed bit there makes it read through a null map or allocate without end.
class DefinitionCheck {
public:
    DefinitionCheck(const uchar* data, qint64 size, Format format)
        : m_data(data), m_jet3(format == Format::Jet3), m_pageSize(m_jet3 ? kJet3PageSize : kJet4PageSize),
          m_pageCount(size / m_pageSize)
    {
    }

    // Throws DamagedSource naming the table and the fault.
    void check(qint64 page, const QString& table) const
    {
        if (page <= 0 || page >= m_pageCount)
            fail(table, QStringLiteral("tablo tanımının sayfası dosyanın dışında"));
        const uchar* def = pageAt(page);
        if (def[0] != 0x02)
            fail(table, QStringLiteral("tablo tanımının sayfası bir tablo tanımı değil"));

        // A definition may go on over further pages; what it can hold is bounded by them.
        qint64 capacity = m_pageSize;
        qint64 next = readLe<quint32>(def + 4);
        for (qint64 seen = 0; next != 0; ++seen) {
            if (next >= m_pageCount || seen >= m_pageCount)
                fail(table, QStringLiteral("tablo tanımının devam sayfası dosyanın dışında"));
            const uchar* more = pageAt(next);
            if (more[0] != 0x02)
                fail(table, QStringLiteral("tablo tanımının devam sayfası bir tablo tanımı değil"));
            capacity += m_pageSize - 8;
            next = readLe<quint32>(more + 4);
        }

        const qint64 columns = readLe<quint16>(def + (m_jet3 ? 25 : 45));
        const qint64 indexes = readLe<quint32>(def + (m_jet3 ? 27 : 47));
        const qint64 realIndexes = readLe<quint32>(def + (m_jet3 ? 31 : 51));
        const qint64 columnsAt = m_jet3 ? 43 : 63;
        const qint64 columnEntry = m_jet3 ? 18 : 25;
        const qint64 realIndexEntry = m_jet3 ? 8 : 12;
        // The smallest entry of a logical index: its number, the real index it uses and its flags.
        const qint64 indexEntry = 20;
        if (columns == 0 || columns > MDB_MAX_COLS || columnsAt + columns * columnEntry > capacity)
            fail(table, QStringLiteral("sütun sayısı (%1) tanıma sığmıyor").arg(columns));
        if (realIndexes > capacity / realIndexEntry ||
            columnsAt + columns * columnEntry + realIndexes * realIndexEntry > capacity)
            fail(table, QStringLiteral("dizin sayısı (%1) tanıma sığmıyor").arg(realIndexes));
        if (indexes > capacity / indexEntry ||
            columnsAt + columns * columnEntry + realIndexes * realIndexEntry + indexes * indexEntry > capacity)
            fail(table, QStringLiteral("dizin sayısı (%1) tanıma sığmıyor").arg(indexes));

        checkMap(readLe<quint32>(def + (m_jet3 ? 35 : 55)), table);
        checkMap(readLe<quint32>(def + (m_jet3 ? 39 : 59)), table);
    }

private:
    const uchar* pageAt(qint64 page) const { return m_data + page * m_pageSize; }

    [[noreturn]] static void fail(const QString& table, const QString& reason) { throw DamagedSource{table, reason}; }

    // A usage map is a row of a data page (row number in the low byte, page above it) holding the
    // map's kind and either a bitmap of pages or the numbers of the pages holding the bitmaps.
    void checkMap(quint32 pointer, const QString& table) const
    {
        const qint64 page = pointer >> 8;
        const int row = static_cast<int>(pointer & 0xff);
        if (page <= 0 || page >= m_pageCount)
            fail(table, QStringLiteral("kullanım haritası dosyanın dışını gösteriyor"));
        const uchar* p = pageAt(page);
        if (p[0] != 0x01)
            fail(table, QStringLiteral("kullanım haritası bir veri sayfasında değil"));
        const int rowCountAt = m_jet3 ? 8 : 12;
        const int rows = readLe<quint16>(p + rowCountAt);
        if (row >= rows || rowCountAt + 2 + 2 * rows > m_pageSize)
            fail(table, QStringLiteral("kullanım haritası sayfasının dışını gösteriyor"));
        constexpr int kOffsetMask = 0x1fff;
        const int start = readLe<quint16>(p + rowCountAt + 2 + 2 * row) & kOffsetMask;
        const int end = row == 0 ? m_pageSize : readLe<quint16>(p + rowCountAt + 2 * row) & kOffsetMask;
        // The kind byte and at least one page number.
        if (start >= m_pageSize || end > m_pageSize || end - start < 5)
            fail(table, QStringLiteral("kullanım haritası sayfasının dışını gösteriyor"));
        const uchar kind = p[start];
        if (kind == 1) {
            for (int at = start + 1; at + 4 <= end; at += 4) {
                const quint32 mapPage = readLe<quint32>(p + at);
                if (mapPage >= static_cast<quint64>(m_pageCount))
                    fail(table, QStringLiteral("kullanım haritası dosyanın dışını gösteriyor"));
            }
        } else if (kind != 0) {
            fail(table, QStringLiteral("kullanım haritasının türü bilinmiyor"));
        }
    }

    const uchar* m_data;
    bool m_jet3;
    int m_pageSize;
    qint64 m_pageCount;
};

// The Jet SQL name of a column's type, kept as the declared type so later code can test the old
// shapes ("LONG", "DOUBLE", "VARCHAR(50)", "LONGTEXT", …).
QString jetTypeName(const MdbColumn* col, bool jet3)
{
    switch (col->col_type) {
    case MDB_BOOL:
        return QStringLiteral("LOGICAL");
    case MDB_BYTE:
        return QStringLiteral("BYTE");
    case MDB_INT:
        return QStringLiteral("SHORT");
    case MDB_LONGINT:
        return col->is_long_auto ? QStringLiteral("COUNTER") : QStringLiteral("LONG");
    case MDB_MONEY:
        return QStringLiteral("CURRENCY");
    case MDB_FLOAT:
        return QStringLiteral("SINGLE");
    case MDB_DOUBLE:
        return QStringLiteral("DOUBLE");
    case MDB_DATETIME:
        return QStringLiteral("DATETIME");
    case MDB_BINARY:
        return QStringLiteral("BINARY(%1)").arg(col->col_size);
    case MDB_TEXT: {
        // Jet 4 counts the size of text columns in bytes of UCS-2.
        const int chars = jet3 ? col->col_size : col->col_size / 2;
        return QStringLiteral("VARCHAR(%1)").arg(chars > 0 ? chars : 255);
    }
    case MDB_OLE:
        return QStringLiteral("LONGBINARY");
    case MDB_MEMO:
        // Jet's synonym LONGTEXT: SQLite gives a column declared MEMO numeric affinity, which
        // would turn a memo reading "0012" into the number 12.
        return QStringLiteral("LONGTEXT");
    case MDB_REPID:
        return QStringLiteral("GUID");
    case MDB_NUMERIC:
        return QStringLiteral("DECIMAL(%1,%2)").arg(col->col_prec).arg(col->col_scale);
    default:
        return QStringLiteral("LONG");
    }
}

// The float as it was typed (0.1, not 0.100000001490116), carried over into a double.
double floatAsTyped(float f)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
}

class Importer {
public:
    Importer(MdbHandle* mdb, const PageSource& source, Format format, qint64 pageCount, Connection& out,
             Progress& progress, Messenger& messenger)
        : m_mdb(mdb), m_source(source), m_format(format), m_pageCount(pageCount),
          m_definitions(source.data, source.size, format), m_out(out), m_progress(progress), m_messenger(messenger)
    {
        m_pageSize = static_cast<int>(mdb->fmt->pg_size);
    }

    LegacyMdbImportResult run()
    {
        LegacyMdbImportResult result;
        readCatalog();

        struct Pending {
            MdbCatalogEntry* entry;
            TablePtr table;
        };
        std::vector<Pending> tables;
        qint64 expectedRows = 0;
        for (auto& entry : m_entries) {
            m_definitions.check(static_cast<qint64>(entry->table_pg), QString::fromUtf8(entry->object_name));
            TablePtr table(mdb_read_table(entry.get()));
            if (!table || !mdb_read_columns(table.get()))
                throw DamagedSource{};
            checkSource();
            if (table->num_cols == 0 || table->num_cols > MDB_MAX_COLS)
                throw DamagedSource{};
            expectedRows += table->num_rows;
            tables.push_back({entry.get(), std::move(table)});
        }

        ProgressScope scope(m_progress, QStringLiteral("Access veritabanı aktarılıyor"),
                            static_cast<int>(std::min<qint64>(expectedRows, INT32_MAX)));
        Transaction tx(m_out);
        for (auto& t : tables) {
            LegacyMdbTableInfo info;
            info.name = QString::fromUtf8(t.table->name);
            m_progress.setLabel(QStringLiteral("%1 tablosu aktarılıyor").arg(info.name));
            info.rows = copyTable(t.table.get());
            result.totalRows += info.rows;
            result.tables.push_back(info);
        }
        tx.commit();
        result.ok = true;
        return result;
    }

private:
    // The user tables listed in MSysObjects. libmdb's own catalog reader also decodes every
    // object's property blob, which is of no use here and can loop without end on a damaged file.
    void readCatalog()
    {
        MdbCatalogEntry sysObjects{};
        sysObjects.mdb = m_mdb;
        sysObjects.object_type = MDB_TABLE;
        sysObjects.table_pg = 2;
        std::snprintf(sysObjects.object_name, sizeof sysObjects.object_name, "%s", "MSysObjects");
        m_definitions.check(2, QStringLiteral("MSysObjects"));
        TablePtr table(mdb_read_table(&sysObjects));
        if (!table || !mdb_read_columns(table.get()))
            throw DamagedSource{};
        checkSource();
        const size_t size = std::max<size_t>(m_mdb->bind_size, 256);
        std::vector<char> id(size), name(size), type(size), flags(size);
        char colId[] = "Id", colName[] = "Name", colType[] = "Type", colFlags[] = "Flags";
        if (mdb_bind_column_by_name(table.get(), colId, id.data(), nullptr) == -1 ||
            mdb_bind_column_by_name(table.get(), colName, name.data(), nullptr) == -1 ||
            mdb_bind_column_by_name(table.get(), colType, type.data(), nullptr) == -1 ||
            mdb_bind_column_by_name(table.get(), colFlags, flags.data(), nullptr) == -1)
            throw DamagedSource{};
        const auto longCols = longValueColumns(table.get());
        std::vector<std::unique_ptr<MdbCatalogEntry>> systemTables;
        mdb_rewind_table(table.get());
        while (mdb_fetch_row(table.get())) {
            checkSource();
            touchLongValues(longCols);
            const int objType = std::atoi(type.data()) & 0x7f;
            const long objFlags = std::atol(flags.data());
            if (objType != MDB_TABLE)
                continue;
            // System and hidden tables carry these flag bits: they are not copied, but they are
            // read through, so a file cut short anywhere is noticed.
            if ((objFlags & 0x80000002L) != 0) {
                const auto pg = static_cast<unsigned long>(std::atol(id.data())) & 0x00ffffffUL;
                if (pg != 2) {
                    auto sys = std::make_unique<MdbCatalogEntry>();
                    std::memset(sys.get(), 0, sizeof(MdbCatalogEntry));
                    sys->mdb = m_mdb;
                    std::snprintf(sys->object_name, sizeof sys->object_name, "%s", name.data());
                    sys->object_type = objType;
                    sys->table_pg = pg;
                    systemTables.push_back(std::move(sys));
                }
                continue;
            }
            auto entry = std::make_unique<MdbCatalogEntry>();
            std::memset(entry.get(), 0, sizeof(MdbCatalogEntry));
            entry->mdb = m_mdb;
            std::snprintf(entry->object_name, sizeof entry->object_name, "%s", name.data());
            entry->object_type = objType;
            entry->table_pg = static_cast<unsigned long>(std::atol(id.data())) & 0x00ffffffUL;
            entry->flags = static_cast<int>(objFlags);
            m_entries.push_back(std::move(entry));
        }
        checkSource();
        for (auto& sys : systemTables) {
            m_definitions.check(static_cast<qint64>(sys->table_pg), QString::fromUtf8(sys->object_name));
            TablePtr t(mdb_read_table(sys.get()));
            if (!t || !mdb_read_columns(t.get()))
                throw DamagedSource{};
            checkSource();
            const auto cols = longValueColumns(t.get());
            mdb_rewind_table(t.get());
            while (mdb_fetch_row(t.get())) {
                checkSource();
                touchLongValues(cols);
            }
            checkSource();
        }
    }

    static std::vector<MdbColumn*> longValueColumns(MdbTableDef* table)
    {
        std::vector<MdbColumn*> out;
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (col->col_type == MDB_MEMO || col->col_type == MDB_OLE)
                out.push_back(col);
        }
        return out;
    }

    // Follows the long values of the current row to their pages without decoding them.
    void touchLongValues(const std::vector<MdbColumn*>& cols)
    {
        for (MdbColumn* col : cols) {
            if (col->cur_value_len <= 0)
                continue;
            checkSpan(col->cur_value_start, col->cur_value_len);
            readLongValue(col->cur_value_start, col->cur_value_len);
        }
    }

    void checkSource() const
    {
        if (m_source.pastEnd)
            throw DamagedSource{};
    }

    void checkSpan(int start, int len) const
    {
        if (start < 0 || len < 0 || start + len > m_pageSize)
            throw DamagedSource{};
    }

    // Text of the Jet encoding (UCS-2, possibly compressed, or the code page of a Jet 3 file) as UTF-8.
    QString decodeText(const unsigned char* src, int len)
    {
        if (len <= 0)
            return QString();
        const size_t need = static_cast<size_t>(len) * 3 + 16;
        if (m_textBuf.size() < need)
            m_textBuf.resize(need);
        std::memset(m_textBuf.data(), 0, 1);
        mdb_unicode2ascii(m_mdb, reinterpret_cast<const char*>(src), static_cast<size_t>(len), m_textBuf.data(),
                          m_textBuf.size());
        return QString::fromUtf8(m_textBuf.data(), static_cast<qsizetype>(strnlen(m_textBuf.data(), m_textBuf.size())));
    }

    // The whole content of a memo or OLE value: inline, on one long-value page, or on a chain of
    // them. Every page it points to is checked before libmdb reads it.
    QByteArray readLongValue(int start, int len)
    {
        if (len < MDB_MEMO_OVERHEAD)
            throw DamagedSource{};
        const unsigned char* head = m_mdb->pg_buf + start;
        const quint32 word = readLe<quint32>(head);
        const quint32 total = word & 0x3fffffffU;
        const quint32 flags = word & 0xc0000000U;
        if (flags == 0x80000000U) {
            const int n = std::min<int>(len - MDB_MEMO_OVERHEAD, static_cast<int>(total));
            return QByteArray(reinterpret_cast<const char*>(head + MDB_MEMO_OVERHEAD), n);
        }
        qint32 pgRow = readLe<qint32>(head + 4);
        QByteArray out;
        if (flags == 0x40000000U) {
            const auto [data, n] = longValueRow(pgRow);
            out = QByteArray(data, std::min<int>(n, static_cast<int>(total)));
            return out;
        }
        if (flags != 0)
            throw DamagedSource{};
        // A chain: each row starts with the address of the next one.
        out.reserve(static_cast<qsizetype>(std::min<quint32>(total, 64U * 1024U * 1024U)));
        int guard = 0;
        while (pgRow != 0 && static_cast<quint32>(out.size()) < total) {
            const auto [data, n] = longValueRow(pgRow);
            if (n < 4 || ++guard > 1'000'000)
                throw DamagedSource{};
            pgRow = readLe<qint32>(reinterpret_cast<const unsigned char*>(data));
            out.append(data + 4, n - 4);
        }
        if (static_cast<quint32>(out.size()) > total)
            out.truncate(static_cast<qsizetype>(total));
        return out;
    }

    std::pair<const char*, int> longValueRow(qint32 pgRow)
    {
        const quint32 page = static_cast<quint32>(pgRow) >> 8;
        if (page == 0 || page >= m_pageCount)
            throw DamagedSource{};
        void* buf = nullptr;
        int off = 0;
        size_t len = 0;
        if (mdb_find_pg_row(m_mdb, pgRow, &buf, &off, &len) != 0 || !buf)
            throw DamagedSource{};
        checkSource();
        const int start = off & 0x1fff;
        if (start + static_cast<qint64>(len) > m_pageSize)
            throw DamagedSource{};
        return {static_cast<const char*>(buf) + start, static_cast<int>(len)};
    }

    struct ColumnPlan {
        MdbColumn* col = nullptr;
        QString decl;
        char boolText[16] = {};
        int boolLen = 0;
    };

    qint64 copyTable(MdbTableDef* table)
    {
        const bool jet3 = m_format == Format::Jet3;
        std::vector<ColumnPlan> cols(table->num_cols);
        QStringList primaryKey = primaryKeyColumns(table);
        QStringList defs;
        QStringList names;
        QStringList params;
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto& c = cols[i];
            c.col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            const QString name = QString::fromUtf8(c.col->name);
            c.decl = jetTypeName(c.col, jet3);
            QString def = schema::quoted(name) + QLatin1Char(' ');
            // A lone autonumber key becomes SQLite's row id, so new rows get their numbers as before.
            if (c.col->is_long_auto && primaryKey.size() == 1 && primaryKey.first() == name) {
                def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
                primaryKey.clear();
            } else {
                def += c.decl;
            }
            defs << def;
            names << schema::quoted(name);
            params << QStringLiteral("?%1").arg(i + 1);
        }
        if (!primaryKey.isEmpty()) {
            QStringList quoted;
            for (const auto& k : primaryKey)
                quoted << schema::quoted(k);
            defs << QStringLiteral("PRIMARY KEY (%1)").arg(quoted.join(QStringLiteral(", ")));
        }
        const QString tableName = QString::fromUtf8(table->name);
        m_out.execScript(QStringLiteral("CREATE TABLE %1 (%2)").arg(schema::quoted(tableName), defs.join(QStringLiteral(", "))));

        // Booleans live in the row's null mask; libmdb hands them over through a bound text.
        for (unsigned i = 0; i < table->num_cols; ++i) {
            if (cols[i].col->col_type == MDB_BOOL)
                mdb_bind_column(table, static_cast<int>(i) + 1, cols[i].boolText, &cols[i].boolLen);
        }

        Statement insert(m_out, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(schema::quoted(tableName), names.join(QStringLiteral(", ")),
                                         params.join(QStringLiteral(", "))));
        mdb_rewind_table(table);
        qint64 rows = 0;
        bool badDates = false;
        while (mdb_fetch_row(table)) {
            checkSource();
            for (unsigned i = 0; i < table->num_cols; ++i)
                bindValue(insert, static_cast<int>(i) + 1, cols[i], badDates);
            insert.exec();
            insert.reset();
            ++rows;
            if ((rows & 0xff) == 0) {
                m_progress.setValue(static_cast<int>(std::min<qint64>(m_progress.value() + 256, INT32_MAX)));
                if (m_progress.cancelled())
                    throw Cancelled{};
            }
        }
        // The scan also ends when a data page cannot be read.
        checkSource();
        m_progress.setValue(static_cast<int>(std::min<qint64>(m_progress.value() + (rows & 0xff), INT32_MAX)));
        if (badDates)
            m_messenger.warning(
                QStringLiteral("%1 tablosundaki geçersiz tarih değerleri boş bırakıldı.").arg(tableName));
        return rows;
    }

    QStringList primaryKeyColumns(MdbTableDef* table)
    {
        QStringList keys;
        if (!mdb_read_indices(table))
            return keys;
        checkSource();
        for (guint i = 0; i < table->num_idxs; ++i) {
            auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(table->indices, i));
            if (idx->index_type != 1)
                continue;
            for (unsigned k = 0; k < idx->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
                const int colNum = idx->key_col_num[k] - 1;
                if (colNum < 0 || colNum >= static_cast<int>(table->num_cols))
                    return {};
                keys << QString::fromUtf8(
                    static_cast<MdbColumn*>(g_ptr_array_index(table->columns, static_cast<guint>(colNum)))->name);
            }
            break;
        }
        return keys;
    }

    void bindValue(Statement& st, int index, ColumnPlan& plan, bool& badDates)
    {
        MdbColumn* col = plan.col;
        if (col->col_type == MDB_BOOL) {
            st.bindInt64(index, (plan.boolLen > 0 && plan.boolText[0] == '1') ? 1 : 0);
            return;
        }
        const int start = col->cur_value_start;
        const int len = col->cur_value_len;
        if (len <= 0) {
            st.bindNull(index);
            return;
        }
        checkSpan(start, len);
        const unsigned char* p = m_mdb->pg_buf + start;
        auto need = [&](int n) {
            if (len < n)
                throw DamagedSource{};
        };
        switch (col->col_type) {
        case MDB_BYTE:
            st.bindInt64(index, p[0]);
            break;
        case MDB_INT:
            need(2);
            st.bindInt64(index, readLe<qint16>(p));
            break;
        case MDB_LONGINT:
        case MDB_COMPLEX:
            need(4);
            st.bindInt64(index, readLe<qint32>(p));
            break;
        case MDB_MONEY:
            // Four decimal places in a scaled 64-bit integer.
            need(8);
            st.bindDouble(index, static_cast<double>(readLe<qint64>(p)) / 10000.0);
            break;
        case MDB_FLOAT: {
            need(4);
            float f;
            std::memcpy(&f, p, 4);
            st.bindDouble(index, floatAsTyped(qFromLittleEndian(f)));
            break;
        }
        case MDB_DOUBLE: {
            need(8);
            double d;
            std::memcpy(&d, p, 8);
            st.bindDouble(index, qFromLittleEndian(d));
            break;
        }
        case MDB_DATETIME: {
            need(8);
            double d;
            std::memcpy(&d, p, 8);
            d = qFromLittleEndian(d);
            const QString iso = LegacyMdbReader::jetDateToIso(d);
            if (iso.isNull()) {
                if (d != 0.0)
                    badDates = true;
                st.bindNull(index);
            } else {
                st.bindText(index, iso);
            }
            break;
        }
        case MDB_TEXT:
            st.bindText(index, decodeText(p, len));
            break;
        case MDB_MEMO: {
            const QByteArray raw = readLongValue(start, len);
            if (raw.isEmpty())
                st.bindNull(index);
            else
                st.bindText(index, decodeText(reinterpret_cast<const unsigned char*>(raw.constData()),
                                              static_cast<int>(raw.size())));
            break;
        }
        case MDB_OLE: {
            const QByteArray raw = readLongValue(start, len);
            if (raw.isEmpty())
                st.bindNull(index);
            else
                st.bind(index, QVariant(raw));
            break;
        }
        case MDB_BINARY:
            st.bind(index, QVariant(QByteArray(reinterpret_cast<const char*>(p), len)));
            break;
        case MDB_NUMERIC: {
            need(17);
            char* s = mdb_numeric_to_string(m_mdb, start, col->col_scale, col->col_prec);
            bool ok = false;
            const double d = s ? QByteArray(s).toDouble(&ok) : 0.0;
            g_free(s);
            if (ok)
                st.bindDouble(index, d);
            else
                st.bindNull(index);
            break;
        }
        default: {
            char* s = mdb_col_to_string(m_mdb, m_mdb->pg_buf, start, col->col_type, len);
            st.bindText(index, QString::fromUtf8(s ? s : ""));
            g_free(s);
            break;
        }
        }
    }

    MdbHandle* m_mdb;
    const PageSource& m_source;
    Format m_format;
    qint64 m_pageCount;
    DefinitionCheck m_definitions;
    int m_pageSize = kJet4PageSize;
    Connection& m_out;
    Progress& m_progress;
    Messenger& m_messenger;
    std::vector<char> m_textBuf;
    std::vector<std::unique_ptr<MdbCatalogEntry>> m_entries;
};

// Passes messages on and counts the errors among them.
class CountingMessenger : public Messenger {
public:
    explicit CountingMessenger(Messenger& to) : m_to(to) {}
    void info(const QString& text) override { m_to.info(text); }
    void warning(const QString& text) override { m_to.warning(text); }
    void error(const QString& text) override
    {
        ++m_errors;
        m_to.error(text);
    }
    bool ask(const QString& question) override { return m_to.ask(question); }
    int errors() const { return m_errors; }

private:
    Messenger& m_to;
    int m_errors = 0;
};

void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace

QString LegacyMdbReader::notADatabaseMessage(const QString& path)
{
    return QStringLiteral("\"%1\" geçerli bir Access veritabanı değil ya da dosya bozuk; aktarılamadı.")
        .arg(QDir::toNativeSeparators(path));
}

QString LegacyMdbReader::defaultTargetPath(const QString& sourcePath)
{
    const QFileInfo fi(sourcePath);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".tkdb"));
}

std::optional<LegacyMdbReader::Format> LegacyMdbReader::checkHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = f.read(kJet4PageSize);
    if (head.size() < 0x20)
        return std::nullopt;
    static const char magic[4] = {0x00, 0x01, 0x00, 0x00};
    if (std::memcmp(head.constData(), magic, 4) != 0)
        return std::nullopt;
    const QByteArray id = head.mid(4, 16);
    if (id != QByteArray("Standard Jet DB\0", 16) && id != QByteArray("Standard ACE DB\0", 16))
        return std::nullopt;
    const quint32 version = qFromLittleEndian<quint32>(head.constData() + 0x14);
    Format format;
    if (version == MDB_VER_JET3)
        format = Format::Jet3;
    else if (version == MDB_VER_JET4)
        format = Format::Jet4;
    else if (version <= MDB_VER_ACCDB_2019)
        format = Format::Ace;
    else
        return std::nullopt;
    const qint64 pageSize = format == Format::Jet3 ? kJet3PageSize : kJet4PageSize;
    // The engine writes whole pages only: a file cut anywhere else is a truncated copy.
    const qint64 size = f.size();
    if (size % pageSize != 0 || size / pageSize < kMinPages)
        return std::nullopt;
    // Page 2 must hold the definition of the catalog table.
    if (!f.seek(2 * pageSize))
        return std::nullopt;
    const QByteArray catalogPage = f.read(2);
    if (catalogPage.size() != 2 || catalogPage.at(0) != 0x02 || catalogPage.at(1) != 0x01)
        return std::nullopt;
    return format;
}

QString LegacyMdbReader::jetDateToIso(double serial)
{
    if (!std::isfinite(serial) || serial == 0.0 || serial < kMinJetSerial || serial >= kMaxJetSerial)
        return QString();
    // The whole part counts days (negative before 1899-12-30); the fraction is the time of day,
    // positive whatever the sign of the day.
    double dayPart = std::trunc(serial);
    qint64 seconds = std::llround(std::fabs(serial - dayPart) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(dayPart));
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds = 0;
    }
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return QString();
    QString iso = QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
    if (seconds != 0)
        iso += QString::asprintf(" %02d:%02d:%02d", static_cast<int>(seconds / 3600),
                                 static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
    return iso;
}

LegacyMdbImportResult LegacyMdbReader::copyInto(const QString& source, const QString& outPath, Messenger& messenger,
                                                Progress& progress)
{
    LegacyMdbImportResult result;
    result.targetPath = outPath;
    const QFileInfo srcInfo(source);
    const auto format = checkHeader(source);
    if (!format) {
        messenger.error(notADatabaseMessage(source));
        return result;
    }
    const qint64 pageSize = *format == Format::Jet3 ? kJet3PageSize : kJet4PageSize;
    const qint64 pageCount = srcInfo.size() / pageSize;

    // The definition of the catalog is checked before libmdb opens the file and reads it.
    QFile mapped(source);
    uchar* data = mapped.open(QIODevice::ReadOnly) ? mapped.map(0, srcInfo.size()) : nullptr;
    if (!data) {
        messenger.error(QStringLiteral("\"%1\" dosyası okunamadı.").arg(QDir::toNativeSeparators(source)));
        return result;
    }
    try {
        DefinitionCheck(data, srcInfo.size(), *format).check(2, QStringLiteral("MSysObjects"));
    } catch (const DamagedSource& e) {
        messenger.error(damagedMessage(e.table, e.reason));
        return result;
    }

    // Read-only: libmdb never gets a writable handle on the source.
    MdbPtr mdb(mdb_open(QFile::encodeName(source).constData(), MDB_NOFLAGS));
    if (!mdb || static_cast<qint64>(mdb->fmt->pg_size) != pageSize) {
        messenger.error(notADatabaseMessage(source));
        return result;
    }
    mdb_set_boolean_fmt_numbers(mdb.get());

    PageSource pages{data, srcInfo.size()};
    const cookie_io_functions_t io{PageSource::read, PageSource::write, PageSource::seek, PageSource::close};
    FILE* stream = fopencookie(&pages, "r", io);
    if (!stream) {
        messenger.error(QStringLiteral("\"%1\" dosyası okunamadı.").arg(QDir::toNativeSeparators(source)));
        return result;
    }
    // A buffer of one page: stdio then hands every page read straight to PageSource::read, which
    // sees exactly the page libmdb asks for (an unbuffered stream would go byte by byte).
    std::setvbuf(stream, nullptr, _IOFBF, static_cast<size_t>(pageSize));
    std::fclose(mdb->f->stream);
    mdb->f->stream = stream;

    try {
        Connection out(outPath, Connection::Mode::ReadWrite);
        // The file is thrown away on any failure, so a journal on disk and syncing every write
        // buy nothing; the finished file is synced once before it takes its name.
        out.execScript(QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;"));
        Importer importer(mdb.get(), pages, *format, pageCount, out, progress, messenger);
        result = importer.run();
        result.targetPath = outPath;
        out.close();
    } catch (const DamagedSource& e) {
        messenger.error(e.reason.isEmpty() ? notADatabaseMessage(source) : damagedMessage(e.table, e.reason));
        result.ok = false;
    } catch (const Cancelled&) {
        messenger.warning(QStringLiteral("Aktarma iptal edildi."));
        result.ok = false;
    } catch (const DbError& e) {
        messenger.error(QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(QDir::toNativeSeparators(outPath), e.message()));
        result.ok = false;
    }
    return result;
}

QString LegacyMdbReader::damagedMessage(const QString& table, const QString& reason)
{
    return QStringLiteral("Eski proje dosyası bozuk: %1, %2").arg(table, reason);
}

ChildLimits LegacyMdbReader::limitsFor(qint64 sourceSize)
{
    const qint64 megabytes = sourceSize / (1024 * 1024);
    ChildLimits limits;
    // The source is mapped whole; libmdb and SQLite need little besides.
    limits.memoryBytes = sourceSize + 1024LL * 1024 * 1024;
    // Reading and writing a megabyte takes well under a second; a walk that goes on past this is
    // not reading the file any more.
    limits.cpuSeconds = static_cast<int>(std::min<qint64>(10 + 2 * megabytes, 3600));
    limits.wallSeconds = 2 * limits.cpuSeconds + 30;
    return limits;
}

QString LegacyMdbReader::partPattern(const QString& targetPath)
{
    return QStringLiteral(".%1.*.part").arg(QFileInfo(targetPath).fileName());
}

int LegacyMdbReader::removeLeftovers(const QString& targetPath)
{
    const QFileInfo tgt(targetPath);
    const QDir dir = tgt.absoluteDir();
    int removed = 0;
    const QStringList parts = dir.entryList({partPattern(targetPath)}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : parts) {
        const QString path = dir.filePath(name);
        // A run still going holds a lock on its part file; only the parts nobody holds are left over.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (free) {
            removeDatabaseFiles(path);
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

LegacyMdbImportResult LegacyMdbReader::importFile(const LegacyMdbImportOptions& options, Messenger& messenger,
                                                  Progress& progress)
{
    LegacyMdbImportResult result;
    const QString source = options.sourcePath;
    const QString target = options.targetPath.isEmpty() ? defaultTargetPath(source) : options.targetPath;
    result.targetPath = target;

    const QFileInfo srcInfo(source);
    if (!srcInfo.exists() || !srcInfo.isFile()) {
        messenger.error(QStringLiteral("\"%1\" dosyası bulunamadı.").arg(QDir::toNativeSeparators(source)));
        return result;
    }
    if (!srcInfo.isReadable()) {
        messenger.error(QStringLiteral("\"%1\" dosyası okunamadı.").arg(QDir::toNativeSeparators(source)));
        return result;
    }
    if (QFileInfo(target).absoluteFilePath() == srcInfo.absoluteFilePath()) {
        messenger.error(QStringLiteral("Aktarılan dosya kaynak dosyanın üzerine yazılamaz."));
        return result;
    }
    if (QFileInfo::exists(target) && !options.overwrite) {
        messenger.error(QStringLiteral("\"%1\" dosyası zaten var.").arg(QDir::toNativeSeparators(target)));
        return result;
    }
    if (!checkHeader(source)) {
        messenger.error(notADatabaseMessage(source));
        return result;
    }

    // Parts left by an earlier run that was killed go first.
    removeLeftovers(target);

    // The copy goes to a temporary file in the target's folder and is renamed into place at the end.
    const QFileInfo tgtInfo(target);
    QTemporaryFile tmp(tgtInfo.dir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(tgtInfo.fileName())));
    tmp.setAutoRemove(false);
    if (!tmp.open()) {
        messenger.error(QStringLiteral("\"%1\" dosyası yazılamadı: %2")
                            .arg(QDir::toNativeSeparators(target), tmp.errorString()));
        return result;
    }
    const QString tmpPath = tmp.fileName();
    // Held until the part is renamed or removed: another run does not take it for a leftover.
    ::flock(tmp.handle(), LOCK_EX);

    // libmdb parses the file in a child process: whatever the file holds, a crash, a runaway
    // allocation or an endless walk ends there, and this process reports it.
    CountingMessenger relay(messenger);
    const ChildLimits limits = options.limits.cpuSeconds > 0 || options.limits.memoryBytes > 0 ||
                                       options.limits.wallSeconds > 0
                                   ? options.limits
                                   : limitsFor(srcInfo.size());
    const QString program = options.readerProgram.isEmpty() ? companionProgram() : options.readerProgram;
    const ChildOutcome outcome =
        runChild(program, {QStringLiteral("mdb-read"), srcInfo.absoluteFilePath(), tmpPath}, limits, relay, progress);

    auto fail = [&](const QString& text) {
        if (!text.isEmpty())
            messenger.error(text);
        removeDatabaseFiles(tmpPath);
        tmp.close();
        result.ok = false;
        return result;
    };
    const QString src = QDir::toNativeSeparators(source);
    switch (outcome.kind) {
    case ChildOutcome::Kind::Finished:
        if (outcome.exitCode != 0)
            return fail(relay.errors() > 0 ? QString() : notADatabaseMessage(source));
        break;
    case ChildOutcome::Kind::Crashed:
        return fail(QStringLiteral("Eski proje dosyası okunamadı: \"%1\" okunurken okuma işlemi beklenmedik biçimde "
                                   "sona erdi (sinyal %2); dosya bozuk olabilir. Hiçbir dosya yazılmadı.")
                        .arg(src)
                        .arg(outcome.signal));
    case ChildOutcome::Kind::OverTime:
        return fail(QStringLiteral("Eski proje dosyası okunamadı: \"%1\" okunması süre sınırını aştı; dosya bozuk "
                                   "olabilir. Hiçbir dosya yazılmadı.")
                        .arg(src));
    case ChildOutcome::Kind::OverMemory:
        return fail(QStringLiteral("Eski proje dosyası okunamadı: \"%1\" okunması bellek sınırını aştı; dosya bozuk "
                                   "olabilir. Hiçbir dosya yazılmadı.")
                        .arg(src));
    case ChildOutcome::Kind::Cancelled:
        messenger.warning(QStringLiteral("Aktarma iptal edildi."));
        return fail(QString());
    case ChildOutcome::Kind::NotStarted:
        return fail(QStringLiteral("Eski proje dosyası okunamadı: okuma programı \"%1\" başlatılamadı.")
                        .arg(QDir::toNativeSeparators(program)));
    }

    for (const auto& [name, value] : outcome.results) {
        if (name == QLatin1String("table")) {
            result.tables.push_back({value, 0});
        } else if (name == QLatin1String("rows") && !result.tables.isEmpty()) {
            result.tables.last().rows = value.toLongLong();
            result.totalRows += result.tables.last().rows;
        }
    }
    ::fsync(tmp.handle());
    // rename(2) replaces an existing target in one step; the caller has asked before overwriting.
    if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(target)));
    tmp.close();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    result.ok = true;
    return result;
}

} // namespace orv::db
