#pragma once
// The large land register (KUTUK_B, MALIK_B, KUTUK_HAKLAR, KUTUK_REHINLER) filled from a register
// database written by the TESKAD package, in one of three ways:
//   WithPages    ("Teskad Oku(Cilt/Sayfa Var)", TeskadOku): volume and page come from the source;
//   WithoutPages ("Teskad Oku (Cilt/Sayfa Yok)", Teskad_oku2): volumes and pages are numbered here;
//   PagesOnly    ("Teskad Verisini Kütüğe Yaz", NetcadOku): one page per parcel, owners without split.
//
// Source tables (names without case): Parsel, Kutuk (not read by WithoutPages), Malik, and the
// optional Beyanlar, Serhler, Haklar (Tasno, Hak) and Rehinler. The source is only read: its
// tables are copied into a scratch schema, numbered and joined there, and the project is written
// in one transaction; a failure, a cancel or a "Hayır" leaves it as it was.
//
// Register rules: at most 30 owners to a page (not PagesOnly); continuation pages carry MABAAT;
// a volume separator row (PARSEL_ID 99999) between the pages of two volumes; blank pages (66666)
// complete the last volume to a multiple of 100; then every row after the first is chained to the
// row before it through K_PARSEL_ID (the first gets 99999). Each source row of Parsel is one
// parcel, numbered by block, parcel and title number. A parcel whose rows cannot be written is
// skipped and reported with its running row number at the end.

#include "common/Messenger.h"
#include "common/Progress.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace orv::db {
class Connection;
}

namespace orv::importer {

class SourceDatabase;

enum class TeskadMember { WithPages, WithoutPages, PagesOnly };

// "TeskadOku", "Teskad_oku2", "NetcadOku".
QString teskadAction(TeskadMember member);

struct TeskadResult {
    bool ok = false;        // committed
    bool cancelled = false; // stopped by the user (or "Hayır")
    int parcels = 0;        // parcels written
    int pages = 0;          // KUTUK_B rows, markers and blank pages included
    int owners = 0;         // MALIK_B rows
    int rights = 0;         // KUTUK_HAKLAR rows
    int pledges = 0;        // KUTUK_REHINLER rows
    QStringList skipped;    // "<row> (<ada>/<parsel>): <reason>"
    QStringList badDates;   // pledge dates that could not be read (stored empty)
};

// Key of the k-th page (k ≥ 2) of a parcel in the volume-and-page layout: the digits of the parcel
// number, "00" and the digits of k − 1 (57, page 2 → 57001). -1 when it does not fit.
qint64 teskadContinuationKey(qint64 parcelId, int page);

// A pledge date of the source as dd/MM/yyyy: a stored date, or a text "d/M/yyyy" or "d.M.yyyy".
// Empty for an empty value; nothing for a value that is not such a date.
std::optional<QString> teskadPledgeDate(const QVariant& value);

// Runs one member on an open source. Messages: the question "KUTUK_B Tablosu Tekrar
// Oluşturulsun mu?" when the register already holds rows; "Aktarım Tamamlandı!!!" and the hectare
// message of the member at the end; one message listing the skipped parcels and one the unreadable
// pledge dates; "işlem iptal edildi" for "Hayır" or a cancel; the engine's message on failure.
TeskadResult importTeskad(db::Connection& project, const SourceDatabase& source, TeskadMember member,
                          Messenger& messenger, Progress& progress);

// The same for a file: an unreadable one gives "Kaynak veritabanı okunamadı: <dosya>".
TeskadResult importTeskadFile(db::Connection& project, const QString& sourcePath, TeskadMember member,
                              Messenger& messenger, Progress& progress);

} // namespace orv::importer
