// The import's screens: the area-column question and the "Parsel Listesi" screen with its two
// transfer modes, "İptal" and the close box.
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/DataModule.h"
#include "import/forms/UnitEslestir.h"
#include "import/forms/UnitPlist.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using importer::forms::TFrmPlist;

// titleAreaChosen is true only when the title-area box is checked and the graphic-area box is not.
// Checking both turns it false again.
TEST(TFrmEslestir, NothingChosenAtFirst)
{
    importer::forms::TFrmEslestir dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eşleştirme Özellikleri"));
    EXPECT_EQ(dialog.tapuAln()->text(), QStringLiteral("Tapu Alanı"));
    EXPECT_EQ(dialog.grafikAln()->text(), QStringLiteral("Grafik Alan"));
    EXPECT_FALSE(dialog.tapuAln()->isChecked());
    EXPECT_FALSE(dialog.grafikAln()->isChecked());
    EXPECT_FALSE(dialog.titleAreaChosen());
    dialog.tapuAln()->setChecked(true);
    EXPECT_TRUE(dialog.titleAreaChosen());
    dialog.grafikAln()->setChecked(true);
    EXPECT_FALSE(dialog.titleAreaChosen());
}

namespace {

// The project holds parcels 101/1 (1000) and 101/2 (500). The IMR list has three lines: the same
// two parcels, the second with area 600,5, and a new parcel 103/5.
class TFrmPlistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("p.tkdb"));
        {
            db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
            db::schema::createSchema(c);
            c.execScript(QStringLiteral(
                "INSERT INTO PARSEL (ADA, PARSEL, PAFTA, YUZOLCUM, Ha, m, dm, TESPIT, KURU) VALUES "
                "(101, 1, 'P1', 1000, '-', '1000', '00', 1, 0), (101, 2, 'P1', 500, '-', '0500', '00', 1, 0);"));
        }
        state.projectPath = path;
        dm.connectTo(path);
        QFile f(dir.filePath(QStringLiteral("liste.IMR")));
        f.open(QIODevice::WriteOnly);
        // Each list line reads ada, parcel, area and sheet, with CRLF line ends and a decimal
        // comma.
        f.write("101 1 1000 P1N\r\n101 2 600,5 P1N\r\n103 5 12345,678 P3\r\n");
        listPath = f.fileName();
    }

    int count(const QString& sql) { return dm.Conn().scalar(sql).toInt(); }

    QTemporaryDir dir;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    // ctx and env are declared after the members they refer to, so those members are constructed
    // first.
    AppContext ctx{state, messenger, progress, &dm};
    app::ScreenEnv env{ctx};
    QString listPath;
};

} // namespace

// Update mode is the default. All three list rows are staged in Parsel_Geo and the two known
// parcels are matched in PEslesen. Only 101/2 changed area, so one row appears in the
// changed-areas view.
TEST_F(TFrmPlistTest, UpdateCarriesTheMatchedParcels)
{
    QPointer<TFrmPlist> screen = importer::forms::readParcelList(env, listPath, importer::ParcelListKind::Imr, {});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Parsel Listesi"));
    EXPECT_TRUE(screen->cbERefresh()->isChecked());
    EXPECT_EQ(dm.ds(QStringLiteral("Parsel_Geo")).recordCount(), 3);
    EXPECT_EQ(dm.ds(QStringLiteral("PEslesen")).recordCount(), 2);
    EXPECT_EQ(screen->changedAreasView()->model()->rowCount(), 1);

    // Accepting in update mode empties the staging table and adds no parcel. Parcel 2 takes sheet
    // P1N and area 600.5, split into m "0600" and dm "50". The changed areas are written to
    // yuzolcum_degisenler.slk in the project folder.
    screen->onOkClicked();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 2);
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT PAFTA || ' ' || YUZOLCUM || ' ' || m || ' ' || dm FROM PARSEL WHERE PARSEL = 2")).toString(),
              QStringLiteral("P1N 600.5 0600 50"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("yuzolcum_degisenler.slk"))));
    EXPECT_EQ(messenger.texts().last(), QStringLiteral("Parsel Bilgileri Sisteme Kaydedildi."));
    EXPECT_EQ(dm.ds(QStringLiteral("Parsel_Geo")).recordCount(), 0);
}

// In add mode only the unmatched 103/5 is inserted, giving three rows. Parcel 2 keeps its area of
// 500, while all three rows end with KURU = 1. The data module's Parsel dataset shows the new
// count.
TEST_F(TFrmPlistTest, AddCarriesOnlyNewParcels)
{
    QPointer<TFrmPlist> screen = importer::forms::readParcelList(env, listPath, importer::ParcelListKind::Imr, {});
    ASSERT_TRUE(screen);
    screen->cbECancel()->setChecked(true);
    screen->onOkClicked();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL WHERE KURU = 1")), 3);
    EXPECT_EQ(dm.Conn().scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE PARSEL = 2")).toDouble(), 500.0);
    EXPECT_EQ(dm.Parsel().recordCount(), 3);
}

// İptal and the close box both empty PARSEL_GEO and leave PARSEL as it was. Only the button shows
// the cancel message.
TEST_F(TFrmPlistTest, CancelAndCloseBoxDropTheList)
{
    for (bool viaButton : {true, false}) {
        messenger.clear();
        QPointer<TFrmPlist> screen = importer::forms::readParcelList(env, listPath, importer::ParcelListKind::Imr, {});
        ASSERT_TRUE(screen);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO")), 3);
        if (viaButton)
            screen->onCancelClicked();
        else
            screen->close();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL_GEO")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARSEL")), 2);
        EXPECT_EQ(messenger.texts().contains(QStringLiteral("Parsel Bilgileri Girişi İptal Edildi.")), viaButton);
    }
}

// A list file that cannot be opened yields no screen and a "Dosya açılamadı" message. A context
// without a data module yields no screen either.
TEST_F(TFrmPlistTest, NothingOpensWithoutAProjectOrAFile)
{
    EXPECT_EQ(importer::forms::readParcelList(env, dir.filePath(QStringLiteral("yok.IMR")), importer::ParcelListKind::Imr, {}),
              nullptr);
    EXPECT_TRUE(messenger.texts().front().startsWith(QStringLiteral("Dosya açılamadı")));
    AppContext none{state, messenger, progress, nullptr};
    app::ScreenEnv noneEnv{none};
    EXPECT_EQ(importer::forms::readParcelList(noneEnv, listPath, importer::ParcelListKind::Imr, {}), nullptr);
}
