/*
 * Opens another package's database file as a SourceDatabase and copies its tables into a scratch
 * schema on the project connection. openSourceDatabase checks the first bytes of the file: an
 * SQLite file is read directly through a read-only connection, and a Jet/ACE file is first decoded
 * by the legacy reader into a temporary SQLite file that MdbSource reads through the same
 * SqliteSource code. Every table and column lookup goes through sourceNamesMatch.
 * ScratchSchema::copyTable creates a typed table in the attached schema and fills it through the
 * source's forEachRow, reusing one prepared insert for every row.
 */
#include "import/source/SourceDatabase.h"

#include "common/Messenger.h"
#include "common/TurkishText.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LegacyMdbReader.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orv::importer {

namespace {

// Turkish-lowers the name, then turns the dotless ı into i, so a lowered "adı" and "adi" both fold
// to "adi".
QString foldName(const QString& name)
{
    QString s = turkish::toLower(name);
    s.replace(QChar(0x0131), QLatin1Char('i')); // ı
    return s;
}

// The checks run in this order and the first match wins. Any DATE or TIME substring beats
// everything, so "DATETIME" and "TIMESTAMP" become DateTime. Then come the boolean names, the
// binary types, integers and reals. Anything unrecognised, such as "VARCHAR(50)" or an empty
// declaration, falls through to Text.
SourceType typeOf(const QString& declType)
{
    const QString t = declType.trimmed().toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return SourceType::DateTime;
    if (t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("LOGICAL") || t == QLatin1String("BIT") ||
        t == QLatin1String("YESNO"))
        return SourceType::Boolean;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) || t == QLatin1String("GUID"))
        return SourceType::Blob;
    if (db::Connection::isIntegerType(t) || t == QLatin1String("COUNTER") || t == QLatin1String("BYTE") ||
        t == QLatin1String("SHORT") || t == QLatin1String("LONG"))
        return SourceType::Integer;
    if (db::Connection::isFloatType(t) || t == QLatin1String("CURRENCY") || t == QLatin1String("SINGLE") ||
        t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("NUMERIC")))
        return SourceType::Real;
    return SourceType::Text;
}

// Booleans are stored as INTEGER 0/1. Dates stay TEXT because sources deliver them as ISO text.
QString scratchType(SourceType type)
{
    switch (type) {
    case SourceType::Integer:
    case SourceType::Boolean:
        return QStringLiteral("INTEGER");
    case SourceType::Real:
        return QStringLiteral("REAL");
    case SourceType::Blob:
        return QStringLiteral("BLOB");
    case SourceType::Text:
    case SourceType::DateTime:
        break;
    }
    return QStringLiteral("TEXT");
}

} // namespace

QString unreadableSourceMessage(const QString& path)
{
    return QStringLiteral("Kaynak veritabanı okunamadı: %1").arg(QDir::toNativeSeparators(path));
}

bool sourceNamesMatch(const QString& a, const QString& b)
{
    return foldName(a) == foldName(b);
}

// A linear scan that returns the first match. If two stored names fold to the same string, the
// earlier column wins.
int SourceTable::columnIndex(const QString& wanted) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (sourceNamesMatch(columns[i].name, wanted))
            return static_cast<int>(i);
    return -1;
}

const SourceColumn* SourceTable::column(const QString& wanted) const
{
    const int i = columnIndex(wanted);
    // The pointer points into `columns`. It stays valid only while this SourceTable lives and its
    // vector is unchanged.
    return i < 0 ? nullptr : &columns[static_cast<size_t>(i)];
}

std::optional<QString> SourceDatabase::findTable(const QString& name) const
{
    // Calls tableNames() on every lookup and returns the first name that folds equal to the one
    // asked for.
    for (const QString& t : tableNames())
        if (sourceNamesMatch(t, name))
            return t;
    return std::nullopt;
}

std::optional<SourceDatabase::Kind> sniffSourceKind(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most 32 bytes. A file that cannot be opened, or is too short to match either
    // header, yields nullopt.
    const QByteArray head = f.read(32);
    // The 16 compared bytes include the header's trailing NUL.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return SourceDatabase::Kind::Sqlite;
    // The size check guarantees that the 15-byte engine name at offset 4 is fully present before
    // it is compared.
    if (head.size() >= 20 && head.left(4) == QByteArray("\x00\x01\x00\x00", 4) &&
        (head.mid(4, 15) == QByteArray("Standard Jet DB") || head.mid(4, 15) == QByteArray("Standard ACE DB")))
        return SourceDatabase::Kind::Mdb;
    return std::nullopt;
}

