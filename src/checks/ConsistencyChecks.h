#pragma once
// The consistency checks run before the work area is delivered: parcels entered twice, parcels
// without minutes or with more than one minutes page, and the two text reports "Kontrol Listesi"
// (Kontrol_listesi.txt) and "Ada Kontrol Listesi" (eksik_parsel_listesi.txt). None of them changes
// a record. The reports are written beside the open project (the program folder may be read-only),
// UTF-8 without byte-order mark, one "\n" after every line, overwriting an older file.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "grid/GridTable.h"

#include <QByteArray>
#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::checks {

// "Çift Girilmiş Parseller": every parcel whose (ADA, PARSEL) occurs more than once, with ADA,
// PARSEL, Pafta, Ha, m, dm, by block, then parcel.
grid::GridTable duplicateParcels(db::Connection& conn);

// "Tutanak Kontrolü", first radio: parcels without a minutes page (ADA, PARSEL, PAFTA, Ha, m, dm).
grid::GridTable parcelsWithoutMinutes(db::Connection& conn);
// Second radio: parcels with more than one minutes page (ADA, PARSEL, TutanakSayisi).
grid::GridTable parcelsWithSeveralMinutesPages(db::Connection& conn);

inline const QString kCheckListFile = QStringLiteral("Kontrol_listesi.txt");
inline const QString kGapListFile = QStringLiteral("eksik_parsel_listesi.txt");

// The text of "Kontrol Listesi": seven sections, each a heading and one line per finding, a line of
// 71 dots after every section but the last.
QByteArray checkListText(db::Connection& conn, Progress& progress);

// The text of "Ada Kontrol Listesi": per block (ascending) an empty line, 14 dashes, the block and
// one line with the missing parcel numbers up to the block's highest ("3, 4, "). Parcel 0 (and
// any number below 1) is no gap and raises no maximum. One ordered read, walked in memory.
QByteArray gapListText(db::Connection& conn, Progress& progress);

struct ReportFile {
    bool ok = false;
    QString path; // the file written (or the one that could not be)
};

// Where a report goes unless told otherwise: beside the open project.
QString defaultReportPath(const AppState& state, const QString& fileName);

// Writes the report to `path` (empty: the default path). BlgUyar is switched off for the run and
// put back on every path; a file that cannot be written is reported with the system's message.
ReportFile writeCheckList(db::Connection& conn, AppState& state, const QString& path, Messenger& messenger,
                          Progress& progress);
ReportFile writeGapList(db::Connection& conn, AppState& state, const QString& path, Messenger& messenger,
                        Progress& progress);

} // namespace orv::checks
