#pragma once
// Readers of the parcel lists written by surveying packages: the box-drawn CKS list (DOS Turkish
// code page 857) and the EGHAS list (one parcel a line, items separated by spaces). Both are pure
// functions over the file's bytes: they give the rows to stage and, at the first line that cannot
// be read, the line and its number; rows read before that line are kept.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <functional>
#include <optional>
#include <vector>

namespace orv::importer {

// One row of the staging table PARSEL_GEO.
struct StagedParcel {
    int line = 0;                   // line of the file, from 1
    std::optional<qint64> ada;      // ADA
    std::optional<qint64> parsel;   // PARSEL
    QString pafta;                  // PAFTA; empty is stored as NULL
    std::optional<double> yuzolcum; // YUZOLCUM, rounded to hundredths
    QString ha, m, dm;              // area texts; empty for an area of 0
};

struct ParseError {
    int line = 0;
    QString text;   // the line as read
    QString reason; // what is wrong when it is more than "cannot be read" (a control character)
    // "12. satır okunamadı:" (with the reason in brackets) and the line, as shown to the user.
    QString message() const;
};

struct ParcelListRead {
    std::vector<StagedParcel> rows;
    std::optional<ParseError> error;
    // Shown after reading, in order: the consistency messages of single rows and lines passed over.
    QStringList warnings;
    bool tableFound = false; // CKS: a table head (┌ line) was found
};

// The CKS column layout. It outlives one read, as a user reading several lists of one work area
// answers the area question once per list with a "Tapu" head and keeps the layout otherwise.
struct CksLayout {
    bool titleHead = false;   // the table head names a title-deed area ("Tapu")
    bool titleChosen = false; // the user chose "Tapu Alanı"
};

// Asked when the table head names a title-deed area: true for "Tapu Alanı", false for "Grafik
// Alan" or no choice.
using TitleAreaQuestion = std::function<bool()>;

ParcelListRead readCks(const QByteArray& bytes, CksLayout& layout, const TitleAreaQuestion& askTitleArea);

// One data row of a CKS table: its line number (from 1), its text and its cells (trimmed, between
// the borders; the text behind the last border is not a cell). Views valid during the call only.
struct CksRow {
    int line = 0;
    QStringView text;
    QVarLengthArray<QStringView, 8> cells;
    // Cell `number` (from 1), empty when the row has fewer cells.
    QStringView cell(int number) const { return number <= cells.size() ? cells[number - 1] : QStringView(); }
};

// The table walk of the CKS lists (parcels and buildings): skips lines up to the first that begins
// with ┌ (0xDA), hands the line under it (the title line) to `head`, then gives `row` every │ (0xB3)
// line of each run that follows a ├ (0xC3) line, in every table of the file, until `row` returns
// false. False when the file holds no table.
bool scanCks(const QByteArray& bytes, const std::function<void(QStringView titleLine)>& head,
             const std::function<bool(const CksRow&)>& row);
ParcelListRead readImr(const QByteArray& bytes);

// An area text ("12345,678", "12345.678", "1.234,5") in hundredths of a square metre, rounded half
// to even on the decimal digits themselves, so 0,125 gives 12 and 0,135 gives 14 exactly. Nothing
// for a text that is not a non-negative decimal number.
std::optional<qint64> parseAreaHundredths(const QString& text);
std::optional<qint64> parseAreaHundredths(QStringView text);


// Code page 857 (the DOS Turkish code page) to Unicode.
QString fromCp857(const QByteArray& bytes);
// Code page 1254 (Windows Turkish) to Unicode.
QString fromCp1254(const QByteArray& bytes);

} // namespace orv::importer
