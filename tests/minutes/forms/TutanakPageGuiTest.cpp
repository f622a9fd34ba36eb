// The minutes entry screen offscreen, and the closing question of the main window, on a project
// made from the built template.
#include "app/ProjectSession.h"
#include "app/forms/UnitMain.h"
#include "db/DataModule.h"
#include "db/rules/RecordRules.h"
#include "gui/DatasetGrid.h"
#include "gui/DbWidgets.h"
#include "minutes/MinutesDetails.h"
#include "minutes/forms/UnitTutanakDY.h"
#include "minutes/forms/UnitTutanakFree.h"
#include "minutes/forms/UnitTutanakPage.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QRadioButton>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Builds a project from the built template, saved as sayfa.tkdb. It has one HARC fee row, one
// kinship word for ERKEK, and no KAD_TEK, MUHTAR or BILIRKISI rows. It holds persons 501 and 503
// and two parcels: 101/1 of area 1000 with TAPULU 1, and 101/2 of area 20 with TAPULU 0.
struct PageProject : test::TemplateProject {
    // extraSql runs after the fixed script, so it can refer to persons 501 and 503 and to parcels
    // 1 and 2. The default empty text adds nothing.
    explicit PageProject(const char* extraSql = "")
        : TemplateProject(QStringLiteral("sayfa.tkdb"), QStringLiteral(
                "DELETE FROM HARC; INSERT INTO HARC (BIL_TAPULU, BIL_TAPULUSUZ, BILM_TAPULU, BILM_TAPULUSUZ, MIN_HARC) "
                "VALUES (9, 5.4, 4, 2, 50);"
                "DELETE FROM KOD_CINSIYET; INSERT INTO KOD_CINSIYET (CINSIYET, YAKINLIK) VALUES ('ERKEK', 'Oğlu');"
                "DELETE FROM KAD_TEK; DELETE FROM MUHTAR; DELETE FROM BILIRKISI; DELETE FROM PARSEL;"
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET) VALUES (501, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK'),"
                " (503, 'Can', 'Ak', 'Cem', 'ERKEK');"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, TAPULU) VALUES (1, 101, 1, 1000, 1), (2, 101, 2, 20, 0);")
                + QString::fromUtf8(extraSql), Rules::Attached)
    {
        // Every window is opened with the parcel dataset on parcel 1, shown as "101 / 1". A failed
        // locate is reported, but the project is still built.
        EXPECT_TRUE(dm.Parsel().locate(QStringLiteral("ID"), 1));
    }

    // Reads the column from the database, not from the dataset buffer, so it shows only what has
    // been posted. The column name is spliced into the SQL text, while the id is bound as a
    // parameter.
    QVariant stored(const char* column, int id = 1)
    {
        return dm.Conn().scalar(QStringLiteral("SELECT %1 FROM PARSEL WHERE ID = ?").arg(QString::fromUtf8(column)), {id});
    }
    // Counts the HAKLAR rows of parcel 1 in the database, so a row still pending in the dataset is
    // not counted.
    int haklar() { return dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM HAKLAR WHERE PARSEL_ID = 1")).toInt(); }
};

// Puts one person in KAD_TEK (501) and one in BILIRKISI (503). Without these rows the page opens
// with the missing-constants error, as the first test expects.
const char* kOfficials = "INSERT INTO KAD_TEK (KISI_ID) VALUES (501); INSERT INTO BILIRKISI (KISI_ID) VALUES (503);";

} // namespace

// Without kOfficials the page reports exactly one error on opening. The grid footer of column 1
// counts the two parcels, and opening sets the shared state's parcel sort order to ADA,PARSEL.
TEST(TutanakPage, OpensWithTabsAndWarnsWithoutConstants)
{
    PageProject p;
    minutes::TFrmTutanakPage w(p.ctx);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tutanak Ana Ekranı"));
    ASSERT_EQ(w.tabs()->count(), 4);
    EXPECT_EQ(w.tabs()->tabText(0), QStringLiteral("Parsel Bilgileri (F9)"));
    EXPECT_EQ(w.tabs()->tabText(1), QStringLiteral("Kullanıcı Bilgileri (F3)"));
    EXPECT_EQ(p.messenger.texts(),
              QStringList{QStringLiteral("HATA: SABİTLER EKSİK\nSabitler Girişi Bölümünden Proje Sabitlerini Giriniz!!!")});
    EXPECT_EQ(w.aktifParsel()->text(), QStringLiteral("101 / 1"));
    EXPECT_EQ(w.parselGrid()->model()->footerText(1), QStringLiteral("2"));
    EXPECT_EQ(p.state.parcelSortOrder, QStringLiteral("ADA,PARSEL"));
}

