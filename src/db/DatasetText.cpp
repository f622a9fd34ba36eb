#include "db/DatasetText.h"

#include "common/TurkishText.h"

namespace orv::db::datasettext {

QString foldCase(const QString& text)
{
    return turkish::toLower(text);
}

QString sortKey(const QString& text)
{
    // One code unit per character, holding its collation weight, so that sorting many rows
    // compares plain strings instead of weighing each character again.
    QString key;
    key.reserve(text.size());
    for (const QChar c : text)
        key += QChar(static_cast<char16_t>(std::min(turkish::collationWeight(c), 0xFFFF)));
    return key;
}

int compare(const QString& a, const QString& b)
{
    return turkish::collate(a, b);
}

} // namespace orv::db::datasettext
