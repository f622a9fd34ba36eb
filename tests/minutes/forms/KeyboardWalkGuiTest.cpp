// A clerk's day on the minutes screens without the mouse: the keys work the first time from where
// the focus is, and after each key the test checks what is stored and where the focus went.
#include "app/forms/UnitMain.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/DbWidgets.h"
#include "minutes/forms/UnitTutanakDY.h"
#include "minutes/forms/UnitTutanakPage.h"
#include "support/ProgramReports.h"
#include "support/ProgramScreens.h"
#include "support/TemplateProject.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Three parcels, constants in place, and two namesakes told apart by father and identity number.
struct WalkProject : test::TemplateProject {
    WalkProject()
        : TemplateProject(QStringLiteral("yuruyus.tkdb"), QStringLiteral(
                "DELETE FROM KAD_TEK; DELETE FROM MUHTAR; DELETE FROM BILIRKISI; DELETE FROM PARSEL; DELETE FROM MALIK;"
                "INSERT INTO KISI (KISI_ID, AD, SOYAD, BABAAD, CINSIYET, TC_KIMLIK_NO) VALUES"
                " (501, 'Ali', 'Yılmaz', 'Hasan', 'ERKEK', NULL),"
                " (601, 'Kemal', 'ASLANTÜRK', 'Ahmet', 'ERKEK', '10000000146'),"
                " (602, 'Kemal', 'ASLANTÜRK', 'Mehmet', 'ERKEK', '20000000292');"
                "INSERT INTO KAD_TEK (KISI_ID) VALUES (501);"
                "INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM) VALUES (1, 101, 1, 1000), (2, 101, 2, 20), (3, 101, 3, 30);"),
                Rules::Attached)
    {
    }
    QVariant scalar(const QString& sql) { return dm.Conn().scalar(sql); }
};

// The main window with the program's screens, shown and active as after start-up.
struct Program {
    app::ScreenRegistry screens = test::programScreens();
    reports::ReportRegistry layouts = test::programReports();
    app::TForm1 form;
    explicit Program(test::TemplateProject& p) : form(p.ctx, screens, layouts)
    {
        form.setWindowState(Qt::WindowNoState);
        form.resize(1280, 800);
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }
    ~Program()
    {
        for (QMdiSubWindow* w : form.mdiArea()->subWindowList())
            w->close();
        QApplication::processEvents();
    }
    template <class T>
    T* active() const
    {
        QMdiSubWindow* sub = form.mdiArea()->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
};

// Where a key the user presses goes: an open suggestion list first (it holds the keyboard), else
// the focused widget, else the active window.
QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* f = QApplication::focusWidget())
        return f;
    return QApplication::activeWindow();
}

void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), mods);
    QApplication::processEvents();
}

void type(const QString& text)
{
    for (QChar c : text) {
        QWidget* target = keyTarget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
        QApplication::processEvents();
    }
}

bool focusInside(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && w && (f == w || w->isAncestorOf(f));
}

} // namespace

