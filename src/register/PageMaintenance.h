#pragma once
// The two repairs of KUTUK_B after something other than the large preparation filled it (the
// register importers run them at their end, first the blank pages, then the links):
// "Boş Sayfa Ekle" completes the last volume with blank pages, "Hakları Linkle" rebuilds the chain
// of K_PARSEL_ID links. Each is one transaction and changes only KUTUK_B; running either again on
// an unchanged table changes nothing.

#include "common/Messenger.h"
#include "common/Progress.h"

namespace orv::db {
class Connection;
}

namespace orv::reg {

// Returns the number of pages added; ends with "Boş Sayfalar Eklendi" (also when none is added).
// Raises nothing: an engine error is shown and the table stays as it was (-1).
int addBlankPages(db::Connection& conn, Messenger& messenger);

// Returns the number of rows linked; ends with "Hak ID leri düzenlendi" (-1 on an engine error).
int linkPages(db::Connection& conn, Messenger& messenger, Progress& progress);

} // namespace orv::reg
