#pragma once
// The owner lists: the persons of the owner and undocumented screens, a person's parcels, every
// owner row ("Tüm Malikler"), the shared-parcel list, one person's parcels with the owned area
// (all, disputed or undisputed), and the searches of their "Bul" buttons. Each runs its own
// statement with the person bound as a parameter; the view names come from the caller (the
// undocumented source chosen at the moment of the query).

#include "lists/KindLists.h"

#include <QVariant>

namespace orv::lists {

// Parcel choice of the owner parcel list ("Tüm Parseler", "Davalı Parseller", "Davasız Parseller").
enum class ParcelFilter { All = 0, Disputed = 1, Undisputed = 2 };
std::optional<ParcelFilter> parcelFilterByName(const QString& word); // "all", "disputed", "undisputed"

// Persons of a person view ("LISTE_MALIK" or "LISTE_MALIK2") ordered by surname, name and father's
// name: "Adı", "Soyadı", "Baba Adı", "Doğum Tarihi" and, last, KISI_ID (hidden on screen).
// A view name other than those two is refused (std::invalid_argument).
grid::GridTable personsGrid(db::Connection& connection, const QString& personView);
// Column of KISI_ID in personsGrid.
constexpr int kPersonIdColumn = 4;

// The person's owner rows with the parcel data and the owner's undocumented amount.
grid::GridTable ownerParcelsGrid(db::Connection& connection, const QVariant& kisiId);
// Every owner row of the project, by name ("Tüm Malikler").
grid::GridTable allOwnersGrid(db::Connection& connection);
// The person's undocumented total over the list view ("LISTE_BELGESIZ"/"LISTE_BELGESIZ2"); 0 when none.
double undocumentedTotal(db::Connection& connection, const QString& listView, const QVariant& kisiId);

// The person's undocumented rows of the list view ("LISTE_BELGESIZ"/"LISTE_BELGESIZ2") as the
// undocumented owners screen shows them; the group headed "Belgesiz" over "Sulu", "Kuru",
// "Hisse Miktarı".
grid::GridTable undocumentedRowsGrid(db::Connection& connection, const QString& listView, const QVariant& kisiId);
const std::vector<ListColumn>& undocumentedRowsColumns();

// Every owner row by block and parcel (LISTE_HISSE), and the parcels with more than three owner rows.
grid::GridTable sharedParcelsGrid(db::Connection& connection);
grid::GridTable manyOwnersGrid(db::Connection& connection);

// One person's parcels with MALIKALAN = share value × area, by the choice.
QString ownerParcelListSql(ParcelFilter filter);
grid::GridTable ownerParcelListGrid(db::Connection& connection, const QVariant& kisiId, ParcelFilter filter);
// Area of all the person's parcels (whatever the choice).
double ownerAreaTotal(db::Connection& connection, const QVariant& kisiId);
// AD + " " + SOYAD + "  ADINA KAYITLI … PARSEL LİSTESİ" after the choice.
QString ownerParcelTitle(const QString& ad, const QString& soyad, ParcelFilter filter);

// "Bul" of "Malik Ara": the first row whose filled fields all match the beginnings of the typed
// texts (Turkish case folding); the columns are found by their titles "Adı", "Soyadı",
// "Baba Adı". Nothing typed, or no match: -1.
int findPerson(const grid::GridSource& grid, const QString& ad, const QString& soyad, const QString& babaad);
// The row of a person by KISI_ID in a grid's column; -1 when absent.
int rowOfPerson(const grid::GridSource& grid, int idColumn, const QVariant& kisiId);

// General number format with at most 10 significant digits (footers): 1234,5.
QString formatSum(double value);

} // namespace orv::lists
