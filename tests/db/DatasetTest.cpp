/*
 * Tests Dataset, a row set read from a table or an SQL query. It has a cursor, Browse/Edit/Insert
 * states, event lists, master-detail following, lookup and calculated fields, and filters and
 * sorts in Turkish order. Two lazy modes are covered: openOnUse reads nothing until first use, and
 * setRowsReadWhenUsed reads keys and order columns first and the rest of a row later. The fixture
 * creates a small schema, seeds it and makes three datasets over it, with malik as the detail of
 * parsel. The seeded parcels are ID 1 = 101/2, ID 2 = 101/1, ID 3 = 100/7; parcel 1 is owned by
 * persons 1 and 2, parcel 2 by person 3, parcel 3 by person 4.
 */
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetText.h"
#include "db/DbError.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace orv::db;

namespace {

// A small parcel/owner/person database, shaped like the project tables.
class DatasetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(dir.filePath(QStringLiteral("t.tkdb")), Connection::Mode::ReadWriteCreate);
        // KILITLI has DEFAULT 0 and PARSEL_TUTANAK has no key. Parcel 3 has no NITELIK and parcel
        // 2 no date, for the null cases.
        conn.execScript(QStringLiteral(R"(
            CREATE TABLE PARSEL (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADA INTEGER, PARSEL INTEGER,
                YUZOLCUM DOUBLE, KILITLI YESNO DEFAULT 0, TUTANAK_HAZ_TRH DATETIME, NITELIK INTEGER);
            CREATE TABLE MALIK (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARSEL_ID INTEGER, KISI_ID INTEGER, PAY INTEGER);
            CREATE INDEX MALIK_PARSEL ON MALIK(PARSEL_ID);
            CREATE TABLE KISI (KISI_ID INTEGER PRIMARY KEY AUTOINCREMENT, AD TEXT(100), SOYAD TEXT(50), BABAAD TEXT(50));
            CREATE TABLE KOD_NITELIK (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADI TEXT(100));
            CREATE TABLE PARSEL_TUTANAK (PARSEL_ID INTEGER, EDINIM MEMO);
            INSERT INTO KOD_NITELIK (ADI) VALUES ('Tarla'), ('Bağ');
            INSERT INTO PARSEL (ADA, PARSEL, YUZOLCUM, TUTANAK_HAZ_TRH, NITELIK) VALUES
                (101, 2, 1500.5, '2004-03-05', 1), (101, 1, 800, NULL, 2), (100, 7, 10, '2005-01-02', NULL);
            INSERT INTO KISI (AD, SOYAD, BABAAD) VALUES ('İsmail', 'Şahin', 'Ali'), ('Ihsan', 'Çelik', 'Veli'),
                ('ilker', 'Ünal', 'Can'), ('Ayşe', 'Zengin', 'Ömer');
            INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (1, 2, 1), (2, 3, 1), (3, 4, 1);
        )"));
        parsel = std::make_unique<Dataset>(conn, QStringLiteral("Parsel"));
        parsel->setTableName(QStringLiteral("PARSEL"));
        malik = std::make_unique<Dataset>(conn, QStringLiteral("Malik"));
        malik->setTableName(QStringLiteral("MALIK"));
        // MALIK.PARSEL_ID follows PARSEL.ID of parsel's current row. parsel is made first because
        // the link holds its address.
        malik->setMasterLink(parsel.get(), QStringLiteral("PARSEL_ID"), QStringLiteral("ID"));
        kisi = std::make_unique<Dataset>(conn, QStringLiteral("Kisi"));
        kisi->setTableName(QStringLiteral("KISI"));
    }

    // Reads one field of every visible row, in the dataset's current order and filter, as text.
    QStringList column(Dataset& ds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.value(r, field).toString();
        return out;
    }

    QTemporaryDir dir;
    Connection conn;
    // Destroyed in reverse order: kisi, then malik before its master parsel, and all three before
    // conn and dir.
    std::unique_ptr<Dataset> parsel, malik, kisi;
};

TEST_F(DatasetFixture, ValuesComeBackTyped)
{
    parsel->open();
    ASSERT_EQ(parsel->recordCount(), 3);
    EXPECT_EQ(parsel->value(QStringLiteral("TUTANAK_HAZ_TRH")).toDate(), QDate(2004, 3, 5));
    // The declared YESNO type gives a bool, as DATETIME gives a QDate.
    EXPECT_EQ(parsel->value(QStringLiteral("KILITLI")).typeId(), QMetaType::Bool);
    EXPECT_EQ(parsel->value(QStringLiteral("YUZOLCUM")).toDouble(), 1500.5);
    EXPECT_TRUE(parsel->value(1, QStringLiteral("TUTANAK_HAZ_TRH")).isNull());
    // The key is taken from the INTEGER PRIMARY KEY column.
    EXPECT_EQ(parsel->keyField(), QStringLiteral("ID"));
}