std::unique_ptr<SourceDatabase> openSourceDatabase(const QString& path, Progress& progress)
{
    const QFileInfo info(path);
    // Rejects folders and missing or unreadable paths before sniffing. They get the same message
    // as an unknown format.
    if (!info.isFile() || !info.isReadable())
        throw SourceError{unreadableSourceMessage(path)};
    const auto kind = sniffSourceKind(path);
    if (!kind)
        throw SourceError{unreadableSourceMessage(path)};
    if (*kind == SourceDatabase::Kind::Mdb)
        return MdbSource::open(path, progress);
    // Every sniffed kind other than Mdb is opened as SQLite.
    return std::make_unique<SqliteSource>(path);
}

// ---- SqliteSource ----------------------------------------------------------------------------

struct SqliteSource::Impl {
    QString file;
    db::Connection conn;
    QStringList tables;
};

SqliteSource::SqliteSource(const QString& path) : SqliteSource(path, path, Kind::Sqlite)
{
}

// The table names are read once here, and tableNames() returns this cached list. The LIKE escapes
// the underscore because `_` is a LIKE wildcard. Without the escape, "sqlite_%" would also hide
// user tables such as "sqliteX…". A DbError is reported with displayPath, so the message names the
// user's file and not a decoded copy.
SqliteSource::SqliteSource(const QString& path, const QString& displayPath, Kind kind)
    : m_impl(std::make_unique<Impl>()), m_displayPath(displayPath), m_kind(kind)
{
    m_impl->file = path;
    try {
        m_impl->conn.open(path, db::Connection::Mode::ReadOnly);
        // Catalog order: the order the tables were created in.
        m_impl->conn.forEach(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                            "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                             {}, [&](db::Statement& st) { m_impl->tables << st.text(0); });
    } catch (const db::DbError&) {
        throw SourceError{unreadableSourceMessage(displayPath)};
    }
}

SqliteSource::~SqliteSource() = default;

void SqliteSource::closeFile()
{
    m_impl->conn.close();
}

QString SqliteSource::filePath() const
{
    return m_impl->file;
}

QStringList SqliteSource::tableNames() const
{
    return m_impl->tables;
}

// Resolves the stored spelling first. Each column's SourceType is then derived from its declared
// type, which is kept alongside it.
std::optional<SourceTable> SqliteSource::table(const QString& name) const
{
    const auto stored = findTable(name);
    if (!stored)
        return std::nullopt;
    SourceTable t;
    t.name = *stored;
    for (const auto& c : m_impl->conn.columns(*stored))
        t.columns.push_back({c.name, typeOf(c.declType), c.declType});
    return t;
}

// Columns are selected by quoted name in table() order, so positions in `row` match
// SourceTable::columns. One list is cleared and refilled for each row. When fn returns false,
// stepping stops. A DbError in the middle of the walk becomes the unreadable message, but rows
// already passed to fn stay delivered.
void SqliteSource::forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const
{
    const auto t = this->table(table);
    if (!t)
        throw SourceError{QStringLiteral("Kaynak veritabanında \"%1\" tablosu bulunamadı: %2")
                              .arg(table, QDir::toNativeSeparators(m_displayPath))};
    QStringList cols;
    for (const auto& c : t->columns)
        cols << db::schema::quoted(c.name);
    try {
        db::Statement st(m_impl->conn,
                         QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), db::schema::quoted(t->name)));
        QVariantList row;
        const int n = static_cast<int>(t->columns.size());
        while (st.step()) {
            row.clear();
            for (int i = 0; i < n; ++i)
                row << st.value(i);
            if (!fn(row))
                break;
        }
    } catch (const db::DbError&) {
        throw SourceError{unreadableSourceMessage(m_displayPath)};
    }
}

qint64 SqliteSource::rowCount(const QString& table) const
{
    const auto stored = findTable(table);
    // Unlike forEachRow, an unknown table counts as 0 rows instead of throwing.
    if (!stored)
        return 0;
    return m_impl->conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db::schema::quoted(*stored))).toLongLong();
}

// ---- MdbSource -------------------------------------------------------------------------------

struct MdbSource::Private {
    QTemporaryDir dir;
    QString file;
};

// The temporary folder must be valid before decoding. The legacy reader writes its SQLite copy
// into it. The reader's messages go into a local RecordingMessenger and are not shown. A failure
// after a cancel throws a cancelled SourceError with an empty message; any other failure gives the
// unreadable message.
std::unique_ptr<MdbSource> MdbSource::open(const QString& path, Progress& progress)
{
    auto priv = std::make_unique<Private>();
    if (!priv->dir.isValid())
        throw SourceError{unreadableSourceMessage(path)};
    priv->file = priv->dir.filePath(QStringLiteral("kaynak.sqlite"));
    db::LegacyMdbImportOptions options;
    options.sourcePath = path;
    options.targetPath = priv->file;
    RecordingMessenger quiet;
    const auto result = db::LegacyMdbReader::importFile(options, quiet, progress);
    if (!result.ok) {
        if (progress.cancelled())
            throw SourceError{QString(), true};
        throw SourceError{unreadableSourceMessage(path)};
    }
    // `new` is used because the constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<MdbSource>(new MdbSource(std::move(priv), path));
}

