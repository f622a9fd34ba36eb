#include "db/Template.h"

#include "common/ProgramFolder.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::db::project {
namespace {

QString existsMessage(const QString& path)
{
    return QStringLiteral("\"%1\" adlı dosya zaten var. Var olan proje korunmak için üzerine yazılmadı; "
                          "başka bir ad seçin.")
        .arg(QDir::toNativeSeparators(path));
}

// Builds `target` under a temporary name beside it; `fill` writes the temporary file. The rename
// at the end is what makes the file appear, so nothing half-written is ever left under the name.
template <typename Fill>
void buildFile(const QString& target, Fill fill)
{
    const QFileInfo info(target);
    if (info.exists())
        throw ProjectFileError(existsMessage(target));
    if (!QDir().mkpath(info.absolutePath()))
        throw ProjectFileError(QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(info.absolutePath()));
    const QString temp = info.absoluteFilePath() + QStringLiteral(".yapiliyor");
    QFile::remove(temp);
    try {
        fill(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (QFileInfo::exists(target)) { // created by someone else meanwhile
        QFile::remove(temp);
        throw ProjectFileError(existsMessage(target));
    }
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throw ProjectFileError(QStringLiteral("\"%1\" dosyası yazılamadı.").arg(QDir::toNativeSeparators(target)));
    }
}

void writeFromDeclaration(const QString& path)
{
    Connection c(path, Connection::Mode::ReadWriteCreate);
    {
        Transaction tx(c);
        schema::createSchema(c);
        insertSeedRows(c);
        tx.commit();
    }
    c.vacuum();
    c.close();
}

} // namespace

QString templatePath()
{
    return programPath(QStringLiteral("tutanaklar/Tesis.tkdb"));
}

QString withExtension(const QString& path)
{
    if (path.endsWith(QLatin1String(".tkdb"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".tkdb");
}

void writeTemplate(const QString& path)
{
    buildFile(path, writeFromDeclaration);
}

QString createProject(const QString& path)
{
    const QString target = withExtension(path);
    const QString source = templatePath();
    buildFile(target, [&](const QString& temp) {
        if (!QFileInfo::exists(source)) {
            writeFromDeclaration(temp);
            return;
        }
        if (!QFile::copy(source, temp))
            throw ProjectFileError(QStringLiteral("Şablon proje \"%1\" kopyalanamadı.").arg(QDir::toNativeSeparators(source)));
        // The template may be installed read-only; the project must not be.
        QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        Connection check(temp, Connection::Mode::ReadOnly); // a damaged template is reported here
    });
    return target;
}

} // namespace orv::db::project