TEST_F(DatasetFixture, NavigationAndRecordNumber)
{
    parsel->open();
    // recNo counts from 1.
    EXPECT_EQ(parsel->recNo(), 1);
    EXPECT_TRUE(parsel->next());
    EXPECT_TRUE(parsel->next());
    // At the last row next fails and sets eof, but recNo stays 3.
    EXPECT_FALSE(parsel->next());
    EXPECT_TRUE(parsel->eof());
    EXPECT_EQ(parsel->recNo(), 3);
    EXPECT_TRUE(parsel->first());
    // prior on the first row fails and sets bof.
    EXPECT_FALSE(parsel->prior());
    EXPECT_TRUE(parsel->bof());
    parsel->last();
    EXPECT_EQ(parsel->value(QStringLiteral("PARSEL")).toInt(), 7);
}

TEST_F(DatasetFixture, DetailFollowsMasterAndFillsLinkOfNewRow)
{
    parsel->open();
    malik->open();
    // Parcel 1 has persons 1 and 2 as owners. Moving to parcel 2 leaves only person 3.
    EXPECT_EQ(malik->recordCount(), 2);
    parsel->next();
    EXPECT_EQ(column(*malik, QStringLiteral("KISI_ID")), QStringList{QStringLiteral("3")});
    ASSERT_TRUE(malik->append());
    // append fills the link from the master's current ID, 2.
    EXPECT_EQ(malik->value(QStringLiteral("PARSEL_ID")).toLongLong(), 2);
    malik->setValue(QStringLiteral("KISI_ID"), 4);
    EXPECT_EQ(malik->post(), PostResult::Posted);
    // The new key is read back after post. Four rows were seeded, so it is above 4.
    EXPECT_GT(malik->value(QStringLiteral("ID")).toLongLong(), 4);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 2")).toInt(), 2);
    parsel->first();
    EXPECT_EQ(malik->recordCount(), 2);
}

TEST_F(DatasetFixture, PendingDetailEditIsPostedWhenTheMasterMoves)
{
    parsel->open();
    malik->open();
    // setValue starts an edit on malik's first row, ID 1, and moving the master posts it.
    malik->setValue(QStringLiteral("PAY"), 9);
    parsel->next();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT PAY FROM MALIK WHERE ID = 1")).toInt(), 9);
}

TEST_F(DatasetFixture, RefusedDetailKeepsTheMasterInPlace)
{
    parsel->open();
    malik->open();
    malik->beforePost.add([](Dataset&) { return PostAnswer::Refuse; });
    malik->setValue(QStringLiteral("PAY"), 9);
    // A refused detail post stops the master moving: it stays on row 1 and the detail keeps its
    // edit.
    EXPECT_FALSE(parsel->next());
    EXPECT_EQ(parsel->recNo(), 1);
    EXPECT_EQ(malik->state(), DatasetState::Edit);
}

TEST_F(DatasetFixture, NewMasterRowEmptiesDetailsUntilPosted)
{
    parsel->open();
    malik->open();
    parsel->append();
    // The new master row has no ID yet, so no details show and a new detail gets no link value.
    EXPECT_EQ(malik->recordCount(), 0);
    EXPECT_FALSE(malik->append() && malik->value(QStringLiteral("PARSEL_ID")).isValid());
    malik->cancel();
    parsel->setValue(QStringLiteral("ADA"), 5);
    ASSERT_EQ(parsel->post(), PostResult::Posted);
    const qint64 id = parsel->value(QStringLiteral("ID")).toLongLong();
    // Three parcels were seeded, so the new one gets ID 4, which a later detail append takes.
    EXPECT_EQ(id, 4);
    ASSERT_TRUE(malik->append());
    EXPECT_EQ(malik->value(QStringLiteral("PARSEL_ID")).toLongLong(), id);
}

struct BeforePostCase {
    const char* name;
    PostAnswer answer;
    PostResult result;
    DatasetState stateAfter;
    int storedPay; // PAY of MALIK 1 afterwards
};

class BeforePostOutcome : public DatasetFixture, public ::testing::WithParamInterface<BeforePostCase> {};

TEST_P(BeforePostOutcome, EditOfExistingRow)
{
    const auto& c = GetParam();
    parsel->open();
    malik->open();
    // Proceed writes 7. Refuse keeps the edit and the typed 7. Discard and Cancel end the edit,
    // leaving the stored 1, and report different results.
    malik->beforePost.add([&](Dataset&) { return c.answer; });
    malik->setValue(QStringLiteral("PAY"), 7);
    EXPECT_EQ(malik->post(), c.result);
    EXPECT_EQ(malik->state(), c.stateAfter);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT PAY FROM MALIK WHERE ID = 1")).toInt(), c.storedPay);
    // Refused rows keep the user's value; dropped ones show the stored one again.
    EXPECT_EQ(malik->value(QStringLiteral("PAY")).toInt(), c.answer == PostAnswer::Refuse ? 7 : c.storedPay);
}

TEST_P(BeforePostOutcome, NewRow)
{
    const auto& c = GetParam();
    parsel->open();
    malik->open();
    malik->beforePost.add([&](Dataset&) { return c.answer; });
    malik->append();
    malik->setValue(QStringLiteral("KISI_ID"), 4);
    EXPECT_EQ(malik->post(), c.result);
    // Only Proceed writes a third owner for parcel 1. Refuse keeps the appended row in view and
    // stays in Insert, while Discard and Cancel remove it.
    const int expectedRows = c.answer == PostAnswer::Proceed ? 3 : 2;
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 1")).toInt(), expectedRows);
    EXPECT_EQ(malik->recordCount(), c.answer == PostAnswer::Refuse ? 3 : expectedRows);
    EXPECT_EQ(malik->state() == DatasetState::Insert, c.answer == PostAnswer::Refuse);
}

