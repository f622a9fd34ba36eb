#pragma once
// Where a report section takes its rows from. A pipeline is a forward cursor with named fields; the
// report walks it whole (first, next … until false) or, in current-row-only mode, prints just the
// row it stands on. A pipeline may follow a master pipeline: refresh() re-reads its rows for the
// master's current row (master-detail for sub-reports and nested sections).
// To put a new kind of data behind a report, implement the five pure functions; everything else
// has a default.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace orv::db {
class Connection;
class Statement;
} // namespace orv::db

namespace orv::reports {

class Pipeline {
public:
    explicit Pipeline(QString name) : m_name(std::move(name)) {}
    virtual ~Pipeline() = default;
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    const QString& name() const { return m_name; }

    // Moves to the first row; false when there is none.
    virtual bool first() = 0;
    // Moves to the next row; false past the last one.
    virtual bool next() = 0;
    // True while the cursor stands on a row.
    virtual bool hasRow() const = 0;
    // The current row's value of a field (case-insensitive name); invalid QVariant when the field
    // does not exist or there is no row.
    virtual QVariant value(const QString& field) const = 0;
    virtual QStringList fieldNames() const = 0;
    // Number of rows, or -1 when it would cost a pass to know.
    virtual int count() const { return -1; }
    // Re-reads the rows after the master moved (or at the start of a generation).
    virtual void refresh() {}
    // Called when the report has walked the rows (a dataset goes back to the row it stood on).
    virtual void walkEnded() {}

    // Walking as the report does: honours current-row-only mode.
    bool walkFirst() { return m_currentRowOnly ? hasRow() || first() : first(); }
    bool walkNext() { return m_currentRowOnly ? false : next(); }
    void setCurrentRowOnly(bool on) { m_currentRowOnly = on; }
    bool currentRowOnly() const { return m_currentRowOnly; }

    // Master-detail: each link pairs a master field with a key of this pipeline (a column of a
    // table, or a parameter name of a query). refresh() reads the master's current values.
    struct Link {
        QString masterField;
        QString detailKey;
    };
    void setMaster(Pipeline* master, std::vector<Link> links)
    {
        m_master = master;
        m_links = std::move(links);
    }
    Pipeline* master() const { return m_master; }
    const std::vector<Link>& links() const { return m_links; }

protected:
    QVariant masterValue(const Link& link) const { return m_master ? m_master->value(link.masterField) : QVariant(); }

private:
    QString m_name;
    bool m_currentRowOnly = false;
    Pipeline* m_master = nullptr;
    std::vector<Link> m_links;
};

// Rows held in memory, for small constant tables, computed lists and tests. With a master, only the
// rows whose detail-key columns equal the master's values are walked.
class TablePipeline : public Pipeline {
public:
    TablePipeline(QString name, QStringList fields);
    void addRow(QVariantList values);
    void clear();
    int columnIndex(const QString& field) const;

    bool first() override;
    bool next() override;
    bool hasRow() const override;
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override { return m_fields; }
    int count() const override;
    void refresh() override;
    // Moves the current row without walking (for current-row-only use).
    bool seek(int visibleIndex);

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    std::vector<int> m_visible; // indexes of rows matching the master, when there is one
    bool m_filtered = false;
    int m_pos = -1;
};

// Rows of a SQL query on a project connection, read as they are walked (memory stays flat on long
// lists). Parameters are bound, never spliced: named ones (":PID") by setParameter or from the
// master links, positional ones from the list given here.
class QueryPipeline : public Pipeline {
public:
    QueryPipeline(QString name, db::Connection& connection, QString sql, QVariantList positional = {});
    ~QueryPipeline() override;
    void setParameter(const QString& name, const QVariant& value);

    bool first() override;
    bool next() override;
    bool hasRow() const override { return m_hasRow; }
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override;
    int count() const override;
    void refresh() override;

private:
    void prepare();
    db::Connection& m_conn;
    QString m_sql;
    QVariantList m_positional;
    std::vector<std::pair<QString, QVariant>> m_named;
    std::unique_ptr<db::Statement> m_stmt;
    mutable std::optional<int> m_count;
    bool m_hasRow = false;
};

} // namespace orv::reports
