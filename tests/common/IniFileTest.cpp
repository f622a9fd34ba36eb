// The settings file: case-insensitive names, UTF-8 with a code page 1254 fallback, and writes that
// keep what they do not change.
#include "common/IniFile.h"
#include "app/TestFiles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using orv::IniFile;

using orv::test::readFile;
using orv::test::writeFile;

TEST(IniFile, NamesMatchWithoutCaseTurkishLettersIncluded)
{
    IniFile ini;
    // Section and key names fold Turkish dotted and dotless I, so "TESIS IŞLERI" finds "Tesis
    // İşleri" and "ILÇE" finds "İLÇE". A missing key or section gives an empty string.
    ini.parse("[TUTANAK]\nSolBosluk=12\n[Tesis İşleri]\nİLÇE=Merkez\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"tutanak", "SOLBOSLUK", "12"},      {"Tutanak", "solbosluk", "12"},
        {"TESİS İŞLERİ", "ilçe", "Merkez"},  {"tesis işleri", "ILÇE", "Merkez"},
        {"TESIS IŞLERI", "İlçe", "Merkez"},  {"TUTANAK", "yok", ""},
        {"YOKBOLUM", "SolBosluk", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

TEST(IniFile, RoundTripKeepsUnknownSectionsCommentsOrderAndSpelling)
{
    orv::test::TempHome home;
    const QString path = home.file(QStringLiteral("orvanta.INI"));
    const QByteArray original = "; kullanıcı notu\n"
                                "[Tema]\n"
                                "FileName=Ampix2.skn\n"
                                "\n"
                                "[BaşkaProgram]\n"
                                "Anahtar = değer ile boşluk\n"
                                "# yorum\n"
                                "Tırnaklı=\"  iç boşluk  \"\n"
                                "\n"
                                "[KUTUK]\n"
                                "UstBosluk=10\n";
    ASSERT_TRUE(writeFile(path, original));

    IniFile ini(path);
    EXPECT_FALSE(ini.wasLegacyEncoding());
    EXPECT_EQ(ini.value(QStringLiteral("başkaprogram"), QStringLiteral("ANAHTAR")), QStringLiteral("değer ile boşluk"));
    // Quotes are stripped while the spaces inside them are kept; an unquoted value is trimmed
    // around the '='.
    EXPECT_EQ(ini.value(QStringLiteral("BaşkaProgram"), QStringLiteral("tırnaklı")), QStringLiteral("  iç boşluk  "));

    // Existing keys are matched without case, but the file keeps its own spelling "[Tema]" and
    // "FileName".
    ini.setValue(QStringLiteral("TEMA"), QStringLiteral("filename"), QStringLiteral("Gece.skn"));
    // A new key in an existing section goes after that section's last key.
    ini.setInt(QStringLiteral("kutuk"), QStringLiteral("SolBosluk"), 7);
    // A new section is added at the end after a blank line, and the line break in the value
    // becomes a space.
    ini.setValue(QStringLiteral("MALIK"), QStringLiteral("Yeni"), QStringLiteral("satır\nkırılmaz"));
    ASSERT_TRUE(ini.save());

    const QString expected = QStringLiteral("; kullanıcı notu\n"
                                            "[Tema]\n"
                                            "FileName=Gece.skn\n"
                                            "\n"
                                            "[BaşkaProgram]\n"
                                            "Anahtar = değer ile boşluk\n"
                                            "# yorum\n"
                                            "Tırnaklı=\"  iç boşluk  \"\n"
                                            "\n"
                                            "[KUTUK]\n"
                                            "UstBosluk=10\n"
                                            "SolBosluk=7\n"
                                            "\n"
                                            "[MALIK]\n"
                                            "Yeni=satır kırılmaz\n");
    EXPECT_EQ(QString::fromUtf8(readFile(path)), expected);

    const IniFile again(path);
    EXPECT_EQ(again.value(QStringLiteral("tema"), QStringLiteral("FILENAME")), QStringLiteral("Gece.skn"));
    EXPECT_EQ(again.intValue(QStringLiteral("Kutuk"), QStringLiteral("solbosluk"), 0), 7);
    // Sections and keys come back in file order, with their stored spelling.
    EXPECT_EQ(again.sections(), (QStringList{QStringLiteral("Tema"), QStringLiteral("BaşkaProgram"), QStringLiteral("KUTUK"),
                                             QStringLiteral("MALIK")}));
    EXPECT_EQ(again.keys(QStringLiteral("kutuk")), (QStringList{QStringLiteral("UstBosluk"), QStringLiteral("SolBosluk")}));
}

TEST(IniFile, Cp1254FileIsReadAndWrittenBackAsUtf8)
{
    orv::test::TempHome home;
    const QString path = home.file(QStringLiteral("orvanta.INI"));
    // "[TUTANAK]\r\nBaşlık=Kadastro Müdürlüğü\r\nİlçe=Şişli\r\n" in code page 1254.
    ASSERT_TRUE(writeFile(path, "[TUTANAK]\r\nBa\xFEl\xFDk=Kadastro M\xFC" "d\xFCrl\xFC\xF0\xFC\r\n\xDDl\xE7" "e=\xDE" "i\xFEli\r\n"));

    IniFile ini(path);
    // Text that is not valid UTF-8 is read as code page 1254 and flagged.
    EXPECT_TRUE(ini.wasLegacyEncoding());
    EXPECT_EQ(ini.value(QStringLiteral("tutanak"), QStringLiteral("BAŞLIK")), QStringLiteral("Kadastro Müdürlüğü"));
    EXPECT_EQ(ini.value(QStringLiteral("Tutanak"), QStringLiteral("ilçe")), QStringLiteral("Şişli"));

    ini.setValue(QStringLiteral("tutanak"), QStringLiteral("İLÇE"), QStringLiteral("Üsküdar"));
    ASSERT_TRUE(ini.save());
    // Line ends are kept as the file had them; the text is now UTF-8.
    EXPECT_EQ(readFile(path), QStringLiteral("[TUTANAK]\r\nBaşlık=Kadastro Müdürlüğü\r\nİlçe=Üsküdar\r\n").toUtf8());
    // After saving, the same file reads as UTF-8.
    EXPECT_FALSE(IniFile(path).wasLegacyEncoding());
}

TEST(IniFile, TypedValuesAndEdgeCases)
{
    IniFile ini;
    // The leading UTF-8 byte order mark is skipped, so the section is still found as KTAPU.
    ini.parse("\xEF\xBB\xBF[KTAPU]\nOran=1,25\nNokta=2.5\nBos=\nEvet=evet\nHayir=HAYIR\nBir=1\nSayi=abc\nSayi=9\n"
              "Junk line without equals\n=deger\n");
    // Both comma and dot work as the decimal separator.
    EXPECT_DOUBLE_EQ(ini.doubleValue(QStringLiteral("ktapu"), QStringLiteral("oran"), 0), 1.25);
    EXPECT_DOUBLE_EQ(ini.doubleValue(QStringLiteral("ktapu"), QStringLiteral("nokta"), 0), 2.5);
    // An empty value falls back to the default, yet the key still counts as present.
    EXPECT_DOUBLE_EQ(ini.doubleValue(QStringLiteral("ktapu"), QStringLiteral("bos"), 3.5), 3.5);
    EXPECT_TRUE(ini.contains(QStringLiteral("ktapu"), QStringLiteral("bos")));
    EXPECT_TRUE(ini.boolValue(QStringLiteral("ktapu"), QStringLiteral("evet"), false));
    EXPECT_FALSE(ini.boolValue(QStringLiteral("ktapu"), QStringLiteral("hayir"), true));
    EXPECT_TRUE(ini.boolValue(QStringLiteral("ktapu"), QStringLiteral("bir"), false));
    // The first Sayi value "abc" is neither yes nor no, so the default wins.
    EXPECT_TRUE(ini.boolValue(QStringLiteral("ktapu"), QStringLiteral("sayi"), true));
    // The first of two equal keys counts, as it always has for this kind of file.
    EXPECT_EQ(ini.intValue(QStringLiteral("ktapu"), QStringLiteral("sayi"), -1), -1);
    // Eight keys: seven names with Sayi twice. The line without '=' and the line with an empty
    // name are not keys.
    EXPECT_EQ(ini.keys(QStringLiteral("ktapu")).size(), 8);

    ini.remove(QStringLiteral("KTAPU"), QStringLiteral("SAYI"));
    // After one remove no Sayi key is left, so both duplicates went.
    EXPECT_FALSE(ini.contains(QStringLiteral("ktapu"), QStringLiteral("sayi")));
    ini.removeSection(QStringLiteral("ktapu"));
    EXPECT_FALSE(ini.hasSection(QStringLiteral("KTAPU")));
    // Removing the only section leaves no text at all.
    EXPECT_TRUE(ini.toText().isEmpty());
}

TEST(IniFile, MissingFileIsEmptyAndSavesWhereItWasBound)
{
    orv::test::TempHome home;
    // The folders do not exist yet, so save must create them.
    const QString path = home.file(QStringLiteral("alt/klasor/orvanta.INI"));
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.value(QStringLiteral("Tema"), QStringLiteral("FileName"), QStringLiteral("Ampix2.skn")),
              QStringLiteral("Ampix2.skn"));
    ini.setValue(QStringLiteral("Tema"), QStringLiteral("FileName"), QStringLiteral("Gece.skn"));
    ASSERT_TRUE(ini.save());
    // A file created from scratch uses plain \n line ends.
    EXPECT_EQ(readFile(path), QByteArray("[Tema]\nFileName=Gece.skn\n"));
}

TEST(IniFile, SettingsFileSitsInTheProgramFolder)
{
    orv::test::TempHome home;
    // The settings file path points into the temporary home's folder.
    EXPECT_EQ(orv::settingsFilePath(), home.file(QStringLiteral("orvanta.INI")));
}
