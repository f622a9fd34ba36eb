/*
 * Merges a second project file into a copy of a first one and writes the result to a chosen output
 * path. runMerge checks the paths, refuses inputs with unknown columns, asks for confirmation and
 * can back up both inputs before calling mergeFiles. mergeFiles copies the first file with VACUUM
 * INTO to a temporary file beside the output and brings that copy to the current schema. It
 * attaches the second file read-only as schema s and lets a Merger run in one transaction before
 * renaming the temporary file onto the output. Merger builds temporary maps from the second file's
 * IDs to merged IDs, which carry() uses in INSERT…SELECT statements. Each table is therefore
 * carried only after the maps of the tables it refers to exist.
 */
#include "merge/ProjectMerge.h"

#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectPreparer.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QUrl>
#include <filesystem>
#include <optional>

namespace orv::merge {

namespace {

using db::Connection;
using db::schema::quoted;

// Raised when the user cancels through the progress display.
struct Cancelled {};

// Work columns that older versions of the merge left in their files; they do not make a file newer.
const QStringList kLegacyWorkColumns = {QStringLiteral("NEW_ID"), QStringLiteral("OLD_ID"), QStringLiteral("NEWM_ID")};

// Texts compare without case under Turkish folding, an empty value equal to a missing one.
QString folded(const QString& column) { return QStringLiteral("TR_UPPER(COALESCE(CAST(%1 AS TEXT),''))").arg(column); }

// The temporary output: removed unless the merge moved it into place.
class TempOutput {
public:
    // The file is created in the output's folder, named after the output with a leading dot, so
    // the final rename stays within one folder. Auto-removal is turned off so the name outlives
    // the QTemporaryFile, and the file stays empty for VACUUM INTO to fill.
    explicit TempOutput(const QString& output)
    {
        const QFileInfo out(output);
        QTemporaryFile f(QDir(out.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(out.fileName())));
        f.setAutoRemove(false);
        if (!f.open())
            throw db::DbError(QStringLiteral("Geçici dosya oluşturulamadı: %1").arg(f.errorString()));
        m_path = f.fileName();
    }
    // Unless moveTo succeeded, the file and its rollback journal are removed, so a failed or
    // cancelled merge leaves no partial output.
    ~TempOutput()
    {
        if (!m_kept) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral("-journal"));
        }
    }
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;
    const QString& path() const { return m_path; }
    // m_kept is set only after the rename succeeds; a failed rename becomes a DbError, which
    // mergeFiles reports, and the destructor then removes the temporary file.
    void moveTo(const QString& output)
    {
        std::error_code ec;
        std::filesystem::rename(m_path.toStdString(), output.toStdString(), ec);
        if (ec)
            throw db::DbError(QStringLiteral("%1: %2").arg(output, QString::fromStdString(ec.message())));
        m_kept = true;
    }

private:
    QString m_path;
    bool m_kept = false;
};

// One Merger serves one merge, on the merged file's connection with the second file attached as s;
// the maps it builds live in the temp schema of that connection.
class Merger {
public:
    Merger(Connection& c, Progress& progress, Messenger& messenger, const MergeOptions& options)
        : m_c(c), m_progress(progress), m_messenger(messenger), m_options(options)
    {
    }

    MergeResult result;

    // Persons and code tables come first because parcels and details remap through their maps, and
    // decedents come before heirs because heirs follow map_olu.
    void run()
    {
        persons();
        done(QStringLiteral("kisi"));
        m_messenger.info(personsDoneMessage());
        codes();
        done(QStringLiteral("kodlar"));
        parcels();
        done(QStringLiteral("parsel"));
        details();
        heirs();
        done(QStringLiteral("MIRASCILAR"));
        titleRecords();
        done(QStringLiteral("TAPU_GELEN"));
    }

    // There are 5 done() calls here in run, 5 in codes and 20 through detail() in details, which
    // makes 30.
    static constexpr int kSteps = 10 + 20; // the calls of done()

private:
    Connection& m_c;
    Progress& m_progress;
    Messenger& m_messenger;
    const MergeOptions& m_options;

    // A cancel throws out of the transaction to mergeFiles, which leaves the merge uncommitted;
    // the afterStep hook, when set, gets the step's name.
    void done(const QString& step)
    {
        m_progress.step();
        if (m_progress.cancelled())
            throw Cancelled{};
        if (m_options.afterStep)
            m_options.afterStep(step);
    }

    // Rows are summed per table name: the first carry adds an entry, and later carries into the
    // same table add to its count.
    void count(const QString& table, qint64 rows)
    {
        for (auto& c : result.carried)
            if (c.table == table) {
                c.rows += rows;
                return;
            }
        result.carried.push_back({table, rows});
    }