// With kOfficials no message is shown. The single BILIRKISI person is offered in all three expert
// combos, and KAD_TEK1 is filled with 501 in the unposted buffer.
TEST(TutanakPage, OneLocalExpertFillsAllThreeExpertCombos)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    EXPECT_TRUE(p.messenger.texts().isEmpty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(w.bilirkisi(i)->currentText().contains(QStringLiteral("Can"))) << i;
    EXPECT_EQ(p.dm.Parsel().value(QStringLiteral("KAD_TEK1")).toLongLong(), 501);
}

// The calculate button without a unit value leaves TUTAR and HARCA_ESAS_DEGER at 0 in the
// database. It still posts the officials' defaults that were written on opening.
TEST(TutanakPage, HesaplaWithoutUnitValueChangesNothing)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    w.hesaplaButton()->click();
    EXPECT_FALSE(p.dm.Parsel().isEditing()); // the officials' defaults were posted
    EXPECT_EQ(p.stored("KAD_TEK1").toLongLong(), 501);
    EXPECT_EQ(p.stored("TUTAR").toDouble(), 0);
    EXPECT_EQ(p.stored("HARCA_ESAS_DEGER").toDouble(), 0);
}

// The fee rate in the buffer follows the boxes and is taken from the fixture's HARC row. The
// exempt box disables the present box, stores MUAF and leaves the stored TUTAR at 0.
TEST(TutanakPage, RateFollowsTheTitleBox)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    w.hazirBulunan()->click(); // titled and present
    EXPECT_DOUBLE_EQ(p.dm.Parsel().value(QStringLiteral("HARC_ORANI")).toDouble(), 9);
    w.tapulu()->click(); // untitled, present
    EXPECT_DOUBLE_EQ(p.dm.Parsel().value(QStringLiteral("HARC_ORANI")).toDouble(), 4);
    w.muaf()->click();
    EXPECT_FALSE(w.hazirBulunan()->isEnabled());
    EXPECT_EQ(p.stored("TUTAR").toDouble(), 0);
    EXPECT_TRUE(p.stored("MUAF").toBool());
}

// A parcel found from the ada and parcel boxes becomes current, and the ada box is cleared. For
// 555/9, which does not exist, the current parcel stays 2 and both boxes are cleared.
TEST(TutanakPage, BulForAMissingParcelResetsBothFields)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    w.araAda()->setValue(101);
    w.araParsel()->setValue(2);
    w.bulButton()->click();
    EXPECT_EQ(p.dm.Parsel().value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(w.araAda()->value(), 0);
    w.araAda()->setValue(555);
    w.araParsel()->setValue(9);
    w.bulButton()->click();
    EXPECT_EQ(p.dm.Parsel().value(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(w.araAda()->value(), 0);
    EXPECT_EQ(w.araParsel()->value(), 0);
    EXPECT_EQ(w.aktifParsel()->text(), QStringLiteral("101 / 2"));
}

// Saving the same user twice, even after another field changed, leaves a single HAKLAR row. The
// message is built from the father's name, the kinship word of the gender (Oğlu for ERKEK) and the
// full name.
TEST(TutanakPage, UserDeclarationAddedOnceAndKeptOnALockedParcel)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    p.dm.Parsel().setValue(QStringLiteral("KULLANICI"), 501);
    w.kullaniciKaydet()->click();
    p.dm.Parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("F2"));
    w.kullaniciKaydet()->click();
    EXPECT_EQ(p.haklar(), 1);
    EXPECT_EQ(p.messenger.texts().last(), QStringLiteral("Hasan Oğlu Ali Yılmaz"));

    // The lock is set in the database directly, so refresh is needed before the dataset sees
    // KILITLI. The delete button then removes neither the HAKLAR row nor the stored KULLANICI.
    p.dm.Conn().execute(QStringLiteral("UPDATE PARSEL SET KILITLI = 1 WHERE ID = 1"));
    p.dm.Parsel().refresh();
    w.kullaniciSil()->click();
    EXPECT_EQ(p.haklar(), 1);
    EXPECT_EQ(p.stored("KULLANICI").toLongLong(), 501);
}

