/*
 * Checks copyInfo, which copies ticked kinds of parcel data from a source parcel to one target, or
 * with "*" to the other parcels of a block. It also checks rewriteParcelMention, which rewrites
 * mentions of the source inside texts. Each fixture test builds a project from createProject plus
 * kProject and calls copyInfo through the copy helper. It then checks the result counts, the
 * messenger texts and single-value queries. Refusal, empty and cancel tests snapshot every detail
 * table with dump before and after to show that nothing was written.
 */
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "db/rules/RuleSql.h"
#include "merge/CopyInfo.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::merge;
using orv::test::TempHome;

namespace {

// Block 101: the source 7 with one row of every kind, the target 8 with one owner and a text of
// its own, 9 empty, 10 locked; block 102 parcel 1.
const char* kProject = R"(
INSERT INTO KISI (KISI_ID, AD) VALUES (1, 'A'), (2, 'B'), (3, 'C'), (4, 'D');
INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, SOKAK_MEVKI, TESPIT, EDINIM, YUZOLCUM, KURU, KILITLI) VALUES
  (7, 101, 7, 3, NULL, 4, 1, 1000, 1, 0),
  (8, 101, 8, 1, NULL, 1, 2, 500, 1, 0),
  (9, 101, 9, NULL, NULL, NULL, NULL, NULL, 1, 0),
  (10, 101, 10, NULL, NULL, NULL, NULL, NULL, 1, 1),
  (11, 102, 1, NULL, NULL, NULL, NULL, NULL, 1, 0);
INSERT INTO SOKAK_MEVKI (ID, ADI, MAH_KOY_ID) VALUES (5, 'KIRLAR', 1);
UPDATE PARSEL SET SOKAK_MEVKI = 5 WHERE ID = 7;
INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES (7, 1, 1, NULL, NULL), (7, 2, 2, 3, 1), (8, 4, 1, NULL, NULL);
INSERT INTO OLU (ID, PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (1, 7, 3, '1990-01-01'), (2, 7, 3, '1991-01-01');
INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (1, 1, 2), (2, 2, 3);
INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES
  (7, '101 Ada  7 Parsel ve 1101 Ada 7 Parsel ile 101 ADA 7 PARSEL sınırı', 'memo 101 Ada 7 Parsel ');
INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM) VALUES (8, 'eski metin');
INSERT INTO KOMISYON_T (PARSEL_ID, KOMISYON, KOMRTF) VALUES (7, 'kom', 'rtf');
INSERT INTO TAPULU (PARSEL_ID, KISI_ID, SIRA) VALUES (7, 1, '12');
INSERT INTO VERGILI (PARSEL_ID, KISI_ID, YILI) VALUES (7, 1, 1980);
INSERT INTO EMLAK_BEYANI (PARSEL_ID, KISI_ID, SIRA) VALUES (7, 2, 4);
INSERT INTO HIBE (PARSEL_ID, EDEN_KISI_ID, ALAN_KISI_ID) VALUES (7, 1, 2);
INSERT INTO SATIS (PARSEL_ID, SATAN_KISI_ID, ALAN_KISI_ID, BEDELI) VALUES (7, 2, 1, '100');
INSERT INTO INTIKAL_ISTIRAK_BELGE (PARSEL_ID, BELGE) VALUES (7, 'i');
INSERT INTO INTIKAL_MUSTEREK_BELGE (PARSEL_ID, BELGE) VALUES (7, 'm');
INSERT INTO INTIKAL_TAKSIM_BELGE (PARSEL_ID, BELGE) VALUES (7, 't');
INSERT INTO HAKLAR (PARSEL_ID, HAKLAR, SERH, BEYANLAR) VALUES (7, 'hak', NULL, NULL), (7, NULL, 'şerh', 'beyan');
INSERT INTO EK_BELGELER (PARSEL_ID, CESIT) VALUES (7, 'Kroki');
INSERT INTO REHINLER (PARSEL_ID, HARF, KISI_ID) VALUES (7, 'A', 4);
)";

