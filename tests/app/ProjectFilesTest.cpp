/*
 * Tests backups, new projects, restores and opening of project files through ProjectFiles, with
 * the caller's open step replaced by a hook. makeDb and marker write and read a single text row in
 * table T, so a test can tell which copy a file holds after a copy or overwrite. Opened records
 * each path passed to the openProject hook and always reports success. RecordingMessenger collects
 * the texts shown and hands out queued yes/no answers in order.
 */
#include "app/ProjectFiles.h"
#include "db/Connection.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orv;
using orv::db::Connection;

namespace {

void makeDb(const QString& path, const QString& marker)
{
    // Creating T if missing and then emptying it means a second call on the same file replaces the
    // marker rather than adding a row.
    Connection c(path, Connection::Mode::ReadWriteCreate);
    c.execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS T (X TEXT); DELETE FROM T;"));
    c.execute(QStringLiteral("INSERT INTO T VALUES (?)"), {marker});
}

QString marker(const QString& path)
{
    // Read-only, so checking a file never changes it.
    Connection c(path, Connection::Mode::ReadOnly);
    return c.scalar(QStringLiteral("SELECT X FROM T")).toString();
}

struct Opened {
    QStringList paths;
    app::ProjectFileHooks hooks()
    {
        app::ProjectFileHooks h;
        // The lambda captures `this`, so the Opened must outlive every call through the hooks it
        // returned.
        h.openProject = [this](const QString& p) {
            paths << p;
            return true;
        };
        return h;
    }
};

} // namespace

TEST(ProjectFiles, BackupFolderOfADayHasNoLeadingZeros)
{
    // Month and day are zero-padded under Yedek. Unpadded, month 1 with day 15 and month 11 with
    // day 5 would both give the same digits "1115", and the two days would share a folder.
    EXPECT_TRUE(app::backupDayFolder(QStringLiteral("/p"), QDate(2024, 1, 5)).endsWith(QStringLiteral("Yedek/YDK_20240105")));
    // Two days that the unpadded form confused.
    EXPECT_NE(app::backupDayFolder(QStringLiteral("/p"), QDate(2026, 1, 15)),
              app::backupDayFolder(QStringLiteral("/p"), QDate(2026, 11, 5)));
    EXPECT_TRUE(app::backupDayFolder(QStringLiteral("/p"), QDate(2024, 12, 25)).endsWith(QStringLiteral("YDK_20241225")));
}

TEST(ProjectFiles, SecondBackupOfTheDayAsksAndNoKeepsTheFirst)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("koy.tkdb"));
    makeDb(project, QStringLiteral("ilk"));
    const QDate day(2024, 1, 5);
    RecordingMessenger m;
    // The first backup copies the file to <day folder>/koy/koy.tkdb, named after the file's base
    // name. It reports the day folder in native separators.
    ASSERT_TRUE(app::backupProject(project, home.path(), day, m));
    const QString dayFolder = app::backupDayFolder(home.path(), day);
    EXPECT_EQ(m.texts(), QStringList{QDir::toNativeSeparators(dayFolder) + QStringLiteral("  klasörüne yedek alma işlemi tamalandı.")});
    const QString copy = dayFolder + QStringLiteral("/koy/koy.tkdb");
    EXPECT_EQ(marker(copy), QStringLiteral("ilk"));

    makeDb(project, QStringLiteral("ikinci"));
    m.clear();
    // A "no" to the same-day question returns false, shows the cancellation, and leaves the
    // earlier copy holding "ilk".
    m.queueAnswers({false});
    EXPECT_FALSE(app::backupProject(project, home.path(), day, m));
    EXPECT_EQ(m.texts(), (QStringList{QStringLiteral("Gün içersinde bir kez yedek alınmış üzerine yazılsın mı?"),
                                      QStringLiteral("Yedekleme işlemi iptal edildi!")}));
    EXPECT_EQ(marker(copy), QStringLiteral("ilk"));

    m.clear();
    m.queueAnswers({true});
    EXPECT_TRUE(app::backupProject(project, home.path(), day, m));
    // After "yes" the message names the project subfolder rather than the day folder.
    EXPECT_EQ(m.texts().last(), QDir::toNativeSeparators(dayFolder + QStringLiteral("/koy")) +
                                    QStringLiteral("  klasörüne yedek alma işlemi tamalandı."));
    EXPECT_EQ(marker(copy), QStringLiteral("ikinci"));
}

