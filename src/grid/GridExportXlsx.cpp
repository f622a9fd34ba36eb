// The Excel workbook writer, over libxlsxwriter. The workbook is built in a file beside the target
// and moved over it only when complete, so a failed export never leaves half a workbook behind.
#include "grid/GridCell.h"
#include "grid/GridExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
constexpr qsizetype kMaxCellText = 32767;

QByteArray cellText(const QString& text)
{
    return text.left(kMaxCellText).toUtf8();
}

// The formats of the workbook's cells.
struct Formats {
    lxw_format* bold = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    lxw_format* wrap = nullptr;
    lxw_format* text = nullptr;
};

lxw_error writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const GridCell& cell, const Formats& formats)
{
    switch (cell.kind) {
    case GridCell::Kind::Empty:
        break;
    case GridCell::Kind::Text:
        return worksheet_write_string(ws, row, col, cellText(cell.text).constData(),
                                      cell.text.contains(QLatin1Char('\n')) ? formats.wrap : formats.text);
    case GridCell::Kind::Integer:
        return worksheet_write_number(ws, row, col, static_cast<double>(cell.integer), nullptr);
    case GridCell::Kind::Float:
        return worksheet_write_number(ws, row, col, cell.number, nullptr);
    case GridCell::Kind::Date: {
        const QDate d = cell.dateTime.date();
        const QTime t = cell.dateTime.time();
        lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), static_cast<double>(t.second())};
        return worksheet_write_datetime(ws, row, col, &dt, t == QTime(0, 0) ? formats.date : formats.dateTime);
    }
    case GridCell::Kind::Boolean:
        return worksheet_write_boolean(ws, row, col, static_cast<int>(cell.integer), nullptr);
    }
    return LXW_NO_ERROR;
}

// The unfinished workbook and its file go away however the export ends, unless it was completed.
class PartGuard {
public:
    PartGuard(lxw_workbook* workbook, QString partPath) : m_workbook(workbook), m_partPath(std::move(partPath)) {}
    ~PartGuard()
    {
        if (m_workbook)
            workbook_close(m_workbook);
        if (!m_kept)
            QFile::remove(m_partPath);
    }
    PartGuard(const PartGuard&) = delete;
    PartGuard& operator=(const PartGuard&) = delete;

    // Writes the workbook out; the part file stays for the rename when this succeeds.
    lxw_error close()
    {
        lxw_workbook* workbook = std::exchange(m_workbook, nullptr);
        const lxw_error err = workbook_close(workbook);
        m_kept = err == LXW_NO_ERROR;
        return err;
    }

private:
    lxw_workbook* m_workbook = nullptr;
    QString m_partPath;
    bool m_kept = false;
};

} // namespace

ExportResult writeXlsx(const GridSource& grid, const QString& path)
{
    SourceRows rows(grid);
    return writeXlsx(rows, path);
}

ExportResult writeXlsx(GridRows& rows, const QString& path)
{
    ExportResult result;
    result.path = path;
    const QString partPath = path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(partPath);
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    const auto failed = [&](const QString& detail) {
        result.error = QStringLiteral("Dosya yazılamadı: %1").arg(QFileInfo(path).absoluteFilePath());
        if (!detail.isEmpty())
            result.error += QLatin1Char('\n') + detail;
        return result;
    };

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go straight to disk: a village's lists stay small in memory
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* workbook = workbook_new_opt(partName.constData(), &options);
    if (!workbook)
        return failed({});
    PartGuard part(workbook, partPath);
    const QByteArray sheet = sheetName(rows.caption()).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.constData());

    Formats formats;
    formats.bold = workbook_add_format(workbook);
    format_set_bold(formats.bold);
    format_set_text_wrap(formats.bold);
    formats.date = workbook_add_format(workbook);
    format_set_num_format(formats.date, "dd/mm/yyyy");
    formats.dateTime = workbook_add_format(workbook);
    format_set_num_format(formats.dateTime, "dd/mm/yyyy hh:mm");
    formats.wrap = workbook_add_format(workbook);
    format_set_text_wrap(formats.wrap);
    // Texts are stored as texts, so "0005" keeps its zeros; the text format keeps them so when edited.
    formats.text = workbook_add_format(workbook);
    format_set_num_format(formats.text, "@");

    // The first rows are read ahead for the column widths, then written like the rest.
    constexpr int kWidthRows = 200;
    const int cols = rows.columnCount();
    std::vector<QVariantList> first;
    while (first.size() < kWidthRows && rows.next()) {
        QVariantList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.push_back(rows.value(c));
        first.push_back(std::move(row));
    }
    const bool more = first.size() == kWidthRows;

    std::vector<ColumnType> types(cols);
    for (int c = 0; c < cols; ++c) {
        const GridColumn col = rows.column(c);
        types[c] = col.type;
        // Widths from the titles and the first rows; enough for a readable sheet.
        qsizetype width = std::max<qsizetype>(col.title.size(), col.type == ColumnType::Date ? 10 : 6);
        for (const QVariantList& row : first)
            width = std::max<qsizetype>(width, row.at(c).toString().size());
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             static_cast<double>(std::min<qsizetype>(width, 50)) + 2, nullptr);
    }

    lxw_error err = LXW_NO_ERROR;
    for (int c = 0; c < cols && !err; ++c)
        err = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), cellText(rows.column(c).title).constData(), formats.bold);
    lxw_row_t row = 1;
    for (const QVariantList& values : first) {
        for (int c = 0; c < cols && !err; ++c)
            err = writeCell(ws, row, static_cast<lxw_col_t>(c), GridCell::of(values.at(c), types[c]), formats);
        if (err)
            break;
        ++row;
    }
    first.clear();
    // The rest as they are read; a plain text is copied from the source's bytes.
    constexpr PlainUtf8Text plain;
    std::string text;
    while (!err && more && rows.next()) {
        for (int c = 0; c < cols && !err; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            if (types[c] == ColumnType::Text) {
                const std::optional<QByteArrayView> bytes = rows.utf8Text(c);
                if (bytes && bytes->size() <= kMaxCellText && plain.accepts(*bytes)) {
                    if (!bytes->isEmpty()) {
                        text.assign(bytes->data(), static_cast<size_t>(bytes->size()));
                        err = worksheet_write_string(ws, row, col, text.c_str(), formats.text);
                    }
                    continue;
                }
            }
            err = writeCell(ws, row, col, GridCell::of(rows.value(c), types[c]), formats);
        }
        ++row;
    }
    if (err)
        return failed(QString::fromUtf8(lxw_strerror(err)));
    const lxw_error closeErr = part.close();
    if (closeErr)
        return failed(QString::fromUtf8(lxw_strerror(closeErr)));
    QFile::remove(path);
    if (!QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        return failed({});
    }
    result.rows = static_cast<int>(row) - 1;
    result.ok = true;
    return result;
}

} // namespace orv::grid
