// The KayaSoft import and "Ha,m2 Düzenle" on Paradox folders written by pxlib's writer, into a
// project made from the schema; and the two commands of orvanta-cli.
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/kayasoft/KayaSoftImport.h"
#include "import/source/ParadoxFolderSource.h"
#include "support/FolderDigest.h"
#include "support/KayaSoftJob.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::importer::kayasoft;
using orv::NullProgress;
using orv::RecordingMessenger;
using orv::db::Connection;
using orv::test::KayaSoftJobWriter;
using orv::test::folderDigest;
using orv::test::runCli;

namespace {

// Every row of the register tables as text, to compare a project before and after.
QString registerDump(Connection& c)
{
    // Used to prove that a refused or cancelled run leaves the four register tables exactly as
    // they were.
    QStringList out;
    // Each table name is written first, then its rows in ID order, with the columns joined by '|'.
    for (const char* t : {"KUTUK_B", "MALIK_B", "KUTUK_HAKLAR", "KUTUK_REHINLER"}) {
        out << QString::fromLatin1(t);
        c.forEach(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromLatin1(t)), {}, [&](orv::db::Statement& st) {
            QStringList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i).toString();
            out << row.join(QLatin1Char('|'));
        });
    }
    return out.join(QLatin1Char('\n'));
}

// Collects the first column of every result row as text, in query order.
QStringList column(Connection& c, const QString& sql)
{
    QStringList out;
    c.forEach(sql, {}, [&](orv::db::Statement& st) { out << st.value(0).toString(); });
    return out;
}

class KayaSoftImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project gets its own HAKLAR and REHINLER rows plus register rows keyed 500 from an
        // earlier run. The tests check that an import removes those register rows and leaves only
        // the job's rights and pledges.
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("kaya"));
        QDir().mkpath(m_folder);
        m_project = m_dir.filePath(QStringLiteral("p.tkdb"));
        Connection c(m_project, Connection::Mode::ReadWriteCreate);
        orv::db::schema::createSchema(c);
        // The project's own rights and pledges, and a register from an earlier run.
        c.execScript(QStringLiteral(
            "INSERT INTO HAKLAR (PARSEL_ID, HAKLAR) VALUES (1, 'PROJE HAKKI');"
            "INSERT INTO REHINLER (PARSEL_ID, HARF) VALUES (1, 'P');"
            "INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA) VALUES (1, 500, 9, 9);"
            "INSERT INTO MALIK_B (KUTUK_ID, AD) VALUES (500, 'ESKİ');"
            "INSERT INTO KUTUK_HAKLAR (PARSEL_ID, HAKLAR) VALUES (500, 'ESKİ HAK');"));
        // Job 1 has a final date and job 2 has none, which readJobs must return as a null date.
        m_job.jobs = {{1, QStringLiteral("ÇAYIRLI"), QDate(2021, 3, 4)}, {2, QStringLiteral("BAŞKA"), QDate()}};
    }

    // The job folder is written again on every run, and the Connection lives only for this call. A
    // later Connection therefore reads the stored result.
    ImportResult run(const ImportOptions& options, RecordingMessenger& messenger, NullProgress& progress)
    {
        EXPECT_TRUE(m_job.write(m_folder));
        Connection c(m_project);
        return importJobFolder(c, m_folder, options, messenger, progress);
    }

    // The first option field is the job number, so the default imports job 1. The shared messenger
    // is cleared so each run's texts stand alone.
    ImportResult run(const ImportOptions& options = {1})
    {
        NullProgress progress;
        m_messenger.clear();
        return run(options, m_messenger, progress);
    }

    QTemporaryDir m_dir;
    QString m_folder, m_project;
    KayaSoftJobWriter m_job;
    RecordingMessenger m_messenger;
};

} // namespace

