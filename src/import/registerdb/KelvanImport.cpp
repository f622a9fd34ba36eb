/*
 * Copies register tables that already have this program's layout into the project. The page table
 * goes in by column position after `matchingPageColumns` has checked it against KUTUK_B.
 * `copyPages` gives pages new ids with room for a volume separator before each change of volume.
 * Rights, pledges and owners are copied by name, keeping their ids. The pages are then chained,
 * and `rewriteAreas` reformats the area texts with `kelvanAreaTexts`.
 */
#include "import/registerdb/KelvanImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/source/SourceDatabase.h"
#include "register/RegisterPages.h"

#include <vector>

namespace orv::importer {
namespace {

// Column lists copied by name from Haklar, Rehinler and Malik into the target table's columns of
// the same names, ID included.
const QStringList kRightsColumns = {"ID", "PARSEL_ID", "SERH", "HAKLAR", "BEYANLAR", "H_HARF", "H_TRH", "H_YVM"};
const QStringList kPledgeColumns = {"ID",     "PARSEL_ID", "HARF",      "REHIN_MAH", "KISI_ID",  "BORC",
                                    "FAIZ",   "DERECE",    "MUDDET",    "KAYIT_TRH", "KAYIT_NO", "DUSUNCELER"};
const QStringList kOwnerColumns = {"ID",          "KUTUK_ID",  "AD",     "SOYAD",    "BABAAD",
                                   "YAKINLIK",    "PAY",       "MALIK",  "EDN_TRH",  "NUF_KAY_YER",
                                   "DOGUM_TRH",   "UYRUK",     "CINSIYET", "HANEKUTUK", "KISI_ID"};

// Joins each name, quoted and preceded by `prefix`, with ", ", e.g. prefix "B." gives B. followed
// by the quoted name for each column.
QString quotedList(const QStringList& names, const QString& prefix = {})
{
    QStringList out;
    for (const QString& n : names)
        out << prefix + db::schema::quoted(n);
    return out.join(QStringLiteral(", "));
}

// The source's page columns, in order, when they are the first columns of KUTUK_B (ID first);
// nothing when they are not.
std::optional<QStringList> matchingPageColumns(db::Connection& project, const SourceTable& source)
{
    // The source may have fewer columns than KUTUK_B but not more, and needs at least two: ID plus
    // one more.
    std::vector<db::ColumnInfo> target = project.columns(QStringLiteral("KUTUK_B"));
    if (source.columns.size() < 2 || source.columns.size() > target.size())
        return std::nullopt;
    QStringList names;
    for (std::size_t i = 0; i < source.columns.size(); ++i) {
        if (!sourceNamesMatch(source.columns[i].name, target[i].name))
            return std::nullopt;
        // The names are taken from KUTUK_B, so the insert uses the target's spelling of each
        // matched column.
        names << target[i].name;
    }
    if (names.first().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return names;
}

void copyPages(db::Connection& c, const ScratchSchema& s, const QStringList& columns)
{
    // Row number of each source row, pushed on by one at every change of volume, where the
    // separator takes the place before the row.
    c.execute(QStringLiteral("CREATE TABLE %1 AS SELECT RN, ROW_NUMBER() OVER (ORDER BY RN) + SUM(CHG) OVER "
                             "(ORDER BY RN ROWS UNBOUNDED PRECEDING) AS NEWID, CHG FROM (SELECT rowid AS RN, "
                             "CASE WHEN ROW_NUMBER() OVER w = 1 THEN 0 WHEN CILT IS NOT LAG(CILT) OVER w THEN 1 "
                             "ELSE 0 END AS CHG FROM %2 WINDOW w AS (ORDER BY rowid))")
                  .arg(s.qualified(QStringLiteral("SIRA")), s.qualified(QStringLiteral("KB"))));
    // The source ID is not copied; each page gets the NEWID computed above instead.
    const QStringList rest = columns.mid(1);
    // The first row counts as no change, and CILT compares with IS NOT, so a change to or from
    // NULL also counts. Volumes 1, 1, 2, 2 give CHG 0, 0, 1, 0 and NEWID 1, 2, 4, 5, leaving id 3
    // free.
    c.execute(QStringLiteral("INSERT INTO KUTUK_B (ID, %1) SELECT S.NEWID, %2 FROM %3 B JOIN %4 S ON S.RN = B.rowid "
                             "ORDER BY S.RN")
                  .arg(quotedList(rest), quotedList(rest, QStringLiteral("B.")), s.qualified(QStringLiteral("KB")),
                       s.qualified(QStringLiteral("SIRA"))));
    // Each free id (NEWID - 1 of a changed row) becomes a separator holding only its id and the
    // separator key.
    c.execute(QStringLiteral("INSERT INTO KUTUK_B (ID, PARSEL_ID) SELECT NEWID - 1, ? FROM %1 WHERE CHG = 1")
                  .arg(s.qualified(QStringLiteral("SIRA"))),
              {QVariant(reg::kVolumeSeparator)});
}

// Copies the listed columns into the scratch schema, then into the project table in stored order.
void copyRows(db::Connection& c, ScratchSchema& s, const SourceDatabase& source, const QString& from,
              const QString& to, const QStringList& columns, Progress& progress)
{
    s.copyTable(source, from, from, columns, &progress);
    c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                  .arg(to, quotedList(columns), s.qualified(from)));
}

// Null gives nothing. Integer text gives its value, so " 12 " gives 12. Whole-valued decimal text
// also works, so "12.0" gives 12. "12.5" or "abc" gives nothing.
std::optional<qint64> integerOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok && d == static_cast<double>(static_cast<qint64>(d)))
        return static_cast<qint64>(d);
    return std::nullopt;
}

