#pragma once
// "Büyük Kütük Hazırla": the large register tables KUTUK_B and MALIK_B from the numbered parcels,
// with the side tables KUTUK_HAKLAR and KUTUK_REHINLER.
//
// Three stages. readLargeRegisterInput reads the project in a few set-based queries (the numbered
// parcels, one ordered scan of their owners, the disputed parcels, the group sizes);
// planLargeRegister computes every page row, owner line and link in memory and finds what would
// make the register wrong; prepareLargeRegister asks, refuses on those findings before anything is
// deleted, and writes the plan in one transaction.

#include "common/Messenger.h"
#include "common/Progress.h"
#include "register/RegisterPages.h"

#include <QDate>
#include <QStringList>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::reg {

// A parcel with volume and page.
struct RegisterParcel {
    qint64 id = 0;
    QVariant cilt, sayfa, ada, parsel, pafta, yuzolcum, ha, m, dm, nitelik, mevkii, nevi;
    QDate registered; // TESCIL_TRH; invalid when not entered
    bool disputed = false;
};

// An owner row of a parcel with the person's columns resolved.
struct RegisterOwner {
    QVariant ad, soyad, babaad;
    QVariant yakinlik; // kinship word of the person's sex; empty when the sex has no code row
    QVariant pay;      // share text; empty when unresolved (shareResolved false)
    bool shareResolved = true;
    QVariant nufKayYer, dogumTrh, uyruk;
    QVariant cinsiyet;   // "E" or "K" (first letter of the sex), empty when unknown
    QVariant haneKutuk;  // civil-registry volume "/" page
    int group = 0;       // ISTGRUBU; 0 or less: not in a joint ownership
    QVariant groupShare; // share within the joint ownership (VIST_PAY text); empty when unresolved
};

struct LargeRegisterInput {
    // Parcels with volume and page, ordered by volume, then page.
    std::vector<RegisterParcel> parcels;
    // Owners of each parcel, ordered by group number, then MALIK.ID.
    std::unordered_map<qint64, std::vector<RegisterOwner>> owners;
    // MALIK rows of each (parcel, group) with a group number above 0.
    std::map<std::pair<qint64, int>, int> groupSizes;
    QVariant koy, mah; // village and quarter of the work area
};

struct LargeRegisterPlan {
    std::vector<RegisterPage> pages; // in ID order, blank pages and links included
    std::vector<OwnerLine> lines;    // in MALIK_B order
    int parcels = 0;

    // Findings that refuse the run (each a list of "ada/parsel …" texts).
    QStringList unresolvedShares; // "ada/parsel AD SOYAD"
    QStringList missingDates;
    QStringList overflowing;             // needs more pages than registration reserved
    std::optional<QString> keyCollision; // "ada/parsel" of the first colliding continuation page
    // Finding that only warns.
    QStringList underused; // uses fewer pages than registration reserved

    bool refused() const
    {
        return !unresolvedShares.isEmpty() || !missingDates.isEmpty() || !overflowing.isEmpty() || keyCollision;
    }
};

// Pure: every row and line of the large register. Registration reserves each parcel the pages up
// to the next parcel's page in the same volume; a parcel that needs more is `overflowing` (its
// pages would carry the next parcel's numbers), one that needs fewer `underused`.
LargeRegisterPlan planLargeRegister(const LargeRegisterInput& input);

LargeRegisterInput readLargeRegisterInput(db::Connection& conn);

// Writes a plan that is not refused: empties KUTUK_B and MALIK_B, inserts the plan and rebuilds
// the side tables. The caller holds the transaction.
void writeLargeRegister(db::Connection& conn, const LargeRegisterPlan& plan, Progress& progress);

struct RegisterRunResult {
    bool ok = false;        // the tables were written
    bool cancelled = false; // "Hayır" or cancelled progress
    int pages = 0;
    int lines = 0;
};

// The whole command, with its question, progress and messages; one transaction, so a refusal,
// a failure or a cancel leaves the tables as they were.
RegisterRunResult prepareLargeRegister(db::Connection& conn, Messenger& messenger, Progress& progress);

// The lines of a message list, at most `limit` of them, then how many more there are.
QString listForMessage(const QStringList& items, int limit = 40);

} // namespace orv::reg