// Parcel 10 has two owners, 11 has 31 and 12 has no volume. Parcel 13 is disputed, 14 has no
// owners and a pledge, and parcel 20 belongs to job 2.
TEST_F(KayaSoftImportTest, JobIntoTheRegister)
{
    m_job.parcel(10, 1, 1, 2);
    m_job.parcel(11, 1, 2, 31);
    m_job.parcel(12, {}, {}, 1).beyan[5] = QStringLiteral("SON BEYAN");
    m_job.parcel(13, 2, 1, 1).davali = QStringLiteral("Evet");
    m_job.parcel(14, 2, 2, 0).pledges[1] = {QStringLiteral("A"), QStringLiteral("İPOTEK"), QStringLiteral("ZİRAAT"),
                                             QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("1"),
                                             QStringLiteral("5 YIL"), QStringLiteral("2020-01-02"), QStringLiteral("77"),
                                             QStringLiteral("NOT")};
    m_job.parcel(20, 1, 50, 1).isAdina = 2; // another job
    m_job.owners.push_back({10, QStringLiteral("AYŞE"), QStringLiteral("ÇINAR"), QStringLiteral("-"),
                            QStringLiteral("Kadın"), QStringLiteral("VRS.İŞT."), QStringLiteral("1"), QStringLiteral("4")});
    ASSERT_TRUE(m_job.write(m_folder));
    const auto before = folderDigest(m_folder);
    NullProgress progress;
    const ImportResult r = [&] {
        Connection c(m_project);
        return importJobFolder(c, m_folder, {1}, m_messenger, progress);
    }();
    ASSERT_TRUE(r.ok) << m_messenger.texts().join('\n').toStdString();
    EXPECT_TRUE(m_messenger.texts().contains(QStringLiteral("Aktarım Tamamlandı!!!")));
    EXPECT_TRUE(m_messenger.texts().contains(QStringLiteral("Ha,m Düzenlendi!!!")));
    // The import only reads the job folder: its digest is unchanged.
    EXPECT_EQ(folderDigest(m_folder), before);

    // The page rows are 10 and 11, then 11001 for parcel 11's 31st owner. A 99999 separator comes
    // at the change to volume 2, then the 88888 marker of disputed parcel 13, then 14. Parcel 12
    // (no volume) and 20 (other job) get no page.
    Connection c(m_project);
    EXPECT_EQ(column(c, QStringLiteral("SELECT PARSEL_ID FROM KUTUK_B WHERE ID <= 6 ORDER BY ID")),
              (QStringList{"10", "11", "11001", "99999", "88888", "14"}));
    // Six rows, then blank pages 3 to 100 of volume 2.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM KUTUK_B")).toInt(), 6 + 98);
    // The blank fill follows only the last page, volume 2 page 2, with pages 3 to 100. Volume 1
    // ends without a fill.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT max(SAYFA) FROM KUTUK_B")).toInt(), 100);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM KUTUK_B WHERE K_PARSEL_ID IS NULL")).toInt(), 0);
    EXPECT_EQ(column(c, QStringLiteral("SELECT KOY || '|' || EDN_TRH || '|' || Ha || '|' || m || '|' || dm FROM KUTUK_B "
                                       "WHERE ID = 1")),
              QStringList{QStringLiteral("ÇAYIRLI|04/03/2021|-1-|0250|50")});
    // MABAAT of parcel 11's page points to page 3, where its continuation page 11001 sits.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MABAAT FROM KUTUK_B WHERE PARSEL_ID = 11")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID = 11001")).toInt(), 1);
    // There are no owner lines for the page-less parcel 12, disputed 13, other-job 20, or the
    // earlier run's 500.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM MALIK_B WHERE KUTUK_ID IN (12, 13, 20, 500)")).toInt(), 0);
    // The two generated owners carry a father and kinship. AYŞE's father "-" still keeps " : -
    // Kızı", because her share is the fraction 1/4 with the heirs text.
    EXPECT_EQ(column(c, QStringLiteral("SELECT MALIK FROM MALIK_B WHERE KUTUK_ID = 10 ORDER BY ID")),
              (QStringList{QStringLiteral("A1 S10 : B1 Oğlu 1/2"), QStringLiteral("A2 S10 : B2 Kızı 1/2"),
                           QStringLiteral("AYŞE ÇINAR : - Kızı 1/4 VRS.İŞT.")}));
    // Only the job's rights and pledges: the side tables start empty.
    EXPECT_EQ(column(c, QStringLiteral("SELECT PARSEL_ID || ':' || COALESCE(BEYANLAR, '') FROM KUTUK_HAKLAR ORDER BY ID")),
              (QStringList{"12:", "12:", "12:", "12:", "12:", QStringLiteral("12:SON BEYAN")}));
    // The pledge date 2020-01-02 is stored as 02/01/2020, and the creditor goes to KISI_ID.
    EXPECT_EQ(column(c, QStringLiteral("SELECT PARSEL_ID || '|' || HARF || '|' || KISI_ID || '|' || BORC || '|' || "
                                       "KAYIT_TRH || '|' || KAYIT_NO FROM KUTUK_REHINLER")),
              QStringList{QStringLiteral("14|A|ZİRAAT|1000|02/01/2020|77")});
    // Four parcels are counted: 10, 11, 13 and 14.
    EXPECT_EQ(r.parcels, 4);
    EXPECT_EQ(r.owners, 3 + 31); // parcel 13 is disputed: none of its owners
}

