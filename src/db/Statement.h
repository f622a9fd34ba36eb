#pragma once
// A prepared statement on a Connection. Values are always bound, never spliced into SQL text.
// Parameters are numbered from 1 (as in SQLite) or named (":KISIID", "@x", "$x").
// Columns are numbered from 0.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

struct sqlite3_stmt;

namespace orv::db {

class Connection;

class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // QVariant: null/invalid → NULL, bool/integers → INTEGER, double → REAL, QDate → "YYYY-MM-DD",
    // QDateTime → "YYYY-MM-DD HH:MM:SS", QByteArray → BLOB, anything else → TEXT.
    Statement& bind(int index, const QVariant& value);
    Statement& bind(const QString& name, const QVariant& value);
    Statement& bindNull(int index);
    Statement& bindInt64(int index, qint64 value);
    Statement& bindDouble(int index, double value);
    Statement& bindText(int index, const QString& value);
    Statement& bindAll(const QVariantList& values);
    int parameterCount() const;
    QString parameterName(int index) const;
    int parameterIndex(const QString& name) const; // 0 when absent

    // Advances to the next row; false when done. Raises DbError on failure.
    bool step();
    // Runs to the end, ignoring rows. Returns the number of rows changed.
    int exec();
    void reset();
    void clearBindings();

    int columnCount() const;
    QString columnName(int column) const;
    QString columnDeclType(int column) const;
    int columnIndex(const QString& name) const; // case-insensitive; -1 when absent
    bool isNull(int column) const;
    QVariant value(int column) const; // by storage class
    qint64 int64(int column) const;
    int integer(int column) const { return static_cast<int>(int64(column)); }
    double real(int column) const;
    QString text(int column) const;
    // A text column's UTF-8 bytes as the engine holds them, valid until the next step or reset;
    // nothing when the value is not stored as a text.
    std::optional<QByteArrayView> textBytes(int column) const;
    QByteArray blob(int column) const;

    QString sql() const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    Connection* m_conn = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace orv::db