TEST(KeyboardWalk, F11ToDetailsAndBackStoresWhatWasKeyed)
{
    WalkProject p;
    Program prog(p);

    // F11 opens the minutes screen with the focus in the block field.
    press(Qt::Key_F11);
    auto* page = prog.active<minutes::TFrmTutanakPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->adaEdit());
    EXPECT_EQ(page->aktifParsel()->text(), QStringLiteral("101 / 1"));

    // Ctrl+Page Down: the next parcel, focus where it was.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(page->aktifParsel()->text(), QStringLiteral("101 / 2"));
    EXPECT_EQ(QApplication::focusWidget(), page->adaEdit());

    // F9, then Tab to the area and type it.
    press(Qt::Key_F9);
    EXPECT_EQ(page->tabs()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), page->adaEdit());
    const std::vector<QWidget*>& order = page->entryOrder();
    auto yuz = std::find_if(order.begin(), order.end(), [](QWidget* w) {
        auto* e = qobject_cast<gui::DbLineEdit*>(w);
        return e && e->link().field() == QLatin1String("YUZOLCUM");
    });
    ASSERT_NE(yuz, order.end());
    for (int i = 0; i < 10 && QApplication::focusWidget() != *yuz; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), *yuz);
    QTest::keyClick(*yuz, Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("1234,5"));
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), *yuz);
    EXPECT_DOUBLE_EQ(p.dm.Parsel().value(QStringLiteral("YUZOLCUM")).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(p.scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ID = 2")).toDouble(), 20.0);

    // F3: the users tab; the parcel's edit is stored on the way.
    press(Qt::Key_F3);
    EXPECT_EQ(page->tabs()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), page->malikGrid()->view());
    EXPECT_DOUBLE_EQ(p.scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ID = 2")).toDouble(), 1234.5);

    // Insert: a new user row, the cursor in its first column.
    press(Qt::Key_Insert);
    EXPECT_EQ(p.dm.Malik().state(), db::DatasetState::Insert);
    EXPECT_EQ(page->malikGrid()->view()->currentIndex().column(), 0);
    EXPECT_TRUE(focusInside(page->malikGrid()));

    // Typing a name opens the lookup under the cell; Down and Enter take the second namesake.
    type(QStringLiteral("kemal"));
    QWidget* cell = QApplication::focusWidget();
    auto* editor = qobject_cast<QComboBox*>(cell);
    if (!editor && cell)
        editor = qobject_cast<QComboBox*>(cell->parentWidget());
    ASSERT_NE(editor, nullptr);
    QAbstractItemView* popup = editor->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->model()->rowCount(), 2);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    press(Qt::Key_Return); // leaves the cell
    EXPECT_EQ(p.dm.Malik().value(QStringLiteral("KISI_ID")).toInt(), 602);
    EXPECT_TRUE(focusInside(page->malikGrid()));

    // F2 stores the row; the focus stays in the grid.
    press(Qt::Key_F2);
    EXPECT_EQ(p.dm.Malik().state(), db::DatasetState::Browse);
    EXPECT_EQ(p.scalar(QStringLiteral("SELECT KISI_ID FROM MALIK WHERE PARSEL_ID = 2")).toInt(), 602);
    EXPECT_TRUE(focusInside(page->malikGrid()));

    // F4 the first time: the details of parcel 101/2, with the focus in them.
    press(Qt::Key_F4);
    auto* details = prog.active<minutes::TFrmTutanakDY>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->aktifParsel()->text(), QStringLiteral("101 / 2"));
    EXPECT_TRUE(focusInside(details));

    // Esc with nothing pending goes back to the minutes screen, focus where it was left.
    press(Qt::Key_Escape);
    EXPECT_EQ(prog.active<minutes::TFrmTutanakPage>(), page);
    EXPECT_TRUE(focusInside(page->malikGrid()));
    EXPECT_EQ(p.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt(), 1);

    // Ctrl+F4 closes the active window.
    press(Qt::Key_F4, Qt::ControlModifier);
    int shown = 0;
    for (QMdiSubWindow* sub : prog.form.mdiArea()->subWindowList())
        shown += sub->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 0);
}

