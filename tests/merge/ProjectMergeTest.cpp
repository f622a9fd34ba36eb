/*
 * Runs runMerge over two small project files built in a temporary home. The fixture fills each
 * file from a SQL script and names an output path, and each test merges into that path and reads
 * it back through fresh read-only connections. Checks cover how persons, codes, parcels, detail
 * rows and title records are matched, renumbered, appended or left behind. They also show that
 * both inputs stay byte-identical by SHA-256 digest, that backups are written, and that a failure,
 * a cancel, a refusal or a schema difference leaves no output or keeps the old output whole.
 */
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "merge/ProjectMerge.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::merge;
using orv::test::TempHome;

namespace {

// The first project: two persons (one with, one without identity number), one parcel, one title
// record not yet applied.
const char* kFirst = R"(
INSERT INTO KISI (KISI_ID, TC_KIMLIK_NO, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES
  (1, '11111111111', 'AHMET', 'YILMAZ', 'ALİ', '01/01/1950'),
  (2, NULL, 'mehmet', 'kaya', 'veli', '1960');
INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, SOKAK_MEVKI) VALUES (1, 101, 1, 1, NULL);
INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1);
INSERT INTO SOKAK_MEVKI (ID, ADI, MAH_KOY_ID) VALUES (1, 'ÇAYBAŞI', NULL);
INSERT INTO TAPU_GELEN (ID, ADA, PARSEL, SIRA, ZABIT_CILT, ZABIT_SAHIFE, HISSE, UYGULANDI) VALUES
  (1, 101, 1, '5', '1', '2', 'TAM', 0),
  (2, 101, 2, '5', '1', '3', '1/2', 0);
)";

// The second project: persons matching and not matching, codes of its own, a parcel with every
// kind of detail row, an orphan owner row and title records.
const char* kSecond = R"(
INSERT INTO KISI (KISI_ID, TC_KIMLIK_NO, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES
  (1, '11111111111', 'AHMET', 'YILMAZ', 'ALİ', '01/01/1950'),
  (2, '22222222222', 'MEHMET', 'KAYA', 'VELİ', '1960'),
  (3, '33333333333', 'AYŞE', 'DEMİR', 'HASAN', '1970'),
  (4, '11111111111', 'AHMET', 'YILMAZ', 'ALİ', '02/02/1952'),
  (5, NULL, 'ZEYNEP', 'DEMİR', 'HASAN', NULL);
INSERT INTO KOD_NITELIK (ID, ADI) VALUES (40, 'Tarla'), (41, 'ZEYTİN BAHÇESİ');
INSERT INTO SOKAK_MEVKI (ID, ADI, MAH_KOY_ID) VALUES (7, 'KIRLAR', 3), (8, 'çaybaşı', 3);
INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (500, '7/9', 0.7777), (501, '1/2', 0.5);
INSERT INTO KOD_YAKINLIK (ID, ADI) VALUES (30, 'GELİNİ');
INSERT INTO KOD_BIRIMDEGER (KOD, BIRIM_DEGER) VALUES (70, 777), (71, 3);
INSERT INTO KOD_BELGE (ID, ADI) VALUES (60, 'TAPU KAYDI'), (61, 'Zilyetlik Belgesi');
INSERT INTO BILIRKISI (KISI_ID) VALUES (3);
INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK, SOKAK_MEVKI, KULLANICI, MUHTAR, NEVI, BINA_DEGERI) VALUES
  (10, 200, 5, 41, 7, 3, 2, 'B-1', 1000),
  (11, 101, 1, 40, 8, 5, 99, NULL, NULL);
