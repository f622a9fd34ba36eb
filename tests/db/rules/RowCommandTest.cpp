/*
 * Runs the command-line "row" command against a database file built from the shared seed. It then
 * checks the exit code, the printed text and the file's contents through fresh connections. Adds,
 * sets and deletes go through the same record rules as the datasets, and --yes or --no answers
 * their questions. Rule refusals exit with 1, and bad names or values exit with 2.
 */
#include "RulesFixture.h"
#include "support/TestSupport.h"

using namespace orv;
using orv::test::runCli;

namespace {

class RowCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setup connection lives only inside this scope, so it is gone before any command
        // opens the file.
        path = home.file(QStringLiteral("p.tkdb"));
        db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        c.execScript(QString::fromUtf8(orv::test::kRulesSeed));
    }
    // Opens a new connection per call, so each read sees what the command wrote.
    qlonglong count(const QString& sql)
    {
        db::Connection c(path);
        return c.scalar(sql).toLongLong();
    }
    // Inserts the path after the subcommand word and puts the flags before "row". For example,
    // {add, PARSEL, ADA=1} with --no runs as "--no row add <path> PARSEL ADA=1".
    test::CliResult row(QStringList words, const QStringList& flags = {})
    {
        words.insert(1, path);
        return runCli(flags + QStringList{QStringLiteral("row")} + words);
    }

    test::TempHome home;
    QString path;
};

} // namespace

TEST_F(RowCommand, AddsParcelThroughItsRulesAndPrintsKey)
{
    const auto r = row({QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("ADA=105"), QStringLiteral("PARSEL=1"),
                        QStringLiteral("YUZOLCUM=1234,5"), QStringLiteral("TUTANAK_HAZ_TRH=05/03/2004")});
    ASSERT_EQ(r.exitCode, 0) << (r.err + r.out).toStdString();
    // The command prints the new key; 4 follows the seeded parcels 1 to 3.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("4"));
    // "1234,5" is read with a decimal comma and "05/03/2004" as day/month/year, stored as
    // "2004-03-05". The parcel rules fill m, dm, MUHTAR and MUAF as they do for the dataset.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ID = 4 AND m = '1234' AND dm = '50' AND MUHTAR = 4"
                                   " AND TUTANAK_HAZ_TRH = '2004-03-05' AND MUAF = 1")),
              1);
}

TEST_F(RowCommand, QuestionsAnsweredFromFlags)
{
    const QStringList dup{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("ADA=101"), QStringLiteral("PARSEL=5")};
    const auto no = row(dup, {QStringLiteral("--no")});
    // --no answers the duplicate question, so the add stops with exit 1 and prints the question;
    // the table keeps its three rows.
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_TRUE((no.out + no.err).contains(QStringLiteral("Bu parsel daha önceden girilmiş.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 3);
    const auto yes = row(dup, {QStringLiteral("--yes")});
    EXPECT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 4);
}

TEST_F(RowCommand, LockedParcelRefusedWithMessageAndNothingChanged)
{
    const auto set = row({QStringLiteral("set"), QStringLiteral("PARSEL"), QStringLiteral("2"), QStringLiteral("YUZOLCUM=9")});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE((set.out + set.err).contains(QStringLiteral("Parsel Kilitlendi")));
    const auto del = row({QStringLiteral("delete"), QStringLiteral("PARSEL"), QStringLiteral("2")});
    EXPECT_EQ(del.exitCode, 1);
    // MALIK row 1 belongs to locked parcel 2, so deleting it is refused too.
    const auto owner = row({QStringLiteral("delete"), QStringLiteral("MALIK"), QStringLiteral("1")});
    EXPECT_EQ(owner.exitCode, 1);
    // YUZOLCUM 500 is the seeded value, so the refused set left nothing behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE ID = 2 AND YUZOLCUM = 500")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 2")), 1);
}

TEST_F(RowCommand, DetailRowsGoUnderTheirMasters)
{
    const auto owner = row({QStringLiteral("add"), QStringLiteral("MALIK"), QStringLiteral("PARSEL_ID=3"),
                            QStringLiteral("KISI_ID=1"), QStringLiteral("PAY=3")});
    ASSERT_EQ(owner.exitCode, 0) << owner.err.toStdString();
    // Posting an owner also writes a VERGILI row for the same parcel and person.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VERGILI WHERE PARSEL_ID = 3 AND KISI_ID = 1")), 1);

    const auto olu = row({QStringLiteral("add"), QStringLiteral("OLU"), QStringLiteral("PARSEL_ID=1"), QStringLiteral("KISI_ID=2")});
    ASSERT_EQ(olu.exitCode, 0) << olu.err.toStdString();
    // The printed key of the dead-person row becomes the heir's MURIS_ID.
    const QString muris = olu.out.trimmed();
    const auto heir = row({QStringLiteral("add"), QStringLiteral("MIRASCILAR"), QStringLiteral("MURIS_ID=") + muris,
                           QStringLiteral("KISI_ID=1")});
    ASSERT_EQ(heir.exitCode, 0) << heir.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR WHERE MURIS_ID = ") + muris), 1);

    const auto del = row({QStringLiteral("delete"), QStringLiteral("OLU"), muris});
    ASSERT_EQ(del.exitCode, 0) << del.err.toStdString();
    // Deleting the dead-person row removes its heirs; the seed has no other heirs.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR")), 0);
}

TEST_F(RowCommand, RefusesUnknownNamesAndBadValues)
{
    // Each case pairs the words with text the output must contain; all of them are input errors,
    // expected to exit with 2.
    const struct {
        QStringList words;
        const char* text;
    } cases[] = {
        {{QStringLiteral("add"), QStringLiteral("PARSEL; DROP TABLE KISI"), QStringLiteral("ADA=1")}, "Bilinmeyen tablo"},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("\"ADA\"=1")}, "sütunu yok"},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("YUZOLCUM=abc")}, "YUZOLCUM: \"abc\" bir sayı değil."},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("YUZOLCUM=12a5")}, "YUZOLCUM: \"12a5\" bir sayı değil."},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("YUZOLCUM=NaN")}, "YUZOLCUM: \"NaN\" bir sayı değil."},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("YUZOLCUM=inf")}, "YUZOLCUM: \"inf\" bir sayı değil."},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("ADA=12,7")}, "ADA: \"12,7\" tam sayı olmalı."},
        {{QStringLiteral("add"), QStringLiteral("PARSEL"), QStringLiteral("ADA=9999999999")}, "ADA: 9999999999 izin verilen aralığın dışında"},
        {{QStringLiteral("set"), QStringLiteral("PARSEL"), QStringLiteral("1"), QStringLiteral("ID=9")}, "elle verilemez"},
        {{QStringLiteral("add"), QStringLiteral("MALIK"), QStringLiteral("KISI_ID=1")}, "PARSEL_ID"},
    };
    for (const auto& c : cases) {
        const auto r = row(c.words);
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.text))) << (r.out + r.err).toStdString();
    }
    // The seed holds eight persons, so the table named inside the bad table name is intact.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KISI")), 8);
}