INSTANTIATE_TEST_SUITE_P(Answers, BeforePostOutcome,
                         ::testing::Values(BeforePostCase{"Proceed", PostAnswer::Proceed, PostResult::Posted, DatasetState::Browse, 7},
                                           BeforePostCase{"Refuse", PostAnswer::Refuse, PostResult::Refused, DatasetState::Edit, 1},
                                           BeforePostCase{"Discard", PostAnswer::Discard, PostResult::Discarded, DatasetState::Browse, 1},
                                           BeforePostCase{"Cancel", PostAnswer::Cancel, PostResult::Cancelled, DatasetState::Browse, 1}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DatasetFixture, CancelRestoresEditAndDropsInsert)
{
    kisi->open();
    kisi->setValue(QStringLiteral("AD"), QStringLiteral("Değişti"));
    EXPECT_TRUE(kisi->isModified());
    // While editing, oldValue keeps the stored text.
    EXPECT_EQ(kisi->oldValue(QStringLiteral("AD")).toString(), QStringLiteral("İsmail"));
    kisi->cancel();
    EXPECT_EQ(kisi->value(QStringLiteral("AD")).toString(), QStringLiteral("İsmail"));
    kisi->last();
    kisi->append();
    // The appended row counts at once (4 plus 1), and cancel removes it.
    EXPECT_EQ(kisi->recordCount(), 5);
    kisi->cancel();
    EXPECT_EQ(kisi->recordCount(), 4);
    EXPECT_EQ(kisi->state(), DatasetState::Browse);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 4);
}

TEST_F(DatasetFixture, PostWritesDatesAndBooleans)
{
    parsel->open();
    parsel->setValue(QStringLiteral("TUTANAK_HAZ_TRH"), QDate(2010, 12, 31));
    parsel->setValue(QStringLiteral("KILITLI"), true);
    ASSERT_EQ(parsel->post(), PostResult::Posted);
    // Dates are written as ISO text and booleans as 1.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT TUTANAK_HAZ_TRH FROM PARSEL WHERE ID = 1")).toString(),
              QStringLiteral("2010-12-31"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT KILITLI FROM PARSEL WHERE ID = 1")).toInt(), 1);
}

TEST_F(DatasetFixture, NewRowReadsBackAutonumberAndDefaults)
{
    parsel->open();
    parsel->append();
    parsel->setValue(QStringLiteral("ADA"), 200);
    ASSERT_EQ(parsel->post(), PostResult::Posted);
    // After post the row is read back, bringing the autonumber 4 and the column default 0 as
    // false.
    EXPECT_EQ(parsel->value(QStringLiteral("ID")).toInt(), 4);
    EXPECT_EQ(parsel->value(QStringLiteral("KILITLI")), QVariant(false));
}

TEST_F(DatasetFixture, TableWithoutKeyIsEditedThroughItsRowId)
{
    Dataset tut(conn, QStringLiteral("Tutanak"));
    tut.setTableName(QStringLiteral("PARSEL_TUTANAK"));
    tut.open();
    tut.append();
    tut.setValue(QStringLiteral("PARSEL_ID"), 1);
    tut.setValue(QStringLiteral("EDINIM"), QStringLiteral("a"));
    // With no key column the row is found by its rowid. The second post therefore updates the same
    // row, the table holds one row ('b'), and the rowid is not among the field names.
    ASSERT_EQ(tut.post(), PostResult::Posted);
    tut.setValue(QStringLiteral("EDINIM"), QStringLiteral("b"));
    ASSERT_EQ(tut.post(), PostResult::Posted);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT EDINIM FROM PARSEL_TUTANAK")).toString(), QStringLiteral("b"));
    EXPECT_EQ(tut.fieldNames(), (QStringList{QStringLiteral("PARSEL_ID"), QStringLiteral("EDINIM")}));
    EXPECT_TRUE(tut.remove());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK")).toInt(), 0);
}

TEST_F(DatasetFixture, DeleteRunsEventsAndCanBeRefused)
{
    parsel->open();
    malik->open();
    QStringList events;
    malik->beforeDelete.add([&](Dataset& d) {
        events << QStringLiteral("before");
        return d.value(QStringLiteral("KISI_ID")).toInt() != 1;
    });
    malik->afterDelete.add([&](Dataset&) { events << QStringLiteral("after"); });
    // The first owner row is person 1, so the delete is refused. The second (person 2) is deleted,
    // so afterDelete runs once and leaves one owner in view and 3 of 4 in the table.
    EXPECT_FALSE(malik->remove());
    malik->next();
    EXPECT_TRUE(malik->remove());
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("before"), QStringLiteral("after")}));
    EXPECT_EQ(malik->recordCount(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt(), 3);
}

