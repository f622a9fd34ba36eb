// "Teslim Listesi": the hand-over table is built and "Teslim Raporu Altyazısı" shows the covering
// text filled in; "Yazdır" shows the list with the (edited) text in the report window.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "delivery/forms/UnitTeslimTxt.h"
#include "lists/forms/UnitListeRep.h"
#include "reports/Layout.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace orv;

// Parcels 1 and 2 have no dispute and parcel 3 is disputed during posting, so the table gets "1,
// 2" as final and one parcel under posting.
TEST(TFrmTeslimTxt, BuildsTheTableFillsTheTextAndPrints)
{
    test::TempHome home;
    const QString path = home.file(QStringLiteral("p.tkdb"));
    QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    {
        db::Connection c(path);
        c.execScript(QStringLiteral("DELETE FROM YERLESIM; INSERT INTO YERLESIM (ILCE, MAH_KOY) VALUES ('Ereğli', 'Karkın');"
                                    "INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1), (2, 101, 2), (3, 101, 3);"
                                    "INSERT INTO DAVA (PARSEL_ID, ILAN_SONRASI) VALUES (3, 'Kadastro Mahkemesi');"));
    }
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    AppContext ctx{state, messenger, progress, &dm};
    // The data module must be connected before the screen opener runs, because the opener builds
    // the table through it.
    dm.connectTo(path);
    app::ScreenEnv env{ctx, nullptr, nullptr, &test::sharedProgramScreens(), &test::sharedProgramReports()};
    const app::ScreenOpener* open = env.screen(QStringLiteral("TeslimT"));
    ASSERT_NE(open, nullptr);
    (*open)(env);
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT PRSTUM FROM TESLIM")).toString(), QStringLiteral("1, 2"));
    delivery::forms::TFrmTeslimTxt* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<delivery::forms::TFrmTeslimTxt*>(w))
            screen = s;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Teslim Raporu Altyazısı"));
    // The covering text comes filled in: two final parcels, one disputed, and the district and
    // village from YERLESIM.
    const QString text = screen->editor()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("yazılı 2 adet kesinleşen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dava açılan 1 adet parselin Kadastro tutanaklarının onaylı")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ereğli İlçesi Karkın Köyü")));
    screen->editor()->setPlainText(QStringLiteral("Elle yazılmış altyazı"));
    // Printing after an edit opens the report window for RPTESLIM with no messages to the user.
    screen->print();
    lists::forms::TFrmListeRep* rep = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<lists::forms::TFrmListeRep*>(w))
            rep = r;
    ASSERT_NE(rep, nullptr);
    ASSERT_NE(rep->report(), nullptr);
    EXPECT_EQ(rep->report()->name, QStringLiteral("RPTESLIM"));
    EXPECT_TRUE(messenger.texts().isEmpty()) << messenger.texts().join('\n').toStdString();
    // Both windows are top-level widgets with no parent, so the test deletes them.
    delete rep;
    delete screen;
}