    // Looks the table up in the attached file's catalogue without regard to case.
    bool secondHas(const QString& table)
    {
        return m_c
            .scalar(QStringLiteral("SELECT COUNT(*) FROM s.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                    {table})
            .toLongLong() > 0;
    }

    static QStringList columnNames(Connection& c, const QString& schemaName, const QString& table)
    {
        QStringList out;
        c.forEach(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), {table, schemaName},
                  [&](db::Statement& st) { out << st.text(0); });
        return out;
    }

    // Columns of the merged table that the second project's table has too, in the merged order.
    QStringList commonColumns(const QString& table)
    {
        const QStringList second = columnNames(m_c, QStringLiteral("s"), table);
        QStringList out;
        // With main columns A, B, C and second columns c, A, the result is A, C.
        for (const QString& col : columnNames(m_c, QStringLiteral("main"), table))
            if (second.contains(col, Qt::CaseInsensitive))
                out << col;
        return out;
    }

    // The first number free for appended rows: above the table's highest key and above every key
    // the engine has ever given in it.
    qint64 baseId(const QString& table, const QString& key)
    {
        qint64 base = m_c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM main.%2").arg(quoted(key), quoted(table)))
                          .toLongLong();
        // sqlite_sequence exists only when some table uses AUTOINCREMENT. With MAX(ID) 40 and seq
        // 55, the base is 55, so appended rows start at 56 and never reuse a number the engine has
        // already given.
        if (m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).toLongLong())
            base = std::max(base, m_c.scalar(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM main.sqlite_sequence WHERE name = ?"),
                                             {table})
                                      .toLongLong());
        return base;
    }

    // The map is dropped and created again, so it always starts empty; old is the primary key,
    // which keeps one entry per old number.
    void makeMap(const QString& name)
    {
        m_c.execScript(QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 (old INTEGER PRIMARY KEY, new INTEGER);")
                           .arg(name));
    }

    // A reference column rewritten through a map; unmapped numbers become NULL.
    struct Remap {
        QString column;
        QString map;
    };

    // Describes one table to carry from the second file into the merged one.
    struct Carry {
        QString table;
        QString key;       // key column of the table, empty for keyless tables
        QString keyMap;    // the key's map (rows get its new numbers); empty: the merged file numbers them
        QString parentColumn; // the column through which a row belongs to a carried row (inner join)
        QString parentMap;
        std::vector<Remap> remaps;
        QString where; // condition on the second's row `x`
        std::vector<std::pair<QString, QString>> fixed; // column → expression over `x`
    };

    // INSERT … SELECT of the second's rows into the merged table, over the columns both have.
    qint64 carry(const Carry& c)
    {
        // A table missing from either file is skipped and counts 0 rows.
        if (!secondHas(c.table) || !m_c.hasTable(c.table))
            return 0;
        QStringList cols, exprs;
        QString from = QStringLiteral("s.%1 AS x").arg(quoted(c.table));
        // The parent join is an inner join, so a row whose parent was not mapped is not carried at
        // all.
        if (!c.parentMap.isEmpty())
            from += QStringLiteral(" JOIN temp.%1 AS p ON p.old = x.%2").arg(c.parentMap, quoted(c.parentColumn));
        // Also an inner join: only rows with a key in keyMap are carried, and for title records
        // that means only those absent from the merged file.
        if (!c.keyMap.isEmpty())
            from += QStringLiteral(" JOIN temp.%1 AS k ON k.old = x.%2").arg(c.keyMap, quoted(c.key));
        for (const QString& col : commonColumns(c.table)) {
            // A key column without a key map is left out of the insert, so the merged table
            // numbers those rows itself.
            const bool isKey = !c.key.isEmpty() && col.compare(c.key, Qt::CaseInsensitive) == 0;
            QString expr = QStringLiteral("x.%1").arg(quoted(col));
            if (isKey) {
                if (c.keyMap.isEmpty())
                    continue;
                expr = QStringLiteral("k.new");
            } else if (!c.parentMap.isEmpty() && col.compare(c.parentColumn, Qt::CaseInsensitive) == 0) {
                expr = QStringLiteral("p.new");
            } else {
                for (const Remap& r : c.remaps)
                    if (col.compare(r.column, Qt::CaseInsensitive) == 0)
                        expr = QStringLiteral("(SELECT new FROM temp.%1 WHERE old = x.%2)").arg(r.map, quoted(col));
                // A fixed expression overrides a remap of the same column because it is applied
                // last.
                for (const auto& [fcol, fexpr] : c.fixed)
                    if (col.compare(fcol, Qt::CaseInsensitive) == 0)
                        expr = fexpr;
            }
            cols << quoted(col);
            exprs << expr;
        }
        if (cols.isEmpty())
            return 0;
        QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4")
                          .arg(quoted(c.table), cols.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), from);
        if (!c.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + c.where;
        // Carrying in the second's order keeps the relative order of the rows, including the
        // numbers the engine gives when the key is left out.
        sql += c.key.isEmpty() ? QStringLiteral(" ORDER BY x.rowid") : QStringLiteral(" ORDER BY x.%1").arg(quoted(c.key));
        // The number of inserted rows, which is added to the per-table count.
        const qint64 n = m_c.execute(sql);
        count(c.table, n);
        return n;
    }

