// Pipelines: walking a table whole or only its current row, a query with bound parameters, and
// master-detail between pipelines for nested sections and sub-reports.
#include "ReportTestSupport.h"

#include "db/Connection.h"
#include "reports/Pipeline.h"

#include <QTemporaryDir>

using namespace orv::reports;
using orv::test::generateOrFail;

namespace {

// One font for every field and label, so the runs compared below differ only in text and position.
const FontSpec kFont{QStringLiteral("DejaVu Sans"), 8};

// Three master rows. ADA 101–103 is what each master row prints, and PARSEL_ID is the key the
// owner rows link on.
std::unique_ptr<TablePipeline> parcels()
{
    auto p = std::make_unique<TablePipeline>(QStringLiteral("parsel"),
                                             QStringList{QStringLiteral("PARSEL_ID"), QStringLiteral("ADA")});
    p->addRow({1, 101});
    p->addRow({2, 102});
    p->addRow({3, 103});
    return p;
}

// Owner rows are not grouped by parcel: parcel 1 comes first and last, parcel 3 sits between, and
// parcel 2 has none. This shows that a detail gathers every matching row in table order and that a
// master row without details prints alone.
std::unique_ptr<TablePipeline> owners()
{
    auto p = std::make_unique<TablePipeline>(QStringLiteral("malik"),
                                             QStringList{QStringLiteral("PARSEL_ID"), QStringLiteral("AD")});
    p->addRow({1, QStringLiteral("Ayşe")});
    p->addRow({3, QStringLiteral("Çağrı")});
    p->addRow({1, QStringLiteral("İsmail")});
    return p;
}

// Every text run of every page, in page order and then run order, so tests compare the printed
// sequence regardless of position or page breaks.
QStringList texts(const Document& doc)
{
    QStringList out;
    for (const Page& page : doc.pages)
        for (const TextRun& t : page.texts)
            out << t.text;
    return out;
}

TEST(Pipelines, MasterDetailSectionPrintsTheRowsOfEachMasterRow)
{
    Report r(QStringLiteral("MD"));
    auto* master = r.addPipeline(parcels());
    auto* detail = r.addPipeline(owners());
    // Each pair names a master field and the detail field or parameter it filters. Here both sides
    // are PARSEL_ID, while the query test binds a master field to a named parameter.
    detail->setMaster(master, {{QStringLiteral("PARSEL_ID"), QStringLiteral("PARSEL_ID")}});
    r.main.pipeline = master;
    r.main.setDetail(5).addField(master, QStringLiteral("ADA"), QRectF(0, 0, 30, 4), kFont);
    DataSection& owned = r.main.addDetailSection(detail);
    owned.setDetail(5).addField(detail, QStringLiteral("AD"), QRectF(10, 0, 30, 4), kFont);
    const Document doc = generateOrFail(r);
    // Expected: 101 followed by parcel 1's two owners in table order, then 102 alone, then 103
    // with its one owner.
    EXPECT_EQ(texts(doc), (QStringList{QStringLiteral("101"), QStringLiteral("Ayşe"), QStringLiteral("İsmail"),
                                       QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("Çağrı")}));
}

TEST(Pipelines, SubReportStacksItsRowsInsideTheBand)
{
    Report r(QStringLiteral("SUB"));
    auto* master = r.addPipeline(parcels());
    auto* detail = r.addPipeline(owners());
    detail->setMaster(master, {{QStringLiteral("PARSEL_ID"), QStringLiteral("PARSEL_ID")}});
    r.main.pipeline = master;
    Band& d = r.main.setDetail(6);
    d.addField(master, QStringLiteral("ADA"), QRectF(0, 0, 20, 4), kFont);
    // The sub-report sits 30 mm into the band at its top with a 5 mm box. Its rows start level
    // with the master field, which the x and y checks below rely on.
    DataSection& sub = d.addSubReport(detail, QRectF(30, 0, 60, 5));
    sub.setDetail(4).addField(detail, QStringLiteral("AD"), QRectF(0, 0, 40, 4), kFont);
    d.addLabel(QStringLiteral("sınır"), QRectF(100, 0, 20, 4), kFont);
    const Document doc = generateOrFail(r);
    ASSERT_EQ(doc.pageCount(), 1);
    // Parcel 1 has two owners: the sub-report grows to 8 mm and the band keeps its 1 mm below it,
    // so parcel 2 starts 9 mm lower.
    double y101 = -1, y102 = -1, yIsmail = -1, xAyse = -1;
    // Any text not found leaves its value at −1, which makes the checks below fail with a visible
    // number.
    for (const TextRun& t : doc.pages[0].texts) {
        if (t.text == QStringLiteral("101"))
            y101 = t.box.top();
        if (t.text == QStringLiteral("102"))
            y102 = t.box.top();
        if (t.text == QStringLiteral("İsmail"))
            yIsmail = t.box.top();
        if (t.text == QStringLiteral("Ayşe"))
            xAyse = t.box.left();
    }
    // Ayşe's 4 mm row starts at the band top, level with 101, so İsmail's row follows 4 mm lower.
    EXPECT_NEAR(yIsmail - y101, 4, 0.01);
    EXPECT_NEAR(y102 - y101, 9, 0.01);
    // Ayşe's box starts at the sub-report's left edge plus her field's 0 offset, measured from the
    // page margin.
    EXPECT_NEAR(xAyse, r.page.margins.left + 30, 0.01);
}

TEST(Pipelines, CurrentRowOnlyPrintsTheRowItStandsOn)
{
    Report r(QStringLiteral("CUR"));
    auto* p = r.addPipeline(parcels());
    // Zero-based seek puts the pipeline on its second row (ADA 102). With current-row-only set,
    // generation prints that row alone instead of walking from the first.
    p->seek(1);
    p->setCurrentRowOnly(true);
    r.main.pipeline = p;
    r.main.setDetail(5).addField(p, QStringLiteral("ADA"), QRectF(0, 0, 30, 4), kFont);
    EXPECT_EQ(texts(generateOrFail(r)), QStringList{QStringLiteral("102")});
}

TEST(Pipelines, EmptyPipelinePrintsNothingUnlessAsked)
{
    Report r(QStringLiteral("EMPTY"));
    // A pipeline with one column and no rows.
    auto* p = r.addPipeline(std::make_unique<TablePipeline>(QStringLiteral("bos"), QStringList{QStringLiteral("A")}));
    r.main.pipeline = p;
    r.main.setHeader(5).addLabel(QStringLiteral("Başlık"), QRectF(0, 0, 30, 4), kFont);
    r.main.setDetail(5).addField(p, QStringLiteral("A"), QRectF(0, 0, 30, 4), kFont);
    // With no rows and printIfEmpty off, the header is suppressed as well as the detail.
    Document doc = generateOrFail(r);
    EXPECT_EQ(doc.pageCount(), 1); // an empty report still has its page
    EXPECT_TRUE(texts(doc).isEmpty());
    // The same report is generated a second time. Now the header prints, while the empty detail
    // still adds nothing.
    r.main.printIfEmpty = true;
    doc = generateOrFail(r);
    EXPECT_EQ(texts(doc), QStringList{QStringLiteral("Başlık")});
}

class QueryPipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh database file in its own temporary folder.
        conn.open(dir.filePath(QStringLiteral("q.tkdb")), orv::db::Connection::Mode::ReadWriteCreate);
        conn.execScript(QStringLiteral("CREATE TABLE PARSEL(PARSEL_ID INTEGER PRIMARY KEY, ADA INTEGER, PARSEL INTEGER);"
                                       "CREATE TABLE MALIK(ID INTEGER PRIMARY KEY, PARSEL_ID INTEGER, AD TEXT);"));
        orv::db::Transaction tx(conn);
        for (int i = 1; i <= 4; ++i)
            conn.execute(QStringLiteral("INSERT INTO PARSEL(PARSEL_ID, ADA, PARSEL) VALUES(?, ?, ?)"), {i, 100 + i % 2, i});
        conn.execute(QStringLiteral("INSERT INTO MALIK(PARSEL_ID, AD) VALUES(2, ?)"), {QStringLiteral("Ömer")});
        conn.execute(QStringLiteral("INSERT INTO MALIK(PARSEL_ID, AD) VALUES(2, ?)"), {QStringLiteral("Şule")});
        // This name holds a quote and statement text. It must come back as plain text and leave
        // MALIK in place.
        conn.execute(QStringLiteral("INSERT INTO MALIK(PARSEL_ID, AD) VALUES(4, ?)"), {QStringLiteral("x'); DROP TABLE MALIK; --")});
        tx.commit();
    }
    // `dir` is declared before `conn`, so the connection is destroyed before the folder holding
    // its file is removed.
    QTemporaryDir dir;
    orv::db::Connection conn;
};