// Holds one project per test: SetUp creates it from the template and loads kProject. The
// connection is a unique_ptr so EachBoxCopiesItsRows can close it and rebuild the file between
// cases.
struct CopyFixture : ::testing::Test {
    TempHome home;
    QString path;
    std::unique_ptr<db::Connection> c;
    RecordingMessenger messenger{true};
    NullProgress progress;

    void SetUp() override
    {
        path = db::project::createProject(home.file(QStringLiteral("p.tkdb")));
        c = std::make_unique<db::Connection>(path);
        c->execScript(QString::fromUtf8(kProject));
    }

    // Splits "ADA/PARSEL" strings with section and passes the parts on unparsed, so copyInfo's own
    // checks see inputs such as "x", "8.5" and "*". The source defaults to 101/7.
    CopyResult copy(const QString& to, QSet<CopyItem> items, const QString& from = QStringLiteral("101/7"))
    {
        CopyOptions o;
        o.sourceBlock = from.section('/', 0, 0);
        o.sourceParcel = from.section('/', 1, 1);
        o.targetBlock = to.section('/', 0, 0);
        o.targetParcel = to.section('/', 1, 1);
        o.items = std::move(items);
        return copyInfo(*c, o, messenger, progress);
    }
    // n and text return the first column of a one-value query as a number or as a string.
    qlonglong n(const QString& sql, const QVariantList& p = {}) { return c->scalar(sql, p).toLongLong(); }
    QString text(const QString& sql, const QVariantList& p = {}) { return c->scalar(sql, p).toString(); }
    // Every row of the project's detail tables, to compare before and after.
    QStringList dump()
    {
        // Each line is the table name followed by every column as text. ORDER BY rowid keeps the
        // order stable, so two dumps compare line by line.
        QStringList out;
        for (const char* t : {"PARSEL", "MALIK", "OLU", "MIRASCILAR", "PARSEL_TUTANAK", "KOMISYON_T", "TAPULU", "VERGILI", "EMLAK_BEYANI",
                              "HIBE", "SATIS", "HAKLAR", "EK_BELGELER", "REHINLER", "BELGESIZ"})
            c->forEach(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)), {}, [&](db::Statement& st) {
                QStringList row{QLatin1String(t)};
                for (int i = 0; i < st.columnCount(); ++i)
                    row << st.text(i);
                out << row.join('|');
            });
        return out;
    }
};

// Collects every CopyItem that copyItemNames lists, so the cancel test can start from all boxes
// ticked.
QSet<CopyItem> allItems()
{
    QSet<CopyItem> s;
    for (const auto& n : copyItemNames())
        s.insert(n.item);
    return s;
}

