// The menu declaration and the demo command that lists it.
#include "app/MainMenu.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace orv;

// Separators are skipped. Every other entry, from the menus and from the button actions, needs a
// non-empty name that no earlier entry used. findAction must return that very entry by address,
// not an equal copy. Window-menu items only need their `runs` name to resolve. An unknown name
// gives null.
TEST(MainMenu, ActionNamesAreUniqueAndFound)
{
    QSet<QString> seen;
    auto check = [&](const app::MenuEntry& e) {
        if (e.kind == app::MenuEntry::Kind::Separator)
            return;
        EXPECT_FALSE(e.name.isEmpty()) << e.caption.toStdString();
        EXPECT_FALSE(seen.contains(e.name)) << e.name.toStdString();
        seen.insert(e.name);
        EXPECT_EQ(app::findAction(e.name), &e);
    };
    for (const auto& m : app::mainMenu())
        for (const auto& e : m.entries)
            check(e);
    for (const auto& e : app::buttonActions())
        check(e);
    for (const auto& w : app::windowMenuEntries())
        EXPECT_NE(app::findAction(w.runs), nullptr) << w.runs.toStdString();
    EXPECT_EQ(app::findAction(QStringLiteral("YokBoyleEylem")), nullptr);
}

TEST(MainMenu, KeysAndSwitches)
{
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"Kaydet", "F2"}, {"KisiGirRv", "F5"}, {"TutanakGor", "F8"}, {"TutanakGir", "F11"}};
    // Shortcut text must match exactly as stored on the entry.
    for (const auto& c : cases) {
        const app::MenuEntry* e = app::findAction(QString::fromUtf8(c.name));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->shortcut, QString::fromUtf8(c.key)) << c.name;
    }
    // switchField returns the address of the AppState flag behind a switch action; an ordinary
    // action such as Kaydet gives null.
    AppState state;
    EXPECT_EQ(app::switchField(state, QStringLiteral("BlgUyar")), &state.blgUyar);
    EXPECT_EQ(app::switchField(state, QStringLiteral("ElYazi")), &state.elYazi);
    EXPECT_EQ(app::switchField(state, QStringLiteral("BelgesizMalik")), &state.belgesizMalik);
    EXPECT_EQ(app::switchField(state, QStringLiteral("Kaydet")), nullptr);
}

TEST(MainMenu, TextShowsHiddenEntriesAndSwitchStates)
{
    // The two switches are set opposite to each other so both the ticked and the empty marks are
    // checked.
    AppState state;
    state.elYazi = true;
    state.blgUyar = false;
    const QString text = app::menuAsText(state);
    EXPECT_TRUE(text.contains(QStringLiteral("Nevaoku  [Nevaoku]  (gizli)")));
    EXPECT_TRUE(text.contains(QStringLiteral("[✓] Kontrol Metni Yazılsın  [ElYazi]")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ ] Belgesiz 100 Dönümü Geçince Uyar  [BlgUyar]")));
    // A shortcut shows twice: in the caption as declared and again after the bracketed action
    // name.
    EXPECT_TRUE(text.contains(QStringLiteral("Tutanak Görüntüle (F8)  [TutanakGor]  F8")));
}

TEST(Demo, WritesTheMenuAndASettingsSampleAndListsThem)
{
    test::TempHome home;
    const QString dir = home.file(QStringLiteral("tanitim"));
    // The demo writes into the given folder and prints each written path, which is why stdout must
    // contain both paths.
    const auto r = test::runCli({QStringLiteral("demo"), dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* name : {"menu.txt", "orvanta.INI"}) {
        const QString path = QDir(dir).filePath(QString::fromUtf8(name));
        EXPECT_TRUE(QFile::exists(path)) << name;
        EXPECT_TRUE(r.out.contains(path)) << r.out.toStdString();
    }
    QFile menu(QDir(dir).filePath(QStringLiteral("menu.txt")));
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(menu.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Tema Seç  [SkinSec]")));
    EXPECT_TRUE(text.contains(QStringLiteral("demo [KLASÖR]")));
    // Each entry names the screen it opens, found by action or by the class it is registered under.
    EXPECT_TRUE(text.contains(QStringLiteral("[TutanakAna2]  → TFrmTutanakPage (src/minutes/forms/UnitTutanakPage.h)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[ListeMalik]  → TFrmListeMalik (src/lists/forms/UnitListeMalik.h)")));
}

TEST(Demo, BadUsage)
{
    test::TempHome home;
    // A second folder argument is rejected with exit code 2 and the "Tanınmayan değer" message on
    // stderr.
    const auto r = test::runCli({QStringLiteral("demo"), home.file(QStringLiteral("a")), home.file(QStringLiteral("b"))});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Tanınmayan değer"))) << r.err.toStdString();
}
