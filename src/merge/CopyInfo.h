#pragma once
// "Bilgi Kopyala": chosen kinds of information of one parcel (the source) copied to another parcel
// or to every parcel of a block (the targets), in the open project. Information several parcels
// share is thus entered once.
//
// Every value is read and checked before anything is written: whole numbers, the source and the
// targets by SQL, the lock of every target. The copy then runs in one transaction; the record rules
// that matter for the copied rows (the undocumented areas of a parcel whose determination changes,
// the companion rows of a decedent, the lock) run as the shared rule functions.

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orv {
class Messenger;
class Progress;
} // namespace orv

namespace orv::db {
class Connection;
}

namespace orv::merge {

// The eighteen boxes of the screen, in the order the copy runs them.
enum class CopyItem {
    Nature,      // ParselN "Parsel Nitelik"
    Locality,    // ParselM "Parsel Mevkii"
    Determination, // ParselT "Tespit, Edinim"
    Owners,      // Malik "Malik Bilgileri"
    Decedents,   // Mirasci "Muris Bilgileri"
    AcquisitionText, // Edinim "Edinim Sebebi"
    CommissionText,  // kmTut "Komisyon Tutanağı"
    Title,       // Tapu "Tapu Kaydı"
    Tax,         // Vergi "Vergi Kaydı"
    Gifts,       // Hibe "Hibe Bilgisi"
    Sales,       // Satis "Satış Bilgisi"
    Inheritance, // Intikal "İntikal Bilgisi"
    Declaration, // Emlak "Emlak Kaydı"
    Declarations, // Beyan "Beyan Bilgileri"
    Rights,      // Hak "Hak Bilgileri"
    Annotations, // Serh "Şerh Bilgileri"
    Documents,   // Belge "Ekli Belgeler"
    Pledges,     // Rehin "Rehin Bilgisi"
};

struct CopyItemName {
    CopyItem item;
    const char* word; // the command line's word
};
// Every item with its command-line word ("nitelik", "mevkii", …).
const std::vector<CopyItemName>& copyItemNames();
std::optional<CopyItem> copyItemFromWord(const QString& word);

struct CopyOptions {
    QString sourceBlock, sourceParcel; // as typed
    QString targetBlock, targetParcel; // the target parcel may be "*": every parcel of the block
    QSet<CopyItem> items;
};

struct CopyResult {
    bool ok = false;   // the copy ran (also when nothing was ticked or the block is empty)
    int copied = 0;    // targets written
    int skippedLocked = 0;
};

inline QString copyDoneMessage() { return QStringLiteral("Kopyalama işlemi tamalandı."); }
inline QString wholeNumbersMessage() { return QStringLiteral("Ada ve parsel numaraları tam sayı olmalıdır!!!"); }
inline QString ownersExistQuestion() { return QStringLiteral("Malik kaydı zaten var eklensin mi?"); }
QString parcelMissingMessage(qlonglong block, qlonglong parcel);

// Replaces the mentions of the source parcel in a stored minutes text by the target's, written
// as "<ada> Ada  <parsel> Parsel " (two blanks) or with one blank, ignoring case, where no digit
// comes before the block number.
QString rewriteParcelMention(const QString& text, qlonglong fromBlock, qlonglong fromParcel, qlonglong toBlock,
                             qlonglong toParcel);

// The whole "Kopyala" run with its messages and the owner question. Nothing is written when it
// stops on bad input, a missing parcel, a locked target with a parcel box ticked, a failure or a
// cancel.
CopyResult copyInfo(db::Connection& connection, const CopyOptions& options, Messenger& messenger, Progress& progress);

} // namespace orv::merge
