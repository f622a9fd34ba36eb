// The report window, the signature dialog and the owner screens on a small project.
#include "support/ProgramScreens.h"
#include "support/ProgramReports.h"
#include "db/Connection.h"
#include "db/DataModule.h"
#include "gui/ReportPreview.h"
#include "lists/forms/PersonPanel.h"
#include "lists/forms/UnitKomisyon.h"
#include "lists/forms/UnitKontrolImza.h"
#include "lists/forms/UnitListeHazine.h"
#include "lists/forms/UnitListeHibe.h"
#include "lists/forms/UnitListeMalik.h"
#include "lists/forms/UnitListeRep.h"
#include "reports/Layout.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::lists::forms;

namespace {

// Builds a project for each screen test. It copies the bundled Tesis.tkdb into a temporary home
// and makes it writable. It then seeds three people, three parcels with their owners, one DAVA row
// and two HIBE rows, and the data module opens the file. Members are initialized in declaration
// order, so path needs home, ctx needs state, messenger, progress and dm, and env needs ctx;
// reordering them would read members not yet built.
struct Screens {
    test::TempHome home;
    QString path = home.file(QStringLiteral("p.tkdb"));
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;
    db::TFrmDm dm;
    AppContext ctx{state, messenger, progress, &dm};
    app::ScreenEnv env{ctx, nullptr, nullptr, &test::sharedProgramScreens(), &test::sharedProgramReports()};

    Screens()
    {
        QFile::copy(test::binPath(QStringLiteral("tutanaklar/Tesis.tkdb")), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        {
            // The seeding connection lives only in this block, so it is destroyed before
            // dm.connectTo opens the same file.
            db::Connection c(path);
            c.execScript(QStringLiteral(
                "INSERT INTO KOD_PAY (ID, ADI, DEGER) VALUES (9001, '1/2', 0.5);"
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD) VALUES (1, 'ZEKİ', 'AK', 'ALİ'), (2, 'ALİ', 'YILMAZ', 'VELİ'),"
                " (3, 'CAN', 'BOZ', 'EMİN');"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, TUTANAK_HAZ_TRH, KOMISYON_AKTAR) VALUES"
                " (1, 101, 1, 1000, '2024-03-01', 1), (2, 101, 2, 2000, '2024-03-01', 0), (3, 102, 1, 400, '2024-03-01', 1);"
                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 1), (2, 2, 9001), (2, 1, 9001), (3, 2, 1);"
                "INSERT INTO DAVA (PARSEL_ID, DOSYA_NO) VALUES (2, '7');"
                "INSERT INTO HIBE (PARSEL_ID, EDEN_KISI_ID, ALAN_KISI_ID, TARIH) VALUES (1, 3, 1, '2020-01-01'),"
                " (3, 3, 2, '2021-01-01');"));
        }
        dm.connectTo(path);
    }
};

// The report windows a print opened (shown on their own here, there being no main window); closed
// before the project they read goes away.
int closeReportWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* rep = qobject_cast<TFrmListeRep*>(w)) {
            delete rep;
            ++n;
        }
    return n;
}

} // namespace

// A new dialog reads signaturesEveryPage back from AppState, so the second dialog starts with
// everyPage checked. onOkClicked writes the choice either way.
TEST(TFrmKontrolImza, TamamSetsWhereTheSignaturesGo)
{
    AppState state;
    TFrmKontrolImza dialog(state);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kontrol İmzası"));
    EXPECT_TRUE(dialog.lastPage()->isChecked());
    dialog.everyPage()->setChecked(true);
    dialog.onOkClicked();
    EXPECT_TRUE(state.signaturesEveryPage);
    TFrmKontrolImza again(state);
    EXPECT_TRUE(again.everyPage()->isChecked());
    again.lastPage()->setChecked(true);
    again.onOkClicked();
    EXPECT_FALSE(state.signaturesEveryPage);
}