// `decoded` is still owned by the parameter while the base is built, so `decoded->file` can be
// read before m_private takes it over. path() reports the user's .mdb, not the copy.
MdbSource::MdbSource(std::unique_ptr<Private> decoded, const QString& path)
    : SqliteSource(decoded->file, path, Kind::Mdb), m_private(std::move(decoded))
{
}

MdbSource::~MdbSource()
{
    // Members are destroyed before the base class. Without this close, m_private's QTemporaryDir
    // would remove the folder while the base's connection still has the file open.
    closeFile();
}

// ---- ScratchSchema ---------------------------------------------------------------------------

ScratchSchema::ScratchSchema(db::Connection& project, const QString& schemaName)
    : m_project(project), m_name(schemaName)
{
    // An empty file name: a private database of this connection, kept in memory and moved to a
    // temporary file by SQLite when it outgrows its cache.
    m_project.execute(QStringLiteral("ATTACH DATABASE '' AS %1").arg(db::schema::quoted(m_name)));
}

ScratchSchema::~ScratchSchema()
{
    try {
        // A destructor must not throw, so a failed DETACH is swallowed.
        m_project.execute(QStringLiteral("DETACH DATABASE %1").arg(db::schema::quoted(m_name)));
    } catch (const db::DbError&) {
        // Still inside a transaction that is unwinding: the connection drops it when it closes.
    }
}

QString ScratchSchema::qualified(const QString& table) const
{
    return db::schema::quoted(m_name) + QLatin1Char('.') + db::schema::quoted(table);
}

// Builds three parallel lists: scratch name, source index (-1 when absent) and type. For example,
// asking {"Tasno", "X"} of a source with (TASNO, ADA) gives names Tasno and X, indexes 0 and -1,
// and types TASNO's and Text. X is reported in missingColumns and filled with nulls.
ScratchSchema::CopyResult ScratchSchema::copyTable(const SourceDatabase& source, const QString& table,
                                                   const QString& as, const QStringList& columns, Progress* progress)
{
    const auto t = source.table(table);
    if (!t)
        throw SourceError{QStringLiteral("Kaynak veritabanında \"%1\" tablosu bulunamadı: %2")
                              .arg(table, QDir::toNativeSeparators(source.path()))};
    CopyResult result;
    // Which source column feeds each scratch column (-1: none).
    QStringList names;
    std::vector<int> from;
    std::vector<SourceType> types;
    if (columns.isEmpty()) {
        for (size_t i = 0; i < t->columns.size(); ++i) {
            names << t->columns[i].name;
            from.push_back(static_cast<int>(i));
            types.push_back(t->columns[i].type);
        }
    } else {
        for (const QString& c : columns) {
            const int i = t->columnIndex(c);
            names << c;
            from.push_back(i);
            types.push_back(i < 0 ? SourceType::Text : t->columns[static_cast<size_t>(i)].type);
            if (i < 0)
                result.missingColumns << c;
        }
    }
    const QString target = qualified(as.isEmpty() ? t->name : as);
    QStringList defs, params;
    for (int i = 0; i < names.size(); ++i) {
        defs << db::schema::quoted(names[i]) + QLatin1Char(' ') + scratchType(types[static_cast<size_t>(i)]);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    // Dropping first makes a repeated copy under the same name replace the earlier table.
    m_project.execScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(target));
    m_project.execScript(QStringLiteral("CREATE TABLE %1 (%2)").arg(target, defs.join(QStringLiteral(", "))));
    // Prepared once with ?1…?n and rebound for every row.
    db::Statement insert(m_project, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(target, params.join(QStringLiteral(", "))));
    bool cancelled = false;
    source.forEachRow(t->name, [&](const QVariantList& row) {
        for (size_t i = 0; i < from.size(); ++i) {
            const int f = from[i];
            // A row shorter than expected also gives nulls for the columns it lacks.
            if (f < 0 || f >= row.size())
                insert.bindNull(static_cast<int>(i) + 1);
            else
                insert.bind(static_cast<int>(i) + 1, row[f]);
        }
        insert.exec();
        // Reset lets the statement be executed again. Every parameter is rebound on the next row,
        // so no old value carries over.
        insert.reset();
        ++result.rows;
        // Cancel is checked only on every 1000th row, so up to 999 more rows may be copied after a
        // cancel. Returning false ends forEachRow, and the SourceError is thrown only after it has
        // returned, not from inside the source's row loop.
        if (progress && result.rows % 1000 == 0) {
            progress->step();
            if (progress->cancelled()) {
                cancelled = true;
                return false;
            }
        }
        return true;
    });
    if (cancelled)
        throw SourceError{QString(), true};
    return result;
}

} // namespace orv::importer
