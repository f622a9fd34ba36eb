/*
 * Builds three Paradox tables from plain row vectors. A test fills `jobs`, `parcels` and `owners`,
 * either directly or through `parcel()`, which also adds that parcel's owners, and then calls
 * `write`. Each private writer passes writePxTable a field list and a callback that fills one
 * record buffer `d`, using the field offsets in `o` in the order the fields were listed. In every
 * writer, the callback's field indices must stay in step with the field list.
 */
#pragma once
// A KayaSoft data folder (is_adi.DB, Parsel.DB, Mulkiyet.DB) written by pxlib's writer, for the
// KayaSoft import's tests and benchmark. Fill the rows, then write(folder).

#include "support/ParadoxWriter.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace orv::test {

// A job row. An invalid `finalDate` leaves the date field unwritten.
struct KayaJobRow {
    int kayitNo = 1;
    QString place;
    QDate finalDate;
};

// Ten texts, in the same order as the G_Reh_ stems and kPledgeLens in writeParcels.
struct KayaPledgeRow {
    QString harf, rehinMah, alacakli, borc, faiz, derece, muddet, tarih, no, dusunceler;
};

// An empty `cilt` or `sayfa` leaves its field unwritten. Each of `beyan`, `serh` and `muk` fills
// six 40-character fields, and `pledges` fills three groups of ten.
struct KayaParcelRow {
    int isAdina = 1;
    int kayitNo = 0;
    std::optional<int> cilt, sayfa;
    QString davali; // "Evet" for a disputed parcel
    int ada = 0, parsel = 0;
    QString pafta, ha, m2, dm2, mevkii, nitelik, nevi;
    std::array<QString, 6> beyan, serh, muk;
    std::array<KayaPledgeRow, 3> pledges;
};

// `parselId` links an owner to a parcel's `kayitNo`, which is how `parcel()` sets it.
struct KayaOwnerRow {
    int parselId = 0;
    QString adi, soyadi, baba, cinsiyet, hissesi, pay, payda;
};

class KayaSoftJobWriter {
public:
    // The vectors are public, so a test can edit rows directly between `parcel()` and `write`.
    std::vector<KayaJobRow> jobs;
    std::vector<KayaParcelRow> parcels;
    std::vector<KayaOwnerRow> owners;

    // A parcel of job 1 with `owners` owners named A1…An (share "1/n" unless given).
    KayaParcelRow& parcel(int kayitNo, std::optional<int> cilt, std::optional<int> sayfa, int ownerCount = 1,
                          const QString& hisse = {})
    {
        // The other fields follow from `kayitNo`. For 2500: ada = 100 + 2500/1000 = 102, parsel
        // 2500, pafta "F1" (2500 % 7 = 1).
        KayaParcelRow p;
        p.kayitNo = kayitNo;
        p.cilt = cilt;
        p.sayfa = sayfa;
        p.ada = 100 + kayitNo / 1000;
        p.parsel = kayitNo;
        p.pafta = QStringLiteral("F%1").arg(kayitNo % 7);
        p.ha = QStringLiteral("1");
        p.m2 = QStringLiteral("250");
        p.dm2 = QStringLiteral("50");
        p.mevkii = QStringLiteral("KÖYİÇİ");
        p.nitelik = QStringLiteral("TARLA");
        p.nevi = QStringLiteral("KARGİR");
        // Owners are appended before the parcel. Odd indices get "Erkek" and even ones "Kadın".
        // Each share is "1/n" unless `hisse` is given; for 3 owners, each gets "1/3". `pay` and
        // `payda` stay empty.
        for (int i = 1; i <= ownerCount; ++i)
            owners.push_back(KayaOwnerRow{kayitNo, QStringLiteral("A%1").arg(i), QStringLiteral("S%1").arg(kayitNo),
                                          QStringLiteral("B%1").arg(i), i % 2 ? QStringLiteral("Erkek") : QStringLiteral("Kadın"),
                                          hisse.isEmpty() ? QStringLiteral("1/%1").arg(ownerCount) : hisse, {}, {}});
        parcels.push_back(p);
        // The reference points into `parcels` and is invalidated by the next push_back if the
        // vector reallocates, so use it before calling `parcel()` again.
        return parcels.back();
    }

