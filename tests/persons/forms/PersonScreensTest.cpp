// The person and constants screens offscreen, on a project made from the built template.
#include "app/ProjectSession.h"
#include "db/DataModule.h"
#include "app/ScreenRegistry.h"
#include "persons/forms/UnitSabit.h"
#include "persons/forms/UnitSicil.h"
#include "persons/forms/UnitTopluBeyan.h"
#include "persons/forms/UnitTopluMevki.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"
#include "support/ProgramScreens.h"

#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Two parcels in blocks 101 and 102. The village head, technician and expert tables are emptied so
// the officials tests start from no rows.
struct Project : test::TemplateProject {
    Project()
        : TemplateProject(QStringLiteral("sabit.tkdb"),
                          QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM) VALUES (1, 101, 1, 1000), (2, 102, 1, 50);"
                                         "DELETE FROM MUHTAR; DELETE FROM KAD_TEK; DELETE FROM BILIRKISI;"),
                          Rules::Off, true)
    {
    }
};

} // namespace

TEST(PersonScreens, EveryScreenOpens)
{
    Project p;
    const app::ScreenRegistry screens = test::programScreens();
    // Action names are looked up exactly as registered, "opluBeyanGirii1Click" included.
    for (const char* action : {"SabitGir", "KisiBirles", "MevkiNitelik", "opluBeyanGirii1Click"})
        EXPECT_NE(screens.find(QString::fromLatin1(action)), nullptr) << action;

    persons::TFrmSabit sabit(p.ctx);
    sabit.show();
    EXPECT_EQ(sabit.windowTitle(), QStringLiteral("Sabit Girişi"));
    ASSERT_EQ(sabit.tabs()->count(), 6);
    // Index 4 of the six tabs is the officials tab.
    EXPECT_EQ(sabit.tabs()->tabText(4), QStringLiteral("Muhtar/Bilirkişi/Kadastro Teknisyeni"));

    persons::TFrmSicil sicil(p.ctx);
    EXPECT_EQ(sicil.windowTitle(), QStringLiteral("Kişi Bilgileri Birleştir"));
    // Both id boxes are empty, which gives the same-person refusal.
    sicil.merge(); // empty boxes
    EXPECT_EQ(p.messenger.texts(RecordingMessenger::Kind::Error), QStringList{QStringLiteral("Aynı kişi kaydı birleştirilemez!!!")});

    persons::TFrmTopluMevki mevki(p.ctx);
    // The block list has one entry each for blocks 101 and 102.
    EXPECT_EQ(mevki.blocks()->count(), 2);
    persons::TFrmTopluBeyan beyan(p.ctx);
    EXPECT_EQ(beyan.windowTitle(), QStringLiteral("Toplu Beyan Girişi"));
}

TEST(PersonScreens, OfficialsCancelDropsEveryPendingEdit)
{
    Project p;
    persons::TFrmSabit sabit(p.ctx);
    db::Dataset& muhtar = p.dm.ds(QStringLiteral("Muhtar"));
    db::Dataset& sbt = p.dm.ds(QStringLiteral("Kad_sbt"));
    ASSERT_TRUE(muhtar.append());
    muhtar.setValue(QStringLiteral("KISI_ID"), 1);
    // The template may hold no KAD_SBT row, so a row is appended when the dataset is empty and the
    // current row is edited otherwise.
    if (sbt.isEmpty())
        ASSERT_TRUE(sbt.append());
    else
        ASSERT_TRUE(sbt.edit());
    sbt.setValue(QStringLiteral("TESCIL1"), QStringLiteral("Deneme"));
    sabit.cancelOfficials();
    EXPECT_FALSE(muhtar.isEditing());
    EXPECT_FALSE(sbt.isEditing());
    // Cancelling ends editing on both datasets and posts nothing to MUHTAR.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM MUHTAR")).toLongLong(), 0);
}

TEST(PersonScreens, FeeUpdatePostsThePendingRateFirst)
{
    Project p;
    // Every parcel is titled, present and not exempt, with a base value of 1000.
    p.dm.Conn().execute(QStringLiteral("UPDATE PARSEL SET TAPULU = 1, HAZIR_BULUNAN = 1, HARCA_ESAS_DEGER = 1000, MUAF = 0"));
    db::Dataset& harc = p.dm.ds(QStringLiteral("Harc"));
    if (harc.isEmpty())
        ASSERT_TRUE(harc.append());
    else
        ASSERT_TRUE(harc.edit());
    // The rate 7 and a minimum fee of 0 stay in the edit buffer, not posted yet.
    harc.setValue(QStringLiteral("BIL_TAPULU"), 7);
    harc.setValue(QStringLiteral("MIN_HARC"), 0);
    persons::TFrmSabit sabit(p.ctx);
    sabit.updateFees();
    EXPECT_FALSE(harc.isEditing());
    // The dataset has left edit state and parcel 1's fee is 7.0, which shows the pending rate was
    // posted and used.
    EXPECT_DOUBLE_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT TUTAR FROM PARSEL WHERE ID = 1")).toDouble(), 7.0);
}
