/*
 * Tests TFrmDm, which owns the project's datasets, on a project file made by schema::createSchema
 * and filled from kRows. The fixture writes the file through a Connection that goes out of scope
 * before dm.connectTo, then calls openAll and keeps the failures it returns. The tests check
 * dataset order and names, lookup and calculated texts, saveAll and cancelAll, and parameter
 * binding. They also check the share total against its view and datasets that read their rows only
 * on first use.
 */
#include "db/Schema.h"
#include "db/DataModule.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::db;

namespace {

// Rows are inserted in order, so they get IDs 1 and 2. Share code 2 is '1/2', and person 1 has
// only an AD. Parcel 1 (101/1) is owned by person 2 with share 2, and parcel 2 by person 1 with
// share 1. Only parcel 1 has a declaration row.
const char* kRows = R"(
    INSERT INTO KOD_PAY (ADI, DEGER) VALUES ('TAM', 1), ('1/2', 0.5);
    INSERT INTO KOD_CINSIYET VALUES ('ERKEK', 'Oğlu'), ('KADIN', 'Kızı');
    INSERT INTO KISI (AD, SOYAD, BABAAD, CINSIYET, DOGUM_TRH, TC_KIMLIK_NO) VALUES
        ('Hazine', '', '', NULL, NULL, NULL), ('Ömer', 'Işık', 'Ali', 'Erkek', '1950', '12345678901');
    INSERT INTO PARSEL (ADA, PARSEL, NITELIK) VALUES (101, 1, NULL), (101, 2, NULL);
    INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 2, 2), (2, 1, 1);
    INSERT INTO EMLAK_BEYANI (PARSEL_ID, SAHIFE, SIRA) VALUES (1, 12, 3);
)";

class DataModuleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("p.tkdb"));
        {
            // Scoped so this connection is gone before the data module connects to the same file.
            Connection c(path, Connection::Mode::ReadWriteCreate);
            schema::createSchema(c);
            c.execScript(QString::fromUtf8(kRows));
        }
        dm.connectTo(path);
        failures = dm.openAll();
    }

    QTemporaryDir dir;
    TFrmDm dm;
    QStringList failures;
};

TEST_F(DataModuleFixture, DatasetsKeepCreationOrderAndNames)
{
    const auto& all = dm.datasets();
    // More than 100 datasets are created, and the first must be Parsel.
    ASSERT_GT(all.size(), 100u);
    EXPECT_EQ(all.front()->name(), QStringLiteral("Parsel"));
    // Index of a named dataset in the creation order.
    const auto pos = [&](const char* n) {
        return std::find(all.begin(), all.end(), dm.dataset(QString::fromUtf8(n))) - all.begin();
    };
    EXPECT_LT(pos("Parsel"), pos("Malik"));
    EXPECT_LT(pos("Malik"), pos("Kisi"));
    EXPECT_LT(pos("Kisi"), pos("KisiSec"));
    // The prefix follows the name's case: "Ds" for a mixed-case name, "DS" for one in capitals.
    EXPECT_EQ(TFrmDm::dataSourceName(QStringLiteral("Kisi")), QStringLiteral("DsKisi"));
    EXPECT_EQ(TFrmDm::dataSourceName(QStringLiteral("KADTEK")), QStringLiteral("DSKADTEK"));
    EXPECT_EQ(dm.ds(QStringLiteral("TutanakPrt")).tableName(), QStringLiteral("PARSEL_TUTANAK"));
    EXPECT_EQ(dm.ds(QStringLiteral("Mirascilar")).master(), dm.dataset(QStringLiteral("Olu")));
}

TEST_F(DataModuleFixture, EveryDatasetOpensOnAProjectFile)
{
    EXPECT_EQ(failures, QStringList());
    for (const Dataset* d : dm.datasets())
        EXPECT_TRUE(d->isActive() || d->name() == QLatin1String("Qrexec")) << d->name().toStdString();
}

