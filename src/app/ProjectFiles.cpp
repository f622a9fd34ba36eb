/*
 * Carries out the project file commands on disk. A new project is made by copying the template
 * database and its companion folder. Opening a project first checks it for damage and compacts it.
 * A backup is a dated copy taken with the engine's online backup, and a restore is a plain copy.
 * The commands that open a project report through the Messenger and return a ProjectResult. They
 * run the caller's closeProject hook before the file is replaced or checked, and its openProject
 * hook last, so any earlier failure leaves ok false. A replaced file is written under a temporary
 * name and renamed over the target only once it is whole.
 */
#include "app/ProjectFiles.h"

#include "common/ProgramFolder.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::app {

namespace {

// Built once from the header's constant, so withProjectExtension can compare QStrings
// case-insensitively.
const QString kExt = QString::fromLatin1(kProjectExtension);

// Recursively copies the files and subfolders of `from` into `to`, creating `to` as needed.
// Returns false when the source is missing, the target cannot be made, or any single copy fails;
// it still goes on with the remaining entries after a failure.
bool copyFolderFiles(const QString& from, const QString& to)
{
    QDir src(from);
    if (!src.exists())
        return false;
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        if (fi.isDir()) {
            // The recursive call is written before `&& ok` so that an earlier failure cannot
            // short-circuit it away and skip this subfolder.
            ok = copyFolderFiles(fi.filePath(), target) && ok;
            continue;
        }
        if (QFile::exists(target))
            continue; // a template file the user has already edited beside the project stays
        // The same ordering applies here: each file is still tried after an earlier copy failed.
        ok = QFile::copy(fi.filePath(), target) && ok;
    }
    return ok;
}

