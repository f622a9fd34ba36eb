#pragma once
// What a grid export writes: a caption, typed columns with their titles, and rows of values. The
// writers read GridRows front to back, so an in-memory table (ready lists, tests), a live item model
// (the grid on screen) and a statement being stepped (the command line's export of a whole list)
// are exported by the same code.

#include <QAbstractItemModel>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QPointer>
#include <optional>
#include <vector>

namespace orv::grid {

// The column type decides how a cell is written: a text column keeps "0005" as text, a number
// column writes unquoted numbers with a dot (SYLK) or a decimal comma (HTML, CSV).
enum class ColumnType { Text, Integer, Float, Date, Boolean };

struct GridColumn {
    QString title;
    ColumnType type = ColumnType::Text;
};

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual QString caption() const = 0;
    virtual int columnCount() const = 0;
    virtual GridColumn column(int index) const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
};

// Rows read once, in order: each row is written as it comes, so a list of any length needs no more
// memory than one row.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual QString caption() const = 0;
    virtual int columnCount() const = 0;
    virtual GridColumn column(int index) const = 0;
    // Moves to the next row (the first on the first call); false after the last.
    virtual bool next() = 0;
    // A value of the current row.
    virtual QVariant value(int column) const = 0;
    // The current value's UTF-8 bytes when the source holds it as a text (valid until next());
    // nothing otherwise. Writers copy a text that needs no escaping from here without converting it.
    virtual std::optional<QByteArrayView> utf8Text(int /*column*/) const { return std::nullopt; }
};

// The rows of a GridSource, front to back.
class SourceRows : public GridRows {
public:
    explicit SourceRows(const GridSource& source) : m_source(source), m_rows(source.rowCount()) {}

    QString caption() const override { return m_source.caption(); }
    int columnCount() const override { return m_source.columnCount(); }
    GridColumn column(int index) const override { return m_source.column(index); }
    bool next() override { return ++m_row < m_rows; }
    QVariant value(int column) const override { return m_source.value(m_row, column); }

private:
    const GridSource& m_source;
    int m_rows = 0;
    int m_row = -1;
};

// Rows held in memory.
class GridTable : public GridSource {
public:
    GridTable() = default;
    GridTable(QString caption, std::vector<GridColumn> columns)
        : m_caption(std::move(caption)), m_columns(std::move(columns)) {}

    void setCaption(const QString& caption) { m_caption = caption; }
    void addColumn(const QString& title, ColumnType type = ColumnType::Text) { m_columns.push_back({title, type}); }
    void addRow(QVariantList row) { m_rows.push_back(std::move(row)); }
    void reserve(int rows) { m_rows.reserve(rows); }

    QString caption() const override { return m_caption; }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    GridColumn column(int index) const override { return m_columns.at(index); }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, int column) const override
    {
        const QVariantList& r = m_rows.at(row);
        return column < r.size() ? r.at(column) : QVariant();
    }

private:
    QString m_caption;
    std::vector<GridColumn> m_columns;
    std::vector<QVariantList> m_rows;
};

// A model may answer these roles to steer the export: on the horizontal header, the ColumnType of
// a column (as int); on a cell, the raw value behind a formatted display text.
constexpr int kExportColumnTypeRole = Qt::UserRole + 0x4f00;
constexpr int kExportValueRole = Qt::UserRole + 0x4f01;

// The rows of an item model, in the model's own order (a sort/filter proxy gives the grid's current
// order and filter). Fetches every row the model can still fetch, so an export never stops at the
// rows loaded so far. Columns are model columns in the order given (the view's visual order).
class ModelGridSource : public GridSource {
public:
    // Empty `columns`: every model column in model order. `valueRole` names the role that gives a
    // cell's raw value where the model has one (a model whose display texts are formatted).
    ModelGridSource(QAbstractItemModel* model, QString caption, std::vector<int> columns = {},
                    int valueRole = kExportValueRole);

    QString caption() const override { return m_caption; }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    GridColumn column(int index) const override { return m_columnInfo.at(index); }
    int rowCount() const override;
    QVariant value(int row, int column) const override;

    // Type of a value as the export sees it; Text for strings and unknown types.
    static ColumnType typeOf(const QVariant& value);

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_caption;
    std::vector<int> m_columns;
    std::vector<GridColumn> m_columnInfo;
    int m_valueRole = kExportValueRole;
};

} // namespace orv::grid