// Each of the three tables is left out of the folder in turn. The message must begin with that
// table's name, and the register must be untouched.
TEST_F(KayaSoftImportTest, MissingTableStopsBeforeAnyChange)
{
    m_job.parcel(10, 1, 1, 2);
    for (const QString& missing : {kOwnersFile, kParcelsFile, kJobsFile}) {
        QTemporaryDir dir;
        QStringList files{kJobsFile, kParcelsFile, kOwnersFile};
        files.removeAll(missing);
        ASSERT_TRUE(m_job.write(dir.path(), files));
        QString before;
        {
            Connection c(m_project);
            before = registerDump(c);
        }
        RecordingMessenger messenger;
        NullProgress progress;
        Connection c(m_project);
        const ImportResult r = importJobFolder(c, dir.path(), {1}, messenger, progress);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(messenger.texts().join('\n').startsWith(missing + QStringLiteral(" okunamadı!!!")))
            << messenger.texts().join('\n').toStdString();
        EXPECT_EQ(registerDump(c), before) << missing.toStdString();
    }
}

// An unknown job number is reported by number, and a folder that does not exist gives some
// message. In both cases the register stays as it was.
TEST_F(KayaSoftImportTest, UnknownJobAndUnreadableFolder)
{
    m_job.parcel(10, 1, 1, 1);
    ASSERT_TRUE(m_job.write(m_folder));
    RecordingMessenger messenger;
    NullProgress progress;
    Connection c(m_project);
    const QString before = registerDump(c);
    EXPECT_FALSE(importJobFolder(c, m_folder, {7}, messenger, progress).ok);
    EXPECT_TRUE(messenger.texts().join('\n').contains(QStringLiteral("7 numaralı çalışma dosyası")));
    messenger.clear();
    EXPECT_FALSE(importJobFolder(c, m_dir.filePath(QStringLiteral("yok")), {1}, messenger, progress).ok);
    EXPECT_FALSE(messenger.texts().isEmpty());
    EXPECT_EQ(registerDump(c), before);
}

// A refused plan, a square-metre text that is no number and a cancel: the project as it was.
TEST_F(KayaSoftImportTest, NothingChangesOnARefusalOrACancel)
{
    struct Case {
        const char* name;
        std::function<void(KayaSoftJobWriter&)> setup;
        bool cancel;
        QString message;
    };
    // Parcel 57's 31st owner needs continuation key 57001, which is taken by another parcel. A
    // square-metre text "12a" is not a number. The third case cancels before the run.
    const std::vector<Case> cases = {
        {"continuation key taken", [](KayaSoftJobWriter& j) { j.parcel(57, 1, 1, 31); j.parcel(57001, 1, 3, 1); }, false,
         QStringLiteral("100/57 parselinin devam sayfası anahtarı (57001)")},
        {"square metres no number", [](KayaSoftJobWriter& j) { j.parcel(5, 4, 8, 1).m2 = QStringLiteral("12a"); }, false,
         QStringLiteral("Cilt 4 Sayfa 8 (100/5): metrekare \"12a\"")},
        {"cancel", [](KayaSoftJobWriter& j) { j.parcel(5, 4, 8, 1); }, true, QStringLiteral("işlem iptal edildi")},
    };
    // Only the parcels and owners are reset each round; both jobs stay.
    for (const Case& c : cases) {
        m_job.parcels.clear();
        m_job.owners.clear();
        c.setup(m_job);
        QString before;
        {
            Connection conn(m_project);
            before = registerDump(conn);
        }
        RecordingMessenger messenger;
        NullProgress progress;
        if (c.cancel)
            progress.requestCancel();
        // This overload uses the case's own messenger and progress, so the cancel request reaches
        // the import.
        const ImportResult r = run({1}, messenger, progress);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.cancelled, c.cancel) << c.name;
        EXPECT_TRUE(messenger.texts().join('\n').contains(c.message)) << c.name << ": "
                                                                      << messenger.texts().join('\n').toStdString();
        Connection conn(m_project);
        EXPECT_EQ(registerDump(conn), before) << c.name;
    }
}

