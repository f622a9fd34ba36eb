/*
 * Runs PostingBuilder on the PostingProject data and checks the posting tables, the SHB text
 * table, the messages and the shared AppState it leaves behind. build(PostingMode) returns an
 * outcome and a row count. A build over a filled table first asks whether to rebuild, and the
 * answer comes from answers queued on the recording messenger. Rows are read back through the
 * fixture's rows helper in ID order, so the expectations also fix the order in which lines are
 * written.
 */
#include "posting/PostingBuilder.h"

#include "PostingFixture.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::posting;
using orv::test::PostingProject;

namespace {

// Columns compared in the ordinary test; PAY holds the share name from KOD_PAY and TUTAR the fee
// as text, such as Muaf or 12,5.
const QString kCols = QStringLiteral("AD, SOYAD, PAY, ADA, PARSEL, NITELIK, TUTAR, HARC_ORANI, HARCA_ESAS_DEGER, KISI_ID");
// Owner name put on parcel lines that carry no person, with KISI_ID left NULL, as parcels 101/1,
// 102/1 and 103/1-2 show below.
const QString kAll = QStringLiteral("MALİYE HAZİNESİ");

// Expected ASKI lines: block-0 parcels come first, then the others by block and parcel. Parcel
// data and fees appear on a parcel's first line only. Owners follow MALIK.ID, so 101/2 lists Ayşe
// (MALIK 1, PAY 5 = 1/4), then Ali (PAY 3 = 1/2), then Hasan.
QStringList expectOrdinary()
{
    return {
        QStringLiteral("Fatma|Demir|TAM|∅|5|Tarla|Muaf|4|1750|4"),        // block 0, exempt, flagged
        QStringLiteral("DAVALI| |TAM|∅|7|Orman|Muaf|4|700|∅"),             // not flagged: treasury; disputed, exempt
        kAll + QStringLiteral("| |TAM|101|1|Tarla|12,5|4|3125|∅"),          // fees as general Turkish text
        QStringLiteral("Ayşe|Kaya|1/4|101|2|Tarla||||2"),                   // fees of 0 print empty
        QStringLiteral("Ali|Kaya|1/2|∅|∅|∅|∅|∅|∅|1"),                       // parcel data once
        QStringLiteral("Hasan|Demir|1/4|∅|∅|∅|∅|∅|∅|3"),
        QStringLiteral("DAVALI|Kaya|1/2|101|3|Tarla|1,6|4|400|1"),          // every line of a disputed parcel
        QStringLiteral("DAVALI|Kaya|1/2|∅|∅|∅|∅|∅|∅|2"),
        kAll + QStringLiteral("| |TAM|102|1|Tarla||||∅"),                   // flagged without owners
        QStringLiteral("Mehmet|Yıldız|1/2|102|2|Tarla|2,4|4|600|5"),        // sex without code row: kept
        QStringLiteral("Zeynep|Yıldız||∅|∅|∅|∅|∅|∅|6"),                     // share without code row: kept, empty
        kAll + QStringLiteral("| |TAM|103|1|Orman|36|4|9000|∅"),
        kAll + QStringLiteral("| |TAM|103|2|Orman|3,2|4|800|∅"),
    };
}

} // namespace

TEST(PostingBuild, OrdinaryPostingColumnByColumn)
{
    PostingProject p;
    PostingBuilder builder(p.conn, p.state, p.messenger, p.progress);
    const PostingResult r = builder.build(PostingMode::Ordinary);
    // The messenger's texts are streamed so a failed build shows its reason.
    ASSERT_EQ(r.outcome, PostingResult::Outcome::Built) << p.messenger.texts().join('\n').toStdString();
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), kCols), expectOrdinary());
    // Six parcels give one line each, and 101/2 adds three, 101/3 two and 102/2 two: 6 + 3 + 2 + 2
    // = 13.
    EXPECT_EQ(r.rows, 13);
    // The rest of the first line of a parcel, and of a further owner line.
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"),
                     QStringLiteral("PARSEL_ID, MEVKII, PAFTA, YUZOLCUM, Ha, m, dm, TESPIT, EDINIM, ADRES, DOGUM_TRH, "
                                    "SAYFA, CILT, VISTPAY, ISTGRUBU, DUSUNCELER"),
                     QStringLiteral("WHERE PARSEL_ID = 2")),
              (QStringList{QStringLiteral("2|Kocadere|F1|20000|-2-|0000|00|Tapu|Adına|| |2|1| |0|Not"),
                           QStringLiteral("2|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|2|1| |0|∅"),
                           QStringLiteral("2|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|2|1| |0|∅")}));
    // No question on an empty table; the two warnings after the build.
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Question).isEmpty());
    // Mehmet is listed because his sex X has no KOD_CINSIYET row, and Zeynep because her share 99
    // has no KOD_PAY row; 102/1 is flagged but has no MALIK rows.
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Warning),
              (QStringList{QStringLiteral("Askıya eksik bilgiyle yazılan malikler:\n102/2 Mehmet Yıldız\n102/2 Zeynep Yıldız"),
                           QStringLiteral("Maliği olmayan parseller:\n102/1")}));
    // A successful build points the shared state at the table it wrote.
    EXPECT_EQ(p.state.postingTable, QStringLiteral("ASKI"));
}

