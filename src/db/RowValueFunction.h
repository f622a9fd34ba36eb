#pragma once
// Values computed in C++ for many rows, written by one set-based UPDATE. An SQL function of this
// connection computes a row's values from the row's own columns in the statement's WHERE clause and
// keeps them by row id; a second one hands them to the SET clause:
//   UPDATE T SET A = name(ID, 0), B = name(ID, 1) WHERE … AND name_calc(ID, X, Y, …)
// so the rows are read and written in one pass of the engine instead of one statement per row.
// The functions exist while the object lives.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3_value;

namespace orv::db {

class Connection;

// The arguments of name_calc after the row id, read with the engine's own conversions (the same
// as Statement's column getters).
class FunctionArgs {
public:
    FunctionArgs(sqlite3_value** values, int count) : m_values(values), m_count(count) {}
    int count() const { return m_count; }
    bool isNull(int index) const;
    qint64 int64(int index) const;
    double real(int index) const;
    QVariant value(int index) const; // by storage class, as Statement::value

private:
    sqlite3_value** m_values = nullptr;
    int m_count = 0;
};

class RowValueFunction {
public:
    // A row's values (null, integers, doubles; anything else is written as text), or nothing when
    // the row is to be left as it is.
    using Compute = std::function<std::optional<std::vector<QVariant>>(const FunctionArgs& args)>;

    // `name` must be an SQL identifier of letters, digits and underscores; `columns` values a row.
    RowValueFunction(Connection& connection, QString name, int columns, Compute compute);
    ~RowValueFunction();
    RowValueFunction(const RowValueFunction&) = delete;
    RowValueFunction& operator=(const RowValueFunction&) = delete;

    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // name_calc(id, …): computes and keeps the row's values; 1 when it has values, else 0.
    bool calc(qint64 id, const FunctionArgs& args);
    // name(id, k): the k-th value of the row, nothing for an id without values.
    const QVariant* find(qint64 id, int column);

private:
    struct Row {
        qint64 id;
        std::vector<QVariant> values;
    };

    Connection& m_connection;
    QByteArray m_name;
    QByteArray m_calcName;
    int m_columns = 0;
    Compute m_compute;
    std::vector<Row> m_rows; // in the order computed; sorted by id before the first look-up
    bool m_sorted = true;
    size_t m_last = 0; // the row found last: a pass in id order finds the next one beside it
};

} // namespace orv::db
