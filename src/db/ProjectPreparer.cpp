/*
 * Brings an opened project file to the present schema inside one transaction. prepare opens a
 * progress scope and a transaction. Run::execute then drops the views it rebuilds, creates missing
 * tables (copying template rows into three of them), applies the numbered upgrade steps,
 * re-creates the views, and calls the optional dataset and finishing callbacks. Each upgrade step
 * first tests the file's shape (a missing column, an integer or float type), so a file already in
 * the present shape passes it unchanged. The numbers of the steps that changed something, and any
 * notices, are handed back; a thrown error is reported through the messenger with the object
 * reached.
 */
#include "db/ProjectPreparer.h"

#include "common/AreaText.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "db/upgrade/TableRebuild.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QSet>

namespace orv::db {

namespace {

using schema::quoted;

// Views re-created on every open, whatever the file holds.
const QStringList kAlwaysRecreated = {QStringLiteral("vers"), QStringLiteral("vers2"), QStringLiteral("RPMALIK"),
                                      QStringLiteral("MALIKLISTE"), QStringLiteral("LISTE_BELGESIZ"),
                                      QStringLiteral("RPBORDRO1")};
// Views of older versions that nothing reads any more.
const QStringList kObsoleteViews = {QStringLiteral("RPTAPUTEK"), QStringLiteral("RPTAPU"), QStringLiteral("RPPARSEL")};
// Tables older files receive with the template's rows.
const QStringList kFromTemplate = {QStringLiteral("ASINMA_PAYI"), QStringLiteral("BINA"), QStringLiteral("BIRIM_FIYAT")};

// The step count handed to ProgressScope in prepare; each done() advances the bar by one.
constexpr int kProgressSteps = 12; // the calls of done() in a full run

// One preparation pass over one connection; it collects the notices to show and the numbers of the
// applied steps, both read by prepare only after a commit.
class Run {
public:
    Run(Connection& c, Progress& progress, const PrepareOptions& options)
        : m_c(c), m_progress(progress), m_options(options)
    {
    }

    QStringList messages;
    QStringList changes;

    // The order matters: views go before tables change, because their definitions read columns the
    // upgrade may add or retype. Dataset opening may set reached to the object it was at, so a
    // failure there names it; it is cleared afterwards, so later failures fall back to
    // firstObjectName().
    void execute(QString& reached)
    {
        dropViews();
        done(QStringLiteral("views dropped"));
        createMissingTables();
        done(QStringLiteral("tables"));
        upgrade();
        // The indexes on columns the upgrade has just added.
        schema::createTables(m_c);
        createViews();
        done(QStringLiteral("views"));
        if (m_options.openDatasets) {
            m_options.openDatasets(reached);
            done(QStringLiteral("datasets"));
        }
        reached.clear();
        // Undocumented-acquisition rows without a person are left-overs of deleted persons.
        m_c.execute(QStringLiteral("DELETE FROM BELGESIZ WHERE KISI_ID IS NULL OR KISI_ID = 0"));
        done(QStringLiteral("belgesiz"));
        if (m_options.finishing) {
            m_options.finishing(m_c);
            done(QStringLiteral("finishing"));
        }
    }

private:
    // Advances the bar and then tells the optional observer which step ended.
    void done(const QString& step)
    {
        m_progress.step();
        if (m_options.afterStep)
            m_options.afterStep(step);
    }

    // Steps are recorded as text numbers, e.g. "18" after PARSEL.TAPULU was added.
    void changed(int step) { changes << QString::number(step); }

    // ---- views ---------------------------------------------------------------------------

    void dropViews()
    {
        // The views re-created on every open are dropped first and created again only after the
        // tables have their present shape, since their definitions read the newest columns.
        for (const QString& v : kAlwaysRecreated + kObsoleteViews)
            if (const auto stored = m_c.findView(v))
                m_c.execScript(QStringLiteral("DROP VIEW %1").arg(quoted(*stored)));
    }

    // The two list views LISTE_BELGESIZ2 and LISTE_MALIK2, like the template's stored queries, are
    // created only when the file lacks them.
    void createViews()
    {
        // A view outside kAlwaysRecreated is only created when missing, so a file's own stored
        // definition of it is kept.
        for (const ViewDef& v : schema::views()) {
            const bool always = kAlwaysRecreated.contains(v.name, Qt::CaseInsensitive);
            if (always || !m_c.hasView(v.name))
                schema::recreateView(m_c, v.name);
        }
    }

