#pragma once
// The "TUTANAK" section of the settings file: how the printed minutes look and the initial state
// of the minutes report window's boxes. A missing file or key gives the defaults below; keys are
// matched without case (IniFile). The window writes a box's key back (1 or 0) when it is toggled.

#include <QMap>
#include <QString>

namespace orv {
class IniFile;
}

namespace orv::minutes {

struct MinutesSettings {
    int usersFont = 8;                     // MALIK: users list on the forest back and forest duplex
    bool perMille = false;                 // BINDE: the small "o" under the fee rate's "%"
    QString control;                       // KONTROL: the control statement, printed large
    QString controlFont = QStringLiteral("TR Freeport"); // KONTROL_FONT
    bool officials = false;                // GOREVLI: "Görevli Adlarını Edinme Sebebine Ekle"
    bool senet = false;                    // SENET: "Senetsiz/Bulunamadı Ekle"
    bool identityNumber = false;           // TCKIMLIK: "TC Kimlik No' sunu tutanağa ekle"
    QString currency = QStringLiteral("TL"); // PARABIRIMI
    int commissionFont = 10;               // KOMISYONFONT
    bool commissionPresent = false;        // KOMISYONHAZIRBULUNAN
    bool electronic = false;               // ELK

    static QString section() { return QStringLiteral("TUTANAK"); }

    // The fee-base heading the currency setting gives: anything but "TL" reads "YTL".
    QString feeBaseHeading() const;
    // As layout options (the keys of the section), which options given by a caller override.
    QMap<QString, QString> toReportOptions() const;
};

MinutesSettings readMinutesSettings(const IniFile& ini);
// From the program's settings file.
MinutesSettings readMinutesSettings();
// Writes one boolean key (1 or 0) of the section into the program's settings file; false when
// the file cannot be written.
bool writeMinutesFlag(const QString& key, bool value);

} // namespace orv::minutes
