/*
 * Reads and records the window skin. configuredSkinName takes the bare name from the settings
 * file, and readSkin loads a skin's text from "tema" or from an explicit path. chooseSkin reads
 * the chosen file, puts it in "tema" and then writes its name to the settings. The setting is
 * written last, so a failed read or copy leaves it unchanged.
 */
#include "app/Skins.h"

#include "common/IniFile.h"
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::app {
namespace {

const QString kSection = QStringLiteral("Tema");
const QString kKey = QStringLiteral("FileName");

bool sameFile(const QString& a, const QString& b)
{
    // Canonical paths resolve links and relative parts, so a file already in "tema" is recognised
    // and not copied over itself.
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString skinFolder()
{
    return programPath(QStringLiteral("tema"));
}

QString configuredSkinName()
{
    const IniFile ini(settingsFilePath());
    // Keeps only the file name: "../x/a.skn" becomes "a.skn".
    const QString name = QFileInfo(ini.value(kSection, kKey).trimmed()).fileName();
    return name.isEmpty() ? defaultSkinName() : name;
}

std::optional<QString> readSkin(const QString& nameOrPath)
{
    if (nameOrPath.trimmed().isEmpty())
        return std::nullopt;
    // A value containing '/' is read as a path; anything else is looked up in "tema".
    const QString path = nameOrPath.contains(QLatin1Char('/')) ? nameOrPath : QDir(skinFolder()).filePath(nameOrPath);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

SkinChoice chooseSkin(const QString& chosenPath)
{
    SkinChoice c;
    const auto text = readSkin(chosenPath);
    if (!text) {
        c.error = QStringLiteral("Tema dosyası okunamadı: %1").arg(chosenPath);
        return c;
    }
    c.name = QFileInfo(chosenPath).fileName();
    c.styleSheet = *text;

    const QString inFolder = QDir(skinFolder()).filePath(c.name);
    if (!sameFile(chosenPath, inFolder)) {
        // Copied beside the old one first, so a failed copy leaves the old skin in place.
        QDir().mkpath(skinFolder());
        const QString partial = inFolder + QStringLiteral(".yeni");
        QFile::remove(partial);
        // The chain stops at the first failing step. The old skin is removed only after the new
        // copy exists, because rename does not overwrite.
        if (!QFile::copy(chosenPath, partial) || (QFile::exists(inFolder) && !QFile::remove(inFolder)) ||
            !QFile::rename(partial, inFolder)) {
            QFile::remove(partial);
            c.error = QStringLiteral("Tema dosyası %1 klasörüne kopyalanamadı.").arg(skinFolder());
            return c;
        }
    }

    IniFile ini(settingsFilePath());
    ini.setValue(kSection, kKey, c.name);
    if (!ini.save()) {
        c.error = QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ini.path());
        return c;
    }
    c.ok = true;
    return c;
}

} // namespace orv::app