    // ---- tables --------------------------------------------------------------------------

    void createMissingTables()
    {
        // Checked before createTables, which would otherwise create these tables empty and hide
        // that they were missing.
        QStringList fromTemplate;
        for (const QString& t : kFromTemplate)
            if (!m_c.hasTable(t))
                fromTemplate << t;
        // Every declared table a file lacks, with the indexes of the declaration.
        schema::createTables(m_c);
        if (!fromTemplate.isEmpty())
            copyFromTemplate(fromTemplate);
    }

    void copyFromTemplate(const QStringList& tables)
    {
        // The scratch directory is declared before the template connection, so the connection
        // closes before a written throw-away template is deleted.
        QString path = m_options.templatePath.isEmpty() ? project::templatePath() : m_options.templatePath;
        // Without the template of the program folder the same rows come from the declaration and
        // the seed rows, written into a throw-away template.
        QTemporaryDir scratch;
        if (!QFileInfo::exists(path)) {
            path = scratch.filePath(QStringLiteral("Tesis.tkdb"));
            project::writeTemplate(path);
        }
        Connection tpl(path, Connection::Mode::ReadOnly);
        for (const QString& t : tables) {
            // A table the template lacks is skipped.
            const auto source = tpl.findTable(t);
            if (!source)
                continue;
            QStringList cols;
            // Only the columns both files share are copied; an older target without some template
            // column still receives the rest.
            for (const auto& col : tpl.columns(*source))
                if (m_c.columnExists(t, col.name))
                    cols << quoted(col.name);
            if (cols.isEmpty())
                continue;
            QStringList params;
            // Positional parameters ?1..?n match the column order of the SELECT, e.g. three shared
            // columns give "?1, ?2, ?3".
            for (int i = 1; i <= cols.size(); ++i)
                params << QStringLiteral("?%1").arg(i);
            // Both statements are prepared once per table; reset after each exec lets the insert
            // be reused for every template row.
            Statement insert(m_c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(t), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
            Statement select(tpl, QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoted(*source)));
            while (select.step()) {
                for (int i = 0; i < cols.size(); ++i)
                    insert.bind(i + 1, select.value(i));
                insert.exec();
                insert.reset();
            }
        }
    }

    // ---- column helpers ------------------------------------------------------------------

    bool has(const QString& table, const QString& column) const { return m_c.columnExists(table, column); }
    bool isInteger(const QString& table, const QString& column) const { return m_c.columnIsInteger(table, column); }
    bool isFloat(const QString& table, const QString& column) const { return m_c.columnIsFloat(table, column); }

    // The declaration's type of the column, so an upgraded file ends like a new one; the type the
    // upgrade names where the declaration has none (MEMO is declared as its synonym LONGTEXT).
    static QString typeFor(const QString& table, const QString& column, const QString& named)
    {
        // For example, NEDENI named "MEMO" takes the declared type when TAPU_GELEN declares it,
        // and "LONGTEXT" otherwise.
        if (const TableDef* t = schema::table(table))
            if (const ColumnDef* c = t->column(column))
                return c->declType;
        return named.compare(QLatin1String("MEMO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LONGTEXT") : named;
    }

    // Adds the column when the table lacks it; true when it was added.
    bool addColumn(const QString& table, const QString& column, const QString& named)
    {
        if (has(table, column))
            return false;
        // The table's stored spelling is used when the file has it, else the name as given.
        const QString stored = m_c.findTable(table).value_or(table);
        const QString type = typeFor(table, column, named);
        m_c.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoted(stored), quoted(column), type));
        // A yes/no field of the old engine is never empty: the rows already there read "no".
        if (type.compare(QLatin1String("LOGICAL"), Qt::CaseInsensitive) == 0)
            m_c.execute(QStringLiteral("UPDATE %1 SET %2 = 0").arg(quoted(stored), quoted(column)));
        return true;
    }

