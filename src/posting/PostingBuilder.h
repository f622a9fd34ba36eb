#pragma once
// The posting build: fills the posting table (ASKI for the ordinary posting, ASKI_ORMAN for the
// forest posting) and the encumbrance work table SHB from the parcel, owner and encumbrance
// records, then tidies the table (empty block 0, empty zero fees, "Muaf", "DAVALI").
//
// Everything is read with a few ordered scans (parcels, rights, pledges, owners) and written with
// prepared inserts and set-based updates, all inside one transaction: a failure, a cancel or a kill
// leaves the project as it was. The parcel filter of any screen plays no part: every parcel (every
// forest parcel in the forest mode) is built. The screen, the command line and the tests call it
// alike and only answer its question.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"

#include <QString>
#include <QStringList>

namespace orv::db {
class Connection;
}

namespace orv::posting {

enum class PostingMode {
    Ordinary, // "Askı /Bilgilendirme Çıktısı": every parcel into ASKI
    Forest,   // "Orman Askısı": the parcels of forest minutes into ASKI_ORMAN
};

// "ASKI" or "ASKI_ORMAN".
QString postingTableName(PostingMode mode);
// The mode whose table is `table` (case-insensitive); Ordinary for anything else.
PostingMode postingModeOfTable(const QString& table);

struct PostingResult {
    enum class Outcome {
        Built,     // the table was emptied and built again
        Kept,      // the user kept the existing rows; only the tidying ran
        Failed,    // nothing changed; the error was reported
        Cancelled, // nothing changed
    };
    Outcome outcome = Outcome::Failed;
    QString table;
    int rows = 0;                    // rows of the posting table after the run
    QStringList incompleteOwners;    // "<ada>/<parsel> <ad soyad>" of owners written without share or sex
    QStringList parcelsWithoutOwner; // "<ada>/<parcel>" of posted parcels that have no owner row
    QString error;

    bool ok() const { return outcome == Outcome::Built || outcome == Outcome::Kept; }
};

class PostingBuilder {
public:
    PostingBuilder(db::Connection& connection, AppState& state, Messenger& messenger, Progress& progress);

    // Asks "Askı Tablosu Tekrar Oluşturulsun mu?" ("Askı Orman Tablosu …" for the forest) when the
    // table holds rows; "Hayır" keeps them (edits included) and only tidies. On success the posting
    // target of AppState points at the table built. BlgUyar is off during the run and restored
    // on every path.
    PostingResult build(PostingMode mode);

private:
    db::Connection& m_conn;
    AppState& m_state;
    Messenger& m_messenger;
    Progress& m_progress;
};

// The tidying that runs after every build and also when the rows are kept: block and parcel 0
// become empty, fee texts "0" become empty, exempt parcels show "Muaf", and in the ordinary
// posting the first name of every line of a disputed parcel becomes "DAVALI".
void tidyPostingTable(db::Connection& connection, PostingMode mode);

} // namespace orv::posting