    // Writes the tables named in `files` (all three when empty) into `folder`.
    bool write(const QString& folder, const QStringList& files = {}) const
    {
        // An empty list means every table. Names must match exactly, including case.
        auto wanted = [&](const char* f) { return files.isEmpty() || files.contains(QString::fromLatin1(f)); };
        const QDir dir(folder);
        bool ok = true;
        // Because of `ok &&`, once one table fails, the later tables are not written at all.
        if (wanted("is_adi.DB"))
            ok = ok && writeJobs(dir.filePath(QStringLiteral("is_adi.DB")));
        if (wanted("Parsel.DB"))
            ok = ok && writeParcels(dir.filePath(QStringLiteral("Parsel.DB")));
        if (wanted("Mulkiyet.DB"))
            ok = ok && writeOwners(dir.filePath(QStringLiteral("Mulkiyet.DB")));
        return ok;
    }

private:
    // Jobs use three fields: record number, place (40 characters) and final date.
    bool writeJobs(const QString& path) const
    {
        return writePxTable(path, {{"Kayit_no", pxfLong, 4}, {"Mahalle_koy", pxfAlpha, 40}, {"Kesinlesme_Tarihi", pxfDate, 4}},
                            static_cast<int>(jobs.size()), [&](pxdoc_t* doc, int r, char* d, const std::vector<int>& o) {
                                const KayaJobRow& j = jobs[static_cast<size_t>(r)];
                                PX_put_data_long(doc, d + o[0], 4, j.kayitNo);
                                putPxText(doc, d + o[1], 40, j.place);
                                if (j.finalDate.isValid())
                                    putPxDate(doc, d + o[2], j.finalDate.year(), j.finalDate.month(), j.finalDate.day());
                            });
    }

    static constexpr int kSlotLen = 40;
    // Widths of the ten fields of one pledge, in the order of `stems` below and of `values` in the
    // row callback.
    static constexpr int kPledgeLens[10] = {3, 20, 30, 12, 6, 4, 12, 12, 8, 30};

