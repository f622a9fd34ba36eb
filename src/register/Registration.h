#pragma once
// Registration: every parcel not kept out of registration (table TESCIL) receives the volume
// (CILT) and page (SAYFA) of its first register page, in the order of the view TESCIL_SORGU
// (block, parcel, id). A parcel takes as many pages as its owners fill (30 to a page, at least
// one); a disputed parcel takes one page. The volume goes up each time `perVolume` pages of the
// run have been given; page numbers run on without restarting in a new volume, and a parcel whose
// pages cross the limit keeps the volume of its first page.
//
// The list of excluded parcels is kept here too: single parcels, all parcels of a nature or of an
// owner, clearing and removing.

#include "common/Messenger.h"
#include "common/Progress.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::reg {

struct RegistrationNumber {
    qint64 parcelId = 0;
    int volume = 0;
    int page = 0;
    int pages = 1;          // pages the parcel takes
    bool ownerless = false; // neither disputed nor with an owner row
};

// Pure numbering plan, in the order of `parcels`. Owner counts missing from `ownerCount` count as 0.
std::vector<RegistrationNumber> planRegistration(const std::vector<qint64>& parcels,
                                                 const QHash<qint64, int>& ownerCount,
                                                 const QSet<qint64>& disputed, int startVolume, int startPage,
                                                 int perVolume);

// What numbering reads: the parcels of TESCIL_SORGU in its order with their "ada/parsel" labels,
// the owner rows counted by parcel id, and the disputed parcels.
struct RegistrationInputs {
    std::vector<qint64> parcels;
    QHash<qint64, int> owners;
    QSet<qint64> disputed;
    QHash<qint64, QString> labels;
};
RegistrationInputs readRegistrationInputs(db::Connection& conn);

struct RegistrationOptions {
    int startVolume = 1;
    int startPage = 1;
    int perVolume = 100;
};

// The three number boxes as typed; nothing (and the message) unless each is a whole number ≥ 1.
std::optional<RegistrationOptions> parseRegistrationOptions(const QString& startVolume, const QString& startPage,
                                                            const QString& perVolume, Messenger& messenger);
QString registrationOptionsMessage();

struct RegistrationResult {
    bool done = false;      // numbers written
    bool cancelled = false; // stopped by the user or by a refusal; nothing changed
    int parcels = 0;        // parcels numbered
    int pages = 0;          // pages given
    QStringList ownerless;  // "<ada>/<parsel> Parselde Malik Bilgisi Girilmemiş", one per parcel
};

// "Cilt/Sayfa No Ver": the checks, the question, then the whole numbering in one transaction (all
// numbers cleared, the plan written). Parcels without owners are reported one message each, or
// all in one message when `ownerlessInOneMessage` (the window).
RegistrationResult runRegistration(db::Connection& conn, const RegistrationOptions& options, Messenger& messenger,
                                   Progress& progress, bool ownerlessInOneMessage = false);

// "Cilt/Sayfa No Sıfırla": every parcel loses its volume and page. Returns the parcels changed.
int resetRegistration(db::Connection& conn);

// The message shown when a parcel would be listed twice (or nothing was chosen).
QString duplicateExclusionMessage();

// "Tescil Edilmeyeceklere Ekle": one parcel. False (message shown, nothing added) when listed already
// or when the parcel does not exist.
bool excludeParcel(db::Connection& conn, qint64 parcelId, Messenger& messenger);
// Every parcel of a nature; all or nothing: when one of them is listed already, nothing is added
// and the message is shown. Returns the rows added, or -1 on refusal.
int excludeByNature(db::Connection& conn, const std::optional<qint64>& natureId, Messenger& messenger);
// Every parcel the person owns, each once, skipping those listed already. Returns the rows added,
// or -1 (message) when no person was chosen.
int excludeByPerson(db::Connection& conn, const std::optional<qint64>& kisiId, Messenger& messenger);
// "Tüm Seçimi İptal Et".
int clearExclusions(db::Connection& conn);
// "Tescil Edilmeyecelerden Çıkart": the rows of the given parcels.
int removeExclusions(db::Connection& conn, const std::vector<qint64>& parcelIds);

// The parcel id of block/parcel numbers (the lowest id when numbers repeat).
std::optional<qint64> findParcel(db::Connection& conn, qint64 ada, qint64 parsel);

} // namespace orv::reg
