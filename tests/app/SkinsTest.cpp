// Skin choice: only the bare name reaches the settings file, and the next start finds the skin.
#include "app/TestFiles.h"
#include "app/Skins.h"
#include "common/IniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orv;

using test::writeFile;

// With no settings file in the temporary home, the configured name falls back to Ampix2.skn and
// the skin folder is the home's tema subfolder.
TEST(Skins, DefaultIsAmpix2WhenNothingIsConfigured)
{
    test::TempHome home;
    EXPECT_EQ(app::configuredSkinName(), QStringLiteral("Ampix2.skn"));
    EXPECT_EQ(app::skinFolder(), home.file(QStringLiteral("tema")));
    EXPECT_FALSE(app::readSkin(app::configuredSkinName()).has_value()); // no tema folder: default look
}

TEST(Skins, ChoiceInTemaWritesTheBareNameAndIsFoundAtTheNextStart)
{
    test::TempHome home;
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("tema/Gece.skn")), "QWidget { color: red; }"));
    // A settings file with an unrelated TUTANAK entry is written first, so the test can check that
    // saving the skin choice keeps the other settings intact.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("orvanta.INI")), "[TUTANAK]\nSolBosluk=5\n"));

    // The chosen file already sits inside tema, so chooseSkin only records its bare name and
    // returns the file's text as the style sheet.
    const auto choice = app::chooseSkin(home.file(QStringLiteral("tema/Gece.skn")));
    ASSERT_TRUE(choice.ok) << choice.error.toStdString();
    EXPECT_EQ(choice.name, QStringLiteral("Gece.skn"));
    EXPECT_EQ(choice.styleSheet, QStringLiteral("QWidget { color: red; }"));

    const IniFile ini(settingsFilePath());
    EXPECT_EQ(ini.value(QStringLiteral("Tema"), QStringLiteral("FileName")), QStringLiteral("Gece.skn"));
    EXPECT_EQ(ini.value(QStringLiteral("TUTANAK"), QStringLiteral("SolBosluk")), QStringLiteral("5"));

    // Reading the setting back stands for the next start: the stored name leads readSkin to the
    // same file.
    EXPECT_EQ(app::configuredSkinName(), QStringLiteral("Gece.skn"));
    EXPECT_EQ(app::readSkin(app::configuredSkinName()).value_or(QString()), QStringLiteral("QWidget { color: red; }"));
}

// A skin picked from another folder is copied into tema, because only its bare name, Benim.skn, is
// stored and readSkin looks in tema alone.
TEST(Skins, SkinChosenOutsideTemaIsCopiedThereSoTheNextStartFindsIt)
{
    test::TempHome home;
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("Benim.skn"));
    ASSERT_TRUE(writeFile(outside, "QMenuBar { color: blue; }"));

    const auto choice = app::chooseSkin(outside);
    ASSERT_TRUE(choice.ok) << choice.error.toStdString();
    // The section and key are written in lower case here, so the test expects IniFile lookups to
    // ignore the case of both.
    EXPECT_EQ(IniFile(settingsFilePath()).value(QStringLiteral("tema"), QStringLiteral("filename")),
              QStringLiteral("Benim.skn"));
    EXPECT_EQ(app::readSkin(app::configuredSkinName()).value_or(QString()), QStringLiteral("QMenuBar { color: blue; }"));
}

// The stored value keeps its directory part, but configuredSkinName reduces it to "passwd", so
// readSkin looks only inside tema and finds nothing.
TEST(Skins, SettingCannotReachOutsideTemaAndUnreadableChoiceWritesNothing)
{
    test::TempHome home;
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("orvanta.INI")), "[Tema]\nFileName=../../etc/passwd\n"));
    EXPECT_EQ(app::configuredSkinName(), QStringLiteral("passwd"));
    EXPECT_FALSE(app::readSkin(app::configuredSkinName()).has_value());

    // Yok.skn was never written, so the choice fails with a non-empty error and the earlier
    // setting stays as it was.
    const auto choice = app::chooseSkin(home.file(QStringLiteral("tema/Yok.skn")));
    EXPECT_FALSE(choice.ok);
    EXPECT_FALSE(choice.error.isEmpty());
    EXPECT_EQ(IniFile(settingsFilePath()).value(QStringLiteral("Tema"), QStringLiteral("FileName")),
              QStringLiteral("../../etc/passwd"));
}
