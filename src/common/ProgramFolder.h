#pragma once
// The program folder: $ORVANTA_HOME when set, else the folder of the executable. It holds the
// default project, the settings file, tutanaklar/, tema/, Yedek/ and the documents.

#include <QString>

namespace orv {

QString programFolder();
// A path below the program folder.
QString programPath(const QString& relative);

} // namespace orv
