/*
 * Decorates printed posting lines. GroupTable::read fetches every bracket group in one query, and
 * PostingRowLogic::next then walks the lines. It remembers the previous parcel and group, the
 * position inside the current bracket and that bracket's middle line, so lines must be fed in
 * print order and reset() must come before a second run. describe and rowLogicDump render the same
 * decorations as text.
 */
#include "posting/PostingRowLogic.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "posting/PostingBuilder.h"

namespace orv::posting {

std::optional<SeparatorMode> separatorModeFromWord(const QString& word)
{
    // Trimmed and lowercased first, so " Owners " and "OWNERS" both give BetweenOwners.
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("owners"))
        return SeparatorMode::BetweenOwners;
    if (w == QLatin1String("parcels"))
        return SeparatorMode::BetweenParcels;
    if (w == QLatin1String("none"))
        return SeparatorMode::None;
    return std::nullopt;
}

GroupTable GroupTable::read(db::Connection& conn)
{
    GroupTable table;
    // Parcels qualify through the subquery: more than one PAY = 2 owner with a KOD_PAY group
    // share. The outer rows split a group by PAY and VIST_PAY, and each split carries its own
    // COUNT.
    db::Statement st(conn, QStringLiteral(
        "SELECT M.PARSEL_ID, M.ISTGRUBU, VP.ADI, COUNT(*), MIN(M.ID) AS FIRST_ID"
        " FROM MALIK M INNER JOIN KOD_PAY VP ON VP.ID = M.VIST_PAY"
        " WHERE M.ISTGRUBU > 0 AND M.PARSEL_ID IN"
        " (SELECT G.PARSEL_ID FROM MALIK G INNER JOIN KOD_PAY GV ON GV.ID = G.VIST_PAY WHERE G.PAY = 2"
        "  GROUP BY G.PARSEL_ID HAVING COUNT(*) > 1)"
        " GROUP BY M.PARSEL_ID, M.PAY, M.VIST_PAY, VP.ADI, M.ISTGRUBU"
        " ORDER BY M.PARSEL_ID, FIRST_ID"));
    while (st.step()) {
        const std::pair<qint64, int> key{st.int64(0), st.integer(1)};
        // Rows come ordered by parcel and FIRST_ID, so the first row seen for a key holds the
        // group's smallest MALIK.ID. Later combinations of that key are dropped, and the size is
        // that combination's count.
        if (!table.m_groups.contains(key))
            table.m_groups.insert(key, GroupInfo{st.integer(3), st.text(2)});
    }
    return table;
}

std::optional<GroupInfo> GroupTable::find(qint64 parcelId, int group) const
{
    if (group <= 0)
        return std::nullopt;
    const auto it = m_groups.constFind({parcelId, group});
    if (it == m_groups.constEnd())
        return std::nullopt;
    return *it;
}

void PostingRowLogic::reset()
{
    m_previousParcel.reset();
    m_previousGroup.reset();
    m_position = -1;
    m_middle = 0;
}

LineDecoration PostingRowLogic::next(const LineInput& line)
{
    LineDecoration d;
    const std::optional<GroupInfo> group = m_groups.find(line.parcelId, line.group);
    const int size = group ? group->size : 0;
    const int number = group ? line.group : 0;
    // The first line of a run counts as a new parcel. A new parcel forgets the group, so a
    // repeated group number in the next parcel starts a fresh bracket.
    const bool newParcel = !m_previousParcel || *m_previousParcel != line.parcelId;
    if (newParcel)
        m_previousGroup.reset();
    if (!m_previousGroup || *m_previousGroup != number) {
        m_position = 0;
        // The share goes on line size / 2: the second of 2 (the bottom), the second of 3, the
        // third of 4.
        m_middle = size / 2;
    }
    // Size 3 traced: positions 0, 1, 2 give top, then middle with share and pictures, then bottom.
    // Position then sits at 3, so a further line of that group prints its own share and sets
    // position to -1.
    if (size > 0 && m_position < size) {
        d.bracketSide = true;
        d.bracketTop = m_position == 0;
        d.bracketBottom = m_position == size - 1;
        if (m_position == m_middle) {
            d.shareText = group->shareText;
            d.shareIndent = 12;
            d.pictures = true;
        }
        ++m_position;
    } else {
        d.shareText = line.share;
        m_position = -1;
    }
    m_previousGroup = number;
    // The separator goes above every line, only above the first line of each parcel, or never.
    d.separator = m_mode == SeparatorMode::BetweenOwners || (m_mode == SeparatorMode::BetweenParcels && newParcel);
    m_previousParcel = line.parcelId;
    d.groupNumber = number;
    d.groupSize = size;
    d.position = m_position;
    return d;
}

QString PostingRowLogic::describe(const LineDecoration& d)
{
    QStringList parts;
    parts << (d.separator ? QStringLiteral("çizgi") : QStringLiteral("çizgisiz"));
    if (d.inBracket()) {
        QStringList lines;
        if (d.bracketTop)
            lines << QStringLiteral("üst");
        lines << QStringLiteral("yan");
        if (d.bracketBottom)
            lines << QStringLiteral("alt");
        parts << QStringLiteral("köşeli=") + lines.join(QLatin1Char('+'));
    }
    parts << QStringLiteral("hisse=\"%1\"").arg(d.shareText);
    if (d.pictures)
        parts << QStringLiteral("V.İŞT");
    parts << QStringLiteral("grup=%1 boy=%2 sıra=%3").arg(d.groupNumber).arg(d.groupSize).arg(d.position);
    return parts.join(QLatin1Char(' '));
}

QStringList rowLogicDump(db::Connection& conn, const QString& table, SeparatorMode mode)
{
    // Only the two posting tables are ever named here.
    const QString t = postingTableName(postingModeOfTable(table));
    PostingRowLogic logic(mode, GroupTable::read(conn));
    QStringList out;
    db::Statement st(conn, QStringLiteral("SELECT ID, PARSEL_ID, ADA, PARSEL, AD, SOYAD, PAY, ISTGRUBU FROM %1 ORDER BY ID")
                               .arg(t));
    while (st.step()) {
        const LineDecoration d = logic.next({st.int64(1), st.integer(7), st.text(6)});
        out << QStringLiteral("%1 %2/%3 %4: %5")
                   .arg(st.int64(0))
                   .arg(st.text(2), st.text(3), (st.text(4) + QLatin1Char(' ') + st.text(5)).trimmed(),
                        PostingRowLogic::describe(d));
    }
    return out;
}

} // namespace orv::posting
