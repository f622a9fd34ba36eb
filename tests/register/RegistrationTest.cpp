// Registration: the numbering plan, the run with its refusals, the list of excluded parcels.
#include "common/IniFile.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "register/Registration.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Tests registration numbering: planRegistration through a parameterised table of owner counts,
// and runRegistration, resetRegistration and the exclusion functions on a Project database built
// for each test. The plan gives each parcel a volume and a first page; a run writes these into
// PARSEL's CILT and SAYFA, leaves parcels listed in TESCIL without numbers, and reports through
// the RecordingMessenger. The refusal cases check that a negative answer, a missing final date, a
// cancel or a bad number box leaves parcel 1's preset 9/9 untouched. PrintTo lets googletest print
// QString values as quoted text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::reg;
using orv::db::Connection;

namespace {

// One row of the plan table; a zero owner count puts no entry in the owner hash, so that parcel
// counts as ownerless.
struct PlanCase {
    const char* name;
    std::vector<int> owners; // owners per parcel, in order; -1 = disputed (with 45 owners)
    int startVolume, startPage, perVolume;
    std::vector<std::pair<int, int>> expected; // (volume, page) per parcel
};

class PlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, GivesVolumesAndPages)
{
    const PlanCase& c = GetParam();
    std::vector<qint64> ids;
    QHash<qint64, int> owners;
    QSet<qint64> disputed;
    // Parcel IDs start at 10, so case index i becomes ID i + 10; a disputed parcel gets 45 owners
    // to show that its dispute, not its owner count, decides its single page.
    for (std::size_t i = 0; i < c.owners.size(); ++i) {
        const qint64 id = qint64(i) + 10;
        ids.push_back(id);
        if (c.owners[i] < 0) {
            disputed.insert(id);
            owners.insert(id, 45);
        } else if (c.owners[i] > 0) {
            owners.insert(id, c.owners[i]);
        }
    }
    const auto plan = planRegistration(ids, owners, disputed, c.startVolume, c.startPage, c.perVolume);
    ASSERT_EQ(plan.size(), c.expected.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // The plan keeps the order of the input IDs.
        EXPECT_EQ(plan[i].parcelId, ids[i]);
        EXPECT_EQ(plan[i].volume, c.expected[i].first) << "parcel " << i;
        EXPECT_EQ(plan[i].page, c.expected[i].second) << "parcel " << i;
    }
}

// Traced on the cases, owners fill pages of 30: 30 owners take one page, 31 or 45 take two and 61
// take three. In VolumeCrossedInsideAParcel, with two pages per volume, parcel 2 starts on page 2
// in volume 1 and runs to page 4, so parcel 3 lands on page 5, which counts as volume 3.
INSTANTIATE_TEST_SUITE_P(
    Registration, PlanTable,
    ::testing::Values(
        PlanCase{"FortyFiveOwnersTakeTwoPages", {45, 1}, 1, 1, 100, {{1, 1}, {1, 3}}},
        PlanCase{"TwoPagesPerVolume", {1, 1, 1, 1, 1}, 1, 1, 2, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}}},
        // From page 51 the volume changes after 100 pages of the run, that is after page 150.
        PlanCase{"StartPageOtherThanOne", std::vector<int>(101, 1), 3, 51, 100,
                 [] {
                     // Builds 101 expectations: pages 51 to 150 in volume 3, then page 151 in
                     // volume 4.
                     std::vector<std::pair<int, int>> e;
                     for (int i = 0; i < 101; ++i)
                         e.push_back({i < 100 ? 3 : 4, 51 + i});
                     return e;
                 }()},
        // A parcel whose pages cross the limit keeps the volume of its first page.
        PlanCase{"VolumeCrossedInsideAParcel", {1, 61, 1}, 1, 1, 2, {{1, 1}, {1, 2}, {3, 5}}},
        PlanCase{"DisputedTakesOnePage", {-1, 1}, 1, 1, 100, {{1, 1}, {1, 2}}},
        PlanCase{"ThirtyAndThirtyOne", {30, 31, 1}, 1, 1, 100, {{1, 1}, {1, 2}, {1, 4}}},
        PlanCase{"OwnerlessTakesOnePage", {0, 0, 2}, 2, 7, 100, {{2, 7}, {2, 8}, {2, 9}}}),
    [](const ::testing::TestParamInfo<PlanCase>& param) { return std::string(param.param.name); });