// A second page on the same context must show the sort mark too. The YUZOLCUM column is looked up
// by its field, so the test does not depend on column order.
TEST(TutanakPage, SortByColumnTitleShowsTheMark)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    minutes::TFrmTutanakPage other(p.ctx); // a second window on the same parcels follows
    const auto& cols = w.parselGrid()->model()->columns();
    int yuz = -1;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].field == QLatin1String("YUZOLCUM"))
            yuz = static_cast<int>(i);
    ASSERT_GE(yuz, 0);
    // Pending default edits are posted before the header click reorders the rows.
    p.dm.Parsel().checkBrowseMode();
    // The header signal is emitted directly instead of a mouse click. Sorting by area puts parcel
    // 2 (area 20) before parcel 1 (area 1000), so row 0 holds ID 2.
    emit w.parselGrid()->view()->horizontalHeader()->sectionClicked(yuz);
    EXPECT_EQ(p.state.parcelSortOrder, QStringLiteral("YUZOLCUM"));
    EXPECT_EQ(p.dm.Parsel().value(0, QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(w.parselGrid()->view()->horizontalHeader()->sortIndicatorSection(), yuz);
    EXPECT_EQ(other.parselGrid()->view()->horizontalHeader()->sortIndicatorSection(), yuz);
}

// Tries each answer to the close question against an unposted PAFTA edit. Save closes and stores
// K1, and Discard closes and stores nothing. Stay keeps the form open with the edit still pending.
TEST(MainWindowClose, AsksWhenEditsArePending)
{
    const struct {
        app::TForm1::CloseAnswer answer;
        bool closes;
        const char* pafta; // stored afterwards
    } cases[] = {{app::TForm1::CloseAnswer::Save, true, "K1"},
                 {app::TForm1::CloseAnswer::Discard, true, ""},
                 {app::TForm1::CloseAnswer::Stay, false, ""}};
    for (const auto& c : cases) {
        // A fresh project for each case, so a stored K1 from one answer cannot carry into the
        // next.
        PageProject p;
        const app::ScreenRegistry screens = test::programScreens();
        const reports::ReportRegistry layouts = test::programReports();
        app::TForm1 form(p.ctx, screens, layouts);
        int asked = 0;
        // The question is replaced by a lambda that counts calls and returns the case's answer, so
        // no dialog blocks the run. It must be asked exactly once.
        form.setCloseQuestion([&] {
            ++asked;
            return c.answer;
        });
        form.show();
        p.dm.Parsel().setValue(QStringLiteral("PAFTA"), QStringLiteral("K1"));
        EXPECT_EQ(form.close(), c.closes);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(p.stored("PAFTA").toString(), QString::fromUtf8(c.pafta));
        EXPECT_EQ(p.dm.Parsel().isEditing(), !c.closes);
    }
    // Nothing pending: no question.
    PageProject p;
    const app::ScreenRegistry screens = test::programScreens();
    const reports::ReportRegistry layouts = test::programReports();
    app::TForm1 form(p.ctx, screens, layouts);
    int asked = 0;
    form.setCloseQuestion([&] {
        ++asked;
        return app::TForm1::CloseAnswer::Stay;
    });
    form.show();
    // With no pending edit the form closes and the question is never asked.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(asked, 0);
}

TEST(TutanakFree, LockedParcelIsRefusedFromTheWindow)
{
    // Parcel 1 gets one MALIK row and is locked by the fixture script. The window is created on
    // the heap and deleted by hand at the end.
    PageProject p("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 501); UPDATE PARSEL SET KILITLI = 1 WHERE ID = 1;");
    auto* w = new minutes::TFrmTutanakFree(p.ctx);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tutanak Değiştir"));
    ASSERT_NE(w->box(QStringLiteral("Malik Bilgileri")), nullptr);
    // Choosing the owners box and confirming on the locked parcel gives Locked, keeps the MALIK
    // row and shows a message.
    w->box(QStringLiteral("Malik Bilgileri"))->setChecked(true);
    w->onTamam();
    EXPECT_EQ(w->lastOutcome(), minutes::ClearOutcome::Locked);
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = 1")).toInt(), 1);
    EXPECT_FALSE(p.messenger.texts().isEmpty());
    // Unlocked: cleared, and the window stays for another choice.
    p.dm.Conn().execute(QStringLiteral("UPDATE PARSEL SET KILITLI = 0 WHERE ID = 1"));
    // The lock is lifted only in the database, without a dataset refresh. The same window takes a
    // second confirm, which clears the owners.
    w->onTamam();
    EXPECT_EQ(w->lastOutcome(), minutes::ClearOutcome::Cleared);
    EXPECT_EQ(p.dm.Malik().recordCount(), 0);
    delete w;
}

// The parcel's codes decide which detail tabs are visible. TESPIT 1 and EDINIM 1 with
// BELGESIZ_KURU 5 show exactly Tapulu and Belgesiz, in that order.
TEST(TutanakDetay, ShowsTheTabsOfTheParcelCodes)
{
    PageProject p("UPDATE PARSEL SET TESPIT = 1, EDINIM = 1, BELGESIZ_KURU = 5 WHERE ID = 1;");
    minutes::TFrmTutanakDY w(p.ctx);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tutanak Detayları"));
    EXPECT_EQ(w.visibleTabs(), (QStringList{QStringLiteral("Tapulu"), QStringLiteral("Belgesiz")}));
}

// With TESPIT 4 and EDINIM 1 only Belgesiz shows. Setting EDINIM to 3 in the buffer adds Hibe
// without reopening, so the tabs follow value changes.
TEST(TutanakDetay, TabsFollowACodeChangedOnTheParcel)
{
    PageProject p("UPDATE PARSEL SET TESPIT = 4, EDINIM = 1 WHERE ID = 1;");
    minutes::TFrmTutanakDY w(p.ctx);
    EXPECT_EQ(w.visibleTabs(), QStringList{QStringLiteral("Belgesiz")});
    EXPECT_EQ(w.aktifParsel()->text(), QStringLiteral("101 / 1"));
    p.dm.Parsel().setValue(QStringLiteral("EDINIM"), 3);
    EXPECT_EQ(w.visibleTabs(), (QStringList{QStringLiteral("Belgesiz"), QStringLiteral("Hibe")}));
}

TEST(TutanakDetay, ChosenDeceasedBringsTheDeathDateAndSavingGivesItToThePerson)
{
    // Person 501 has the death date 2001-02-03, and 503 has none. Choosing 501 as the deceased
    // replaces the keyed 1999-01-01 with his date, while choosing 503 keeps the keyed date. The
    // save then writes the resulting date to that person's OLM_TRH.
    const struct {
        int person;
        const char* keyed;
        const char* expected; // OLUM_TRH after the choice
    } cases[] = {{501, "1999-01-01", "2001-02-03"}, {503, "1999-01-01", "1999-01-01"}};
    for (const auto& c : cases) {
        PageProject p("UPDATE KISI SET OLM_TRH = '2001-02-03' WHERE KISI_ID = 501; UPDATE PARSEL SET EDINIM = 2 WHERE ID = 1;");
        minutes::TFrmTutanakDY w(p.ctx);
        // The Olu dataset is reached by name through the data module and given a new row before
        // the choice is made.
        db::Dataset& olu = *p.dm.dataset(QStringLiteral("Olu"));
        ASSERT_TRUE(olu.append());
        olu.setValue(QStringLiteral("OLUM_TRH"), QDate::fromString(QString::fromUtf8(c.keyed), Qt::ISODate));
        gui::DbLookupCombo* muris = w.murisCombo();
        ASSERT_NE(muris, nullptr);
        muris->loadList(); // as the first click on the box does
        // The items carry the person id as text, and a match at index 0 is not accepted.
        const int i = muris->findData(QString::number(c.person));
        ASSERT_GT(i, 0) << c.person;
        muris->setCurrentIndex(i);
        // Qt emits activated only for user choices, not for setCurrentIndex, so it is emitted by
        // hand to run the window's handler.
        emit muris->activated(i);
        EXPECT_EQ(olu.value(QStringLiteral("OLUM_TRH")).toDate(), QDate::fromString(QString::fromUtf8(c.expected), Qt::ISODate))
            << c.person;
        w.findChild<QPushButton*>(QStringLiteral("OluKaydet"))->click();
        // Only the first ten characters, the ISO date, are compared.
        EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT OLM_TRH FROM KISI WHERE KISI_ID = ?"), {c.person}).toString().left(10),
                  QString::fromUtf8(c.expected))
            << c.person;
    }
}