    bool writeParcels(const QString& path) const
    {
        // Field names outlive the writer: pxlib copies them.
        std::vector<QByteArray> names;
        std::vector<PxField> fields = {{"Is_adina", pxfLong, 4},    {"Kayit_no", pxfLong, 4},   {"Kutuk_Cilt", pxfLong, 4},
                                       {"Kutuk_Sayfa", pxfLong, 4}, {"Davalimi", pxfAlpha, 5},  {"Ada_no", pxfLong, 4},
                                       {"Parsel_no", pxfLong, 4},   {"Pafta", pxfAlpha, 10},    {"Ha", pxfAlpha, 6},
                                       {"M2", pxfAlpha, 8},         {"DM2", pxfAlpha, 4},       {"Mevkii_sokak", pxfAlpha, 30},
                                       {"Niteligi", pxfAlpha, 30},  {"Nevi", pxfAlpha, 20}};
        // Names are built as stem plus number: beyan 1–6, Serhler 1–6, Muk 1–6, then the ten stems
        // for pledge 1, for pledge 2 and for pledge 3.
        static const char* const slotStems[3] = {"G_A_H_beyan_", "G_A_H_Serhler_", "G_A_H_Muk_"};
        static const char* const stems[10] = {"G_Reh_Harf_",   "G_Reh_reh_mah_", "G_Reh_alacak_adi_soy_", "G_Reh_borc_mikt_",
                                              "G_Reh_faiz_",   "G_Reh_derece_",  "G_Reh_muddet_",         "G_Reh_tarih_",
                                              "G_Reh_no_",     "G_Reh_dusunceler_"};
        for (const char* stem : slotStems)
            for (int n = 1; n <= 6; ++n)
                names.push_back(QByteArray(stem) + QByteArray::number(n));
        for (int n = 1; n <= 3; ++n)
            for (const char* stem : stems)
                names.push_back(QByteArray(stem) + QByteArray::number(n));
        // `k` walks `names` in the same order. The first 18 become 40-character slot fields and
        // the next 30 pledge fields, giving 14 + 18 + 30 = 62 fields in all.
        size_t k = 0;
        for (; k < 18; ++k)
            fields.push_back({names[k].constData(), pxfAlpha, kSlotLen});
        for (int n = 0; n < 3; ++n)
            for (int i = 0; i < 10; ++i, ++k)
                fields.push_back({names[k].constData(), pxfAlpha, kPledgeLens[i]});
        return writePxTable(path, fields, static_cast<int>(parcels.size()),
                            [&](pxdoc_t* doc, int r, char* d, const std::vector<int>& o) {
                                const KayaParcelRow& p = parcels[static_cast<size_t>(r)];
                                PX_put_data_long(doc, d + o[0], 4, p.isAdina);
                                PX_put_data_long(doc, d + o[1], 4, p.kayitNo);
                                if (p.cilt)
                                    PX_put_data_long(doc, d + o[2], 4, *p.cilt);
                                if (p.sayfa)
                                    PX_put_data_long(doc, d + o[3], 4, *p.sayfa);
                                putPxText(doc, d + o[4], 5, p.davali);
                                PX_put_data_long(doc, d + o[5], 4, p.ada);
                                PX_put_data_long(doc, d + o[6], 4, p.parsel);
                                putPxText(doc, d + o[7], 10, p.pafta);
                                putPxText(doc, d + o[8], 6, p.ha);
                                putPxText(doc, d + o[9], 8, p.m2);
                                putPxText(doc, d + o[10], 4, p.dm2);
                                putPxText(doc, d + o[11], 30, p.mevkii);
                                putPxText(doc, d + o[12], 30, p.nitelik);
                                putPxText(doc, d + o[13], 20, p.nevi);
                                // Offsets 0–13 belong to the fixed fields. `f` then follows the
                                // same beyan, serh, muk order and then the pledge order used to
                                // build the field list, ending at 62.
                                size_t f = 14;
                                for (const auto* slot : {&p.beyan, &p.serh, &p.muk})
                                    for (const QString& text : *slot)
                                        putPxText(doc, d + o[f++], kSlotLen, text);
                                for (const KayaPledgeRow& pl : p.pledges) {
                                    const QString* values[10] = {&pl.harf,   &pl.rehinMah, &pl.alacakli, &pl.borc,
                                                                 &pl.faiz,   &pl.derece,   &pl.muddet,   &pl.tarih,
                                                                 &pl.no,     &pl.dusunceler};
                                    for (int i = 0; i < 10; ++i)
                                        putPxText(doc, d + o[f++], kPledgeLens[i], *values[i]);
                                }
                            });
    }

    // Owners use eight fields. `Parsel_id` carries the parcel's `kayitNo`.
    bool writeOwners(const QString& path) const
    {
        return writePxTable(path,
                            {{"Parsel_id", pxfLong, 4},
                             {"Adi", pxfAlpha, 30},
                             {"Soyadi", pxfAlpha, 30},
                             {"Baba_adi", pxfAlpha, 30},
                             {"Cinsiyet", pxfAlpha, 6},
                             {"Hissesi", pxfAlpha, 20},
                             {"Pay", pxfAlpha, 10},
                             {"Payda", pxfAlpha, 10}},
                            static_cast<int>(owners.size()), [&](pxdoc_t* doc, int r, char* d, const std::vector<int>& o) {
                                const KayaOwnerRow& w = owners[static_cast<size_t>(r)];
                                PX_put_data_long(doc, d + o[0], 4, w.parselId);
                                putPxText(doc, d + o[1], 30, w.adi);
                                putPxText(doc, d + o[2], 30, w.soyadi);
                                putPxText(doc, d + o[3], 30, w.baba);
                                putPxText(doc, d + o[4], 6, w.cinsiyet);
                                putPxText(doc, d + o[5], 20, w.hissesi);
                                putPxText(doc, d + o[6], 10, w.pay);
                                putPxText(doc, d + o[7], 10, w.payda);
                            });
    }
};

} // namespace orv::test
