// Preparing a project file on open: old shapes upgraded, data repaired, views re-created, all in
// one transaction. The old-shape files are built here from the declaration (every column an
// upgrade step adds left out) with the old column types written in.
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectPreparer.h"
#include "sample/SampleGenerator.h"
#include "db/Schema.h"
#include "db/Template.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;
using orv::RecordingMessenger;

namespace {

// The table as an older version created it: without the columns later steps add, and with the
// given columns in their old types.
void createOld(Connection& c, const QString& table, const QMap<QString, QString>& oldTypes = {})
{
    // An unknown table name fails the test here. Because ASSERT_NE only returns from this void
    // helper, makeOldProject goes on with the next table.
    const TableDef* t = schema::table(table);
    ASSERT_NE(t, nullptr) << table.toStdString();
    // The helper works on a copy so that writing the old types in leaves the shared declaration
    // with its present types for later tests and for schema::compare.
    TableDef old = *t;
    for (ColumnDef& col : old.columns)
        if (oldTypes.contains(col.name))
            col.declType = oldTypes.value(col.name);
    c.execScript(old.createSql(0));
}

// A project as the oldest version left it: every table in its first shape, no view.
QString makeOldProject(const QString& path, const QMap<QString, QMap<QString, QString>>& oldTypes = {},
                       const QStringList& absent = {})
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    Transaction tx(c);
    // Tables named in absent are not created at all. This lets a test check how preparation
    // supplies a whole missing table, such as the template tables.
    for (const TableDef& t : schema::tables())
        if (!absent.contains(t.name))
            createOld(c, t.name, oldTypes.value(t.name));
    // Commits all tables at once, so the old file exists either whole or not at all before any
    // data is inserted.
    tx.commit();
    return path;
}

// Builds the present schema directly. A prepare run on this file is expected to find nothing to
// upgrade or repair.
QString makeFreshProject(const QString& path)
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    schema::createSchema(c);
    return path;
}

// Schema text and every row of every table: what "unchanged in content" compares.
QString dump(const QString& path)
{
    // Opens read-only so that taking the snapshot cannot itself change the file being compared.
    Connection c(path, Connection::Mode::ReadOnly);
    QStringList out;
    // Ordering sqlite_master by type and name makes the text independent of the order in which
    // objects were created. Indexes and views count as well as tables, so a lost or re-created
    // index also changes the dump.
    c.forEach(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"), {}, [&](Statement& st) {
        out << st.text(0) + QLatin1Char(' ') + st.text(1) + QLatin1Char(' ') + st.text(2);
    });
    // Each value goes through toString, so integer 12 and text '12' print alike. Type changes are
    // therefore checked separately with typeof and declType, not through dump.
    for (const QString& t : c.tableNames()) {
        Statement st(c, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(schema::quoted(t)));
        while (st.step()) {
            QStringList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << (st.isNull(i) ? QStringLiteral("∅") : st.value(i).toString());
            out << t + QLatin1Char(':') + row.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// Hashes the raw bytes. Equal hashes show that not even the page layout was touched, which dump
// alone cannot show. A file that cannot be opened yields an empty array, so two unreadable files
// compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Keeps the result and every message of one run together, so a test can check both after the call.
struct Prepared {
    PrepareResult result;
    RecordingMessenger messenger;
};

// Runs the file-level entry point with a progress sink that ignores updates. Default options add
// no failure hooks, finishing work or dataset opening.
void prepare(const QString& path, Prepared& p, const PrepareOptions& options = {})
{
    orv::NullProgress progress;
    p.result = ProjectPreparer::prepareFile(path, p.messenger, progress, options);
}

// Returns an empty string when the column does not exist. A missing column then fails the
// comparison with the declared type instead of dereferencing an empty result.
QString declType(Connection& c, const QString& table, const QString& column)
{
    const auto col = c.column(table, column);
    return col ? col->declType : QString();
}

// The exact text of the single message the inheritance-group numbering emits. Tests compare whole
// message lists against it, so any other text also fails them.
const QString kGroupMessage =
    QStringLiteral("Veraseten İştirak Olan Hisselerde Gruplama İşlemi Yapıldı Lütfen Kontrol Ediniz!!!");

} // namespace

TEST(Prepare, FreshProjectOpensWithoutQuestionMessageOrChange)
{
    QTemporaryDir dir;
    const QString path = makeFreshProject(dir.filePath(QStringLiteral("yeni.tkdb")));
    {
        Connection c(path);
        // The area texts already match YUZOLCUM 12345.678: 1 hectare as "-1-", 2345 m² padded to
        // four digits, and the first two decimals 68. The area step therefore has nothing to
        // rewrite.
        c.execute(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, YUZOLCUM, Ha, m, dm) VALUES (101, 1, 12345.678, '-1-', '2345', '68')"));
    }
    const QString before = dump(path);
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    EXPECT_TRUE(p.messenger.entries().empty()) << p.messenger.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p.result.changes.isEmpty()) << p.result.changes.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(dump(path), before);
    Connection c(path, Connection::Mode::ReadOnly);
    // An empty comparison means no table, column, view or index of the declaration is missing from
    // the file.
    EXPECT_TRUE(schema::compare(c).empty());
}