    // Gives the listed columns (those the table has, with another type) new declared types by
    // rebuilding the table.
    void retypeEach(const QString& table, const QList<QPair<QString, QString>>& columns)
    {
        upgrade::RebuildChange change;
        // Only columns the table has and whose stored type differs are collected, keyed
        // upper-case; all of them go through a single rebuild, and nothing happens when none
        // differ.
        for (const auto& [col, named] : columns) {
            const auto info = m_c.column(table, col);
            const QString type = typeFor(table, col, named);
            if (info && info->declType.compare(type, Qt::CaseInsensitive) != 0)
                change.newTypes.insert(col.toUpper(), type);
        }
        if (!change.newTypes.isEmpty())
            upgrade::rebuildTable(m_c, table, change);
    }

    // Applies one named type to each listed column.
    void retype(const QString& table, const QStringList& columns, const QString& named)
    {
        QList<QPair<QString, QString>> list;
        for (const QString& col : columns)
            list.append({col, named});
        retypeEach(table, list);
    }

    // ---- the upgrade steps ---------------------------------------------------------------

    void upgrade()
    {
        const QString text50 = QStringLiteral("TEXT(50)");
        // The register columns retyped to text together on TAPULU and TAPU_GELEN once SIRA is
        // found to be an integer.
        const QStringList registerCols = {QStringLiteral("SIRA"),         QStringLiteral("ZABIT_CILT"),
                                          QStringLiteral("ZABIT_SAHIFE"), QStringLiteral("CALISMA_CILT"),
                                          QStringLiteral("CALISMA_SAHIFE"), QStringLiteral("KAYITMIKTARI")};

        // 1: MALIKLISTE is re-created with the other views at the end.
        if (addColumn(QStringLiteral("KUTUK_B"), QStringLiteral("KISI_ID"), QStringLiteral("INTEGER")))
            changed(2);
        // Existing acquisitions get a share of 1 instead of staying empty.
        if (addColumn(QStringLiteral("BELGESIZ"), QStringLiteral("PAY"), QStringLiteral("INTEGER"))) {
            m_c.execute(QStringLiteral("UPDATE BELGESIZ SET PAY = 1"));
            changed(3);
        }
        if (isInteger(QStringLiteral("VERGILI"), QStringLiteral("TAHRIR_SIRA_NO"))) {
            retype(QStringLiteral("VERGILI"), {QStringLiteral("TAHRIR_SIRA_NO")}, text50);
            changed(4);
        }
        if (isInteger(QStringLiteral("TAPULU"), QStringLiteral("SIRA"))) {
            retype(QStringLiteral("TAPULU"), registerCols, text50);
            changed(5);
        }
        if (addColumn(QStringLiteral("TAPU_GELEN"), QStringLiteral("NEDENI"), QStringLiteral("MEMO")))
            changed(6);
        done(QStringLiteral("6"));

        // The call comes before "|| added" so the second column is still added when the first one
        // already was.
        bool added = addColumn(QStringLiteral("YERLESIM"), QStringLiteral("SEMT"), QStringLiteral("CHAR(100)"));
        added = addColumn(QStringLiteral("YERLESIM"), QStringLiteral("MAH"), QStringLiteral("CHAR(100)")) || added;
        if (added)
            changed(7);
        // TESCIL1 marks the whole group; when it is missing, all four columns are tried, and
        // addColumn skips any already present.
        if (!has(QStringLiteral("KAD_SBT"), QStringLiteral("TESCIL1"))) {
            for (const char* col : {"TESCIL1", "TESCIL2", "TESCIL3"})
                addColumn(QStringLiteral("KAD_SBT"), QString::fromLatin1(col), QStringLiteral("CHAR(100)"));
            addColumn(QStringLiteral("KAD_SBT"), QStringLiteral("ELEKTRONIK"), QStringLiteral("CHAR(1)"));
            changed(8);
        }
        if (!has(QStringLiteral("KAD_SBT"), QStringLiteral("OKUYAN1"))) {
            for (const char* col : {"OKUYAN1", "OKUYAN2", "OKUYAN3"})
                addColumn(QStringLiteral("KAD_SBT"), QString::fromLatin1(col), QStringLiteral("CHAR(100)"));
            changed(9);
        }
        if (addColumn(QStringLiteral("TAPU_GELEN"), QStringLiteral("HISSE"), QStringLiteral("CHAR(30)")))
            changed(10);
        if (isInteger(QStringLiteral("TAPU_GELEN"), QStringLiteral("SIRA"))) {
            retype(QStringLiteral("TAPU_GELEN"), registerCols, text50);
            changed(11);
        }
        done(QStringLiteral("11"));

        // SHB.SHB alone decides, and ASKI.SHB is retyped together with it.
        if (!m_c.columnIsMemo(QStringLiteral("SHB"), QStringLiteral("SHB"))) {
            retype(QStringLiteral("SHB"), {QStringLiteral("SHB")}, QStringLiteral("MEMO"));
            retype(QStringLiteral("ASKI"), {QStringLiteral("SHB")}, QStringLiteral("MEMO"));
            changed(12);
        }
        // An integer Ha means the old layout, so Ha, m and dm are retyped in one rebuild of ASKI.
        if (isInteger(QStringLiteral("ASKI"), QStringLiteral("Ha"))) {
            retypeEach(QStringLiteral("ASKI"), {{QStringLiteral("Ha"), QStringLiteral("TEXT(6)")},
                                               {QStringLiteral("m"), QStringLiteral("TEXT(4)")},
                                               {QStringLiteral("dm"), QStringLiteral("TEXT(2)")}});
            changed(13);
        }
        if (isFloat(QStringLiteral("ASKI"), QStringLiteral("HARCA_ESAS_DEGER"))) {
            retypeEach(QStringLiteral("ASKI"), {{QStringLiteral("HARCA_ESAS_DEGER"), QStringLiteral("TEXT(12)")},
                                               {QStringLiteral("HARC_ORANI"), QStringLiteral("TEXT(10)")},
                                               {QStringLiteral("TUTAR"), QStringLiteral("TEXT(16)")}});
            changed(14);
        }
        // 15, 16: the posting tables are rebuilt by their builders, so their old rows go.
        for (const auto& [table, step] : {std::pair{QStringLiteral("ASKI"), 15}, std::pair{QStringLiteral("ASKI_ORMAN"), 16}}) {
            // VISTPAY marks the step; all posting rows are deleted as well as the two columns
            // added.
            if (!has(table, QStringLiteral("VISTPAY"))) {
                addColumn(table, QStringLiteral("VISTPAY"), QStringLiteral("TEXT(24)"));
                addColumn(table, QStringLiteral("ISTGRUBU"), QStringLiteral("INTEGER"));
                m_c.execute(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
                changed(step);
            }
        }
        {
            QList<QPair<QString, QString>> cols;
            // Each ASKI_ORMAN column is tested on its own, so only those still stored as floats
            // are rebuilt.
            for (const auto& [col, named] : {std::pair{"TUTAR", "TEXT(16)"}, std::pair{"HARC_ORANI", "TEXT(10)"},
                                             std::pair{"HARCA_ESAS_DEGER", "TEXT(12)"}})
                if (isFloat(QStringLiteral("ASKI_ORMAN"), QString::fromLatin1(col)))
                    cols.append({QString::fromLatin1(col), QString::fromLatin1(named)});
            if (!cols.isEmpty()) {
                retypeEach(QStringLiteral("ASKI_ORMAN"), cols);
                changed(17);
            }
        }
        done(QStringLiteral("17"));

        const QString parsel = QStringLiteral("PARSEL");
        if (addColumn(parsel, QStringLiteral("TAPULU"), QStringLiteral("LOGICAL"))) {
            // Rows whose HARC_ORANI is 5.4 or 9 read yes; all others keep the 0 that addColumn
            // wrote.
            m_c.execute(QStringLiteral("UPDATE PARSEL SET TAPULU = 1 WHERE HARC_ORANI = 5.4 OR HARC_ORANI = 9"));
            changed(18);
        }
        if (addColumn(parsel, QStringLiteral("KULLANICI"), QStringLiteral("INTEGER")))
            changed(19);
        if (addColumn(parsel, QStringLiteral("TESCIL_TRH"), QStringLiteral("DATETIME")))
            changed(20);
        if (addColumn(parsel, QStringLiteral("KURU"), QStringLiteral("LOGICAL"))) {
            // A NULL BELGESIZ_KURU fails the comparison, so those rows keep 0.
            m_c.execute(QStringLiteral("UPDATE PARSEL SET KURU = 1 WHERE BELGESIZ_KURU <> 0"));
            changed(21);
        }
        if (addColumn(parsel, QStringLiteral("SENETSIZLST"), QStringLiteral("LOGICAL"))) {
            // Every existing parcel starts listed.
            m_c.execute(QStringLiteral("UPDATE PARSEL SET SENETSIZLST = 1"));
            changed(22);
        }
        done(QStringLiteral("22"));

        const QList<QPair<QString, QString>> areaCols = {{QStringLiteral("Ha"), QStringLiteral("TEXT(6)")},
                                                         {QStringLiteral("m"), QStringLiteral("TEXT(4)")},
                                                         {QStringLiteral("dm"), QStringLiteral("TEXT(2)")}};
        // On the open that retypes the area parts they are zero-filled, and rewriteAreaTexts is
        // not called; on later opens it runs every time.
        if (isInteger(parsel, QStringLiteral("Ha"))) {
            retypeEach(parsel, areaCols);
            retypeEach(QStringLiteral("PARSEL_GEO"), areaCols);
            zeroFillAreaParts();
            changed(23);
        } else {
            rewriteAreaTexts();
        }
        done(QStringLiteral("23"));

        if (isInteger(QStringLiteral("EK_BELGELER"), QStringLiteral("SAYISI"))) {
            retype(QStringLiteral("EK_BELGELER"), {QStringLiteral("SAYISI")}, QStringLiteral("TEXT(20)"));
            changed(24);
        }
        // Only persons with an OLU row are written; all others keep an empty date.
        if (addColumn(QStringLiteral("KISI"), QStringLiteral("OLM_TRH"), QStringLiteral("DATETIME"))) {
            // Each decedent's date of death; with several OLU rows the last one entered counts.
            m_c.execute(QStringLiteral(
                "UPDATE KISI SET OLM_TRH = (SELECT O.OLUM_TRH FROM OLU O WHERE O.KISI_ID = KISI.KISI_ID"
                " ORDER BY O.rowid DESC LIMIT 1) WHERE KISI_ID IN (SELECT KISI_ID FROM OLU)"));
            changed(25);
        }
        for (const auto& [table, step] : {std::pair{QStringLiteral("KUTUK_B"), 26}, std::pair{QStringLiteral("K_KUTUK"), 27}}) {
            bool any = false;
            // Rows already present read "KADASTRO" as their acquisition; SOKAK is added in either
            // case.
            if (addColumn(table, QStringLiteral("EDINIM"), QStringLiteral("TEXT(150)"))) {
                m_c.execute(QStringLiteral("UPDATE %1 SET EDINIM = ?1").arg(quoted(table)), {QStringLiteral("KADASTRO")});
                any = true;
            }
            any = addColumn(table, QStringLiteral("SOKAK"), QStringLiteral("TEXT(150)")) || any;
            if (any)
                changed(step);
        }
        // The ISTILK/ISTSON type differs per table: text on MALIK_B, integer on MALIK_K.
        upgradeOwnerPages(QStringLiteral("MALIK_B"), QStringLiteral("CHAR(10)"), 28);
        upgradeOwnerPages(QStringLiteral("MALIK_K"), QStringLiteral("INTEGER"), 29);
        done(QStringLiteral("29"));

        // 30: LISTE_BELGESIZ is re-created with the other views at the end.
        if (addColumn(QStringLiteral("KOD_NITELIK"), QStringLiteral("BIRIM_DEGER"), QStringLiteral("DOUBLE")))
            changed(31);
        // Groups are numbered only on the open that adds ISTGRUBU, so later edits to the groups
        // are left as they are.
        if (addColumn(QStringLiteral("MALIK"), QStringLiteral("ISTGRUBU"), QStringLiteral("INTEGER"))) {
            numberInheritanceGroups();
            changed(32);
        }
        if (addColumn(QStringLiteral("KOMISYON_T"), QStringLiteral("KOMRTF"), QStringLiteral("MEMO")))
            changed(33);
        // Exactly three rows marks an old code list; any other count leaves KOD_EDINIM alone.
        if (m_c.scalar(QStringLiteral("SELECT count(*) FROM KOD_EDINIM")).toLongLong() == 3) {
            // A row already holding one of these ids keeps its text.
            Statement ins(m_c, QStringLiteral("INSERT OR IGNORE INTO KOD_EDINIM (ID, ADI) VALUES (?1, ?2)"));
            const std::pair<int, const char*> rows[] = {
                {3, "HİBE"}, {5, "İNTİKAL-İŞTİRAK"}, {6, "İNTİKAL-MÜŞTEREK"}, {7, "İNTİKAL-TAKSİM"}, {8, "DİĞER"}};
            for (const auto& [id, name] : rows) {
                ins.bindInt64(1, id).bindText(2, QString::fromUtf8(name));
                ins.exec();
                ins.reset();
            }
            changed(34);
        }
        done(QStringLiteral("34"));
    }

    void upgradeOwnerPages(const QString& table, const QString& firstLastType, int step)
    {
        bool any = false;
        // A table without ID is rebuilt with an automatic key before the other columns are added.
        if (!has(table, QStringLiteral("ID"))) {
            upgrade::RebuildChange change;
            change.addAutoKey = QStringLiteral("ID");
            upgrade::rebuildTable(m_c, table, change);
            any = true;
        }
        const std::pair<const char*, QString> cols[] = {
            {"YAKINLIK", QStringLiteral("CHAR(10)")}, {"MALIK", QStringLiteral("CHAR(250)")},
            {"EDN_TRH", QStringLiteral("CHAR(10)")},  {"ISTGRUBU", QStringLiteral("INTEGER")},
            {"ISTPAY", QStringLiteral("CHAR(30)")},   {"ISTILK", firstLastType},
            {"ISTSON", firstLastType}};
        for (const auto& [col, named] : cols)
            any = addColumn(table, QString::fromLatin1(col), named) || any;
        if (any)
            changed(step);
    }

    // Old files kept the area parts as numbers: 12, 5, 3 become "-12-", "0005", "03".
    void zeroFillAreaParts()
    {
        Statement update(m_c, QStringLiteral("UPDATE PARSEL SET Ha = ?1, m = ?2, dm = ?3 WHERE rowid = ?4"));
        m_c.forEach(QStringLiteral("SELECT rowid, Ha, m, dm, YUZOLCUM FROM PARSEL ORDER BY rowid"), {}, [&](Statement& st) {
            QVariant ha, m, dm;
            // A stored area of exactly 0 sets all three parts to NULL; a NULL area still gets
            // formatted parts.
            const bool zeroArea = !st.isNull(4) && st.real(4) == 0.0;
            if (!zeroArea) {
                const qint64 h = st.value(1).toLongLong();
                const qint64 mm = st.value(2).toLongLong();
                const qint64 d = st.value(3).toLongLong();
                ha = h == 0 ? QStringLiteral("-") : QStringLiteral("-%1-").arg(h);
                const QString ms = QString::number(mm);
                // m is zero-padded to four digits, e.g. 5 gives "0005", 123 gives "0123" and 0
                // gives "0000"; dm pads to two and Ha 0 gives "-".
                m = mm == 0 ? QStringLiteral("0000")
                    : mm < 10 ? QStringLiteral("000") + ms
                    : mm < 100 ? QStringLiteral("00") + ms
                    : mm < 1000 ? QStringLiteral("0") + ms
                                : ms;
                const QString ds = QString::number(d);
                dm = d == 0 ? QStringLiteral("00") : d < 10 ? QStringLiteral("0") + ds : ds;
            }
            update.bindAll({ha, m, dm, st.int64(0)});
            update.exec();
            update.reset();
        });
    }

    // Every open: the area texts follow the area. Only rows whose texts differ are written.
    void rewriteAreaTexts()
    {
        Statement update(m_c, QStringLiteral("UPDATE PARSEL SET Ha = ?1, m = ?2, dm = ?3 WHERE rowid = ?4"));
        // Parcels with no area are not touched.
        m_c.forEach(QStringLiteral("SELECT rowid, YUZOLCUM, Ha, m, dm FROM PARSEL WHERE YUZOLCUM IS NOT NULL"), {},
                    [&](Statement& st) {
                        const area::AreaTexts t = area::areaTexts(st.real(1));
                        const QString& ha = t.ha;
                        const QString& m = t.m;
                        const QString& dm = t.dm;
                        // A null wanted text matches only a NULL column; any other text must equal
                        // the stored text exactly.
                        auto same = [&](int col, const QString& want) {
                            return want.isNull() ? st.isNull(col) : (!st.isNull(col) && st.text(col) == want);
                        };
                        if (same(2, ha) && same(3, m) && same(4, dm))
                            return;
                        update.bind(1, ha.isNull() ? QVariant() : QVariant(ha));
                        update.bind(2, m.isNull() ? QVariant() : QVariant(m));
                        update.bind(3, dm.isNull() ? QVariant() : QVariant(dm));
                        update.bindInt64(4, st.int64(0));
                        update.exec();
                        update.reset();
                    });
    }

    // Inheritance joint-ownership groups get numbers 1, 2, … within each parcel, in the order in
    // which their first owner row was entered.
    void numberInheritanceGroups()
    {
        struct Pair {
            qint64 parcel;
            QVariant share;
        };
        std::vector<Pair> pairs;
        // One row per (parcel, share) group, ordered by parcel and then by the lowest owner ID of
        // the group.
        m_c.forEach(QStringLiteral("SELECT PARSEL_ID, VIST_PAY FROM MALIK WHERE PAY = 2 AND PARSEL_ID IS NOT NULL"
                                   " GROUP BY PARSEL_ID, PAY, VIST_PAY ORDER BY PARSEL_ID, min(ID)"),
                    {}, [&](Statement& st) { pairs.push_back({st.int64(0), st.value(1)}); });
        if (pairs.empty())
            return;
        // Only the rows of the group itself: owner rows with another share keep an empty group.
        Statement update(m_c, QStringLiteral("UPDATE MALIK SET ISTGRUBU = ?1 WHERE PARSEL_ID = ?2 AND PAY = 2 AND VIST_PAY IS ?3"));
        qint64 counter = 1;
        for (size_t i = 0; i < pairs.size(); ++i) {
            // The counter restarts at each new parcel. For example, parcel 7 with groups first
            // entered at IDs 4 ("1/3") and 10 ("1/2") numbers them 1 and 2, and parcel 8 starts
            // again at 1.
            if (i > 0 && pairs[i].parcel != pairs[i - 1].parcel)
                counter = 1;
            update.bindInt64(1, counter).bindInt64(2, pairs[i].parcel).bind(3, pairs[i].share);
            update.exec();
            update.reset();
            ++counter;
        }
        // Shown only after the whole preparation commits.
        messages << QStringLiteral("Veraseten İştirak Olan Hisselerde Gruplama İşlemi Yapıldı Lütfen Kontrol Ediniz!!!");
    }

    Connection& m_c;
    Progress& m_progress;
    const PrepareOptions& m_options;
};

} // namespace

ProjectPreparer::ProjectPreparer(Connection& connection, Messenger& messenger, Progress& progress)
    : m_conn(connection), m_messenger(messenger), m_progress(progress)
{
}

// For example, object "PARSEL" and error "no such column" give "PARSEL: no such column".
QString ProjectPreparer::failureMessage(const QString& object, const QString& error)
{
    return QStringLiteral("%1: %2").arg(object, error);
}

PrepareResult ProjectPreparer::prepare(const PrepareOptions& options)
{
    PrepareResult result;
    QString reached;
    Run run(m_conn, m_progress, options);
    try {
        ProgressScope scope(m_progress, QStringLiteral("Proje hazırlanıyor"), kProgressSteps);
        // commit is reached only after every step has returned; an exception skips it, and the
        // result carries the error.
        Transaction tx(m_conn);
        run.execute(reached);
        tx.commit();
    } catch (const DbError& e) {
        // Without an object reached, the failure is attributed to firstObjectName().
        result.failedObject = reached.isEmpty() ? firstObjectName() : reached;
        result.error = e.message();
    } catch (const std::exception& e) {
        result.failedObject = reached.isEmpty() ? firstObjectName() : reached;
        result.error = QString::fromLocal8Bit(e.what());
    }
    // On failure, neither the notices nor the change list are passed on.
    if (!result.error.isNull()) {
        m_messenger.error(failureMessage(result.failedObject, result.error));
        return result;
    }
    result.ok = true;
    result.changes = run.changes;
    for (const QString& m : run.messages)
        m_messenger.info(m);
    return result;
}

PrepareResult ProjectPreparer::prepareFile(const QString& path, Messenger& messenger, Progress& progress,
                                           const PrepareOptions& options)
{
    Connection c;
    try {
        // An open failure is reported the same way as a failure during preparation, with
        // firstObjectName() as the object.
        c.open(path, Connection::Mode::ReadWrite);
    } catch (const DbError& e) {
        PrepareResult r;
        r.failedObject = firstObjectName();
        r.error = e.message();
        messenger.error(failureMessage(r.failedObject, r.error));
        return r;
    }
    // The local connection lives until prepare returns.
    return ProjectPreparer(c, messenger, progress).prepare(options);
}

} // namespace orv::db
