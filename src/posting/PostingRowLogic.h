#pragma once
// How each printed line of a posting output is decorated: the separator line above it, the bracket
// that joins the members of an inheritance joint ownership (top, side and bottom lines, the small
// triangle and the vertical "V.İŞT" letters) and what the share cell shows. A pure state machine
// over the lines in print order, fed once by one query that maps (parcel, group) to the group's
// size and share text: no query per printed line.
//
// The ordinary posting writes group 0 on every line, so its lines never carry a bracket; the
// forest posting carries the owners' groups.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace orv::db {
class Connection;
}

namespace orv::posting {

// The three choices of the output window.
enum class SeparatorMode {
    BetweenOwners,  // "Malikler Arası Cizgili": above every line
    BetweenParcels, // "Parseller Arası Cizgili": above the first line of each parcel
    None,           // "Cizgisiz"
};
// "owners", "parcels", "none" (command line words); nullopt for anything else.
std::optional<SeparatorMode> separatorModeFromWord(const QString& word);

struct GroupInfo {
    int size = 0;      // owner rows of the group
    QString shareText; // the group's share (KOD_PAY.ADI of VIST_PAY)
};

// Joint-ownership groups of the parcels that have more than one member of such a group (share
// id 2) with a valid group share. Where one group mixes share ids or group shares, the combination
// of its first owner row (smallest MALIK.ID) counts.
class GroupTable {
public:
    static GroupTable read(db::Connection& connection);
    void add(qint64 parcelId, int group, GroupInfo info) { m_groups.insert({parcelId, group}, std::move(info)); }
    // Groups above 0 only; nullopt when the line belongs to no bracketed group.
    std::optional<GroupInfo> find(qint64 parcelId, int group) const;

private:
    QHash<std::pair<qint64, int>, GroupInfo> m_groups;
};

// What the row logic is told of one printed line.
struct LineInput {
    qint64 parcelId = 0;
    int group = 0; // ISTGRUBU (empty reads 0)
    QString share; // the line's own PAY
};

struct LineDecoration {
    bool separator = false;
    bool bracketTop = false;
    bool bracketSide = false;
    bool bracketBottom = false;
    bool pictures = false;  // the triangle and the "V.İŞT" letters
    QString shareText;      // what the share cell prints
    double shareIndent = 2; // left indent of the share cell (12 on the middle line of a bracket)
    // State after the line, for the dump.
    int groupNumber = 0;
    int groupSize = 0;
    int position = -1;

    bool inBracket() const { return bracketSide; }
};

class PostingRowLogic {
public:
    PostingRowLogic(SeparatorMode mode, GroupTable groups) : m_mode(mode), m_groups(std::move(groups)) {}
    // Forgets every remembered value (a new print run starts).
    void reset();
    LineDecoration next(const LineInput& line);

    // One line of the command line's dump: state and decoration in words.
    static QString describe(const LineDecoration& d);

private:
    SeparatorMode m_mode;
    GroupTable m_groups;
    std::optional<qint64> m_previousParcel;
    std::optional<int> m_previousGroup;
    int m_position = -1;
    int m_middle = 0;
};

// The row-logic dump of a whole posting table in print order: one line per row,
// "<ID> <ada>/<parsel> <ad soyad>: <decoration>".
QStringList rowLogicDump(db::Connection& connection, const QString& table, SeparatorMode mode);

} // namespace orv::posting