INSERT INTO MALIK (ID, PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES
  (1, 10, 1, 500, 1), (2, 10, 3, 2, 501), (3, 999, 3, 1, NULL), (4, 11, 4, 1, NULL);
INSERT INTO BELGESIZ (PARSEL_ID, KISI_ID, PAY) VALUES (10, 3, 500);
INSERT INTO OLU (ID, PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (1, 10, 2, '1990-05-01'), (2, 999, 2, NULL);
INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) VALUES (1, 3, 30), (2, 5, 2);
INSERT INTO HIBE (PARSEL_ID, EDEN_KISI_ID, ALAN_KISI_ID) VALUES (10, 2, 3);
INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM) VALUES (10, 'metin');
INSERT INTO KOMISYON_T (PARSEL_ID, KOMISYON) VALUES (10, 'komisyon metni');
INSERT INTO BIRIM_FIYAT (ID, NEVI, DEGER, TIP) VALUES (90, 'Ahşap Bina', 1, 4), (91, 'Çadır', 1, 5);
INSERT INTO BINA (PARSEL_ID, BIRIM_F_ID, BINA_M2) VALUES (10, 90, 50), (10, 91, 20);
INSERT INTO TAPU_GELEN (ID, ADA, PARSEL, SIRA, ZABIT_CILT, ZABIT_SAHIFE, HISSE, UYGULANDI, KISI_ID) VALUES
  (1, 101, 1, '5', '1', '2', 'TAM', 1, 1),
  (2, 300, 1, '5', '1', '3', 'TAM', 0, 3),
  (3, 400, 1, '9', '1', '3', '1/2', 1, NULL);
INSERT INTO TAPU_HAKLAR (TAPU_ID, SERH) VALUES (1, 'eski'), (2, 'yeni şerh');
INSERT INTO TAPU_REHINLER (TAPU_ID, KISI_ID, HARF) VALUES (2, 3, 'A');
)";

// Hashes the whole file with SHA-256, so comparing a digest taken before a merge with one taken
// after shows the file was not changed by even one byte.
QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each test gets its own TempHome, so the input, output, backup and temporary files of one test
// never meet those of another.
struct MergeFixture : ::testing::Test {
    TempHome home;
    QString first, second, output;
    // The constructor argument is the answer given to questions: with true the confirmation is
    // accepted, and CancelledAtTheQuestion uses false to see the merge stop there.
    RecordingMessenger messenger{true};
    NullProgress progress;

    // Only the two inputs are created here; the output is just a path, which lets the failure and
    // refusal tests check that nothing was written to it.
    void SetUp() override
    {
        first = make(QStringLiteral("bir.tkdb"), QString::fromUtf8(kFirst));
        second = make(QStringLiteral("iki.tkdb"), QString::fromUtf8(kSecond));
        output = home.file(QStringLiteral("birles.tkdb"));
    }

    // The connection is scoped to this call, so it is closed before runMerge opens the file.
    QString make(const QString& name, const QString& sql)
    {
        const QString path = db::project::createProject(home.file(name));
        db::Connection c(path);
        c.execScript(sql);
        return path;
    }

    // Fields in order: first input, second input, output, a flag that is true here, and an empty
    // afterStep hook.
    MergeOptions options() const { return {first, second, output, true, {}}; }

    // Each call opens the output read-only, so it reads what the merge left on disk; toLongLong
    // turns a NULL into 0, which is why NULL checks go through value instead.
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        db::Connection c(output, db::Connection::Mode::ReadOnly);
        return c.scalar(sql, params).toLongLong();
    }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        db::Connection c(output, db::Connection::Mode::ReadOnly);
        return c.scalar(sql, params);
    }
    // The merged number of the person with the given birth date (unique in the fixtures).
    qint64 person(const QString& name, const QString& birth)
    {
        // COALESCE lets a person without a birth date be found with an empty birth argument, as
        // ZEYNEP is; MAX picks the highest number if a name and date repeat.
        return value(QStringLiteral("SELECT MAX(KISI_ID) FROM KISI WHERE AD = ? AND COALESCE(DOGUM_TRH, '') = ?"), {name, birth}).toLongLong();
    }
    // Block 101 parcel 1 is in both inputs, so the merged file holds it twice; with last left true
    // MAX gives the higher ID, which these tests treat as the copy brought from the second
    // project.
    qint64 parcel(int ada, int parsel, bool last = true)
    {
        return value(QStringLiteral("SELECT %1(ID) FROM PARSEL WHERE ADA = ? AND PARSEL = ?").arg(last ? "MAX" : "MIN"),
                     {ada, parsel})
            .toLongLong();
    }
};