// Option fields after the job number turn on quarter mode and joined declarations. Parcel 10 has
// declarations in slots 1 and 6, a right in slot 5, and pledges with a bad date in slot 1 and
// "1.2.2020" in slot 3.
TEST_F(KayaSoftImportTest, QuarterJoinedDeclarationsAndSkippedPledges)
{
    auto& p = m_job.parcel(10, 1, 1, 1);
    p.beyan[0] = QStringLiteral("B1");
    p.beyan[5] = QStringLiteral("B6");
    p.muk[4] = QStringLiteral("H5");
    p.pledges[0] = {QStringLiteral("A"), QStringLiteral("İPOTEK"), {}, {}, {}, {}, {}, QStringLiteral("31/02/2020"), {}, {}};
    p.pledges[2] = {QStringLiteral("C"), {}, {}, {}, {}, {}, {}, QStringLiteral("1.2.2020"), {}, {}};
    m_job.parcel(11, 1, 2, 1).pledges[0] = {QStringLiteral("B"), {}, {}, {}, {}, {}, {}, {}, {}, {}};
    const ImportResult r = run({1, true, true});
    ASSERT_TRUE(r.ok) << m_messenger.texts().join('\n').toStdString();
    Connection c(m_project);
    // In quarter mode KOY stays empty and the place goes to MAH.
    EXPECT_EQ(column(c, QStringLiteral("SELECT COALESCE(KOY, '') || '|' || MAH FROM KUTUK_B WHERE ID = 1")),
              QStringList{QStringLiteral("|ÇAYIRLI")});
    // With joining, the parcel's declarations become one row, "B1 B6", and the slot-5 right sits
    // in that same row.
    EXPECT_EQ(column(c, QStringLiteral("SELECT BEYANLAR || '|' || HAKLAR FROM KUTUK_HAKLAR")),
              QStringList{QStringLiteral("B1 B6|H5")});
    // The invalid 31/02/2020 pledge is dropped. Rows run slot by slot across parcels, so parcel
    // 11's slot-1 B with an empty date comes before parcel 10's slot-3 C, dated 01/02/2020.
    EXPECT_EQ(column(c, QStringLiteral("SELECT HARF || '|' || COALESCE(KAYIT_TRH, '') FROM KUTUK_REHINLER ORDER BY ID")),
              (QStringList{QStringLiteral("B|"), QStringLiteral("C|01/02/2020")}));
    EXPECT_EQ(r.skippedPledges, QStringList{QStringLiteral("10")});
    EXPECT_TRUE(m_messenger.texts().contains(QStringLiteral("Rehin tarihi okunamayan satırlar aktarılmadı (Kayit_no): 10")));
}

// The register is replaced by four pages. Row 1 has Ha '2' and m '7', row 2 a null Ha and 1250,
// row 3 an empty Ha and a null m, and row 4 is an all-null marker page.
TEST_F(KayaSoftImportTest, AreaTextsOnTheRegister)
{
    Connection c(m_project);
    c.execScript(QStringLiteral("DELETE FROM KUTUK_B;"
                                "INSERT INTO KUTUK_B (ID, PARSEL_ID, CILT, SAYFA, ADA, PARSEL, Ha, m) VALUES "
                                "(1, 1, 1, 1, 5, 1, '2', '7'), (2, 2, 1, 2, 5, 2, NULL, '1250'), (3, 3, 1, 3, 5, 3, '', NULL),"
                                "(4, 66666, 1, 4, NULL, NULL, NULL, NULL);"));
    RecordingMessenger messenger;
    NullProgress progress;
    // The results are -2-/0007, then -/1250, and rows 3 and 4 stay empty. The second run must give
    // the same texts.
    const QString expected = QStringLiteral("-2-|0007\n-|1250\n|\n|");
    auto texts = [&] {
        return column(c, QStringLiteral("SELECT COALESCE(Ha, '') || '|' || COALESCE(m, '') FROM KUTUK_B ORDER BY ID"))
            .join('\n');
    };
    ASSERT_TRUE(editAreaTexts(c, messenger, progress));
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Ha,m Düzenlendi!!!")});
    ASSERT_TRUE(editAreaTexts(c, messenger, progress)); // a second run changes nothing
    EXPECT_EQ(texts(), expected);

    // A square-metre text that is no number: the page named, nothing changed.
    c.execute(QStringLiteral("UPDATE KUTUK_B SET Ha = '3', m = '5' WHERE ID = 1"));
    // Row 1 is given raw texts again and row 3 an invalid m. The failed pass must name page 3 and
    // leave row 1's "3" and "5" unformatted too.
    c.execute(QStringLiteral("UPDATE KUTUK_B SET m = 'x' WHERE ID = 3"));
    messenger.clear();
    EXPECT_FALSE(editAreaTexts(c, messenger, progress));
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Cilt 1 Sayfa 3 (5/3): metrekare \"x\" bir sayı değil, Ha,m "
                                                            "düzenlenmedi.")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Ha || m FROM KUTUK_B WHERE ID = 1")).toString(), QStringLiteral("35"));
}

