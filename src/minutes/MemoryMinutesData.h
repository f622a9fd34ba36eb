#pragma once
// MinutesDataSource over values held in memory: for tests, benchmarks and sample texts.

#include "minutes/MinutesData.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

namespace orv::minutes {

class MemoryMinutesData : public MinutesDataSource {
public:
    // Rows of a table in order; a table set with no rows exists but has no current row.
    void setRows(const QString& table, const QList<QVariantMap>& rows) { m_tables.insert(table, rows); }
    // Sets one column of the current (first) row, creating the table and the row when needed.
    void setValue(const QString& table, const QString& field, const QVariant& value);
    void addPerson(const PersonInfo& p) { m_persons.insert(p.id.toLongLong(), p); }
    void setUsers(const QList<PersonInfo>& users) { m_users = users; }
    void setHeirs(const QList<HeirInfo>& heirs) { m_heirs = heirs; }
    void setKeywords(const QList<KeywordDef>& rows) { m_keywords = rows; }
    void setDeclarations(const QStringList& texts) { m_declarations = texts; }
    // Reading this column (table "*" for every table) throws, as a broken database would.
    void failOn(const QString& table, const QString& field) { m_failing.insert(table + '.' + field); }

    bool hasTable(const QString& table) const override { return m_tables.contains(table); }
    QVariant currentValue(const QString& table, const QString& field) const override;
    QVariantList columnValues(const QString& table, const QString& field) const override;
    std::optional<PersonInfo> person(const QVariant& kisiId) const override;
    QList<PersonInfo> users() const override { return m_users; }
    QList<HeirInfo> heirs() const override { return m_heirs; }
    QList<KeywordDef> keywords() const override { return m_keywords; }
    QStringList declarations() const override { return m_declarations; }

private:
    void check(const QString& table, const QString& field) const;

    QHash<QString, QList<QVariantMap>> m_tables;
    QHash<qlonglong, PersonInfo> m_persons;
    QList<PersonInfo> m_users;
    QList<HeirInfo> m_heirs;
    QList<KeywordDef> m_keywords;
    QStringList m_declarations;
    QSet<QString> m_failing;
};

} // namespace orv::minutes
