#pragma once
// The process-wide values several screens and rules share. One object, created by main() and passed
// to whoever needs it; nothing here is a hidden global.

#include <QString>

namespace orv {

struct AppState {
    // Full path of the open project file; empty when no project is open.
    QString projectPath;

    // The three check-mark switches of "Kayıt İşlemleri".
    bool blgUyar = true;        // "Belgesiz 100 Dönümü Geçince Uyar"
    bool elYazi = false;        // "Kontrol Metni Yazılsın"
    bool belgesizMalik = true;  // "Belgesiz Listesini Malikten Oluştur"

    // Order of the parcel dataset as chosen on the minutes screen.
    QString parcelSortOrder = QStringLiteral("ADA,PARSEL");
    // Report the report window prepares and shows ("RPASKI", "RPBORDRO", …).
    QString reportName;
    // Kind word of the minutes text ("Adına", "Ölü", "Satış", …).
    QString minutesKindWord;
    bool commissionMode = false;
    // Set while a parcel list is being imported; parcel rules skip their questions then.
    bool parcelImport = false;
    // Set while ArcGIS register data is being imported.
    bool arcgisImport = false;
    // Table the posting outputs and the posting grid work on: "ASKI", or "ASKI_ORMAN" after a
    // forest posting build, until the next ordinary build.
    QString postingTable = QStringLiteral("ASKI");

    // Called whenever a project is prepared: forget what belonged to the previous project.
    void resetProjectValues()
    {
        reportName.clear();
        minutesKindWord.clear();
        commissionMode = false;
        parcelImport = false;
        arcgisImport = false;
        postingTable = QStringLiteral("ASKI");
    }
};

} // namespace orv
