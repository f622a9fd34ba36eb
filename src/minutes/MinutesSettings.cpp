/*
 * Converts the TUTANAK section between the settings file and a MinutesSettings value.
 * readMinutesSettings reads each key, keeps the two font sizes in range and falls back on a
 * default control font. toReportOptions turns the value back into the key-to-text map the report
 * layout takes. writeMinutesFlag stores one box as 1 or 0. Every read and every write opens the
 * settings file again, so a flag written by one call is seen by the next read.
 */
#include "minutes/MinutesSettings.h"

#include "common/IniFile.h"

namespace orv::minutes {

QString MinutesSettings::feeBaseHeading() const
{
    // The comparison is exact and case-sensitive: "TL" gives the TL heading, but "tl" or any other
    // text gives the YTL heading.
    return currency == QLatin1String("TL") ? QStringLiteral("Harca Esas Değer (TL)")
                                           : QStringLiteral("Harca Esas Değer (YTL)");
}

QMap<QString, QString> MinutesSettings::toReportOptions() const
{
    // Booleans go out as the same 1 or 0 text the file holds, so the options match what the on
    // test in readMinutesSettings accepts.
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return {{QStringLiteral("MALIK"), QString::number(usersFont)},
            {QStringLiteral("BINDE"), flag(perMille)},
            {QStringLiteral("KONTROL"), control},
            {QStringLiteral("KONTROL_FONT"), controlFont},
            {QStringLiteral("GOREVLI"), flag(officials)},
            {QStringLiteral("SENET"), flag(senet)},
            {QStringLiteral("TCKIMLIK"), flag(identityNumber)},
            {QStringLiteral("PARABIRIMI"), currency},
            {QStringLiteral("KOMISYONFONT"), QString::number(commissionFont)},
            {QStringLiteral("KOMISYONHAZIRBULUNAN"), flag(commissionPresent)},
            {QStringLiteral("ELK"), flag(electronic)}};
}

MinutesSettings readMinutesSettings(const IniFile& ini)
{
    const QString s = MinutesSettings::section();
    MinutesSettings m;
    // The boxes and switches are 1 when on; any other value leaves them off, as the old program did.
    auto on = [&](const char* key) { return ini.value(s, QString::fromLatin1(key)).trimmed() == QLatin1String("1"); };
    m.usersFont = ini.intValue(s, QStringLiteral("MALIK"), m.usersFont);
    // The accepted range is 4 to 30 inclusive. A stored 3 or 31 becomes 8, and 12 stays 12.
    if (m.usersFont < 4 || m.usersFont > 30)
        m.usersFont = 8;
    m.perMille = on("BINDE");
    m.control = ini.value(s, QStringLiteral("KONTROL"));
    m.controlFont = ini.value(s, QStringLiteral("KONTROL_FONT"), m.controlFont);
    // A key that is present but blank or only spaces would otherwise leave an empty font name, so
    // it gives the default font instead.
    if (m.controlFont.trimmed().isEmpty())
        m.controlFont = QStringLiteral("TR Freeport");
    m.officials = on("GOREVLI");
    m.senet = on("SENET");
    m.identityNumber = on("TCKIMLIK");
    // The value is trimmed so that spaces around "TL" do not turn the fee heading into the YTL
    // one.
    m.currency = ini.value(s, QStringLiteral("PARABIRIMI"), m.currency).trimmed();
    m.commissionFont = ini.intValue(s, QStringLiteral("KOMISYONFONT"), m.commissionFont);
    // The same 4 to 30 rule applies here, but an out-of-range size falls back to 10: a stored 40
    // becomes 10.
    if (m.commissionFont < 4 || m.commissionFont > 30)
        m.commissionFont = 10;
    m.commissionPresent = on("KOMISYONHAZIRBULUNAN");
    m.electronic = on("ELK");
    return m;
}

MinutesSettings readMinutesSettings()
{
    return readMinutesSettings(IniFile(settingsFilePath()));
}

bool writeMinutesFlag(const QString& key, bool value)
{
    // At each call the file is loaded, the one key is set and the file is saved again. The result
    // is what save() returns.
    IniFile ini(settingsFilePath());
    ini.setValue(MinutesSettings::section(), key, value ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.save();
}

} // namespace orv::minutes
