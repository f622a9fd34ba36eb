#pragma once
// A static-cursor dataset over one table or one query of the project database: the rows are read
// into memory on open, edited one at a time (Browse/Edit/Insert with a pending edit buffer) and
// written back with one bound INSERT, UPDATE or DELETE by key. The record rules attach to its
// events; grids and data-aware edits follow its change signals, so every view of one dataset
// stays in step. A detail dataset follows the current row of its master through one prepared
// statement on the link column.
//
// Rows are addressed by their visible position (0-based) after filter and sort; recNo() is 1-based.
// Each dataset belongs to its owner (the data module or a test); master and lookup datasets must
// outlive the datasets that refer to them.

#include "db/DatasetEvent.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orv::db {

class Connection;
class Statement;

enum class DatasetState { Inactive, Browse, Edit, Insert };
enum class PostResult { Posted, Refused, Discarded, Cancelled, NotEditing };

struct LocateOptions {
    bool caseInsensitive = false; // Turkish folding (i/İ, ı/I)
    bool partialKey = false;      // a text value matches the start of the field
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class FieldKind { Data, Lookup, Calculated };
    enum class ValueType { Integer, Double, Bool, Date, DateTime, Text, Blob, Other };
    using CalcFn = std::function<QVariant(const Dataset&, int row)>;
    using RowPredicate = std::function<bool(const Dataset&, int row)>;

    struct Field {
        QString name;
        FieldKind kind = FieldKind::Data;
        ValueType type = ValueType::Other;
        QString declType;
        bool hidden = false; // the row id of a table without a single-column key
        int storeIndex = -1; // data fields: position in the stored row
        // Lookup fields: the key column of this dataset and where its text comes from.
        QString keyField;
        int keyIndex = -1; // position of keyField, resolved on open
        Dataset* lookupDataset = nullptr;
        QString lookupKeyField;
        QString lookupResultField;
        // Calculated fields.
        CalcFn calc;
    };

    Dataset(Connection& connection, const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return m_name; }
    Connection& connection() const { return *m_conn; }

    // ---- configuration (before open) ----
    void setTableName(const QString& table);
    const QString& tableName() const { return m_table; }
    // A query dataset; the text may be replaced at any time and takes effect on the next open.
    // Parameters are written ":NAME" and bound from setParam (unset parameters bind NULL). A query
    // with a master link is filtered on the detail column, unless its text binds the master's
    // value itself through the parameter ":__LINK".
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    bool isQuery() const { return m_table.isEmpty(); }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const;
    void setKeyField(const QString& field) { m_keyField = field; }
    QString keyField() const;
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();
    // The detail column is filled from the master's column on a new row; the rows shown are those
    // whose detail column equals the master's current value.
    void setMasterLink(Dataset* master, const QString& detailField, const QString& masterField);
    Dataset* master() const { return m_master; }
    const QString& detailField() const { return m_detailField; }
    const QString& masterField() const { return m_masterField; }
    // "ADA,PARSEL", "SOYAD ASC,AD DESC": applied at once when open, and after every reload.
    void setIndexFieldNames(const QString& fields);
    // A large table (the parcels of a whole area) is read on open as its keys and the columns of
    // its order alone; the other values of a row are read when the row is first used, and those
    // of every row at once where all are needed (a filter, a search or an order on another
    // column, a lookup through it). A table without a single-column key, a detail and a query
    // are read whole as ever.
    void setRowsReadWhenUsed(bool on) { m_rowsWhenUsed = on; }
    const QString& indexFieldNames() const { return m_indexFieldNames; }
    // Moves one row (a row just posted) to its place in the order without sorting every row
    // again; the current row follows it.
    void placeRow(int row);
    void setFilter(RowPredicate predicate);
    void clearFilter() { setFilter(nullptr); }
    void addLookupField(const QString& name, const QString& keyField, Dataset* lookup, const QString& lookupKeyField,
                        const QString& lookupResultField);
    void addCalculatedField(const QString& name, CalcFn fn, ValueType type = ValueType::Other);

