#pragma once
// Values computed in C++ for many rows, written by one set-based UPDATE: the values are kept by row
// id and an SQL function of this connection hands them to the statement,
//   UPDATE T SET A = name(ID, 0), B = name(ID, 1) WHERE name(ID, -1)
// so the rows are written in one pass of the engine instead of one statement per row. The
// function exists while the object lives.

#include <QString>
#include <QVariant>
#include <vector>

namespace orv::db {

class Connection;

class RowValueFunction {
public:
    // `name` must be an SQL identifier of letters, digits and underscores; `columns` values a row.
    RowValueFunction(Connection& connection, QString name, int columns);
    ~RowValueFunction();
    RowValueFunction(const RowValueFunction&) = delete;
    RowValueFunction& operator=(const RowValueFunction&) = delete;

    // Row `id`'s values (null, integers, doubles; anything else as text). A later row of the same id
    // replaces an earlier one.
    void add(qint64 id, std::vector<QVariant> values);
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // name(id, -1): 1 when the id has values, else 0. name(id, k): the k-th value, NULL for an id
    // without values.
    const QVariant* find(qint64 id, int column);

private:
    struct Row {
        qint64 id;
        std::vector<QVariant> values;
    };
    void sort();

    Connection& m_connection;
    QByteArray m_name;
    int m_columns = 0;
    std::vector<Row> m_rows;
    bool m_sorted = true;
    size_t m_last = 0; // the row found last: a pass in id order finds the next one beside it
};

} // namespace orv::db