TEST_F(MergeFixture, PersonsAreMatchedOrAppended)
{
    // The digests are taken before the merge so they can be compared with the files afterwards.
    const QByteArray a = digest(first), b = digest(second);
    const MergeResult r = runMerge(options(), messenger, progress);
    // On failure the recorded messages are printed, which usually name the step that stopped.
    ASSERT_TRUE(r.ok) << messenger.texts().join('\n').toStdString();
    EXPECT_EQ(digest(first), a);
    EXPECT_EQ(digest(second), b);
    EXPECT_TRUE(messenger.texts().contains(personsDoneMessage()));
    EXPECT_EQ(messenger.texts().last(), doneMessage());
    // Both inputs get a backup, and the next check shows its name: the file's stem with "_ydk"
    // added, in the same folder.
    EXPECT_TRUE(QFile::exists(backupPath(first)));
    EXPECT_TRUE(QFile::exists(backupPath(second)));
    EXPECT_EQ(backupPath(first), home.file(QStringLiteral("bir_ydk.tkdb")));
    // AHMET (same identity number and names) and mehmet/MEHMET (no number in the first, Turkish
    // case folding) are found; AYŞE, ZEYNEP and the second AHMET (other birth date) are appended.
    EXPECT_EQ(r.matchedPersons, 2);
    // Worked count: the first has 2 persons, 2 of the second's 5 are matched, and the other 3 are
    // appended, giving 2 + 3 = 5.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KISI")), 5);
    const qint64 ayse = person(QStringLiteral("AYŞE"), QStringLiteral("1970"));
    const qint64 zeynep = person(QStringLiteral("ZEYNEP"), {});
    const qint64 ahmet2 = person(QStringLiteral("AHMET"), QStringLiteral("02/02/1952"));
    // Appended persons take numbers after the first project's 1 and 2.
    EXPECT_GT(ayse, 2);
    const qint64 p = parcel(200, 5);
    // The second's AHMET (number 1 there) owns the parcel as the first's number 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = ? AND KISI_ID = 1"), {p}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = ? AND KISI_ID = ?"), {p, ayse}), 1);
    // The headman number 2 (MEHMET in the second) maps to the first's mehmet, which is also 2.
    EXPECT_EQ(count(QStringLiteral("SELECT MUHTAR FROM PARSEL WHERE ID = ?"), {p}), 2);
    // The giver keeps number 2 because it was matched, while the receiver, AYŞE, takes her
    // appended number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HIBE WHERE PARSEL_ID = ? AND EDEN_KISI_ID = 2 AND ALAN_KISI_ID = ?"), {p, ayse}), 1);
    // Owner row 4 of the second names person 4, the AHMET with the other birth date, who was
    // appended rather than matched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = ? AND KISI_ID = ?"), {parcel(101, 1), ahmet2}), 1);
    // The user column of the second's parcel 11 named person 5, ZEYNEP; it now holds her merged
    // number.
    EXPECT_EQ(count(QStringLiteral("SELECT KULLANICI FROM PARSEL WHERE ID = ?"), {parcel(101, 1)}), zeynep);
    // Expert rows are renumbered like every other person reference.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BILIRKISI WHERE KISI_ID = ?"), {ayse}), 1);
}

