// The Excel workbook writer, over libxlsxwriter. The workbook is built in a file beside the target
// and moved over it only when complete, so a failed export never leaves half a workbook behind.
#include "grid/GridCell.h"
#include "grid/GridExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>

namespace orv::grid {
namespace {

// Sheet names: at most 31 characters, none of []:*?/\ .
QString sheetName(const QString& caption)
{
    QString name;
    for (QChar ch : caption)
        if (!QStringLiteral("[]:*?/\\").contains(ch) && ch.unicode() >= 0x20)
            name += ch;
    name = name.trimmed().left(31).trimmed();
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name.remove(QLatin1Char('\''));
    return name.isEmpty() ? QStringLiteral("Liste") : name;
}

// Excel refuses longer cell texts.
QByteArray cellText(const QString& text)
{
    return text.left(32767).toUtf8();
}

} // namespace

ExportResult writeXlsx(const GridSource& grid, const QString& path)
{
    ExportResult result;
    result.path = path;
    const QString partPath = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(partPath);
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go straight to disk: a village's lists stay small in memory
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* workbook = workbook_new_opt(partName.constData(), &options);
    if (!workbook) {
        result.error = QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(path).absoluteFilePath());
        return result;
    }
    const QByteArray sheet = sheetName(grid.caption()).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.constData());

    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm");
    lxw_format* wrap = workbook_add_format(workbook);
    format_set_text_wrap(wrap);
    // Texts are stored as texts, so "0005" keeps its zeros; the text format keeps them so when edited.
    lxw_format* textFormat = workbook_add_format(workbook);
    format_set_num_format(textFormat, "@");

    const int cols = grid.columnCount();
    const int rows = grid.rowCount();
    std::vector<ColumnType> types(cols);
    for (int c = 0; c < cols; ++c) {
        const GridColumn col = grid.column(c);
        types[c] = col.type;
        // Widths from the titles and the first rows; enough for a readable sheet.
        qsizetype width = std::max<qsizetype>(col.title.size(), col.type == ColumnType::Date ? 10 : 6);
        for (int r = 0; r < std::min(rows, 200); ++r)
            width = std::max<qsizetype>(width, grid.value(r, c).toString().size());
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             static_cast<double>(std::min<qsizetype>(width, 50)) + 2, nullptr);
    }

    lxw_error err = LXW_NO_ERROR;
    for (int c = 0; c < cols && !err; ++c)
        err = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), cellText(grid.column(c).title).constData(), bold);
    for (int r = 0; r < rows && !err; ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int c = 0; c < cols && !err; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const GridCell cell = GridCell::of(grid.value(r, c), types[c]);
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                break;
            case GridCell::Kind::Text:
                err = worksheet_write_string(ws, row, col, cellText(cell.text).constData(),
                                             cell.text.contains(QLatin1Char('\n')) ? wrap : textFormat);
                break;
            case GridCell::Kind::Integer:
                err = worksheet_write_number(ws, row, col, static_cast<double>(cell.integer), nullptr);
                break;
            case GridCell::Kind::Float:
                err = worksheet_write_number(ws, row, col, cell.number, nullptr);
                break;
            case GridCell::Kind::Date: {
                const QDate d = cell.dateTime.date();
                const QTime t = cell.dateTime.time();
                lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), static_cast<double>(t.second())};
                err = worksheet_write_datetime(ws, row, col, &dt, t == QTime(0, 0) ? dateFormat : dateTimeFormat);
                break;
            }
            case GridCell::Kind::Boolean:
                err = worksheet_write_boolean(ws, row, col, static_cast<int>(cell.integer), nullptr);
                break;
            }
        }
    }
    if (err) {
        workbook_close(workbook);
        QFile::remove(partPath);
        result.error = QStringLiteral("Dosya yazılamadı: %1\n%2")
                           .arg(QFileInfo(path).absoluteFilePath(), QString::fromUtf8(lxw_strerror(err)));
        return result;
    }
    const lxw_error closeErr = workbook_close(workbook);
    if (closeErr) {
        QFile::remove(partPath);
        result.error = QStringLiteral("Dosya yazılamadı: %1\n%2")
                           .arg(QFileInfo(path).absoluteFilePath(), QString::fromUtf8(lxw_strerror(closeErr)));
        return result;
    }
    QFile::remove(path);
    if (!QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        result.error = QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(path).absoluteFilePath());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace orv::grid
