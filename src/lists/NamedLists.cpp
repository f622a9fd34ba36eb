/*
 * Maps a command-line list word to the grid of one list: a kind-list key goes to kindListGrid, and
 * each owner-list word picks an owner-list builder, "malik" and "belgesiz" switching between one
 * person's rows and the persons list by whether a person was given. The undocumented source is
 * resolved once per request and supplies both view names of "belgesiz".
 */
#include "lists/NamedLists.h"

#include "common/UndocumentedSource.h"

#include <stdexcept>

namespace orv::lists {

// The kind-list keys come first, in kindLists() order, then the owner-list words; the unknown-name
// error quotes this list.
QStringList namedListWords()
{
    QStringList words;
    for (const KindListInfo& info : kindLists())
        words << info.key;
    words << QStringLiteral("malik") << QStringLiteral("hisse") << QStringLiteral("hisse3") << QStringLiteral("tum-malikler")
          << QStringLiteral("hazine") << QStringLiteral("belgesiz");
    return words;
}

grid::GridTable namedList(db::Connection& connection, const NamedListRequest& r)
{
    if (const auto kind = kindListByName(r.name))
        return kindListGrid(connection, *kind);
    const QString n = r.name.trimmed().toLower();
    // A person counts only when the variant holds a non-null value, so an empty one sends "malik"
    // and "belgesiz" to the persons list.
    const bool hasPerson = r.person.isValid() && !r.person.isNull();
    const UndocumentedSource source = undocumentedSource(r.ownerBasedUndocumented);
    if (n == QLatin1String("malik"))
        return hasPerson ? ownerParcelsGrid(connection, r.person) : personsGrid(connection, QStringLiteral("LISTE_MALIK"));
    if (n == QLatin1String("hisse"))
        return sharedParcelsGrid(connection);
    if (n == QLatin1String("hisse3"))
        return manyOwnersGrid(connection);
    if (n == QLatin1String("tum-malikler"))
        return allOwnersGrid(connection);
    if (n == QLatin1String("belgesiz"))
        return hasPerson ? undocumentedRowsGrid(connection, source.listView, r.person)
                         : personsGrid(connection, source.personView);
    if (n == QLatin1String("hazine")) {
        if (!hasPerson)
            throw std::invalid_argument(QStringLiteral("\"hazine\" listesi için --person KISI_ID gerekli.").toStdString());
        return ownerParcelListGrid(connection, r.person, r.filter);
    }
    throw std::invalid_argument(
        QStringLiteral("Bilinmeyen liste: %1 (listeler: %2)").arg(r.name, namedListWords().join(QStringLiteral(", "))).toStdString());
}

} // namespace orv::lists
