/*
 * Gives each document of the menus a path under the program folder through programPath. The
 * Turkish names are kept as UTF-16 literals.
 */
#include "app/Documents.h"

#include "common/ProgramFolder.h"

namespace orv::app {

QString documentPath(Document document)
{
    switch (document) {
    case Document::Kontrol:
        return programPath(QStringLiteral("İHALE TESİS KADASTROSU İŞLEM REHBERİ - KONTROL FORMLARI/TK_ihaleli.htm"));
    case Document::Mevzuat:
        return programPath(QStringLiteral("mevzuat/TKMEV1.htm"));
    case Document::Yazismalar:
        return programPath(QStringLiteral("TESİS KADASTROSU İŞLEM REHBERİ - YAZIŞMALAR/TKİŞLEMREHBERİ_YAZIŞMALAR.htm"));
    case Document::Yardim:
        return programPath(QStringLiteral("help.htm"));
    }
    // This is reached only for a value outside the enumeration, such as one cast from an integer,
    // and gives an empty path.
    return QString();
}

} // namespace orv::app
