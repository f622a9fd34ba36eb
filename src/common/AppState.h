#pragma once
// The process-wide values several screens and rules share. One object, created by main() and passed
// to whoever needs it; nothing here is a hidden global.

#include <QString>
#include <QVariant>

namespace orv {

// Title of the folder dialog in which the NEVA and KayaSoft imports ask for their data folder.
inline QString sourceFolderDialogTitle() { return QStringLiteral("Kayasoft Veri Klasörü Seç"); }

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
    // The folder of desktop tables chosen for the NEVA and KayaSoft imports; it stays set until
    // another folder is chosen (not reset with the project).
    QString sourceDataFolder;

    // The list prints of the report window: where the control signatures go ("Kontrol İmzası":
    // true = at the foot of every page, false = once after the last row), the persons the owner,
    // owner-parcel and undocumented prints were asked for (KISI_ID, so a re-sorted list still
    // prints the person chosen), the owner-parcel print's title and its parcel choice
    // (0 all, 1 disputed, 2 undisputed).
    bool signaturesEveryPage = false;
    QVariant ownerReportPerson;
    QVariant ownerParcelReportPerson;
    QVariant undocumentedReportPerson;
    QString personListTitle;
    int ownerParcelFilter = 0;

    // Called whenever a project is prepared: forget what belonged to the previous project.
    void resetProjectValues()
    {
        reportName.clear();
        minutesKindWord.clear();
        commissionMode = false;
        parcelImport = false;
        arcgisImport = false;
        ownerReportPerson.clear();
        ownerParcelReportPerson.clear();
        undocumentedReportPerson.clear();
        personListTitle.clear();
        ownerParcelFilter = 0;
        postingTable = QStringLiteral("ASKI");
    }
};

} // namespace orv
