// The grid export of a screen's grid: what the view shows (visible columns in view order, the
// current sort and filter, every row of a lazily filled model) through the save dialog.
#include "gui/GridExportService.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "gui/DatasetGrid.h"

#include <QFile>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orv::gui::GridExportService;
using orv::grid::ExportFormat;

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file fails the content checks and
// does not throw.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hands out its rows ten at a time, as a model over a large query does.
class LazyModel : public QAbstractTableModel {
public:
    // Only the top level has rows, and only as many as fetchMore has loaded, starting from 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_loaded; }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Row r shows r + 1, so the last of 25 rows shows 25.
        return role == Qt::DisplayRole ? QVariant(index.row() + 1) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QStringLiteral("No")) : QVariant();
    }
    // More rows exist until all 25 are loaded.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_loaded < 25; }
    void fetchMore(const QModelIndex&) override
    {
        // Loads 10, 10, then 5: on the third call n = min(10, 25 - 20) = 5, which inserts rows 20
        // to 24.
        const int n = std::min(10, 25 - m_loaded);
        beginInsertRows({}, m_loaded, m_loaded + n - 1);
        m_loaded += n;
        endInsertRows();
    }

private:
    int m_loaded = 0;
};

// Members are built in declaration order, so the model and proxy exist before the view is pointed
// at them.
struct ParcelGrid {
    QStandardItemModel model{0, 4};
    QSortFilterProxyModel proxy;
    QTableView view;

    ParcelGrid()
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Ada"), QStringLiteral("Parsel"), QStringLiteral("Pafta"),
                                         QStringLiteral("Gizli")});
        // '0012' checks that leading zeros survive as text, and 'İ;1' checks a non-ASCII letter
        // and a semicolon inside a value.
        const QList<QVariantList> rows = {{101, 5, QStringLiteral("G19-C-12"), QStringLiteral("x")},
                                          {101, 6, QStringLiteral("0012"), QStringLiteral("y")},
                                          {102, 1, QStringLiteral("İ;1"), QStringLiteral("z")}};
        for (const QVariantList& r : rows) {
            QList<QStandardItem*> items;
            for (const QVariant& v : r) {
                auto* item = new QStandardItem;
                item->setData(v, Qt::DisplayRole);
                items << item;
            }
            model.appendRow(items);
        }
        proxy.setSourceModel(&model);
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        // The user moved "Pafta" to the front, hid "Gizli" and sorted by parcel descending.
        view.horizontalHeader()->moveSection(2, 0);
        view.setColumnHidden(3, true);
        view.sortByColumn(1, Qt::DescendingOrder);
    }
};

} // namespace

TEST(GridExportService, WritesVisibleColumnsInViewOrderAndRowsInViewOrder)
{
    ParcelGrid grid;
    orv::RecordingMessenger messenger;
    GridExportService service(&grid.view, QStringLiteral("Parsel Listesi"), messenger);
    QTemporaryDir dir;
    // The path has no extension, so the SYLK format adds .slk.
    const auto r = service.exportTo(dir.filePath(QStringLiteral("liste")), ExportFormat::Sylk);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.path, dir.filePath(QStringLiteral("liste.slk")));
    // A header row from the view's titles, then each row in sorted order with one cell per visible
    // column; text is quoted and numbers are not, the semicolon in 'İ;1' is doubled, and every
    // line ends in CR LF.
    EXPECT_EQ(readAll(r.path), QByteArray("ID;PCALCOOO32\r\n"
                                          "C;Y1;X1;K\"Pafta\"\r\nC;Y1;X2;K\"Ada\"\r\nC;Y1;X3;K\"Parsel\"\r\n"
                                          "C;Y2;X1;K\"0012\"\r\nC;Y2;X2;K101\r\nC;Y2;X3;K6\r\n"
                                          "C;Y3;X1;K\"G19-C-12\"\r\nC;Y3;X2;K101\r\nC;Y3;X3;K5\r\n"
                                          "C;Y4;X1;K\"İ;;1\"\r\nC;Y4;X2;K102\r\nC;Y4;X3;K1\r\n"
                                          "E\r\n"));
}

