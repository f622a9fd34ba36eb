#pragma once
// "Bina Oku (CKS)": a building list written by the CKS surveying package (the box-drawn table of
// the parcel lists: block, parcel-building, floor area, sheet) read into a work grid of texts; the
// user gives each building its age and cost class, the values are computed with the depreciation
// bands, and the buildings go to BINA, each parcel's building total to PARSEL.BINA_DEGERI.
//
// The grid is a list of rows of eleven texts in the order of buildingListColumns(); the screen
// shows and edits it, the command line fills it from its options, and the functions below work on
// it, so both run the same steps.

#include <QByteArray>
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

namespace orv::importer {

// "Bina No", "Ada", "Parsel", "Alan", "Pafta", "Bina", "ParselID", "Yaşı", "Aşınma", "Birim F", "Değer"
const QStringList& buildingListColumns();
enum BuildingColumn { BNo, BAda, BParsel, BAlan, BPafta, BBina, BParselId, BYas, BAsinma, BBirimF, BDeger };

// "YOK": the project has no parcel with the row's block and parcel.
QString noParcelText();

using BuildingGrid = std::vector<QStringList>;

struct BuildingListRead {
    BuildingGrid rows;
    bool tableFound = false;
    // The line that ended the reading (rows read before it stay), as shown to the user.
    std::optional<QString> error;
};

// Reads the list: the head is the first line that begins with ┌, the line under it is passed over
// and the cells are always 1 block, 2 parcel "-" building, 3 area, 4 sheet. An empty block cell
// takes the block of the row before. ParselID is looked up in the project by block and parcel.
BuildingListRead readBuildingList(const QByteArray& bytes, db::Connection& connection);

// "Bina Yaşı Güncelle" and "Birim Fiyat Güncelle": the same text in every row.
void setBuildingAges(BuildingGrid& rows, const QString& age);
void setBuildingCostClass(BuildingGrid& rows, const QString& costClassId);

struct BuildingStep {
    bool ok = true;
    QString message; // why the step stopped (Turkish, names the building)
    int done = 0;    // rows handled
};

// "Değer Hesapla": Aşınma and Değer of every row from its cost class (BIRIM_FIYAT by "Birim F",
// its depreciation class by TIP) and age band. Stops at the first row whose class is unknown or
// whose age is not a whole number from 0 to 10000 ("Bina No <n>: birim fiyat veya bina yaşı
// geçersiz!!!", that row's Aşınma and Değer left empty), or whose area is not a number; the rows
// before it keep their values.
BuildingStep computeBuildingRows(db::Connection& connection, BuildingGrid& rows);

struct BuildingTransfer {
    bool ok = false;
    QString message;              // the refusal, or the closing notice
    int buildings = 0;            // BINA rows appended
    int parcels = 0;              // parcels whose BINA_DEGERI was written
    QStringList lockedParcels;    // "<ada>/<parsel>" of locked parcels left out
};

// "Parsellere Aktar": every row with a parcel is checked first (numbers, class, age, value); a row
// that does not convert refuses the whole transfer and nothing is written. Then, in one
// transaction, a BINA row per building of an unlocked parcel, and BINA_DEGERI of each of those
// parcels = the sum of all its buildings (those entered before included). Buildings of locked
// parcels are left out and named once. The fees are not recomputed.
BuildingTransfer transferBuildings(db::Connection& connection, const BuildingGrid& rows, Progress& progress);

// "AKTARIM TAMAMLANDI.LÜTFEN HARÇ HESAPLARINI TEKRAR YAPINIZ!!!"
QString buildingTransferDoneText();
// "Kilitli parseller aktarılmadı: <ada>/<parsel>, …"
QString lockedParcelsText(const QStringList& parcels);

} // namespace orv::importer
