/*
 * Turns a list screen's item view into a grid source and writes it in a chosen format. run asks
 * the replaceable save dialog for a name, then takes the format from the chosen filter, or from a
 * typed extension that one of the offered filters carries. It calls exportTo under a wait cursor,
 * reports a failure through the messenger, and hands the written file to the desktop unless that
 * is switched off. gridOf keeps the visible columns in visual order, reads the value role of the
 * model under any proxies, and for a table view skips hidden rows.
 */
#include "gui/GridExportService.h"

#include "gui/DatasetTableModel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

namespace orv::gui {
namespace {

using grid::ExportFormat;

// The rows of a grid that its view shows: a row the view hides (a screen's narrowing) is not
// exported.
class ShownRowsSource : public grid::GridSource {
public:
    // Shown rows are fixed when the source is built. For example, model rows 0..4 with rows 1 and
    // 3 hidden give m_rows {0,2,4} and rowCount 3, and value(1, c) reads model row 2.
    ShownRowsSource(std::unique_ptr<grid::GridSource> all, const QTableView& view) : m_all(std::move(all))
    {
        const int rows = m_all->rowCount();
        m_rows.reserve(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            if (!view.isRowHidden(row))
                m_rows.push_back(row);
    }
    QString caption() const override { return m_all->caption(); }
    int columnCount() const override { return m_all->columnCount(); }
    grid::GridColumn column(int index) const override { return m_all->column(index); }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, int column) const override { return m_all->value(m_rows.at(static_cast<size_t>(row)), column); }

private:
    std::unique_ptr<grid::GridSource> m_all;
    std::vector<int> m_rows;
};

GridExportService::SaveChoice askWithFileDialog(QWidget* parent, const QString& title, const QString& directory,
                                                const QStringList& filters)
{
    GridExportService::SaveChoice choice;
    // The first filter is preselected, and the dialog writes the filter the user ends on back into
    // selected.
    QString selected = filters.value(0);
    choice.fileName = QFileDialog::getSaveFileName(parent, title, directory, filters.join(QStringLiteral(";;")), &selected);
    choice.selectedFilter = selected;
    return choice;
}

// The format a filter offers, from the pattern in it ("SYLK (*.slk)").
std::optional<ExportFormat> formatOfFilter(const QString& filter)
{
    // For "SYLK (*.slk)" the star is at index 6, mid gives ".slk)", and the chop leaves ".slk". A
    // filter without "*." offers no format.
    const qsizetype star = filter.lastIndexOf(QStringLiteral("*."));
    if (star < 0)
        return std::nullopt;
    QString pattern = filter.mid(star + 1);
    pattern.chop(pattern.endsWith(QLatin1Char(')')) ? 1 : 0);
    return grid::formatFromFileName(pattern.trimmed());
}

} // namespace

GridExportService::GridExportService(QAbstractItemView* view, QString caption, Messenger& messenger)
    : m_view(view), m_caption(std::move(caption)), m_messenger(messenger), m_dialog(askWithFileDialog)
{
    // On the offscreen platform nothing is opened by default; setOpenWrittenFile can change this
    // afterwards.
    m_openWrittenFile = QGuiApplication::platformName() != QLatin1String("offscreen");
}

QStringList GridExportService::excelFilters()
{
    return {QStringLiteral("SYLK (*.slk)"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)"), QStringLiteral("CSV (*.csv)")};
}

QStringList GridExportService::htmlFilters()
{
    return {QStringLiteral("HTML (*.html)")};
}

std::unique_ptr<grid::GridSource> GridExportService::gridOf(QAbstractItemView* view, const QString& caption)
{
    // A null view or model leaves the columns empty and passes them on as they are. Only a header
    // whose every section is hidden takes the early empty return.
    QAbstractItemModel* model = view ? view->model() : nullptr;
    std::vector<int> columns;
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    if (model && header) {
        // Walking visual positions keeps the order the user dragged columns into: a column moved
        // to the front comes first.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && !header->isSectionHidden(logical))
                columns.push_back(logical);
        }
        // A view whose every column is hidden exports nothing rather than everything.
        if (columns.empty())
            return std::make_unique<grid::GridTable>(caption, std::vector<grid::GridColumn>{});
    }
    // A dataset grid shows formatted texts; its raw values keep numbers, dates and flags typed.
    int valueRole = grid::kExportValueRole;
    QAbstractItemModel* base = model;
    // Unwraps any chain of proxies only to learn the base model's type. Values are still read
    // through the outer model, so its sort and filter order holds.
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(base))
        base = proxy->sourceModel();
    if (qobject_cast<DatasetTableModel*>(base))
        valueRole = DatasetTableModel::ValueRole;
    auto all = std::make_unique<grid::ModelGridSource>(model, caption, std::move(columns), valueRole);
    // Only a table view gets hidden-row filtering; any other view gets the unwrapped source.
    if (auto* table = qobject_cast<QTableView*>(view))
        return std::make_unique<ShownRowsSource>(std::move(all), *table);
    return all;
}

grid::ExportResult GridExportService::exportTo(const QString& fileName, grid::ExportFormat format) const
{
    const QString path = grid::withExtension(fileName, format);
    const auto grid = gridOf(m_view, m_caption);
    return grid::writeGrid(*grid, path, format);
}

QString GridExportService::exportExcel()
{
    return run(QStringLiteral("Excel Kaydet"), excelFilters(), ExportFormat::Sylk);
}

QString GridExportService::exportHtml()
{
    return run(QStringLiteral("HTML Kaydet"), htmlFilters(), ExportFormat::Html);
}

QString GridExportService::run(const QString& title, const QStringList& filters, grid::ExportFormat fallback)
{
    // A suggested name is joined to the start folder, e.g. home "/home/u" with "Liste.slk" gives
    // "/home/u/Liste.slk".
    QString start = m_directory.isEmpty() ? QDir::homePath() : m_directory;
    if (!m_suggestedName.isEmpty())
        start = QDir(start).filePath(m_suggestedName);
    const SaveChoice choice = m_dialog(m_view ? m_view->window() : nullptr, title, start, filters);
    // A cancelled dialog, or a name of only spaces, writes and reports nothing.
    if (choice.fileName.trimmed().isEmpty())
        return {};

    // A name typed with one of the offered extensions chooses that format; otherwise the filter does.
    ExportFormat format = formatOfFilter(choice.selectedFilter).value_or(fallback);
    // If the filter is CSV but the name typed is "rapor.xlsx", the workbook filter carries that
    // extension, so xlsx wins. An extension that no offered filter carries keeps the filter's
    // format.
    if (const auto typed = grid::formatFromFileName(choice.fileName)) {
        for (const QString& f : filters)
            if (formatOfFilter(f) == typed)
                format = *typed;
    }

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const grid::ExportResult result = exportTo(choice.fileName, format);
    // The cursor is restored before any error message, so the message shows with the normal
    // cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!result.ok) {
        m_messenger.error(result.error);
        return {};
    }
    // Opens result.path, which has the format's extension added, not the name as typed.
    if (m_openWrittenFile)
        QDesktopServices::openUrl(QUrl::fromLocalFile(result.path));
    return result.path;
}

} // namespace orv::gui
