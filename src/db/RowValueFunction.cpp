#include "db/RowValueFunction.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace orv::db {
namespace {

void rowValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* self = static_cast<RowValueFunction*>(sqlite3_user_data(ctx));
    const qint64 id = sqlite3_value_int64(argv[0]);
    const int column = sqlite3_value_int(argv[1]);
    const QVariant* v = self->find(id, column);
    if (column < 0) {
        sqlite3_result_int(ctx, v ? 1 : 0);
        return;
    }
    if (!v || v->isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v->typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(ctx, v->toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v->toDouble());
        return;
    default: {
        const QByteArray text = v->toString().toUtf8();
        sqlite3_result_text(ctx, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

RowValueFunction::RowValueFunction(Connection& connection, QString name, int columns)
    : m_connection(connection), m_name(name.toUtf8()), m_columns(columns)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("Geçersiz işlev adı: %1").arg(name));
    const int rc = sqlite3_create_function_v2(connection.handle(), m_name.constData(), 2, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                              this, rowValue, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(connection.handle())));
}

RowValueFunction::~RowValueFunction()
{
    sqlite3_create_function_v2(m_connection.handle(), m_name.constData(), 2, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

void RowValueFunction::add(qint64 id, std::vector<QVariant> values)
{
    values.resize(static_cast<size_t>(m_columns));
    if (!m_rows.empty() && id <= m_rows.back().id)
        m_sorted = false;
    m_rows.push_back({id, std::move(values)});
}

void RowValueFunction::sort()
{
    // Stable, and the last row of an id kept: what writing the rows one after another would leave.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    std::vector<Row> unique;
    unique.reserve(m_rows.size());
    for (Row& r : m_rows) {
        if (!unique.empty() && unique.back().id == r.id)
            unique.back() = std::move(r);
        else
            unique.push_back(std::move(r));
    }
    m_rows = std::move(unique);
    m_sorted = true;
    m_last = 0;
}

const QVariant* RowValueFunction::find(qint64 id, int column)
{
    if (!m_sorted)
        sort();
    if (m_rows.empty())
        return nullptr;
    size_t at = m_last;
    if (m_rows[at].id != id) {
        if (at + 1 < m_rows.size() && m_rows[at + 1].id == id) {
            ++at;
        } else {
            const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id, [](const Row& r, qint64 v) { return r.id < v; });
            if (it == m_rows.end() || it->id != id)
                return nullptr;
            at = static_cast<size_t>(it - m_rows.begin());
        }
    }
    m_last = at;
    static const QVariant present(1);
    if (column < 0)
        return &present;
    if (column >= m_columns)
        return nullptr;
    return &m_rows[at].values[static_cast<size_t>(column)];
}

} // namespace orv::db
