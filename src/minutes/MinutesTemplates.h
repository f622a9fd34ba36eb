#pragma once
// The template files of the minutes text: the folder Tutanaklar beside the project (found without
// regard to case), the kind templates "2B_<kind word>.rtf" in it, the further templates of
// DigerTespitler, and loading a template into a document with its keywords expanded.

#include "common/Rtf.h"
#include "minutes/MinutesText.h"

#include <QString>

class QTextDocument;

namespace orv::minutes {

// The entry of folder whose name equals name without regard to case (Turkish letters included);
// empty when there is none. An exact match wins.
QString findEntryIgnoringCase(const QString& folder, const QString& name);

// The template folder of a project file: "Tutanaklar" beside it. When that folder holds no kind
// template but has a "Tutanaklar" folder of its own (the layout of the program folder, where the
// template project sits in tutanaklar/), that inner folder is the one. Empty when none exists.
QString templateFolderFor(const QString& projectFile);
// Path of the kind template in the folder, or empty when it is missing.
QString kindTemplatePath(const QString& templateFolder, const QString& kindWord);
// The folder the "Tutanak Örneği Aç" dialog starts in (the template folder when it has none).
QString otherTemplatesFolder(const QString& templateFolder);

struct TemplateResult {
    bool ok = false;
    QString error;    // Turkish, for the user
    QString kindWord; // from the parcel's acquisition code at this expansion
    QString templatePath;
    int replacements = 0;
};

// Start text: loads the template of the parcel's kind from the folder and expands it. A missing
// or unreadable template leaves the document empty and says why.
TemplateResult startText(QTextDocument& doc, const QString& templateFolder, const MinutesDataSource& data,
                         const ExpandOptions& options = {});
// "Yeni Döküman Seç": loads the chosen file and expands it. On failure the document keeps its text.
TemplateResult pickTemplate(QTextDocument& doc, const QString& path, const MinutesDataSource& data,
                            const ExpandOptions& options = {});

} // namespace orv::minutes