TEST_F(DatasetFixture, EventOrderOfANewRecord)
{
    parsel->open();
    QStringList events;
    parsel->onNewRecord.add([&](Dataset& d) {
        events << QStringLiteral("new");
        d.setValue(QStringLiteral("KILITLI"), false);
    });
    parsel->afterInsert.add([&](Dataset&) { events << QStringLiteral("insert"); });
    parsel->afterScroll.add([&](Dataset&) { events << QStringLiteral("scroll"); });
    parsel->beforePost.add([&](Dataset&) {
        events << QStringLiteral("beforePost");
        return PostAnswer::Proceed;
    });
    parsel->afterPost.add([&](Dataset&) { events << QStringLiteral("afterPost"); });
    parsel->append();
    parsel->post();
    EXPECT_EQ(events, (QStringList{QStringLiteral("new"), QStringLiteral("insert"), QStringLiteral("scroll"),
                                   QStringLiteral("beforePost"), QStringLiteral("afterPost")}));
}

TEST_F(DatasetFixture, BeforeEditCanRefuse)
{
    parsel->open();
    // Refuses editing a locked parcel.
    parsel->beforeEdit.add([](Dataset& d) { return !d.value(QStringLiteral("KILITLI")).toBool(); });
    conn.execute(QStringLiteral("UPDATE PARSEL SET KILITLI = 1 WHERE ID = 1"));
    // The UPDATE goes around the dataset, so refresh is needed to see KILITLI = 1.
    parsel->refresh();
    // A refused edit makes setValue return false and leaves the row in Browse.
    EXPECT_FALSE(parsel->setValue(QStringLiteral("ADA"), 1));
    EXPECT_EQ(parsel->state(), DatasetState::Browse);
}