TEST(Prepare, NewProjectsFromTheTemplateAndTheSampleAreaOpenSilently)
{
    orv::test::TempHome home;
    QDir(home.path()).mkpath(QStringLiteral("tutanaklar"));
    // Both projects are made from the template written under the temporary home. The sample one is
    // then filled by the generator before being prepared.
    project::writeTemplate(home.file(QStringLiteral("tutanaklar/Tesis.tkdb")));
    const QString fresh = project::createProject(home.file(QStringLiteral("yeni")));
    const QString sample = project::createProject(home.file(QStringLiteral("ornek")));
    {
        Connection c(sample);
        orv::NullProgress progress;
        orv::sample::generateSample(c, orv::sample::SampleOptions{300, 7}, progress);
    }
    // Neither the empty project nor the populated one may produce a message, a reported change or
    // any difference in content.
    for (const QString& path : {fresh, sample}) {
        const QString before = dump(path);
        Prepared p;
        prepare(path, p);
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        EXPECT_TRUE(p.messenger.entries().empty()) << p.messenger.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(p.result.changes.isEmpty()) << p.result.changes.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(dump(path), before) << path.toStdString();
    }
}

TEST(Prepare, OldProjectEndsInThePresentShape)
{
    QTemporaryDir dir;
    const QString path = makeOldProject(dir.filePath(QStringLiteral("eski.tkdb")));
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    Connection c(path, Connection::Mode::ReadOnly);
    const auto diff = schema::compare(c);
    // When the shape differs, every missing name of each kind is printed in one line, so a single
    // failure shows all of them.
    EXPECT_TRUE(diff.empty()) << (diff.missingColumns + diff.missingTables + diff.missingViews + diff.missingIndexes)
                                     .join(QLatin1Char(' '))
                                     .toStdString();
    // Every column the declaration has, with the declaration's type.
    for (const TableDef& t : schema::tables())
        for (const ColumnDef& col : t.columns)
            EXPECT_EQ(declType(c, t.name, col.name), col.declType) << t.name.toStdString() << "." << col.name.toStdString();

    // A second open finds nothing more to do.
    Prepared again;
    // Every step must recognise its own result; a step that ran again would appear in changes.
    prepare(path, again);
    ASSERT_TRUE(again.result.ok);
    EXPECT_TRUE(again.result.changes.isEmpty()) << again.result.changes.join(QLatin1Char(',')).toStdString();
}