TEST_F(CopyFixture, EachBoxCopiesItsRows)
{
    struct Case {
        CopyItem item;
        QString check; // a count on parcel 8 after the copy
        qlonglong expected;
    };
    // Determination is checked as TESPIT × 10 + EDINIM, so the source's 4 and 1 give 41. Owners
    // expects 3, the target's one owner plus the source's two, and Decedents expects both OLU
    // rows.
    const std::vector<Case> cases = {
        {CopyItem::Nature, "SELECT NITELIK FROM PARSEL WHERE ID = 8", 3},
        {CopyItem::Locality, "SELECT SOKAK_MEVKI FROM PARSEL WHERE ID = 8", 5},
        {CopyItem::Determination, "SELECT TESPIT * 10 + EDINIM FROM PARSEL WHERE ID = 8", 41},
        {CopyItem::Owners, "SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 8", 3},
        {CopyItem::Decedents, "SELECT COUNT(*) FROM OLU WHERE PARSEL_ID = 8", 2},
        {CopyItem::AcquisitionText, "SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE PARSEL_ID = 8 AND EDINIM <> 'eski metin'", 1},
        {CopyItem::CommissionText, "SELECT COUNT(*) FROM KOMISYON_T WHERE PARSEL_ID = 8 AND KOMRTF = 'rtf'", 1},
        {CopyItem::Title, "SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 8 AND SIRA = '12'", 1},
        {CopyItem::Tax, "SELECT COUNT(*) FROM VERGILI WHERE PARSEL_ID = 8 AND YILI = 1980", 1},
        {CopyItem::Declaration, "SELECT COUNT(*) FROM EMLAK_BEYANI WHERE PARSEL_ID = 8 AND SIRA = 4", 1},
        {CopyItem::Gifts, "SELECT COUNT(*) FROM HIBE WHERE PARSEL_ID = 8 AND EDEN_KISI_ID = 1", 1},
        {CopyItem::Sales, "SELECT COUNT(*) FROM SATIS WHERE PARSEL_ID = 8 AND BEDELI = '100'", 1},
        {CopyItem::Inheritance, "SELECT (SELECT COUNT(*) FROM INTIKAL_ISTIRAK_BELGE WHERE PARSEL_ID = 8) + (SELECT COUNT(*) FROM "
                                "INTIKAL_MUSTEREK_BELGE WHERE PARSEL_ID = 8) + (SELECT COUNT(*) FROM INTIKAL_TAKSIM_BELGE WHERE PARSEL_ID = 8)",
         3},
        {CopyItem::Rights, "SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 8 AND HAKLAR = 'hak' AND SERH IS NULL", 1},
        {CopyItem::Annotations, "SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 8 AND SERH = 'şerh' AND BEYANLAR IS NULL", 1},
        {CopyItem::Declarations, "SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 8 AND BEYANLAR IS NULL AND HAKLAR IS NULL", 1},
        {CopyItem::Documents, "SELECT COUNT(*) FROM EK_BELGELER WHERE PARSEL_ID = 8 AND CESIT = 'Kroki'", 1},
        {CopyItem::Pledges, "SELECT COUNT(*) FROM REHINLER WHERE PARSEL_ID = 8 AND HARF = 'A' AND KISI_ID = 4", 1},
    };
    // Ties the cases to copyItemNames: a new item without a case fails here.
    ASSERT_EQ(cases.size(), copyItemNames().size());
    for (const Case& k : cases) {
        // Each case starts from a fresh file: the connection is dropped before the file is
        // removed, then SetUp rebuilds it.
        c.reset();
        QFile::remove(path);
        SetUp();
        messenger.clear();
        const CopyResult r = copy(QStringLiteral("101/8"), {k.item});
        EXPECT_TRUE(r.ok) << k.check.toStdString();
        EXPECT_EQ(r.copied, 1);
        EXPECT_EQ(n(k.check), k.expected) << k.check.toStdString();
        EXPECT_EQ(messenger.texts().last(), copyDoneMessage());
    }
}

TEST_F(CopyFixture, DecedentGetsCompanionRowAndTheUndocumentedAreas)
{
    // Parcel 9 starts empty, so the source's TESPIT 4 and both decedent rows land on it together.
    ASSERT_TRUE(copy(QStringLiteral("101/9"), {CopyItem::Determination, CopyItem::Decedents}).ok);
    // Undocumented determination: the decedent has an undocumented row on the target.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM BELGESIZ WHERE PARSEL_ID = 9 AND KISI_ID = 3")), 1);
    // Both MIRASCILAR rows follow their decedent rows onto parcel 9.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR M JOIN OLU O ON O.ID = M.MURIS_ID WHERE O.PARSEL_ID = 9")), 2);
}

