#pragma once
// What a grid export writes: a caption, typed columns with their titles, and rows of values. The
// writers read a GridSource, so an in-memory table (ready lists, command line, tests) and a live
// item model (the grid on screen) are exported by the same code.

#include <QAbstractItemModel>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QPointer>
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
