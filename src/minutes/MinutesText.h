#pragma once
// The acquisition-ground text of the minutes ("Edinme Sebebi"): template names by acquisition
// kind, keyword expansion over a rich-text document, the person lists written into it, and the
// typed values of KOD_RAPOR. Pure: every value comes from a MinutesDataSource; nothing here reads
// a database or a file.

#include "minutes/MinutesData.h"

#include <QString>
#include <QStringList>

class QTextDocument;

namespace orv::minutes {

// Written where a keyword's value cannot be read or is not filled in.
inline QString missingValueText()
{
    return QStringLiteral("****Bilgi Girilmemiş****");
}

// Kind word of an acquisition code (PARSEL.EDINIM): 1 "Adına", 2 "Ölü", 3 "Hibe", 4 "Satış",
// 5 "İntikal_İştirak", 6 "İntikal_Müşterek", 7 "İntikal_Taksim", anything else "Diğer".
QString kindWordFor(const QVariant& acquisitionCode);
// Every kind word, in code order.
QStringList kindWords();
// "2B_" + kind word + ".rtf": the template of a kind in the folder Tutanaklar.
QString templateFileName(const QString& kindWord);
inline QString templateFolderName()
{
    return QStringLiteral("Tutanaklar");
}
inline QString otherTemplatesFolderName()
{
    return QStringLiteral("DigerTespitler");
}

// "BABAAD YAKINLIK AD SOYAD"; the deceased form puts "ölü" before the name. Empty parts are left
// out, so a missing father's name gives no double space.
QString personDescription(const PersonInfo& p);
QString deceasedDescription(const PersonInfo& p);

struct ListOptions {
    QString kindWord;                // "Ölü" lists the users in the deceased form
    bool withIdentityNumber = false; // setting TUTANAK/TCKIMLIK: "(TCKimlik:…)" after each person
};

// The users list: " item, " per MALIK row; full stops removed.
QString usersList(const QList<PersonInfo>& users, const ListOptions& options);
// The heirs list: spouses (kinship "Eşi") in front with their father's name, every other heir as
// kinship word and name; full stops removed.
QString heirsList(const QList<HeirInfo>& heirs);

// Value of a KOD_RAPOR row for the current parcel (the typed value, or the heirs list for "Mkisi").
QString typedValue(const KeywordDef& row, const MinutesDataSource& data, bool withIdentityNumber);

struct ExpandOptions {
    bool withIdentityNumber = false; // setting TUTANAK/TCKIMLIK
};

struct ExpandResult {
    int replacements = 0;
    // Derived from the parcel's EDINIM at this expansion (never carried over from another parcel).
    QString kindWord;
};

// Replaces every keyword of the document by its value, in the fixed order of the minutes text:
// the parcel keywords, the KOD_RAPOR rows, the record keywords, then nature and users again.
// Matching ignores letter case (Turkish i/ı/İ/I alike) and continues behind each inserted value,
// so a value containing its own keyword is not expanded again. The value takes the character
// format of the keyword's first character.
ExpandResult expand(QTextDocument& doc, const MinutesDataSource& data, const ExpandOptions& options = {});

// Replaces keyword by value everywhere in the document as described for expand(); returns the
// number of replacements. An empty keyword replaces nothing.
int replaceKeyword(QTextDocument& doc, const QString& keyword, const QString& value);

// Keywords that expand() fills by itself (without KOD_RAPOR).
QStringList builtInKeywords();
// The KOD_RAPOR rows the shipped templates rely on (db/KeywordRows.h).
using db::standardKeywordRows;
// The keyword of the parcel's locality (street or named place, SOKAK_MEVKI) in the shipped
// templates: a KOD_RAPOR row, since "$PARSEL.MEVKII" is the nature name.
inline QString localityKeyword()
{
    return QStringLiteral("$PARSEL.SOKAK_MEVKI");
}
// The "$…" words of a text, in order of appearance, each once (a sentence's full stop after a
// keyword is not part of it).
QStringList keywordsIn(const QString& text);

} // namespace orv::minutes