// Parcel 1 has no owner entry and no dispute, so it is marked ownerless; parcel 2 has no entry
// either but is disputed, and parcel 3 has four owners.
TEST(RegistrationPlan, MarksOwnerlessParcelsButNotDisputedOnes)
{
    const auto plan = planRegistration({1, 2, 3}, {{3, 4}}, {2}, 1, 1, 100);
    EXPECT_TRUE(plan[0].ownerless);
    EXPECT_FALSE(plan[1].ownerless);
    EXPECT_FALSE(plan[2].ownerless);
}

// Parcels 1 (101/1, 45 owners), 2 (101/2, disputed), 3 (101/3, none), 4 (102/1, nature 2, one owner)
// and 5 (102/1 again: the same numbers entered twice, two owners).
struct Project {
    // dir comes before conn, so the database file's directory outlives the connection.
    QTemporaryDir dir;
    Connection conn;
    // Constructed with true; the refusal test calls setDefaultAnswer(false) on it.
    RecordingMessenger messenger{true};
    NullProgress progress;

    Project()
    {
        conn.open(dir.filePath(QStringLiteral("tescil.tkdb")), Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        // Parcel 1 starts numbered 9/9 so a refused or rolled back run can be told apart; the
        // final date in KAD_SBT must be set for a run to go ahead, parcel 2 is disputed through
        // DAVA, and parcel 5 has two MALIK rows for the same person.
        conn.execScript(QStringLiteral(
            "INSERT INTO KAD_SBT (ID, KAD_KESINL_TRH) VALUES (1, '2024-05-01');"
            "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (1, 'Tarla'), (2, 'Bağ');"
            "INSERT INTO KISI (KISI_ID, AD, SOYAD) VALUES (1, 'Ali', 'Kaya'), (2, 'Veli', 'Kaya');"
            "INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, CILT, SAYFA) VALUES (1, 101, 1, 1, 9, 9), "
            "(2, 101, 2, 1, NULL, NULL), (3, 101, 3, 1, NULL, NULL), (4, 102, 1, 2, NULL, NULL), "
            "(5, 102, 1, 2, NULL, NULL);"
            "INSERT INTO DAVA (ID, PARSEL_ID) VALUES (1, 2);"
            "INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (4, 1), (5, 2), (5, 2), (2, 1);"));
        // Forty-five more owner rows for parcel 1, enough for two pages.
        for (int i = 0; i < 45; ++i)
            conn.execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 2)"));
    }

    // Formats each parcel as "ID:volume/page" in ID order; a parcel without numbers reads as
    // "1:/".
    QStringList numbers()
    {
        QStringList out;
        conn.forEach(QStringLiteral("SELECT ID, CILT, SAYFA FROM PARSEL ORDER BY ID"), {}, [&](db::Statement& st) {
            out << QStringLiteral("%1:%2/%3").arg(st.text(0), st.text(1), st.text(2));
        });
        return out;
    }
    // Lists the parcel IDs in TESCIL, the exclusion list, in ascending order.
    QStringList excluded()
    {
        QStringList out;
        conn.forEach(QStringLiteral("SELECT PARSEL_ID FROM TESCIL ORDER BY PARSEL_ID"), {},
                     [&](db::Statement& st) { out << st.text(0); });
        return out;
    }
};

// r.pages counts the six pages used; the messages open with the reminder about disputed parcels
// and end with the completion notice, with the ownerless line among them.
TEST(Registration, NumbersEveryParcelInOneRun)
{
    Project p;
    const RegistrationResult r = runRegistration(p.conn, {1, 1, 100}, p.messenger, p.progress);
    ASSERT_TRUE(r.done);
    // 45 owners: pages 1-2; disputed: 3; no owners: 4; duplicates 102/1 keep counts of their own.
    EXPECT_EQ(p.numbers(), QStringList({"1:1/1", "2:1/3", "3:1/4", "4:1/5", "5:1/6"}));
    EXPECT_EQ(r.pages, 6);
    EXPECT_EQ(r.ownerless, QStringList{QStringLiteral("101/3 Parselde Malik Bilgisi Girilmemiş")});
    const QStringList texts = p.messenger.texts();
    EXPECT_EQ(texts.first(), QStringLiteral("Lütfen Tüm Davalı Parselleri Girip Girmediğinizi Kontrol Ediniz!!!"));
    EXPECT_TRUE(texts.contains(QStringLiteral("101/3 Parselde Malik Bilgisi Girilmemiş")));
    EXPECT_EQ(texts.last(), QStringLiteral("Tescil İşlemi Tamamlandı"));
}

