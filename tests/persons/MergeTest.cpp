/*
 * These tests cover the person merge, which makes every column referring to one person id refer to
 * another and then removes the gone person. SetUp creates the schema with persons 1, 3 and 7,
 * parcel 1 and one KAD_SBT row, so that updates on PARSEL and KAD_SBT have a row to change.
 * db::personColumns supplies the (table, column) pairs. The first test puts 7 in each of them and
 * expects none left after mergePersonsAsk. The other tests cover refused ids, a declined question,
 * and a failure part way through that must leave every table as it was.
 */
#include "../support/TestSupport.h"

#include "common/Messenger.h"
#include "db/Connection.h"
#include "db/Persons.h"
#include "persons/PersonMerge.h"
#include "db/Schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using Kind = RecordingMessenger::Kind;

namespace {

class MergeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.open(dir.filePath(QStringLiteral("m.tkdb")), db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        // The KAD_SBT row with ID 1 gives the updates on its officer columns a row to change.
        c.execScript(QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Bir', 'A'), (3, 'Üç', 'B'), (7, 'Yedi', 'C');"
                                    "INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1);"
                                    "INSERT INTO KAD_SBT (ID) VALUES (1);"));
    }
    QTemporaryDir dir;
    db::Connection c;
    RecordingMessenger msg{true};
};

} // namespace

// Every person column: a row naming person 7 must name person 3 after the merge.
TEST_F(MergeFixture, EveryPersonColumnIsReplaced)
{
    const auto columns = db::personColumns(c);
    // The columns every merge has replaced, and the parcel's user.
    const QStringList expected = {
        "BELGESIZ.KISI_ID", "BILIRKISI.KISI_ID", "EMLAK_BEYANI.KISI_ID", "ITIRAZ.KISI_ID", "KAD_TEK.KISI_ID", "MALIK.KISI_ID",
        "MIRASCILAR.KISI_ID", "MUHTAR.KISI_ID", "OLU.KISI_ID", "REHINLER.KISI_ID", "TAPU_GELEN.KISI_ID", "TAPU_REHINLER.KISI_ID",
        "TAPULU.KISI_ID", "VERGILI.KISI_ID", "HIBE.EDEN_KISI_ID", "HIBE.ALAN_KISI_ID", "SATIS.SATAN_KISI_ID", "SATIS.ALAN_KISI_ID",
        "KAD_SBT.KAD_MUDURU", "KAD_SBT.KONTROL_MUH", "KAD_SBT.MUHENDIS", "KAD_SBT.KAD_UYESI", "KAD_SBT.TASARRUF_KONT_MEM",
        "KAD_SBT.FEN_KONT_MEM", "PARSEL.KAD_TEK1", "PARSEL.KAD_TEK2", "PARSEL.MUHTAR", "PARSEL.BKISI1", "PARSEL.BKISI2",
        "PARSEL.BKISI3", "PARSEL.KULLANICI"};
    QStringList got;
    for (const auto& pc : columns)
        got << pc.table.toUpper() + QLatin1Char('.') + pc.column.toUpper();
    for (const QString& e : expected)
        EXPECT_TRUE(got.contains(e)) << e.toStdString();
    // Besides containing them, the list must start with exactly the expected columns in this
    // order. Further columns may follow.
    EXPECT_EQ(got.mid(0, expected.size()), expected); // the fixed order comes first

    // How each column gets the value 7: PARSEL and KAD_SBT already have a row, so it is updated;
    // tables with PARSEL_ID get a row tied to parcel 1; any other table gets a row with only that
    // column.
    for (const auto& pc : columns) {
        if (pc.table.toUpper() == QLatin1String("PARSEL") || pc.table.toUpper() == QLatin1String("KAD_SBT"))
            c.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 7").arg(pc.table, pc.column));
        else if (c.columnExists(pc.table, QStringLiteral("PARSEL_ID")))
            c.execute(QStringLiteral("INSERT INTO \"%1\" (PARSEL_ID, \"%2\") VALUES (1, 7)").arg(pc.table, pc.column));
        else
            c.execute(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (7)").arg(pc.table, pc.column));
    }
    // Both ids are passed as text: 3 is kept and 7 goes.
    ASSERT_TRUE(persons::mergePersonsAsk(c, msg, QStringLiteral("3"), QStringLiteral("7")));
    for (const auto& pc : columns) {
        SCOPED_TRACE((pc.table + QLatin1Char('.') + pc.column).toStdString());
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = 7").arg(pc.table, pc.column)).toLongLong(), 0);
        // At least one row now holds 3 for this column.
        EXPECT_GE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = 3").arg(pc.table, pc.column)).toLongLong(), 1);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISI_ID = 7")).toLongLong(), 0);
    EXPECT_EQ(msg.texts(Kind::Question),
              QStringList{QStringLiteral("7 nolu kişi kaydının bulunduğu tüm girişler 3 nolu kişi kaydı ile değiştirilecek. Onaylıyor musunuz? ")});
    EXPECT_EQ(msg.texts(Kind::Info),
              QStringList{QStringLiteral("Birleştirme işlemi tamamlandı!!!\nDİKKAT 7 nolu kişi adına düzenlenmiş tüm edinim sebeplerini "
                                         "kontrol ederek düzeltiniz.!!!")});
}