TEST(Prepare, IntegerAreaPartsBecomeZeroFilledTexts)
{
    QTemporaryDir dir;
    const QMap<QString, QString> intParts = {{QStringLiteral("Ha"), QStringLiteral("INTEGER")},
                                             {QStringLiteral("m"), QStringLiteral("INTEGER")},
                                             {QStringLiteral("dm"), QStringLiteral("INTEGER")}};
    // Both PARSEL and PARSEL_GEO get INTEGER area parts, so the rebuild of each table is
    // exercised.
    const QString path = makeOldProject(dir.filePath(QStringLiteral("alan.tkdb")),
                                        {{QStringLiteral("PARSEL"), intParts}, {QStringLiteral("PARSEL_GEO"), intParts}});
    {
        Connection c(path);
        // IDs with gaps (7, 9, 12, 15, 16) and an extra index test that rebuilding the table keeps
        // explicit keys and re-creates indexes. Rows 7 to 16 cover whole hectares, zero hectares,
        // an area of 0, and m values of three and four digits.
        c.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, Ha, m, dm) VALUES"
            " (7, 101, 1, NULL, 12, 5, 3), (9, 101, 2, NULL, 0, 45, 7), (12, 101, 3, 0, 3, 10, 0),"
            " (15, 102, 1, NULL, 1, 1234, 55), (16, 102, 2, NULL, 2, 150, 10);"
            "INSERT INTO PARSEL_GEO (ADA, PARSEL, Ha, m, dm) VALUES (101, 1, 12, 5, 3);"
            "CREATE INDEX IX_PARSEL_ADA_PARSEL ON PARSEL (ADA, PARSEL);"));
    }
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    // The step is reported under the name "23"; the failure test stops preparation at the same
    // name.
    EXPECT_TRUE(p.result.changes.contains(QStringLiteral("23")));

    Connection c(path, Connection::Mode::ReadOnly);
    // Expected texts traced from the integers. Ha 12 becomes "-12-", and Ha 0 becomes a bare "-".
    // m 5 is padded to "0005" and dm 3 to "03". Row 12 has area 0, so all three parts become NULL.
    const struct {
        int id;
        const char *ha, *m, *dm; // nullptr: NULL
    } expected[] = {
        {7, "-12-", "0005", "03"}, {9, "-", "0045", "07"}, {12, nullptr, nullptr, nullptr},
        {15, "-1-", "1234", "55"}, {16, "-2-", "0150", "10"},
    };
    for (const auto& e : expected) {
        Statement st(c, QStringLiteral("SELECT Ha, m, dm, typeof(Ha) FROM PARSEL WHERE ID = ?1"));
        st.bindInt64(1, e.id);
        ASSERT_TRUE(st.step()) << e.id;
        const char* want[] = {e.ha, e.m, e.dm};
        for (int i = 0; i < 3; ++i) {
            // A null pointer in the table means the column must be NULL rather than any text.
            if (want[i])
                EXPECT_EQ(st.text(i), QString::fromLatin1(want[i])) << e.id << " col " << i;
            else
                EXPECT_TRUE(st.isNull(i)) << e.id << " col " << i;
        }
    }
    // After the rebuild no area part in either table is declared as an integer column.
    for (const char* col : {"Ha", "m", "dm"}) {
        EXPECT_FALSE(c.columnIsInteger(QStringLiteral("PARSEL"), QString::fromLatin1(col)));
        EXPECT_FALSE(c.columnIsInteger(QStringLiteral("PARSEL_GEO"), QString::fromLatin1(col)));
    }
    // PARSEL_GEO only changes type: its 12 stays "12" as text, without the dashes PARSEL's rows
    // received.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Ha || '/' || typeof(Ha) FROM PARSEL_GEO")).toString(), QStringLiteral("12/text"));
    // The rebuilt table keeps its keys, its index and its counter.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(ID) FROM PARSEL")).toString(), QStringLiteral("7,9,12,15,16"));
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'IX_PARSEL_ADA_PARSEL'")).toInt() == 1);
}

TEST(Prepare, AreaTextsFollowTheAreaOnEveryOpen)
{
    QTemporaryDir dir;
    const QString path = makeFreshProject(dir.filePath(QStringLiteral("alan.tkdb")));
    {
        Connection c(path);
        // Traced against the result below. Row 1 (12345.678) gets "-1- 2345 68", replacing 'x y
        // z'. Row 2 (950.5) gets "- 0950 50". Row 3 (area 0) becomes all NULL. Row 4 (area NULL)
        // keeps its own texts.
        c.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ID, YUZOLCUM, Ha, m, dm) VALUES (1, 12345.678, 'x', 'y', 'z'), (2, 950.5, NULL, NULL, NULL),"
            " (3, 0, '-', '0000', '00'), (4, NULL, 'el', 'ile', '!')"));
    }
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok);
    Connection c(path, Connection::Mode::ReadOnly);
    // coalesce keeps a NULL part from turning the whole concatenation into NULL.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(coalesce(Ha,'∅') || ' ' || coalesce(m,'∅') || ' ' || "
                                      "coalesce(dm,'∅'), ';') FROM (SELECT * FROM PARSEL ORDER BY ID)"))
                  .toString(),
              QStringLiteral("-1- 2345 68;- 0950 50;∅ ∅ ∅;el ile !"));
}

