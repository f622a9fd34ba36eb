// Editing a Dataset: the pending edit buffer, new rows, post with its bound INSERT or UPDATE,
// cancel and delete.
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetInternal.h"
#include "db/Schema.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace orv::db {

using schema::quoted;

// ---------------------------------------------------------------- editing

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// Succeeds at once when already editing. Otherwise it needs a loaded, writable dataset with a
// current row, and every beforeEdit handler must agree. The buffer is also saved as m_oldValues,
// so writeUpdate can find the row by its key as it was before the edit.
bool Dataset::edit()
{
    use();
    if (!isLoaded())
        return false;
    if (isEditing())
        return true;
    if (isReadOnly() || m_current < 0)
        return false;
    if (!beforeEdit(*this))
        return false;
    m_editRow = m_view[static_cast<size_t>(m_current)];
    // A row read in part holds only some columns, so the row is read before its values are copied
    // into the buffer.
    readRow(m_editRow);
    m_buffer = m_editRow->values;
    m_oldValues = m_buffer;
    // Every flag starts false; writeUpdate sets only the columns whose flag is set by the time of
    // the post.
    m_modified.assign(static_cast<size_t>(m_storeWidth), false);
    setState(DatasetState::Edit);
    return true;
}

// The new row holds one null per stored column. It goes into the view at position but not into
// m_all: post adds it there after the INSERT succeeds, and cancel takes it out of the view. The
// state is set directly so that stateChanged comes after rowInserted and before currentChanged.
void Dataset::startNewRow(int position)
{
    auto row = std::make_shared<Row>();
    for (int i = 0; i < m_storeWidth; ++i)
        row->values.append(QVariant());
    emit aboutToInsertRow(position);
    m_view.insert(m_view.begin() + position, row);
    m_editRow = row;
    m_buffer = row->values;
    m_oldValues = m_buffer;
    m_modified.assign(static_cast<size_t>(m_storeWidth), false);
    m_current = position;
    m_state = DatasetState::Insert;
    emit rowInserted(position);
    emit stateChanged(m_state);
    emit currentChanged(m_current);
    // With a master, the new row's detail field takes the master's current m_masterField value,
    // converted to the field's type. It is flagged modified so it counts as a user value.
    if (m_master) {
        const int lf = fieldIndex(m_detailField);
        if (lf >= 0) {
            m_buffer[m_fields[static_cast<size_t>(lf)].storeIndex] =
                toFieldType(m_master->value(m_masterField), m_fields[static_cast<size_t>(lf)].type);
            m_modified[static_cast<size_t>(m_fields[static_cast<size_t>(lf)].storeIndex)] = true;
        }
    }
    // These handlers run after the master value is in the buffer, so onNewRecord already sees it.
    onNewRecord(*this);
    afterInsert(*this);
    afterScroll(*this);
}

bool Dataset::append()
{
    use();
    if (!isLoaded() || isReadOnly())
        return false;
    // checkBrowseMode posts a pending edit first. A refused post keeps the dataset in edit and
    // stops the append.
    if (isEditing() && !checkBrowseMode())
        return false;
    if (!detailsToBrowse())
        return false;
    // The new row goes after the last visible row, so the cursor is at the end, not at the start.
    startNewRow(recordCount());
    m_bof = false;
    m_eof = true;
    return true;
}

bool Dataset::insert()
{
    use();
    if (!isLoaded() || isReadOnly())
        return false;
    if (isEditing() && !checkBrowseMode())
        return false;
    if (!detailsToBrowse())
        return false;
    // With no current row (m_current is -1), the new row goes at position 0.
    startNewRow(std::max(m_current, 0));
    return true;
}

