#pragma once
// Fee runs over many parcels: the bulk fee of "Toplu Harç Hesabı" (nature/locality tab and
// irrigated/dry tab), the owner exemption, the titled marking, the one-decimal rounding of all
// fees, the table-wide rate update of the constants screen, and the building values of a parcel.
// Each reads what it needs once, computes in C++ (FeeCalc.h) and writes inside one transaction (the
// bulk fee with one UPDATE over the computed values, db/RowValueFunction.h); the screens and the
// command line only gather the options.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "controls/FeeCalc.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace orv::db {
class Connection;
}

namespace orv::controls {

struct BulkFeeRequest {
    enum class Mode { NatureLocality, DryIrrigated };
    Mode mode = Mode::NatureLocality;
    // Nature/locality tab: "Tümü", or the picked nature and/or locality (KOD_NITELIK.ID, SOKAK_MEVKI.ID).
    bool all = false;
    std::optional<qint64> natureId;
    std::optional<qint64> localityId;
    double unitValue = 0;         // "Birim m2 Değeri"
    bool useNatureUnits = false;  // "Nitelik Birim Değerlerini Kullan"
    // Irrigated/dry tab.
    double dryUnitValue = 0;       // "Kuru Birim m2 Değeri"
    double irrigatedUnitValue = 0; // "Sulu Birim m2 Değeri"
    // Both tabs.
    bool ownerPresent = false; // "Hazır Bulunan"
    bool exempt = false;       // "Muaf"
};

struct BulkFeeResult {
    bool ok = false;
    int computed = 0;
    int lockedSkipped = 0;
};

// The bulk fee run. BlgUyar is switched off for the run and restored however it ends.
BulkFeeResult runBulkFee(db::Connection& conn, const BulkFeeRequest& request, AppState& state, Messenger& messenger,
                         Progress& progress);

// The HARC row (zeros when there is none).
FeeRates readFeeRates(db::Connection& conn);

// "Tespiti Tapulu Olanları Tapulu Olarak İşaretle".
int markTitledFromDetermination(db::Connection& conn, Messenger& messenger);

// Owner tab "Muaf": asks, then exempts every parcel the person owns. Returns false when refused.
bool exemptOwnerParcels(db::Connection& conn, qint64 kisiId, Messenger& messenger);

// "Harçları Tek Haneye Yuvarla": asks, then rounds every fee to one decimal (half to even).
bool roundAllFeesToOneDecimal(db::Connection& conn, Messenger& messenger);

// "Harç Miktarlarını Güncelle" of the constants screen: rates from the HARC row by title and
// presence, then the amounts.
void updateFeeAmountsTableWide(db::Connection& conn, Messenger& messenger);

// Building values of one parcel ("Hesapla" of "Bina Harc Hesabı"): depreciation by age band and
// class, DEGER and ASINMA written per building. Buildings with a negative or empty age or a
// missing class are skipped and listed in one message. Returns the parcel's building total.
struct BuildingRunResult {
    double total = 0;
    int computed = 0;
    QStringList skipped; // "<cinsi> (<alan> m2)" texts
};
BuildingRunResult computeBuildingValues(db::Connection& conn, qint64 parcelId, Messenger& messenger);
double buildingTotal(db::Connection& conn, qint64 parcelId);

} // namespace orv::controls
