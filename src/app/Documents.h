#pragma once
// The documents of the "Dokümanlar" and "Yardım" menus, all under the program folder.

#include <QString>

namespace orv::app {

enum class Document {
    Kontrol,    // procedure guide: control forms (opened with the desktop's own viewer)
    Mevzuat,    // legislation
    Yazismalar, // procedure guide: correspondence
    Yardim,     // the program's help
};

QString documentPath(Document document);

} // namespace orv::app