// With parcel 1 listed, its 9/9 is cleared and numbering starts at page 1 with parcel 2.
TEST(Registration, ExcludedParcelsKeepNoNumbers)
{
    Project p;
    ASSERT_TRUE(excludeParcel(p.conn, 1, p.messenger));
    ASSERT_TRUE(runRegistration(p.conn, {1, 1, 100}, p.messenger, p.progress).done);
    EXPECT_EQ(p.numbers(), QStringList({"1:/", "2:1/1", "3:1/2", "4:1/3", "5:1/4"}));
}

// With parcel 4's owner removed there are two ownerless parcels; the final true argument makes the
// run send their lines as one message joined by a newline.
TEST(Registration, OwnerlessLinesInOneMessageForTheWindow)
{
    Project p;
    p.conn.execute(QStringLiteral("DELETE FROM MALIK WHERE PARSEL_ID = 4"));
    ASSERT_TRUE(runRegistration(p.conn, {1, 1, 100}, p.messenger, p.progress, true).done);
    EXPECT_TRUE(p.messenger.texts().contains(
        QStringLiteral("101/3 Parselde Malik Bilgisi Girilmemiş\n102/1 Parselde Malik Bilgisi Girilmemiş")));
}

// Each block builds its own project; after each refusal parcel 1 must still read 9/9.
TEST(Registration, RefusalsChangeNoNumber)
{
    {
        Project p; // "Hayır"
        p.messenger.setDefaultAnswer(false);
        const RegistrationResult r = runRegistration(p.conn, {1, 1, 100}, p.messenger, p.progress);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(p.numbers().first(), QStringLiteral("1:9/9"));
    }
    {
        Project p; // no final date
        p.conn.execute(QStringLiteral("UPDATE KAD_SBT SET KAD_KESINL_TRH = NULL"));
        EXPECT_FALSE(runRegistration(p.conn, {1, 1, 100}, p.messenger, p.progress).done);
        EXPECT_TRUE(p.messenger.texts().contains(
            QStringLiteral("Lütfen Kadastro Kesinleşme Tarihini Sabitler Bölümünden Girip Tekrar Deneyiniz!!!")));
        EXPECT_EQ(p.numbers().first(), QStringLiteral("1:9/9"));
    }
    {
        Project p; // cancelled half way: the guard rolls back
        p.progress.requestCancel();
        for (int i = 0; i < 600; ++i)
            p.conn.execute(QStringLiteral("INSERT INTO PARSEL (ADA, PARSEL) VALUES (200, ?)"), {i + 1});
        // The cancel was requested before the run; afterwards only parcel 1, with its old 9/9, has
        // a volume, so none of the 600 added parcels kept a number.
        const RegistrationResult r = runRegistration(p.conn, {1, 1, 100}, p.messenger, p.progress);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(p.numbers().first(), QStringLiteral("1:9/9"));
        EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE CILT IS NOT NULL")).toInt(), 1);
    }
}

