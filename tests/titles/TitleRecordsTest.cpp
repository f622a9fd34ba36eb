// Applying a title record through the data module with the record rules: every value copied with
// the rights and pledges, only the record's own rows marked, the repeat question both ways, the
// lock (or no parcel) changing nothing, a record without rights or pledges; the searches with
// typed values; the lists of the records not applied.
#include "common/Progress.h"
#include "db/Statement.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportTestSupport.h"
#include "support/ProgramReports.h"
#include "support/TemplateProject.h"
#include "titles/TitleRecords.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Person 3 is the bank that holds the pledge, parcel 101/2 is locked (KILITLI 1), and the rights
// row of record 4 belongs to another record, so applying record 1 must not copy it. The "3/A" and
// doubled quote in 'O''Neil' give the searches a slash and a stored single quote to compare.
const char* const kRows =
    "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD) VALUES (1, 'Ali', 'Yılmaz', 'Hasan'), (2, 'Ayşe', 'Kaya', 'Veli'),"
    " (3, 'Ziraat', 'Bankası', NULL);"
    "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, EDINIM, KILITLI) VALUES (1, 101, 1, 1, 1, 0), (2, 101, 2, 1, 1, 1);"
    // Record 1 has two owner rows (ids 1 and 2); 3 and 4 are other records; 5 shares the
    // references of 1 but has another date.
    "INSERT INTO TAPU_GELEN (ID, ADA, PARSEL, KISI_ID, MEVKI, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI,"
    " CALISMA_CILT, CALISMA_SAHIFE, HISSE, NEDENI, UYGULANDI) VALUES"
    " (1, 101, 1, 1, 'Kavaklı', 'Mart 1958', '12', '3/A', 'O''Neil', '1500', '7', '8', '1/2', NULL, 0),"
    " (2, 101, 1, 2, 'Kavaklı', 'Mart 1958', '12', '3/A', 'O''Neil', '1500', '7', '8', '1/2', NULL, 0),"
    " (3, 101, 2, 1, 'Dere', 'Nisan 1960', '4', '5', '6', '900', '1', '2', 'TAM', 'Yeri belirsiz', 0),"
    " (4, 101, 3, 2, 'Tepe', 'Mayıs 1961', '9', '9', '9', '100', '1', '1', 'TAM', 'Mükerrer', 0),"
    " (5, 101, 1, 1, 'Kavaklı', 'Haziran 1970', '12', '3/A', 'O''Neil', '1500', '7', '8', 'TAM', NULL, 0);"
    "INSERT INTO TAPU_HAKLAR (TAPU_ID, SERH, HAKLAR, BEYANLAR) VALUES (1, 'Şerh bir', 'Geçit hakkı', 'Beyan bir'),"
    " (1, 'Şerh iki', NULL, 'Beyan iki'), (4, 'Başka kayıt', NULL, NULL);"
    "INSERT INTO TAPU_REHINLER (TAPU_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO,"
    " DUSUNCELER) VALUES (1, 'A', 'Konya', 3, 2500.5, 12, 1, '5 yıl', '1960-03-04', 77, 'İpotek');";

// Each test gets its own fresh copy of the template with kRows, with the record rules attached and
// the messenger answering no unless answers are queued.
struct TitleApply : ::testing::Test {
    test::TemplateProject p{QStringLiteral("tapu.tkdb"), QString::fromUtf8(kRows), test::TemplateProject::Rules::Attached};

    db::Connection& c() { return p.dm.Conn(); }
    // Makes parcel ada/parsel the data module's current parcel and record the current row of
    // Tapu_Uyg, which is the state applyTitleRecord reads.
    void select(int ada, int parsel, qint64 record)
    {
        p.dm.Parsel().open();
        ASSERT_TRUE(p.dm.Parsel().locate({QStringLiteral("ADA"), QStringLiteral("PARSEL")}, {ada, parsel}));
        db::Dataset& t = p.dm.ds(QStringLiteral("Tapu_Uyg"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("ID"), record));
    }
    // Ordered by ID so that the result can be compared with a literal list.
    QList<int> applied()
    {
        QList<int> out;
        c().forEach(QStringLiteral("SELECT ID FROM TAPU_GELEN WHERE UYGULANDI <> 0 ORDER BY ID"), {},
                    [&](db::Statement& s) { out << s.value(0).toInt(); });
        return out;
    }
    // The table name is pasted into the SQL, so only the fixed names these tests pass belong here.
    int count(const char* table)
    {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }
};

