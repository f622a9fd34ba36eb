#pragma once
// "Malik Oku (Excel)": persons read from the first worksheet of an .xls workbook into KISI. Row 1
// holds headings; every later row up to the last used one is a person, columns A to M in the order
// of personWorkbookColumns(). Every cell is taken as text: integral numbers without decimals, dates
// as dd/MM/yyyy. Only persons are added, never owners.
//
// The whole sheet is read and checked before anything is written; the persons are then saved in one
// transaction with the person rules (the default address when none is given; a person whose
// identity number another person already has, in the project or earlier in the sheet, is shown and
// left out).

#include "common/Messenger.h"
#include "common/Progress.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::importer {

// TC_KIMLIK_NO, AD, SOYAD, BABAAD, CINSIYET, UYRUK, NUF_KAY_YER, CILT, SAYFA, DOGUM_TRH, TEL, ADRES,
// OLM_TRH: the workbook's columns A to M.
const QStringList& personWorkbookColumns();

// "DİKKAT!!! Kişi bilgileri <program folder>kisi.xls örneğinde olduğu gibi girilmelidir"
QString personWorkbookNotice(const QString& programFolder);

struct PersonSheet {
    bool ok = false;
    QString message;                // why the sheet was refused
    std::vector<QStringList> rows;  // 13 texts each, from row 2 on
};

// Reads the first worksheet. Refuses a file that is not a readable .xls workbook, a sheet narrower
// than 13 columns and a sheet with the heading row only.
// freexl trusts the file it parses (a damaged workbook can make it read past its buffers), so the
// program reads workbooks in a child process (`orvanta-cli xls-read`) with memory and time limits:
// a crash or a hang there is refused as an unreadable workbook and the program goes on.
PersonSheet readPersonWorkbook(const QString& path);
// The reading itself, in this process: what the child runs.
PersonSheet readPersonWorkbookHere(const QString& path);

struct PersonImportResult {
    bool ok = false;       // the persons were written (some may have been left out)
    int added = 0;
    QStringList refused;   // the identity-number messages of the persons left out
};

// Saves the rows as new persons in one transaction. A value a column cannot hold (a death date that
// is not a date) refuses the whole run before anything is written, naming its row.
PersonImportResult importPersons(db::Connection& connection, const std::vector<QStringList>& rows,
                                 Messenger& messenger, Progress& progress);

// readPersonWorkbook() then importPersons(); the refusal of the sheet is shown through the messenger.
PersonImportResult importPersonWorkbook(db::Connection& connection, const QString& path, Messenger& messenger,
                                        Progress& progress);

} // namespace orv::importer
