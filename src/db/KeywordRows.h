#pragma once
// The keyword table KOD_RAPOR of a project: one row per keyword of the minutes templates, saying
// where its value comes from. A new project starts with the rows the shipped templates rely on.

#include <QList>
#include <QString>

namespace orv::db {

// One row of KOD_RAPOR: a keyword of the templates and where its value comes from.
struct KeywordDef {
    QString key;   // as written in templates, e.g. "$TAPU.TARIH"
    QString tip;   // "Integer", "Float", "Tarih", "Memo", "string", "Kisi", "beyan", "Mkisi"
    QString table; // a table of the project database
    QString field; // a column of that table
};

// The KOD_RAPOR rows the shipped templates rely on; a new project's keyword table starts with them.
QList<KeywordDef> standardKeywordRows();

} // namespace orv::db
