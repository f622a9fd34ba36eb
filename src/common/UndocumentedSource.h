#pragma once
// Where the undocumented-acquisition amounts come from. The switch "Belgesiz Listesini Malikten
// Oluştur" (AppState::belgesizMalik) picks the owner rows (MALIK) or the undocumented-acquisition
// records (BELGESIZ) as the source; every list, sum and warning that reads undocumented amounts asks
// this one function for its view and table names at the moment it queries, so flipping the switch
// re-points all of them at once and no consumer keeps a name of its own.
//
// Kept in common/ because the record rules of db/ (the 100000 m² warning) read it too.

#include "common/AppState.h"

#include <QString>

namespace orv {

struct UndocumentedSource {
    bool ownerBased = true;
    // Per owner row and parcel: KISI_ID, PARSEL_ID, …, HISSEMIKTARI ("LISTE_BELGESIZ" / "LISTE_BELGESIZ2").
    QString listView;
    // The persons of that source, once each ("LISTE_MALIK" / "LISTE_MALIK2").
    QString personView;
    // The table whose rows carry the person and the share ("MALIK" / "BELGESIZ").
    QString recordTable;

    // The per-person sum of the list view for the parameter :KISIID, grouped by KISI_ID
    // (columns BelgesizToplam, KISI_ID): the query the warning and the minutes screen show.
    QString personSumSql() const
    {
        return QStringLiteral("SELECT SUM(HISSEMIKTARI) AS BelgesizToplam, KISI_ID FROM ") + listView +
               QStringLiteral(" WHERE KISI_ID = :KISIID GROUP BY KISI_ID");
    }
};

inline UndocumentedSource undocumentedSource(bool ownerBased)
{
    UndocumentedSource s;
    s.ownerBased = ownerBased;
    s.listView = ownerBased ? QStringLiteral("LISTE_BELGESIZ") : QStringLiteral("LISTE_BELGESIZ2");
    s.personView = ownerBased ? QStringLiteral("LISTE_MALIK") : QStringLiteral("LISTE_MALIK2");
    s.recordTable = ownerBased ? QStringLiteral("MALIK") : QStringLiteral("BELGESIZ");
    return s;
}

inline UndocumentedSource undocumentedSource(const AppState& state)
{
    return undocumentedSource(state.belgesizMalik);
}

} // namespace orv
