#pragma once
// The four ready lists of the "Excel/HTML Çıktılar" screen (TFrmExcel). Each list runs its own
// statement into its own grid, so no other screen can change what this one shows or exports.

#include "grid/GridTable.h"
#include "lists/QueryGrid.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orv::db {
class Connection;
}

namespace orv::lists {

enum class ReadyList { Aski, Belgesiz, Kisi, Teslim };

struct ReadyListInfo {
    ReadyList list;
    QString key;     // command-line word: "aski", "belgesiz", "kisi", "teslim"
    QString caption; // radio and window text: "Askı", "Belgesiz Listesi", …
};

const std::vector<ReadyListInfo>& readyLists();
// By key or caption, case-insensitive ("kisi", "Kişi Listesi").
std::optional<ReadyList> readyListByName(const QString& name);
const ReadyListInfo& readyListInfo(ReadyList list);

// The statement of a list.
QString readyListSql(ReadyList list);
// Runs the list's statement. Raises db::DbError with the engine's message (for example when an
// older project lacks a table the list reads).
grid::GridTable readyListGrid(db::Connection& connection, ReadyList list);
// The same rows read as they are written (an export of the whole list without holding it).
QueryRows readyListRows(db::Connection& connection, ReadyList list);

// Every row of a list query (view) or table of the project by its name, for the lists that other
// screens show: "Liste_parsel", "LISTE_HISSE", "PARSEL", … The name is checked against the file's
// own views and tables before it is used. Nothing when there is no such view or table.
std::optional<grid::GridTable> namedListGrid(db::Connection& connection, const QString& name);
std::optional<QueryRows> namedListRows(db::Connection& connection, const QString& name);

} // namespace orv::lists
