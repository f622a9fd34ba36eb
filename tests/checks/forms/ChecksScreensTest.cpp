// The screens of the checks and of the undocumented control offscreen, on a project made from the
// built template.
#include "support/ProgramScreens.h"
#include "checks/LazyQueryModel.h"
#include "checks/forms/UnitAdalist.h"
#include "checks/forms/UnitIstatistik.h"
#include "checks/forms/UnitSorgulama.h"
#include "checks/forms/UnitTEksik.h"
#include "controls/forms/UnitBelgesizKontrol.h"
#include "controls/forms/UnitKuru.h"
#include "app/ScreenRegistry.h"
#include "support/TemplateProject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Builds a template project with three parcels that all share owner 901, mevki 901 and nature 901.
// Only parcel 1 has minutes rows, two of them.
struct Project : test::TemplateProject {
    Project()
        : TemplateProject(QStringLiteral("kontrol.tkdb"), QStringLiteral(
                "INSERT INTO SOKAK_MEVKI (ID, ADI) VALUES (901, 'Kocadere');"
                "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (901, 'Deneme Tarla');"
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, DOGUM_TRH) VALUES (901, 'Ali', 'Kaya', NULL, '1950');"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, TESPIT, EDINIM, NITELIK, SOKAK_MEVKI, YUZOLCUM, BELGESIZ_SULU,"
                " BELGESIZ_KURU, BELGESIZ_TOPLAM, KURU) VALUES"
                " (1, 101, 1, 4, 1, 901, 901, 12000, 2000, 5000, 10000, 0),"
                " (2, 101, 2, 1, 1, 901, 901, 500, 0, 0, 0, 1),"
                " (3, 102, 1, 4, 1, 901, 901, 1500, NULL, 1000, 1000, 1);"
                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY) VALUES (1, 901, 1, 1), (2, 901, 1, 1), (3, 901, 1, NULL);"
                "INSERT INTO PARSEL_TUTANAK (PARSEL_ID) VALUES (1), (1);"))
    {
        // Points the shared state at this project's file so that screens opened with ctx read it.
        state.projectPath = path;
    }

    // Reads one PARSEL column of a parcel as a double. The column name is pasted into the SQL
    // text, while the id is bound.
    double amount(int id, const char* column)
    {
        return dm.Conn()
            .scalar(QStringLiteral("SELECT %1 FROM PARSEL WHERE ID = ?").arg(QLatin1String(column)), {id})
            .toDouble();
    }
};

// Returns -1 when a view has no model, so a missing model never passes as an empty grid.
int rows(QTableView* view)
{
    return view->model() ? view->model()->rowCount() : -1;
}

} // namespace

TEST(ChecksScreens, EveryMenuActionHasItsScreen)
{
    // Every listed menu action name must resolve to a registered screen.
    for (const char* action : {"BelgesizMiktar", "SuluKuru", "BelgesizMalik", "CiftParsel", "TEksik", "AdaKontrol",
                               "Kontrol", "Adaliste", "Sorgu", "Istatistik", "AdaIzleme"})
        EXPECT_NE(test::sharedProgramScreens().find(QString::fromLatin1(action)), nullptr) << action;
}

TEST(ChecksScreens, BelgesizKontrolListsEqualizesAndCloses)
{
    Project p;
    QPointer<controls::forms::TFrmBelgesizKontrol> w = new controls::forms::TFrmBelgesizKontrol(p.ctx);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Belgesiz Kontrolü"));
    EXPECT_TRUE(w->farkli()->isChecked());
    // Parcel 101/2 is left out because its irrigated area is 0, not empty like that of 102/1.
    EXPECT_EQ(rows(w->grid()), 2); // 101/1 and 102/1 (empty irrigated area)
    w->gecenler()->setChecked(true);
    EXPECT_EQ(rows(w->grid()), 0);
    w->show();
    // Answers yes to the confirmation that equalizing asks for.
    p.messenger.queueAnswers({true});
    w->onEsitleClicked();
    // The window deletes itself later, so deferred deletes must be flushed before the QPointer can
    // read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Dry area becomes area minus irrigated area (12000−2000 = 10000). The total, 15000, equals
    // 10000 + 2.5×2000. Parcel 3, with no irrigated value, gets all 1500 as dry.
    EXPECT_DOUBLE_EQ(p.amount(1, "BELGESIZ_KURU"), 10000);
    EXPECT_DOUBLE_EQ(p.amount(1, "BELGESIZ_TOPLAM"), 15000);
    EXPECT_DOUBLE_EQ(p.amount(3, "BELGESIZ_KURU"), 1500);
    EXPECT_EQ(p.messenger.texts().last(), QStringLiteral("Belgesiz Miktarları Yüzölçüme eşitlendi!!!"));
}