    // ---- persons -------------------------------------------------------------------------

    void persons()
    {
        // The four folded fields are joined with char(31), so "AB"+"C" and "A"+"BC" give different
        // keys.
        const QString key = QStringList{folded(QStringLiteral("AD")), folded(QStringLiteral("SOYAD")),
                                        folded(QStringLiteral("BABAAD")), folded(QStringLiteral("DOGUM_TRH"))}
                                .join(QStringLiteral(" || char(31) || "));
        const QString tc = folded(QStringLiteral("TC_KIMLIK_NO"));
        m_c.execScript(QStringLiteral("DROP TABLE IF EXISTS temp.kisi_m; DROP TABLE IF EXISTS temp.kisi_s;"));
        // A snapshot of the merged file's persons, indexed on (k, tc) for the match below.
        m_c.execute(QStringLiteral("CREATE TEMP TABLE kisi_m AS SELECT KISI_ID AS id, %1 AS k, %2 AS tc FROM main.KISI").arg(key, tc));
        m_c.execute(QStringLiteral("CREATE INDEX temp.kisi_m_k ON kisi_m (k, tc)"));
        m_c.execute(QStringLiteral("CREATE TEMP TABLE kisi_s AS SELECT KISI_ID AS id, %1 AS k, %2 AS tc FROM s.KISI").arg(key, tc));
        m_c.execute(QStringLiteral("CREATE INDEX temp.kisi_s_id ON kisi_s (id)"));
        makeMap(QStringLiteral("map_kisi"));
        // A person of the merged file with an identity number matches only the same number; one
        // without matches on the names and the birth date alone. The highest merged number wins.
        const QString match = QStringLiteral(
            "UPDATE temp.map_kisi SET new = (SELECT MAX(m.id) FROM temp.kisi_m m, temp.kisi_s p WHERE p.id = map_kisi.old "
            "AND m.k = p.k AND (m.tc = '' OR m.tc = p.tc))");
        // Every person of the second file enters the map with new NULL before the match fills what
        // it can.
        m_c.execute(QStringLiteral("INSERT INTO temp.map_kisi (old) SELECT id FROM temp.kisi_s"));
        // A second person with number X matches a merged person with the same names and an empty
        // number, but not one with the same names and number Y.
        m_c.execute(match);
        // Counted before the append, so only persons found in the first file are included.
        result.matchedPersons = m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.map_kisi WHERE new IS NOT NULL")).toLongLong();
        // The others are appended under new numbers, then every person is matched again over the
        // whole merged table, which numbers the appended ones.
        m_c.execScript(QStringLiteral("DROP TABLE IF EXISTS temp.kisi_new; CREATE TEMP TABLE kisi_new (old INTEGER PRIMARY KEY, new INTEGER);"));
        // The unmatched persons are numbered in old order from the base: with base 120 and
        // unmatched old numbers 3 and 7, they get 121 and 122.
        m_c.execute(QStringLiteral("INSERT INTO temp.kisi_new (old, new) SELECT old, ? + row_number() OVER (ORDER BY old) "
                                   "FROM temp.map_kisi WHERE new IS NULL"),
                    {baseId(QStringLiteral("KISI"), QStringLiteral("KISI_ID"))});
        // The inner join on kisi_new carries only the unmatched persons, under their planned
        // numbers.
        carry({QStringLiteral("KISI"), QStringLiteral("KISI_ID"), QStringLiteral("kisi_new"), {}, {}, {}, {}, {}});
        // The appended persons join the snapshot with their second-file keys, so the second match
        // below can find them and write their new numbers into map_kisi.
        m_c.execute(QStringLiteral("INSERT INTO temp.kisi_m (id, k, tc) SELECT n.new, p.k, p.tc FROM temp.kisi_new n "
                                   "JOIN temp.kisi_s p ON p.id = n.old"));
        m_c.execute(match);
    }

    // ---- code tables ---------------------------------------------------------------------