TEST(DataModule, MissingTablesAreReportedNotFatal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.tkdb"));
    {
        Connection c(path, Connection::Mode::ReadWriteCreate);
        // Only PARSEL exists. openAll must not throw; it must leave Parsel open and report Malik's
        // failure once, prefixed "Malik: ".
        c.execScript(QStringLiteral("CREATE TABLE PARSEL (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADA INTEGER);"));
    }
    TFrmDm dm;
    dm.connectTo(path);
    const QStringList failures = dm.openAll();
    EXPECT_TRUE(dm.Parsel().isActive());
    EXPECT_FALSE(dm.Malik().isActive());
    EXPECT_EQ(std::count_if(failures.begin(), failures.end(),
                            [](const QString& f) { return f.startsWith(QLatin1String("Malik: ")); }),
              1);
    // Qrexec must not appear among the failures.
    EXPECT_TRUE(failures.filter(QStringLiteral("Qrexec")).isEmpty());
}

TEST_F(DataModuleFixture, LookupAndCalculatedTexts)
{
    Dataset& malik = dm.Malik();
    // Parcel 1's owner is person 2. MALIKAD joins AD, SOYAD, BABAAD and the birth year, and PAY 2
    // shows as the code's name '1/2'.
    EXPECT_EQ(malik.value(QStringLiteral("MALIKAD")).toString(), QStringLiteral("Ömer Işık Ali 1950"));
    EXPECT_EQ(malik.value(QStringLiteral("PAYI")).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(malik.value(QStringLiteral("BABAADI")).toString(), QStringLiteral("Ali"));
    EXPECT_EQ(malik.value(QStringLiteral("TC_KIMLIK_NO")).toString(), QStringLiteral("12345678901"));
    // Row 1 is person 2, whose CINSIYET 'Erkek' must still find the code row 'ERKEK'.
    EXPECT_EQ(dm.Kisi().value(1, QStringLiteral("KISIYAKINLIK")).toString(), QStringLiteral("Oğlu"));
    // SAYSIRA joins SAHIFE and SIRA, 12 and 3.
    EXPECT_EQ(dm.ds(QStringLiteral("Emlak_Beyani")).value(QStringLiteral("SAYSIRA")).toString(), QStringLiteral("12/3"));
    // Parcel 2's owner is person 1, whose other name parts are empty, so the text is trimmed
    // before comparing. The declaration dataset follows the parcel to zero rows.
    dm.Parsel().next();
    EXPECT_EQ(malik.value(QStringLiteral("MALIKAD")).toString().trimmed(), QStringLiteral("Hazine"));
    EXPECT_EQ(dm.ds(QStringLiteral("Emlak_Beyani")).recordCount(), 0);
}

TEST_F(DataModuleFixture, SaveAllPostsInCreationOrder)
{
    QStringList posted;
    for (Dataset* d : dm.datasets())
        d->afterPost.add([&posted](Dataset& ds) { posted << ds.name(); });
    dm.Kisi().append();
    dm.Kisi().setValue(QStringLiteral("AD"), QStringLiteral("Yeni"));
    // setValue on a browsed row starts an edit, so three datasets are pending, entered Kisi first.
    dm.Malik().setValue(QStringLiteral("PAY"), 1);
    dm.Parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("G21"));
    EXPECT_TRUE(dm.saveAll());
    // Posts follow creation order (Parsel, Malik, Kisi), not the order of the edits.
    EXPECT_EQ(posted, (QStringList{QStringLiteral("Parsel"), QStringLiteral("Malik"), QStringLiteral("Kisi")}));
    EXPECT_EQ(dm.Kisi().state(), DatasetState::Browse);
    EXPECT_FALSE(dm.Kisi().isModified());
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE AD = 'Yeni'")).toInt(), 1);
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT PAFTA FROM PARSEL WHERE ID = 1")).toString(), QStringLiteral("G21"));
}

