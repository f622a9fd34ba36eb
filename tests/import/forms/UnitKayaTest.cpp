// "KayaSoft Verisini Kütüğe Yaz": registered under its action, the jobs of the folder in the grid,
// the import of the job under the cursor and "Ha,m2 Düzenle" on the open project.
#include "db/Connection.h"
#include "db/DataModule.h"
#include "import/forms/UnitKaya.h"
#include "support/KayaSoftJob.h"
#include "support/ProgramScreens.h"
#include "support/TemplateProject.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orv;

// The shared screen registry finds a screen under the action name "KayaSoft".
TEST(TFrmKaya, RegisteredUnderItsAction)
{
    EXPECT_TRUE(test::sharedProgramScreens().find(QStringLiteral("KayaSoft")));
}

// Two jobs and three parcels go into the folder. Parcels 10 and 11 get isAdina 4, the MERKEZ job,
// and parcel 12 gets 3, so importing grid row 1 should carry exactly two parcels.
TEST(TFrmKaya, JobsImportAndAreaTexts)
{
    test::TemplateProject p(QStringLiteral("proje.tkdb"), {});
    app::ScreenEnv env{p.ctx};
    const QString folder = p.home.file(QStringLiteral("kaya"));
    QDir().mkpath(folder);
    test::KayaSoftJobWriter job;
    job.jobs = {{3, QStringLiteral("ÇAYIRLI"), QDate(2021, 3, 4)}, {4, QStringLiteral("MERKEZ"), QDate(2022, 1, 2)}};
    job.parcel(10, 1, 1, 2).isAdina = 4;
    job.parcel(11, 1, 2, 1).isAdina = 4;
    job.parcel(12, 1, 1, 1).isAdina = 3;
    ASSERT_TRUE(job.write(folder));

    auto* screen = importer::forms::openKayaScreen(env, folder);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("KayaSoft Verisini Kütüğe Yaz"));
    ASSERT_EQ(screen->jobGrid()->rowCount(), 2);
    EXPECT_EQ(screen->jobGrid()->item(1, 1)->text(), QStringLiteral("MERKEZ"));
    // The job's date is shown as day/month/year, so 2021-03-04 appears as 04/03/2021.
    EXPECT_EQ(screen->jobGrid()->item(0, 2)->text(), QStringLiteral("04/03/2021"));
    EXPECT_TRUE(screen->rbKoy()->isChecked());
    EXPECT_FALSE(screen->cbBirlestir()->isChecked());
    EXPECT_EQ(screen->btnSec()->text(), QStringLiteral("Çalışma Dosyası Seç"));
    EXPECT_EQ(screen->btnHaM2()->text(), QStringLiteral("Ha,m2 Düzenle"));

    // The current grid row picks the job to import, and the quarter radio button sends the place
    // name to MAH instead of the village column.
    screen->jobGrid()->setCurrentCell(1, 0);
    screen->rbMahalle()->setChecked(true);
    const auto r = screen->onImportClicked();
    ASSERT_TRUE(r.ok) << p.messenger.texts().join('\n').toStdString();
    EXPECT_EQ(r.parcels, 2);
    db::Connection& c = p.dm.Conn();
    // 100 register rows: the two parcels' pages of volume 1, then blank pages filling that volume
    // up to page 100.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM KUTUK_B")).toInt(), 100);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MAH FROM KUTUK_B WHERE ID = 1")).toString(), QStringLiteral("MERKEZ"));
    EXPECT_EQ(screen->gauge()->value(), screen->gauge()->maximum());
    EXPECT_TRUE(p.dm.isConnected());

    p.messenger.clear();
    EXPECT_TRUE(screen->onAreaClicked());
    EXPECT_TRUE(p.messenger.texts().contains(QStringLiteral("Ha,m Düzenlendi!!!")));
    // The area pass on the open project rewrites the hectare text of the first page in dashed
    // form.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Ha FROM KUTUK_B WHERE ID = 1")).toString(), QStringLiteral("-1-"));
    screen->close();
}

// A folder with no jobs table still opens the screen, with an empty grid and a message. Importing
// with no chosen row is then refused with a single prompt.
TEST(TFrmKaya, FolderWithoutJobsTable)
{
    test::TemplateProject p(QStringLiteral("proje.tkdb"), {});
    app::ScreenEnv env{p.ctx};
    auto* screen = importer::forms::openKayaScreen(env, p.home.path());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->jobGrid()->rowCount(), 0);
    EXPECT_TRUE(p.messenger.texts().contains(QStringLiteral("is_adi.DB okunamadı!!!")));
    p.messenger.clear();
    EXPECT_FALSE(screen->onImportClicked().ok);
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Aktarılacak çalışma dosyasını seçiniz.")});
    screen->close();
}
