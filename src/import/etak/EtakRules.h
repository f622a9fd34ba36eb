#pragma once
// The pure rules of the E-TAK import: share texts and the share code table built from the owner
// rows, the split of a staff name, and the joining and wrapping of a declaration's text parts.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace orv::importer::etak {

inline const QString kWholeShare = QStringLiteral("TAM");
inline const QString kGroupShare = QStringLiteral("V. İŞT.");
inline constexpr int kWholeShareId = 1;
inline constexpr int kGroupShareId = 2;

// One owner row of the source: numerator, denominator (999999 or empty: a member of an inheritance
// group without a share of its own) and group number (> 0: member of an inheritance group).
struct OwnerShareInput {
    QVariant pay;
    QVariant payda;
    QVariant groupNo;
};

// A row of KOD_PAY.
struct ShareCode {
    int id = 0;
    QString text;
    double value = 0;
};

struct OwnerShareIds {
    int share = 0;      // KOD_PAY id of the owner's share; 0 when the row has none that can be read
    int groupShare = 0; // KOD_PAY id of the share within the group ("TAM" when it has none)
};

struct ShareTable {
    std::vector<ShareCode> codes;     // id 1 "TAM", id 2 "V. İŞT.", the others from 3 by text and value
    std::vector<OwnerShareIds> owners; // one per input row, in order
    std::vector<int> withoutShare;     // indexes of input rows whose share could not be read
};

// The share of each owner and the code table of every distinct share:
//   numerator / denominator → "p/q" with value p / q, "1/1" → "TAM";
//   an empty or 999999 denominator → "V. İŞT." with value 1;
//   a member of a group (group number > 0) → "V. İŞT.", its own fraction as the group share
//   ("TAM" for 1/1 and for a member without a denominator).
ShareTable buildShares(const std::vector<OwnerShareInput>& owners);

// A staff name "AD SOYAD…" split at the first space into first name and surname; a name without a
// space is all surname.
std::pair<QString, QString> splitStaffName(const QString& name);

// The non-empty parts joined with single spaces.
QString joinParts(const QStringList& parts);

// A declaration text as stored: up to 250 characters as it is; longer, in two parts split at a
// space or comma outside double quotes, the first part no longer than half the text (rounded up)
// where such a break exists. The second part is empty when no split is needed or possible.
std::pair<QString, QString> wrapDeclaration(const QString& text, int limit = 250);

} // namespace orv::importer::etak