// SHB gets one row for each of the 9 parcels, even those with no rights or pledges, whose text is
// then the three blanks of four empty sections.
TEST(PostingBuild, EncumbranceTextsForEveryParcel)
{
    PostingProject p;
    PostingBuilder(p.conn, p.state, p.messenger, p.progress).build(PostingMode::Ordinary);
    // One SHB row per parcel, whatever any screen shows.
    EXPECT_EQ(p.count(QStringLiteral("SHB")), p.count(QStringLiteral("PARSEL")));
    const auto shb = [&](int parcel) {
        return p.conn.scalar(QStringLiteral("SELECT SHB FROM SHB WHERE PARSEL_ID = ?"), {parcel}).toString();
    };
    EXPECT_EQ(shb(1), QStringLiteral("   "));
    // Parcel 2 joins both HAKLAR rows, and the empty SERH of the second adds nothing. Pledge A's
    // NULL remark leaves its part ending in "44," before pledge B.
    EXPECT_EQ(shb(2), QStringLiteral("Serhler: Kira şerhi, Haklar: Geçit hakkı, Beyanlar: Bina vardır, "
                                     "Rehinler: A-Ziraat-Hasan Demir-1500,5,12,1,5 yıl,05/03/2020,44, B-- -,,,,,,"));
    EXPECT_EQ(shb(7), QStringLiteral("  Beyanlar: Orman sınırı, "));
    // The posting line carries the text of its parcel on the first line only.
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("SHB"), QStringLiteral("WHERE PARSEL_ID = 2")),
              (QStringList{shb(2), QStringLiteral("∅"), QStringLiteral("∅")}));
}

// Builds ordinary and then forest with the same builder, showing that the forest build writes only
// ASKI_ORMAN and covers the forest parcels 7, 8 and 9 alone.
TEST(PostingBuild, ForestPostingColumnByColumn)
{
    PostingProject p;
    PostingBuilder builder(p.conn, p.state, p.messenger, p.progress);
    builder.build(PostingMode::Ordinary);
    const QStringList ordinary = p.rows(QStringLiteral("ASKI"), QStringLiteral("*"));
    // Drops the first build's messages so the warnings checked below belong to the forest build.
    p.messenger.clear();

    const PostingResult r = builder.build(PostingMode::Forest);
    ASSERT_EQ(r.outcome, PostingResult::Outcome::Built);
    // Unlike ASKI, here Muaf repeats on every line of the exempt parcel. Group members print
    // İŞTİRAK as share with the group share in VISTPAY (VIST_PAY 3 is 1/2, 4 is 1/3). An ownerless
    // parcel gets empty owner columns instead of the treasury name.
    EXPECT_EQ(p.rows(QStringLiteral("ASKI_ORMAN"),
                     kCols + QStringLiteral(", VISTPAY, ISTGRUBU, ADRES, MEVKII, PAFTA, SHB")),
              (QStringList{
                  // block 0, exempt and disputed: names kept, "Muaf" on every line
                  QStringLiteral("Mehmet|Yıldız|1/2|∅|7|Orman|Muaf|4|700|5||0|Aşağı Mah.|Kocadere|F4|   "),
                  QStringLiteral("Zeynep|Yıldız|1/2|∅|∅|∅|Muaf|∅|∅|6||0|Aşağı Mah.|Kocadere|F4|∅"),
                  // owners without group first, then group by group in MALIK.ID order
                  QStringLiteral("Ali|Kaya|1/2|103|1|Orman|36|4|9000|1||∅|Merkez Mah.|Kocadere|F4|  Beyanlar: Orman sınırı, "),
                  QStringLiteral("Ayşe|Kaya|İŞTİRAK|∅|∅|∅|∅|∅|∅|2|1/2|1|Merkez Mah.|Kocadere|F4|∅"),
                  QStringLiteral("Hasan|Demir|İŞTİRAK|∅|∅|∅|∅|∅|∅|3|1/2|1|Yukarı Mah.|Kocadere|F4|∅"),
                  QStringLiteral("Fatma|Demir|İŞTİRAK|∅|∅|∅|∅|∅|∅|4|1/2|1|∅|Kocadere|F4|∅"),
                  QStringLiteral("Mustafa|Çelik|İŞTİRAK|∅|∅|∅|∅|∅|∅|8|1/3|2|Orman Mah.|Kocadere|F4|∅"),
                  QStringLiteral("Emine|Çelik|İŞTİRAK|∅|∅|∅|∅|∅|∅|7|1/3|2|Orman Mah.|Kocadere|F4|∅"),
                  // a forest parcel without owners: one line with its parcel data
                  QStringLiteral("∅|∅|∅|103|2|Orman|3,2|4|800|∅|∅|∅|∅|Kocadere|F4|   "),
              }));
    // ASKI untouched; SHB holds the forest parcels alone; the outputs now work on the forest table.
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("*")), ordinary);
    // SHB has no ID column, so it is wrapped in a subquery that renames PARSEL_ID, because rows()
    // always orders by ID.
    EXPECT_EQ(p.rows(QStringLiteral("(SELECT PARSEL_ID AS ID FROM SHB)"), QStringLiteral("ID")),
              (QStringList{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_EQ(p.state.postingTable, QStringLiteral("ASKI_ORMAN"));
    // Mehmet's sex still has no code row; Zeynep on 0/7 holds share 3, which exists, so she is not
    // listed.
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Warning),
              (QStringList{QStringLiteral("Askıya eksik bilgiyle yazılan malikler:\n0/7 Mehmet Yıldız"),
                           QStringLiteral("Maliği olmayan parseller:\n103/2")}));
}