TEST(ChecksScreens, KuruMakesTickedBlocksIrrigated)
{
    Project p;
    auto* w = new controls::forms::TFrmKuru(p.ctx);
    ASSERT_EQ(w->adalist()->count(), 2);
    EXPECT_EQ(w->adalist()->item(0)->text(), QStringLiteral("101"));
    // Item 1 is block 102, so only parcel 3 is changed.
    w->adalist()->item(1)->setCheckState(Qt::Checked);
    w->onSuluClicked();
    EXPECT_DOUBLE_EQ(p.amount(3, "BELGESIZ_SULU"), 1500);
    // All 1500 of parcel 3 becomes irrigated, and the total 3750 is 1500 × 2.5, the same ratio
    // seen in the equalize test.
    EXPECT_DOUBLE_EQ(p.amount(3, "BELGESIZ_TOPLAM"), 3750);
    EXPECT_DOUBLE_EQ(p.amount(1, "BELGESIZ_KURU"), 5000); // block 101 not ticked
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("seçilen Adalardaki Tüm Parseller SULU Olarak İşaretlendi!!!")});
    delete w;
}

TEST(ChecksScreens, MinutesCheckRadios)
{
    Project p;
    auto* w = new checks::forms::TFrmTEksik(p.ctx);
    EXPECT_TRUE(w->eksik()->isChecked());
    // The eksik radio gives 2 here, matching parcels 2 and 3 with no PARSEL_TUTANAK rows. The
    // fazla radio gives 1, matching parcel 1 with its two rows.
    EXPECT_EQ(rows(w->grid()), 2);
    w->fazla()->setChecked(true);
    EXPECT_EQ(rows(w->grid()), 1);
    delete w;
}

TEST(ChecksScreens, ParcelQueryCriteriaClearAndEmptyShares)
{
    Project p;
    auto* w = new checks::forms::TFrmSorgulama(p.ctx);
    EXPECT_EQ(w->model()->rowCount(), 3);
    w->ada()->setText(QStringLiteral("102"));
    w->onSorgulaClicked();
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_FALSE(w->criteria()->isChecked()); // rolled up
    w->onTemizleClicked();
    EXPECT_TRUE(w->ada()->text().isEmpty());
    EXPECT_EQ(w->model()->rowCount(), 3);
    w->malik()->setCurrentIndex(w->malik()->findText(QStringLiteral("Ali Kaya  1950")));
    w->mevkii()->setCurrentIndex(w->mevkii()->findText(QStringLiteral("Kocadere")));
    w->onSorgulaClicked();
    // Owner 901 and Kocadere belong to all three parcels, so the combined query still finds 3.
    EXPECT_EQ(w->model()->rowCount(), 3);
    w->onHissesiBosToggled(true);
    EXPECT_EQ(w->model()->rowCount(), 1); // the owner row of 102/1 without a group share
    delete w;
}

TEST(ChecksScreens, StatisticsAndBlockList)
{
    Project p;
    auto* stats = new checks::forms::TFrmIstatistik(p.ctx);
    stats->show();
    EXPECT_EQ(stats->windowTitle(), QStringLiteral("Proje Bilgilendirme"));
    EXPECT_EQ(stats->valueOf(QStringLiteral("Projedeki Toplam Parsel Adedi")), QStringLiteral("3"));
    // One of three parcels has minutes, so the share is 1/3 = % 33,33.
    EXPECT_EQ(stats->valueOf(QStringLiteral("Tutanağı Hazırlanan Toplam Parsel Adedi")), QStringLiteral("1|% 33,33"));
    delete stats;

    auto* blocks = new checks::forms::TFrmAdalist(p.ctx);
    EXPECT_EQ(rows(blocks->grid()), 2);
    delete blocks;
}