TEST(KeyboardWalk, EscCancelsThePendingEditOfTheRow)
{
    WalkProject p;
    Program prog(p);
    press(Qt::Key_F11);
    auto* page = prog.active<minutes::TFrmTutanakPage>();
    ASSERT_NE(page, nullptr);

    // A parcel field being typed: Esc brings back the stored value.
    type(QStringLiteral("7"));
    EXPECT_TRUE(p.dm.Parsel().isEditing());
    press(Qt::Key_Escape);
    EXPECT_FALSE(p.dm.Parsel().isEditing());
    EXPECT_EQ(page->adaEdit()->text(), QStringLiteral("101"));
    EXPECT_EQ(QApplication::focusWidget(), page->adaEdit());

    // A new user row with its lookup cell open: one Esc drops the row.
    press(Qt::Key_F3);
    press(Qt::Key_Insert);
    type(QStringLiteral("ali"));
    EXPECT_EQ(p.dm.Malik().state(), db::DatasetState::Insert);
    press(Qt::Key_Escape); // closes the suggestions
    press(Qt::Key_Escape);
    EXPECT_EQ(p.dm.Malik().state(), db::DatasetState::Browse);
    EXPECT_EQ(p.dm.Malik().recordCount(), 0);
    EXPECT_TRUE(focusInside(page->malikGrid()));
    EXPECT_EQ(p.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK")).toInt(), 0);
}

TEST(KeyboardWalk, EnterOnBulSearches)
{
    WalkProject p;
    minutes::TFrmTutanakPage w(p.ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    w.araAda()->setValue(101);
    w.araParsel()->setValue(3);
    w.bulButton()->setFocus();
    QApplication::processEvents();
    press(Qt::Key_Return);
    EXPECT_EQ(w.aktifParsel()->text(), QStringLiteral("101 / 3"));
    EXPECT_EQ(w.araAda()->value(), 0);
    // Ready for the next search.
    EXPECT_EQ(QApplication::focusWidget(), w.araAda());
}

TEST(KeyboardWalk, MenusAndButtonsHaveAccessKeys)
{
    WalkProject p;
    Program prog(p);
    QStringList seen;
    for (QAction* a : prog.form.menuBar()->actions()) {
        const QKeySequence k = QKeySequence::mnemonic(a->text());
        EXPECT_FALSE(k.isEmpty()) << a->text().toStdString();
        EXPECT_FALSE(seen.contains(k.toString())) << a->text().toStdString();
        seen << k.toString();
        // Within each menu the shown entries have distinct keys too.
        QStringList inMenu;
        for (QAction* e : a->menu()->actions()) {
            if (e->isSeparator() || !e->isVisible())
                continue;
            const QKeySequence ek = QKeySequence::mnemonic(e->text());
            if (ek.isEmpty())
                continue;
            EXPECT_FALSE(inMenu.contains(ek.toString())) << e->text().toStdString();
            inMenu << ek.toString();
        }
        EXPECT_GT(inMenu.size(), 0) << a->text().toStdString();
    }

    // Alt+letter of "Hesapla" on the minutes screen presses it, from the block field.
    press(Qt::Key_F11);
    auto* page = prog.active<minutes::TFrmTutanakPage>();
    ASSERT_NE(page, nullptr);
    const QKeySequence hesapla = QKeySequence::mnemonic(page->hesaplaButton()->text());
    ASSERT_FALSE(hesapla.isEmpty());
    EXPECT_FALSE(seen.contains(hesapla.toString()))
        << "a screen's key must not hide a menu's: " << page->hesaplaButton()->text().toStdString() << " "
        << seen.join(QLatin1Char(',')).toStdString();
    int clicks = 0;
    QObject::connect(page->hesaplaButton(), &QPushButton::clicked, [&clicks] { ++clicks; });
    press(hesapla[0].key(), Qt::AltModifier);
    // A button pressed by its key shows itself pressed for a moment before it acts.
    for (int i = 0; i < 100 && clicks == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(clicks, 1);
}

TEST(PersonLookup, NamesakesShowFatherAndIdentityNumberInAListAsWideAsItsLongestEntry)
{
    WalkProject p;
    minutes::TFrmTutanakPage w(p.ctx);
    w.resize(1000, 700);
    w.show();
    QApplication::setActiveWindow(&w);
    w.tabs()->setCurrentIndex(1);
    gui::DbLookupCombo* user = w.kullanici();
    user->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(user->lineEdit(), QStringLiteral("KEMAL aslan"));
    QApplication::processEvents();
    QAbstractItemView* popup = user->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->model()->rowCount(), 2);
    const QString first = popup->model()->index(0, 0).data().toString();
    const QString second = popup->model()->index(1, 0).data().toString();
    EXPECT_EQ(first, QStringLiteral("Kemal ASLANTÜRK  ·  Baba: Ahmet  ·  TC: 10000000146"));
    EXPECT_EQ(second, QStringLiteral("Kemal ASLANTÜRK  ·  Baba: Mehmet  ·  TC: 20000000292"));
    const int longest = popup->fontMetrics().horizontalAdvance(second);
    EXPECT_GE(popup->width(), longest);
    EXPECT_LE(popup->width(), user->screen()->availableGeometry().width());

    // Typing part of the identity number finds the person too; the pick stores that person.
    QTest::keyClick(user->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(user->lineEdit(), QStringLiteral("2000000"));
    QApplication::processEvents();
    ASSERT_EQ(popup->model()->rowCount(), 1);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(p.dm.Parsel().value(QStringLiteral("KULLANICI")).toInt(), 602);
    EXPECT_TRUE(user->currentText().startsWith(QStringLiteral("Kemal ASLANTÜRK Mehmet")));
}

TEST(DeceasedMark, ShowsNoNumberAndStaysRedOnTheCurrentRow)
{
    WalkProject p;
    p.dm.Conn().execute(QStringLiteral("UPDATE KISI SET OLM_TRH = '2001-02-03' WHERE KISI_ID = 601"));
    p.dm.Conn().execute(QStringLiteral("INSERT INTO MALIK (PARSEL_ID, KISI_ID) VALUES (1, 601), (1, 501)"));
    minutes::TFrmTutanakPage w(p.ctx);
    w.resize(1000, 700);
    w.show();
    w.tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    gui::DatasetTableModel* m = w.malikGrid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    const int olu = m->columnCount() - 1;
    QTableView* view = w.malikGrid()->view();
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(m->index(r, olu).data().toString().isEmpty()) << r;
        p.dm.Malik().moveTo(r);
        QApplication::processEvents();
        const bool dead = p.dm.Malik().value(QStringLiteral("KISI_ID")).toInt() == 601;
        const QRect cell = view->visualRect(m->index(r, olu));
        const QColor middle = view->viewport()->grab(cell).toImage().pixelColor(cell.width() / 2, cell.height() / 2);
        EXPECT_EQ(middle == QColor(Qt::red), dead) << r << " " << middle.name().toStdString();
    }
}