TEST_F(DatasetFixture, LocateByOneOrMoreFieldsWithTurkishFolding)
{
    kisi->open();
    // Turkish folding turns "ILKER" into "ılker", which is not "ilker". "İLKER" folds to "ilker"
    // and matches.
    EXPECT_TRUE(kisi->locate(QStringLiteral("AD"), QStringLiteral("ILKER"), {.caseInsensitive = true}) == false);
    EXPECT_TRUE(kisi->locate(QStringLiteral("AD"), QStringLiteral("İLKER"), {.caseInsensitive = true}));
    EXPECT_EQ(kisi->value(QStringLiteral("SOYAD")).toString(), QStringLiteral("Ünal"));
    EXPECT_TRUE(kisi->locate(QStringLiteral("AD"), QStringLiteral("ıhsan"), {.caseInsensitive = true}));
    EXPECT_EQ(kisi->value(QStringLiteral("SOYAD")).toString(), QStringLiteral("Çelik"));
    // Without caseInsensitive the dotless ı does not match the stored capital I.
    EXPECT_FALSE(kisi->locate(QStringLiteral("AD"), QStringLiteral("ıhsan")));
    EXPECT_TRUE(kisi->locate(QStringList{QStringLiteral("AD"), QStringLiteral("SOYAD")},
                             QVariantList{QStringLiteral("Ayşe"), QStringLiteral("Zengin")}));
    EXPECT_EQ(kisi->recNo(), 4);
    // partialKey matches a prefix: "şa" finds row 1's SOYAD.
    EXPECT_TRUE(kisi->locate(QStringLiteral("SOYAD"), QStringLiteral("şa"), {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(kisi->recNo(), 1);
    parsel->open();
    EXPECT_TRUE(parsel->locate(QStringList{QStringLiteral("ADA"), QStringLiteral("PARSEL")}, QVariantList{101, 1}));
    EXPECT_EQ(parsel->value(QStringLiteral("ID")).toInt(), 2);
}

TEST_F(DatasetFixture, SortByIndexFieldsInTurkishOrder)
{
    // Two more people make a tie on Çelik and add a plain Celik.
    conn.execute(QStringLiteral("INSERT INTO KISI (AD, SOYAD, BABAAD) VALUES ('Zeki', 'Çelik', 'Ahmet'), ('Can', 'Celik', 'X')"));
    kisi->setIndexFieldNames(QStringLiteral("SOYAD ASC,AD ASC,BABAAD ASC"));
    kisi->open();
    EXPECT_EQ(column(*kisi, QStringLiteral("SOYAD")),
              (QStringList{QStringLiteral("Celik"), QStringLiteral("Çelik"), QStringLiteral("Çelik"), QStringLiteral("Şahin"),
                           QStringLiteral("Ünal"), QStringLiteral("Zengin")}));
    // Celik comes before Çelik, and the Çelik tie is settled by AD, so row 2 holds the second
    // Çelik.
    EXPECT_EQ(kisi->value(2, QStringLiteral("AD")).toString(), QStringLiteral("Zeki"));
    parsel->open();
    // Changing the order of an open dataset sorts it again: 100/7, 101/1, 101/2.
    parsel->setIndexFieldNames(QStringLiteral("ADA,PARSEL"));
    EXPECT_EQ(column(*parsel, QStringLiteral("PARSEL")), (QStringList{QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("2")}));
    parsel->setIndexFieldNames(QStringLiteral("YUZOLCUM DESC"));
    // By area descending: 1500.5, 800, 10.
    EXPECT_EQ(column(*parsel, QStringLiteral("ID")), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST(DatasetText, TurkishOrderAndFolding)
{
    using namespace orv::db::datasettext;
    EXPECT_EQ(foldCase(QStringLiteral("IŞIK İZMİR")), QStringLiteral("ışık izmir"));
    const QStringList ordered{QStringLiteral("Ali"), QStringLiteral("Çağrı"), QStringLiteral("Durmuş"), QStringLiteral("Ilgaz"),
                              QStringLiteral("İbrahim"), QStringLiteral("Ömer"), QStringLiteral("Osman") /* o < ö */};
    EXPECT_LT(compare(ordered[0], ordered[1]), 0);
    EXPECT_LT(compare(ordered[1], ordered[2]), 0);
    EXPECT_LT(compare(ordered[3], ordered[4]), 0); // ı before i
    EXPECT_LT(compare(ordered[6], ordered[5]), 0); // o before ö
    // The first letter decides: c comes before ç whatever follows.
    EXPECT_LT(compare(QStringLiteral("cz"), QStringLiteral("ça")), 0);
}

TEST_F(DatasetFixture, FilterAsPredicate)
{
    parsel->open();
    // The predicate gets the dataset and a row index. recordCount counts only the rows it keeps,
    // the two in ada 101.
    parsel->setFilter([](const Dataset& d, int row) { return d.value(row, QStringLiteral("ADA")).toInt() == 101; });
    EXPECT_EQ(parsel->recordCount(), 2);
    parsel->clearFilter();
    EXPECT_EQ(parsel->recordCount(), 3);
}

TEST_F(DatasetFixture, LookupAndCalculatedFields)
{
    Dataset nitelik(conn, QStringLiteral("Kod_Nitelik"));
    nitelik.setTableName(QStringLiteral("KOD_NITELIK"));
    nitelik.open();
    // NITELIKAD shows the ADI of the KOD_NITELIK row whose ID equals NITELIK. Parcel 3 has no
    // NITELIK, hence an empty text. Both fields are added before parsel is opened.
    parsel->addLookupField(QStringLiteral("NITELIKAD"), QStringLiteral("NITELIK"), &nitelik, QStringLiteral("ID"),
                           QStringLiteral("ADI"));
    parsel->addCalculatedField(QStringLiteral("ADAPARSEL"), [](const Dataset& d, int row) {
        return d.value(row, QStringLiteral("ADA")).toString() + QLatin1Char('/') + d.value(row, QStringLiteral("PARSEL")).toString();
    });
    parsel->open();
    EXPECT_EQ(column(*parsel, QStringLiteral("NITELIKAD")), (QStringList{QStringLiteral("Tarla"), QStringLiteral("Bağ"), QString()}));
    EXPECT_EQ(parsel->value(QStringLiteral("ADAPARSEL")).toString(), QStringLiteral("101/2"));
    // Picking a text sets the key; a changed code row shows at once.
    EXPECT_TRUE(parsel->setValue(QStringLiteral("NITELIKAD"), QStringLiteral("Bağ")));
    EXPECT_EQ(parsel->value(QStringLiteral("NITELIK")).toInt(), 2);
    parsel->cancel();
    // nitelik is on its first row, ID 1. Posting the new name shows in parcel 1's lookup without
    // reopening parsel.
    nitelik.setValue(QStringLiteral("ADI"), QStringLiteral("Tarla (sulu)"));
    nitelik.post();
    EXPECT_EQ(parsel->value(QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Tarla (sulu)"));
    // Calculated fields are read-only.
    EXPECT_FALSE(parsel->isFieldEditable(parsel->fieldIndex(QStringLiteral("ADAPARSEL"))));
    // Sorting by a looked-up text.
    parsel->setIndexFieldNames(QStringLiteral("NITELIKAD"));
    // Sorted by looked-up text, the parcel with no text comes first, then Bağ.
    EXPECT_EQ(parsel->value(0, QStringLiteral("NITELIKAD")).toString(), QString());
    EXPECT_EQ(parsel->value(1, QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Bağ"));
}

TEST_F(DatasetFixture, QueryWithParametersAndReplaceableText)
{
    Dataset q(conn, QStringLiteral("SumHazine"));
    q.setSql(QStringLiteral("SELECT P.ADA, P.TUTANAK_HAZ_TRH, SUM(P.YUZOLCUM) AS Toplam FROM PARSEL P JOIN MALIK M ON M.PARSEL_ID = P.ID "
                            "WHERE M.KISI_ID = :KISIID GROUP BY P.ADA"));
    q.setParam(QStringLiteral("KISIID"), 3);
    q.open();
    // Person 3 owns only parcel 2 (800, in ada 101), so the grouping gives one row.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value(QStringLiteral("Toplam")).toDouble(), 800.0);
    // A query dataset is read-only and refuses edit.
    EXPECT_TRUE(q.isReadOnly());
    EXPECT_FALSE(q.edit());
    EXPECT_EQ(q.value(QStringLiteral("TUTANAK_HAZ_TRH")), QVariant()); // a date column stays typed (null here)
    q.close();
    // The query is closed before its SQL and parameter change. ADA > 100 leaves only 101.
    q.setSql(QStringLiteral("SELECT DISTINCT ADA FROM PARSEL WHERE ADA > :PRM ORDER BY ADA"));
    q.setParam(QStringLiteral("PRM"), 100);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldNames(), QStringList{QStringLiteral("ADA")});
}

TEST_F(DatasetFixture, ExecSqlBindsParameters)
{
    Dataset exec(conn, QStringLiteral("Qrexec"));
    exec.setSql(QStringLiteral("UPDATE PARSEL SET KILITLI = 1 WHERE ADA = :PRM"));
    exec.setParam(QStringLiteral("PRM"), 101);
    // Returns the number of changed rows: parcels 1 and 2 lie in ada 101.
    EXPECT_EQ(exec.execSql(), 2);
}

TEST_F(DatasetFixture, SignalsTellEveryViewOfAnEdit)
{
    parsel->open();
    QList<int> changed;
    QObject::connect(parsel.get(), &Dataset::rowChanged, [&](int row) { changed << row; });
    parsel->moveTo(1);
    parsel->setValue(QStringLiteral("ADA"), 300);
    parsel->post();
    // Row index 1 (moveTo counts from 0) is reported twice over the edit and the post.
    EXPECT_EQ(changed, (QList<int>{1, 1}));
}

TEST_F(DatasetFixture, MissingTableIsAClearError)
{
    Dataset ds(conn, QStringLiteral("X"));
    ds.setTableName(QStringLiteral("YOK"));
    // The missing table throws from open and leaves the dataset closed.
    EXPECT_THROW(ds.open(), DbError);
    EXPECT_FALSE(ds.isActive());
}

} // namespace

namespace {

// Opening on first use: nothing is read until something asks, then the dataset reads as open() would.
TEST_F(DatasetFixture, OpenOnUseReadsAtTheFirstUse)
{
    int opened = 0;
    kisi->afterOpen.add([&](Dataset&) { ++opened; });
    // openOnUse makes the dataset active and browsing without reading rows or firing afterOpen.
    kisi->openOnUse();
    EXPECT_TRUE(kisi->isActive());
    EXPECT_FALSE(kisi->isLoaded());
    EXPECT_EQ(kisi->state(), DatasetState::Browse);
    EXPECT_FALSE(kisi->isEditing());
    EXPECT_EQ(opened, 0);
    // A row added before the first use is there: the rows are read when used.
    conn.execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('Zeki')"));
    // The first use reads the rows, including one added after openOnUse. It fires afterOpen once
    // and puts the cursor on the first row.
    EXPECT_EQ(kisi->recordCount(), 5);
    EXPECT_TRUE(kisi->isLoaded());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(kisi->value(QStringLiteral("AD")).toString(), QStringLiteral("İsmail"));
    EXPECT_EQ(kisi->recNo(), 1);
}

TEST_F(DatasetFixture, RefreshLeavesAnUnreadDatasetUnread)
{
    kisi->openOnUse();
    // Refreshing an unread dataset keeps it unread, so a row added later is still counted.
    kisi->refresh();
    EXPECT_FALSE(kisi->isLoaded());
    conn.execute(QStringLiteral("INSERT INTO KISI (AD) VALUES ('Zeki')"));
    EXPECT_EQ(kisi->recordCount(), 5);
}

TEST_F(DatasetFixture, OpenOnUseIsTriggeredByEveryKindOfUse)
{
    const std::vector<std::pair<const char*, std::function<void(Dataset&)>>> uses = {
        {"value", [](Dataset& d) { (void)d.value(QStringLiteral("AD")); }},
        {"fieldIndex", [](Dataset& d) { (void)d.fieldIndex(QStringLiteral("AD")); }},
        {"fieldCount", [](Dataset& d) { (void)d.fieldCount(); }},
        {"next", [](Dataset& d) { d.next(); }},
        {"locate", [](Dataset& d) { d.locate(QStringLiteral("AD"), QStringLiteral("Ayşe")); }},
        {"edit", [](Dataset& d) { d.edit(); }},
        {"append", [](Dataset& d) { d.append(); }},
        {"eof", [](Dataset& d) { (void)d.eof(); }},
    };
    for (const auto& [what, use] : uses) {
        kisi->close();
        kisi->openOnUse();
        ASSERT_FALSE(kisi->isLoaded()) << what;
        use(*kisi);
        EXPECT_TRUE(kisi->isLoaded()) << what;
        // append adds one unposted row and leaves Insert, hence the extra 1. cancel ends any edit
        // or insert before the next kind of use.
        EXPECT_EQ(kisi->recordCount(), 4 + (kisi->state() == DatasetState::Insert ? 1 : 0)) << what;
        kisi->cancel();
    }
}

TEST_F(DatasetFixture, OpenOnUseDetailReadsItsMasterFirst)
{
    parsel->setIndexFieldNames(QStringLiteral("ADA,PARSEL"));
    parsel->openOnUse();
    // Both wait. The detail's first use must read the master to know its link value.
    malik->openOnUse();
    EXPECT_FALSE(parsel->isLoaded());
    // The first parcel in order is 100/7 (ID 3), owned by person 4.
    ASSERT_EQ(malik->recordCount(), 1);
    EXPECT_TRUE(parsel->isLoaded());
    EXPECT_EQ(malik->value(QStringLiteral("KISI_ID")).toInt(), 4);
    // linkValue is the master ID the detail was read for.
    EXPECT_EQ(malik->linkValue().toInt(), 3);
    // From then on the detail follows the master as ever.
    parsel->next();
    // After next the master is 101/1 (ID 2), owned by person 3.
    EXPECT_EQ(column(*malik, QStringLiteral("KISI_ID")), (QStringList{QStringLiteral("3")}));
}

// A table read as its keys and order columns, the rest of a row when used, gives what a whole
// read gives: the same rows in the same order (ties in key order, a text in a number column
// sorted the Turkish way), the same values, searches, filters, other orders, edits.
TEST_F(DatasetFixture, RowsReadWhenUsedGiveWhatAWholeReadGives)
{
    // Adds IDs 4 to 7: a second 101/1, a null ADA, and the texts 'ç' and 'd' in the integer ADA
    // column.
    conn.execScript(QStringLiteral(
        "INSERT INTO PARSEL (ADA, PARSEL, YUZOLCUM, NITELIK) VALUES (101, 1, 5, 1), (NULL, 3, 6, 2), ('ç', 1, 7, 1), ('d', 1, 8, 1);"));
    // Read the ways the engine does not sort: texts and fractions in whole-number order columns.
    const QString ordered = QStringLiteral("DELETE FROM PARSEL WHERE typeof(ADA) = 'text'");
    const QString fractions = QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL, YUZOLCUM) VALUES (100.5, 1, 9), (100, 1, 10)");
    Dataset whole(conn, QStringLiteral("Tam"));
    whole.setTableName(QStringLiteral("PARSEL"));
    const auto rows = [this](Dataset& d) {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < d.fieldCount(); ++f)
                cells << d.value(r, f).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // Each step runs on both datasets. After each, their rows (cell by cell as text) and their
    // current rows must agree.
    const std::vector<std::pair<const char*, std::function<void(Dataset&)>>> steps = {
        {"opened in order", [](Dataset&) {}},
        {"another order", [](Dataset& d) { d.setIndexFieldNames(QStringLiteral("YUZOLCUM DESC")); }},
        {"no order", [](Dataset& d) { d.setIndexFieldNames(QString()); }},
        {"filtered", [](Dataset& d) { d.setFilter([](const Dataset& x, int r) { return x.value(r, QStringLiteral("NITELIK")).toInt() == 1; }); }},
        {"unfiltered, ordered again", [](Dataset& d) {
             d.clearFilter();
             // Restores the first order with no filter, so the later steps start as after open.
             d.setIndexFieldNames(QStringLiteral("ADA,PARSEL"));
         }},
        {"found by a column not read", [](Dataset& d) { EXPECT_TRUE(d.locate(QStringLiteral("YUZOLCUM"), 7)); }},
        {"edited", [](Dataset& d) {
             // Changes the area of the row found by YUZOLCUM 7, the 'ç' parcel.
             EXPECT_TRUE(d.setValue(QStringLiteral("YUZOLCUM"), 70));
             EXPECT_EQ(d.post(), PostResult::Posted);
         }},
        {"refreshed", [](Dataset& d) { d.refresh(); }},
    };
    // Both datasets get the same order before open; only parsel reads rows when used.
    for (const bool whenUsed : {true, false}) {
        Dataset& d = whenUsed ? *parsel : whole;
        d.setRowsReadWhenUsed(whenUsed);
        d.setIndexFieldNames(QStringLiteral("ADA,PARSEL"));
        d.open();
    }
    for (const auto& [what, step] : steps) {
        step(*parsel);
        step(whole);
        EXPECT_EQ(rows(*parsel), rows(whole)) << what;
        EXPECT_EQ(parsel->currentRow(), whole.currentRow()) << what;
    }
    // The edit reached the 'ç' row and left its NITELIK at 1.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ADA = 'ç'")).toDouble(), 70.0);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT NITELIK FROM PARSEL WHERE ADA = 'ç'")).toInt(), 1);
    // Numbers alone (read in the engine's order) and then fractions, each read afresh.
    for (const QString& change : {ordered, fractions}) {
        // Deleting the text ADAs leaves numbers only. The fractions then mix with whole numbers,
        // and each change is read afresh.
        conn.execute(change);
        parsel->refresh();
        whole.refresh();
        EXPECT_EQ(rows(*parsel), rows(whole)) << change.toStdString();
    }
}

TEST_F(DatasetFixture, RowsReadWhenUsedKeepAParcelDeletedMeanwhileByItsKeyAlone)
{
    parsel->setRowsReadWhenUsed(true);
    parsel->setIndexFieldNames(QStringLiteral("ADA,PARSEL"));
    parsel->open();
    // Ordered by ADA, PARSEL: 100/7, 101/1, 101/2.
    EXPECT_EQ(column(*parsel, QStringLiteral("ID")), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    // Deleted around the dataset before row 1's other columns were read.
    conn.execute(QStringLiteral("DELETE FROM PARSEL WHERE ID = 2"));
    EXPECT_EQ(parsel->value(1, QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(parsel->value(1, QStringLiteral("PARSEL")).toInt(), 1); // read with the order
    // The key and order columns came with the first read. The rest of the row is read now and is
    // gone, hence null.
    EXPECT_TRUE(parsel->value(1, QStringLiteral("YUZOLCUM")).isNull());
    parsel->refresh();
    // A refresh drops the deleted parcel.
    EXPECT_EQ(column(*parsel, QStringLiteral("ID")), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
}

TEST_F(DatasetFixture, OpenOnUseDetailWaitsWhileItsMasterMoves)
{
    parsel->open();
    malik->openOnUse();
    parsel->last();
    // Moving the master does not read an unread detail. When read, it follows the current master:
    // parcel 3, owned by person 4.
    EXPECT_FALSE(malik->isLoaded());
    EXPECT_EQ(column(*malik, QStringLiteral("KISI_ID")), (QStringList{QStringLiteral("4")}));
}

TEST_F(DatasetFixture, OpenOnUseLookupListAnswersByKeyUntilItIsRead)
{
    Dataset nitelik(conn, QStringLiteral("Kod_Nitelik"));
    nitelik.setTableName(QStringLiteral("KOD_NITELIK"));
    parsel->addLookupField(QStringLiteral("NITELIKAD"), QStringLiteral("NITELIK"), &nitelik, QStringLiteral("ID"),
                           QStringLiteral("ADI"));
    nitelik.openOnUse();
    parsel->open();
    // A few texts do not read the list.
    EXPECT_EQ(parsel->value(QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Tarla"));
    EXPECT_EQ(parsel->value(1, QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Bağ"));
    EXPECT_TRUE(parsel->value(2, QStringLiteral("NITELIKAD")).isNull()); // no key
    // A key as a box holds it, in the number's own text alone ("01" is no key of the read list).
    QVariant found;
    // lookUpUnread returns whether the key was found and puts the result in found.
    EXPECT_TRUE(nitelik.lookUpUnread(QStringLiteral("ID"), QStringLiteral("2"), QStringLiteral("ADI"), found));
    EXPECT_EQ(found.toString(), QStringLiteral("Bağ"));
    EXPECT_FALSE(nitelik.lookUpUnread(QStringLiteral("ID"), QStringLiteral("02"), QStringLiteral("ADI"), found));
    EXPECT_FALSE(nitelik.isLoaded());
    // Refreshed while unread, the list is asked again; read, it answers as before.
    conn.execute(QStringLiteral("UPDATE KOD_NITELIK SET ADI = 'Bahçe' WHERE ID = 1"));
    nitelik.refresh();
    // After the refresh the changed name shows, though the list is still unread.
    EXPECT_EQ(parsel->value(QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Bahçe"));
    EXPECT_FALSE(nitelik.isLoaded());
    // recordCount reads the list, and row 1 then answers Bağ as before.
    EXPECT_EQ(nitelik.recordCount(), 2);
    EXPECT_EQ(parsel->value(1, QStringLiteral("NITELIKAD")).toString(), QStringLiteral("Bağ"));
    parsel->close();
}

TEST_F(DatasetFixture, OpenOnUseLookupListIsReadWhereOneKeyCannotAnswer)
{
    // A key found in two rows takes the first row in the list's order, as the read list gives it;
    // a filtered list and a list keyed by text are read too.
    const struct {
        const char* sql;
        const char* key;
        const char* result;
        bool filtered;
        const char* expected;
    } cases[] = {
        {"SELECT PARSEL_ID, KISI_ID FROM MALIK", "PARSEL_ID", "KISI_ID", false, "1"},
        {"SELECT ID, ADI FROM KOD_NITELIK", "ID", "ADI", true, ""},
        {"SELECT CAST(ID AS TEXT) AS ID, ADI FROM KOD_NITELIK", "ID", "ADI", false, "Tarla"},
    };
    // The lookup key is parcel ID 1. In MALIK it appears twice, so the first row, person 1,
    // answers. The filter hides ID 1, leaving an empty text. The text key "1" still finds Tarla.
    // Every case reads the list.
    for (const auto& c : cases) {
        Dataset list(conn, QStringLiteral("Liste"));
        list.setSql(QString::fromUtf8(c.sql));
        if (c.filtered)
            list.setFilter([](const Dataset& d, int row) { return d.value(row, QStringLiteral("ID")).toInt() != 1; });
        Dataset p(conn, QStringLiteral("P"));
        p.setTableName(QStringLiteral("PARSEL"));
        p.addLookupField(QStringLiteral("BULUNAN"), QStringLiteral("ID"), &list, QString::fromUtf8(c.key), QString::fromUtf8(c.result));
        list.openOnUse();
        p.open();
        EXPECT_EQ(p.value(QStringLiteral("BULUNAN")).toString(), QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_TRUE(list.isLoaded()) << c.sql;
    }
}

TEST_F(DatasetFixture, OpenOnUseReportsAMissingTableAtOnceAndCloseForgetsIt)
{
    Dataset missing(conn, QStringLiteral("Yok"));
    missing.setTableName(QStringLiteral("YOK_TABLO"));
    // A missing table or a bad column throws from openOnUse itself and leaves the dataset closed.
    EXPECT_THROW(missing.openOnUse(), DbError);
    EXPECT_FALSE(missing.isActive());
    Dataset badQuery(conn, QStringLiteral("Bozuk"));
    badQuery.setSql(QStringLiteral("SELECT OLMAYAN_SUTUN FROM KISI"));
    EXPECT_THROW(badQuery.openOnUse(), DbError);
    EXPECT_FALSE(badQuery.isActive());

    kisi->openOnUse();
    // close forgets an unread open: the dataset is not active, has no rows and is not loaded.
    kisi->close();
    EXPECT_FALSE(kisi->isActive());
    EXPECT_EQ(kisi->recordCount(), 0);
    EXPECT_FALSE(kisi->isLoaded());
}

} // namespace
