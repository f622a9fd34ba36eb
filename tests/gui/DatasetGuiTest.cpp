/*
 * Runs the Qt front end over datasets against a new database file for each test. The fixture
 * creates three tables in a temporary directory and adds a few rows. It then opens a dataset on
 * each table, giving the MALIK dataset a lookup field that turns its PAY key into a KOD_PAY name.
 * Each test puts a model, grid, navigator, data-aware edit or record dialog on those datasets and
 * checks that changes flow both ways: edits in a widget reach the dataset and the table, and moves
 * or writes on the dataset show in the widget. Keys are sent with sendEvent, so most checks need
 * no running event loop; the focus tests call processEvents themselves.
 */
#include "common/Messenger.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DatasetMessenger.h"
#include "gui/DatasetGrid.h"
#include "gui/DatasetTableModel.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "gui/RecordViewDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QListView>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv::db;
using namespace orv::gui;

namespace {

// Sends one KeyPress per character, with key code 0 and the character as its text, so the widget
// sees typed text and not a shortcut; no KeyRelease follows, and sendEvent delivers each press
// before it returns, so the widget is up to date when this returns.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Sends a single press that carries only a key code and no text, for keys such as Return whose
// meaning lies in the code; it is delivered at once, like typeText.
void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Members are destroyed in reverse order of declaration: the datasets go first, then the
// connection they refer to, then the temporary directory that holds the file.
class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from the same rows: three KOD_PAY shares, two KISI people and two MALIK
        // owners.
        conn.open(dir.filePath(QStringLiteral("g.tkdb")), Connection::Mode::ReadWriteCreate);
        // AUTOINCREMENT numbers the shares 1, 2 and 3 in insert order, so both MALIK rows, with
        // PAY 2, point at the share named '1/2'; the tests below depend on these ids.
        conn.execScript(QStringLiteral(R"(
            CREATE TABLE KISI (KISI_ID INTEGER PRIMARY KEY AUTOINCREMENT, TC_KIMLIK_NO TEXT(11), AD TEXT(100),
                SOYAD TEXT(50), BABAAD TEXT(50), CINSIYET TEXT(50), UYRUK TEXT(10), NUF_KAY_YER TEXT(50), CILT TEXT(50),
                SAYFA TEXT(50), DOGUM_TRH TEXT(20), TEL TEXT(50), ADRES TEXT(150), OLM_TRH DATETIME);
            CREATE TABLE KOD_PAY (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADI TEXT(50), DEGER DOUBLE);
            CREATE TABLE MALIK (ID INTEGER PRIMARY KEY AUTOINCREMENT, PARSEL_ID INTEGER, KISI_ID INTEGER, PAY INTEGER);
            INSERT INTO KOD_PAY (ADI, DEGER) VALUES ('TAM', 1), ('1/2', 0.5), ('1/3', 0.3333333333);
            INSERT INTO KISI (AD, SOYAD) VALUES ('Ali', 'Kaya'), ('Ayşe', 'Işık');
            INSERT INTO MALIK (PARSEL_ID, KISI_ID, PAY) VALUES (1, 1, 2), (1, 2, 2);
        )"));
        kisi = std::make_unique<Dataset>(conn, QStringLiteral("Kisi"));
        kisi->setTableName(QStringLiteral("KISI"));
        kisi->open();
        pay = std::make_unique<Dataset>(conn, QStringLiteral("Kod_Pay"));
        pay->setTableName(QStringLiteral("KOD_PAY"));
        pay->open();
        malik = std::make_unique<Dataset>(conn, QStringLiteral("Malik"));
        malik->setTableName(QStringLiteral("MALIK"));
        // PAYI is a lookup: the PAY value of each MALIK row is matched against ID in the pay
        // dataset and ADI is shown, so PAY 2 reads '1/2'; pay is opened above, before malik opens.
        malik->addLookupField(QStringLiteral("PAYI"), QStringLiteral("PAY"), pay.get(), QStringLiteral("ID"), QStringLiteral("ADI"));
        malik->open();
    }

    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<Dataset> kisi, pay, malik;
};

