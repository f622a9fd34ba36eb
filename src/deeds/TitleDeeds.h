#pragma once
// Title deeds, the card index and the survey folder: what each print reads from the project.
// A deed is one sheet of the pre-printed form per parcel, per register page or per owner row;
// disputed parcels (any DAVA row) and disputed register pages (88888) get none.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace orv::db {
class Connection;
}

namespace orv::deeds {

enum class DeedKind {
    FewOwners,   // "RPTAPU1": parcels with fewer than 4 owner rows, front only
    ManyOwners,  // "RPTAPU": parcels with more than 3 owner rows, front and back
    PerOwner,    // "RPTAPUTEK": one deed per owner row
    SharedOnly,  // "TapuMaho": one deed per owner row whose share is not "TAM"
    RegisterMany, // "OzerTD": register pages with more than 3 owner lines, front and back
    RegisterFew,  // "OzerTM": register pages with fewer than 4 owner lines
};

QString reportName(DeedKind kind);
std::optional<DeedKind> deedKindOf(const QString& reportName);
bool hasBack(DeedKind kind);
bool onOwnerRows(DeedKind kind);

inline QString wholeNumbersMessage() { return QStringLiteral("Ada ve parsel numaraları tam sayı olmalıdır!!!"); }

// What narrows a deed print.
struct DeedRequest {
    DeedKind kind = DeedKind::FewOwners;
    QList<int> blocks;            // empty: every block
    std::optional<int> ada, parsel; // "Seçime Göre Süz" (owner deeds only)
    bool byOwner = true;          // register deeds: "Maliğe Sıralı", else by volume and page
};

// One printed deed (one copy). Columns: IL, ILCE, MAH, MAH_KOY, MEVKII, PAFTA, ADA, PARSEL, Ha, m,
// dm, NITELIK, CILT, SAYFA, TARIH, OWNERS (the front's owner lines), BACK (the back's text),
// MORE (1 when the continuation note prints), KEY (the parcel, page or owner row).
QList<QVariantMap> deedRows(db::Connection& c, const DeedRequest& request, const QString& managerName);

// The owner lines of a back page: owners four to the last, a line of 70 hyphens, two lines of 23
// spaces, "KADASTRO MÜDÜRÜ" and the manager's name; empty with at most 3 owners.
QString backText(const QStringList& owners, const QString& managerName);

// Gives the register pages their owner sort number (KUTUK_B.KISI_ID) in the order of their first
// owner line, unless some page has one already. Returns the pages numbered (0 when kept). One
// transaction.
int numberPagesByOwner(db::Connection& c);

// The cadastre manager's name (MUDUR) and directorate (KAD_MUD).
QString managerName(db::Connection& c);

// The two typed numbers of "Seçime Göre Süz"; nothing when either is not a whole number.
std::optional<std::pair<int, int>> parseBlockParcel(const QString& ada, const QString& parsel);

} // namespace orv::deeds
