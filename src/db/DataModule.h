#pragma once
// The data module: the one connection to the open project and every named dataset that screens,
// lists, reports and record rules share. Datasets keep their creation order: save all and cancel
// all walk it. One instance, created at start-up and passed to whoever needs it (AppContext::dm).
//
// Record rules attach to the events of these datasets (Dataset::beforePost and the others).

#include "db/Connection.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orv::db {

class TFrmDm : public QObject {
    Q_OBJECT
public:
    explicit TFrmDm(QObject* parent = nullptr);
    ~TFrmDm() override;

    Connection& Conn() { return m_conn; }
    // Opens the project file (closing every dataset of the previous one first).
    void connectTo(const QString& path);
    // Closes every dataset and the connection.
    void disconnect();
    bool isConnected() const { return m_conn.isOpen(); }

    // Makes every dataset ready in creation order (the statement runner excepted): each one is
    // checked now and reads its rows when something first uses it (Dataset::openOnUse), so a large
    // work area opens without reading every list and report query. A dataset whose table or
    // column is missing stays closed; the failures come back as "name: message" lines.
    QStringList openAll();
    void closeAll();

    // All datasets in creation order.
    const std::vector<Dataset*>& datasets() const { return m_order; }
    // By name, without regard to case; null when there is none.
    Dataset* dataset(const QString& name) const;
    // By name; raises DbError when there is none.
    Dataset& ds(const QString& name) const;
    // The name of the dataset's data source ("DsKisi", "DsKisiSec", "DSKADTEK", …).
    static QString dataSourceName(const QString& datasetName);

    // Save all: posts every dataset in edit or insert state, in creation order. Stops at a refused post (its handler told the user)
    // and returns false; true otherwise (also when nothing was pending).
    bool saveAll();
    // Cancel all: cancels every dataset in edit or insert state.
    void cancelAll();
    bool hasPendingEdits() const;
    // Closes and reopens the person pick-list, which refreshes every person drop-down.
    void refreshKisiSec();

    // Most used datasets by name.
    Dataset& Parsel() const { return ds(QStringLiteral("Parsel")); }
    Dataset& Malik() const { return ds(QStringLiteral("Malik")); }
    Dataset& Kisi() const { return ds(QStringLiteral("Kisi")); }
    Dataset& KisiSec() const { return ds(QStringLiteral("KisiSec")); }
    Dataset& Kod_Pay() const { return ds(QStringLiteral("Kod_Pay")); }

signals:
    void opened();
    void closed();

private:
    Dataset* addTable(const QString& name, const QString& table, bool readOnly = false);
    Dataset* addQuery(const QString& name, const QString& sql);
    void link(const QString& detail, const QString& detailField, const QString& master, const QString& masterField);
    void lookup(const QString& ds, const QString& field, const QString& keyField, const QString& lookupDs,
                const QString& lookupKey, const QString& result);
    void createTables();
    void createQueries();
    void createLinksAndFields();
    void bindTutanakToFirstParcel(Dataset& tutanak);

    Connection m_conn;
    std::vector<std::unique_ptr<Dataset>> m_owned;
    std::vector<Dataset*> m_order;
};

} // namespace orv::db
