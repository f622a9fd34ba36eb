/*
 * Produces the rows of the title deed prints and numbers the register pages. deedRows picks one of
 * three paths by kind. Parcel deeds read the owner lines per parcel in a first query and then emit
 * the parcel rows. Owner-row deeds emit one row per MALIK row, and register deeds read KUTUK_B and
 * MALIK_B. Every path goes through baseRow, which merges the settlement names from areaOf with the
 * query columns under upper-case keys, and blockCondition appends its bound values as it writes
 * its placeholders, so conditions and values must be built in the same order.
 */
#include "deeds/TitleDeeds.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "reports/Layout.h"

#include <QHash>

#include <algorithm>

namespace orv::deeds {
namespace {

// An owner row as its deed names it: name, surname, father's name, kinship word and share.
const char* const kOwnerLine =
    "TRIM(COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') || ':  ' || COALESCE(K.BABAAD, '') || ' ' ||"
    " COALESCE(C.YAKINLIK, '') || '     ' || COALESCE(KP.ADI, ''))";
// The LEFT JOINs keep owners that have no share or gender code. The gender comparison uses
// TR_UPPER on both sides, so a difference of case still matches.
const char* const kOwnerJoins = " INNER JOIN KISI K ON K.KISI_ID = M.KISI_ID"
                                " LEFT JOIN KOD_PAY KP ON KP.ID = M.PAY"
                                " LEFT JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET)";
// KEY names the row used to find its owner lines; TARIH is reformatted later by baseRow.
const char* const kParcelColumns =
    "P.ID AS KEY, P.ADA, P.PARSEL, P.PAFTA, N.ADI AS NITELIK, S.ADI AS MEVKII, P.Ha AS HA, P.m AS M, P.dm AS DM,"
    " P.CILT, P.SAYFA, P.TESCIL_TRH AS TARIH";
const char* const kParcelJoins = " LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK LEFT JOIN SOKAK_MEVKI S ON S.ID = P.SOKAK_MEVKI";
// A parcel counts as disputed when any DAVA row points at it.
const char* const kUndisputed = "NOT EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID)";

struct Area {
    QString il, ilce, mah, mahKoy;
};

Area areaOf(db::Connection& c)
{
    Area a;
    // Only the lowest-ID settlement row is read; if there is none, every area field stays empty.
    c.forEach(QStringLiteral("SELECT IL, ILCE, MAH, MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1"), {}, [&](db::Statement& s) {
        a.il = s.value(0).toString();
        a.ilce = s.value(1).toString();
        a.mah = s.value(2).toString();
        a.mahKoy = s.value(3).toString();
    });
    return a;
}

// One bound value is appended per placeholder, in block order: blocks 5 and 9 give " AND P.ADA IN
// (?,?)" with 5 and 9 pushed. An empty list adds neither text nor values, which means every block.
QString blockCondition(const QString& column, const QList<int>& blocks, QVariantList& params)
{
    if (blocks.isEmpty())
        return {};
    QStringList marks;
    for (int b : blocks) {
        marks << QStringLiteral("?");
        params << b;
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(column, marks.join(QLatin1Char(',')));
}

QVariantMap baseRow(const Area& a, db::Statement& s)
{
    QVariantMap r;
    r[QStringLiteral("IL")] = a.il;
    r[QStringLiteral("ILCE")] = a.ilce;
    r[QStringLiteral("MAH")] = a.mah;
    r[QStringLiteral("MAH_KOY")] = a.mahKoy;
    // Column names are upper-cased, so the map keys do not depend on how the query spells a
    // column.
    for (int i = 0; i < s.columnCount(); ++i)
        r[s.columnName(i).toUpper()] = s.value(i);
    // The date is passed through reports::formatValue, so the row holds the printed text rather
    // than the raw column value.
    r[QStringLiteral("TARIH")] = reports::formatValue(r.value(QStringLiteral("TARIH")));
    return r;
}

} // namespace

QString reportName(DeedKind kind)
{
    switch (kind) {
    case DeedKind::FewOwners: return QStringLiteral("RPTAPU1");
    case DeedKind::ManyOwners: return QStringLiteral("RPTAPU");
    case DeedKind::PerOwner: return QStringLiteral("RPTAPUTEK");
    case DeedKind::SharedOnly: return QStringLiteral("TapuMaho");
    case DeedKind::RegisterMany: return QStringLiteral("OzerTD");
    case DeedKind::RegisterFew: return QStringLiteral("OzerTM");
    }
    return {};
}

std::optional<DeedKind> deedKindOf(const QString& name)
{
    // The comparison ignores case, so "rptapu" finds ManyOwners.
    for (DeedKind k : {DeedKind::FewOwners, DeedKind::ManyOwners, DeedKind::PerOwner, DeedKind::SharedOnly,
                       DeedKind::RegisterMany, DeedKind::RegisterFew})
        if (reportName(k).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return std::nullopt;
}

bool hasBack(DeedKind kind)
{
    return kind == DeedKind::ManyOwners || kind == DeedKind::RegisterMany;
}

bool onOwnerRows(DeedKind kind)
{
    return kind == DeedKind::PerOwner || kind == DeedKind::SharedOnly;
}

QString backText(const QStringList& owners, const QString& manager)
{
    // The front carries the first three owner lines, so the back starts at the fourth; with three
    // or fewer lines there is no back.
    if (owners.size() <= 3)
        return {};
    QStringList lines = owners.mid(3);
    lines << QString(70, QLatin1Char('-')) << QString(23, QLatin1Char(' ')) << QString(23, QLatin1Char(' '))
          << QStringLiteral("KADASTRO MÜDÜRÜ") << manager;
    return lines.join(QLatin1Char('\n'));
}

QString managerName(db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT TRIM(COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '')) FROM KAD_SBT S"
                                   " INNER JOIN KISI K ON K.KISI_ID = S.KAD_MUDURU ORDER BY S.ID LIMIT 1"))
        .toString();
}