TEST_F(QueryPipelineTest, BindsParametersAndFollowsTheMaster)
{
    Report r(QStringLiteral("Q"));
    auto* master = r.addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("parsel"), conn, QStringLiteral("SELECT PARSEL_ID, PARSEL FROM PARSEL WHERE ADA = ? ORDER BY PARSEL"),
        QVariantList{100}));
    auto* detail = r.addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("malik"), conn, QStringLiteral("SELECT AD FROM MALIK WHERE PARSEL_ID = :PID ORDER BY ID")));
    // For each master row, the master's PARSEL_ID value is bound to :PID, so the detail query
    // returns that parcel's owners.
    detail->setMaster(master, {{QStringLiteral("PARSEL_ID"), QStringLiteral(":PID")}});
    EXPECT_EQ(master->count(), 2);
    r.main.pipeline = master;
    // Lowercase "parsel" still finds the PARSEL column, because field lookup ignores case.
    r.main.setDetail(5).addField(master, QStringLiteral("parsel"), QRectF(0, 0, 30, 4), kFont);
    r.main.addDetailSection(detail).setDetail(5).addField(detail, QStringLiteral("AD"), QRectF(10, 0, 60, 4), kFont);
    const Document doc = generateOrFail(r);
    EXPECT_EQ(texts(doc), (QStringList{QStringLiteral("2"), QStringLiteral("Ömer"), QStringLiteral("Şule"),
                                       QStringLiteral("4"), QStringLiteral("x'); DROP TABLE MALIK; --")}));
    EXPECT_TRUE(conn.hasTable(QStringLiteral("MALIK")));
}