TEST(Prepare, InheritanceGroupsAreNumberedPerParcelWithOneMessage)
{
    QTemporaryDir dir;
    const QString path = makeOldProject(dir.filePath(QStringLiteral("malik.tkdb")));
    {
        Connection c(path);
        // Parcel 1: group of share 7 entered first, then share 5; an owner with the whole share.
        // Parcel 2 starts again from 1.
        c.execScript(QStringLiteral("INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES"
                                    " (1, 1, 11, 2, 7), (2, 1, 12, 2, 5), (3, 1, 13, 2, 7), (4, 1, 14, 1, 7),"
                                    " (5, 2, 15, 2, 5), (6, NULL, 16, 2, 5)"));
    }
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    // Two parcels are numbered but only one message appears: the message is per run, not per
    // parcel.
    EXPECT_EQ(p.messenger.texts(), QStringList{kGroupMessage});
    Connection c(path, Connection::Mode::ReadOnly);
    // Traced by ID. Rows 1 and 3 (share 7) are group 1 and row 2 (share 5) is group 2, numbered in
    // order of first appearance. Row 4 (PAY 1) gets no group. Row 5 starts again at 1 for parcel
    // 2. Row 6 has no parcel and stays NULL.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(coalesce(ISTGRUBU, '∅'), ',') FROM (SELECT * FROM MALIK ORDER BY ID)"))
                  .toString(),
              QStringLiteral("1,2,1,∅,1,∅"));
    // Closes the reading connection before the file is prepared again.
    c.close();

    Prepared again;
    prepare(path, again);
    ASSERT_TRUE(again.result.ok);
    // Opening the already numbered file again shows no message.
    EXPECT_TRUE(again.messenger.texts().isEmpty());
}

TEST(Prepare, FixedAcquisitionKindsOnlyForExactlyThreeRows)
{
    // Each row count gets its own directory and file, so the cases do not share state.
    for (int rows : {2, 3, 4}) {
        QTemporaryDir dir;
        const QString path = makeOldProject(dir.filePath(QStringLiteral("edinim.tkdb")));
        {
            Connection c(path);
            const int ids[] = {1, 2, 4, 9};
            for (int i = 0; i < rows; ++i)
                c.execute(QStringLiteral("INSERT INTO KOD_EDINIM (ID, ADI) VALUES (?1, ?2)"),
                          {ids[i], QStringLiteral("KOD %1").arg(ids[i])});
        }
        Prepared p;
        prepare(path, p);
        ASSERT_TRUE(p.result.ok);
        Connection c(path, Connection::Mode::ReadOnly);
        // Only a table of exactly three rows (IDs 1, 2, 4) is completed to eight rows. With two or
        // four rows the table is left with exactly the rows inserted.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM KOD_EDINIM")).toInt(), rows == 3 ? 8 : rows) << rows;
        if (rows == 3) {
            // The five added rows fill IDs 3 and 5 to 8 with fixed names; the existing rows 1, 2
            // and 4 are not listed here.
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(ID || '=' || ADI, ';') FROM (SELECT * FROM KOD_EDINIM "
                                              "WHERE ID IN (3,5,6,7,8) ORDER BY ID)"))
                          .toString(),
                      QStringLiteral("3=HİBE;5=İNTİKAL-İŞTİRAK;6=İNTİKAL-MÜŞTEREK;7=İNTİKAL-TAKSİM;8=DİĞER"));
        }
    }
}