    // ---- open / close ----
    void open();
    void close();
    // Opens on first use: checks now that the statement can be prepared (raises DbError when its
    // table or a column is missing), then counts as active and reads its rows when something first
    // asks for them (a value, a row count, a field, a move, an edit, a lookup through it). A detail
    // opens its master first. close() puts an unread dataset back to closed.
    void openOnUse();
    // Active: open, or set to open on first use.
    bool isActive() const { return m_state != DatasetState::Inactive || m_openOnUse; }
    // The rows are read (false while a dataset set to open on first use waits for its first use).
    bool isLoaded() const { return m_state != DatasetState::Inactive; }
    // Reads the rows again, keeping the current row by key where it still exists. A dataset not
    // read yet stays so (its first read is fresh).
    void refresh();
    // The statement that reads the rows (after open) and the link value it was last bound with.
    QString selectSql() const;
    const QVariant& linkValue() const
    {
        use();
        return m_linkValue;
    }
    // Runs the query text as a statement (for statement runners); returns the rows changed.
    int execSql();

    // ---- state and navigation ----
    // A dataset waiting for its first use browses.
    DatasetState state() const { return m_openOnUse ? DatasetState::Browse : m_state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    int recordCount() const
    {
        use();
        return static_cast<int>(m_view.size());
    }
    bool isEmpty() const { return recordCount() == 0; }
    int currentRow() const
    {
        use();
        return m_current;
    }
    int recNo() const { return currentRow() + 1; }
    bool bof() const
    {
        use();
        return m_bof;
    }
    bool eof() const
    {
        use();
        return m_eof;
    }
    bool first();
    bool prior();
    bool next();
    bool last();
    bool moveTo(int row);

    // ---- fields and values ----
    int fieldCount() const
    {
        use();
        return static_cast<int>(m_fields.size());
    }
    const Field& field(int index) const
    {
        use();
        return m_fields[static_cast<size_t>(index)];
    }
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
    QStringList fieldNames(bool withHidden = false) const;
    bool isFieldEditable(int field) const;
    // Values of the current row (the pending edit while editing).
    QVariant value(const QString& field) const;
    // Values of any row; the current row shows its pending edit.
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    // The value when the edit started (for rules that compare with the old value).
    QVariant oldValue(const QString& field) const;
    bool isModified() const;
    bool isFieldModified(const QString& field) const;
    // Starts an edit of the current row when browsing. A lookup field sets its key column to the
    // key whose text matches. Returns false when the row cannot be edited.
    bool setValue(const QString& field, const QVariant& value);
    bool setValue(int field, const QVariant& value);

    // ---- editing ----
    bool edit();
    bool append(); // new row at the end
    bool insert(); // new row before the current one
    PostResult post();
    void cancel();
    bool remove();
    // Posts a pending edit; false when it could not be posted (refused or failed).
    bool checkBrowseMode();

    // The value of resultField in the row whose keyField holds key, found without reading the rows
    // while the dataset waits for its first use (a lookup shows a few persons out of every person
    // of the area). Only an integer key column of its own statement is looked up so; false when
    // the answer needs the rows read: the dataset is read, filtered or linked to a master, the
    // result is one it works out itself, or the key is in more than one row.
    bool lookUpUnread(const QString& keyField, const QVariant& key, const QString& resultField, QVariant& result) const;

    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});
    // The visible row that matches, or -1; does not move.
    int findRow(const QStringList& fields, const QVariantList& values, LocateOptions options = {}) const;

    // The looked-up rows of a lookup field as (key, text) pairs, in the lookup dataset's order.
    std::vector<std::pair<QVariant, QString>> lookupChoices(int field) const;

    // ---- events (the record rules attach here) ----
    DatasetEvent<void> beforeOpen;
    DatasetEvent<void> afterOpen;
    DatasetEvent<void> onNewRecord;
    DatasetEvent<void> afterInsert;
    DatasetEvent<bool> beforeEdit; // false refuses the edit
    DatasetEvent<PostAnswer> beforePost;
    DatasetEvent<void> afterPost;
    DatasetEvent<bool> beforeDelete; // false refuses the deletion
    DatasetEvent<void> afterDelete;
    DatasetEvent<void> afterScroll;
    DatasetEvent<void> afterCancel;

    // Converts a stored value to the field type (dates from ISO text, booleans, numbers).
    static QVariant toFieldType(const QVariant& stored, ValueType type);
    static ValueType typeFromDecl(const QString& declType);

