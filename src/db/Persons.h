#pragma once
// Person records across the project: where a person is named (every person column of every table),
// the deletion check, the surname clash of an owner with the officials of the parcel and "Kişi Bul".
// Record rules, screens and commands share these so they behave alike. Merging two persons is
// persons/PersonMerge.h.

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace orv {
class Messenger;
}

namespace orv::db {

class Connection;
class Dataset;

struct PersonColumn {
    QString table;
    QString column;
    // Output work tables are rebuilt by every print; a stale row there does not keep a person alive.
    bool workTable = false;
};

// Every column of the open project that holds a KISI_ID, in the fixed replacement order of the
// merge (the detail rows, acquisitions, constants and parcel officials first, then every further
// person column of the schema). Columns the file does not have (older files) are left out.
std::vector<PersonColumn> personColumns(const Connection& c);

// True when the person is named in any person column outside the output work tables.
bool isPersonReferenced(Connection& c, qlonglong personId);

inline QString personInUseMessage() { return QStringLiteral("Bu kişi kayıtlarda kullanılmaktadır, silinemez!!!"); }
// The clash text when the owner's surname equals (Turkish case folding) the surname of the
// parcel's headman or one of its three local experts; empty otherwise.
QString surnameClashMessage(Connection& c, const QVariant& parcelId, const QVariant& ownerPersonId);

// The address a new person without one receives: the project's first locality, "<MAH_KOY> / <ILCE>";
// a null string when the project has no locality.
QString defaultPersonAddress(Connection& c);
// "AD SOYAD BABAAD" of the first person with this identity number; a null string when there is none.
QString personNameWithTc(Connection& c, const QString& tc);
// "Bu TC Kimlik No Daha Önce <name> adına kaydedilmiştir."
inline QString tcTakenMessage(const QString& name)
{
    return QStringLiteral("Bu TC Kimlik No Daha Önce ") + name + QStringLiteral(" adına kaydedilmiştir.");
}

// "Kişi Bul": moves the person dataset to the first person whose identity number starts with `tc`
// when it is given, else whose filled name fields all start with the typed texts (with case). The
// dataset keeps its order. False when nothing was typed or nobody matches.
bool findPerson(Dataset& kisi, const QString& ad, const QString& soyad, const QString& babaad, const QString& tc = {});

} // namespace orv::db