    // Rows of a code table matched on their name; the second's names the merged table lacks are
    // appended once each, with the given columns.
    void codeMap(const QString& table, const QString& map, const QStringList& appendColumns,
                 const std::vector<std::pair<QString, QString>>& fixed, const QString& preset = {})
    {
        // The map is made before the table check, so a missing table still leaves an empty map,
        // and remaps through it give NULL.
        makeMap(map);
        if (!secondHas(table))
            return;
        // Preset entries are written first; the INSERT OR IGNORE below keeps them, so KOD_PAY rows
        // 1 and 2 map to themselves.
        if (!preset.isEmpty())
            m_c.execute(preset);
        const QString name = folded(QStringLiteral("ADI"));
        m_c.execScript(QStringLiteral("DROP TABLE IF EXISTS temp.code_m; DROP TABLE IF EXISTS temp.code_new;"));
        m_c.execute(QStringLiteral("CREATE TEMP TABLE code_m AS SELECT ID AS id, %1 AS k FROM main.%2").arg(name, quoted(table)));
        m_c.execute(QStringLiteral("CREATE INDEX temp.code_m_k ON code_m (k)"));
        // Each second row maps to the highest merged ID with the same folded name, or to NULL when
        // no name matches.
        m_c.execute(QStringLiteral("INSERT OR IGNORE INTO temp.%1 (old, new) SELECT x.ID, (SELECT MAX(id) FROM temp.code_m WHERE k = %2) "
                                   "FROM s.%3 AS x")
                        .arg(map, folded(QStringLiteral("x.ADI")), quoted(table)));
        // One row per unmatched name, represented by its lowest second ID and numbered from the
        // base in that order. Unmatched "A" with IDs 4 and 9 and "B" with ID 6 become base+1 from
        // row 4 and base+2 from row 6.
        m_c.execute(QStringLiteral("CREATE TEMP TABLE code_new AS SELECT k, first, ? + row_number() OVER (ORDER BY first) AS new FROM "
                                   "(SELECT %1 AS k, MIN(x.ID) AS first FROM temp.%2 m JOIN s.%3 x ON x.ID = m.old "
                                   "WHERE m.new IS NULL GROUP BY 1)")
                        .arg(folded(QStringLiteral("x.ADI")), map, quoted(table)),
                    {baseId(table, QStringLiteral("ID"))});
        // ID always takes the new number; the append columns are used only when both files have
        // them, and the fixed expressions are always used.
        QStringList cols{QStringLiteral("ID")}, exprs{QStringLiteral("n.new")};
        const QStringList common = commonColumns(table);
        for (const QString& col : appendColumns)
            if (common.contains(col, Qt::CaseInsensitive)) {
                cols << quoted(col);
                exprs << QStringLiteral("x.%1").arg(quoted(col));
            }
        for (const auto& [col, expr] : fixed) {
            cols << quoted(col);
            exprs << expr;
        }
        // Each appended row's values come from its name's representative row in the second file.
        const qint64 n = m_c.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM temp.code_new n JOIN s.%1 x ON x.ID = n.first "
                                                    "ORDER BY n.new")
                                         .arg(quoted(table), cols.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", "))));
        count(table, n);
        // The remaining entries take the new numbers by name, so in the example both 4 and 9 point
        // to A's new row.
        m_c.execute(QStringLiteral("UPDATE temp.%1 SET new = (SELECT n.new FROM temp.code_new n, s.%2 x WHERE x.ID = %1.old AND n.k = %3) "
                                   "WHERE new IS NULL")
                        .arg(map, quoted(table), folded(QStringLiteral("x.ADI"))));
    }

    void codes()
    {
        codeMap(QStringLiteral("KOD_NITELIK"), QStringLiteral("map_nitelik"), {QStringLiteral("ADI")}, {});
        done(QStringLiteral("KOD_NITELIK"));
        // Localities go under the first settlement row; no locality of the first project is removed.
        codeMap(QStringLiteral("SOKAK_MEVKI"), QStringLiteral("map_mevki"), {QStringLiteral("ADI")},
                {{QStringLiteral("MAH_KOY_ID"), QStringLiteral("1")}});
        done(QStringLiteral("SOKAK_MEVKI"));
        // The whole share and the share of an inheritance joint ownership keep their fixed numbers.
        codeMap(QStringLiteral("KOD_PAY"), QStringLiteral("map_pay"), {QStringLiteral("ADI"), QStringLiteral("DEGER")}, {},
                QStringLiteral("INSERT INTO temp.map_pay (old, new) SELECT ID, ID FROM s.KOD_PAY WHERE ID IN (1, 2)"));
        done(QStringLiteral("KOD_PAY"));
        codeMap(QStringLiteral("KOD_YAKINLIK"), QStringLiteral("map_yakinlik"), {QStringLiteral("ADI")}, {});
        done(QStringLiteral("KOD_YAKINLIK"));
        // Unit values are compared exactly, without folding, and each value absent from the merged
        // file is added once; no map is kept for them.
        if (secondHas(QStringLiteral("KOD_BIRIMDEGER")))
            count(QStringLiteral("KOD_BIRIMDEGER"),
                  m_c.execute(QStringLiteral("INSERT INTO main.KOD_BIRIMDEGER (BIRIM_DEGER) SELECT DISTINCT x.BIRIM_DEGER FROM "
                                             "s.KOD_BIRIMDEGER x WHERE x.BIRIM_DEGER IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                                             "main.KOD_BIRIMDEGER m WHERE m.BIRIM_DEGER = x.BIRIM_DEGER) ORDER BY x.KOD")));
        // Document names are compared folded; only the first second-file row of each name is
        // added, and only when the merged file lacks that name.
        if (secondHas(QStringLiteral("KOD_BELGE")))
            count(QStringLiteral("KOD_BELGE"),
                  m_c.execute(QStringLiteral("INSERT INTO main.KOD_BELGE (ADI) SELECT x.ADI FROM s.KOD_BELGE x WHERE NOT EXISTS "
                                             "(SELECT 1 FROM main.KOD_BELGE m WHERE %1 = %2) AND x.ID = (SELECT MIN(y.ID) FROM "
                                             "s.KOD_BELGE y WHERE %3 = %2) ORDER BY x.ID")
                                  .arg(folded(QStringLiteral("m.ADI")), folded(QStringLiteral("x.ADI")), folded(QStringLiteral("y.ADI")))));
        done(QStringLiteral("KOD_BELGE"));
        // Experts enter through their mapped person numbers, once per person, skipping persons
        // already listed and keeping the order in which they first appear in the second file.
        if (secondHas(QStringLiteral("BILIRKISI")))
            count(QStringLiteral("BILIRKISI"),
                  m_c.execute(QStringLiteral("INSERT INTO main.BILIRKISI (KISI_ID) SELECT m.new FROM s.BILIRKISI b JOIN temp.map_kisi m "
                                             "ON m.old = b.KISI_ID WHERE m.new IS NOT NULL AND m.new NOT IN (SELECT KISI_ID FROM "
                                             "main.BILIRKISI WHERE KISI_ID IS NOT NULL) GROUP BY m.new ORDER BY MIN(b.ID)")));
        // Building kinds are the merged file's own; a building takes the kind of the same name.
        makeMap(QStringLiteral("map_fiyat"));
        // A building kind with no same-named kind in the merged file maps to NULL, so
        // BINA.BIRIM_F_ID becomes NULL for those buildings.
        if (secondHas(QStringLiteral("BIRIM_FIYAT")) && m_c.hasTable(QStringLiteral("BIRIM_FIYAT")))
            m_c.execute(QStringLiteral("INSERT INTO temp.map_fiyat (old, new) SELECT x.ID, (SELECT MAX(f.ID) FROM main.BIRIM_FIYAT f "
                                       "WHERE %1 = %2) FROM s.BIRIM_FIYAT x")
                            .arg(folded(QStringLiteral("f.NEVI")), folded(QStringLiteral("x.NEVI"))));
    }

    // ---- parcels and their rows ----------------------------------------------------------

    std::vector<Remap> personRemaps(const QStringList& columns)
    {
        // Remaps each given column through map_kisi.
        std::vector<Remap> out;
        for (const QString& c : columns)
            out.push_back({c, QStringLiteral("map_kisi")});
        return out;
    }

    void parcels()
    {
        makeMap(QStringLiteral("map_parsel"));
        // Every second parcel is appended under a new number; none is matched against the first
        // file's parcels.
        m_c.execute(QStringLiteral("INSERT INTO temp.map_parsel (old, new) SELECT ID, ? + row_number() OVER (ORDER BY ID) FROM s.PARSEL"),
                    {baseId(QStringLiteral("PARSEL"), QStringLiteral("ID"))});
        Carry c{QStringLiteral("PARSEL"), QStringLiteral("ID"), QStringLiteral("map_parsel"), {}, {}, {}, {}, {}};
        c.remaps = personRemaps({QStringLiteral("KAD_TEK1"), QStringLiteral("KAD_TEK2"), QStringLiteral("MUHTAR"),
                                 QStringLiteral("BKISI1"), QStringLiteral("BKISI2"), QStringLiteral("BKISI3"),
                                 QStringLiteral("KULLANICI")});
        c.remaps.push_back({QStringLiteral("NITELIK"), QStringLiteral("map_nitelik")});
        c.remaps.push_back({QStringLiteral("SOKAK_MEVKI"), QStringLiteral("map_mevki")});
        carry(c);
    }

    // Each detail row follows its parcel through map_parsel on PARSEL_ID; without a key map, the
    // merged file numbers its key.
    void detail(const QString& table, std::vector<Remap> remaps, const QString& key = QStringLiteral("ID"),
                const QString& keyMap = {})
    {
        Carry c{table, key, keyMap, QStringLiteral("PARSEL_ID"), QStringLiteral("map_parsel"), std::move(remaps), {}, {}};
        carry(c);
        done(table);
    }

    void details()
    {
        const Remap kisi{QStringLiteral("KISI_ID"), QStringLiteral("map_kisi")};
        const Remap pay{QStringLiteral("PAY"), QStringLiteral("map_pay")};
        // PARSEL_TUTANAK and KOMISYON_T get an empty key: every common column is copied and the
        // rows are ordered by rowid.
        detail(QStringLiteral("PARSEL_TUTANAK"), {}, {});
        detail(QStringLiteral("DAVA"), {});
        detail(QStringLiteral("EK_BELGELER"), {});
        detail(QStringLiteral("EMLAK_BEYANI"), {kisi});
        detail(QStringLiteral("HAKLAR"), {});
        detail(QStringLiteral("HIBE"), personRemaps({QStringLiteral("EDEN_KISI_ID"), QStringLiteral("ALAN_KISI_ID")}));
        detail(QStringLiteral("INTIKAL_ISTIRAK_BELGE"), {});
        detail(QStringLiteral("INTIKAL_MUSTEREK_BELGE"), {});
        detail(QStringLiteral("INTIKAL_TAKSIM_BELGE"), {});
        detail(QStringLiteral("ITIRAZ"), {kisi});
        detail(QStringLiteral("MALIK"), {kisi, pay, {QStringLiteral("VIST_PAY"), QStringLiteral("map_pay")}});
        // Decedent rows keep a map, through which their heirs follow them.
        makeMap(QStringLiteral("map_olu"));
        // Only decedents whose parcel was carried get a number, which the inner parcel join in
        // carry would enforce anyway.
        if (secondHas(QStringLiteral("OLU")))
            m_c.execute(QStringLiteral("INSERT INTO temp.map_olu (old, new) SELECT x.ID, ? + row_number() OVER (ORDER BY x.ID) "
                                       "FROM s.OLU x JOIN temp.map_parsel p ON p.old = x.PARSEL_ID"),
                        {baseId(QStringLiteral("OLU"), QStringLiteral("ID"))});
        // OLU takes the planned numbers from map_olu, so the heirs carried later point to these
        // exact rows.
        detail(QStringLiteral("OLU"), {kisi}, QStringLiteral("ID"), QStringLiteral("map_olu"));
        detail(QStringLiteral("BELGESIZ"), {kisi, pay});
        detail(QStringLiteral("REHINLER"), {kisi});
        detail(QStringLiteral("SATIS"), personRemaps({QStringLiteral("SATAN_KISI_ID"), QStringLiteral("ALAN_KISI_ID")}));
        detail(QStringLiteral("VERGILI"), {kisi});
        detail(QStringLiteral("TANIKLAR"), {});
        detail(QStringLiteral("TAPULU"), {kisi});
        detail(QStringLiteral("KOMISYON_T"), {}, {});
        detail(QStringLiteral("BINA"), {{QStringLiteral("BIRIM_F_ID"), QStringLiteral("map_fiyat")}});
    }

    void heirs()
    {
        // Heirs follow their decedent through map_olu on MURIS_ID, and their own IDs are left to
        // the merged file.
        Carry c{QStringLiteral("MIRASCILAR"), QStringLiteral("ID"), {}, QStringLiteral("MURIS_ID"), QStringLiteral("map_olu"), {}, {}, {}};
        c.remaps = {{QStringLiteral("KISI_ID"), QStringLiteral("map_kisi")}, {QStringLiteral("YAKINLIK"), QStringLiteral("map_yakinlik")}};
        carry(c);
    }

    // ---- title records -------------------------------------------------------------------

    void titleRecords()
    {
        if (!secondHas(QStringLiteral("TAPU_GELEN")))
            return;
        // A record is the same when its order number, volume, page and share are the same, taken
        // as one combination (an empty value equal to a missing one).
        auto tuple = [](const QString& a) {
            QStringList parts;
            for (const char* col : {"SIRA", "ZABIT_CILT", "ZABIT_SAHIFE", "HISSE"})
                parts << QStringLiteral("COALESCE(CAST(%1.%2 AS TEXT),'')").arg(a, QLatin1String(col));
            return parts.join(QStringLiteral(" || char(31) || "));
        };
        const QStringList secondCols = columnNames(m_c, QStringLiteral("s"), QStringLiteral("TAPU_GELEN"));
        // When any of these columns is missing from the second file, the whole merge stops with an
        // error.
        for (const char* col : {"SIRA", "ZABIT_CILT", "ZABIT_SAHIFE", "HISSE", "UYGULANDI"})
            if (!secondCols.contains(QLatin1String(col), Qt::CaseInsensitive))
                throw db::DbError(QStringLiteral("TAPU_GELEN.%1 ikinci dosyada yok.").arg(QLatin1String(col)));
        m_c.execScript(QStringLiteral("DROP TABLE IF EXISTS temp.tapu_s; DROP TABLE IF EXISTS temp.tapu_m;"));
        // The second's records, each with its combination key and whether it is marked applied.
        m_c.execute(QStringLiteral("CREATE TEMP TABLE tapu_s AS SELECT ID AS id, %1 AS k, COALESCE(UYGULANDI, 0) <> 0 AS applied "
                                   "FROM s.TAPU_GELEN x")
                        .arg(tuple(QStringLiteral("x"))));
        m_c.execute(QStringLiteral("CREATE INDEX temp.tapu_s_k ON tapu_s (k)"));
        // A merged record marked applied in the second file becomes applied here; the count goes
        // under its own name, "TAPU_GELEN (uygulandı)".
        const qint64 applied =
            m_c.execute(QStringLiteral("UPDATE main.TAPU_GELEN SET UYGULANDI = 1 WHERE COALESCE(UYGULANDI, 0) = 0 AND %1 IN "
                                       "(SELECT k FROM temp.tapu_s WHERE applied)")
                            .arg(tuple(QStringLiteral("TAPU_GELEN"))));
        if (applied)
            count(QStringLiteral("TAPU_GELEN (uygulandı)"), applied);
        // The merged file's combinations, taken after the applied update.
        m_c.execute(QStringLiteral("CREATE TEMP TABLE tapu_m AS SELECT DISTINCT %1 AS k FROM main.TAPU_GELEN").arg(tuple(QStringLiteral("TAPU_GELEN"))));
        m_c.execute(QStringLiteral("CREATE INDEX temp.tapu_m_k ON tapu_m (k)"));
        makeMap(QStringLiteral("map_tapu"));
        // Only second records whose combination is absent get numbers. The others are not carried,
        // and neither are their TAPU_HAKLAR and TAPU_REHINLER rows, which join through map_tapu.
        m_c.execute(QStringLiteral("INSERT INTO temp.map_tapu (old, new) SELECT id, ? + row_number() OVER (ORDER BY id) FROM temp.tapu_s "
                                   "WHERE k NOT IN (SELECT k FROM temp.tapu_m)"),
                    {baseId(QStringLiteral("TAPU_GELEN"), QStringLiteral("ID"))});
        carry({QStringLiteral("TAPU_GELEN"), QStringLiteral("ID"), QStringLiteral("map_tapu"), {}, {},
               {{QStringLiteral("KISI_ID"), QStringLiteral("map_kisi")}}, {}, {}});
        carry({QStringLiteral("TAPU_HAKLAR"), QStringLiteral("ID"), {}, QStringLiteral("TAPU_ID"), QStringLiteral("map_tapu"), {}, {}, {}});
        carry({QStringLiteral("TAPU_REHINLER"), QStringLiteral("ID"), {}, QStringLiteral("TAPU_ID"), QStringLiteral("map_tapu"),
               {{QStringLiteral("KISI_ID"), QStringLiteral("map_kisi")}}, {}, {}});
    }
};

// An existing file gives its canonical path; a missing file in an existing folder gives the
// canonical folder plus the name; otherwise the plain absolute path. This lets checkFiles compare
// an output that does not exist yet.
QString canonicalOrAbsolute(const QString& path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? fi.absoluteFilePath() : QDir(dir).filePath(fi.fileName());
}

// True when a declared table of the file has a column this version does not know.
bool isNewer(const QString& path)
{
    Connection c(path, Connection::Mode::ReadOnly);
    for (const QString& table : c.tableNames()) {
        // Tables the schema does not declare are ignored.
        const db::TableDef* def = db::schema::table(table);
        if (!def)
            continue;
        for (const db::ColumnInfo& col : c.columns(table))
            if (!def->column(col.name) && !kLegacyWorkColumns.contains(col.name, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

// A "no" to the overwrite question keeps the old backup and returns without an error; only a
// failed copy throws.
void copyBackup(const QString& input, Messenger& messenger)
{
    const QString target = backupPath(input);
    if (QFileInfo::exists(target)) {
        if (!messenger.ask(QStringLiteral("\"%1\" dosyası zaten var. Üzerine yazılsın mı?").arg(QDir::toNativeSeparators(target))))
            return;
        QFile::remove(target);
    }
    if (!QFile::copy(input, target))
        throw db::DbError(QStringLiteral("Yedek alınamadı: %1").arg(QDir::toNativeSeparators(target)));
}

} // namespace

QString proposedOutput(const QString& first)
{
    // The proposed output is "birles.tkdb" in the first file's folder.
    return QDir(QFileInfo(first).absolutePath()).filePath(QStringLiteral("birles.tkdb"));
}

QString backupPath(const QString& input)
{
    const QFileInfo fi(input);
    // completeBaseName drops only the last suffix, so "/p/proje.v2.tkdb" gives
    // "/p/proje.v2_ydk.tkdb".
    return QDir(fi.absolutePath()).filePath(fi.completeBaseName() + QStringLiteral("_ydk.tkdb"));
}

QString confirmQuestion(const QString& output)
{
    return QStringLiteral("Seçtiğiniz birinci dosya üzerine ikinci dosya eklenecektir.Dosyaların bulundukları yerde yedekleri "
                          "oluşturulur.\nBirlestirilmiş dosya \"%1\" olarak kaydedilir. Onaylıyor musunuz?")
        .arg(QDir::toNativeSeparators(output));
}

QString newerVersionMessage(const QString& file)
{
    return QStringLiteral("%1 bu sürümle birleştirilemez!!!").arg(QDir::toNativeSeparators(file));
}

QString checkFiles(const MergeOptions& options)
{
    // Returns the first refusal text, or an empty string when the files can be merged.
    for (const QString& f : {options.first, options.second})
        if (f.isEmpty() || !QFileInfo(f).isFile())
            return QStringLiteral("\"%1\" dosyası bulunamadı!!!").arg(QDir::toNativeSeparators(f));
    if (options.output.isEmpty())
        return QStringLiteral("Birleştirilmiş dosyanın adını veriniz!!!");
    const QString first = canonicalOrAbsolute(options.first);
    const QString second = canonicalOrAbsolute(options.second);
    const QString output = canonicalOrAbsolute(options.output);
    // Canonical paths catch the same file reached through a link or a relative path.
    if (first == second || output == first || output == second)
        return sameFileMessage();
    if (!QFileInfo(QFileInfo(options.output).absolutePath()).isDir())
        return QStringLiteral("\"%1\" klasörü bulunamadı!!!").arg(QDir::toNativeSeparators(QFileInfo(options.output).absolutePath()));
    return {};
}

MergeResult mergeFiles(const MergeOptions& options, Messenger& messenger, Progress& progress)
{
    MergeResult result;
    try {
        // The check is repeated here so that mergeFiles refuses such files when it is called on
        // its own.
        for (const QString& f : {options.first, options.second})
            if (isNewer(f)) {
                result.error = newerVersionMessage(f);
                return result;
            }
        // The range is one step for the copy, one for the preparation and one for each done()
        // call.
        ProgressScope scope(progress, QStringLiteral("Projeler birleştiriliyor..."), 2 + Merger::kSteps);
        TempOutput temp(options.output);
        {
            // The first file is opened read-only and closed at the end of this scope, before the
            // temporary file is opened for writing.
            Connection first(options.first, Connection::Mode::ReadOnly);
            first.execute(QStringLiteral("VACUUM INTO ?"), {temp.path()});
        }
        progress.step();
        {
            Connection merged(temp.path());
            // The copy of the first project is brought to the current schema before anything is added.
            RecordingMessenger quiet;
            NullProgress none;
            const db::PrepareResult prepared = db::ProjectPreparer(merged, quiet, none).prepare();
            if (!prepared.ok)
                throw db::DbError(prepared.error);
            progress.step();
            // The second file is attached read-only through a file URI, fully encoded so that
            // special characters in the path survive.
            QUrl uri = QUrl::fromLocalFile(QFileInfo(options.second).absoluteFilePath());
            uri.setQuery(QStringLiteral("mode=ro"));
            merged.execute(QStringLiteral("ATTACH DATABASE ? AS s"), {uri.toString(QUrl::FullyEncoded)});
            Merger merger(merged, progress, messenger, options);
            {
                // A throw from run leaves the transaction uncommitted, and TempOutput then removes
                // the file.
                db::Transaction tx(merged);
                merger.run();
                tx.commit();
            }
            // Detached before the connection closes at the end of the scope, and before the file
            // is moved.
            merged.execute(QStringLiteral("DETACH DATABASE s"));
            result.carried = std::move(merger.result.carried);
            result.matchedPersons = merger.result.matchedPersons;
        }
        // Moved only after the merged connection is closed.
        temp.moveTo(options.output);
        result.ok = true;
    } catch (const Cancelled&) {
        result.cancelled = true;
    } catch (const db::DbError& e) {
        result.error = e.message();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

MergeResult runMerge(const MergeOptions& options, Messenger& messenger, Progress& progress)
{
    MergeResult result;
    // No question is asked and nothing is copied when the paths are refused.
    if (const QString refusal = checkFiles(options); !refusal.isEmpty()) {
        messenger.error(refusal);
        result.error = refusal;
        return result;
    }
    // An input this version cannot read whole is refused before anything is asked or copied.
    for (const QString& f : {options.first, options.second}) {
        try {
            if (isNewer(f)) {
                messenger.error(newerVersionMessage(f));
                result.error = newerVersionMessage(f);
                return result;
            }
        } catch (const db::DbError& e) {
            messenger.error(failedMessage() + QLatin1Char('\n') + e.message());
            result.error = e.message();
            return result;
        }
    }
    if (!messenger.ask(confirmQuestion(options.output))) {
        messenger.info(cancelledMessage());
        result.cancelled = true;
        return result;
    }
    // The second file is backed up before the first; a failed copy stops the run before any
    // merging.
    if (options.backups) {
        try {
            copyBackup(options.second, messenger);
            copyBackup(options.first, messenger);
        } catch (const db::DbError& e) {
            messenger.error(failedMessage() + QLatin1Char('\n') + e.message());
            result.error = e.message();
            return result;
        }
    }
    result = mergeFiles(options, messenger, progress);
    if (result.ok)
        messenger.info(doneMessage());
    else if (result.cancelled)
        messenger.info(cancelledMessage());
    else if (result.error.endsWith(QStringLiteral("bu sürümle birleştirilemez!!!")))
        messenger.error(result.error);
    else
        messenger.error(failedMessage() + QLatin1Char('\n') + result.error);
    return result;
}

} // namespace orv::merge