TEST_F(DataModuleFixture, SaveAllWithNothingPendingDoesNothing)
{
    int posts = 0;
    for (Dataset* d : dm.datasets())
        d->afterPost.add([&posts](Dataset&) { ++posts; });
    // Nothing is pending, so saveAll succeeds without posting.
    EXPECT_TRUE(dm.saveAll());
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(dm.Kisi().state(), DatasetState::Browse);
}

TEST_F(DataModuleFixture, SaveAllStopsAtARefusedPost)
{
    dm.Parsel().beforePost.add([](Dataset&) { return PostAnswer::Refuse; });
    dm.Parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("X"));
    dm.Kisi().setValue(QStringLiteral("AD"), QStringLiteral("Z"));
    // The refusal stops saveAll before Kisi, which stays in Edit. cancelAll then drops both edits,
    // and nothing reaches the file.
    EXPECT_FALSE(dm.saveAll());
    EXPECT_EQ(dm.Parsel().state(), DatasetState::Edit);
    EXPECT_EQ(dm.Kisi().state(), DatasetState::Edit);
    dm.cancelAll();
    EXPECT_FALSE(dm.hasPendingEdits());
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE AD = 'Z'")).toInt(), 0);
}

TEST_F(DataModuleFixture, KisiSecRefreshShowsNewPersonsInTurkishOrder)
{
    // Written around the dataset, so only refreshKisiSec brings the new person in.
    dm.Conn().execute(QStringLiteral("INSERT INTO KISI (AD, SOYAD, BABAAD) VALUES (?, ?, ?)"),
                      {QStringLiteral("Çetin"), QStringLiteral("Er"), QStringLiteral("Can")});
    dm.refreshKisiSec();
    QStringList names;
    for (int r = 0; r < dm.KisiSec().recordCount(); ++r)
        names << dm.KisiSec().value(r, QStringLiteral("KISI")).toString().section(QLatin1Char(' '), 0, 0);
    // Turkish order puts Ç before H and Ö after it. Each entry keeps only the first word of KISI.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Çetin"), QStringLiteral("Hazine"), QStringLiteral("Ömer")}));
}

TEST_F(DataModuleFixture, QueriesBindTheirParameters)
{
    Dataset& q = dm.ds(QStringLiteral("KisiSecPrm"));
    q.close();
    // PRM is person 2's identity number, the only match.
    q.setParam(QStringLiteral("PRM"), QStringLiteral("12345678901"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value(QStringLiteral("VKISI")).toString(), QStringLiteral("Ömer Işık Ali"));
    Dataset& rp = dm.ds(QStringLiteral("RPOluKISI"));
    rp.close();
    rp.setParam(QStringLiteral("PRM"), 2);
    rp.open();
    EXPECT_EQ(rp.value(QStringLiteral("KISI")).toString(), QStringLiteral("Ali Oğlu ölü Ömer Işık"));
}

} // namespace

namespace {

TEST_F(DataModuleFixture, ShareTotalOfTheCurrentParcelAgreesWithTheView)
{
    // Parcel 1: an ordinary half share and an inheritance group of two heirs holding 1/2 together.
    dm.Conn().execScript(QStringLiteral(
        "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (3, '1/3', 0.3333333333);"
        "UPDATE KOD_PAY SET ADI = 'İştirak' WHERE ID = 2;"
        "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (4, '1/2', 0.5);"
        "UPDATE MALIK SET PAY = 4 WHERE ID = 1;"
        "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES (1, 1, 2, 4, 1), (1, 2, 2, 4, 1);"
        "INSERT INTO PARSEL (ADA, PARSEL) VALUES (102, 1);"));
    // The new parcel 102/1 was written around the dataset, so Parsel is refreshed to list three
    // parcels.
    dm.Parsel().refresh();
    // Sumpay follows the current parcel. For each parcel it must give one row whose TOPPAY equals
    // the SumPay view's, or no row where the view has none, as for the ownerless 102/1.
    Dataset& sum = dm.ds(QStringLiteral("Sumpay"));
    for (int r = 0; r < dm.Parsel().recordCount(); ++r) {
        dm.Parsel().moveTo(r);
        const QVariant id = dm.Parsel().value(QStringLiteral("ID"));
        const QVariant view = dm.Conn().scalar(QStringLiteral("SELECT TOPPAY FROM SumPay WHERE PARSEL_ID = ?"), {id});
        // An invalid result stands for no view row, and is checked against an empty Sumpay.
        if (view.isValid()) {
            ASSERT_EQ(sum.recordCount(), 1) << id.toInt();
            EXPECT_DOUBLE_EQ(sum.value(QStringLiteral("TOPPAY")).toDouble(), view.toDouble()) << id.toInt();
        } else {
            EXPECT_EQ(sum.recordCount(), 0) << id.toInt();
        }
    }
}

} // namespace