// A pages-per-volume of 0 or an empty box divided by zero; every box is checked before anything
// changes.
TEST(Registration, NumberBoxesMustBeWholeNumbersFromOne)
{
    struct Case {
        const char *volume, *page, *perVolume;
        bool ok;
    };
    // Accepted are plain positive numbers and " 2 ", whose spaces are trimmed; refused are zero,
    // empty, negative and the decimal "1,5", each with exactly the one options message.
    const Case cases[] = {{"1", "1", "100", true},   {"1", "1", "0", false},  {"1", "1", "", false},
                          {"0", "1", "100", false},  {"1", "-5", "100", false}, {"1", "1,5", "100", false},
                          {" 2 ", "51", "7", true}};
    for (const Case& c : cases) {
        RecordingMessenger m;
        const auto o = parseRegistrationOptions(QString::fromUtf8(c.volume), QString::fromUtf8(c.page),
                                                QString::fromUtf8(c.perVolume), m);
        EXPECT_EQ(o.has_value(), c.ok) << c.volume << "|" << c.page << "|" << c.perVolume;
        if (!c.ok) {
            EXPECT_EQ(m.texts(), QStringList{registrationOptionsMessage()});
        }
    }
    Project p;
    // runRegistration checks the boxes too: a pages-per-volume of 0 sends only the options message
    // and no other, and parcel 1 keeps 9/9.
    const RegistrationResult r = runRegistration(p.conn, {1, 1, 0}, p.messenger, p.progress);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(p.messenger.texts(), QStringList{registrationOptionsMessage()});
    EXPECT_EQ(p.numbers().first(), QStringLiteral("1:9/9"));
}

TEST(Registration, ResetClearsEveryNumber)
{
    Project p;
    // Only parcel 1 had numbers, so the reset reports 1 and clears it to "1:/".
    EXPECT_EQ(resetRegistration(p.conn), 1);
    EXPECT_EQ(p.numbers().first(), QStringLiteral("1:/"));
}

// A second exclusion of parcel 3 returns false with the duplicate message and adds no row; the
// TESCIL row copies the parcel's nature, 1.
TEST(Exclusions, SingleParcelOnlyOnce)
{
    Project p;
    EXPECT_TRUE(excludeParcel(p.conn, 3, p.messenger));
    EXPECT_FALSE(excludeParcel(p.conn, 3, p.messenger));
    EXPECT_EQ(p.messenger.texts(), QStringList{duplicateExclusionMessage()});
    EXPECT_EQ(p.excluded(), QStringList{QStringLiteral("3")});
    EXPECT_EQ(p.conn.scalar(QStringLiteral("SELECT NITELIK FROM TESCIL")).toInt(), 1);
}

TEST(Exclusions, ByNatureAllOrNothing)
{
    Project p;
    // Nature 2 covers parcels 4 and 5, so two are added.
    EXPECT_EQ(excludeByNature(p.conn, 2, p.messenger), 2);
    EXPECT_EQ(p.excluded(), QStringList({"4", "5"}));
    // Parcels of nature 1 are not listed yet, but one of nature 2 is: a second run refuses.
    EXPECT_EQ(excludeByNature(p.conn, 2, p.messenger), -1);
    EXPECT_EQ(p.messenger.texts(), QStringList{duplicateExclusionMessage()});
    // Without a nature the call returns -1 and the list stays as it was.
    EXPECT_EQ(excludeByNature(p.conn, std::nullopt, p.messenger), -1);
    EXPECT_EQ(p.excluded(), QStringList({"4", "5"}));
}

// The owner's parcels were added once per owner row, and the whole addition failed on a parcel
// listed already: each parcel once now, the listed ones skipped.
TEST(Exclusions, ByPersonEachParcelOnceSkippingListed)
{
    // Person 2 owns parcel 5 through two MALIK rows and parcel 1 through 45; parcel 1 is listed
    // first, so only parcel 5 is added, once, and no message is sent.
    Project p;
    ASSERT_TRUE(excludeParcel(p.conn, 1, p.messenger));
    EXPECT_EQ(excludeByPerson(p.conn, 2, p.messenger), 1); // parcel 5 (two rows); parcel 1 listed
    EXPECT_EQ(p.excluded(), QStringList({"1", "5"}));
    EXPECT_TRUE(p.messenger.texts().isEmpty());
    // Without a person the call returns -1.
    EXPECT_EQ(excludeByPerson(p.conn, std::nullopt, p.messenger), -1);
}

// Nature 1 lists parcels 1, 2 and 3; removing 1 and 3 returns 2, and clearing then removes the
// remaining one.
TEST(Exclusions, RemoveAndClear)
{
    Project p;
    excludeByNature(p.conn, 1, p.messenger);
    EXPECT_EQ(removeExclusions(p.conn, {1, 3}), 2);
    EXPECT_EQ(p.excluded(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(clearExclusions(p.conn), 1);
    EXPECT_TRUE(p.excluded().isEmpty());
}

} // namespace