// A second build on a filled ASKI asks before rebuilding. Answered no, the rows and hand edits
// stay, but the builder tidies them again. The exempt owner's fee goes back to Muaf, the disputed
// parcel's names go back to DAVALI, and the state points at ASKI again.
TEST(PostingBuild, RerunAnsweredNoKeepsEditsAndTidiesAgain)
{
    PostingProject p;
    PostingBuilder builder(p.conn, p.state, p.messenger, p.progress);
    builder.build(PostingMode::Ordinary);
    p.conn.execute(QStringLiteral("UPDATE ASKI SET AD = 'Düzeltildi', TUTAR = '5' WHERE KISI_ID = 4"));
    p.conn.execute(QStringLiteral("UPDATE ASKI SET AD = 'Ali' WHERE PARSEL_ID = 4"));
    p.conn.execute(QStringLiteral("UPDATE ASKI SET DUSUNCELER = 'Elle yazıldı' WHERE PARSEL_ID = 1"));
    // Changes only the source fee; the kept rows must not pick it up, while a rebuild must.
    p.conn.execute(QStringLiteral("UPDATE PARSEL SET TUTAR = 99 WHERE ID = 1"));
    p.messenger.clear();
    // Queues the answer no for the rebuild question.
    p.messenger.queueAnswers({false});
    // Set to the other table so the run can be seen to reset it to ASKI.
    p.state.postingTable = QStringLiteral("ASKI_ORMAN");

    const PostingResult r = builder.build(PostingMode::Ordinary);
    EXPECT_EQ(r.outcome, PostingResult::Outcome::Kept);
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Question),
              QStringList{QStringLiteral("Askı Tablosu Tekrar Oluşturulsun mu?")});
    // KISI 4 is Fatma on the exempt parcel 0/5: her edited name stays, but her edited fee is put
    // back to Muaf.
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("AD, TUTAR"), QStringLiteral("WHERE KISI_ID = 4")),
              QStringList{QStringLiteral("Düzeltildi|Muaf")});
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("AD"), QStringLiteral("WHERE PARSEL_ID = 4")),
              (QStringList{QStringLiteral("DAVALI"), QStringLiteral("DAVALI")}));
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("DUSUNCELER, TUTAR"), QStringLiteral("WHERE PARSEL_ID = 1")),
              QStringList{QStringLiteral("Elle yazıldı|12,5")});
    EXPECT_EQ(p.state.postingTable, QStringLiteral("ASKI"));

    // "Evet" builds anew: edits gone, the parcel's new fee in.
    p.messenger.queueAnswers({true});
    // Answered yes, ASKI is rebuilt from PARSEL, so the hand-written remark is gone and the new
    // fee 99 shows.
    EXPECT_EQ(builder.build(PostingMode::Ordinary).outcome, PostingResult::Outcome::Built);
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("DUSUNCELER, TUTAR"), QStringLiteral("WHERE PARSEL_ID = 1")),
              QStringList{QStringLiteral("∅|99")});
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("AD"), QStringLiteral("WHERE KISI_ID = 4")),
              QStringList{QStringLiteral("Fatma")});

    // The forest table asks its own question.
    builder.build(PostingMode::Forest);
    // Messages of the first forest build are dropped; the second build, over a filled ASKI_ORMAN,
    // must ask with the forest wording.
    p.messenger.clear();
    p.messenger.queueAnswers({false});
    builder.build(PostingMode::Forest);
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Question),
              QStringList{QStringLiteral("Askı Orman Tablosu Tekrar Oluşturulsun mu?")});
}