// Only visible stored columns holding a non-null value are written, so a column left null takes
// the engine's default. Example: a buffer with NAME = "A" and every other value null gives INSERT
// INTO "T" ("NAME") VALUES (?). With no such column it gives INSERT INTO "T" DEFAULT VALUES.
void Dataset::writeInsert()
{
    QStringList cols;
    QStringList marks;
    QVariantList values;
    for (const auto& f : m_fields) {
        if (f.storeIndex < 0 || f.hidden)
            continue;
        const QVariant& v = m_buffer[f.storeIndex];
        if (v.isNull() || !v.isValid())
            continue;
        cols << quoted(f.name);
        marks << QStringLiteral("?");
        values << v;
    }
    // When findTable finds no name, m_table is used as given.
    const QString table = m_conn->findTable(m_table).value_or(m_table);
    QString sql = QStringLiteral("INSERT INTO ") + quoted(table);
    if (cols.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_conn->execute(sql, values);
    const qint64 rowid = m_conn->lastInsertRowId();
    // Read the row back: the autonumber and the column defaults come from the engine.
    QStringList names;
    // Columns are listed in field order but read back at each field's storeIndex, so fields with a
    // store index must come in store order. A hidden stored field is read as the rowid.
    for (const auto& f : m_fields)
        if (f.storeIndex >= 0)
            names << (f.hidden ? QStringLiteral("rowid") : quoted(f.name));
    Statement st(*m_conn, QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                              quoted(table) + QStringLiteral(" WHERE rowid = ?"));
    st.bind(1, rowid);
    // If the row is not found, the buffer keeps the values as written.
    if (st.step()) {
        for (const auto& f : m_fields)
            if (f.storeIndex >= 0)
                m_buffer[f.storeIndex] = toFieldType(st.value(f.storeIndex), f.type);
    }
}

// Only flagged, visible columns go into SET, and no statement runs when none is flagged. The row
// is matched on its key value from before the edit, so a changed key still finds it. A hidden key
// matches on rowid.
void Dataset::writeUpdate()
{
    const int k = keyFieldIndex();
    const Field& kf = m_fields[static_cast<size_t>(k)];
    QStringList sets;
    QVariantList values;
    for (const auto& f : m_fields) {
        if (f.storeIndex < 0 || f.hidden || !m_modified[static_cast<size_t>(f.storeIndex)])
            continue;
        sets << quoted(f.name) + QStringLiteral(" = ?");
        values << m_buffer[f.storeIndex];
    }
    if (sets.isEmpty())
        return;
    // The key goes last to match the final ? of the WHERE clause.
    values << m_oldValues[kf.storeIndex];
    const QString table = m_conn->findTable(m_table).value_or(m_table);
    m_conn->execute(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE ") + (kf.hidden ? QStringLiteral("rowid") : quoted(kf.name)) +
                        QStringLiteral(" = ?"),
                    values);
}

PostResult Dataset::post()
{
    if (!isEditing())
        return PostResult::NotEditing;
    // The first handler that does not answer Proceed decides the answer.
    const PostAnswer answer = beforePost(*this);
    // A handler may have cancelled the row itself.
    if (!isEditing())
        return PostResult::Cancelled;
    switch (answer) {
    case PostAnswer::Refuse:
        return PostResult::Refused;
    case PostAnswer::Discard:
        cancel();
        return PostResult::Discarded;
    case PostAnswer::Cancel:
        cancel();
        return PostResult::Cancelled;
    case PostAnswer::Proceed:
        break;
    }
    // A failed write raises DbError and leaves the row in edit with the user's values.
    if (m_state == DatasetState::Insert) {
        writeInsert();
        // The row joins m_all only after the INSERT returns. On a DbError it stays in the view in
        // Insert state.
        m_all.push_back(m_editRow);
    } else {
        writeUpdate();
    }
    // Edits lived only in m_buffer until now, so the held row changes only after a successful
    // write.
    m_editRow->values = m_buffer;
    m_editRow.reset();
    m_buffer.clear();
    m_modified.clear();
    setState(DatasetState::Browse);
    emit rowChanged(m_current);
    afterPost(*this);
    return PostResult::Posted;
}

// In Insert state the unposted row is removed from the view. In Edit state dropping the buffer is
// enough, because the held row was never changed.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (m_state == DatasetState::Insert) {
        const int row = m_current;
        emit aboutToRemoveRow(row);
        m_view.erase(m_view.begin() + row);
        m_editRow.reset();
        m_buffer.clear();
        m_state = DatasetState::Browse;
        emit rowRemoved(row);
        // The cursor stays at the same index, limited to the last row. Example: cancelling row 3
        // of 4 leaves 3 rows and makes row 2 current. With no rows left it becomes -1.
        m_current = std::min(row, recordCount() - 1);
        emit stateChanged(m_state);
        emit currentChanged(m_current);
    } else {
        m_editRow.reset();
        m_buffer.clear();
        m_state = DatasetState::Browse;
        emit stateChanged(m_state);
        emit rowChanged(m_current);
    }
    m_modified.clear();
    afterCancel(*this);
}

// In Insert state, deleting just cancels the unposted row. In Edit state the pending edit is
// dropped first, even when beforeDelete then refuses.
bool Dataset::remove()
{
    use();
    if (!isLoaded() || isReadOnly() || m_current < 0)
        return false;
    if (m_state == DatasetState::Insert) {
        cancel();
        return true;
    }
    if (m_state == DatasetState::Edit)
        cancel();
    if (!beforeDelete(*this))
        return false;
    const int k = keyFieldIndex();
    const Field& kf = m_fields[static_cast<size_t>(k)];
    const QString table = m_conn->findTable(m_table).value_or(m_table);
    // The current row is deleted by its key value, or by rowid for a hidden key. If execute
    // throws, the row stays in both lists.
    m_conn->execute(QStringLiteral("DELETE FROM ") + quoted(table) + QStringLiteral(" WHERE ") +
                        (kf.hidden ? QStringLiteral("rowid") : quoted(kf.name)) + QStringLiteral(" = ?"),
                    {value(m_current, k)});
    const int row = m_current;
    const RowPtr gone = m_view[static_cast<size_t>(row)];
    emit aboutToRemoveRow(row);
    m_view.erase(m_view.begin() + row);
    // The row is removed from m_all too, so a later sort or filter cannot bring it back.
    std::erase(m_all, gone);
    emit rowRemoved(row);
    m_current = std::min(row, recordCount() - 1);
    m_eof = m_view.empty();
    emit currentChanged(m_current);
    afterDelete(*this);
    afterScroll(*this);
    return true;
}

// Returns true unless the post was refused. A discarded or cancelled post also leaves the dataset
// in browse state.
bool Dataset::checkBrowseMode()
{
    if (!isEditing())
        return true;
    const PostResult r = post();
    return r != PostResult::Refused;
}

} // namespace orv::db
