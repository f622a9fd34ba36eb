#pragma once
// Pieces shared by the minutes layouts (RpTutanak.cpp) and the commission layouts (RpKomisyon.cpp):
// the options a caller passes over the "TUTANAK" settings, sheet pipelines, list slices.

#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <functional>
#include <memory>

namespace orv::db {
class Connection;
}

namespace orv::minutes::layouts::parts {

using Row = QVariantMap;
using reports::Band;
using reports::FontSpec;
using reports::HAlign;

QList<Row> rows(db::Connection& c, const QString& sql, const QVariantList& params);

inline QString text(const Row& r, const char* field, const QString& format = {}, bool blankZero = false)
{
    return reports::formatValue(r.value(QString::fromLatin1(field)), format, blankZero);
}
bool isSet(const QVariant& v);
FontSpec font(double size, bool bold = false);

// What the layouts read from the settings file, overridden by the options a caller gives
// (the window's boxes, the command line's --option).
struct Options {
    bool senet = false;
    bool tcKimlik = false;
    bool officials = false; // GOREVLI: the officials' names under a text started for the print
    bool elYazi = false;
    bool elk = false;
    bool binde = false;
    QString kontrol;
    QString kontrolFont;
    QString feeHeading;
    double backFont = 9;  // FONT: the duplex acquisition text, 7 to 14
    double usersFont = 8; // MALIK: the forest users list
    bool commissionPresent = false;
    double commissionFont = 10;
};
Options optionsOf(const reports::ReportEnv& env);

QVariant parcelIdOption(reports::ReportEnv& env);
void setupA3(reports::Report& r);
// A pipeline of n rows (SHEET = 0 … n-1), one per sheet the layout prints.
reports::Pipeline* sheetPipeline(reports::Report& r, db::Connection& c, const QString& name, int n);

// The three finality notes of the minutes, each over a "Kadastro Müdürü" signature.
QStringList finalityNotes();

// The index of the sheet being printed.
struct PageIndex {
    int value = 0;
};

// A label whose text is the column of the n-th row of a list on the current sheet (slice of
// perPage rows); empty past the list's end.
void sliceLabel(Band& band, std::shared_ptr<PageIndex> page, std::shared_ptr<const QList<Row>> list, int perPage,
                int n, std::function<QString(const Row&)> value, QRectF rect, const FontSpec& f,
                HAlign align = HAlign::Left);

// A label of a text chosen per sheet.
void sheetLabel(Band& band, std::function<QString()> value, QRectF rect, const FontSpec& f, HAlign align = HAlign::Left);

} // namespace orv::minutes::layouts::parts
