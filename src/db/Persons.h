#pragma once
// Person records across the project: where a person is named (every person column of every table),
// the merge of two person records into one, the deletion check and the surname clash of an owner
// with the officials of the parcel. Screens and commands share these so they behave alike.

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
inline QString samePersonMessage() { return QStringLiteral("Aynı kişi kaydı birleştirilemez!!!"); }

// Reads a person id typed into a box: empty or not a whole positive number gives nothing.
std::optional<qlonglong> parsePersonId(const QString& text);

// Replaces `gone` by `keep` in every person column and deletes `gone`, in one transaction; throws
// DbError (nothing changed) on failure. Returns the number of rows whose person was replaced.
// Validation is the caller's (see mergePersonsAsk).
int mergePersons(Connection& c, qlonglong keep, qlonglong gone);

// The whole "Birleştir" run: checks the ids (same or empty: "Aynı kişi kaydı birleştirilemez!!!";
// person 1 is never removed; both must exist), asks the question, merges and reports. Returns true
// when the merge was done (the caller then prepares the data module again).
bool mergePersonsAsk(Connection& c, Messenger& messenger, const QString& keepText, const QString& goneText);

// The clash text when the owner's surname equals (Turkish case folding) the surname of the
// parcel's headman or one of its three local experts; empty otherwise.
QString surnameClashMessage(Connection& c, const QVariant& parcelId, const QVariant& ownerPersonId);

// "Kişi Bul": moves the person dataset to the first person whose identity number starts with `tc`
// when it is given, else whose filled name fields all start with the typed texts (with case). The
// dataset keeps its order. False when nothing was typed or nobody matches.
bool findPerson(Dataset& kisi, const QString& ad, const QString& soyad, const QString& babaad, const QString& tc = {});

} // namespace orv::db
