/*
 * Checks how share texts are read into values and how the rules apply that reading. shareValue
 * turns a text such as "3/16" into a Value, NoFraction or Invalid result. Opening the data module
 * writes DEGER for each readable KOD_PAY row and keeps the value of unreadable ones. It also warns
 * once, listing those unreadable texts. A new share whose text cannot be read is refused on post.
 */
#include "RulesFixture.h"
#include "db/rules/ShareValues.h"

using namespace orv;
using namespace orv::db::rules;
using orv::test::RulesFixture;

struct ShareCase {
    const char* text;
    ShareValue::Kind kind;
    double value;
};

class ShareValueTable : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareValueTable, ReadsText)
{
    const ShareCase c = GetParam();
    const ShareValue v = shareValue(QString::fromUtf8(c.text));
    EXPECT_EQ(v.kind, c.kind);
    // Only a Value result carries a number to compare.
    if (c.kind == ShareValue::Kind::Value) {
        EXPECT_DOUBLE_EQ(v.value, c.value);
    }
}

// Values are rounded to ten decimals: 1/3 gives 0.3333333333 and 2/3 rounds up to 0.6666666667.
// Spaces around the parts are allowed. A non-digit, a zero denominator, a missing numerator, a
// second slash or a sign makes the text invalid.
INSTANTIATE_TEST_SUITE_P(
    Shares, ShareValueTable,
    ::testing::Values(ShareCase{"1/3", ShareValue::Kind::Value, 0.3333333333},
                      ShareCase{"2/3", ShareValue::Kind::Value, 0.6666666667},
                      ShareCase{"3/16", ShareValue::Kind::Value, 0.1875},
                      ShareCase{"1/7", ShareValue::Kind::Value, 0.1428571429},
                      ShareCase{"1/2", ShareValue::Kind::Value, 0.5},
                      ShareCase{" 1 / 4 ", ShareValue::Kind::Value, 0.25},
                      ShareCase{"TAM", ShareValue::Kind::NoFraction, 0},
                      ShareCase{"1/x", ShareValue::Kind::Invalid, 0},
                      ShareCase{"1/0", ShareValue::Kind::Invalid, 0},
                      ShareCase{"/2", ShareValue::Kind::Invalid, 0},
                      ShareCase{"1/2/3", ShareValue::Kind::Invalid, 0},
                      ShareCase{"-1/2", ShareValue::Kind::Invalid, 0}));

TEST_F(RulesFixture, OpeningComputesShareValues)
{
    // Row 4 was seeded with DEGER 0 and ADI "1/3", so this value was written on opening.
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 4")).toDouble(), 0.3333333333);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 3")).toDouble(), 0.5);
    // Row 2, "İştirak", has no fraction and ends at 1.0.
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 2")).toDouble(), 1.0);
}

class BadShareFixture : public RulesFixture {
protected:
    void seed(db::Connection& c) override
    {
        // Rows 7, 8 and 10 hold unreadable texts with non-zero values. Row 9 is readable but
        // seeded at 0, and it comes after two bad rows.
        c.execute(QStringLiteral("INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (7, '1/x', 0.7), (8, '1/0', 0.8), "
                                 "(9, '3/16', 0), (10, '1/x', 0.9)"));
    }
};

TEST_F(BadShareFixture, BadTextIsSkippedKeptAndReportedOnce)
{
    // The whole walk ran despite the bad rows in the middle.
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 9")).toDouble(), 0.1875);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ID = 7")).toDouble(), 0.7);
    // The bad rows did not stop the other datasets from opening.
    EXPECT_TRUE(ds("Parsel").isActive());
    // Reported at opening (before the fixture cleared the messages); opening again stays quiet.
    dm.Kod_Pay().close();
    dm.Kod_Pay().open();
    EXPECT_TRUE(msg.texts().isEmpty());

    RecordingMessenger fresh;
    AppState st;
    NullProgress p;
    AppContext c2{st, fresh, p, nullptr};
    // A second data module opens the same file with its own messenger, to catch the opening
    // warning the fixture cleared.
    db::TFrmDm other;
    db::rules::attachRecordRules(other, c2);
    other.connectTo(path);
    other.openAll();
    ASSERT_EQ(fresh.texts(RecordingMessenger::Kind::Warning).size(), 1);
    // Rows 7 and 10 share "1/x", so the list names each bad text once.
    EXPECT_EQ(fresh.texts(RecordingMessenger::Kind::Warning).front(),
              QStringLiteral("Pay oranı okunamayan kayıtlar atlandı, değerleri değiştirilmedi: \"1/x\", \"1/0\""));
}

TEST_F(RulesFixture, NewShareThatDoesNotParseIsRefused)
{
    db::Dataset& pay = dm.Kod_Pay();
    ASSERT_TRUE(pay.append());
    pay.setValue(QStringLiteral("ADI"), QStringLiteral("2/x"));
    EXPECT_EQ(pay.post(), db::PostResult::Refused);
    EXPECT_EQ(msg.texts(RecordingMessenger::Kind::Error), QStringList{invalidShareMessage(QStringLiteral("2/x"))});
    // The same pending insert is corrected and posted; its DEGER is computed as 3 / 16 = 0.1875.
    pay.setValue(QStringLiteral("ADI"), QStringLiteral("3/16"));
    EXPECT_EQ(pay.post(), db::PostResult::Posted);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT DEGER FROM KOD_PAY WHERE ADI = '3/16'")).toDouble(), 0.1875);
}