TEST_F(MergeFixture, CodesAreMatchedOrAppended)
{
    // Every test below starts from one full merge of the two fixtures.
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    const qint64 p = parcel(200, 5);
    // "Tarla" exists; "ZEYTİN BAHÇESİ" is appended without unit value.
    EXPECT_EQ(count(QStringLiteral("SELECT NITELIK FROM PARSEL WHERE ID = ?"), {parcel(101, 1)}), 1);
    // The join reaches the code row, so a NULL here is the code's unit value and not a missing
    // row.
    EXPECT_TRUE(value(QStringLiteral("SELECT K.BIRIM_DEGER FROM PARSEL P JOIN KOD_NITELIK K ON K.ID = P.NITELIK WHERE P.ID = ?"), {p}).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT K.ADI FROM PARSEL P JOIN KOD_NITELIK K ON K.ID = P.NITELIK WHERE P.ID = ?"), {p}).toString(),
              QStringLiteral("ZEYTİN BAHÇESİ"));
    // "çaybaşı" finds the first's "ÇAYBAŞI", which stays though it has no settlement; "KIRLAR" is
    // appended under settlement 1.
    EXPECT_EQ(count(QStringLiteral("SELECT SOKAK_MEVKI FROM PARSEL WHERE ID = ?"), {parcel(101, 1)}), 1);
    // The first's row keeps its number 1 and its empty settlement.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SOKAK_MEVKI WHERE ID = 1 AND MAH_KOY_ID IS NULL")), 1);
    // If MAH_KOY_ID were NULL the concatenation would be NULL, so this also shows the appended
    // locality received a settlement.
    EXPECT_EQ(value(QStringLiteral("SELECT S.ADI || '/' || S.MAH_KOY_ID FROM PARSEL P JOIN SOKAK_MEVKI S ON S.ID = P.SOKAK_MEVKI "
                                   "WHERE P.ID = ?"), {p}).toString(),
              QStringLiteral("KIRLAR/1"));
    // Shares: 1 and 2 keep their numbers, "7/9" is appended, "1/2" found by its text.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(K.ADI, ',') FROM (SELECT * FROM MALIK WHERE PARSEL_ID = ? ORDER BY ID) M "
                                   "JOIN KOD_PAY K ON K.ID = M.PAY"), {p}).toString(),
              QStringLiteral("7/9,") + value(QStringLiteral("SELECT ADI FROM KOD_PAY WHERE ID = 2")).toString());
    // Owner row 2's VIST_PAY 501 ("1/2") is looked up by its text; row 1's VIST_PAY 1 is skipped
    // by the filter.
    EXPECT_EQ(value(QStringLiteral("SELECT K.ADI FROM MALIK M JOIN KOD_PAY K ON K.ID = M.VIST_PAY WHERE M.PARSEL_ID = ? AND M.VIST_PAY <> 1"),
                    {p}).toString(),
              QStringLiteral("1/2"));
    // The share "1/2" appears once, so finding it by text did not also append it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOD_PAY WHERE ADI = '1/2'")), 1);
    // Each unit value appears exactly once after the merge, so no value is doubled.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOD_BIRIMDEGER WHERE BIRIM_DEGER = 777")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOD_BIRIMDEGER WHERE BIRIM_DEGER = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOD_BELGE WHERE ADI = 'Zilyetlik Belgesi'")), 1);
    // TR_UPPER matches "TAPU KAYDI" whatever its case, and the count of one shows the second's row
    // was matched and not added again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOD_BELGE WHERE TR_UPPER(ADI) = 'TAPU KAYDI'")), 1);
}

// Mended: the undocumented share and the parcel's user take the merged numbers too.
TEST_F(MergeFixture, UndocumentedShareAndUserAreRemapped)
{
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    const qint64 p = parcel(200, 5);
    // The undocumented row's share 500 ("7/9" in the second) points to the appended "7/9" code.
    EXPECT_EQ(value(QStringLiteral("SELECT K.ADI FROM BELGESIZ B JOIN KOD_PAY K ON K.ID = B.PAY WHERE B.PARSEL_ID = ?"), {p}).toString(),
              QStringLiteral("7/9"));
    // The user number 3 of the second's parcel 10 becomes AYŞE's appended number.
    EXPECT_EQ(count(QStringLiteral("SELECT KULLANICI FROM PARSEL WHERE ID = ?"), {p}), person(QStringLiteral("AYŞE"), QStringLiteral("1970")));
}