TEST(TutanakDetay, SampleChoiceWritesTheDocumentAndUndocumentedHolderGetsTheWholeShare)
{
    // Runs for both inheritance kinds on a parcel with EDINIM 5 and TESPIT 4. Sample 0 starts
    // checked. Choosing sample 1 and saving stores that sample's text in the kind's BELGE table,
    // and choosing again rewrites the parcel's single row instead of adding one.
    for (const char* kind : {"Intikal_Istirak", "Intikal_Musterek"}) {
        PageProject p("UPDATE PARSEL SET EDINIM = 5, TESPIT = 4 WHERE ID = 1;");
        minutes::TFrmTutanakDY w(p.ctx);
        const QString ds = QString::fromUtf8(kind);
        QRadioButton* second = w.sampleButton(ds, 1);
        ASSERT_NE(second, nullptr) << kind;
        EXPECT_TRUE(w.sampleButton(ds, 0)->isChecked());
        second->click();
        // Each kind's save button is named after its dataset with Kaydet appended.
        w.findChild<QPushButton*>(ds + QStringLiteral("Kaydet"))->click();
        const QString table = ds == QLatin1String("Intikal_Istirak") ? QStringLiteral("INTIKAL_ISTIRAK_BELGE")
                                                                     : QStringLiteral("INTIKAL_MUSTEREK_BELGE");
        EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT BELGE FROM %1 WHERE PARSEL_ID = 1").arg(table)).toString(),
                  minutes::inheritanceSamples(ds).value(1))
            << kind;
        // Choosing again rewrites the one row of the parcel.
        w.sampleButton(ds, 0)->click();
        w.findChild<QPushButton*>(ds + QStringLiteral("Kaydet"))->click();
        EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PARSEL_ID = 1").arg(table)).toInt(), 1);

        // Typing into the partition document of a parcel without one starts its row.
        auto* taksim = w.findChild<gui::DbMemo*>(QStringLiteral("Intikal_TaksimBelge"));
        ASSERT_NE(taksim, nullptr);
        // Typing alone, without an append, gives Intikal_Taksim a BELGE of "Ali".
        QTest::keyClicks(taksim, QStringLiteral("Ali"));
        EXPECT_EQ(p.dm.dataset(QStringLiteral("Intikal_Taksim"))->value(QStringLiteral("BELGE")).toString(), QStringLiteral("Ali"));

        // A BELGESIZ row saved with only KISI_ID set is given a PAY of 1.
        db::Dataset& belgesiz = *p.dm.dataset(QStringLiteral("Belgesiz"));
        ASSERT_TRUE(belgesiz.append());
        belgesiz.setValue(QStringLiteral("KISI_ID"), 501);
        w.findChild<QPushButton*>(QStringLiteral("BelgesizKaydet"))->click();
        EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT PAY FROM BELGESIZ WHERE PARSEL_ID = 1")).toInt(), 1);
    }
}

