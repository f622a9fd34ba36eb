#pragma once
// The encumbrance text of a parcel as the posting prints it in its "Serh/Hak/Beyan" column: the
// annotations, rights, declarations and pledges of the parcel, each under its heading, in one line.
// Pure: the posting build reads the rows and hands them over.

#include <QString>
#include <QVariant>
#include <vector>

namespace orv::posting {

// One HAKLAR row: any of its three texts may be empty.
struct RightsEntry {
    QString serh;     // annotation
    QString haklar;   // right
    QString beyanlar; // declaration
};

// One REHINLER row with its pledgee's name. Numbers print in general format and the date as
// dd/MM/yyyy; an empty value leaves an empty piece between its separators.
struct PledgeEntry {
    QString harf;
    QString rehinMah;
    QString pledgeeAd;
    QString pledgeeSoyad;
    QVariant borc;
    QVariant faiz;
    QVariant derece;
    QString muddet;
    QVariant kayitTrh;
    QVariant kayitNo;
    QString dusunceler;
};

// "Serhler: a, b," + " " + "Haklar: …," + " " + "Beyanlar: …," + " " + "Rehinler: …". A heading
// with nothing under it is left out, but the three blanks between the four parts always stay, so a
// parcel without encumbrances reads as three blanks. Two pledges follow each other with one blank.
QString composeEncumbranceText(const std::vector<RightsEntry>& rights, const std::vector<PledgeEntry>& pledges);

} // namespace orv::posting