// Mended: heirs follow their own decedent row, not every row of the same person.
TEST_F(CopyFixture, HeirsFollowTheirOwnDecedentRow)
{
    ASSERT_TRUE(copy(QStringLiteral("101/8"), {CopyItem::Decedents}).ok);
    // OLU rows 1 and 2 both belong to person 3, with death dates in 1990 and 1991. Heir 1 belongs
    // to the first row and heir 2 to the second, and the expected pairs keep that link on parcel
    // 8.
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(x, ',') FROM (SELECT M.KISI_ID || '@' || O.OLUM_TRH AS x FROM OLU O JOIN MIRASCILAR M "
                                  "ON M.MURIS_ID = O.ID WHERE O.PARSEL_ID = 8 ORDER BY O.ID)")),
              QStringLiteral("1@1990-01-01,2@1991-01-01"));
}

// Mended: only whole mentions of the source are rewritten, not the tail of a longer block number.
TEST(CopyInfoText, RewriteMatchesWholeBlockNumbers)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // In these cases extra spaces are kept and capitals become Ada and Parsel. A longer block 1101
    // or parcel 77 is left alone, brackets around a mention are allowed, and a word running on
    // past Parsel is not a mention.
    const std::vector<Case> cases = {
        {"101 Ada  7 Parsel sınırı", "101 Ada  8 Parsel sınırı"},
        {"101 Ada 7 Parsel ", "101 Ada 8 Parsel "},
        {"101 ADA  7 PARSEL x", "101 Ada  8 Parsel x"},
        {"1101 Ada 7 Parsel ", "1101 Ada 7 Parsel "},
        {"101 Ada 77 Parsel ", "101 Ada 77 Parsel "},
        {"(101 Ada 7 Parsel )", "(101 Ada 8 Parsel )"},
        {"101 Ada 7 Parselde", "101 Ada 7 Parselde"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(rewriteParcelMention(QString::fromUtf8(k.in), 101, 7, 101, 8), QString::fromUtf8(k.out)) << k.in;
}

TEST_F(CopyFixture, AcquisitionTextReplacesTheTargets)
{
    ASSERT_TRUE(copy(QStringLiteral("101/8"), {CopyItem::AcquisitionText}).ok);
    // The target's own text is replaced, not added to, so parcel 8 still has one PARSEL_TUTANAK
    // row; both EDINIM and EDNMEMO are rewritten.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE PARSEL_ID = 8")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT EDINIM FROM PARSEL_TUTANAK WHERE PARSEL_ID = 8")),
              QStringLiteral("101 Ada  8 Parsel ve 1101 Ada 7 Parsel ile 101 Ada 8 Parsel sınırı"));
    EXPECT_EQ(text(QStringLiteral("SELECT EDNMEMO FROM PARSEL_TUTANAK WHERE PARSEL_ID = 8")), QStringLiteral("memo 101 Ada 8 Parsel "));
}

// Mended: the source is left out of its own block, so its texts and rows stay as they were.
TEST_F(CopyFixture, WholeBlockLeavesTheSourceOutAndSkipsLockedParcels)
{
    const QString sourceText = text(QStringLiteral("SELECT EDINIM FROM PARSEL_TUTANAK WHERE PARSEL_ID = 7"));
    // Block 101 with * reaches parcels 8, 9 and 10, since 7 is the source and 11 is in block 102.
    // Parcel 10 is locked, so two are copied and one is skipped.
    const CopyResult r = copy(QStringLiteral("101/*"), {CopyItem::AcquisitionText, CopyItem::Title, CopyItem::Owners});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(r.skippedLocked, 1);
    EXPECT_EQ(text(QStringLiteral("SELECT EDINIM FROM PARSEL_TUTANAK WHERE PARSEL_ID = 7")), sourceText);
    // The source's own TAPULU row is not copied onto itself.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 7")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 9")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 10")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM PARSEL_TUTANAK WHERE PARSEL_ID = 10")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 10")), 0);
    // The owner question came once, for parcel 8 (9 had no owners).
    EXPECT_EQ(messenger.texts(RecordingMessenger::Kind::Question), QStringList{ownersExistQuestion()});
}