// A trigger makes the insert for KISI_ID 3 fail during the rebuild. That is Hasan, third owner of
// 101/2. The whole run must roll back, and the error names the parcel by block/parcel with the
// database's message.
TEST(PostingBuild, FailingRowRollsBackAndNamesTheParcel)
{
    PostingProject p;
    PostingBuilder builder(p.conn, p.state, p.messenger, p.progress);
    builder.build(PostingMode::Ordinary);
    const QStringList before = p.rows(QStringLiteral("ASKI"), QStringLiteral("*"));
    const int shbBefore = p.count(QStringLiteral("SHB"));
    p.conn.execScript(QStringLiteral("CREATE TRIGGER bozuk BEFORE INSERT ON ASKI WHEN NEW.KISI_ID = 3 "
                                     "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"));
    // Removing parcel 9's SHB row beforehand shows that SHB writes are rolled back too: the count
    // ends one lower instead of being rebuilt.
    p.conn.execute(QStringLiteral("DELETE FROM SHB WHERE PARSEL_ID = 9"));
    p.messenger.clear();
    // Set on so the run can be seen to restore it after the failure.
    p.state.blgUyar = true;

    const PostingResult r = builder.build(PostingMode::Ordinary);
    EXPECT_EQ(r.outcome, PostingResult::Outcome::Failed);
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error),
              QStringList{QStringLiteral("101/2 parseli askıya yazılamadı: disk dolu")});
    EXPECT_EQ(p.rows(QStringLiteral("ASKI"), QStringLiteral("*")), before);
    EXPECT_EQ(p.count(QStringLiteral("SHB")), shbBefore - 1);
    EXPECT_TRUE(p.state.blgUyar); // restored after the failure
    // A failed build reports no missing-owner or ownerless-parcel warnings.
    EXPECT_TRUE(p.messenger.texts(RecordingMessenger::Kind::Warning).isEmpty());
}

TEST(PostingBuild, BlgUyarIsOffDuringTheRunAndBackAfterIt)
{
    struct Watch : NullProgress {
        bool* flag = nullptr;
        bool seenOn = false;
        void setValue(int v) override
        {
            seenOn = seenOn || *flag;
            NullProgress::setValue(v);
        }
    };
    // For both starting values the flag must be off at every progress report and end as it began.
    for (const bool initial : {true, false}) {
        PostingProject p;
        Watch watch;
        watch.flag = &p.state.blgUyar;
        p.state.blgUyar = initial;
        PostingBuilder(p.conn, p.state, p.messenger, watch).build(PostingMode::Ordinary);
        EXPECT_FALSE(watch.seenOn);
        EXPECT_EQ(p.state.blgUyar, initial);
    }
}

// A cancel requested before the build starts leaves ASKI and SHB empty and closes the progress
// again.
TEST(PostingBuild, CancelChangesNothing)
{
    PostingProject p;
    p.progress.requestCancel();
    const PostingResult r = PostingBuilder(p.conn, p.state, p.messenger, p.progress).build(PostingMode::Ordinary);
    EXPECT_EQ(r.outcome, PostingResult::Outcome::Cancelled);
    EXPECT_EQ(p.count(QStringLiteral("ASKI")), 0);
    EXPECT_EQ(p.count(QStringLiteral("SHB")), 0);
    EXPECT_FALSE(p.progress.active());
}

// With no parcels and no owners, both modes build empty tables with 0 rows. They ask no rebuild
// question, since the tables are empty, and give no warnings.
TEST(PostingBuild, EmptyProjectBuildsEmptyTablesWithoutAsking)
{
    PostingProject p;
    p.conn.execScript(QStringLiteral("DELETE FROM MALIK; DELETE FROM PARSEL;"));
    for (const PostingMode mode : {PostingMode::Ordinary, PostingMode::Forest}) {
        const PostingResult r = PostingBuilder(p.conn, p.state, p.messenger, p.progress).build(mode);
        EXPECT_EQ(r.outcome, PostingResult::Outcome::Built);
        EXPECT_EQ(r.rows, 0);
    }
    EXPECT_TRUE(p.messenger.texts().isEmpty());
    EXPECT_EQ(p.count(QStringLiteral("SHB")), 0);
}
