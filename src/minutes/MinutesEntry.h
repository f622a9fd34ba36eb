#pragma once
// The decisions of the minutes entry screen, kept apart from its widgets: the officials' defaults
// of a parcel, the fee rate and "Hesapla", the parcel user with its automatic declaration, the
// block/parcel search and the order chosen by a column title. They work on the data module's
// datasets, so the record rules of those datasets run unchanged underneath.

#include "common/AppState.h"
#include "controls/FeeCalc.h"

#include <QString>

namespace orv::db {
class Dataset;
class TFrmDm;
} // namespace orv::db

namespace orv::minutes {

// The declaration that a parcel is in use by a person: "BABAAD YAKINLIK AD SOYAD kullanımındadır.".
// Empty when the person has no name or no kinship word (no person, or a sex without one): such a
// declaration would read as nonsense in the minutes.
QString usageDeclaration(const QString& fatherName, const QString& kinship, const QString& name);

struct PersonWords {
    QString fatherName;
    QString kinship;
    QString name;
    QString description() const; // the non-empty parts joined by single spaces
};
// The words of a person from the person-description query; empty for an unknown person.
PersonWords personWords(db::TFrmDm& dm, qint64 kisiId);

enum class DefaultsOutcome { Applied, ConstantsMissing };
// Officials of the current parcel when they are not set yet: technicians from `Kad_Tek`, the
// headman on which `Muhtar` stands, three local experts from `Bilirkisi` (the last one repeated
// when there are fewer). Left as a pending edit of the parcel. Also resets the parcel order.
DefaultsOutcome applyOfficialDefaults(db::TFrmDm& dm, AppState& state);

// The rate of the constants' row for "Tapulu" and "Hazır Bulunan".
double feeRate(db::TFrmDm& dm, bool titled, bool ownerPresent);
// Sets HARC_ORANI of the current parcel from its TAPULU and HAZIR_BULUNAN.
void applyRateChoice(db::TFrmDm& dm);
// "Muaf" ticked: TUTAR 0 and the parcel posted.
void applyExemption(db::TFrmDm& dm);

// "Hesapla": posts a pending parcel edit; without a unit value stops there (false). Otherwise
// writes HARC_ORANI, HARCA_ESAS_DEGER and TUTAR and posts the parcel.
bool calculateFee(db::TFrmDm& dm);

struct UserSaveResult {
    QString description;       // shown to the user
    bool declarationAdded = false;
};
// "Kaydet" of the user panel: when the parcel has a pending edit, posts it and adds the user's
// declaration to the parcel's HAKLAR rows unless it is already there or would be empty.
UserSaveResult saveParcelUser(db::TFrmDm& dm);
// "Sil" of the user panel: clears KULLANICI and posts; only when that post went through, deletes
// the HAKLAR row whose BEYANLAR is exactly the user's declaration. False when the post was refused.
bool removeParcelUser(db::TFrmDm& dm);

// "Bul": moves to the parcel with this block and number; false (and no move) when there is none.
bool findParcel(db::Dataset& parsel, int ada, int parselNo);

// The index field list for a click on the title of a parcel-grid column (by its field).
QString sortOrderForField(const QString& field);
// The field whose title shows the sort mark for an index field list (the lookup column of a key).
QString sortMarkField(const QString& indexFieldNames);

} // namespace orv::minutes
