#pragma once
// The printed minutes of a parcel: what the layouts read from the project, the rules that decide
// what a sheet says (the "Senetsiz"/"Bulunamadı" words, the sheets the lists and the text need),
// the handwritten control statement, and the names under which the layouts are registered.

#include "minutes/MinutesStore.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace orv::db {
class Connection;
}
namespace orv::reports {
struct FontSpec;
class ReportRegistry;
}

namespace orv::minutes::layouts {

// Everything a minutes layout prints about one parcel, read once (column names upper case).
struct MinutesPrintData {
    QVariantMap parcel; // PARSEL with NITELIKAD and SOKAKAD
    QVariantMap area;   // YERLESIM: IL, ILCE, MAH_KOY
    QList<QVariantMap> titles, taxes, declarations, documents, rights, pledges, objections, users, witnesses;
    QList<QVariantMap> pages; // PARSEL_TUTANAK rows: EDINIM, EDNMEMO
    // Names of the technicians (2), the headman and the experts (3), in that order.
    QStringList officials;
    // The cadastre constants by the names the layouts use: MUDUR, KADUYE, KONTROLM, TASKONTMEM
    // (names of the persons), OKUYAN1-3, TESCIL1-3, ORMAN_MUH, ZIRAAT_MUH (texts).
    QVariantMap constants;

    bool forest() const;       // ORMAN_TUTANAGI
    bool usersAsOwners() const; // INCELENECEK ("Kullanıcıları Malik Olarak Al")
    QString wholeText() const; // the saved text (EDINIM of the first page row)
};

// Throws std::exception when the parcel does not exist.
MinutesPrintData loadMinutesData(db::Connection& c, const QVariant& parcelId);

// A parcel without saved text prints the text started from the template of its kind (as the
// minutes window starts it; nothing is saved). Throws std::exception with the Turkish refusal
// when no template applies.
void startUnsavedText(db::Connection& c, MinutesPrintData& d, bool withIdentityNumber, bool officials);

// The words of the title and tax columns and the source of the tax block.
struct DeterminationWords {
    QString title;                    // "Senetsiz" or empty
    QString tax;                      // "Bulunamadı" or empty
    bool declarationsAsTaxes = false; // the tax block lists the property declarations
};
// The forest duplex decides from the data by the determination code TESPIT.
DeterminationWords forestWords(int tespit, int titles, int taxes, int declarations);
// The other layouts print the words only when "Senetsiz/Bulunamadı Ekle" is ticked.
DeterminationWords boxWords(bool senet, int titles, int taxes);

// Sheets the parcel's lists need (the back's users only when they are printed there).
int listSheets(const MinutesPrintData& d, bool usersPrinted, bool declarationsAsTaxes);

// Cuts a text into the pieces that fit a box of the given width and height in the font, each
// piece the lines of one box, so that a long text breaks over pages instead of being cut off.
// An empty text gives no piece.
QStringList splitToBoxes(const QString& text, const reports::FontSpec& font, double widthMm, double heightMm);

inline QString statementText()
{
    return QStringLiteral("Tutanağın bütün sütunları mevcut belge ve bilgilere göre eksiksiz doldurulmuştur.");
}
// The statement as the officer's hand would write it (1497 × 255 pixels).
QImage handwrittenStatement();

inline QString frontLayoutName() { return QStringLiteral("TUTANAK_ON"); }
// The back and duplex layouts print the forest variant by themselves for a forest parcel.
inline QString backLayoutName() { return QStringLiteral("TUTANAK_ARKA"); }
inline QString duplexLayoutName() { return QStringLiteral("TUTANAK_DUBLEX"); }
inline QString forestBackLayoutName() { return QStringLiteral("TUTANAK_ORMAN_ARKA"); }
inline QString forestDuplexLayoutName() { return QStringLiteral("TUTANAK_ORMAN_DUBLEX"); }

// The minutes layouts above ("TUTANAK_…") and the commission minutes ("KOMISYON_ON", "KOMISYON_ARKA",
// "KOMISYON_DUBLEX").
void registerMinutesLayouts(reports::ReportRegistry& registry);
void registerCommissionLayouts(reports::ReportRegistry& registry);

} // namespace orv::minutes::layouts