namespace {

// Opening a project reads nothing yet: each dataset reads its rows when first used.
TEST_F(DataModuleFixture, DatasetsReadTheirRowsOnFirstUse)
{
    // The share codes excepted: their opening checks every share value.
    for (const Dataset* d : dm.datasets())
        EXPECT_EQ(d->isLoaded(), d == &dm.Kod_Pay()) << d->name().toStdString();
    // An owner read through its parcel; its person's name is found in the pick-list by its key,
    // without reading every person.
    EXPECT_EQ(dm.Malik().value(QStringLiteral("MALIKAD")).toString(), QStringLiteral("Ömer Işık Ali 1950"));
    // Reading Malik's text read Parsel, its master, but not the pick-list KisiSec nor datasets it
    // does not use.
    EXPECT_TRUE(dm.Parsel().isLoaded());
    EXPECT_FALSE(dm.KisiSec().isLoaded());
    EXPECT_FALSE(dm.ds(QStringLiteral("Liste_Hisse")).isLoaded());
    EXPECT_FALSE(dm.ds(QStringLiteral("RPTAPUTEK")).isLoaded());
}

TEST_F(DataModuleFixture, TutanakQueryTakesTheFirstParcelOnItsFirstUse)
{
    dm.Conn().execute(QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM) VALUES (1, 'tespit')"));
    Dataset& q = dm.ds(QStringLiteral("quTutanak"));
    // Reading the query takes parcel 1's ID as its ID parameter without reading Parsel.
    EXPECT_FALSE(dm.Parsel().isLoaded());
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value(QStringLiteral("EDN")).toString(), QStringLiteral("tespit"));
    EXPECT_EQ(q.param(QStringLiteral("ID")).toInt(), 1);
}

TEST_F(DataModuleFixture, PickListRefreshLeavesAnUnreadListUnread)
{
    // Refreshing a pick-list never read keeps it unread. A person added afterwards is therefore
    // counted at the first read: 2 seeded plus 1.
    dm.refreshKisiSec();
    EXPECT_TRUE(dm.KisiSec().isActive());
    EXPECT_FALSE(dm.KisiSec().isLoaded());
    dm.Conn().execute(QStringLiteral("INSERT INTO KISI (AD, SOYAD, BABAAD) VALUES ('Ahmet', 'Er', 'Can')"));
    EXPECT_EQ(dm.KisiSec().recordCount(), 3);
}

TEST_F(DataModuleFixture, CloseAllClosesUnreadDatasetsToo)
{
    (void)dm.Parsel().recordCount();
    dm.closeAll();
    for (const Dataset* d : dm.datasets())
        EXPECT_FALSE(d->isActive()) << d->name().toStdString();
    // A closed dataset reports no rows. Reopening brings the 2 seeded persons back with no
    // failures.
    EXPECT_EQ(dm.Kisi().recordCount(), 0);
    EXPECT_EQ(dm.openAll(), QStringList());
    EXPECT_EQ(dm.Kisi().recordCount(), 2);
}

} // namespace
