#pragma once
// The printed minutes of a parcel: what the layouts read from the project, the handwritten
// control statement, and the names under which the layouts are registered.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace orv::db {
class Connection;
}

namespace orv::minutes::layouts {

// Everything a minutes layout prints about one parcel, read once (column names upper case).
struct MinutesPrintData {
    QVariantMap parcel; // PARSEL with NITELIKAD and SOKAKAD
    QVariantMap area;   // YERLESIM: IL, ILCE, MAH_KOY
    QList<QVariantMap> titles, taxes, documents, rights, pledges, objections, users, witnesses;
    QList<QVariantMap> pages; // PARSEL_TUTANAK rows: EDINIM, EDNMEMO
    // Names of the technicians (2), the headman and the experts (3), in that order.
    QStringList officials;
};

// Throws std::exception when the parcel does not exist.
MinutesPrintData loadMinutesData(db::Connection& c, const QVariant& parcelId);

inline QString statementText()
{
    return QStringLiteral("Tutanağın bütün sütunları mevcut belge ve bilgilere göre eksiksiz doldurulmuştur.");
}
// The statement as the officer's hand would write it (1497 × 255 pixels).
QImage handwrittenStatement();

inline QString frontLayoutName() { return QStringLiteral("TUTANAK_ON"); }
inline QString backLayoutName() { return QStringLiteral("TUTANAK_ARKA"); }
inline QString duplexLayoutName() { return QStringLiteral("TUTANAK_DUBLEX"); }

} // namespace orv::minutes::layouts