// Only pages with a non-empty m are rewritten.
void rewriteAreas(db::Connection& c)
{
    db::Statement update(c, QStringLiteral("UPDATE KUTUK_B SET Ha = ?, m = ?, dm = ? WHERE ID = ?"));
    struct Row {
        qint64 id;
        QVariant ha, m, dm, ada;
    };
    // All rows are collected first, so the updates don't run while the select over the same table
    // is still being read.
    std::vector<Row> rows;
    c.forEach(QStringLiteral("SELECT ID, Ha, m, dm, ADA FROM KUTUK_B WHERE trim(COALESCE(m, '')) <> '' ORDER BY ID"), {},
              [&](db::Statement& st) {
                  auto val = [&](int i) { return st.isNull(i) ? QVariant() : st.value(i); };
                  rows.push_back({st.int64(0), val(1), val(2), val(3), val(4)});
              });
    for (const Row& r : rows) {
        const KelvanArea a = kelvanAreaTexts(r.ha, r.m, r.dm, r.ada);
        update.bindAll({a.ha, a.m, a.dm, r.id});
        update.exec();
        // The one prepared update is reset after each row so it can be bound again.
        update.reset();
    }
}

} // namespace

// Ha "0" becomes "--". Any other Ha that is not empty or "-" becomes "-Ha-", e.g. "3" gives "-3-",
// but only when the page has a non-empty block.
KelvanArea kelvanAreaTexts(const QVariant& ha, const QVariant& m, const QVariant& dm, const QVariant& ada)
{
    KelvanArea out{ha, m, dm};
    const QString h = ha.isNull() ? QString() : ha.toString().trimmed();
    if (h == QLatin1String("0"))
        out.ha = QStringLiteral("--");
    else if (!h.isEmpty() && h != QLatin1String("-") && !ada.isNull() && !ada.toString().trimmed().isEmpty())
        out.ha = QStringLiteral("-%1-").arg(h);
    // Integer m from 0 to 999 is padded to four digits (45 gives "0045"); other integers such as
    // 1234 or -5 are written plainly. A non-integer m is kept as it was.
    if (const auto mv = integerOf(m)) {
        if (*mv >= 0 && *mv <= 999)
            out.m = QStringLiteral("%1").arg(*mv, 4, 10, QLatin1Char('0'));
        else
            out.m = QString::number(*mv);
    }
    // Integer dm from 0 to 9 is padded to two digits (7 gives "07"); other integers are written
    // plainly. A non-integer dm is kept as it was.
    if (const auto dv = integerOf(dm)) {
        if (*dv >= 0 && *dv < 10)
            out.dm = QStringLiteral("%1").arg(*dv, 2, 10, QLatin1Char('0'));
        else
            out.dm = QString::number(*dv);
    }
    return out;
}

RegisterImportResult importKelvan(db::Connection& project, const SourceDatabase& source, Messenger& messenger,
                                  Progress& progress)
{
    std::optional<QStringList> pageColumns;
    try {
        requireSourceTables(source, {QStringLiteral("Kutuk_Buyuk"), QStringLiteral("Haklar"),
                                     QStringLiteral("Rehinler"), QStringLiteral("Malik")});
        // The column check reads KUTUK_B, so a database error here is reported as well, before any
        // replace is asked.
        pageColumns = matchingPageColumns(project, *source.table(QStringLiteral("Kutuk_Buyuk")));
    } catch (const SourceError& e) {
        messenger.error(e.message);
        return {};
    } catch (const db::DbError& e) {
        messenger.error(e.message());
        return {};
    }
    if (!pageColumns) {
        messenger.error(QStringLiteral("Kaynak Kutuk_Buyuk tablosunun sütunları KUTUK_B ile uyuşmuyor!!!"));
        return {};
    }
    return runRegisterImportFrame(project, messenger, progress, [&](ScratchSchema& s, RegisterImportResult&) {
        s.copyTable(source, QStringLiteral("Kutuk_Buyuk"), QStringLiteral("KB"), {}, &progress);
        throwIfCancelled(progress);
        // Pages go first, and the chain runs after all copies, over the ids `copyPages` assigned.
        copyPages(project, s, *pageColumns);
        copyRows(project, s, source, QStringLiteral("Haklar"), QStringLiteral("KUTUK_HAKLAR"), kRightsColumns, progress);
        copyRows(project, s, source, QStringLiteral("Rehinler"), QStringLiteral("KUTUK_REHINLER"), kPledgeColumns,
                 progress);
        copyRows(project, s, source, QStringLiteral("Malik"), QStringLiteral("MALIK_B"), kOwnerColumns, progress);
        throwIfCancelled(progress);
        progress.setLabel(QStringLiteral("KÜTÜK SAYFALARI DÜZENLENİYOR"));
        chainRegisterPages(project);
        // Areas are reformatted after the chain, over every page including those copied with empty
        // Ha.
        rewriteAreas(project);
        messenger.info(QStringLiteral("Ha Düzenlendi!!!"));
        messenger.info(QStringLiteral("Aktarım Tamamlandı"));
    });
}

} // namespace orv::importer
