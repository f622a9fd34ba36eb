#pragma once
// Writes that reach many parcels at once from the constants and bulk screens: a locality and/or a
// nature for the ticked blocks, a declaration for the small parcels of a nature, the officials of
// every parcel and the finalisation date. Each is a set-based statement with bound values, in one
// transaction; the parcel record rules do not run (locked parcels are changed too).

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace orv {
class Messenger;
}

namespace orv::db {
class Connection;
}

namespace orv::persons {


// ---- locality and nature of the ticked blocks
struct BulkLocalityNature {
    QList<qlonglong> blocks;      // PARSEL.ADA values
    std::optional<QVariant> locality; // SOKAK_MEVKI id, when "Mevkii" is ticked
    std::optional<QVariant> nature;   // KOD_NITELIK id, when "Nitelik" is ticked
};
// Returns the number of parcels changed.
int applyBulkLocalityNature(db::Connection& c, const BulkLocalityNature& run);
// With the screen's question and messages; -1 when nothing was done.
int runBulkLocalityNature(db::Connection& c, Messenger& messenger, const BulkLocalityNature& run);

// ---- declaration on the parcels of a nature below an area
QString defaultDeclarationText();
// The typed maximum area as a number (a decimal comma is accepted); nothing when it is not one.
std::optional<double> parseMaximumArea(const QString& text);
struct DeclarationResult {
    int filled = 0;   // empty declaration rows that received the text
    int inserted = 0; // new HAKLAR rows
};
DeclarationResult applyBulkDeclaration(db::Connection& c, const QVariant& natureId, double maximumArea, const QString& text);
// With the screen's question and messages; false when nothing was written.
bool runBulkDeclaration(db::Connection& c, Messenger& messenger, const QVariant& natureId, const QString& maximumAreaText,
                        const QString& text);

// ---- officials of every parcel (from the MUHTAR, BILIRKISI and KAD_TEK lists)
struct OfficialsChoice {
    bool headman = false;
    bool experts = false;
    bool technicians = false;
};
int applyOfficials(db::Connection& c, const OfficialsChoice& choice);
bool runOfficials(db::Connection& c, Messenger& messenger, const OfficialsChoice& choice);

// ---- registration date of every parcel from the finalisation date
int applyFinalisationDate(db::Connection& c, const QDate& date);

} // namespace orv::persons