// Mended: rows of parcels the second project does not hold are left behind, and numbers that
// name nothing become empty instead of naming unrelated rows.
TEST_F(MergeFixture, OrphansAreLeftBehind)
{
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    // The first's one owner row plus the second's rows 1, 2 and 4; row 3 names parcel 999, which
    // the second does not hold, and is dropped.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MALIK")), 1 + 3);
    // Deceased row 2 names parcel 999 and is dropped, leaving only row 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OLU")), 1);
    // The heir row of the dropped decedent 2 goes with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIRASCILAR")), 1);
    // The second's parcel 11 had headman 99, a number with no person, so the merged parcel holds
    // NULL.
    EXPECT_TRUE(value(QStringLiteral("SELECT MUHTAR FROM PARSEL WHERE ID = ?"), {parcel(101, 1)}).isNull());
    // The first's one parcel plus both of the second's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 3);
}

TEST_F(MergeFixture, DecedentsHeirsTextsAndBuildings)
{
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    const qint64 p = parcel(200, 5);
    // The ID is read through count, which works because scalar returns the first column of the
    // first row.
    const qint64 olu = count(QStringLiteral("SELECT ID FROM OLU WHERE PARSEL_ID = ?"), {p});
    // The decedent was person 2 of the second, matched to the first's 2.
    EXPECT_EQ(count(QStringLiteral("SELECT KISI_ID FROM OLU WHERE ID = ?"), {olu}), 2);
    // Kinship 30 in the second follows its text "GELİNİ" into the merged code table.
    EXPECT_EQ(value(QStringLiteral("SELECT Y.ADI FROM MIRASCILAR M JOIN KOD_YAKINLIK Y ON Y.ID = M.YAKINLIK WHERE M.MURIS_ID = ?"), {olu})
                  .toString(),
              QStringLiteral("GELİNİ"));
    EXPECT_EQ(value(QStringLiteral("SELECT EDINIM FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"), {p}).toString(), QStringLiteral("metin"));
    // Mended: commission texts and buildings come along; a building's kind is found by its name.
    EXPECT_EQ(value(QStringLiteral("SELECT KOMISYON FROM KOMISYON_T WHERE PARSEL_ID = ?"), {p}).toString(), QStringLiteral("komisyon metni"));
    // Buildings are ordered by ID; the first's kind is found by its name, while the second's finds
    // no kind row and so reads as "-".
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(F.NEVI, '-'), ',') FROM (SELECT * FROM BINA WHERE PARSEL_ID = ? ORDER BY ID) B "
                                   "LEFT JOIN BIRIM_FIYAT F ON F.ID = B.BIRIM_F_ID"), {p}).toString(),
              QStringLiteral("Ahşap Bina,-"));
    // The parcel's building value is copied unchanged.
    EXPECT_EQ(value(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = ?"), {p}).toDouble(), 1000.0);
}

// Mended: title records are the same only when the four values agree as one combination.
TEST_F(MergeFixture, TitleRecordsCompareAsOneTuple)
{
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    // The first's record 1 is applied in the second: marked, and the second's copy is not added.
    EXPECT_EQ(count(QStringLiteral("SELECT UYGULANDI FROM TAPU_GELEN WHERE ID = 1")), 1);
    // Record 2 of the first finds each of its values among the second's applied records, but not
    // as one combination: left alone.
    EXPECT_EQ(count(QStringLiteral("SELECT UYGULANDI FROM TAPU_GELEN WHERE ID = 2")), 0);
    // The second's records 2 and 3 are new combinations (record 2 only column by column in the
    // merged file) and are added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAPU_GELEN")), 4);
    // The second's applied flag on the record at block 400 is kept.
    EXPECT_EQ(count(QStringLiteral("SELECT UYGULANDI FROM TAPU_GELEN WHERE ADA = 400")), 1);
    // The second's record 2 is the new one at block 300.
    const qint64 t = count(QStringLiteral("SELECT ID FROM TAPU_GELEN WHERE ADA = 300"));
    // Added records take numbers after the first project's 1 and 2.
    EXPECT_GT(t, 2);
    // The record's person 3 is renumbered to AYŞE's merged number.
    EXPECT_EQ(count(QStringLiteral("SELECT KISI_ID FROM TAPU_GELEN WHERE ID = ?"), {t}), person(QStringLiteral("AYŞE"), QStringLiteral("1970")));
    // Rights rows follow their own record's new number.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(SERH) FROM TAPU_HAKLAR WHERE TAPU_ID = ?"), {t}).toString(), QStringLiteral("yeni şerh"));
    // The "eski" row of record 1 does not come along, because record 1 itself was not added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAPU_HAKLAR")), 1);
    // Pledge rows are carried with the record number and, through KISI_ID, the person's merged
    // number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TAPU_REHINLER WHERE TAPU_ID = ? AND HARF = 'A'"), {t}), 1);
}

TEST_F(MergeFixture, FailureMidwayLeavesNoOutput)
{
    const QByteArray a = digest(first), b = digest(second);
    MergeOptions o = options();
    // The merge calls afterStep with a step name; throwing DbError on "MALIK" stops it partway
    // through.
    o.afterStep = [](const QString& step) {
        if (step == QStringLiteral("MALIK"))
            throw db::DbError(QStringLiteral("test stop"));
    };
    const MergeResult r = runMerge(o, messenger, progress);
    EXPECT_FALSE(r.ok);
    // The output is absent, though parcels and persons were already handled before the stop.
    EXPECT_FALSE(QFile::exists(output));
    // No temporary file, hidden or not, is left in the folder.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.tmp"), QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).size(), 0);
    // The last message is the failure text, a newline and the thrown error's text.
    EXPECT_EQ(messenger.texts().last(), failedMessage() + QStringLiteral("\ntest stop"));
    EXPECT_EQ(digest(first), a);
    EXPECT_EQ(digest(second), b);
}

// Mended: an older output of the same name is replaced only by a finished merge, never appended to.
TEST_F(MergeFixture, OldOutputIsReplacedWhole)
{
    // The first run writes a complete output, which the failing run below must not change.
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    MergeOptions o = options();
    // This run stops at the "parsel" step.
    o.afterStep = [](const QString& step) {
        if (step == QStringLiteral("parsel"))
            throw db::DbError(QStringLiteral("dur"));
    };
    const QByteArray before = digest(output);
    EXPECT_FALSE(runMerge(o, messenger, progress).ok);
    // The old output is byte-identical after the failed run.
    EXPECT_EQ(digest(output), before);
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok);
    // Three parcels, not six, shows the new output replaced the old one rather than adding to it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 3);
}

