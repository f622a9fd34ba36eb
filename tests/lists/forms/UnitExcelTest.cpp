// The "Excel/HTML Çıktılar" screen: each choice runs its own list; a failing list leaves the grid
// empty with the engine's message; the grid exports with its typed cells.
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/DataModule.h"
#include "gui/GridExportService.h"
#include "lists/forms/UnitExcel.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;

// Dropping the RPBORDRO1 view makes the Teslim list fail. Meanwhile ASKI and KISI each get one row
// to show and export.
TEST(TFrmExcel, ChoicesRunTheirOwnListsAndExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tkdb"));
    {
        db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        c.execScript(QStringLiteral("INSERT INTO KISI (TC_KIMLIK_NO, AD, SOYAD) VALUES ('01234567890', 'İSMAİL', 'KAYA');"
                                    "INSERT INTO ASKI (AD, ADA, PARSEL, YUZOLCUM) VALUES ('MALİYE HAZİNESİ', 101, 5, 12.5);"
                                    "DROP VIEW RPBORDRO1;"));
    }
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    dm.connectTo(path);
    AppContext ctx{state, messenger, progress, &dm};
    app::ScreenEnv env{ctx};
    lists::forms::TFrmExcel screen(env);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Excel/HTML Çıktılar"));
    // The screen opens on the ASKI list before any choice is made.
    EXPECT_EQ(screen.grid()->model()->rowCount(), 1);
    EXPECT_EQ(screen.grid()->model()->index(0, 0).data().toString(), QStringLiteral("MALİYE HAZİNESİ"));

    screen.choose(lists::ReadyList::Kisi);
    ASSERT_EQ(screen.grid()->model()->rowCount(), 1);
    EXPECT_EQ(screen.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("TC_KIMLIK_NO"));
    gui::GridExportService service(screen.grid(), QStringLiteral("Kişi Listesi"), messenger);
    const auto r = service.exportTo(dir.filePath(QStringLiteral("kisi")), grid::ExportFormat::Sylk);
    ASSERT_TRUE(r.ok);
    QFile f(r.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In the SYLK output, Y2 is the row after the titles. The K"..." cells are quoted text, which
    // keeps the leading zero of TC_KIMLIK_NO.
    EXPECT_TRUE(f.readAll().contains("C;Y2;X1;K\"01234567890\"\r\nC;Y2;X2;K\"İSMAİL\"\r\n"));

    // No message so far shows that the first two lists and the export ran without one.
    EXPECT_TRUE(messenger.entries().empty());
    screen.choose(lists::ReadyList::Teslim);
    // The failing list leaves the grid empty and posts exactly one error, which names the dropped
    // view.
    EXPECT_EQ(screen.grid()->model()->rowCount(), 0);
    ASSERT_EQ(messenger.texts(RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_TRUE(messenger.texts().front().contains(QStringLiteral("RPBORDRO1")));
}