TEST(GridExportService, FollowsTheFilter)
{
    ParcelGrid grid;
    // Filtering source column 0 (Ada) on 102 keeps one row; value(0, 0) is 'İ;1' because gridOf's
    // column 0 is the first column in view order, Pafta.
    grid.proxy.setFilterKeyColumn(0);
    grid.proxy.setFilterFixedString(QStringLiteral("102"));
    const auto source = GridExportService::gridOf(&grid.view, QString());
    ASSERT_EQ(source->rowCount(), 1);
    EXPECT_EQ(source->value(0, 0).toString(), QStringLiteral("İ;1"));
}

TEST(GridExportService, FetchesEveryRowOfALazyModel)
{
    LazyModel model;
    QTableView view;
    view.setModel(&model);
    // gridOf gets all 25 rows even though the model hands them out ten at a time.
    const auto source = GridExportService::gridOf(&view, QString());
    EXPECT_EQ(source->rowCount(), 25);
    EXPECT_EQ(source->value(24, 0).toInt(), 25);
}

TEST(GridExportService, DialogChoosesNameAndFormat)
{
    // excel picks exportExcel or exportHtml, typed is the name given to the dialog (empty means
    // cancelled), filter is the chosen filter, and starts is the expected start of the file.
    struct Case {
        bool excel;
        QString typed;
        QString filter;
        QString written; // relative; empty: nothing written
        QByteArray starts;
    };
    // Taken together: a name with no extension gets the filter's extension; a typed .slk or .csv
    // wins over the filter; an .html name keeps its own case, while HTML adds .html to any other
    // extension; an empty name writes nothing.
    const Case cases[] = {
        {true, QStringLiteral("liste"), QStringLiteral("SYLK (*.slk)"), QStringLiteral("liste.slk"), "ID;PCALCOOO32"},
        {true, QStringLiteral("liste.slk"), QStringLiteral("SYLK (*.slk)"), QStringLiteral("liste.slk"), "ID;PCALCOOO32"},
        {true, QStringLiteral("liste"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"), QStringLiteral("liste.xlsx"), "PK"},
        {true, QStringLiteral("liste.csv"), QStringLiteral("SYLK (*.slk)"), QStringLiteral("liste.csv"), "\xEF\xBB\xBF"},
        {true, QStringLiteral("liste"), QStringLiteral("CSV (*.csv)"), QStringLiteral("liste.csv"), "\xEF\xBB\xBF"},
        {false, QStringLiteral("liste.HTML"), QStringLiteral("HTML (*.html)"), QStringLiteral("liste.HTML"), "<!DOCTYPE html>"},
        {false, QStringLiteral("liste.slk"), QStringLiteral("HTML (*.html)"), QStringLiteral("liste.slk.html"), "<!DOCTYPE html>"},
        {true, QString(), QStringLiteral("SYLK (*.slk)"), QString(), ""},
    };
    for (const Case& c : cases) {
        ParcelGrid grid;
        orv::RecordingMessenger messenger;
        QTemporaryDir dir;
        GridExportService service(&grid.view, QStringLiteral("Parsel Listesi"), messenger);
        QString askedTitle;
        QStringList askedFilters;
        // The stub stands in for the file dialog: it records the title and filters asked for and
        // returns a path in the temporary directory, or an empty path for a cancelled case.
        service.setSaveDialog([&](QWidget*, const QString& title, const QString&, const QStringList& filters) {
            askedTitle = title;
            askedFilters = filters;
            return GridExportService::SaveChoice{c.typed.isEmpty() ? QString() : dir.filePath(c.typed), c.filter};
        });
        const QString written = c.excel ? service.exportExcel() : service.exportHtml();
        if (c.excel) {
            EXPECT_EQ(askedTitle, QStringLiteral("Excel Kaydet"));
            EXPECT_EQ(askedFilters, GridExportService::excelFilters());
            EXPECT_EQ(askedFilters.value(0), QStringLiteral("SYLK (*.slk)"));
        } else {
            EXPECT_EQ(askedTitle, QStringLiteral("HTML Kaydet"));
        }
        // A cancelled dialog returns an empty path and leaves the directory empty.
        if (c.written.isEmpty()) {
            EXPECT_TRUE(written.isEmpty());
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
            continue;
        }
        EXPECT_EQ(written, dir.filePath(c.written)) << c.typed.toStdString();
        EXPECT_TRUE(readAll(written).startsWith(c.starts)) << c.typed.toStdString();
        // A good write reports nothing through the messenger.
        EXPECT_TRUE(messenger.entries().empty());
    }
}

TEST(GridExportService, WriteFailureIsReported)
{
    ParcelGrid grid;
    orv::RecordingMessenger messenger;
    GridExportService service(&grid.view, QString(), messenger);
    service.setSaveDialog([](QWidget*, const QString&, const QString&, const QStringList&) {
        // The folder does not exist, so the write fails: exportExcel returns an empty path and
        // exactly one error, starting "Dosya yazılamadı", is reported.
        return GridExportService::SaveChoice{QStringLiteral("/nonexistent-folder/liste"), QStringLiteral("SYLK (*.slk)")};
    });
    EXPECT_TRUE(service.exportExcel().isEmpty());
    ASSERT_EQ(messenger.texts(orv::RecordingMessenger::Kind::Error).size(), 1);
    EXPECT_TRUE(messenger.texts().front().startsWith(QStringLiteral("Dosya yazılamadı")));
}

// A grid on a dataset shows formatted texts; the file gets the typed values behind them.
TEST(GridExportService, DatasetGridKeepsTypes)
{
    QTemporaryDir dir;
    orv::db::Connection db(dir.filePath(QStringLiteral("p.tkdb")), orv::db::Connection::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADA INTEGER, m VARCHAR(4), YUZOLCUM DOUBLE, "
        "TARIH DATETIME, KURU LOGICAL);"
        "INSERT INTO T (ADA, m, YUZOLCUM, TARIH, KURU) VALUES (101, '0005', 1250.5, '2004-03-05', 1);"));
    orv::db::Dataset ds(db, QStringLiteral("T"));
    ds.setTableName(QStringLiteral("T"));
    ds.open();
    orv::gui::DatasetGrid grid(&ds);
    // The expected file shows ADA and YUZOLCUM as unquoted numbers (1250.5 with a dot), the
    // VARCHAR '0005' quoted with its zeros, the date as 05/03/2004 and the logical as "Evet".
    grid.setColumns({{QStringLiteral("ADA"), QStringLiteral("Ada")}, {QStringLiteral("m"), QStringLiteral("m")},
                     {QStringLiteral("YUZOLCUM"), QStringLiteral("Yüzölçüm")}, {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                     {QStringLiteral("KURU"), QStringLiteral("Kuru")}});
    orv::RecordingMessenger messenger;
    GridExportService service(grid.view(), QStringLiteral("T"), messenger);
    const auto r = service.exportTo(dir.filePath(QStringLiteral("t.slk")), ExportFormat::Sylk);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readAll(r.path), QByteArray("ID;PCALCOOO32\r\n"
                                          "C;Y1;X1;K\"Ada\"\r\nC;Y1;X2;K\"m\"\r\nC;Y1;X3;K\"Yüzölçüm\"\r\n"
                                          "C;Y1;X4;K\"Tarih\"\r\nC;Y1;X5;K\"Kuru\"\r\n"
                                          "C;Y2;X1;K101\r\nC;Y2;X2;K\"0005\"\r\nC;Y2;X3;K1250.5\r\n"
                                          "C;Y2;X4;K\"05/03/2004\"\r\nC;Y2;X5;K\"Evet\"\r\n"
                                          "E\r\n"));
}