TEST_F(MergeFixture, CancelledAtTheQuestion)
{
    // This messenger answers no to the confirmation question.
    RecordingMessenger no(false);
    EXPECT_FALSE(runMerge(options(), no, progress).ok);
    // The question is the first message, so nothing is reported before it.
    EXPECT_EQ(no.texts().first(), confirmQuestion(output));
    // The question shows the output path with native separators.
    EXPECT_TRUE(no.texts().first().contains(QStringLiteral("Birlestirilmiş dosya \"%1\" olarak kaydedilir. Onaylıyor musunuz?")
                                                .arg(QDir::toNativeSeparators(output))));
    EXPECT_EQ(no.texts().last(), cancelledMessage());
    EXPECT_FALSE(QFile::exists(output));
    // No backup exists, so backups are only made after the question is accepted.
    EXPECT_FALSE(QFile::exists(backupPath(first)));
}

TEST_F(MergeFixture, Refusals)
{
    // Each case lists the paths to pass and the one message expected.
    struct Case {
        const char* name;
        QString first, second, output;
        QString message;
    };
    const QString missing = home.file(QStringLiteral("yok.tkdb"));
    const std::vector<Case> cases = {
        {"output is the first", first, second, first, sameFileMessage()},
        {"output is the second", first, second, second, sameFileMessage()},
        {"one file twice", first, first, output, sameFileMessage()},
        {"same file by another path", first, QDir(home.path()).filePath(QStringLiteral("./iki.tkdb")), second, sameFileMessage()},
        {"missing input", first, missing, output, QStringLiteral("\"%1\" dosyası bulunamadı!!!").arg(QDir::toNativeSeparators(missing))},
    };
    // A fresh messenger per case makes the expected list exactly the refusal message, with no
    // question asked first.
    for (const Case& c : cases) {
        RecordingMessenger m(true);
        const QByteArray a = digest(first);
        EXPECT_FALSE(runMerge({c.first, c.second, c.output, true, {}}, m, progress).ok) << c.name;
        EXPECT_EQ(m.texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(digest(first), a) << c.name;
        // The fixture's output path is never created, whichever path the case passes as output.
        EXPECT_FALSE(QFile::exists(output)) << c.name;
    }
}

TEST_F(MergeFixture, NewerInputIsRefused)
{
    {
        // An extra column makes the second's shape newer than the one the merge knows; the block
        // closes the connection before merging.
        db::Connection c(second);
        c.execute(QStringLiteral("ALTER TABLE PARSEL ADD COLUMN YENI_ALAN INTEGER"));
    }
    const MergeResult r = runMerge(options(), messenger, progress);
    EXPECT_FALSE(r.ok);
    // The refusal names the second file, the one with the newer shape.
    EXPECT_EQ(messenger.texts().last(), newerVersionMessage(second));
    EXPECT_FALSE(QFile::exists(output));
}

// Mended: a path with an apostrophe is bound, not spliced into SQL.
TEST_F(MergeFixture, PathWithApostrophe)
{
    // Both the folder and the file names hold an apostrophe, and the output name also has Turkish
    // letters.
    const QString dir = home.file(QStringLiteral("Ali'nin projesi"));
    QDir().mkpath(dir);
    const QString moved = QDir(dir).filePath(QStringLiteral("iki'nci.tkdb"));
    ASSERT_TRUE(QFile::copy(second, moved));
    const QString out = QDir(dir).filePath(QStringLiteral("çıktı'lı.tkdb"));
    // The flag is false here, and on failure the recorded messages are printed.
    ASSERT_TRUE(runMerge({first, moved, out, false, {}}, messenger, progress).ok) << messenger.texts().join('\n').toStdString();
    // A successful merge under these names yields the usual three parcels.
    db::Connection c(out, db::Connection::Mode::ReadOnly);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL")).toInt(), 3);
}

// An input of an older shape: columns the second lacks are left empty, the merged file has the
// current shape.
TEST_F(MergeFixture, OlderSecondProject)
{
    {
        db::Connection c(second);
        // Dropping a column and a whole table gives the second an older shape.
        c.execScript(QStringLiteral("ALTER TABLE PARSEL DROP COLUMN KULLANICI; DROP TABLE KOMISYON_T;"));
    }
    ASSERT_TRUE(runMerge(options(), messenger, progress).ok) << messenger.texts().join('\n').toStdString();
    // The column the second lacks is NULL in the merged parcel.
    EXPECT_TRUE(value(QStringLiteral("SELECT KULLANICI FROM PARSEL WHERE ID = ?"), {parcel(200, 5)}).isNull());
    // The table is present in the merged file but has no rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOMISYON_T")), 0);
}

} // namespace
