#pragma once
// Grid export: one grid written as a SYLK spreadsheet (.slk), an Excel workbook (.xlsx), a CSV
// file for spreadsheet programs in Turkish locales (.csv) or an HTML page (.html).
//
// SYLK is the first choice because every spreadsheet program reads it and it carries cell types:
// texts stay texts (sheets, identity numbers, "0005"), numbers stay numbers.

#include "grid/GridTable.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace orv::grid {

enum class ExportFormat { Sylk, Html, Xlsx, Csv };

// ".slk", ".html", ".xlsx", ".csv"
QString extensionOf(ExportFormat format);
// The format a file name's extension names (case-insensitive); nothing for other names.
std::optional<ExportFormat> formatFromFileName(const QString& fileName);
// "slk", "html", "xlsx", "csv" (the command line's words).
std::optional<ExportFormat> formatFromName(const QString& word);
// Appends the format's extension unless the name already ends with it (case-insensitive), so a
// typed "liste.slk" stays "liste.slk".
QString withExtension(const QString& fileName, ExportFormat format);

// The bytes of each text format.
QByteArray toSylk(const GridSource& grid);
QByteArray toHtml(const GridSource& grid);
QByteArray toCsv(const GridSource& grid);

struct ExportResult {
    bool ok = false;
    QString path;  // the file written
    QString error; // Turkish message when not ok
    int rows = 0;  // rows written, the titles not counted
};

// Writes the grid to `path` as given (no extension is added here; see withExtension). The file is
// written beside the target while the rows are read and replaces it only when the whole export
// succeeded; an exception from the source (a statement failing half way) leaves the old file too.
ExportResult writeGrid(const GridSource& grid, const QString& path, ExportFormat format);
ExportResult writeGrid(GridRows& rows, const QString& path, ExportFormat format);

// The workbook writer (libxlsxwriter), with the same replace-when-complete rule.
ExportResult writeXlsx(const GridSource& grid, const QString& path);
ExportResult writeXlsx(GridRows& rows, const QString& path);

} // namespace orv::grid