// Copies a file to a temporary name beside the target and renames it over the target only when
// whole, so a failed copy never leaves half a project (nor destroys the file it replaces).
bool copyWhole(const QString& from, const QString& target)
{
    const QString partial = target + QStringLiteral(".yeni");
    // Clears a leftover partial file from an earlier failed run, because QFile::copy refuses to
    // write over an existing file.
    QFile::remove(partial);
    if (!QFile::copy(from, partial))
        return false;
    // The copy keeps the source's permissions, so a read-only template or backup would otherwise
    // give a read-only project.
    QFile::setPermissions(partial, QFile::permissions(partial) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    // The old target is removed just before the rename, because QFile::rename does not replace an
    // existing file.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

// Compares bare file names without regard to case, so "TESIS.TKDB" in the template folder counts
// as the template database and is not copied again.
bool isTemplateDatabase(const QFileInfo& fi)
{
    return fi.fileName().compare(QFileInfo(templateProjectPath()).fileName(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString templateFolder()
{
    return programPath(QStringLiteral("tutanaklar"));
}

QString templateProjectPath()
{
    return QDir(templateFolder()).filePath(QStringLiteral("Tesis.tkdb"));
}

// For example, "Koy.TKDB" is kept as it is, while "koy.db" becomes "koy.db.tkdb".
QString withProjectExtension(const QString& chosenName)
{
    if (chosenName.endsWith(kExt, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kExt;
}

// Removes only the last suffix and its dot: "/p/koy.tkdb" has suffix "tkdb" (4 characters), so 5
// are cut, giving "/p/koy". A name with no suffix is returned unchanged.
QString captionFor(const QString& projectPath)
{
    const QFileInfo fi(projectPath);
    const QString suffix = fi.suffix();
    if (suffix.isEmpty())
        return projectPath;
    return projectPath.left(projectPath.size() - suffix.size() - 1);
}

ProjectResult createProject(const QString& chosenName, Messenger& messenger, const ProjectFileHooks& hooks)
{
    ProjectResult result;
    // A blank name, as from a cancelled dialog, returns a result that is not ok, with no message.
    if (chosenName.trimmed().isEmpty())
        return result;
    // A relative name is resolved against the current directory.
    const QString target = QFileInfo(withProjectExtension(chosenName)).absoluteFilePath();
    const QString tmpl = templateProjectPath();
    if (!QFile::exists(tmpl)) {
        messenger.error(QStringLiteral("Şablon veritabanı bulunamadı: %1").arg(QDir::toNativeSeparators(tmpl)));
        return result;
    }
    if (QFile::exists(target) &&
        !messenger.ask(QStringLiteral("%1 dosyası zaten var. Üzerine yazılsın mı?").arg(QDir::toNativeSeparators(target))))
        return result;

    // Closes the current project before its file can be overwritten, because the target may be
    // that very project.
    if (hooks.closeProject)
        hooks.closeProject();

    if (!copyWhole(tmpl, target)) {
        messenger.error(QStringLiteral("Proje dosyası oluşturulamadı: %1").arg(QDir::toNativeSeparators(target)));
        return result;
    }

    // Every other file of the template folder (minutes text templates, documents) goes beside it.
    const QString besideFolder = QFileInfo(target).dir().filePath(QStringLiteral("tutanaklar"));
    QDir tmplDir(templateFolder());
    QDir().mkpath(besideFolder);
    // Only the template folder's top level is scanned here. The template database is skipped,
    // folders are copied recursively, and a file already beside the project is kept.
    for (const QFileInfo& fi : tmplDir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (isTemplateDatabase(fi))
            continue;
        const QString to = QDir(besideFolder).filePath(fi.fileName());
        if (fi.isDir())
            copyFolderFiles(fi.filePath(), to);
        else if (!QFile::exists(to))
            QFile::copy(fi.filePath(), to);
    }

    // The hook reports its own failure. The new file stays on disk, but the result is not ok.
    if (hooks.openProject && !hooks.openProject(target))
        return result;
    result.ok = true;
    result.projectPath = target;
    // The caption is the name as typed: "koy" shows as "koy", while projectPath ends in
    // "koy.tkdb".
    result.caption = chosenName;
    messenger.info(QStringLiteral("Yeni Proje Oluşturuldu.!"));
    return result;
}

// Opens the file read-only and runs the engine's quick or full check, limited to 20 reported rows.
QString projectDamage(const QString& path, bool full)
{
    db::Connection c;
    try {
        c.open(path, db::Connection::Mode::ReadOnly);
    } catch (const db::DbError&) {
        return {}; // not a database at all: the preparation reports it under its first object
    }
    try {
        QStringList problems;
        c.forEach(full ? QStringLiteral("PRAGMA integrity_check(20)") : QStringLiteral("PRAGMA quick_check(20)"), {},
                  [&](db::Statement& st) { problems << st.text(0); });
        // A sound file yields exactly one row, "ok". Problem rows "A" and "B" give "A; B".
        if (problems.size() == 1 && problems.first() == QLatin1String("ok"))
            return {};
        return problems.join(QStringLiteral("; "));
    } catch (const db::DbError& e) {
        // An error raised by the check itself becomes the damage text, so the file is refused.
        return e.message();
    }
}

// Any std::exception raised by opening or vacuuming becomes false.
bool compactProject(const QString& path)
{
    try {
        db::Connection c(path);
        c.vacuum();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Uses a connection of its own for the duration of the call. A DbError is passed on to the caller.
void repairPersonFields(const QString& projectPath)
{
    db::Connection c(projectPath);
    repairPersonFields(c);
}

void repairPersonFields(db::Connection& c)
{
    // A file without a KISI table is left untouched.
    if (!c.hasTable(QStringLiteral("KISI")))
        return;
    // Each column is checked before use, so a file lacking one of them just skips that column.
    static const char* const columns[] = {"AD", "SOYAD", "BABAAD", "DOGUM_TRH", "CINSIYET"};
    // Both passes run in one transaction and are committed together at the end.
    db::Transaction t(c);
    for (const char* col : columns) {
        if (c.columnExists(QStringLiteral("KISI"), QString::fromLatin1(col)))
            c.execute(QStringLiteral("UPDATE KISI SET %1 = '.' WHERE %1 IS NULL").arg(QString::fromLatin1(col)));
    }
    // This second pass catches empty strings. length(NULL) is NULL rather than less than 1, so the
    // NULL pass above is needed as well.
    for (const char* col : columns) {
        if (c.columnExists(QStringLiteral("KISI"), QString::fromLatin1(col)))
            c.execute(QStringLiteral("UPDATE KISI SET %1 = '.' WHERE length(%1) < 1").arg(QString::fromLatin1(col)));
    }
    t.commit();
}

ProjectResult openProject(const QString& chosenPath, Messenger& messenger, const ProjectFileHooks& hooks)
{
    ProjectResult result;
    if (chosenPath.trimmed().isEmpty())
        return result;
    QString path = QFileInfo(chosenPath).absoluteFilePath();
    if (!QFile::exists(path)) {
        messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path)));
        return result;
    }
    // An old file is read before the open project is closed: when it cannot be read, the user goes
    // on with the open project and whatever is pending in it.
    if (path.endsWith(QString::fromLatin1(kLegacyExtension), Qt::CaseInsensitive)) {
        // Without an importer, a legacy file is refused before the open project is touched.
        if (!hooks.importLegacy) {
            messenger.error(QStringLiteral("Eski (.mdb) projeler bu kurulumda okunamıyor."));
            return result;
        }
        // The path now names the imported .tkdb. An empty path means the importer has already
        // reported its failure.
        path = hooks.importLegacy(path);
        if (path.isEmpty())
            return result;
    }
    // The project is closed only once the file to open is known to exist and is in the current
    // format.
    if (hooks.closeProject)
        hooks.closeProject();

    // A damaged file is refused before anything is written into it: compaction, preparation and the
    // commands after them would otherwise work on, and spread, the damage.
    QString damage = projectDamage(path, false);
    // The quick check comes first; only a clean file is compacted. If compaction then fails, the
    // full check decides, and a clean full check still lets the file open.
    if (damage.isEmpty() && !compactProject(path))
        damage = projectDamage(path, true); // a compaction that fails may point at damage the quick check skips
    if (!damage.isEmpty()) {
        messenger.error(QStringLiteral("Proje dosyası bozuk, açılmadı: %1\n%2\nSon sağlam yedeği \"Yedekten Al\" ile "
                                       "geri yükleyiniz.")
                            .arg(QDir::toNativeSeparators(path), damage));
        return result;
    }

    if (hooks.openProject && !hooks.openProject(path))
        return result;
    // When the open hook does not repair the person fields itself, they are repaired here on a
    // separate connection after opening. A DbError is shown, and the result stays not ok.
    if (!hooks.openRepairsPersonFields) {
        try {
            repairPersonFields(path);
        } catch (const db::DbError& e) {
            messenger.error(e.message());
            return result;
        }
    }
    result.ok = true;
    result.projectPath = path;
    // The caption comes from the final path, so an imported legacy file shows its .tkdb path
    // without the extension.
    result.caption = captionFor(path);
    messenger.info(QStringLiteral("Proje Açıldı.!"));
    return result;
}

QString backupDayFolder(const QString& programFolder, const QDate& day)
{
    return QDir(programFolder).filePath(
        QStringLiteral("Yedek/YDK_%1").arg(day.toString(QStringLiteral("yyyyMMdd"))));
}

bool backupProject(const QString& projectPath, const QString& programFolder, const QDate& day, Messenger& messenger)
{
    if (projectPath.isEmpty() || !QFile::exists(projectPath)) {
        messenger.error(QStringLiteral("Yedeklenecek proje bulunamadı: %1").arg(QDir::toNativeSeparators(projectPath)));
        return false;
    }
    const QFileInfo project(projectPath);
    const QString dayFolder = backupDayFolder(programFolder, day);
    // The subfolder is named after the project's complete base name: "koy.tkdb" gives "koy", and
    // "a.b.tkdb" gives "a.b".
    const QString targetFolder = QDir(dayFolder).filePath(project.completeBaseName());
    // Decides both whether to ask before overwriting and which folder the closing message names.
    const bool existed = QDir(targetFolder).exists();
    if (existed && !messenger.ask(QStringLiteral("Gün içersinde bir kez yedek alınmış üzerine yazılsın mı?"))) {
        messenger.info(QStringLiteral("Yedekleme işlemi iptal edildi!"));
        return false;
    }
    if (!QDir().mkpath(targetFolder)) {
        messenger.error(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(targetFolder)));
        return false;
    }
    const QString target = QDir(targetFolder).filePath(project.fileName());
    // The copy is written beside the target and renamed over it only when whole, so a failed
    // backup never destroys the earlier copy of the day.
    const QString partial = target + QStringLiteral(".yarim");
    // Clears a partial copy left by an earlier failed backup.
    QFile::remove(partial);
    try {
        db::Connection source(projectPath, db::Connection::Mode::ReadOnly);
        source.backupTo(partial);
    } catch (const db::DbError& e) {
        QFile::remove(partial);
        messenger.error(QStringLiteral("Yedek alınamadı: %1").arg(e.message()));
        return false;
    }
    // The day's earlier copy is removed only after the new one is complete, because rename does
    // not overwrite.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        messenger.error(QStringLiteral("Yedek alınamadı: %1").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    // An overwrite names the project's own folder; the day's first backup names the day folder.
    const QString shown = existed ? targetFolder : dayFolder;
    messenger.info(QDir::toNativeSeparators(shown) + QStringLiteral("  klasörüne yedek alma işlemi tamalandı."));
    return true;
}

ProjectResult restoreProject(const QString& backupPath, const QString& newPath, Messenger& messenger,
                             const ProjectFileHooks& hooks)
{
    ProjectResult result;
    if (backupPath.trimmed().isEmpty() || newPath.trimmed().isEmpty())
        return result;
    if (!QFile::exists(backupPath)) {
        messenger.error(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(backupPath)));
        return result;
    }
    const QString target = QFileInfo(newPath).absoluteFilePath();
    // Both paths are compared after being made absolute, and a backup is never restored onto
    // itself.
    if (QFileInfo(backupPath).absoluteFilePath() == target) {
        messenger.error(QStringLiteral("Yedek dosyası kendi üzerine geri alınamaz."));
        return result;
    }
    if (QFile::exists(target) &&
        !messenger.ask(QStringLiteral("%1 dosyası zaten var. Üzerine yazılsın mı?").arg(QDir::toNativeSeparators(target))))
        return result;
    // Closes the current project first, because the target may be the file it holds open.
    if (hooks.closeProject)
        hooks.closeProject();
    if (!copyWhole(backupPath, target)) {
        messenger.error(QStringLiteral("Yedek kopyalanamadı: %1").arg(QDir::toNativeSeparators(target)));
        return result;
    }
    if (hooks.openProject && !hooks.openProject(target))
        return result;
    result.ok = true;
    result.projectPath = target;
    // The caption comes from the restored path, unlike createProject, which shows the typed name.
    result.caption = captionFor(target);
    messenger.info(QStringLiteral("Yedekten alma işlemi tamamlandı.!"));
    return result;
}

} // namespace orv::app
