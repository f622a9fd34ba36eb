// The register and E-TAK import commands of the main window: registered under their action names
// and, once a file is chosen, run on the open project and prepare it again.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "import/forms/SourceImportActions.h"
#include "support/ProgramScreens.h"
#include "support/TemplateProject.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(SourceImportActions, EveryCommandHasItsOpener)
{
    const auto& screens = test::sharedProgramScreens();
    // Each of the five main-window import actions must be found in the shared registry.
    for (const char* action : {"TeskadOku", "Teskad_oku2", "NetcadOku", "EtakAktar1Click", "Etak21Click"})
        EXPECT_TRUE(screens.find(QString::fromLatin1(action))) << action;
}

TEST(SourceImportActions, TeskadAndEtakRunOnTheOpenProject)
{
    test::TemplateProject p(QStringLiteral("proje.tkdb"), {});
    app::ScreenEnv env{p.ctx};
    const QString teskad = p.home.file(QStringLiteral("teskad.db"));
    {
        db::Connection c(teskad, db::Connection::Mode::ReadWriteCreate);
        // The Teskad source has one parcel, one page and one owner, all linked by Tasno 1. The
        // owner has the share text TAM.
        c.execScript(QStringLiteral(
            "CREATE TABLE Parsel (Tasno LONG, Ada LONG, Parsel LONG, Il TEXT, Ilce TEXT);"
            "CREATE TABLE Kutuk (Tasno LONG, Cilt LONG, Sayfa LONG, Tarih TEXT);"
            "CREATE TABLE Malik (Tasno LONG, Sno LONG, \"Adı\" TEXT, \"Soyadı\" TEXT, Pay TEXT);"
            "INSERT INTO Parsel VALUES (1, 101, 1, 'ANKARA', 'POLATLI'); INSERT INTO Kutuk VALUES (1, 1, 1, '01/01/2020');"
            "INSERT INTO Malik VALUES (1, 1, 'ALİ', 'CAN', 'TAM');"));
    }
    const auto r = importer::forms::runTeskadImport(env, importer::TeskadMember::WithPages, teskad);
    ASSERT_TRUE(r.ok) << p.messenger.texts().join('\n').toStdString();
    // The single source page yields 100 KUTUK_B rows in the project.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT count(*) FROM KUTUK_B")).toInt(), 100);
    // The owner's name and surname are joined with a space into MALIK.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT MALIK FROM MALIK_B")).toString(), QStringLiteral("ALİ CAN"));
    // After the import the data module is still connected to the project.
    EXPECT_TRUE(p.dm.isConnected());

    const QString etak = p.home.file(QStringLiteral("etak.db"));
    {
        db::Connection c(etak, db::Connection::Mode::ReadWriteCreate);
        // TapuID 5 ties ttapu to the TASNO of tMULKIYET, and KisiNo 1 ties it to tkisi. PAY 1 over
        // PAYDA 1 is a whole share, and VERISGRNO 0 means no group.
        c.execScript(QStringLiteral(
            "CREATE TABLE tGenel (il TEXT, ilce TEXT); INSERT INTO tGenel VALUES ('SİVAS', 'ZARA');"
            "CREATE TABLE ttapu (TapuID LONG, ADA LONG, PARSEL LONG, YUZOLCUM DOUBLE, Nitelik TEXT);"
            "INSERT INTO ttapu VALUES (5, 1, 1, 1234.5, 'TARLA');"
            "CREATE TABLE tMULKIYET (TASNO LONG, KisiNo LONG, PAY LONG, PAYDA LONG, VERISGRNO LONG);"
            "INSERT INTO tMULKIYET VALUES (5, 1, 1, 1, 0);"
            "CREATE TABLE tkisi (KisiID LONG, ADI TEXT, SOYADI TEXT); INSERT INTO tkisi VALUES (1, 'ALİ', 'CAN');"));
    }
    // Clearing the messenger lets the check below see only the E-TAK import's messages.
    p.messenger.clear();
    const auto e = importer::forms::runEtakImport(env, importer::EtakLayout::New, etak);
    ASSERT_TRUE(e.ok) << p.messenger.texts().join('\n').toStdString();
    EXPECT_TRUE(p.messenger.texts().contains(QStringLiteral("Aktarım Tamamlandı")));
    // Prepared again: the parcel dataset sees the parcel, with its area texts.
    EXPECT_EQ(p.dm.Parsel().recordCount(), 1);
    // The area 1234.5 appears as the text 1234 in column m.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT m FROM PARSEL")).toString(), QStringLiteral("1234"));
}
