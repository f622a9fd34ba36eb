// The parcel list screen offscreen, on a project made from the built template.
#include "records/forms/UnitParsel.h"
#include "app/ProjectSession.h"
#include "db/DataModule.h"
#include "gui/DatasetGrid.h"
#include "gui/GridExportService.h"
#include "app/ScreenRegistry.h"
#include "records/ParcelSelect.h"
#include "support/TemplateProject.h"
#include "support/TestSupport.h"
#include "support/ProgramScreens.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// With withParcels false nothing is seeded, which gives the empty project the refusal test needs.
struct Project : test::TemplateProject {
    // Parcels: 101/5 open, 101/12 open and marked for re-examination, 102/5 locked,
    // 1015/3 open, 203/7 locked and marked.
    explicit Project(bool withParcels = true)
        : TemplateProject(QStringLiteral("parsel.tkdb"),
                          withParcels ? QStringLiteral("INSERT INTO PARSEL (ID, ADA, PARSEL, YUZOLCUM, KILITLI, INCELENECEK) VALUES "
                                                       "(1, 101, 5, 1000, 0, 0), (2, 101, 12, 2000, 0, 1), (3, 102, 5, 3000, 1, 0), "
                                                       "(4, 1015, 3, 400, NULL, NULL), (5, 203, 7, 500, 1, 1);")
                                      : QString())
    {
    }

    // The rows of the dataset, or those the screen's grid shows.
    QStringList shown(const records::TFrmParsel* screen = nullptr)
    {
        QStringList out;
        db::Dataset& p = dm.Parsel();
        // Every row of the shared dataset is walked. With a screen, rows it does not show are
        // skipped, so the two results differ by exactly the screen's own filter.
        for (int r = 0; r < p.recordCount(); ++r)
            if (!screen || screen->isRowShown(r))
                out << p.value(r, QStringLiteral("ADA")).toString() + '/' + p.value(r, QStringLiteral("PARSEL")).toString();
        return out;
    }
    // The screen the "ParselList" action opens; null when it opened none.
    records::TFrmParsel* openFromMenu()
    {
        const app::ScreenRegistry screens = test::programScreens();
        const app::ScreenOpener* opener = screens.find(QStringLiteral("ParselList"));
        if (!opener)
            return nullptr;
        // Screens of earlier tests may still wait for their deferred deletion: look only at new ones.
        const QWidgetList before = QApplication::topLevelWidgets();
        app::ScreenEnv env{ctx};
        (*opener)(env);
        // Only a TFrmParsel absent from the snapshot counts, so a screen left over from an earlier
        // test is never returned.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<records::TFrmParsel*>(top); f && !before.contains(top))
                return f;
        return nullptr;
    }
    QString current()
    {
        db::Dataset& p = dm.Parsel();
        // Reads the current row of the shared dataset, the same cursor other screens use.
        return p.value(QStringLiteral("ADA")).toString() + '/' + p.value(QStringLiteral("PARSEL")).toString();
    }
};

} // namespace

TEST(ParcelListScreen, GridColumnsAndUnlockedFilterWhileShown)
{
    Project p;
    auto* w = records::openParcelList(p.ctx);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parsel Bilgileri"));
    const auto& cols = w->grid()->model()->columns();
    QStringList titles, readOnly;
    for (const auto& c : cols) {
        titles << c.title;
        if (c.readOnly)
            readOnly << c.field;
    }
    EXPECT_EQ(titles, (QStringList{"Cilt", "Sayfa", "Ada", "Parsel", "Pafta", "Yüzölçüm", "Ha", "m", "dm", "Nitelik",
                                   "Sokak/Mevkii"}));
    // Seven of the eleven columns are read-only.
    EXPECT_EQ(readOnly, (QStringList{"CILT", "SAYFA", "Ha", "m", "dm", "NITELIKAD", "SOKAKAD"}));

    EXPECT_EQ(p.shown(w).size(), 5); // not narrowed before it is shown
    w->show();
    // Once shown, the list keeps only unlocked parcels. 1015/3 has KILITLI NULL and stays, so NULL
    // counts as unlocked, while 102/5 and 203/7 (KILITLI 1) are hidden.
    EXPECT_EQ(p.shown(w), (QStringList{"101/5", "101/12", "1015/3"}));
    EXPECT_EQ(p.dm.Parsel().recordCount(), 5); // the shared dataset keeps its rows
    w->close(); // deletes itself
    EXPECT_EQ(p.dm.Parsel().recordCount(), 5);
}

TEST(ParcelListScreen, OpenerRefusesAnEmptyProject)
{
    Project p(false);
    // There is no screen and exactly one message.
    EXPECT_EQ(records::openParcelList(p.ctx), nullptr);
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Projede kayıtlı parsel yok.")});

    const app::ScreenRegistry screens = test::programScreens();
    const app::ScreenOpener* opener = screens.find(QStringLiteral("ParselList"));
    // The action stays registered even though opening fails on this project.
    ASSERT_NE(opener, nullptr);
}

