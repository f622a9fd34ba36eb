#pragma once
// The list screens' rows by a command-line word, for `orvanta-cli list`: the acquisition-kind
// lists, the commission list and the owner lists (some of them for one person).

#include "lists/OwnerLists.h"

#include <QStringList>

namespace orv::lists {

struct NamedListRequest {
    QString name;            // "hibe", "satis", "veraset", "davali", "komisyon", "malik", "hisse", "hisse3",
                             // "tum-malikler", "hazine", "belgesiz"
    QVariant person;         // KISI_ID for "malik", "hazine", "belgesiz"
    ParcelFilter filter = ParcelFilter::All;
    bool ownerBasedUndocumented = true;
};

QStringList namedListWords();
// The rows; std::invalid_argument with a Turkish message on an unknown name or a missing person.
grid::GridTable namedList(db::Connection& connection, const NamedListRequest& request);

} // namespace orv::lists
