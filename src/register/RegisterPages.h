#pragma once
// The page conventions of the land register tables (KUTUK_B/MALIK_B for the large register,
// K_KUTUK/MALIK_K for the small one), as pure functions: marker keys, how many owner lines a page
// holds, the keys of continuation pages, the blank pages that complete the last volume and the
// chain of K_PARSEL_ID links through which declarations and pledges are printed.
//
// The large and small preparations use them, and so does every importer that fills the same
// tables from another package's data: whoever writes register pages writes them by these rules.

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace orv::reg {

// Keys in PARSEL_ID of a page table that are no parcel.
inline constexpr qint64 kVolumeSeparator = 99999; // separates two volumes: only ID and PARSEL_ID
inline constexpr qint64 kBlankPage = 66666;       // blank page completing the last volume
inline constexpr qint64 kDisputedPage = 88888;    // page of a disputed parcel: identification only

inline constexpr int kLargePageLines = 30; // owner lines on a large register page
inline constexpr int kSmallPageLines = 10; // owner lines on a small register page
inline constexpr int kPagesPerVolume = 100;

inline constexpr qint64 kLargeContinuationBase = 50000;
inline constexpr qint64 kSmallContinuationBase = 1000000;

// The acquisition ground every prepared page carries.
inline const QString kCadastreAcquisition = QStringLiteral("KADASTRO");

bool isMarker(qint64 key);

// Pages needed for `lines` owner lines at `perPage` lines a page; a page without owners is still a
// page (a disputed parcel, a parcel without owners).
int pagesFor(int lines, int perPage);
// Page (from 1) of owner line `line` (from 1).
int pageOfLine(int line, int perPage);

// Key of page `page` (≥ 2) of a parcel on the large register: the digits of the parcel id followed
// by the digits of page − 1, read as a number, plus 50000 (id 123: page 2 → 51231, page 3 → 51232).
// -1 when the digits do not fit a 64-bit number.
qint64 largeContinuationKey(qint64 parcelKey, int page);
// Key of small page `page` (≥ 2) cut from the large page with key `largeKey`: the digits of the
// large key followed by those of page − 1, plus 1000000 (key 12: page 2 → 1000121).
qint64 smallContinuationKey(qint64 largeKey, int page);

// One row of KUTUK_B or K_KUTUK. Empty QVariants are written as NULL. `continuation` marks the
// second and later pages of one entry (their key is computed, so it may collide).
struct RegisterPage {
    qint64 id = 0;
    qint64 parcelKey = 0; // PARSEL_ID
    QVariant cilt, sayfa, ada, parsel, pafta, yuzolcum, ha, m, dm, mevkii, nitelik, nevi;
    QVariant mSayfa, mabaat;
    qint64 linkKey = 0; // K_PARSEL_ID
    QVariant koy, mah, ednTrh, edinim, sokak;
    bool continuation = false;
};

// One owner line of MALIK_B or MALIK_K (MALIK_K keeps the columns it has).
struct OwnerLine {
    qint64 pageKey = 0; // KUTUK_ID: the PARSEL_ID of its page row
    QVariant ad, soyad, babaad, yakinlik, pay, malik, nufKayYer, dogumTrh, uyruk, cinsiyet, haneKutuk;
    QVariant istGrubu, istPay, istIlk, istSon;
};

// Blank pages completing the volume of the last page: while the page number is not a multiple of
// `pagesPerVolume`, one more page with the next id and number (last page 37 → 38…100; 200 → none;
// 0, the empty table, → none). The pages carry ID, PARSEL_ID 66666, SAYFA and CILT only.
std::vector<RegisterPage> fillLastVolume(qint64 lastId, int lastPage, const QVariant& volume,
                                         int pagesPerVolume = kPagesPerVolume);

// K_PARSEL_ID of each row of a page table in ID order: the first row gets 99999, every later row,
// the last included, the PARSEL_ID of the row before it.
std::vector<qint64> chainLinks(const std::vector<qint64>& parcelKeys);
// The same, written into the pages' linkKey.
void chainLinks(std::vector<RegisterPage>& pages);

// A continuation page whose key is a marker or is also the key of another page (a parcel's first
// page or another continuation page) would take that page's owner lines. Returns the index of the
// first such continuation page, if any. Marker rows themselves repeat and are not compared.
std::optional<std::size_t> findContinuationKeyCollision(const std::vector<RegisterPage>& pages);

// "<ada>/<parsel>" of a page, for messages.
QString parcelLabel(const QVariant& ada, const QVariant& parsel);

} // namespace orv::reg