TEST(ProjectFiles, BackupTakenWhileTheProjectIsBeingWrittenIsConsistent)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("acik.tkdb"));
    makeDb(project, QStringLiteral("kayitli"));
    Connection writer(project);
    // The writer keeps its transaction open across the backup, so the copy is taken while
    // uncommitted rows exist.
    writer.execScript(QStringLiteral("BEGIN; INSERT INTO T VALUES ('yarım');"));
    for (int i = 0; i < 2000; ++i)
        writer.execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("satır %1").arg(i)});
    RecordingMessenger m;
    ASSERT_TRUE(app::backupProject(project, home.path(), QDate(2024, 2, 1), m)) << m.texts().join('\n').toStdString();
    writer.execScript(QStringLiteral("COMMIT"));
    Connection copy(app::backupDayFolder(home.path(), QDate(2024, 2, 1)) + QStringLiteral("/acik/acik.tkdb"));
    // The copy must pass integrity_check and hold only the one committed row, not the 2001 pending
    // ones.
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1); // only what was committed
}

TEST(ProjectFiles, NewProjectCopiesTheTemplateAndItsFolder)
{
    test::TempHome home;
    QDir().mkpath(home.file(QStringLiteral("tutanaklar/Tutanaklar")));
    makeDb(home.file(QStringLiteral("tutanaklar/Tesis.tkdb")), QStringLiteral("şablon"));
    QFile f(home.file(QStringLiteral("tutanaklar/Tutanaklar/2B_Adına.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 x}");
    f.close();

    QDir().mkpath(home.file(QStringLiteral("isler")));
    // The template comes from tutanaklar under the home folder. The new project gets the template
    // database as koy.tkdb. The template's Tutanaklar folder is copied into a tutanaklar folder
    // beside the project, but Tesis.tkdb is not copied there.
    const QString chosen = home.file(QStringLiteral("isler/koy"));
    Opened opened;
    RecordingMessenger m;
    const auto r = app::createProject(chosen, m, opened.hooks());
    ASSERT_TRUE(r.ok);
    // ".tkdb" is appended to the chosen name; the caption is the name without it, and the hook
    // runs once with the new path.
    EXPECT_EQ(r.projectPath, chosen + QStringLiteral(".tkdb"));
    EXPECT_EQ(r.caption, chosen);
    EXPECT_EQ(opened.paths, QStringList{chosen + QStringLiteral(".tkdb")});
    EXPECT_EQ(marker(r.projectPath), QStringLiteral("şablon"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("isler/tutanaklar/Tutanaklar/2B_Adına.rtf"))));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("isler/tutanaklar/Tesis.tkdb"))));
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Yeni Proje Oluşturuldu.!")});

    // A name typed with its extension keeps it once.
    const auto r2 = app::createProject(home.file(QStringLiteral("isler/koy2.TKDB")), m, opened.hooks());
    // The ".TKDB" check ignores case, so the extension is not added a second time.
    EXPECT_EQ(r2.projectPath, home.file(QStringLiteral("isler/koy2.TKDB")));
}

TEST(ProjectFiles, NewProjectWithoutTemplateReportsAndCreatesNothing)
{
    test::TempHome home;
    Opened opened;
    RecordingMessenger m;
    // With no template the result is not ok, exactly one error is shown, no file is created and
    // the hook is never called.
    const auto r = app::createProject(home.file(QStringLiteral("koy")), m, opened.hooks());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("koy.tkdb"))));
    ASSERT_EQ(m.texts(RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_TRUE(m.texts().first().startsWith(QStringLiteral("Şablon veritabanı bulunamadı")));
}

TEST(ProjectFiles, RestoreCopiesUnderTheNameAsGivenAndOpensTheCopy)
{
    test::TempHome home;
    const QString backup = home.file(QStringLiteral("yedek.tkdb"));
    makeDb(backup, QStringLiteral("yedekteki"));
    Opened opened;
    RecordingMessenger m;
    const QString target = home.file(QStringLiteral("geri"));
    // Unlike createProject, restore uses the target path exactly as given, with no extension
    // added, and opens that path.
    const auto r = app::restoreProject(backup, target, m, opened.hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(opened.paths, QStringList{target});
    EXPECT_EQ(marker(target), QStringLiteral("yedekteki"));
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Yedekten alma işlemi tamamlandı.!")});

    // An existing file is overwritten only after "Evet".
    makeDb(target, QStringLiteral("değişti"));
    m.clear();
    // Answering "no" to the overwrite question returns not ok and leaves the target's own marker.
    m.queueAnswers({false});
    EXPECT_FALSE(app::restoreProject(backup, target, m, opened.hooks()).ok);
    EXPECT_EQ(marker(target), QStringLiteral("değişti"));
}

TEST(ProjectFiles, OpenCompactsAndRepairsEmptyPersonFields)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("p.tkdb"));
    {
        Connection c(project, Connection::Mode::ReadWriteCreate);
        // Row with AD 'Ali', SOYAD NULL, BABAAD '', DOGUM_TRH 'x' and CINSIYET NULL.
        c.execScript(QStringLiteral("CREATE TABLE KISI (KISI_ID INTEGER PRIMARY KEY, AD TEXT, SOYAD TEXT, BABAAD TEXT, "
                                    "DOGUM_TRH TEXT, CINSIYET TEXT);"
                                    "INSERT INTO KISI VALUES (1, 'Ali', NULL, '', 'x', NULL);"));
    }
    Opened opened;
    RecordingMessenger m;
    const auto r = app::openProject(project, m, opened.hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.caption, home.file(QStringLiteral("p")));
    EXPECT_EQ(m.texts(), QStringList{QStringLiteral("Proje Açıldı.!")});
    Connection c(project);
    // Each NULL or empty field becomes "." when the project is opened, so the row joins to
    // "Ali..x.". In SQLite a NULL anywhere would make the whole || result NULL, so a non-null
    // result also shows that no NULL remains.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT AD||SOYAD||BABAAD||DOGUM_TRH||CINSIYET FROM KISI")).toString(),
              QStringLiteral("Ali..x."));
}