TEST(Prepare, UndocumentedRowsWithoutAPersonGoOnEveryOpen)
{
    QTemporaryDir dir;
    const QString path = makeFreshProject(dir.filePath(QStringLiteral("belgesiz.tkdb")));
    // The same rows are inserted before each of two opens, so the deletion is shown to run every
    // time, not only on upgrade.
    for (int open = 0; open < 2; ++open) {
        {
            Connection c(path);
            c.execScript(QStringLiteral("INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (1, NULL, 1), (1, 0, 1), (1, 5, 1)"));
        }
        Prepared p;
        prepare(path, p);
        ASSERT_TRUE(p.result.ok);
        Connection c(path, Connection::Mode::ReadOnly);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(KISI_ID) FROM BELGESIZ")).toString(),
                  open == 0 ? QStringLiteral("5") : QStringLiteral("5,5"));
    }
}

TEST(Prepare, AddedColumnsGetTheirDataFixes)
{
    QTemporaryDir dir;
    const QString path = makeOldProject(dir.filePath(QStringLiteral("eski.tkdb")));
    {
        Connection c(path);
        // The inserted rows leave every added column empty, so each value checked below comes from
        // preparation. MALIK_B is then rebuilt with CREATE TABLE ... AS, which copies only the two
        // columns and no key, so preparation has to supply ID again.
        c.execScript(QStringLiteral(
            "INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID) VALUES (1, 3);"
            "INSERT INTO PARSEL (ID, HARC_ORANI, BELGESIZ_KURU) VALUES (1, 5.4, 0), (2, 9, 120.5), (3, 4, NULL);"
            "INSERT INTO KISI (KISI_ID, AD) VALUES (1, 'Ölen'), (2, 'Yaşayan');"
            "INSERT INTO OLU (PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (1, 1, '1990-05-04');"
            "INSERT INTO KUTUK_B (ID, PARSEL_ID, ADA) VALUES (1, 1, 101);"
            "INSERT INTO ASKI (PARSEL_ID, AD) VALUES (1, 'eski satır');"
            "INSERT INTO MALIK_B (KUTUK_ID, AD) VALUES (1, 'Ali'), (1, 'Veli');"));
        // Before the owner-page tables had a key.
        c.execScript(QStringLiteral("CREATE TABLE MALIK_K2 AS SELECT KUTUK_ID, AD FROM MALIK_B;"
                                    "DROP TABLE MALIK_B; ALTER TABLE MALIK_K2 RENAME TO MALIK_B;"));
    }
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    Connection c(path, Connection::Mode::ReadOnly);
    // Each check pairs a query with the text it must return after preparation.
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT group_concat(PAY) FROM BELGESIZ", "1"},
        {"SELECT group_concat(ID || ':' || TAPULU || KURU || SENETSIZLST, ' ') FROM PARSEL", "1:101 2:111 3:001"},
        {"SELECT group_concat(KISI_ID || ':' || coalesce(OLM_TRH, '∅'), ' ') FROM KISI", "1:1990-05-04 2:∅"},
        {"SELECT EDINIM FROM KUTUK_B", "KADASTRO"},
        {"SELECT count(*) FROM ASKI", "0"},
        {"SELECT group_concat(ID || AD, ' ') FROM MALIK_B", "1Ali 2Veli"},
    };
    // Each query is run as text so that it can be rewritten before use.
    for (const auto& ch : checks) {
        QString sql = QString::fromUtf8(ch.sql);
        // LOGICAL columns that stayed empty print as ∅.
        sql.replace(QStringLiteral("TAPULU || KURU || SENETSIZLST"),
                    QStringLiteral("coalesce(TAPULU,'∅') || coalesce(KURU,'∅') || coalesce(SENETSIZLST,'∅')"));
        // The failing query itself is printed, so a mismatch names the check.
        EXPECT_EQ(c.scalar(sql).toString(), QString::fromUtf8(ch.expected)) << ch.sql;
    }
}

