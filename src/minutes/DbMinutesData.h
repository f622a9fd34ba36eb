#pragma once
// The values of one parcel's minutes text, read from the project database. Rows are read once per
// table on first use and kept: one source serves one expansion (or one print) of one parcel, and a
// new one is made for the next parcel, so no value of another parcel can linger.

#include "minutes/MinutesData.h"

#include <QHash>
#include <QVariantMap>

namespace orv::db {
class Connection;
}

namespace orv::minutes {

class DbMinutesData : public MinutesDataSource {
public:
    // parcelId: PARSEL.ID of the parcel. The connection must outlive the source.
    DbMinutesData(db::Connection& connection, const QVariant& parcelId);

    const QVariant& parcelId() const { return m_parcelId; }

    // Tables of the project schema that exist in the file. Tables with a PARSEL_ID column give the
    // parcel's rows, MIRASCILAR the heirs of the parcel's first deceased, PARSEL the parcel itself
    // (with NITELIKAD and SOKAKAD), any other table all its rows.
    bool hasTable(const QString& table) const override;
    // Throw std::runtime_error for a table or column the file does not have.
    QVariant currentValue(const QString& table, const QString& field) const override;
    QVariantList columnValues(const QString& table, const QString& field) const override;
    std::optional<PersonInfo> person(const QVariant& kisiId) const override;
    QList<PersonInfo> users() const override;
    QList<HeirInfo> heirs() const override;
    QList<KeywordDef> keywords() const override;
    QStringList declarations() const override;

private:
    struct Rows {
        QStringList columns; // upper case
        QList<QVariantMap> rows; // keyed by upper-case column name
    };
    const Rows& rowsOf(const QString& table) const;
    QString columnOf(const Rows& rows, const QString& table, const QString& field) const;

    db::Connection& m_connection;
    QVariant m_parcelId;
    mutable QHash<QString, Rows> m_cache; // by upper-case table name
};

} // namespace orv::minutes
