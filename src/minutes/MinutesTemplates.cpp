/*
 * Finds and loads minutes templates. Every lookup goes through findEntryIgnoringCase, which tries
 * the exact name first and then compares names by Turkish and by general case rules on composed
 * forms. templateFolderFor, kindTemplatePath and otherTemplatesFolder are built on that lookup.
 * startText and pickTemplate both end in load, which parses the file into a probe document before
 * touching the target, then expands the keywords; a failed load clears the document for startText
 * and keeps it for pickTemplate.
 */
#include "minutes/MinutesTemplates.h"

#include "common/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace orv::minutes {

namespace {

bool sameName(const QString& a, const QString& b)
{
    // Names copied from other systems may be decomposed (NFD); compare the composed forms, both by
    // Turkish case rules and by the general ones ("INTIKAL" typed without the dotted capital).
    const QString x = a.normalized(QString::NormalizationForm_C);
    const QString y = b.normalized(QString::NormalizationForm_C);
    return turkish::equalsIgnoreCase(x, y) || x.compare(y, Qt::CaseInsensitive) == 0;
}

QString kindWordOf(const MinutesDataSource& data)
{
    try {
        // A source that throws falls back to the kind of an unknown code, so a failure still names
        // a template kind.
        return kindWordFor(data.currentValue(QStringLiteral("PARSEL"), QStringLiteral("EDINIM")));
    } catch (const std::exception&) {
        return kindWordFor(QVariant());
    }
}

TemplateResult load(QTextDocument& doc, const QString& path, const MinutesDataSource& data,
                    const ExpandOptions& options, bool keepOnFailure)
{
    TemplateResult result;
    result.templatePath = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The error gives the path with native separators and QFile's reason.
        result.error =
            QStringLiteral("Tutanak örneği açılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), file.errorString());
    } else {
        const QByteArray bytes = file.readAll();
        // Parsed aside first, so that a damaged file cannot spoil the text on screen.
        QTextDocument probe;
        // The bytes are read twice: only after the probe parses is doc overwritten, so a failed
        // parse leaves doc untouched until keepOnFailure decides.
        const rtf::ReadResult read = rtf::read(bytes, probe);
        if (read.ok) {
            rtf::read(bytes, doc);
            const ExpandResult expanded = expand(doc, data, options);
            result.ok = true;
            result.kindWord = expanded.kindWord;
            result.replacements = expanded.replacements;
            return result;
        }
        result.error = read.error;
    }
    // On failure the kind word still comes from the data, so the caller can name the kind it
    // expected.
    result.kindWord = kindWordOf(data);
    if (!keepOnFailure)
        doc.clear();
    return result;
}

} // namespace

QString findEntryIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (name.isEmpty() || !dir.exists())
        return {};
    // The exact name wins before the folder is scanned, so the scan only runs when the spelling
    // differs.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // Hidden entries are included. When several entries differ only in case, the first match in
    // listing order is returned.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (sameName(entry, name))
            return dir.filePath(entry);
    }
    return {};
}

QString templateFolderFor(const QString& projectFile)
{
    const QString beside = findEntryIgnoringCase(QFileInfo(projectFile).absolutePath(), templateFolderName());
    // The name counts only if it is a directory; a plain file by that name gives empty.
    if (beside.isEmpty() || !QFileInfo(beside).isDir())
        return {};
    bool hasKindTemplate = false;
    for (const QString& kind : kindWords())
        hasKindTemplate = hasKindTemplate || !kindTemplatePath(beside, kind).isEmpty();
    // Only a folder without kind templates is searched one level deeper. If no inner folder
    // exists, the outer one is still returned.
    if (!hasKindTemplate) {
        const QString inner = findEntryIgnoringCase(beside, templateFolderName());
        if (!inner.isEmpty() && QFileInfo(inner).isDir())
            return inner;
    }
    return beside;
}

QString kindTemplatePath(const QString& templateFolder, const QString& kindWord)
{
    const QString path = findEntryIgnoringCase(templateFolder, templateFileName(kindWord));
    // A directory named like the template gives empty, not its path.
    return QFileInfo(path).isFile() ? path : QString();
}

QString otherTemplatesFolder(const QString& templateFolder)
{
    const QString path = findEntryIgnoringCase(templateFolder, otherTemplatesFolderName());
    // Without a directory of that name, the dialog starts in the template folder itself.
    return QFileInfo(path).isDir() ? path : templateFolder;
}

TemplateResult startText(QTextDocument& doc, const QString& templateFolder, const MinutesDataSource& data,
                         const ExpandOptions& options)
{
    const QString kind = kindWordOf(data);
    const QString path = kindTemplatePath(templateFolder, kind);
    if (path.isEmpty()) {
        doc.clear();
        TemplateResult result;
        result.kindWord = kind;
        // The reported path is where the template was expected, built with the exact kind word,
        // even though the lookup ignores case.
        result.templatePath = QDir(templateFolder).filePath(templateFileName(kind));
        result.error =
            QStringLiteral("Tutanak örneği bulunamadı: %1").arg(QDir::toNativeSeparators(result.templatePath));
        return result;
    }
    return load(doc, path, data, options, false);
}

TemplateResult pickTemplate(QTextDocument& doc, const QString& path, const MinutesDataSource& data,
                            const ExpandOptions& options)
{
    return load(doc, path, data, options, true);
}

} // namespace orv::minutes
