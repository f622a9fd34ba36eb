#pragma once
// Window skins: Qt style sheets in files with the extension ".skn" in the program's "tema" folder.
// The settings file holds only the bare file name (section "Tema", key "FileName"); the program
// loads that file from "tema" at start, and a missing or unreadable skin leaves the default look.

#include <QString>
#include <optional>

namespace orv::app {

inline QString defaultSkinName() { return QStringLiteral("Ampix2.skn"); }
// "<program folder>/tema": where the skin dialog starts and skins are loaded from.
QString skinFolder();
// Title and filter of the skin dialog.
inline QString skinDialogTitle() { return QStringLiteral("Tema Seç"); }
inline QString skinDialogFilter() { return QStringLiteral("Sıkıştırılmış tema (*.skn);;Sıkıştırılmamış tema (*.ini)"); }

// The skin named by the settings file (default "Ampix2.skn"), reduced to a bare file name so a
// setting can never reach outside "tema".
QString configuredSkinName();

// The style sheet of a skin: a bare name is looked up in "tema", a path is read as it is.
// Nothing when the file is missing or unreadable.
std::optional<QString> readSkin(const QString& nameOrPath);

struct SkinChoice {
    bool ok = false;
    QString name;       // bare file name written to the settings file
    QString styleSheet; // the skin's text, to apply now
    QString error;      // Turkish text when !ok
};

// Remembers the skin the user chose: a file outside "tema" is copied there first (the next start
// reads the bare name from "tema"), then "Tema"/"FileName" is written.
SkinChoice chooseSkin(const QString& chosenPath);

} // namespace orv::app
