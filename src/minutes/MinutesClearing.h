#pragma once
// The minutes details' tab choice and "Tutanak Değiştir": removing chosen groups of the current
// parcel's minutes work so that they can be keyed again.

#include "common/Messenger.h"

#include <QString>
#include <QStringList>

namespace orv::db {
class TFrmDm;
}

namespace orv::minutes {

// The record tabs of the details screen shown for a parcel's acquisition and determination codes
// (in the screen's tab order: "Tapulu", "Vergili", "Emlak Beyanı", "Belgesiz", "Hibe", "Satış",
// "Ölü/İntikal/Taksim").
QStringList detailTabsFor(int edinim, int tespit, double belgesizToplam, double belgesizKuru);

struct ClearOptions {
    bool malik = false;          // "Malik Bilgileri"
    bool belgeler = false;       // "Belgeler"
    bool haklar = false;         // "Şerhler-Haklar-Beyanlar"
    bool rehinler = false;       // "Rehinler"
    bool itiraz = false;         // "İtiraz Bilgileri"
    bool detaylar = false;       // "Tutanak Detayları"
    bool edinim = false;         // "Edinim Sebebi"
    bool tumu = false;           // "Tüm Bilgileri": every group below and above
    bool harc = false;           // "Harç Bilgileri"
    bool talep = false;          // "Hak Sahibi Talepleri"
    bool nitelikSokak = false;   // "Nitelik-Sokak/mevki Bilgileri"
    bool belgesizTespit = false; // "Belgesiz Tespit Bilgileri"
    bool taniklar = false;       // "Beyanda Bulunanlar"
    bool aski = false;           // "Askı Bilgileri": ILAN_ONC_ITIRAZ and DUSUNCELER
    bool gorevliler = false;     // "Görevliler"
    bool dava = false;           // "Dava Bilgileri": the parcel's DAVA rows
};

enum class ClearOutcome { Cleared, NoParcel, Locked, Failed };

// Clears the chosen groups of the current parcel in one transaction, then reopens the affected
// datasets. A locked parcel is refused with the lock message and nothing is cleared; a pending
// parcel edit is posted first (a refused post stops here). Errors roll everything back.
ClearOutcome clearParcelMinutes(db::TFrmDm& dm, const ClearOptions& options, Messenger& messenger);

} // namespace orv::minutes