TEST(ProjectFiles, CliBackupAndRestore)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("koy.tkdb"));
    makeDb(project, QStringLiteral("cli"));
    // The CLI backs up under home.path() using today's date; with "--no" the same-day question is
    // answered no and the exit code is 1.
    auto r = test::runCli({QStringLiteral("backup"), project});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("klasörüne yedek alma işlemi tamalandı."))) << r.out.toStdString();
    r = test::runCli({QStringLiteral("--no"), QStringLiteral("backup"), project});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Yedekleme işlemi iptal edildi!"))) << r.out.toStdString();

    // The copy lives in today's folder because the CLI offers no way to choose the day.
    const QString copy = app::backupDayFolder(home.path(), QDate::currentDate()) + QStringLiteral("/koy/koy.tkdb");
    r = test::runCli({QStringLiteral("restore"), copy, home.file(QStringLiteral("yeni.tkdb"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(marker(home.file(QStringLiteral("yeni.tkdb"))), QStringLiteral("cli"));
    // A missing backup file gives exit code 1 and "Yedek dosyası bulunamadı" on stderr.
    r = test::runCli({QStringLiteral("restore"), home.file(QStringLiteral("yok.tkdb")), home.file(QStringLiteral("x.tkdb"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Yedek dosyası bulunamadı"))) << r.err.toStdString();
}

TEST(ProjectFiles, ADamagedProjectIsRefusedAndLeftAsItWas)
{
    test::TempHome home;
    const QString project = home.file(QStringLiteral("bozuk.tkdb"));
    {
        Connection c(project, Connection::Mode::ReadWriteCreate);
        // The page size takes effect through the VACUUM on the still-empty file. The 400 rows of
        // 40 characters push the file past three 4096-byte pages, as asserted below.
        c.execScript(QStringLiteral("PRAGMA page_size=4096; VACUUM; CREATE TABLE T (X TEXT);"));
        for (int i = 0; i < 400; ++i)
            c.execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QString(40, QLatin1Char('a' + i % 26))});
    }
    // The undamaged file reports no damage, so the refusal below comes from the byte written next.
    ASSERT_TRUE(app::projectDamage(project, false).isEmpty());
    {
        // A leaf page of T loses its page type: the schema still reads, the table does not.
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 3 * 4096);
        // Offset 2 × 4096 is the first byte of the third page; the first page, holding the header
        // and schema, is left intact.
        f.seek(2 * 4096);
        f.write(QByteArray(1, '\x7f'));
    }
    // Bytes taken before opening, so the check at the end shows that the refused open wrote
    // nothing, compaction and person repair included.
    const QByteArray before = [&] {
        QFile f(project);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Opened opened;
    RecordingMessenger m;
    const auto r = app::openProject(project, m, opened.hooks());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(opened.paths.isEmpty());
    ASSERT_EQ(m.texts().size(), 1);
    // Exactly one message, pointing the user to "Yedekten Al", and the hook is never called.
    EXPECT_TRUE(m.texts().first().startsWith(QStringLiteral("Proje dosyası bozuk, açılmadı:"))) << m.texts().first().toStdString();
    EXPECT_TRUE(m.texts().first().contains(QStringLiteral("\"Yedekten Al\"")));
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