// Grid column widths outlive the page, so section 2 resized to 123 is 123 in the next page. The
// user combo follows the current parcel: Can Ak on parcel 1, nothing on parcel 2, and Can Ak again
// after moving back.
TEST(TutanakPage, GridWidthsAndParcelUserFollowAcrossOpenings)
{
    PageProject p(kOfficials);
    {
        minutes::TFrmTutanakPage w(p.ctx);
        w.parselGrid()->view()->horizontalHeader()->resizeSection(2, 123);
        p.dm.Parsel().setValue(QStringLiteral("KULLANICI"), 503);
        EXPECT_TRUE(w.kullanici()->currentText().startsWith(QStringLiteral("Can Ak")));
        p.dm.Parsel().post();
        p.dm.Parsel().next();
        EXPECT_TRUE(w.kullanici()->currentText().isEmpty());
        p.dm.Parsel().prior();
        EXPECT_TRUE(w.kullanici()->currentText().startsWith(QStringLiteral("Can Ak")));
    }
    // This page opens after the first one is destroyed, so the width cannot come from a live
    // window.
    minutes::TFrmTutanakPage again(p.ctx);
    EXPECT_EQ(again.parselGrid()->view()->horizontalHeader()->sectionSize(2), 123);
    const app::ScreenRegistry screens = test::programScreens();
    const reports::ReportRegistry layouts = test::programReports();
    // A main form opened on the same context has its ParselYenile action enabled.
    app::TForm1 form(p.ctx, screens, layouts);
    QAction* yenile = form.findChild<QAction*>(QStringLiteral("ParselYenile"));
    ASSERT_NE(yenile, nullptr);
    EXPECT_TRUE(yenile->isEnabled());
}