TEST_F(TitleApply, CopiesEveryValueAndMarksOnlyItsRecord)
{
    select(101, 1, 1);
    // Record 1 is not yet applied, so no question is expected; the check below prints any messages
    // if the outcome differs.
    const titles::ApplyResult r = titles::applyTitleRecord(p.dm, p.messenger);
    ASSERT_EQ(r.outcome, titles::ApplyOutcome::Applied) << p.messenger.texts().join('\n').toStdString();
    // The record's two owner rows; not 3 and 4 after it, not 5 of another date.
    EXPECT_EQ(applied(), (QList<int>{1, 2}));
    // Rows 1 and 2 share record 1's date and references, so both are marked; row 5 has the same
    // references but another date.
    EXPECT_EQ(r.marked, 2);
    // The single TAPULU row read as text: parcel 1 is 101/1, and "O'Neil" comes back with one
    // quote.
    QVariantList title;
    c().forEach(QStringLiteral("SELECT PARSEL_ID, KISI_ID, MEVKI, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, KAYITMIKTARI, "
                               "CALISMA_CILT, CALISMA_SAHIFE FROM TAPULU"),
                {}, [&](db::Statement& s) {
                    for (int i = 0; i < 10; ++i)
                        title << s.value(i).toString();
                });
    EXPECT_EQ(title, (QVariantList{"1", "1", "Kavaklı", "Mart 1958", "12", "3/A", "O'Neil", "1500", "7", "8"}));
    QStringList rights;
    // Ordered by ID so the two rights rows keep their order; the NULL HAKLAR of the second reads
    // as an empty string between the bars.
    c().forEach(QStringLiteral("SELECT PARSEL_ID, SERH, HAKLAR, BEYANLAR FROM HAKLAR ORDER BY ID"), {}, [&](db::Statement& s) {
        rights << QStringLiteral("%1|%2|%3|%4").arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                                                    s.value(3).toString());
    });
    EXPECT_EQ(rights, (QStringList{"1|Şerh bir|Geçit hakkı|Beyan bir", "1|Şerh iki||Beyan iki"}));
    QStringList pledge;
    // The pledge holder 3 and the amount 2500.5 come across as they are stored in TAPU_REHINLER.
    c().forEach(QStringLiteral("SELECT PARSEL_ID, HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, "
                               "DUSUNCELER FROM REHINLER"),
                {}, [&](db::Statement& s) {
                    for (int i = 0; i < 11; ++i)
                        pledge << s.value(i).toString();
                });
    EXPECT_EQ(pledge, (QStringList{"1", "A", "Konya", "3", "2500.5", "12", "1", "5 yıl", "1960-03-04", "77", "İpotek"}));
    // Applying a record for the first time asks nothing and reports nothing.
    EXPECT_TRUE(p.messenger.texts().isEmpty());
}