QList<QVariantMap> deedRows(db::Connection& c, const DeedRequest& rq, const QString& manager)
{
    const Area area = areaOf(c);
    QList<QVariantMap> out;
    QVariantList params;
    // Groups the owner lines by the key in the first column, keeping the query's order within each
    // key.
    auto ownersByKey = [&](const QString& sql, const QVariantList& p) {
        QHash<qint64, QStringList> owners;
        c.forEach(sql, p, [&](db::Statement& s) { owners[s.value(0).toLongLong()] << s.value(1).toString(); });
        return owners;
    };
    if (rq.kind == DeedKind::FewOwners || rq.kind == DeedKind::ManyOwners) {
        const bool many = rq.kind == DeedKind::ManyOwners;
        const QString blocks = blockCondition(QStringLiteral("P.ADA"), rq.blocks, params);
        // Parcels with no owner rows match neither bound, so they get no deed.
        const QString owned = QStringLiteral("(SELECT COUNT(*) FROM MALIK M WHERE M.PARSEL_ID = P.ID)");
        const QString where = QStringLiteral(" WHERE %1 AND %2 %3%4").arg(QString::fromLatin1(kUndisputed), owned,
                                                                          many ? QStringLiteral("> 3") : QStringLiteral("BETWEEN 1 AND 3"),
                                                                          blocks);
        // This runs with the same WHERE and parameters as the parcel query, so both read exactly
        // the same parcels. The owner lines come in MALIK row order.
        const QHash<qint64, QStringList> owners = ownersByKey(
            QStringLiteral("SELECT M.PARSEL_ID, %1 FROM PARSEL P INNER JOIN MALIK M ON M.PARSEL_ID = P.ID%2%3 ORDER BY M.PARSEL_ID, M.ID")
                .arg(QString::fromLatin1(kOwnerLine), QString::fromLatin1(kOwnerJoins), where),
            params);
        c.forEach(QStringLiteral("SELECT %1 FROM PARSEL P%2%3 ORDER BY P.ADA, P.PARSEL, P.ID")
                      .arg(QString::fromLatin1(kParcelColumns), QString::fromLatin1(kParcelJoins), where),
                  params, [&](db::Statement& s) {
                      // Every copy of this row is identical. A parcel with five owner rows gets
                      // five copies, each with lines one to three in OWNERS and lines four and
                      // five in BACK. The copy count is at least one even when no owner line came
                      // back.
                      QVariantMap r = baseRow(area, s);
                      const QStringList lines = owners.value(r.value(QStringLiteral("KEY")).toLongLong());
                      r[QStringLiteral("OWNERS")] = QStringList(lines.mid(0, 3)).join(QLatin1Char('\n'));
                      r[QStringLiteral("BACK")] = backText(lines, manager);
                      r[QStringLiteral("MORE")] = many ? 1 : 0;
                      // One deed per owner row, each copy whole (front and back) before the next.
                      for (int copy = 0; copy < std::max<int>(1, int(lines.size())); ++copy)
                          out << r;
                  });
        return out;
    }
    if (onOwnerRows(rq.kind)) {
        QString where = QStringLiteral(" WHERE %1").arg(QString::fromLatin1(kUndisputed));
        // COALESCE treats a missing share as not TAM, so such owner rows are included.
        if (rq.kind == DeedKind::SharedOnly)
            where += QStringLiteral(" AND COALESCE(KP.ADI, '') <> 'TAM'");
        where += blockCondition(QStringLiteral("P.ADA"), rq.blocks, params);
        // The block-and-parcel filter applies only when both numbers are given. Its values follow
        // the block values in params, matching the order of the placeholders.
        if (rq.ada && rq.parsel) {
            where += QStringLiteral(" AND P.ADA = ? AND P.PARSEL = ?");
            params << *rq.ada << *rq.parsel;
        }
        // A single line with single spaces, unlike kOwnerLine with its colon and wide gap.
        const QString sahibi = QStringLiteral(
            "TRIM(COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') || ' ' || COALESCE(K.BABAAD, '') || ' ' ||"
            " COALESCE(C.YAKINLIK, '') || ' ' || COALESCE(KP.ADI, '')) AS OWNERS");
        // One row per MALIK row of an undisputed parcel, in owner-row order within each parcel.
        c.forEach(QStringLiteral("SELECT %1, %2 FROM PARSEL P INNER JOIN MALIK M ON M.PARSEL_ID = P.ID%3%4%5"
                                 " ORDER BY P.ADA, P.PARSEL, M.ID")
                      .arg(QString::fromLatin1(kParcelColumns), sahibi, QString::fromLatin1(kOwnerJoins),
                           QString::fromLatin1(kParcelJoins), where),
                  params, [&](db::Statement& s) {
                      QVariantMap r = baseRow(area, s);
                      r[QStringLiteral("MORE")] = 0;
                      out << r;
                  });
        return out;
    }
    // Register pages.
    const bool many = rq.kind == DeedKind::RegisterMany;
    const QString blocks = blockCondition(QStringLiteral("B.ADA"), rq.blocks, params);
    // The same WHERE serves both the owner subquery and the page query, and each holds its
    // placeholders once, so one params list binds both. Pages without any MALIK_B line fall in no
    // group and are not printed.
    const QString where =
        QStringLiteral(" WHERE B.PARSEL_ID <> 88888 AND B.PARSEL_ID IN (SELECT MB.KUTUK_ID FROM MALIK_B MB GROUP BY MB.KUTUK_ID"
                       " HAVING COUNT(MB.ID) %1)%2")
            .arg(many ? QStringLiteral("> 3") : QStringLiteral("< 4"), blocks);
    const QHash<qint64, QStringList> owners = ownersByKey(
        QStringLiteral("SELECT MB.KUTUK_ID, MB.MALIK FROM MALIK_B MB WHERE MB.KUTUK_ID IN (SELECT B.PARSEL_ID FROM KUTUK_B B%1)"
                       " ORDER BY MB.KUTUK_ID, MB.ID")
            .arg(where),
        params);
    // Ordering by owner uses the sort numbers written by numberPagesByOwner, then volume and page.
    c.forEach(QStringLiteral("SELECT B.PARSEL_ID AS KEY, B.ADA, B.PARSEL, B.PAFTA, B.NITELIK, B.MEVKII, B.Ha AS HA, B.m AS M,"
                             " B.dm AS DM, B.CILT, B.SAYFA, B.EDN_TRH AS TARIH FROM KUTUK_B B%1 ORDER BY %2")
                  .arg(where, rq.byOwner ? QStringLiteral("B.KISI_ID, B.CILT, B.SAYFA") : QStringLiteral("B.CILT, B.SAYFA")),
              params, [&](db::Statement& s) {
                  QVariantMap r = baseRow(area, s);
                  const QStringList lines = owners.value(r.value(QStringLiteral("KEY")).toLongLong());
                  r[QStringLiteral("OWNERS")] = QStringList(lines.mid(0, 3)).join(QLatin1Char('\n'));
                  r[QStringLiteral("BACK")] = backText(lines, manager);
                  r[QStringLiteral("MORE")] = many ? 1 : 0;
                  out << r;
              });
    return out;
}