TEST_F(CopyFixture, OwnerQuestionBothWays)
{
    // Answering no keeps parcel 8's single owner, but Title is still copied. Answering yes appends
    // the source's owners after the existing one, giving 4,1,2 in ID order.
    messenger.queueAnswers({false});
    ASSERT_TRUE(copy(QStringLiteral("101/8"), {CopyItem::Owners, CopyItem::Title}).ok);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 8")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TAPULU WHERE PARSEL_ID = 8")), 1);
    messenger.queueAnswers({true});
    ASSERT_TRUE(copy(QStringLiteral("101/8"), {CopyItem::Owners}).ok);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(KISI_ID, ',') FROM (SELECT KISI_ID FROM MALIK WHERE PARSEL_ID = 8 ORDER BY ID)")),
              QStringLiteral("4,1,2"));
}

TEST_F(CopyFixture, RefusalsWriteNothing)
{
    // Locking parcel 9 lets the cases cover both a locked single target and a block that holds
    // locked parcels.
    c->execute(QStringLiteral("UPDATE PARSEL SET KILITLI = 1 WHERE ID = 9"));
    struct Case {
        const char* from;
        const char* to;
        QSet<CopyItem> items;
        QString message;
    };
    const std::vector<Case> cases = {
        {"101/70", "101/8", {CopyItem::Title}, parcelMissingMessage(101, 70)},
        {"101/7", "103/8", {CopyItem::Title}, parcelMissingMessage(103, 8)},
        {"101/x", "101/8", {CopyItem::Title}, wholeNumbersMessage()},
        {"101/7", "101/8.5", {CopyItem::Title}, wholeNumbersMessage()},
        {"101/7", "*/8", {CopyItem::Title}, wholeNumbersMessage()},
        // Mended: a locked target with a parcel box stops before anything is written.
        {"101/7", "101/9", {CopyItem::Nature, CopyItem::Owners}, db::rules::lockMessage()},
        {"101/7", "101/*", {CopyItem::Locality, CopyItem::Title}, db::rules::lockMessage()},
    };
    const QStringList before = dump();
    for (const Case& k : cases) {
        messenger.clear();
        EXPECT_FALSE(copy(QString::fromUtf8(k.to), k.items, QString::fromUtf8(k.from)).ok) << k.from << " " << k.to;
        EXPECT_EQ(messenger.texts(), QStringList{k.message}) << k.from << " " << k.to;
        // Each refusal posts exactly its one message and the full dump stays equal, so no partial
        // write is left behind.
        EXPECT_EQ(dump(), before) << k.from << " " << k.to;
    }
}

TEST_F(CopyFixture, LockedTargetWithoutParcelBoxIsSkipped)
{
    // Parcel 10 is locked, but without Nature, Locality or Determination the copy skips it instead
    // of refusing: the result is ok, with nothing copied and one parcel skipped.
    const CopyResult r = copy(QStringLiteral("101/10"), {CopyItem::AcquisitionText, CopyItem::Owners});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.copied, 0);
    EXPECT_EQ(r.skippedLocked, 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 10")), 0);
}

TEST_F(CopyFixture, NothingTickedOrEmptyBlockStillEnds)
{
    const QStringList before = dump();
    // An empty item set still succeeds and reports done without touching any table.
    EXPECT_TRUE(copy(QStringLiteral("101/8"), {}).ok);
    EXPECT_EQ(messenger.texts(), QStringList{copyDoneMessage()});
    EXPECT_EQ(dump(), before);
}

TEST_F(CopyFixture, CancelChangesNothing)
{
    const QStringList before = dump();
    progress.requestCancel();
    QSet<CopyItem> items = allItems();
    for (CopyItem parcelBox : {CopyItem::Nature, CopyItem::Locality, CopyItem::Determination})
        items.remove(parcelBox);
    EXPECT_FALSE(copy(QStringLiteral("101/*"), items).ok);
    EXPECT_EQ(dump(), before);
}

} // namespace
