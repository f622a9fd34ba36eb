// The posting screens offscreen, on a project made from the built template.
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "db/Dataset.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/ReportPreview.h"
#include "app/ScreenRegistry.h"
#include "posting/forms/UnitASKIEdit.h"
#include "posting/forms/UnitFast.h"
#include "support/TemplateProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::posting;

namespace {

// Person 901 has an identity number and 902 has NULL. Parcel 1 has two owners in group 0 and
// parcel 2 has no MALIK rows. Parcel 3 is the only parcel with ORMAN_TUTANAGI set, and its two
// owners are in group 1.
struct Project : test::TemplateProject {
    Project()
        : TemplateProject(QStringLiteral("aski.tkdb"), QStringLiteral(
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, ADRES, TC_KIMLIK_NO) VALUES"
                " (901, 'Ali', 'Kaya', 'Veli', 'ERKEK', 'Merkez Mah.', '11111111110'),"
                " (902, 'Ayşe', 'Kaya', 'Veli', 'KADIN', 'Merkez Mah.', NULL);"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, INCELENECEK, ORMAN_TUTANAGI) VALUES"
                " (1, 101, 1, 1000, 1, 0), (2, 101, 2, 2000, 0, 0), (3, 102, 7, 3000, 1, 1);"
                "INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY, VIST_PAY, ISTGRUBU) VALUES (1, 901, 3, NULL, 0),"
                " (1, 902, 3, NULL, 0), (3, 901, 2, 3, 1), (3, 902, 2, 3, 1);"),
                          Rules::Off, true)
    {
    }
    QString address(const QString& table, int kisi)
    {
        // 901 owns on parcels 1 and 3, so the line with the lowest ID is taken. The table name is
        // spliced in with arg, while the person is bound as a parameter.
        return dm.Conn().scalar(QStringLiteral("SELECT ADRES FROM %1 WHERE KISI_ID = ? ORDER BY ID LIMIT 1").arg(table), {kisi})
            .toString();
    }
};

void open(const QString& action, AppContext& ctx)
{
    // Runs the opener registered under the action name. A failed ASSERT_NE ends only this helper;
    // the calling test continues.
    const app::ScreenOpener* opener = test::sharedProgramScreens().find(action);
    ASSERT_NE(opener, nullptr) << action.toStdString();
    app::ScreenEnv env{ctx, nullptr, nullptr, &test::sharedProgramScreens(), &test::sharedProgramReports()};
    (*opener)(env);
}

} // namespace

TEST(PostingScreens, MenuActionsBuildAndOpenTheOutputWindow)
{
    Project p;
    open(QStringLiteral("RPASKI"), p.ctx);
    // Five ASKI lines come from the four MALIK rows plus a line for parcel 2, which has no owners.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ASKI")).toInt(), 5);
    EXPECT_EQ(p.state.reportName, QStringLiteral("RPASKI"));
    open(QStringLiteral("OrmanAski"), p.ctx);
    // Two ASKI_ORMAN lines, as many as the owners of parcel 3.
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ASKI_ORMAN")).toInt(), 2);
    EXPECT_EQ(p.state.postingTable, QStringLiteral("ASKI_ORMAN"));
    // The output windows opened by both actions are top-level, so they are closed here to keep
    // them out of later tests.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmFast*>(w))
            w->close();
}

TEST(PostingScreens, OutputWindowChoicesAddressesAndPreview)
{
    Project p;
    open(QStringLiteral("RPASKI"), p.ctx);
    app::ScreenEnv env{p.ctx, nullptr, nullptr, &test::sharedProgramScreens(), &test::sharedProgramReports()};
    // This window is built directly after RPASKI has filled ASKI, so the test can drive its
    // buttons.
    TFrmFast w(p.ctx, &env);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Askı / Bilgilendirme Çıktısı"));
    EXPECT_TRUE(w.askiCiktisi()->isChecked());
    EXPECT_TRUE(w.parsellerArasi()->isChecked());
    EXPECT_FALSE(w.tcKimlik()->isChecked());

    w.tcKimlik()->setChecked(true);
    w.maliklerArasi()->setChecked(true);
    EXPECT_EQ(w.separatorMode(), SeparatorMode::BetweenOwners);
    w.onRaporuGosterClicked();
    // With tcKimlik set, the number is appended after " - ". 902 has no number, yet the separator
    // remains, giving "Merkez Mah. - ".
    EXPECT_EQ(p.address(QStringLiteral("ASKI"), 901), QStringLiteral("Merkez Mah. - 11111111110"));
    EXPECT_EQ(p.address(QStringLiteral("ASKI"), 902), QStringLiteral("Merkez Mah. - "));
    ASSERT_NE(w.preview(), nullptr);
    EXPECT_EQ(w.preview()->pageCount(), 1);

    // A later show without the option removes the number again; the same preview is reused.
    gui::ReportPreview* preview = w.preview();
    w.tcKimlik()->setChecked(false);
    w.bilgilendirme()->setChecked(true);
    w.onRaporuGosterClicked();
    // The second show writes the plain address again, so no suffix is left over from the first
    // show.
    EXPECT_EQ(p.address(QStringLiteral("ASKI"), 901), QStringLiteral("Merkez Mah."));
    EXPECT_EQ(w.preview(), preview);
    // Choosing bilgilendirme switches the reused preview to the ASKIB_DAR layout.
    EXPECT_EQ(w.preview()->document().layoutName, QStringLiteral("ASKIB_DAR"));
    w.preview()->close();
}