TEST(Prepare, OldColumnTypesAreRebuiltKeepingValues)
{
    QTemporaryDir dir;
    // Each listed column starts with an older declared type, and the preparation must bring it to
    // the present type.
    const QString path = makeOldProject(
        dir.filePath(QStringLiteral("tipler.tkdb")),
        {{QStringLiteral("VERGILI"), {{QStringLiteral("TAHRIR_SIRA_NO"), QStringLiteral("INTEGER")}}},
         {QStringLiteral("TAPULU"), {{QStringLiteral("SIRA"), QStringLiteral("INTEGER")}, {QStringLiteral("ZABIT_CILT"), QStringLiteral("INTEGER")}}},
         {QStringLiteral("TAPU_GELEN"), {{QStringLiteral("SIRA"), QStringLiteral("INTEGER")}}},
         {QStringLiteral("SHB"), {{QStringLiteral("SHB"), QStringLiteral("VARCHAR(250)")}}},
         {QStringLiteral("ASKI"), {{QStringLiteral("Ha"), QStringLiteral("INTEGER")}, {QStringLiteral("HARCA_ESAS_DEGER"), QStringLiteral("DOUBLE")}}},
         {QStringLiteral("ASKI_ORMAN"), {{QStringLiteral("TUTAR"), QStringLiteral("DOUBLE")}}},
         {QStringLiteral("EK_BELGELER"), {{QStringLiteral("SAYISI"), QStringLiteral("INTEGER")}}}});
    {
        Connection c(path);
        // The SHB value contains both quote kinds, so a rebuild that copied values through SQL
        // text would be caught. The extra index on VERGILI must survive its table's rebuild.
        c.execScript(QStringLiteral("INSERT INTO VERGILI (ID, TAHRIR_SIRA_NO) VALUES (4, 17);"
                                    "INSERT INTO TAPULU (ID, SIRA, ZABIT_CILT) VALUES (8, 12, 3);"
                                    "INSERT INTO TAPU_GELEN (ID, SIRA) VALUES (2, 99);"
                                    "INSERT INTO SHB (PARSEL_ID, SHB) VALUES (1, 'Ağaç''lı \"bahçe\"');"
                                    "INSERT INTO EK_BELGELER (ID, SAYISI) VALUES (3, 250);"
                                    "CREATE INDEX IX_VERGILI_PARSEL_ID ON VERGILI (PARSEL_ID);"));
    }
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    Connection c(path, Connection::Mode::ReadOnly);
    const struct {
        const char *table, *column, *type, *value;
    } cases[] = {
        {"VERGILI", "TAHRIR_SIRA_NO", "VARCHAR(50)", "17"}, {"TAPULU", "SIRA", "VARCHAR(50)", "12"},
        {"TAPULU", "ZABIT_CILT", "VARCHAR(50)", "3"},       {"TAPU_GELEN", "SIRA", "VARCHAR(50)", "99"},
        {"SHB", "SHB", "LONGTEXT", "Ağaç'lı \"bahçe\""},     {"EK_BELGELER", "SAYISI", "VARCHAR(20)", "250"},
        {"ASKI", "Ha", "VARCHAR(6)", nullptr},              {"ASKI", "HARCA_ESAS_DEGER", "VARCHAR(12)", nullptr},
        {"ASKI", "SHB", "LONGTEXT", nullptr},               {"ASKI_ORMAN", "TUTAR", "VARCHAR(16)", nullptr},
    };
    for (const auto& e : cases) {
        const QString table = QString::fromLatin1(e.table), column = QString::fromLatin1(e.column);
        EXPECT_EQ(declType(c, table, column), QString::fromLatin1(e.type)) << e.table << "." << e.column;
        if (e.value) {
            // The column name is quoted, and typeof must report text, so a value kept as an
            // integer fails even though it prints the same.
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1 || '/' || typeof(%1) FROM %2").arg(schema::quoted(column), table)).toString(),
                      QString::fromUtf8(e.value) + QStringLiteral("/text"))
                << e.table << "." << e.column;
        }
    }
    // The explicit key of the rebuilt VERGILI row is kept.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ID FROM VERGILI")).toInt(), 4);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'IX_VERGILI_PARSEL_ID'")).toInt(), 1);
}

