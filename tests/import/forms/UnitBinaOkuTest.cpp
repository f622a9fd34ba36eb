// "Bina Oku (CKS)": the list read into the work grid when the screen opens, the four buttons in
// order, the cost class taken from the class grid, and the transfer made once per list.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "db/Schema.h"
#include "import/forms/UnitBinaOku.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using importer::forms::TFrmBinaOku;

TEST(TFrmBinaOku, ReadValueAndTransferOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tkdb"));
    {
        db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        c.execScript(QStringLiteral(
            "INSERT INTO PARSEL (ID, ADA, PARSEL) VALUES (1, 101, 1), (2, 101, 15), (3, 102, 1);"
            "INSERT INTO ASINMA_PAYI (ID, NEVI, A_PAYI_0_3, A_PAYI_4_5, A_PAYI_6_10, A_PAYI_11_15, A_PAYI_16_20, "
            "  A_PAYI_21_30, A_PAYI_31_40, A_PAYI_41_50, A_PAYI_51_75, A_PAYI_75) VALUES "
            "  (1, 'Betonarme', 0, 5, 10, 15, 20, 25, 30, 35, 40, 50);"
            "INSERT INTO BIRIM_FIYAT (ID, NEVI, DEGER, TIP) VALUES (7, 'Konut', 500, 1);"));
    }
    AppState state;
    state.projectPath = path;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    dm.connectTo(path);
    dm.dataset(QStringLiteral("BAYINDIR"))->open(); // as the project's opening leaves it
    AppContext ctx{state, messenger, progress, &dm};
    app::ScreenEnv env{ctx};

    TFrmBinaOku screen(env);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Bina Oku (CKS)"));
    EXPECT_EQ(screen.Yas()->text(), QStringLiteral("25"));
    EXPECT_FALSE(screen.transferButton()->isEnabled());
    ASSERT_TRUE(screen.readList(test::sourcePath(QStringLiteral("tests/import/data/bina_listesi.cks"))));
    ASSERT_EQ(screen.Sgrid()->rowCount(), 5);
    EXPECT_EQ(screen.Sgrid()->horizontalHeaderItem(6)->text(), QStringLiteral("ParselID"));
    EXPECT_EQ(screen.Sgrid()->item(3, importer::BParselId)->text(), QStringLiteral("YOK"));

    // Computing before a class is given stops at the first building.
    screen.onDegerHesapla();
    ASSERT_FALSE(messenger.entries().empty());
    EXPECT_EQ(messenger.entries().back().text, QStringLiteral("Bina No 1: birim fiyat veya bina yaşı geçersiz!!!"));

    screen.Yas()->setText(QStringLiteral("4"));
    screen.onBinaYasiGuncelle();
    screen.onBirimFiyatGuncelle(); // the current (only) class of the grid
    EXPECT_EQ(screen.Sgrid()->item(4, importer::BBirimF)->text(), QStringLiteral("7"));
    screen.onDegerHesapla();
    EXPECT_EQ(screen.Sgrid()->item(2, importer::BDeger)->text(), QStringLiteral("47500"));
    // A value corrected by hand is what goes to the parcel.
    screen.Sgrid()->item(2, importer::BDeger)->setText(QStringLiteral("40000"));

    ASSERT_TRUE(screen.transferButton()->isEnabled());
    screen.transferButton()->click();
    EXPECT_EQ(messenger.entries().back().text, QStringLiteral("AKTARIM TAMAMLANDI.LÜTFEN HARÇ HESAPLARINI TEKRAR YAPINIZ!!!"));
    EXPECT_FALSE(screen.transferButton()->isEnabled());
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BINA")).toInt(), 4);
    EXPECT_DOUBLE_EQ(dm.Conn().scalar(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = 2")).toDouble(), 40000);
}