TEST_F(TitleApply, RepeatQuestionBothWays)
{
    // Record 4 is marked before the test starts, so applying it again triggers the repeat
    // question; it is applied here onto parcel 101/1.
    c().execute(QStringLiteral("UPDATE TAPU_GELEN SET UYGULANDI = 1 WHERE ID = 4"));
    // No: nothing written.
    select(101, 1, 4);
    // Reloads the rows and finds record 4 again, so that the current row has UYGULANDI set as it
    // is now stored.
    p.dm.ds(QStringLiteral("Tapu_Uyg")).refresh();
    ASSERT_TRUE(p.dm.ds(QStringLiteral("Tapu_Uyg")).locate(QStringLiteral("ID"), 4));
    // The queued no gives Declined, and the repeat question is the only message.
    p.messenger.queueAnswers({false});
    EXPECT_EQ(titles::applyTitleRecord(p.dm, p.messenger).outcome, titles::ApplyOutcome::Declined);
    EXPECT_EQ(p.messenger.texts(), QStringList{titles::reapplyQuestion()});
    EXPECT_EQ(count("TAPULU"), 0);
    EXPECT_EQ(count("HAKLAR"), 0);
    // Yes, twice: copied again each time.
    for (int i = 1; i <= 2; ++i) {
        // Each yes copies record 4 again: one more TAPULU row and its single rights row each time,
        // so after the i-th yes both counts equal i.
        p.messenger.queueAnswers({true});
        EXPECT_EQ(titles::applyTitleRecord(p.dm, p.messenger).outcome, titles::ApplyOutcome::Applied);
        EXPECT_EQ(count("TAPULU"), i);
        EXPECT_EQ(count("HAKLAR"), i);
    }
    // Only record 4 is marked; none of the other rows shares its references.
    EXPECT_EQ(applied(), (QList<int>{4}));
}

TEST_F(TitleApply, RecordWithoutRightsOrPledgesAddsOnlyTheTitleRow)
{
    // Record 3 has no rows in TAPU_HAKLAR or TAPU_REHINLER, and its references are its own, so
    // only it is marked.
    select(101, 1, 3);
    const titles::ApplyResult r = titles::applyTitleRecord(p.dm, p.messenger);
    EXPECT_EQ(r.outcome, titles::ApplyOutcome::Applied);
    EXPECT_EQ(count("TAPULU"), 1);
    EXPECT_EQ(count("HAKLAR"), 0);
    EXPECT_EQ(count("REHINLER"), 0);
    EXPECT_EQ(applied(), (QList<int>{3}));
}

TEST_F(TitleApply, LockedParcelChangesNothing)
{
    // Parcel 101/2 is locked, so the outcome is Locked with the lock message, and no row is marked
    // or copied.
    select(101, 2, 1);
    EXPECT_EQ(titles::applyTitleRecord(p.dm, p.messenger).outcome, titles::ApplyOutcome::Locked);
    EXPECT_EQ(p.messenger.texts(),
              QStringList{QStringLiteral("Bu Parselin Tutanağı Hazırlandı ve Parsel Kilitlendi!.\nDeğişiklik yapamazsınız!!!")});
    EXPECT_TRUE(applied().isEmpty());
    EXPECT_EQ(count("TAPULU"), 0);
}

// The template gets no PARSEL rows here, so the opened parcel dataset has no current parcel, and
// that gives the same Locked outcome as a locked parcel.
TEST(TitleApplyNoParcel, NoCurrentParcelChangesNothing)
{
    test::TemplateProject p{QStringLiteral("bos.tkdb"),
                            QStringLiteral("INSERT INTO TAPU_GELEN (ID, TARIH, UYGULANDI) VALUES (1, 'Mart 1958', 0);"),
                            test::TemplateProject::Rules::Attached};
    p.dm.Parsel().open();
    p.dm.ds(QStringLiteral("Tapu_Uyg")).open();
    EXPECT_EQ(titles::applyTitleRecord(p.dm, p.messenger).outcome, titles::ApplyOutcome::Locked);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM TAPU_GELEN WHERE UYGULANDI <> 0")).toInt(), 0);
    // No row shown: nothing to apply, nothing said.
    p.messenger.clear();
    // A filter that rejects every row leaves Tapu_Uyg empty, which gives NoRecord rather than
    // Locked, with no message.
    p.dm.ds(QStringLiteral("Tapu_Uyg")).setFilter([](const db::Dataset&, int) { return false; });
    EXPECT_EQ(titles::applyTitleRecord(p.dm, p.messenger).outcome, titles::ApplyOutcome::NoRecord);
    EXPECT_TRUE(p.messenger.texts().isEmpty());
}

