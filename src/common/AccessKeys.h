#pragma once
// Alt+letter access keys for captions (menus, buttons): each caption gets the first letter that no
// other caption of its group uses, preferring the first letters of its words. The captions
// themselves stay as written; the key is marked with '&' only where a widget shows the caption.

#include <QString>

namespace orv {

// `caption` with an '&' before its access key ('&' of the caption itself doubled). `taken` holds
// the keys already used in the group (upper case) and receives the new one. A caption whose
// letters are all taken gets none. The four Turkish and Latin i's are never chosen: which key
// gives them depends on the keyboard.
QString withAccessKey(const QString& caption, QString& taken);

// The key a caption marked with '&' gives (upper case), or a null QChar.
QChar accessKeyOf(const QString& marked);

// The caption without its access key mark.
QString withoutAccessKey(const QString& marked);

} // namespace orv
