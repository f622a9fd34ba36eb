#pragma once
// Saving and clearing the stored minutes text of a parcel (PARSEL_TUTANAK, one row a printed page)
// and of its commission minutes (KOMISYON_T). A save always replaces every page of the parcel, in
// one transaction: either the old pages stay or the new ones are all there. A locked parcel
// (PARSEL.KILITLI) is refused with the lock message and keeps its pages.

#include "minutes/MinutesPages.h"
#include "minutes/MinutesText.h"

#include <QString>
#include <QVariant>
#include <optional>

class QTextDocument;

namespace orv {
class Progress;
}
namespace orv::db {
class Connection;
}

namespace orv::minutes {

struct StoreResult {
    bool ok = false;
    QString message;   // the refusal shown to the user when !ok
    int textPages = 0; // rows holding a part of the text
    int annexPages = 0; // "EK-n" rows added for users and rights lists
};

// Paper capacities of the printed minutes, from which the annex pages are counted: the rows of each
// list on one front page (title and tax records, attached documents, rights, pledges, objections),
// on one back page (users, declarant and witness lines), and the users of one commission page.
inline constexpr int kTitlesPerPage = 4;
inline constexpr int kTaxesPerPage = 4;
inline constexpr int kDocumentsPerPage = 5;
inline constexpr int kRightsPerPage = 5;
inline constexpr int kPledgesPerPage = 3;
inline constexpr int kObjectionsPerPage = 3;
inline constexpr int kUsersPerPage = 20;
inline constexpr int kWitnessesPerPage = 4;
inline constexpr int kCommissionUsersPerPage = 17;

// Rows of the lists the minutes print, for counting pages.
struct MinutesListCounts {
    int titles = 0, taxes = 0, documents = 0, rights = 0, pledges = 0, objections = 0, users = 0, witnesses = 0;
};
// Pages (front and back sheets) the lists need on paper, at least 1: every row is printed once,
// what does not fit on the first sheet goes on the annex sheets after it.
int listPagesNeeded(const MinutesListCounts& counts);
MinutesListCounts listCountsOf(db::Connection& c, const QVariant& parcelId);

// Annex pages needed beside textPages pages of text: enough pages in all for every list, each
// annex once ("EK-1", "EK-2", …).
int annexPagesNeeded(int textPages, int users, int rights, int usersPerPage, int rightsPerPage);

struct SaveOptions {
    LineWrapper wrap;                    // the editing box's wrap; none: a line per paragraph
    std::optional<SignatureNames> names; // setting GOREVLI: the officials' names line
};

// The names of the parcel's headman and experts for the names line (setting GOREVLI).
SignatureNames signatureNamesOf(db::Connection& c, const QVariant& parcelId);

// The rows a save of the text would write, without writing them: the whole text (the signature
// line added when missing), its pages of 61 lines, and the annex pages the lists need.
struct MinutesPageRows {
    QString whole;
    QStringList pages;
    int annex = 0;
    // The page texts of every row in order: the text pages, then "EK-1", "EK-2", …
    QStringList rowTexts() const;
};
MinutesPageRows minutesPageRows(db::Connection& c, const QVariant& parcelId, const QString& text,
                                const SaveOptions& options = {});

// Saves the minutes text (the signature line added when missing), cut into pages of 61 lines.
StoreResult saveMinutesText(db::Connection& c, const QVariant& parcelId, const QString& text,
                            const SaveOptions& options = {});
// Saves the commission text: rich text kept in every row (KOMRTF), pages of 43 lines.
StoreResult saveCommissionText(db::Connection& c, const QVariant& parcelId, const QString& plainText,
                               const QString& rtf, const LineWrapper& wrap = {});
// Deletes the parcel's minutes pages.
StoreResult clearMinutesText(db::Connection& c, const QVariant& parcelId);

// Whether the parcel has a saved minutes text, and that text (FIRST(EDINIM)).
std::optional<QString> storedMinutesText(db::Connection& c, const QVariant& parcelId);

// The minutes text of a parcel as a print uses it: the saved pages, or for a parcel without saved
// text the text started from the template of its kind in templateFolder, as the minutes window
// starts it on opening, and cut into the rows a save would write. Nothing is saved. Fails (with a
// Turkish message) only when there is no saved text and no template applies.
struct PrintText {
    bool ok = false;
    QString message;
    bool started = false; // from the template, not saved
    QString whole;        // EDINIM
    QStringList rows;     // EDNMEMO of each page row, in order
};
PrintText minutesTextForPrint(db::Connection& c, const QVariant& parcelId, const QString& templateFolder,
                              const ExpandOptions& expandOptions = {}, const SaveOptions& save = {});

// Starts and saves the minutes text of every parcel that has none, from the template of its kind
// (one transaction; Progress shows the parcels). Parcels whose kind has no template in the folder
// are left without text and counted.
struct StartedTexts {
    int started = 0;
    int withoutTemplate = 0;
};
StartedTexts startMissingMinutesTexts(db::Connection& c, const QString& templateFolder, Progress& progress);

// Expands the document for the parcel; the kind word is derived from the parcel's own EDINIM here,
// at every call.
ExpandResult expandForParcel(db::Connection& c, const QVariant& parcelId, QTextDocument& doc,
                             const ExpandOptions& options = {});

// The template folder for a project: its own "Tutanaklar", else the program folder's (the
// ORVANTA_HOME template's, then the one beside the executable). Empty when there is none.
QString templateFolderForProject(const QString& projectFile);

// The parcel's id by block and parcel number; nullopt when there is none.
std::optional<qint64> parcelIdOf(db::Connection& c, int ada, int parsel);

} // namespace orv::minutes
