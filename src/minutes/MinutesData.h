#pragma once
// What the minutes text needs to know about one parcel, as an interface: the expansion of the
// templates is pure text work over these values, and the project database (or a test) supplies them.

#include "db/KeywordRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace orv::minutes {

// A person as the printed lists describe one (query RPKISI of the data module).
struct PersonInfo {
    QVariant id;      // KISI_ID
    QString babaAd;   // father's name
    QString yakinlik; // the relationship word of the person's sex, such as "Oğlu", "Kızı"
    QString ad;
    QString soyad;
    QString tcKimlikNo;
};

// An heir of the parcel's first deceased: the person and the kinship word (KOD_YAKINLIK.ADI).
struct HeirInfo {
    PersonInfo person;
    QString yakin; // "Eşi", "Oğlu", "Kızı", …
};

// One row of KOD_RAPOR (the keyword table lives with the project database).
using KeywordDef = db::KeywordDef;

// Source of the values of one parcel. Any method may throw std::exception when its data cannot
// be read; the expansion then writes "****Bilgi Girilmemiş****" for the keyword concerned.
class MinutesDataSource {
public:
    virtual ~MinutesDataSource() = default;

    // Whether the data module has a table dataset of that exact table name.
    virtual bool hasTable(const QString& table) const = 0;
    // Column of the current row of a table: for PARSEL the parcel (with the lookup values
    // NITELIKAD and SOKAKAD beside its own columns), for its detail tables their first row of the
    // parcel. A null QVariant when the table has no row or the value is null.
    virtual QVariant currentValue(const QString& table, const QString& field) const = 0;
    // The column over all rows of the table, from the first (the parcel's rows for detail tables).
    virtual QVariantList columnValues(const QString& table, const QString& field) const = 0;
    // A person by KISI_ID; nullopt when there is no such person.
    virtual std::optional<PersonInfo> person(const QVariant& kisiId) const = 0;
    // The persons of the parcel's MALIK rows in table order.
    virtual QList<PersonInfo> users() const = 0;
    // The heirs of the parcel's first deceased (OLU) row in table order.
    virtual QList<HeirInfo> heirs() const = 0;
    // The rows of KOD_RAPOR in table order.
    virtual QList<KeywordDef> keywords() const = 0;
    // The distinct declaration texts (HAKLAR.BEYANLAR) of the parcel.
    virtual QStringList declarations() const = 0;
};

} // namespace orv::minutes