TEST(Prepare, TemplateTablesComeWithTheirRows)
{
    orv::test::TempHome home;
    QDir(home.path()).mkpath(QStringLiteral("tutanaklar"));
    {
        // The template is itself a fresh project holding price and wear rows. A table of the
        // template that holds rows is copied with them, and the empty BINA table is copied empty.
        Connection t(makeFreshProject(home.file(QStringLiteral("tutanaklar/Tesis.tkdb"))));
        t.execScript(QStringLiteral("INSERT INTO BIRIM_FIYAT (NEVI, DEGER, TIP) VALUES ('Betonarme karkas', 1250.5, 1), ('Yığma', 800, 2);"
                                    "INSERT INTO ASINMA_PAYI (NEVI, A_PAYI_0_3) VALUES ('Betonarme', 0)"));
    }
    // The old project lacks exactly the three tables that are to be taken from the template.
    const QString path = makeOldProject(home.file(QStringLiteral("eski.tkdb")), {},
                                        {QStringLiteral("ASINMA_PAYI"), QStringLiteral("BINA"), QStringLiteral("BIRIM_FIYAT")});
    Prepared p;
    prepare(path, p);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    // Supplying whole tables from the template is done silently.
    EXPECT_TRUE(p.messenger.texts().isEmpty()) << p.messenger.texts().join(QLatin1Char('\n')).toStdString();
    Connection c(path, Connection::Mode::ReadOnly);
    // 800 reads back as "800.0", so the copied DEGER values are stored as reals.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(NEVI || '=' || DEGER, ';') FROM BIRIM_FIYAT")).toString(),
              QStringLiteral("Betonarme karkas=1250.5;Yığma=800.0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ASINMA_PAYI")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM BINA")).toInt(), 0);

    // Without a template of the program folder the rows come from the declaration's seed rows.
    QFile::remove(home.file(QStringLiteral("tutanaklar/Tesis.tkdb")));
    // Only BIRIM_FIYAT is missing this time, and with no template file present its rows must still
    // appear.
    const QString second = makeOldProject(home.file(QStringLiteral("eski2.tkdb")), {}, {QStringLiteral("BIRIM_FIYAT")});
    Prepared q;
    prepare(second, q);
    ASSERT_TRUE(q.result.ok) << q.result.error.toStdString();
    EXPECT_TRUE(q.messenger.texts().isEmpty());
    Connection c2(second, Connection::Mode::ReadOnly);
    // The test checks only that some seed rows arrive, not how many.
    EXPECT_GT(c2.scalar(QStringLiteral("SELECT count(*) FROM BIRIM_FIYAT")).toInt(), 0);
}

TEST(Prepare, AFailureLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QMap<QString, QString> intParts = {{QStringLiteral("Ha"), QStringLiteral("INTEGER")},
                                             {QStringLiteral("m"), QStringLiteral("INTEGER")},
                                             {QStringLiteral("dm"), QStringLiteral("INTEGER")}};
    const struct {
        const char* failAt;
        bool inDatasets;
        const char* object;
    } cases[] = {
        {"tables", false, "KisiSec"}, {"23", false, "KisiSec"}, {"views", false, "KisiSec"}, {"", true, "Malik"},
        // The caller's own work at the end (the person fields of "Proje Aç") goes with the rest.
        {"finishing", false, "KisiSec"},
    };
    for (const auto& cs : cases) {
        // Each case gets its own file, named after the step it fails at. The empty case therefore
        // uses "bozuk_.tkdb".
        const QString path = makeOldProject(dir.filePath(QStringLiteral("bozuk_%1.tkdb").arg(QString::fromLatin1(cs.failAt))),
                                            {{QStringLiteral("PARSEL"), intParts}});
        {
            Connection c(path);
            // These rows give several steps work to do: the area texts, the inheritance groups and
            // the deletion of rows without a person. A kept change would therefore show up in dump
            // or hash.
            c.execScript(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, Ha, m, dm) VALUES (101, 1, 12, 5, 3);"
                                        "INSERT INTO MALIK (PARSEL_ID, PAY, VIST_PAY) VALUES (1, 2, 5);"
                                        "INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID) VALUES (1, NULL);"));
        }
        const QString before = dump(path);
        const QByteArray hash = fileHash(path);
        PrepareOptions options;
        const QString failAt = QString::fromLatin1(cs.failAt);
        // The hook is called with each step's name after that step has run, and throws a database
        // error at the chosen step.
        options.afterStep = [failAt](const QString& step) {
            if (step == failAt)
                throw DbError(QStringLiteral("disk dolu"));
        };
        // The caller's own update runs inside the same transaction, so a later failure must undo
        // it as well.
        options.finishing = [](Connection& c) { c.execute(QStringLiteral("UPDATE PARSEL SET PAFTA = 'P9'")); };
        if (cs.inDatasets)
            options.openDatasets = [](QString& reached) {
                reached = QStringLiteral("Parsel");
                reached = QStringLiteral("Malik");
                throw DbError(QStringLiteral("no such column: X"));
            };
        Prepared p;
        prepare(path, p, options);
        EXPECT_FALSE(p.result.ok) << cs.failAt;
        // The other failures happen outside the datasets and are blamed on "KisiSec".
        EXPECT_EQ(p.result.failedObject, QString::fromLatin1(cs.object)) << cs.failAt;
        ASSERT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error).size(), 1);
        // The single error begins with the blamed object's name and a colon.
        EXPECT_TRUE(p.messenger.texts().first().startsWith(QString::fromLatin1(cs.object) + QLatin1Char(':')));
        // Neither the grouping message nor any other: nothing of the preparation stayed.
        EXPECT_EQ(p.messenger.texts().size(), 1);
        EXPECT_EQ(dump(path), before) << cs.failAt;
        // The file must be byte for byte what it was, not only equal in content.
        EXPECT_EQ(fileHash(path), hash) << cs.failAt;
    }
}