// readJobs reads the jobs table through the folder source. The date is returned as a date, and job
// 2's absent date as null.
TEST_F(KayaSoftImportTest, JobsOfTheFolder)
{
    ASSERT_TRUE(m_job.write(m_folder));
    const orv::importer::ParadoxFolderSource source(m_folder);
    const auto jobs = readJobs(source);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].kayitNo.toInt(), 1);
    EXPECT_EQ(jobs[0].place.toString(), QStringLiteral("ÇAYIRLI"));
    EXPECT_EQ(jobs[0].finalDate.toString(), QStringLiteral("2021-03-04"));
    EXPECT_TRUE(jobs[1].finalDate.isNull());
}

// Usage errors exit with 2: no --job, a non-numeric job, or kayasoft-ha without a project.
TEST_F(KayaSoftImportTest, CommandLine)
{
    const auto help = runCli({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("import-kayasoft PROJE KLASÖR --job N")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("kayasoft-ha PROJE")));
    for (const QStringList& bad : {QStringList{QStringLiteral("import-kayasoft"), m_project, m_folder},
                                   QStringList{QStringLiteral("import-kayasoft"), m_project, m_folder,
                                               QStringLiteral("--job"), QStringLiteral("bir")},
                                   QStringList{QStringLiteral("kayasoft-ha")}})
        EXPECT_EQ(runCli(bad).exitCode, 2) << bad.join(' ').toStdString();

    m_job.parcel(10, 1, 1, 2);
    m_job.parcel(11, 1, 2, 1);
    ASSERT_TRUE(m_job.write(m_folder));
    // --mahalle corresponds to quarter mode and --join-declarations to joined declarations.
    auto r = runCli({QStringLiteral("import-kayasoft"), m_project, m_folder, QStringLiteral("--job"), QStringLiteral("1"),
                     QStringLiteral("--mahalle"), QStringLiteral("--join-declarations")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Aktarım Tamamlandı!!!")));
    // Two parcels give two pages plus 98 blanks, which is 100 pages. The owners are parcel 10's
    // two and parcel 11's one.
    EXPECT_TRUE(r.out.contains(QStringLiteral("2 parsel, 100 kütük sayfası, 3 malik")));
    {
        Connection c(m_project);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT MAH FROM KUTUK_B WHERE ID = 1")).toString(), QStringLiteral("ÇAYIRLI"));
    }
    r = runCli({QStringLiteral("kayasoft-ha"), m_project});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Ha,m Düzenlendi!!!")));
    r = runCli({QStringLiteral("import-kayasoft"), m_project, m_folder, QStringLiteral("--job"), QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, 0); // again: the register replaced
    // A project file that does not exist, or a folder without the owner table, exits with 1.
    r = runCli({QStringLiteral("import-kayasoft"), m_dir.filePath(QStringLiteral("yok.tkdb")), m_folder,
                QStringLiteral("--job"), QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, 1);
    const QDir folder(m_folder);
    QFile::remove(folder.filePath(kOwnersFile));
    r = runCli({QStringLiteral("import-kayasoft"), m_project, m_folder, QStringLiteral("--job"), QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Mulkiyet.DB okunamadı!!!")));
}
