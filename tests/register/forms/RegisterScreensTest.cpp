// The register menu entries offscreen, on a project made from the built template: each runs its
// command on the open project through the program's messenger and refreshes the open datasets.
#include "support/ProgramScreens.h"
#include "db/Dataset.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Project : test::TemplateProject {
    Project()
        : TemplateProject(
              QStringLiteral("kutuk.tkdb"),
              QStringLiteral("INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (9001, 'Ali', 'Yılmaz', "
                             "'Veli', 'ERKEK');"
                             "INSERT INTO PARSEL (ID, ADA, PARSEL, CILT, SAYFA, TESCIL_TRH) VALUES (1, 101, 1, 1, 1, "
                             "'2024-06-03'), "
                             "(2, 101, 2, 1, 2, '2024-06-03');"
                             "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 9001, 1), (2, 9001, 1);"))
    {
    }

    void run(const char* action)
    {
        const app::ScreenOpener* opener = test::sharedProgramScreens().find(QString::fromLatin1(action));
        ASSERT_NE(opener, nullptr) << action;
        app::ScreenEnv env{ctx};
        (*opener)(env);
    }
    int count(const char* table)
    {
        return dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
    }
};

} // namespace

TEST(RegisterScreens, MenuEntriesRunTheirCommands)
{
    Project p;
    db::Dataset* pages = p.dm.dataset(QStringLiteral("KUTUK_B"));
    ASSERT_NE(pages, nullptr);
    pages->open();
    EXPECT_EQ(pages->recordCount(), 0);

    p.messenger.queueAnswers({false});
    p.run("BuyukKutuk");
    EXPECT_EQ(p.messenger.texts(), (QStringList{QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?"),
                                                QStringLiteral("işlem iptal edildi")}));
    EXPECT_EQ(p.count("KUTUK_B"), 0);

    p.messenger.clear();
    p.messenger.queueAnswers({true});
    p.run("BuyukKutuk");
    EXPECT_EQ(p.messenger.texts().value(1), QStringLiteral("Büyük Kütük Tablosu Hazırlandı"));
    EXPECT_EQ(p.count("KUTUK_B"), 100);
    EXPECT_EQ(pages->recordCount(), 100); // the open dataset shows the new pages
    EXPECT_FALSE(p.progress.active());

    p.messenger.clear();
    p.run("KucukKutuk");
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Küçük Kütük Tablosu Hazırlandı")});
    EXPECT_EQ(p.count("K_KUTUK"), 4);

    p.messenger.clear();
    p.run("BosSayfaEkle");
    p.run("HaklariLinkle");
    EXPECT_EQ(p.messenger.texts(),
              (QStringList{QStringLiteral("Boş Sayfalar Eklendi"), QStringLiteral("Hak ID leri düzenlendi")}));
}

TEST(RegisterScreens, WithoutAProject)
{
    test::TempHome home;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    AppContext ctx{state, messenger, progress};
    app::ScreenEnv env{ctx};
    (*test::sharedProgramScreens().find(QStringLiteral("BosSayfaEkle")))(env);
    EXPECT_EQ(messenger.texts(), QStringList{QStringLiteral("Açık bir proje yok.")});
}
