#pragma once
// Turkish case folding and ordering for the dataset layer (locate without case, sort of names).
// Kept small and local until the shared Turkish text helper is in place; the dataset layer only
// needs these two functions.

#include <QString>

namespace orv::db::datasettext {

// Lower case the Turkish way: "I" → "ı", "İ" → "i", then the usual lower case.
QString foldCase(const QString& text);
// A key whose plain code-unit order is the Turkish alphabetical order, case folded
// (a b c ç d e f g ğ h ı i j k l m n o ö p r s ş t u ü v y z); upper case sorts after lower case
// only as a tie-breaker.
QString sortKey(const QString& text);
// Compares two texts in Turkish order: negative, zero or positive.
int compare(const QString& a, const QString& b);

} // namespace orv::db::datasettext