TEST(ParcelListScreen, RegisteredActionOpensTheScreen)
{
    Project p;
    records::TFrmParsel* found = p.openFromMenu();
    ASSERT_NE(found, nullptr);
    // Three rows show without an explicit show(). The filter applies only once the screen is
    // shown, so the menu path must show it.
    EXPECT_EQ(p.shown(found).size(), 3);
    EXPECT_EQ(p.dm.Parsel().recordCount(), 5);
    found->close();
    EXPECT_EQ(p.dm.Parsel().recordCount(), 5);
}

TEST(ParcelListScreen, EnterMovesToTheNextCell)
{
    Project p;
    auto* w = records::openParcelList(p.ctx);
    ASSERT_NE(w, nullptr);
    w->show();
    QTableView* view = w->grid()->view();
    const int last = view->model()->columnCount() - 1;
    view->setCurrentIndex(view->model()->index(0, 2));
    // Return moves one column right in the same row. At the last column, Enter wraps to column 0
    // of the next row.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->currentIndex().column(), 3);
    view->setCurrentIndex(view->model()->index(0, last));
    QTest::keyClick(view, Qt::Key_Enter);
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(view->currentIndex().column(), 0);
    w->close();
}

TEST(ParcelSelection, FilterAndLocateCases)
{
    struct Case {
        const char* name;
        QString ada, parsel;
        bool reexamine;
        QStringList rows;
        QString current;
        bool found;
    };
    const std::vector<Case> cases = {
        {"nothing typed: unlocked, stays on the first", "", "", false, {"101/5", "101/12", "1015/3"}, "101/5", true},
        {"re-examination only", "", "", true, {"101/12"}, "101/12", true},
        {"block only, by its start", "1015", "", false, {"101/5", "101/12", "1015/3"}, "1015/3", true},
        {"parcel only, by its start", "", "1", false, {"101/5", "101/12", "1015/3"}, "101/12", true},
        {"block and parcel together", "101", "3", false, {"101/5", "101/12", "1015/3"}, "1015/3", true},
        {"a locked parcel is not found", "102", "5", false, {"101/5", "101/12", "1015/3"}, "101/5", false},
        {"locked and marked is not found", "203", "", true, {"101/12"}, "101/12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project per case keeps one case's moveTo from leaking into the next.
        Project p;
        db::Dataset& parsel = p.dm.Parsel();
        // The filter is a predicate over dataset and row. It always requires unlocked, and with
        // reexamine true it also requires INCELENECEK set. It never removes rows from the dataset.
        const records::ParcelRowFilter filter = records::parcelListFilter(parsel, c.reexamine);
        QStringList rows;
        for (int r = 0; r < parsel.recordCount(); ++r)
            if (filter(parsel, r))
                rows << parsel.value(r, QStringLiteral("ADA")).toString() + '/' + parsel.value(r, QStringLiteral("PARSEL")).toString();
        EXPECT_EQ(rows, c.rows);
        // findParcelRow matches ADA and PARSEL by their start among rows the filter accepts, and
        // returns -1 on no match. For example, parcel "1" passes 101/5 and stops at 101/12, and
        // block "101" with parcel "3" finds 1015/3 because "1015" starts with "101".
        const int row = records::findParcelRow(parsel, c.ada, c.parsel, filter);
        EXPECT_EQ(row >= 0, c.found);
        // Not found: the list stays on its first row.
        parsel.moveTo(row >= 0 ? row : records::findParcelRow(parsel, QString(), QString(), filter));
        EXPECT_EQ(p.current(), c.current);
    }
}

TEST(ParcelListScreen, SecAndSecimiKaldirButtons)
{
    Project p;
    auto* w = records::openParcelList(p.ctx);
    ASSERT_NE(w, nullptr);
    w->show();
    // The "prepared"/"not prepared" boxes do not narrow the list.
    w->hazirlanan()->setChecked(true);
    w->parsel()->setText(QStringLiteral("12"));
    w->onSecClicked();
    EXPECT_EQ(p.shown(w), (QStringList{"101/5", "101/12", "1015/3"}));
    EXPECT_EQ(p.current(), QStringLiteral("101/12"));
    EXPECT_EQ(w->grid()->view()->currentIndex().row(), 1);
    // "Tekrar İncelenecekler" narrows the screen's own grid only.
    w->parsel()->clear();
    w->incelenecek()->setChecked(true);
    w->onSecClicked();
    EXPECT_EQ(p.shown(w), (QStringList{"101/12"}));
    EXPECT_EQ(p.dm.Parsel().recordCount(), 5);
    w->incelenecek()->setChecked(false);

    w->parsel()->setText(QStringLiteral("99"));
    w->onSecClicked();
    // 99 matches nothing and yields this single message; the two earlier searches gave none.
    EXPECT_EQ(p.messenger.texts(), QStringList{QStringLiteral("Aranan ada/parsel bulunamadı.")});

    // Removing the selection shows all five rows, the locked ones included, not just the unlocked
    // list.
    w->onSecimiKaldirClicked();
    EXPECT_EQ(p.shown(w).size(), 5);
    EXPECT_EQ(p.dm.Parsel().recordCount(), 5);
    w->close();
}

TEST(ParcelListScreen, DeletionAsksFirst)
{
    Project p;
    auto* w = records::openParcelList(p.ctx);
    ASSERT_NE(w, nullptr);
    w->show();
    // Each queued answer is returned to the confirmation question: false keeps all five parcels,
    // true deletes one.
    p.messenger.queueAnswers({false});
    w->onDeleteRequested();
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL")).toInt(), 5);
    p.messenger.queueAnswers({true});
    w->onDeleteRequested();
    EXPECT_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PARSEL")).toInt(), 4);
    w->close();
}

TEST(ParcelListScreen, ExportsTheFilteredGrid)
{
    Project p;
    auto* w = records::openParcelList(p.ctx);
    ASSERT_NE(w, nullptr);
    w->show();
    QTemporaryDir dir;
    gui::GridExportService service = w->exportService();
    service.setOpenWrittenFile(false);
    QString title;
    // The save dialog is replaced by a lambda that records its title and returns a path without
    // extension plus the first filter. The written file still ends in .html, so the service adds
    // the extension.
    service.setSaveDialog([&](QWidget*, const QString& t, const QString&, const QStringList& filters) {
        title = t;
        return gui::GridExportService::SaveChoice{dir.filePath(QStringLiteral("parseller")), filters.value(0)};
    });
    const QString html = service.exportHtml();
    EXPECT_EQ(title, QStringLiteral("HTML Kaydet"));
    ASSERT_TRUE(html.endsWith(QStringLiteral(".html"))) << html.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Sokak/Mevkii")));
    EXPECT_TRUE(text.contains(QStringLiteral("1015")));
    EXPECT_FALSE(text.contains(QStringLiteral("203"))); // locked parcels are not on the list

    // The Excel export uses the same dialog under its own title and returns the path it wrote.
    const QString slk = service.exportExcel();
    EXPECT_EQ(title, QStringLiteral("Excel Kaydet"));
    EXPECT_TRUE(QFile::exists(slk)) << slk.toStdString();
    w->close();
}

TEST(ParcelListScreen, EditingAParcelKeepsTheListNarrowed)
{
    Project p;
    auto* w = records::openParcelList(p.ctx);
    ASSERT_NE(w, nullptr);
    w->show();
    db::Dataset& parsel = p.dm.Parsel();
    ASSERT_TRUE(parsel.locate(QStringLiteral("ID"), 4));
    // After the post the table is reopened. The screen must apply its narrowing again and keep the
    // cursor on the edited 1015/3.
    parsel.setValue(QStringLiteral("YUZOLCUM"), 12345.678);
    EXPECT_EQ(parsel.post(), db::PostResult::Posted);
    // The reopened table (the rules reopen it after a post) is still the unlocked list.
    EXPECT_EQ(p.shown(w), (QStringList{"101/5", "101/12", "1015/3"}));
    EXPECT_EQ(p.current(), QStringLiteral("1015/3"));
    EXPECT_DOUBLE_EQ(p.dm.Conn().scalar(QStringLiteral("SELECT YUZOLCUM FROM PARSEL WHERE ID = 4")).toDouble(),
                     12345.678);
    w->close();
}

TEST(ParcelListScreen, OpeningTheListLeavesTheOtherScreensParcelAndRows)
{
    // Another screen (the minutes screen) stands on the locked parcel 102/5.
    Project p;
    db::Dataset& parsel = p.dm.Parsel();
    ASSERT_TRUE(parsel.locate(QStringLiteral("ID"), 3));
    // Opening through the menu must leave the shared cursor on 102/5, even though the list hides
    // that row, and must keep all five rows in the dataset in ID order.
    records::TFrmParsel* list = p.openFromMenu();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(p.current(), QStringLiteral("102/5"));
    EXPECT_EQ(parsel.recordCount(), 5);
    EXPECT_EQ(p.shown(), (QStringList{"101/5", "101/12", "102/5", "1015/3", "203/7"}));
    EXPECT_EQ(p.shown(list), (QStringList{"101/5", "101/12", "1015/3"}));
    // Even after the selection is removed and the screen closes, the shared cursor stays where the
    // other screen put it.
    list->onSecimiKaldirClicked();
    list->close();
    EXPECT_EQ(p.current(), QStringLiteral("102/5"));
}