TEST(Prepare, DataModuleOpensEveryDatasetOnAPreparedOldProject)
{
    QTemporaryDir dir;
    const QString path = makeOldProject(dir.filePath(QStringLiteral("dm.tkdb")));
    // The data module opens its own connection, and preparation runs on that same connection
    // through dm.Conn().
    TFrmDm dm;
    dm.connectTo(path);
    RecordingMessenger messenger;
    orv::NullProgress progress;
    PrepareOptions options;
    // openAll returns one "Name: message" text per dataset that fails. The part before the first
    // colon names the failed object, and all texts together become the error.
    options.openDatasets = [&dm](QString& reached) {
        const QStringList failures = dm.openAll();
        if (!failures.isEmpty()) {
            reached = failures.first().section(QLatin1Char(':'), 0, 0);
            throw DbError(failures.join(QLatin1Char('\n')));
        }
    };
    // Prepares through the constructor on an open connection instead of the file-level helper. The
    // datasets are therefore opened after the upgrade, on the same connection.
    const auto r = ProjectPreparer(dm.Conn(), messenger, progress).prepare(options);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // Both the first and a later dataset remain active after a successful run.
    EXPECT_TRUE(dm.Parsel().isActive());
    EXPECT_TRUE(dm.KisiSec().isActive());
}

TEST(Prepare, CommandLineOpensALegacyDatabasePrepared)
{
    orv::test::TempHome home;
    const QString mdb = home.file(QStringLiteral("eski.mdb"));
    // The legacy database is a copy of the fixture, so the command works on a scratch file.
    ASSERT_TRUE(QFile::copy(orv::test::fixturePath(QStringLiteral("mdb/DateTestDatabase.mdb")), mdb));
    const auto r = orv::test::runCli({QStringLiteral("open"), mdb});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Proje Açıldı.!"))) << r.out.toStdString();
    // The prepared project is expected next to the source file, with the same base name and the
    // .tkdb extension.
    Connection c(home.file(QStringLiteral("eski.tkdb")), Connection::Mode::ReadOnly);
    EXPECT_TRUE(schema::compare(c).empty());
    // The imported DateTest table must hold the six rows of the fixture.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM DateTest")).toInt(), 6);

    // A project that cannot be read names the first object of the data module.
    QFile bad(home.file(QStringLiteral("bozuk.tkdb")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' give a file that cannot be read as a database.
    bad.write(QByteArray(8192, 'x'));
    bad.close();
    const auto f = orv::test::runCli({QStringLiteral("open"), bad.fileName()});
    EXPECT_EQ(f.exitCode, 1);
    // The error names the first object of the data module.
    EXPECT_TRUE(f.err.contains(QStringLiteral("KisiSec:"))) << f.err.toStdString();
}