TEST_F(MergeFixture, RefusedIdsChangeNothing)
{
    // Person 7 owns a share beside person 1. After each refused case, that MALIK row must still
    // point to 7.
    c.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 7), (1, 1)"));
    const struct {
        const char* keep;
        const char* gone;
        // For the cases whose message is null, only the count of errors is checked.
        const char* message; // null: any error
    } cases[] = {
        {"7", "7", "Aynı kişi kaydı birleştirilemez!!!"},
        {"", "7", "Aynı kişi kaydı birleştirilemez!!!"},
        {"3", "  ", "Aynı kişi kaydı birleştirilemez!!!"},
        {"3", "1", nullptr},   // person 1 never disappears
        {"3", "99", nullptr},  // no such person
        {"3", "7x", nullptr},  // not a number
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.keep) + " <- " + k.gone);
        msg.clear();
        EXPECT_FALSE(persons::mergePersonsAsk(c, msg, QString::fromUtf8(k.keep), QString::fromUtf8(k.gone)));
        const QStringList errors = msg.texts(Kind::Error);
        // Exactly one error and no question: each refusal comes before the confirmation is asked.
        ASSERT_EQ(errors.size(), 1);
        if (k.message) {
            EXPECT_EQ(errors[0], QString::fromUtf8(k.message));
        }
        EXPECT_TRUE(msg.texts(Kind::Question).isEmpty());
        // All three persons are still present.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toLongLong(), 3);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE KISI_ID = 7")).toLongLong(), 1);
    }
}

TEST_F(MergeFixture, NoAnswerCancels)
{
    c.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 7)"));
    // The question is declined, so the merge stops and person 7's ownership row is kept.
    msg.setDefaultAnswer(false);
    EXPECT_FALSE(persons::mergePersonsAsk(c, msg, QStringLiteral("3"), QStringLiteral("7")));
    EXPECT_EQ(msg.texts(Kind::Info), QStringList{QStringLiteral("Birleştirme işlemi iptal edildi!!!")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE KISI_ID = 7")).toLongLong(), 1);
}

TEST_F(MergeFixture, FailureMidwayLeavesEverythingAsItWas)
{
    c.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 7)"));
    c.execute(QStringLiteral("UPDATE PARSEL SET MUHTAR = 7"));
    // A trigger makes a late statement of the run fail.
    c.execute(QStringLiteral("UPDATE PARSEL SET BKISI1 = 7"));
    // The trigger aborts any update of BKISI1, which now holds 7. MALIK.KISI_ID and PARSEL.MUHTAR
    // come before PARSEL.BKISI1 in the column order checked above.
    c.execute(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE OF BKISI1 ON PARSEL BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    EXPECT_FALSE(persons::mergePersonsAsk(c, msg, QStringLiteral("3"), QStringLiteral("7")));
    EXPECT_EQ(msg.texts(Kind::Error).size(), 1);
    EXPECT_TRUE(msg.texts(Kind::Info).isEmpty());
    // Person 7's ownership, the village head value 7 and person 7's own row must all be as before
    // the run.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE KISI_ID = 7")).toLongLong(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MUHTAR FROM PARSEL")).toLongLong(), 7);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISI_ID = 7")).toLongLong(), 1);
}