TEST_F(QueryPipelineTest, NamedParameterAndFieldNamesWithoutCase)
{
    QueryPipeline p(QStringLiteral("p"), conn, QStringLiteral("SELECT ADA, PARSEL FROM PARSEL WHERE PARSEL_ID = :ID"));
    // Parcel 3 has ADA 101 (3 % 2 = 1), and it is the only row, so next() must report the end.
    p.setParameter(QStringLiteral(":ID"), 3);
    ASSERT_TRUE(p.first());
    EXPECT_EQ(p.value(QStringLiteral("ada")).toInt(), 101);
    // An unknown field name gives an invalid QVariant rather than failing.
    EXPECT_FALSE(p.value(QStringLiteral("YOK")).isValid());
    EXPECT_FALSE(p.next());
    // fieldNames keeps the spelling of the query's columns, not that of the lookups.
    EXPECT_EQ(p.fieldNames(), (QStringList{QStringLiteral("ADA"), QStringLiteral("PARSEL")}));
}

TEST_F(QueryPipelineTest, DatabaseErrorEndsTheGenerationWithAMessage)
{
    Report r(QStringLiteral("BAD"));
    auto* p = r.addPipeline(
        std::make_unique<QueryPipeline>(QStringLiteral("p"), conn, QStringLiteral("SELECT * FROM OLMAYAN_TABLO")));
    r.main.pipeline = p;
    r.main.setDetail(5);
    // generateDocument is called directly, because generateOrFail would flag the expected failure
    // as a test error.
    orv::test::ensureGuiApplication();
    Document doc;
    const GenerateResult res = generateDocument(r, doc);
    EXPECT_FALSE(res.complete);
    // The message must begin with the report's own Turkish prefix. The full text is printed when
    // it does not.
    EXPECT_TRUE(res.error.startsWith(QStringLiteral("Rapor hazırlanamadı"))) << res.error.toStdString();
    EXPECT_FALSE(doc.complete);
}

} // namespace
