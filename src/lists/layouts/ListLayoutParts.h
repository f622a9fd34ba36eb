#pragma once
// Pieces the list layouts share: the work-area header ("İl :", "İlçe :", "Mah./Köy :", "Sayfa No:"),
// the control-signature block and where it prints, boxed table headers with group headings, boxed
// rows, and the names of the officials, read once per layout.

#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::lists::layouts {

// Names the list prints sign with, and the work area.
struct ListPrintNames {
    QString il, ilce, belde, mahKoy;
    QString kadTek1, kadTek2; // the two cadastre technicians (KTKISI)
    QString tasKontMem;       // savings control officer
    QString kadMud;           // cadastre directorate (KAD_MUD)
    QString mudur, kadUye, kontrolM;
};
ListPrintNames loadListPrintNames(db::Connection& connection);

// Options every list print reads (keys upper case):
//   SIGNATURES=every|last   where the control signatures go (default last)
//   KISI_ID=<id>            the person of the single-person prints
//   BELGESIZMALIK=1|0       the undocumented source (owner rows or undocumented records; default 1)
//   FILTER=all|disputed|undisputed, TITLE=<text>   the owner parcel print
bool signaturesEveryPage(const reports::ReportEnv& env);
bool ownerBasedUndocumented(const reports::ReportEnv& env);

// Hides the summary (signatures at the foot of every page) or the page footer (signatures once,
// after the last row).
void applySignaturePlacement(reports::Report& report, bool everyPage);

// "İl :" … "Mah./Köy :" on one line at y, "Sayfa No:" with the page number at the right.
void addAreaLine(reports::Band& band, const ListPrintNames& names, double y, double width);

// "Tarafımızdan hazırlanmıştır......./......./20......", the technicians' names under it, and
// "Kontrol Edilmiştir." with the savings control officer at the right. Height about 20 mm.
void addSignatureBlock(reports::Band& band, const ListPrintNames& names, double y, double width);
constexpr double kSignatureHeight = 20;

// A table column of a list print: a title under an optional group heading, and the field it prints.
struct TableColumn {
    QString group;
    QString title;
    QString field;
    double width = 20;
    reports::HAlign align = reports::HAlign::Left;
    QString format;
};
// Two rows of boxed headings from y (group headings over their columns, lone columns boxed over
// both rows); returns the bottom.
double addTableHeader(reports::Band& band, const std::vector<TableColumn>& columns, double y, double rowHeight,
                      const reports::FontSpec& font);
// One boxed row of fields.
void addTableRow(reports::Band& band, reports::Pipeline* pipeline, const std::vector<TableColumn>& columns,
                 double height, const reports::FontSpec& font);

reports::FontSpec listFont(double sizePt, bool bold = false);

} // namespace orv::lists::layouts