// A write through one model fires dataChanged in the other, and appends or removes done on the
// dataset itself change the row count of both models.
TEST_F(GuiFixture, TwoModelsOnOneDatasetStayInStep)
{
    DatasetTableModel a(kisi.get());
    DatasetTableModel b(kisi.get());
    int changed = 0;
    QObject::connect(&b, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    const int ad = kisi->fieldIndex(QStringLiteral("AD"));
    ASSERT_TRUE(a.setData(a.index(1, ad), QStringLiteral("Ayşegül")));
    EXPECT_EQ(b.index(1, ad).data().toString(), QStringLiteral("Ayşegül"));
    EXPECT_GE(changed, 1);
    // Posting stores the edit of row 1, which is KISI_ID 2; the last check of the test reads that
    // row straight from the table.
    kisi->post();
    // A row added elsewhere shows in both.
    kisi->append();
    kisi->setValue(QStringLiteral("AD"), QStringLiteral("Can"));
    kisi->post();
    EXPECT_EQ(a.rowCount(), 3);
    EXPECT_EQ(b.index(2, ad).data().toString(), QStringLiteral("Can"));
    // After append and post the current row is the new 'Can' row, so remove deletes it and brings
    // the count back to 2, while the posted edit to KISI_ID 2 stays.
    kisi->remove();
    EXPECT_EQ(b.rowCount(), 2);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT AD FROM KISI WHERE KISI_ID = 2")).toString(), QStringLiteral("Ayşegül"));
}

TEST_F(GuiFixture, LookupColumnShowsTextAndEditsTheKey)
{
    // Column 1 shows PAYI as text, but editing it writes the PAY key behind it.
    DatasetGrid grid(malik.get());
    grid.setColumns({{QStringLiteral("KISI_ID"), QStringLiteral("Kişi")}, {QStringLiteral("PAYI"), QStringLiteral("Pay")}});
    auto* model = grid.model();
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("1/2"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Pay"));
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    // The drop-down lists the share texts; picking one stores its key.
    DatasetLookupDelegate delegate;
    // The editor is built for row 1 with no parent and a default style option; unique_ptr owns it.
    std::unique_ptr<QWidget> editor(delegate.createEditor(nullptr, {}, model->index(1, 1)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    // Three KOD_PAY rows give four entries, so the combo holds one entry beyond the shares.
    EXPECT_EQ(combo->count(), 4);
    combo->setCurrentIndex(combo->findText(QStringLiteral("1/3")));
    delegate.setModelData(combo, model, model->index(1, 1));
    // setModelData makes row 1 current before writing, and stores 3, the ID of the share named
    // '1/3'.
    EXPECT_EQ(malik->currentRow(), 1);
    EXPECT_EQ(malik->value(QStringLiteral("PAY")).toInt(), 3);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("1/3"));
    // A renamed share shows at once.
    malik->post();
    // Row 1 of pay is ID 2, which MALIK row 0 still uses, so renaming it changes what row 0 shows
    // without any refresh call.
    pay->moveTo(1);
    pay->setValue(QStringLiteral("ADI"), QStringLiteral("2/4"));
    pay->post();
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("2/4"));
}

TEST_F(GuiFixture, GridRowFollowsTheDatasetAndBack)
{
    DatasetGrid grid(kisi.get());
    // Position is synced both ways: a dataset move sets the view's current index, and a new view
    // index moves the dataset.
    kisi->moveTo(1);
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
    grid.view()->setCurrentIndex(grid.model()->index(0, 0));
    EXPECT_EQ(kisi->currentRow(), 0);
}

TEST_F(GuiFixture, CellHookAndFooter)
{
    DatasetTableModel m(malik.get());
    // The hook is asked about each cell and may fill in CellStyle; rows with KISI_ID 2 get yellow,
    // and other rows give no background value at all.
    m.setCellHook([](const Dataset& d, int row, int, CellStyle& s) {
        if (d.value(row, QStringLiteral("KISI_ID")).toInt() == 2)
            s.background = QColor(Qt::yellow);
    });
    // The footer of column 0 is worked out from the whole dataset, so two MALIK rows give "2
    // kayıt".
    m.setFooter(0, [](const Dataset& d) { return QString::number(d.recordCount()) + QStringLiteral(" kayıt"); });
    EXPECT_FALSE(m.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(m.footerText(0), QStringLiteral("2 kayıt"));
}

TEST_F(GuiFixture, DisplayTextIsTurkish)
{
    // Dates show as day/month/year with leading zeros, decimals use a comma, the optional second
    // argument fixes the number of decimals, and a null variant shows as an empty string.
    EXPECT_EQ(DatasetTableModel::displayText(QDate(2004, 3, 5)), QStringLiteral("05/03/2004"));
    EXPECT_EQ(DatasetTableModel::displayText(1.25), QStringLiteral("1,25"));
    EXPECT_EQ(DatasetTableModel::displayText(2.0, 2), QStringLiteral("2,00"));
    EXPECT_EQ(DatasetTableModel::displayText(QVariant()), QString());
}

TEST_F(GuiFixture, NavigatorHintsAndStates)
{
    DbNavigator nav(kisi.get());
    // The hints are indexed by button value, so their order must follow the Button enum from 0 to
    // ButtonCount - 1.
    const QStringList hints{QStringLiteral("İlk Kayıt"), QStringLiteral("Önceki Kayıt"), QStringLiteral("Sonraki Kayıt"),
                            QStringLiteral("Son Kayıt"),  QStringLiteral("Ekle"),         QStringLiteral("Sil"),
                            QStringLiteral("Değiştir"),  QStringLiteral("Kaydet"),       QStringLiteral("İptal"),
                            QStringLiteral("Güncelle")};
    for (int b = 0; b < DbNavigator::ButtonCount; ++b)
        EXPECT_EQ(nav.action(static_cast<DbNavigator::Button>(b))->toolTip(), hints[b]);
    // On the first record First is off and Next is on; Post is off until the dataset is being
    // edited.
    EXPECT_FALSE(nav.action(DbNavigator::First)->isEnabled());
    EXPECT_TRUE(nav.action(DbNavigator::Next)->isEnabled());
    EXPECT_FALSE(nav.action(DbNavigator::Post)->isEnabled());
    nav.action(DbNavigator::Next)->trigger();
    // recNo counts from 1, so one Next from the first record gives 2, while currentRow elsewhere
    // counts from 0.
    EXPECT_EQ(kisi->recNo(), 2);
    nav.action(DbNavigator::Edit)->trigger();
    EXPECT_TRUE(nav.action(DbNavigator::Post)->isEnabled());
    // Cancel ends the edit without writing anything and puts the dataset back in Browse.
    nav.action(DbNavigator::Cancel)->trigger();
    EXPECT_EQ(kisi->state(), DatasetState::Browse);
}

TEST_F(GuiFixture, DataAwareEditsWriteAndFollow)
{
    orv::RecordingMessenger said; // what the edits refuse is told through the dataset's messenger
    orv::db::setDatasetMessenger(*kisi, &said);
    DbLineEdit ad(kisi.get(), QStringLiteral("AD"));
    DbDateEdit olum(kisi.get(), QStringLiteral("OLM_TRH"));
    // With two choices given, index 2 picks KADIN, so the box holds one entry ahead of the given
    // items.
    DbComboBox cins(kisi.get(), QStringLiteral("CINSIYET"), {QStringLiteral("ERKEK"), QStringLiteral("KADIN")});
    EXPECT_EQ(ad.text(), QStringLiteral("Ali"));
    kisi->next();
    EXPECT_EQ(ad.text(), QStringLiteral("Ayşe"));
    // Selecting all first makes the typed keys replace 'Ayşe'; the first key puts the dataset into
    // Edit, and each key is written to the field at once.
    ad.selectAll();
    typeText(&ad, QStringLiteral("Zeynep"));
    EXPECT_EQ(kisi->state(), DatasetState::Edit);
    EXPECT_EQ(kisi->value(QStringLiteral("AD")).toString(), QStringLiteral("Zeynep"));
    // The date edit reads its text only on editingFinished; the short 5/3/04 is read as 5 March
    // 2004 and shown back in full as 05/03/2004.
    olum.lineEdit()->setText(QStringLiteral("5/3/04"));
    emit olum.lineEdit()->editingFinished();
    EXPECT_EQ(kisi->value(QStringLiteral("OLM_TRH")).toDate(), QDate(2004, 3, 5));
    EXPECT_EQ(olum.lineEdit()->text(), QStringLiteral("05/03/2004"));
    // Day 32 and month 13 are refused: the field keeps 5 March 2004 and exactly one error, naming
    // the field and the typed text, goes through the dataset's messenger.
    olum.lineEdit()->setText(QStringLiteral("32/13/2004"));
    emit olum.lineEdit()->editingFinished();
    EXPECT_EQ(kisi->value(QStringLiteral("OLM_TRH")).toDate(), QDate(2004, 3, 5));
    EXPECT_EQ(said.texts(orv::RecordingMessenger::Kind::Error),
              QStringList{QStringLiteral("OLM_TRH: \"32/13/2004\" geçerli bir tarih değil (gg/aa/yyyy).")});
    cins.setCurrentIndex(2);
    emit cins.activated(2);
    EXPECT_EQ(kisi->value(QStringLiteral("CINSIYET")).toString(), QStringLiteral("KADIN"));
    kisi->post();
    // The table stores the date in ISO form, not in the form that is shown.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT OLM_TRH FROM KISI WHERE KISI_ID = 2")).toString(), QStringLiteral("2004-03-05"));
    // A change made elsewhere shows in the edit.
    kisi->setValue(QStringLiteral("AD"), QStringLiteral("Elif"));
    // The edit follows setValue on the dataset even though nothing was typed into it.
    EXPECT_EQ(ad.text(), QStringLiteral("Elif"));
}

TEST_F(GuiFixture, LookupComboStoresTheKeyAndSearchesInTurkish)
{
    // The combo edits MALIK.KISI_ID but shows the KISI.AD that matches it; the current MALIK row
    // holds 1, so 'Ali' shows.
    DbLookupCombo combo(malik.get(), QStringLiteral("KISI_ID"), kisi.get(), QStringLiteral("KISI_ID"), QStringLiteral("AD"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ali"));
    const int i = combo.findText(QStringLiteral("Ayşe"));
    combo.setCurrentIndex(i);
    emit combo.activated(i);
    EXPECT_EQ(malik->value(QStringLiteral("KISI_ID")).toInt(), 2);
    EXPECT_TRUE(combo.isEditable());
}

// A combo over a list not read yet shows its choice without reading the list; its first use
// (focus, a key, a click, the list opened) reads it, and from then on it picks and searches.
TEST_F(GuiFixture, LookupComboReadsAnUnreadListOnItsFirstUse)
{
    Dataset list(conn, QStringLiteral("KisiSec"));
    list.setSql(QStringLiteral("SELECT KISI_ID, AD || ' ' || SOYAD AS KISI FROM KISI"));
    // openOnUse defers reading the list, yet the combo must still show the name for the current
    // key.
    list.openOnUse();
    DbLookupCombo combo(malik.get(), QStringLiteral("KISI_ID"), &list, QStringLiteral("KISI_ID"), QStringLiteral("KISI"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ali Kaya"));
    malik->next();
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ayşe Işık"));
    EXPECT_FALSE(list.isLoaded());
    // Renamed, then refreshed as a person edit does: the text follows, the list still unread.
    conn.execute(QStringLiteral("UPDATE KISI SET AD = 'Ayşegül' WHERE KISI_ID = 2"));
    list.close();
    list.openOnUse();
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ayşegül Işık"));
    EXPECT_FALSE(list.isLoaded());

    combo.resize(300, 30);
    combo.show(); // the window's focus goes to the box
    QApplication::setActiveWindow(&combo);
    combo.setFocus();
    // processEvents lets the focus-in reach the box; that is its first use and reads the list,
    // giving three entries for two people.
    QApplication::processEvents();
    EXPECT_TRUE(list.isLoaded());
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ayşegül Işık"));
    // The suggestions search the read list.
    QTest::keyClick(combo.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("kaya"));
    QApplication::processEvents();
    ASSERT_EQ(combo.completer()->completionModel()->rowCount(), 1);
    const int i = combo.findText(QStringLiteral("Ali Kaya"));
    combo.setCurrentIndex(i);
    emit combo.activated(i);
    EXPECT_EQ(malik->value(QStringLiteral("KISI_ID")).toInt(), 1);
}

// A person list's drop-down and completer lay out by one measured row, however long the list.
TEST_F(GuiFixture, LookupListsLayOutWithUniformRows)
{
    DbLookupCombo combo(malik.get(), QStringLiteral("KISI_ID"), kisi.get(), QStringLiteral("KISI_ID"), QStringLiteral("AD"));
    auto* dropDown = qobject_cast<QListView*>(combo.view());
    ASSERT_NE(dropDown, nullptr);
    // With uniform item sizes the view measures one row and uses it for all rows.
    EXPECT_TRUE(dropDown->uniformItemSizes());
    ASSERT_NE(combo.completer(), nullptr);
    auto* popup = qobject_cast<QListView*>(combo.completer()->popup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->uniformItemSizes());
}

TEST_F(GuiFixture, RecordViewDialogRoundTrip)
{
    const RecordViewSpec* layout = recordViewSpec(QStringLiteral("Kişi Bilgileri Girişi"));
    ASSERT_NE(layout, nullptr);
    // The person dialog is not modal and is laid out horizontally.
    EXPECT_FALSE(layout->modal);
    EXPECT_TRUE(layout->horizontal);
    {
        RecordViewDialog dlg(kisi.get(), *layout);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kişi Bilgileri Girişi"));
        // Building the dialog starts an insert with empty editors; the inner scope destroys the
        // dialog before the Browse check below.
        EXPECT_EQ(kisi->state(), DatasetState::Insert);
        auto* ad = qobject_cast<QLineEdit*>(dlg.editorFor(QStringLiteral("AD")));
        ASSERT_NE(ad, nullptr);
        EXPECT_TRUE(ad->text().isEmpty());
        typeText(ad, QStringLiteral("İbrahim"));
        typeText(qobject_cast<QLineEdit*>(dlg.editorFor(QStringLiteral("TC_KIMLIK_NO"))), QStringLiteral("10000000146"));
        // accept posts the new row, so once the dialog is gone the dataset is back in Browse and
        // the row is in the table.
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(kisi->state(), DatasetState::Browse);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT AD FROM KISI WHERE TC_KIMLIK_NO = '10000000146'")).toString(),
              QStringLiteral("İbrahim"));
    // Opened and closed untouched: nothing is stored.
    {
        RecordViewDialog dlg(kisi.get(), *layout);
        // Rejecting cancels the insert the dialog started, so the count stays at two seeded rows
        // plus İbrahim, 3.
        dlg.reject();
    }
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI")).toInt(), 3);
    EXPECT_EQ(kisi->recordCount(), 3);
}

TEST_F(GuiFixture, RefusedPostKeepsTheDialogOpen)
{
    const RecordViewSpec* layout = recordViewSpec(QStringLiteral("Pay Aranı Girişi"));
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->modal);
    int refusals = 1;
    // refusals starts at 1: the first post sees 1 and is refused, the second sees 0 and proceeds.
    pay->beforePost.add([&](Dataset&) { return refusals-- > 0 ? PostAnswer::Refuse : PostAnswer::Proceed; });
    RecordViewDialog dlg(pay.get(), *layout);
    dlg.show();
    typeText(dlg.editorFor(QStringLiteral("ADI")), QStringLiteral("1/4"));
    dlg.accept();
    // A refused post keeps the dialog on screen and the dataset in Insert, so a second accept can
    // store the row.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(pay->state(), DatasetState::Insert);
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_PAY WHERE ADI = '1/4'")).toInt(), 1);
}

TEST_F(GuiFixture, EveryEntryDialogIsDescribed)
{
    for (const char* caption : {"Kişi Bilgileri Girişi", "Pay Aranı Girişi", "Nitelik Girişi", "Yakınlık Derecesi",
                                "Birim Metrekare Değeri", "Belge Çeşidi", "Serh Bilgisi", "Hak ve Mükellefiyet Bilgisi"})
        EXPECT_NE(recordViewSpec(QString::fromUtf8(caption)), nullptr) << caption;
    // Also checks two fields of specs: Serh Bilgisi has startNew false, and the second field of
    // Nitelik Girişi is labelled 'Birim Değer'.
    EXPECT_FALSE(recordViewSpec(QStringLiteral("Serh Bilgisi"))->startNew);
    EXPECT_EQ(recordViewSpec(QStringLiteral("Nitelik Girişi"))->fields[1].label, QStringLiteral("Birim Değer"));
}

TEST_F(GuiFixture, EnterMovesToTheNextField)
{
    const RecordViewSpec* layout = recordViewSpec(QStringLiteral("Kişi Bilgileri Girişi"));
    RecordViewDialog dlg(kisi.get(), *layout);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QWidget* first = dlg.editorFor(QStringLiteral("TC_KIMLIK_NO"));
    first->setFocus();
    QApplication::processEvents();
    // Without keyboard focus the Return press would prove nothing, so the test is skipped where
    // the window system gives none.
    if (QApplication::focusWidget() != first)
        GTEST_SKIP() << "no keyboard focus on this platform";
    // Return in TC_KIMLIK_NO moves focus to AD, the next field, and does not close the dialog.
    pressKey(first, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dlg.editorFor(QStringLiteral("AD")));
    dlg.reject();
}

} // namespace

TEST_F(GuiFixture, GridDropsACancelledNewRowAndComboFollowsItsList)
{
    DatasetGrid grid(malik.get());
    malik->last();
    // Appending after the last row moves the grid to the new row 2; cancel then drops it, so
    // neither the table nor the dataset ever holds a third row.
    ASSERT_TRUE(malik->append());
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
    malik->cancel();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt(), 2);
    EXPECT_EQ(malik->recordCount(), 2);

    // A person added to the pick list can be chosen at once; a key missing from it shows empty.
    DbLookupCombo combo(malik.get(), QStringLiteral("KISI_ID"), kisi.get(), QStringLiteral("KISI_ID"), QStringLiteral("AD"));
    // A person posted after the combo was built is in its list at once; i is above 0 because index
    // 0 is the entry ahead of the people.
    kisi->append();
    kisi->setValue(QStringLiteral("AD"), QStringLiteral("Ömer"));
    kisi->post();
    const int i = combo.findText(QStringLiteral("Ömer"));
    ASSERT_GT(i, 0);
    combo.setCurrentIndex(i);
    emit combo.activated(i);
    EXPECT_EQ(malik->value(QStringLiteral("KISI_ID")).toInt(), kisi->value(QStringLiteral("KISI_ID")).toInt());
    // No KISI row has KISI_ID 999, so the combo falls back to index 0.
    malik->setValue(QStringLiteral("KISI_ID"), 999);
    EXPECT_EQ(combo.currentIndex(), 0);
}
