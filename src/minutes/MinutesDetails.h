#pragma once
// What the minutes details screen ("Tutanak Detayları") does besides showing records: the
// inheritance document samples, the death date taken over from the chosen deceased person, and
// the "Kaydet" of its record panels (an undocumented holder without a share gets the whole
// share; a deceased's death date goes to the person as well).

#include <QString>
#include <QStringList>

namespace orv::db {
class TFrmDm;
}

namespace orv::minutes {

// The sample texts of the inheritance documents, lines joined with "\n".
// kind: "Intikal_Istirak" (joint, two samples), "Intikal_Musterek" (co-ownership, two samples),
// "Intikal_Taksim" (partition, one sample); empty for anything else.
QStringList inheritanceSamples(const QString& kind);

// Writes a sample into the parcel's document row of that dataset (inserting the row when the
// parcel has none); false when the row cannot be edited (a locked parcel, no parcel).
bool applyInheritanceSample(db::TFrmDm& dm, const QString& datasetName, const QString& text);

// After the deceased (`OLU.KISI_ID`) was chosen: when that person has a death date, the pending
// `OLU` row takes it into `OLUM_TRH`; otherwise `OLUM_TRH` stays as keyed. True when copied.
bool takeDeathDate(db::TFrmDm& dm);

// "Kaydet" of a record panel: posts the dataset when it is being edited or inserted. `Belgesiz`
// without a share gets share row 1; a posted `Olu` row writes its death date to the person.
// True when a row was posted.
bool saveDetailRecord(db::TFrmDm& dm, const QString& datasetName);

} // namespace orv::minutes
