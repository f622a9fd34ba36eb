// The fee screens offscreen, on a project made from the built template.
#include "app/ProjectSession.h"
#include "controls/forms/UnitBina.h"
#include "controls/forms/UnitHarc.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"
#include "support/ProgramScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// One HARC row replaces the template's rates, and MIN_HARC 0 keeps the minimum out of the way. The
// two parcels of nature 901 in block 101 differ only in size and TAPULU, so one run covers both
// the titled and the untitled rate.
struct Project : test::TemplateProject {
    Project()
        : TemplateProject(QStringLiteral("harc.tkdb"), QStringLiteral(
                "DELETE FROM HARC; INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) "
                "VALUES (9, 5.4, 5.4, 4, 0);"
                "INSERT INTO KOD_NITELIK (ID, ADI, BIRIM_DEGER) VALUES (901, 'Deneme Tarla', 2);"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, NITELIK, TAPULU) VALUES (1, 101, 1, 1000, 901, 1), "
                "(2, 101, 2, 2000, 901, 0);"))
    {
    }

    // Reads TUTAR straight from the database, not through the data module's parcel dataset.
    double fee(int id)
    {
        return dm.Conn().scalar(QStringLiteral("SELECT TUTAR FROM PARSEL WHERE ID = ?"), {id}).toDouble();
    }
};

} // namespace

TEST(FeeScreens, BulkFeeWindowRunsTheNatureTab)
{
    Project p;
    controls::TFrmHarc w(p.ctx);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Toplu Harç Hesabı"));
    EXPECT_TRUE(w.nitelik()->isChecked());
    EXPECT_TRUE(w.hazirBlnm()->isChecked());
    EXPECT_FALSE(w.mevkiiSec()->isEnabled());

    // Nothing picked: refused, nothing written.
    w.onHesaplaClicked();
    // With no nature picked, the run stops at the selection message before any fee is written.
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Harcı hesaplanacak parselleri seçiniz.")});

    p.messenger.clear();
    w.nitelikSec()->setCurrentIndex(w.nitelikSec()->findText(QStringLiteral("Deneme Tarla")));
    w.birimM()->setValue(10);
    // Ticking presence selects the BIL_ rates. With the screen's unit value 10, parcel 1's base is
    // 1000 × 10 = 10000 and parcel 2's is 2000 × 10 = 20000.
    w.hazirBln()->setChecked(true);
    w.onHesaplaClicked();
    EXPECT_DOUBLE_EQ(p.fee(1), 90);  // titled, present: 9 × 10000 / 1000
    EXPECT_DOUBLE_EQ(p.fee(2), 108); // untitled, present: 5.4 × 20000 / 1000
    EXPECT_EQ(p.messenger.texts().last(), QStringLiteral("Harc hesaplama işlemi tamamlandı."));
    // The parcel dataset shows the new amounts.
    ASSERT_TRUE(p.dm.Parsel().locate(QStringLiteral("ID"), 1));
    // The parcel record in the open dataset carries the new 90, so the screen's write reaches the
    // dataset as well as the table.
    EXPECT_DOUBLE_EQ(p.dm.Parsel().value(QStringLiteral("TUTAR")).toDouble(), 90);
    EXPECT_TRUE(p.state.blgUyar);

    w.tumNitelik()->setChecked(true);
    EXPECT_FALSE(w.nitelikSec()->isEnabled());
}

TEST(FeeScreens, BuildingWindowValuesAndTransfersTheTotal)
{
    Project p;
    p.dm.Conn().execScript(QStringLiteral(
        "INSERT INTO ASINMA_PAYI (ID, NEVI, A_PAYI_0_3, A_PAYI_4_5, A_PAYI_6_10, A_PAYI_11_15, A_PAYI_16_20, A_PAYI_21_30,"
        " A_PAYI_31_40, A_PAYI_41_50, A_PAYI_51_75, A_PAYI_75) VALUES (901, 'Deneme', 0, 5, 10, 15, 20, 30, 40, 50, 60, 70);"
        "INSERT INTO BIRIM_FIYAT (ID, NEVI, DEGER, TIP) VALUES (901, 'Deneme Konut', 100, 901);"
        "INSERT INTO BINA (PARSEL_ID, BIRIM_F_ID, BINA_M2, BINA_YAS) VALUES (1, 901, 100, 20), (1, 901, 50, 2);"));
    // Parcel 1 is made the current record before the window is built, and the total is later
    // written to that parcel's BINA_DEGERI.
    ASSERT_TRUE(p.dm.Parsel().locate(QStringLiteral("ID"), 1));
    auto* w = new controls::TFrmBina(p.ctx);
    w->onHesaplaClicked();
    // Age 20 falls in the 16–20 band of 20 %, so 100 m² × 100 gives 8000; age 2 falls in the 0–3
    // band at 0 %, giving 5000; together 13000.
    EXPECT_EQ(w->totalText(), QStringLiteral("13000")); // 100×100 less 20 % + 50×100
    w->onToplamiAktarClicked();
    EXPECT_DOUBLE_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT BINA_DEGERI FROM PARSEL WHERE ID = 1")).toDouble(), 13000);
}

TEST(FeeScreens, ActionsAreRegistered)
{
    // Each action name must resolve in the program's screen registry; a missing one fails with the
    // name in the message.
    const app::ScreenRegistry screens = test::programScreens();
    for (const char* name : {"HarcHesapla", "HarcYuvarla", "BINA", "YeniProje1Click", "ProjeA2Click", "Yedekle1Click",
                             "YedektenAl2Click"})
        EXPECT_NE(screens.find(QString::fromLatin1(name)), nullptr) << name;
}
