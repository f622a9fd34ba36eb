#pragma once
// Turkish folding and order as the dataset layer uses them (locate without case, sort of names):
// the shared Turkish text rules, plus a precomputed sort key for sorting many rows at once.

#include <QString>

namespace orv::db::datasettext {

// Lower case the Turkish way: "I" → "ı", "İ" → "i".
QString foldCase(const QString& text);
// A key whose plain code-unit order is the Turkish alphabetical order without regard to case.
QString sortKey(const QString& text);
// Compares two texts in Turkish order: negative, zero or positive.
int compare(const QString& a, const QString& b);

} // namespace orv::db::datasettext