signals:
    void aboutToReset();
    void reset();                  // opened, closed, reloaded, sorted or filtered
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void rowChanged(int row);      // a value of the row changed (pending or posted)
    void currentChanged(int row);
    void stateChanged(orv::db::DatasetState state);
    void lookupsChanged();         // a lookup dataset changed: looked-up texts may differ

private:
    struct Row;
    using RowPtr = std::shared_ptr<Row>;

    // Reads the rows of a dataset set to open on first use; a failure leaves it closed.
    void use() const
    {
        if (m_openOnUse)
            const_cast<Dataset*>(this)->openOnFirstUse();
    }
    void openOnFirstUse();
    void buildFields(Statement& st);
    void prepareSelect();
    void loadRows();
    bool loadKeyRows();
    void readRow(const RowPtr& row) const;
    void readWholeRows() const;
    bool orderColumnsRead() const;
    bool columnRead(int field) const;
    void applySortAndFilter();
    void setCurrent(int row, bool fireScroll);
    void setState(DatasetState state);
    void onMasterChanged(bool reload = false);
    bool detailsToBrowse();
    QVariant storedValue(const RowPtr& row, int field) const;
    const QHash<QString, QVariant>& lookupMap(int field) const;
    void dropLookupCaches();
    int keyFieldIndex() const;
    void writeInsert();
    void writeUpdate();
    void startNewRow(int position);
    bool matches(int row, const std::vector<int>& fields, const QVariantList& values, LocateOptions options) const;
    static QString keyText(const QVariant& v);

    Connection* m_conn;
    QString m_name;
    QString m_table;
    QString m_sql;
    QString m_keyField;
    bool m_readOnly = false;
    QHash<QString, QVariant> m_params;
    Dataset* m_master = nullptr;
    QString m_detailField;
    QString m_masterField;
    QVariant m_linkValue;
    QString m_indexFieldNames;
    RowPredicate m_filter;
    std::vector<QPointer<Dataset>> m_details;

    std::vector<Field> m_fields;
    std::vector<Field> m_extraFields; // lookup and calculated fields declared before open
    int m_storeWidth = 0;
    std::unique_ptr<Statement> m_select;
    std::vector<RowPtr> m_all;  // every row read (filter not applied)
    std::vector<RowPtr> m_view; // visible rows in order
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    DatasetState m_state = DatasetState::Inactive;
    bool m_openOnUse = false;

    RowPtr m_editRow;                  // the row being edited or inserted
    QVariantList m_buffer;             // its pending values
    QVariantList m_oldValues;          // its values at the start of the edit
    std::vector<bool> m_modified;

    mutable std::vector<std::unique_ptr<QHash<QString, QVariant>>> m_lookupCache; // per field
    // Values found one key at a time while the rows are not read yet (by key and result field).
    struct KeyLookup;
    mutable std::map<QString, std::unique_ptr<KeyLookup>> m_keyLookups;
    QString m_tableSelect; // the statement a table dataset reads its rows with
    // Rows read when used: the stored table, the statement of one row by its key, and which
    // stored columns every row holds (empty when the rows are read whole).
    bool m_rowsWhenUsed = false;
    QString m_storedTable;
    QString m_rowSelectSql;
    mutable std::unique_ptr<Statement> m_rowSelect;
    mutable std::vector<bool> m_columnsRead;
    std::vector<int> m_heldAt; // per stored column, its place in a row read in part (-1: not read)
    bool m_allInKeyOrder = true; // false while the rows are held in the order they were read in
    QString m_readOrder;         // that order
    bool m_rowsInReadOrder = false; // the rows just read are in that order, as the sort would leave them
    void putAllInKeyOrder();
    const QVariant& heldValue(const Row& row, int column) const;
};

} // namespace orv::db