// An unknown report name is not reported as an error: the window has no report, generate returns
// false, the preview stays at zero pages and the messenger records nothing.
TEST(TFrmListeRep, UnknownNameGivesAnEmptyPreviewWithoutMessage)
{
    Screens s;
    TFrmListeRep window(s.env, QStringLiteral("YOKBOYLE"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Raporlar"));
    EXPECT_FALSE(window.report());
    EXPECT_FALSE(window.generate());
    EXPECT_EQ(window.preview()->pageCount(), 0);
    EXPECT_TRUE(s.messenger.entries().empty());
}

TEST(TFrmListeRep, GeneratesAtWholePageAndTakesTypedZoom)
{
    Screens s;
    TFrmListeRep window(s.env, QStringLiteral("RPHIBE"));
    window.resize(800, 600);
    ASSERT_TRUE(window.generate());
    EXPECT_EQ(window.preview()->pageCount(), 1);
    EXPECT_EQ(window.preview()->zoomMode(), gui::ReportPreview::ZoomMode::WholePage);
    struct Case {
        const char* typed;
        int percent;
    };
    // Typed zoom is parsed and clamped: text that is not a number gives 100, 0 and -40 rise to 10,
    // and 900 falls to 400. The box is then rewritten with the percent actually applied.
    for (const Case& k : {Case{"150", 150}, Case{"abc", 100}, Case{"0", 10}, Case{"-40", 10}, Case{"900", 400}}) {
        window.zoomBox()->setText(QString::fromLatin1(k.typed));
        window.onZoomEntered();
        EXPECT_EQ(window.preview()->zoomPercent(), k.percent) << k.typed;
        EXPECT_EQ(window.zoomBox()->text(), QString::number(k.percent));
    }
}

TEST(TFrmListeMalik, PrintRemembersTheSelectedPersonWhateverTheOrder)
{
    Screens s;
    // Persons 1 and 2 have MALIK rows, while person 3 appears only in HIBE, so the panel lists two
    // people. AK owns parcels 1 and 2, hence two parcel rows.
    ASSERT_TRUE(anyOwner(s.env));
    auto* screen = new TFrmListeMalik(s.env);
    PersonPanel* persons = screen->persons();
    ASSERT_EQ(persons->personCount(), 2);
    // Ordered by surname: AK before YILMAZ.
    EXPECT_EQ(persons->currentField(1), QStringLiteral("AK"));
    EXPECT_EQ(screen->parcels()->model()->rowCount(), 2);
    // Lower-case yıl finds YILMAZ, so the search matches across case for the Turkish dotless i.
    EXPECT_TRUE(persons->find(QString(), QStringLiteral("yıl"), QString()));
    EXPECT_EQ(persons->currentId().toInt(), 2);
    // Sorting by first name moves YILMAZ (ALİ) to the top; the selection stays with the person.
    persons->grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(persons->currentId().toInt(), 2);
    screen->onPrintClicked();
    EXPECT_EQ(s.state.reportName, QStringLiteral("REPMALIK"));
    EXPECT_EQ(s.state.ownerReportPerson.toInt(), 2);
    // A count of one means the print opened exactly one report window; closing it here keeps it
    // from outliving the project file.
    EXPECT_EQ(closeReportWindows(), 1);
    screen->allOwners()->setChecked(true);
    // Ticking all owners shows every MALIK row, four in all, whichever person is selected.
    EXPECT_EQ(screen->parcels()->model()->rowCount(), 4);
    delete screen;
}

TEST(TFrmListeHazine, ChoicesFilterTheParcelsAndTheFooterKeepsTheWholeArea)
{
    Screens s;
    TFrmListeHazine screen(s.env);
    // Person 1 owns parcels 1 and 2, and only parcel 2 has a DAVA row, so the disputed and
    // undisputed filters each leave one parcel.
    ASSERT_TRUE(screen.persons()->selectPerson(1));
    EXPECT_EQ(screen.parcels()->model()->rowCount(), 2);
    screen.setFilter(lists::ParcelFilter::Disputed);
    EXPECT_EQ(screen.parcels()->model()->rowCount(), 1);
    screen.setFilter(lists::ParcelFilter::Undisputed);
    EXPECT_EQ(screen.parcels()->model()->rowCount(), 1);
    ASSERT_TRUE(screen.persons()->selectPerson(2));
    screen.setFilter(lists::ParcelFilter::Disputed);
    EXPECT_EQ(screen.parcels()->model()->rowCount(), 1);
    // Person 2 owns parcels 2 and 3, so the footer sums 2000 + 400 = 2400 even though the disputed
    // filter shows only parcel 2.
    EXPECT_EQ(screen.footer()->text(), QStringLiteral("Toplam Yüzölçüm :  2400"));
    screen.onPrintClicked();
    EXPECT_EQ(s.state.personListTitle, QStringLiteral("ALİ YILMAZ  ADINA KAYITLI DAVALI PARSEL LİSTESİ"));
    EXPECT_EQ(s.state.ownerParcelFilter, 1);
    EXPECT_EQ(s.state.reportName, QStringLiteral("RPMALIYE"));
    EXPECT_EQ(closeReportWindows(), 1);
}

TEST(TFrmListeHibe, FindRollsTheSearchPanelUp)
{
    Screens s;
    TFrmListeHibe screen(s.env);
    EXPECT_EQ(screen.grid()->model()->rowCount(), 2);
    // An empty search finds nothing (-1) and leaves the search panel open. A hit on block 102, the
    // second HIBE row, returns row 1 and rolls the panel up.
    EXPECT_EQ(screen.find(QString(), QString()), -1);
    EXPECT_TRUE(screen.searchPanel()->isChecked());
    EXPECT_EQ(screen.find(QStringLiteral("102"), QString()), 1);
    EXPECT_FALSE(screen.searchPanel()->isChecked());
}

TEST(TFrmKomisyon, FooterCountsAndSums)
{
    Screens s;
    TFrmKomisyon screen(s.env);
    EXPECT_EQ(screen.grid()->model()->rowCount(), 2);
    // Parcels 1 and 3 have KOMISYON_AKTAR 1, so the footer counts 2 and sums 1000 + 400, written
    // with Turkish grouping as 1.400,00.
    EXPECT_TRUE(screen.footer()->text().startsWith(QStringLiteral("Parsel Sayısı: 2    Yüzölçüm: 1.400,00")));
}
