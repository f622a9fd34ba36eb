// The registration window, the two register print windows and the margin settings window,
// offscreen on a project made from the built template.
#include "common/IniFile.h"
#include "db/DataModule.h"
#include "db/Statement.h"
#include "gui/DatasetGrid.h"
#include "gui/ReportPreview.h"
#include "register/LargeRegister.h"
#include "register/SampleRegistration.h"
#include "register/SmallRegister.h"
#include "register/forms/UnitKutuk.h"
#include "register/forms/UnitKutukbos.h"
#include "register/forms/UnitRpSet.h"
#include "register/forms/UnitTescil.h"
#include "support/ProgramScreens.h"
#include "support/TemplateProject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Parcels 101/1..101/4; person 7001 owns 101/2 twice and 101/3 once; 101/4 has no owner.
struct Project : test::TemplateProject {
    // Seeds the template project: parcel IDs 1..4 are block 101 parcels 1..4, and only parcel 1
    // has nature 901 ('Deneme Bağ'). Parcel 2 has two identical MALIK rows for person 7001, so
    // selecting by owner must collapse duplicates.
    Project()
        : TemplateProject(QStringLiteral("tescil.tkdb"),
                          QStringLiteral(
                              "UPDATE KAD_SBT SET KAD_KESINL_TRH = '2024-05-02';"
                              "INSERT INTO KOD_NITELIK (ID, ADI) VALUES (901, 'Deneme Bağ');"
                              "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD) VALUES (7001, 'Ali', 'Deneme', 'Veli');"
                              "INSERT INTO PARSEL (ID, ADA, PARSEL, NITELIK) VALUES (1, 101, 1, 901), (2, 101, 2, 1), "
                              "(3, 101, 3, 1), (4, 101, 4, 1);"
                              "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 7001, 1), (2, 7001, 1), "
                              "(2, 7001, 1), (3, 7001, 1);"),
                          Rules::Off, true)
    {
    }
    // Returns the PARSEL_ID of every TESCIL row as text, sorted so that comparisons do not depend
    // on insertion order.
    QStringList excluded()
    {
        QStringList out;
        dm.Conn().forEach(QStringLiteral("SELECT PARSEL_ID FROM TESCIL ORDER BY PARSEL_ID"), {},
                          [&](db::Statement& st) { out << st.text(0); });
        return out;
    }
    // Builds one "CILT/SAYFA" token per parcel in ID order, with '-' for NULL. "-/- -/- -/- -/-"
    // therefore means that no parcel carries a volume or page number.
    QString numbers()
    {
        QStringList out;
        dm.Conn().forEach(QStringLiteral("SELECT COALESCE(CILT, '-') || '/' || COALESCE(SAYFA, '-') FROM PARSEL "
                                         "ORDER BY ID"),
                          {}, [&](db::Statement& st) { out << st.text(0); });
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

// Each register window must be reachable through its action name in the shared screen registry.
// The streamed name shows which one is missing.
TEST(RegisterScreens, EveryWindowHasItsMenuAction)
{
    for (const char* action : {"Tescil", "TapuKutugu", "KutukBos", "RapSet"})
        EXPECT_NE(test::sharedProgramScreens().find(QString::fromLatin1(action)), nullptr) << action;
}

// Drives the Tescil window through selection by owner, a duplicate add, removal of selected rows,
// a rejected and then a real numbering run, reset, clear and selection by nature, all on one
// project.
TEST(RegisterScreens, TescilExcludesAndNumbers)
{
    Project p;
    reg::forms::TFrmTescil w(p.ctx);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tescil İşlemleri"));
    EXPECT_EQ(w.startVolume()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.perVolume()->text(), QStringLiteral("100"));

    // "Maliğe Göre Seç": each of the person's parcels once.
    w.persons()->setCurrentIndex(w.persons()->findText(QStringLiteral("Ali Deneme Veli")));
    // Person 7001 owns parcel 2 twice, yet TESCIL gets exactly three rows and no message, so each
    // parcel is added once.
    w.onPersonClicked();
    EXPECT_EQ(p.excluded(), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(p.messenger.texts().isEmpty());
    EXPECT_EQ(p.dm.dataset(QStringLiteral("TESCIL"))->recordCount(), 3);

    // The current parcel once only.
    w.findBlock()->setText(QStringLiteral("101"));
    w.findParcel()->setText(QStringLiteral("3"));
    // Find makes block 101 parcel 3 the current Parsel row (ID 3). Add then tries to put a parcel
    // that is already listed into TESCIL a second time, which is rejected with one message.
    w.onFindClicked();
    EXPECT_EQ(p.dm.Parsel().value(QStringLiteral("ID")).toInt(), 3);
    w.onAddClicked();
    EXPECT_EQ(p.messenger.texts(),
              QStringList{QStringLiteral("Tescil Edilmeyecekler Listesine Bir Parseli Yanlız Bir Kez Ekleyebilirsiniz!!!")});

    // Remove the selected rows: parcels 1 and 2.
    auto* view = w.excludedGrid()->view();
    // Selects the first two grid rows, which hold parcels 1 and 2; onRemoveClicked deletes every
    // selected row, not only the current one.
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.onRemoveClicked();
    EXPECT_EQ(p.excluded(), QStringList{QStringLiteral("3")});

    // A bad box changes nothing; then a run: parcel 3 stays without numbers.
    p.messenger.clear();
    // An empty per-volume box is rejected with exactly one message, and no parcel is numbered.
    w.perVolume()->setText(QString());
    w.onNumberClicked();
    EXPECT_EQ(p.messenger.texts().size(), 1);
    EXPECT_EQ(p.numbers(), QStringLiteral("-/- -/- -/- -/-"));
    w.perVolume()->setText(QStringLiteral("2"));
    // Start volume 1 with 2 pages per volume: parcels 1 and 2 get 1/1 and 1/2, and excluded parcel
    // 3 is skipped. Parcel 4 then gets volume 2 but page 3, so the page number keeps counting
    // across volumes.
    w.onNumberClicked();
    EXPECT_EQ(p.numbers(), QStringLiteral("1/1 1/2 -/- 2/3"));
    // Parcel 4 has no owner: the run warns about it but still numbers it, and the completion
    // message comes last.
    EXPECT_TRUE(p.messenger.texts().contains(QStringLiteral("101/4 Parselde Malik Bilgisi Girilmemiş")));
    EXPECT_EQ(p.messenger.texts().last(), QStringLiteral("Tescil İşlemi Tamamlandı"));
    // Reset clears every volume and page value, and Clear empties the whole TESCIL list.
    w.onResetClicked();
    EXPECT_EQ(p.numbers(), QStringLiteral("-/- -/- -/- -/-"));
    w.onClearClicked();
    EXPECT_TRUE(p.excluded().isEmpty());
    w.natures()->setCurrentIndex(w.natures()->findText(QStringLiteral("Deneme Bağ")));
    // Selection by nature adds only parcel 1, the one parcel with nature 901.
    w.onNatureClicked();
    EXPECT_EQ(p.excluded(), QStringList{QStringLiteral("1")});
}

// The sample registration and both register tables must be prepared, with ok set, before either
// print window can show pages.
TEST(RegisterScreens, PrintWindowsShowPagesWithTheirRowIds)
{
    Project p;
    reg::assignSampleRegistration(p.dm.Conn());
    ASSERT_TRUE(reg::prepareLargeRegister(p.dm.Conn(), p.messenger, p.progress).ok);
    ASSERT_TRUE(reg::prepareSmallRegister(p.dm.Conn(), p.messenger, p.progress).ok);
    {
        reg::forms::TFrmKutuk w(p.ctx);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kütük Baskı Sürekli Form"));
        w.showReport(reg::RegisterKind::Large, reg::RegisterSide::Left);
        const int rows = p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM KUTUK_B")).toInt();
        // The large register preview has one page per KUTUK_B row. The page box reads
        // "current/total", and the row label follows the shown page (1, then 2 after nextPage).
        EXPECT_EQ(w.preview()->pageCount(), rows);
        EXPECT_EQ(w.pageBox()->text(), QStringLiteral("1/%1").arg(rows));
        EXPECT_EQ(w.rowLabel()->text(), QStringLiteral("1"));
        w.preview()->nextPage();
        EXPECT_EQ(w.pageBox()->text(), QStringLiteral("2/%1").arg(rows));
        EXPECT_EQ(w.rowLabel()->text(), QStringLiteral("2"));
        // The FirstPages selection cuts the preview to a single page, so the box reads 1/1.
        w.setSelection(reg::PageSelection::FirstPages);
        EXPECT_EQ(w.pageBox()->text(), QStringLiteral("1/1"));
        w.showReport(reg::RegisterKind::Small, reg::RegisterSide::Right);
        // The small register's right side is laid out 297 mm wide.
        EXPECT_DOUBLE_EQ(w.preview()->document().pages.at(0).widthMm, 297);
    }
    {
        reg::forms::TFrmKutukbos w(p.ctx);
        w.showReport(reg::RegisterKind::Large, reg::RegisterSide::Left);
        EXPECT_DOUBLE_EQ(w.preview()->document().pages.at(0).widthMm, 356);
        // Checking the big-paper box lays the report out again at once, at 381 × 610 mm, without
        // another showReport call.
        w.bigPaperBox()->setChecked(true);
        EXPECT_DOUBLE_EQ(w.preview()->document().pages.at(0).widthMm, 381);
        EXPECT_DOUBLE_EQ(w.preview()->document().pages.at(0).heightMm, 610);
    }
}

TEST(RegisterScreens, RpSetTabsReadAndWriteTheSettingsFile)
{
    Project p;
    {
        // The keys are written and saved before the window is built, because its constructor is
        // where they are read.
        IniFile ini(settingsFilePath());
        ini.setValue(QStringLiteral("BTAPU"), QStringLiteral("BSOL1"), QStringLiteral("22"));
        ini.setValue(QStringLiteral("KUTUK"), QStringLiteral("BADA"), QStringLiteral("30"));
        ASSERT_TRUE(ini.save());
    }
    reg::forms::TFrmRpSet w(p.ctx);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rapor Kenar Ayarları "));
    ASSERT_EQ(w.tabs()->count(), 5);
    EXPECT_EQ(w.tabs()->tabText(4), QStringLiteral("Harf Boyutları(2)"));
    // Tab 0, box 1 shows the stored BTAPU/BSOL1 value 22. Tab 2, box 0 has no stored key and shows
    // 25.
    EXPECT_EQ(static_cast<QLineEdit*>(w.boxes(0)[1])->text(), QStringLiteral("22"));
    EXPECT_EQ(static_cast<QLineEdit*>(w.boxes(2)[0])->text(), QStringLiteral("25"));
    EXPECT_EQ(w.largeSize()->value(), 9); // never read back
    EXPECT_EQ(w.smallSize()->value(), 7);
    for (QCheckBox* c : w.fontItems())
        EXPECT_FALSE(c->isChecked());

    // Saving tab 2 writes STAPU/SUST with the shown 25 but leaves KTAPU/KUST1 absent.
    w.save(2);
    IniFile after(settingsFilePath());
    EXPECT_EQ(after.value(QStringLiteral("STAPU"), QStringLiteral("SUST")), QStringLiteral("25"));
    EXPECT_FALSE(after.contains(QStringLiteral("KTAPU"), QStringLiteral("KUST1")));

    // With "Parsel" checked, saving tab 4 writes the large and small sizes 9 and 7 under BPARSEL
    // and KPARSEL, and the earlier KUTUK/BADA value 30 survives.
    w.fontItems()[3]->setChecked(true); // "Parsel"
    w.save(4);
    // The IniFile read before the second save is loaded again so that it sees that save.
    after.load(settingsFilePath());
    EXPECT_EQ(after.value(QStringLiteral("KUTUK"), QStringLiteral("BPARSEL")), QStringLiteral("9"));
    EXPECT_EQ(after.value(QStringLiteral("KUTUK"), QStringLiteral("KPARSEL")), QStringLiteral("7"));
    EXPECT_EQ(after.value(QStringLiteral("KUTUK"), QStringLiteral("BADA")), QStringLiteral("30"));
}