TEST_F(TitleApply, SearchesCompareTypedValues)
{
    db::Dataset& t = p.dm.ds(QStringLiteral("Tapu_Uyg"));
    t.open();
    // The IDs of the rows the dataset shows under its current filter, in the dataset's order.
    auto ids = [&] {
        QList<int> out;
        for (int r = 0; r < t.recordCount(); ++r)
            out << t.value(r, QStringLiteral("ID")).toInt();
        return out;
    };
    struct Case {
        const char* cilt;
        const char* sahife;
        const char* sira;
        bool filters;
        QList<int> expected;
    };
    // Rows 1, 2 and 5 share the references "3/A", "O'Neil" and "12", and only row 3 has 5/6/4. The
    // quoted OR text is compared as one value, so it matches nothing. An empty field yields no
    // filter.
    const Case cases[] = {
        {"3/A", "O'Neil", "12", true, {1, 2, 5}},     // a "/" and a quote are plain text
        {" 3/A ", " O'Neil", "12 ", true, {1, 2, 5}}, // trimmed
        {"5", "6", "4", true, {3}},
        {"3/A", "O'Neil' OR '1'='1", "12", true, {}},
        {"", "6", "4", false, {}}, // one field empty: the grid stays as it was
    };
    for (const Case& k : cases) {
        const auto f = titles::referenceFilter(QString::fromUtf8(k.cilt), QString::fromUtf8(k.sahife), QString::fromUtf8(k.sira));
        // When no filter is returned, the previous case's filter stays on the dataset.
        ASSERT_EQ(f.has_value(), k.filters) << k.cilt;
        if (!f)
            continue;
        t.setFilter(*f);
        EXPECT_EQ(ids(), k.expected) << k.cilt << " " << k.sahife;
    }
    // The rows with KISI_ID 2 are 2 and 4.
    t.setFilter(titles::ownerFilter(2));
    EXPECT_EQ(ids(), (QList<int>{2, 4}));
    t.clearFilter();
}

TEST_F(TitleApply, ListsOfRecordsNotApplied)
{
    test::ensureGuiApplication();
    // Leaves rows 3, 4 and 5 unapplied: three numbered rows, with the reasons of 3 and 4, and no
    // "Mart 1958".
    c().execute(QStringLiteral("UPDATE TAPU_GELEN SET UYGULANDI = 1 WHERE ID IN (1, 2)"));
    // Looks the report up by its registered name, builds it over the test connection and renders
    // it as text.
    auto dump = [&](const char* name) {
        const reports::ReportRegistry::Entry* e = test::sharedProgramReports().find(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr);
        reports::ReportEnv env{c(), nullptr, {}};
        auto report = e->build(env);
        QString text;
        NullProgress progress;
        EXPECT_TRUE(reports::dumpReport(*report, text, p.messenger, progress));
        return text;
    };
    const QString wide = dump("RepUygTapu");
    for (const char* s : {"UYGULANAMAYAN TAPU KAYITLARI", "LİSTESİ", "ZABIT DEFTERİNDEKİ", "ÇALIŞMA DEFTERİNDEKİ",
                          "Yüzölçümü", "Uygulanamama Nedenleri", "Yeri belirsiz", "Mükerrer", "Ali Yılmaz Hasan",
                          "kadastrosuna başlanan", "Muhtar"})
        EXPECT_TRUE(wide.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(wide.count(QStringLiteral("\"Bilirkişi\"")), 6);
    EXPECT_FALSE(wide.contains(QStringLiteral("Mart 1958"))); // applied
    EXPECT_TRUE(wide.contains(QStringLiteral("\"3\""))); // three rows numbered
    // The tall variant has no area or reasons columns but contains the "uygulanamamıştır" wording.
    const QString tall = dump("RepUygTapuD");
    EXPECT_FALSE(tall.contains(QStringLiteral("Yüzölçümü")));
    EXPECT_FALSE(tall.contains(QStringLiteral("Uygulanamama Nedenleri")));
    EXPECT_TRUE(tall.contains(QStringLiteral("uygulanamamıştır")));
    // Printed even when every record is applied.
    c().execute(QStringLiteral("UPDATE TAPU_GELEN SET UYGULANDI = 1"));
    EXPECT_TRUE(dump("RepUygTapu").contains(QStringLiteral("UYGULANAMAYAN TAPU KAYITLARI")));
}

} // namespace
