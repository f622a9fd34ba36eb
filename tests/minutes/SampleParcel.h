/*
 * Builds test persons and a MemoryMinutesData whose tables, users, heirs, declarations and keyword
 * rows feed the expansion tests. Persons are registered by id, so the KISI_ID, KULLANICI and other
 * id columns in the rows resolve to names. The tests' expected strings are written from these
 * exact values, so changing one changes them too.
 */
#pragma once
// A small parcel with a value for every keyword of the minutes text, shared by the minutes tests.

#include "minutes/MemoryMinutesData.h"
#include "minutes/MinutesText.h"

namespace orv::test {

using minutes::HeirInfo;
using minutes::MemoryMinutesData;
using minutes::PersonInfo;
using minutes::standardKeywordRows;

// Arguments are id, father's name, relation word, name, surname and identity number, with an empty
// identity number by default. Lists print them in that order, as in Hasan Oğlu Ali Yılmaz.
inline PersonInfo person(int id, const char* baba, const char* yakinlik, const char* ad, const char* soyad,
                         const char* tc = "")
{
    return PersonInfo{id,
                      QString::fromUtf8(baba),
                      QString::fromUtf8(yakinlik),
                      QString::fromUtf8(ad),
                      QString::fromUtf8(soyad),
                      QString::fromUtf8(tc)};
}

// One parcel with a value for every keyword: block 101, parcel 7 of "Kavaklı".
inline MemoryMinutesData sampleParcel(int edinim = 1)
{
    // edinim goes into EDINIM and selects the kind word: 1 gives Adına, 2 gives Ölü and 4 gives
    // Satış.
    MemoryMinutesData d;
    // The ISO date 2024-05-03 is printed as 03/05/2024, and KULLANICI 3 resolves to Veli.
    d.setRows(QStringLiteral("PARSEL"), {QVariantMap{{QStringLiteral("ADA"), 101},
                                                     {QStringLiteral("PARSEL"), 7},
                                                     {QStringLiteral("TUTANAK_HAZ_TRH"), QStringLiteral("2024-05-03")},
                                                     {QStringLiteral("NITELIKAD"), QStringLiteral("Tarla")},
                                                     {QStringLiteral("SOKAKAD"), QStringLiteral("Kavaklı")},
                                                     {QStringLiteral("NEVI"), QStringLiteral("B-12")},
                                                     {QStringLiteral("TALEP"), QStringLiteral("1975")},
                                                     {QStringLiteral("KULLANICI"), 3},
                                                     {QStringLiteral("EDINIM"), edinim}}});
    // Only the first three persons have identity numbers, which the identity option prints.
    const PersonInfo ali = person(1, "Hasan", "Oğlu", "Ali", "Yılmaz", "11111111110");
    const PersonInfo ayse = person(2, "Mehmet", "Kızı", "Ayşe", "Yılmaz", "22222222220");
    const PersonInfo veli = person(3, "Ahmet", "Oğlu", "Veli", "Kara", "33333333330");
    const PersonInfo zeynep = person(4, "Ali", "Kızı", "Zeynep", "Yılmaz");
    const PersonInfo osman = person(5, "Ali", "Oğlu", "Osman", "Yılmaz");
    // Each person is added once, and the rows below refer to them only by id.
    for (const PersonInfo& p : {ali, ayse, veli, zeynep, osman})
        d.addPerson(p);
    // Ali and Ayşe form the $MALIK.KISI_ID list.
    d.setUsers({ali, ayse});
    // The spouse is second here, but the expected strings show her first, which checks the
    // reordering.
    d.setHeirs({HeirInfo{zeynep, QStringLiteral("Kızı")}, HeirInfo{ayse, QStringLiteral("Eşi")},
                HeirInfo{osman, QStringLiteral("Oğlu")}});
    // The record page sits in ZABIT_SAHIFE, and the $ZABIT_SAYFA row reads it from there.
    d.setRows(QStringLiteral("TAPULU"), {QVariantMap{{QStringLiteral("KISI_ID"), 3},
                                                     {QStringLiteral("MEVKI"), QStringLiteral("Çamlık")},
                                                     {QStringLiteral("TARIH"), QStringLiteral("12/04/1956")},
                                                     {QStringLiteral("SIRA"), QStringLiteral("14")},
                                                     {QStringLiteral("ZABIT_CILT"), QStringLiteral("3")},
                                                     {QStringLiteral("ZABIT_SAHIFE"), QStringLiteral("27")},
                                                     {QStringLiteral("KAYITMIKTARI"), QStringLiteral("5 dönüm")}}});
    // YUZOLCUM 2500.5 prints as 2500,5, and 1200.0 in the next table prints as 1200.
    d.setRows(QStringLiteral("VERGILI"), {QVariantMap{{QStringLiteral("KISI_ID"), 1},
                                                      {QStringLiteral("MEVKI"), QStringLiteral("Dere")},
                                                      {QStringLiteral("YILI"), 1962},
                                                      {QStringLiteral("YUZOLCUM"), 2500.5},
                                                      {QStringLiteral("TAHRIR_SIRA_NO"), QStringLiteral("88")}}});
    d.setRows(QStringLiteral("EMLAK_BEYANI"), {QVariantMap{{QStringLiteral("KISI_ID"), 2},
                                                           {QStringLiteral("MEVKI"), QStringLiteral("Yayla")},
                                                           {QStringLiteral("YILI"), 1980},
                                                           {QStringLiteral("YUZOLCUM"), 1200.0}}});
    d.setRows(QStringLiteral("OLU"), {QVariantMap{{QStringLiteral("KISI_ID"), 5},
                                                  {QStringLiteral("OLUM_TRH"), QStringLiteral("1999-01-02")}}});
    d.setRows(QStringLiteral("MIRASCILAR"), {QVariantMap{{QStringLiteral("KISI_ID"), 4}}});
    // Two rows here give a person-type value that lists both people, joined by a comma.
    d.setRows(QStringLiteral("BELGESIZ"),
              {QVariantMap{{QStringLiteral("KISI_ID"), 1}}, QVariantMap{{QStringLiteral("KISI_ID"), 2}}});
    d.setRows(QStringLiteral("SATIS"), {QVariantMap{{QStringLiteral("SATAN_KISI_ID"), 3},
                                                    {QStringLiteral("ALAN_KISI_ID"), 1},
                                                    {QStringLiteral("TARIH"), QStringLiteral("1990-06-15")},
                                                    {QStringLiteral("BEDELI"), QStringLiteral("5.000 TL")}}});
    d.setRows(QStringLiteral("HIBE"), {QVariantMap{{QStringLiteral("EDEN_KISI_ID"), 3},
                                                   {QStringLiteral("ALAN_KISI_ID"), 2},
                                                   {QStringLiteral("TARIH"), QStringLiteral("1985-09-01")}}});
    d.setRows(QStringLiteral("INTIKAL_ISTIRAK_BELGE"),
              {QVariantMap{{QStringLiteral("BELGE"), QStringLiteral("veraset ilamı")}}});
    d.setRows(QStringLiteral("INTIKAL_MUSTEREK_BELGE"),
              {QVariantMap{{QStringLiteral("BELGE"), QStringLiteral("paylaşma sözleşmesi")}}});
    d.setRows(QStringLiteral("INTIKAL_TAKSIM_BELGE"),
              {QVariantMap{{QStringLiteral("BELGE"), QStringLiteral("taksim sözleşmesi")},
                           {QStringLiteral("TAKSIM_TRH"), QStringLiteral("2001-03-04")}}});
    // The HAKLAR row holds one declaration, but declaration values print both from
    // setDeclarations.
    d.setRows(QStringLiteral("HAKLAR"), {QVariantMap{{QStringLiteral("BEYANLAR"), QStringLiteral("Yol geçer")}}});
    d.setDeclarations({QStringLiteral("Yol geçer"), QStringLiteral("Kuyu vardır")});
    d.setKeywords(standardKeywordRows());
    return d;
}

} // namespace orv::test