TEST(TutanakPage, RightsGridTakesRowsFromTheKeyboard)
{
    // Parcel 1 gets one HAKLAR row for the key cases.
    PageProject p("INSERT INTO HAKLAR (PARSEL_ID, SERH) VALUES (1, 'Şerh A');");
    minutes::TFrmTutanakPage w(p.ctx);
    auto* grid = w.findChild<gui::DatasetGrid*>(QStringLiteral("HaklarGrid"));
    ASSERT_NE(grid, nullptr);
    db::Dataset& haklar = *p.dm.dataset(QStringLiteral("Haklar"));
    // Ctrl+Delete answered no keeps the row, and plain Delete answered yes also keeps it. Insert
    // starts a new row that is not posted, so the count stays 1. Ctrl+Delete answered yes deletes
    // the row.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool answer;
        int rows;        // HAKLAR rows of the parcel afterwards
        bool inserting;  // a new row pending
    } cases[] = {{Qt::Key_Delete, Qt::ControlModifier, false, 1, false},
                 {Qt::Key_Delete, Qt::NoModifier, true, 1, false},
                 {Qt::Key_Insert, Qt::NoModifier, true, 1, true},
                 {Qt::Key_Delete, Qt::ControlModifier, true, 0, false}};
    for (const auto& c : cases) {
        // Each case queues the answer to the next yes/no question. It then cancels any pending row
        // and goes to the first row, so every case starts from the same place. The cancel also
        // drops the row left pending by the Insert case.
        p.messenger.queueAnswers({c.answer});
        haklar.cancel();
        haklar.first();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        // The key press is sent straight to the grid's view, without depending on focus.
        QApplication::sendEvent(grid->view(), &press);
        EXPECT_EQ(p.haklar(), c.rows) << int(c.key);
        EXPECT_EQ(haklar.state() == db::DatasetState::Insert, c.inserting) << int(c.key);
    }
}

TEST(TutanakPage, LocalKeysChooseTheTabAndF10AddsAParcel)
{
    PageProject p(kOfficials);
    minutes::TFrmTutanakPage w(p.ctx);
    // The page is shown and made the active window before keys are sent to its tab widget. F3
    // selects tab 1, F9 selects tab 0, and F10 selects tab 0 and starts a new parcel.
    w.show();
    QApplication::setActiveWindow(&w);
    const struct {
        Qt::Key key;
        int tab;
    } cases[] = {{Qt::Key_F3, 1}, {Qt::Key_F9, 0}, {Qt::Key_F3, 1}, {Qt::Key_F10, 0}};
    for (const auto& c : cases) {
        QTest::keyClick(w.tabs(), c.key);
        EXPECT_EQ(w.tabs()->currentIndex(), c.tab) << int(c.key);
    }
    EXPECT_EQ(p.dm.Parsel().state(), db::DatasetState::Insert);
    EXPECT_EQ(p.stored("KAD_TEK1").toLongLong(), 501); // the defaults were posted before the new row
}

TEST(TutanakPage, DeceasedUsersCarryTheRedMark)
{
    // Parcel 1 gets two owners. The death date of 501 is written in the database only after the
    // page has opened.
    PageProject p("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 501), (1, 503);");
    minutes::TFrmTutanakPage w(p.ctx);
    // A death date keyed elsewhere shows once the users tab is shown again.
    p.dm.Conn().execute(QStringLiteral("UPDATE KISI SET OLM_TRH = '2001-02-03' WHERE KISI_ID = 501"));
    // Selecting the users tab reloads its grid, which picks up the new death date.
    w.tabs()->setCurrentIndex(1);
    gui::DatasetTableModel* m = w.malikGrid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    // The death marker is the grid's last column.
    const int olu = m->columnCount() - 1;
    EXPECT_EQ(m->footerText(0), QStringLiteral("KAYIT SAYISI: 2"));
    // Rows are matched to people through the Malik dataset, not by position. The dead owner's
    // marker cell has a red background and red text. The other owner's text is white, and its
    // background is not red.
    for (int r = 0; r < 2; ++r) {
        const bool dead = p.dm.Malik().value(r, QStringLiteral("KISI_ID")).toInt() == 501;
        EXPECT_EQ(m->index(r, olu).data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::red), dead) << r;
        EXPECT_EQ(m->index(r, olu).data(Qt::ForegroundRole).value<QColor>(), dead ? QColor(Qt::red) : QColor(Qt::white)) << r;
    }
}
