#pragma once
// What one KayaSoft job becomes in the large land register, worked out in memory from the job's
// parcels and owners read once: the KUTUK_B page rows (pages of at most 30 owners, disputed page
// rows, volume separators, blank pages completing the last volume, the K_PARSEL_ID chain), the
// MALIK_B owner lines with their printed texts, the KUTUK_HAKLAR rights rows and the
// KUTUK_REHINLER pledge rows. No database here: the importer reads, this plans, one writer writes.
//
// Page keys: a parcel's first page carries its Kayit_no, page k ≥ 2 the digits of Kayit_no, "00"
// and the digits of k − 1 (57 → 57001, 57002, …); a plan in which such a key equals another page's
// key or a marker is refused before anything is written.

#include "register/RegisterPages.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace orv::importer::kayasoft {

// The job of is_adi.DB chosen on the screen.
struct Job {
    QVariant kayitNo;
    QVariant place;     // Mahalle_koy
    QVariant finalDate; // Kesinlesme_Tarihi (a stored date or a text)
};

// One pledge slot of a parcel (the ten G_Reh_…_n columns).
struct PledgeSlot {
    QVariant harf, rehinMah, alacakli, borc, faiz, derece, muddet, tarih, no, dusunceler;
};

// One row of Parsel.DB of the job, in the table's stored order.
struct Parcel {
    QVariant kayitNo;
    QVariant cilt, sayfa; // Kutuk_Cilt, Kutuk_Sayfa
    bool disputed = false; // Davalimi = "Evet"
    QVariant ada, parsel, pafta, ha, m2, dm2, mevkii, nitelik, nevi;
    std::array<QVariant, 6> beyan, serh, muk; // G_A_H_beyan_n, G_A_H_Serhler_n, G_A_H_Muk_n
    std::array<PledgeSlot, 3> pledges;
};

// One row of Mulkiyet.DB.
struct Owner {
    QVariant adi, soyadi, babaAdi, cinsiyet, hissesi, pay, payda;
};

struct PlanInput {
    Job job;
    bool quarter = false;          // "Mahalle": Mahalle_koy names a quarter, not a village
    bool joinDeclarations = false; // "Beyanları Birleştir"
    std::vector<Parcel> parcels;   // every parcel of the job, in stored order
    // Owners by the parcel's Kayit_no (ownerKey), each list in stored order.
    QHash<QString, std::vector<Owner>> owners;
};

struct RightsRow {
    qint64 parcelKey = 0;
    QVariant beyanlar, serh, haklar;
};

struct PledgeRow {
    qint64 parcelKey = 0;
    QVariant harf, rehinMah, kisi, borc, faiz, derece, muddet, kayitTrh, kayitNo, dusunceler;
};

struct Plan {
    std::vector<reg::RegisterPage> pages; // in ID order
    std::vector<reg::OwnerLine> owners;   // in page and stored order
    std::vector<RightsRow> rights;
    std::vector<PledgeRow> pledges;
    int parcels = 0;                 // parcels that got a page
    QStringList skippedPledges;      // Kayit_no of parcels with an unreadable pledge row, once each
};

// A plan that cannot be written; `message` is the Turkish text for the user.
struct PlanError {
    QString message;
};

// The key owners are grouped by: the parcel number as text ("57" for 57, 57.0 or " 57").
QString ownerKey(const QVariant& kayitNo);

// PAY of an owner line: "<Pay>/<Payda> VRS.İŞT." for heirs holding jointly with a denominator
// above 1, else the share text.
QVariant shareText(const Owner& owner);

// YAKINLIK of an owner line: "Oğlu" for "Erkek", "Kızı" for "Kadın", "-" for none, else the text.
QString kinship(const QVariant& cinsiyet);

// MALIK of an owner line:
//   share not "TAM":                              AD SOYAD : BABAAD YAKINLIK PAY
//   share "TAM":                                  AD SOYAD : BABAAD YAKINLIK
//   share "TAM", father's name empty or "-":      AD SOYAD
// every part trimmed.
QString ownerText(const QVariant& ad, const QVariant& soyad, const QVariant& babaad, const QVariant& yakinlik,
                  const QVariant& pay);

// The hectare and square-metre texts of a page after "Ha,m2 Düzenle": a hectare text becomes
// "-<Ha>-" unless it already starts with "-" (so a second run changes nothing), an empty one "-"
// when the page has square metres; square metres below 1000 get leading zeros to four digits.
struct AreaTexts {
    QVariant ha, m;
};
// Nothing when the square metres are not a whole number.
std::optional<AreaTexts> areaTexts(const QVariant& ha, const QVariant& m);
// The message that stops "Ha,m2 Düzenle" at a page whose square metres are not a whole number.
QString areaNumberMessage(const QVariant& cilt, const QVariant& sayfa, const QVariant& ada, const QVariant& parsel,
                          const QVariant& m);

// The register rows of a job. Throws PlanError (a parcel number or a page number that is not a
// whole number, a continuation key taken by another page or a marker: the parcel is named).
Plan planJob(const PlanInput& input);

} // namespace orv::importer::kayasoft