TEST(PostingScreens, CorrectionGridSearchSortAndAddressRule)
{
    Project p;
    open(QStringLiteral("RPASKI"), p.ctx);
    // This window gets no ScreenEnv; the edit window still opens through onDuzenleClicked.
    TFrmFast w(p.ctx);
    w.onDuzenleClicked();
    TFRMASKIEdit* edit = w.editWindow();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("Askı Tablosunu Düzenle"));
    db::Dataset* ds = edit->dataset();
    // The grid shows the five ASKI lines. Column 16 is checked by its title because the address
    // rule below works on that column.
    EXPECT_EQ(ds->recordCount(), 5);
    QTableView* view = edit->grid()->view();
    EXPECT_EQ(view->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Serh/Hak/Beyan"));
    EXPECT_EQ(view->model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("Adres"));

    // "Bul": to the first line of the parcel; a missing one leaves the row; both boxes back to 0.
    edit->ada()->setValue(102);
    edit->parsel()->setValue(7);
    // Bul goes to the first line of 102/7, parcel ID 3, and then clears both boxes to 0.
    edit->onBulClicked();
    EXPECT_EQ(ds->value(QStringLiteral("PARSEL_ID")).toInt(), 3);
    EXPECT_EQ(edit->ada()->value(), 0);
    EXPECT_EQ(edit->parsel()->value(), 0);
    edit->ada()->setValue(555);
    edit->parsel()->setValue(1);
    // 555/1 matches nothing, so the current row stays on parcel 3, and the boxes are still reset.
    edit->onBulClicked();
    EXPECT_EQ(ds->value(QStringLiteral("PARSEL_ID")).toInt(), 3);
    EXPECT_EQ(edit->ada()->value(), 0);

    // The address of a line with a person has no editor; the treasury line's does, and keeps it.
    ds->locate(QStringLiteral("KISI_ID"), 901);
    const QModelIndex personAddress = view->model()->index(ds->currentRow(), 16);
    // A line with a person gets no address editor. The parcel 2 line has no person, so its
    // delegate returns an editor.
    EXPECT_EQ(view->itemDelegateForColumn(16)->createEditor(view, {}, personAddress), nullptr);
    ds->locate(QStringLiteral("PARSEL_ID"), 2);
    const QModelIndex treasuryAddress = view->model()->index(ds->currentRow(), 16);
    QWidget* editor = view->itemDelegateForColumn(16)->createEditor(view, {}, treasuryAddress);
    EXPECT_NE(editor, nullptr);
    delete editor;
    // The edit is left pending, not posted.
    ASSERT_TRUE(ds->setValue(QStringLiteral("ADRES"), QStringLiteral("Muhtarlık")));
    // A title click sorts the grid; the show posts the pending edit, refreshes, and keeps the address.
    edit->onTitleClicked(0);
    EXPECT_EQ(ds->indexFieldNames(), QStringLiteral("AD"));
    // The show posts the pending edit before rebuilding, and the rebuilt ASKI keeps the typed
    // address, as the query shows. The AD sort survives the refresh.
    w.onRaporuGosterClicked();
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT ADRES FROM ASKI WHERE PARSEL_ID = 2")).toString(),
              QStringLiteral("Muhtarlık"));
    EXPECT_EQ(ds->indexFieldNames(), QStringLiteral("AD"));
    if (w.preview())
        w.preview()->close();
    edit->close();
}