int numberPagesByOwner(db::Connection& c)
{
    // If any page is already numbered, the numbering is kept as it is and nothing is written.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM KUTUK_B WHERE KISI_ID IS NOT NULL")).toInt() > 0)
        return 0;
    // Each page's first owner line (lowest MALIK_B row), pages in the order of those lines.
    QVariantList pages;
    // Picks each page's lowest MALIK_B row and orders the pages by that line with the TR
    // collation, page id breaking ties. Pages whose first lines begin with A and with Y get 1 and
    // 2.
    c.forEach(QStringLiteral("SELECT MB.KUTUK_ID FROM MALIK_B MB WHERE MB.ID = (SELECT MIN(X.ID) FROM MALIK_B X"
                             " WHERE X.KUTUK_ID = MB.KUTUK_ID) ORDER BY MB.MALIK COLLATE TR, MB.KUTUK_ID"),
              {}, [&](db::Statement& s) { pages << s.value(0); });
    db::Transaction tx(c);
    int numbered = 0, a = 0;
    for (const QVariant& page : pages) {
        ++a; // advances also for a group without its page
        // The count is of KUTUK_B rows changed, so numbers can have gaps, and a page id matching
        // several rows counts each of them.
        numbered += c.execute(QStringLiteral("UPDATE KUTUK_B SET KISI_ID = ? WHERE PARSEL_ID = ?"), {a, page});
    }
    tx.commit();
    return numbered;
}

std::optional<std::pair<int, int>> parseBlockParcel(const QString& ada, const QString& parsel)
{
    bool okA = false, okP = false;
    // Both texts are trimmed first, so " 12 " reads as 12. Empty, decimal or non-numeric text
    // fails toInt.
    const int a = ada.trimmed().toInt(&okA);
    const int p = parsel.trimmed().toInt(&okP);
    if (!okA || !okP)
        return std::nullopt;
    return std::make_pair(a, p);
}

} // namespace orv::deeds
