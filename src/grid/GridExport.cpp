#include "grid/GridExport.h"

#include "grid/GridCell.h"

#include <QFileInfo>
#include <QSaveFile>

namespace orv::grid {
namespace {

constexpr ExportFormat kFormats[] = {ExportFormat::Sylk, ExportFormat::Html, ExportFormat::Xlsx, ExportFormat::Csv};

// Control characters other than line breaks and tabs have no place in a cell and would break a
// record of the line-based formats.
QString cleanText(QString text)
{
    for (QChar& ch : text)
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\n') && ch != QLatin1Char('\t'))
            ch = QLatin1Char(' ');
    return text;
}

// --- SYLK -----------------------------------------------------------------------------------------
// The dialect LibreOffice writes and reads as "ID;PCALCOOO32": a text is quoted, a ';' inside it is
// doubled and a line break is the escape ESC SPACE ':'; quotes inside need no escape.
void appendSylkText(QByteArray& out, const QString& text)
{
    bool plain = true;
    for (QChar ch : text)
        if (ch.unicode() < 0x20 || ch == QLatin1Char(';')) {
            plain = false;
            break;
        }
    if (plain) {
        out += '"';
        out += text.toUtf8();
        out += '"';
        return;
    }
    QString t = cleanText(text);
    t.replace(QLatin1Char(';'), QStringLiteral(";;"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\x1b :"));
    out += '"';
    out += t.toUtf8();
    out += '"';
}

// --- HTML -----------------------------------------------------------------------------------------
QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar ch : cleanText(text)) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\n': out += QLatin1String("<br>"); break;
        default: out += ch;
        }
    }
    return out;
}

// Numbers shown the Turkish way, with a decimal comma and no grouping.
QString turkishNumber(const GridCell& cell)
{
    QString s = cell.numberText();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// A text that a spreadsheet would read as a number ("0005", "12345678901"); marked so that one
// opening the page keeps it as text.
bool looksNumeric(const QString& text)
{
    return !text.isEmpty() && (text.front().isDigit() || text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'));
}

// --- CSV ------------------------------------------------------------------------------------------
void appendCsvField(QByteArray& out, const QString& text)
{
    const QString t = cleanText(text);
    const bool quote = t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
        || t.startsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char(' '));
    if (!quote) {
        out += t.toUtf8();
        return;
    }
    QString q = t;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    out += '"';
    out += q.toUtf8();
    out += '"';
}

} // namespace

QString extensionOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Sylk: return QStringLiteral(".slk");
    case ExportFormat::Html: return QStringLiteral(".html");
    case ExportFormat::Xlsx: return QStringLiteral(".xlsx");
    case ExportFormat::Csv: return QStringLiteral(".csv");
    }
    return {};
}

std::optional<ExportFormat> formatFromFileName(const QString& fileName)
{
    for (ExportFormat f : kFormats)
        if (fileName.endsWith(extensionOf(f), Qt::CaseInsensitive))
            return f;
    return std::nullopt;
}

std::optional<ExportFormat> formatFromName(const QString& word)
{
    const QString w = word.trimmed().toLower();
    for (ExportFormat f : kFormats)
        if (w == extensionOf(f).mid(1))
            return f;
    return std::nullopt;
}

QString withExtension(const QString& fileName, ExportFormat format)
{
    const QString ext = extensionOf(format);
    if (fileName.endsWith(ext, Qt::CaseInsensitive))
        return fileName;
    return fileName + ext;
}

QByteArray toSylk(const GridSource& grid)
{
    const int cols = grid.columnCount();
    const int rows = grid.rowCount();
    std::vector<ColumnType> types(cols);
    // ";X<column>;K" of every column, built once.
    std::vector<QByteArray> columnParts(cols);
    for (int c = 0; c < cols; ++c) {
        types[c] = grid.column(c).type;
        columnParts[c] = ";X" + QByteArray::number(c + 1) + ";K";
    }

    QByteArray out;
    out.reserve(64 + qsizetype(rows) * cols * 24);
    out += "ID;PCALCOOO32\r\n";
    for (int c = 0; c < cols; ++c) {
        const QString title = grid.column(c).title;
        if (title.isEmpty())
            continue;
        out += "C;Y1";
        out += columnParts[c];
        appendSylkText(out, title);
        out += "\r\n";
    }
    for (int r = 0; r < rows; ++r) {
        const QByteArray rowPart = "C;Y" + QByteArray::number(r + 2);
        for (int c = 0; c < cols; ++c) {
            const GridCell cell = GridCell::of(grid.value(r, c), types[c]);
            if (cell.kind == GridCell::Kind::Empty)
                continue;
            out += rowPart;
            out += columnParts[c];
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                break;
            case GridCell::Kind::Text:
                appendSylkText(out, cell.text);
                break;
            case GridCell::Kind::Integer:
            case GridCell::Kind::Float:
                cell.appendNumberText(out);
                break;
            case GridCell::Kind::Date:
                appendSylkText(out, cell.dateText());
                break;
            case GridCell::Kind::Boolean:
                appendSylkText(out, cell.booleanText());
                break;
            }
            out += "\r\n";
        }
    }
    out += "E\r\n";
    return out;
}

QByteArray toHtml(const GridSource& grid)
{
    const int cols = grid.columnCount();
    const int rows = grid.rowCount();
    std::vector<ColumnType> types(cols);
    for (int c = 0; c < cols; ++c)
        types[c] = grid.column(c).type;

    QString head;
    head += QLatin1String("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    head += htmlEscape(grid.caption());
    head += QLatin1String("</title>\n<style>\n"
                          "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\n"
                          "th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; }\n"
                          "th { background: #e8e8e8; }\n"
                          "td.n { text-align: right; }\n"
                          "td.t { mso-number-format: \"\\@\"; }\n"
                          "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>");
    for (int c = 0; c < cols; ++c) {
        head += QLatin1String("<th>");
        head += htmlEscape(grid.column(c).title);
        head += QLatin1String("</th>");
    }
    head += QLatin1String("</tr>\n</thead>\n<tbody>\n");

    QByteArray out = head.toUtf8();
    out.reserve(out.size() + rows * cols * 24);
    for (int r = 0; r < rows; ++r) {
        out += "<tr>";
        for (int c = 0; c < cols; ++c) {
            const GridCell cell = GridCell::of(grid.value(r, c), types[c]);
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                out += "<td></td>";
                break;
            case GridCell::Kind::Text:
                out += looksNumeric(cell.text) ? "<td class=\"t\">" : "<td>";
                out += htmlEscape(cell.text).toUtf8();
                out += "</td>";
                break;
            case GridCell::Kind::Integer:
            case GridCell::Kind::Float:
                out += "<td class=\"n\">";
                out += turkishNumber(cell).toLatin1();
                out += "</td>";
                break;
            case GridCell::Kind::Date:
                out += "<td>";
                out += cell.dateText().toLatin1();
                out += "</td>";
                break;
            case GridCell::Kind::Boolean:
                out += "<td>";
                out += cell.booleanText().toUtf8();
                out += "</td>";
                break;
            }
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    return out;
}

QByteArray toCsv(const GridSource& grid)
{
    const int cols = grid.columnCount();
    const int rows = grid.rowCount();
    std::vector<ColumnType> types(cols);
    for (int c = 0; c < cols; ++c)
        types[c] = grid.column(c).type;

    QByteArray out("\xEF\xBB\xBF");
    out.reserve(rows * cols * 12);
    for (int c = 0; c < cols; ++c) {
        if (c)
            out += ';';
        appendCsvField(out, grid.column(c).title);
    }
    out += "\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c)
                out += ';';
            const GridCell cell = GridCell::of(grid.value(r, c), types[c]);
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                break;
            case GridCell::Kind::Text:
                appendCsvField(out, cell.text);
                break;
            case GridCell::Kind::Integer:
            case GridCell::Kind::Float:
                out += turkishNumber(cell).toLatin1();
                break;
            case GridCell::Kind::Date:
                out += cell.dateText().toLatin1();
                break;
            case GridCell::Kind::Boolean:
                out += cell.booleanText().toUtf8();
                break;
            }
        }
        out += "\r\n";
    }
    return out;
}

ExportResult writeGrid(const GridSource& grid, const QString& path, ExportFormat format)
{
    if (format == ExportFormat::Xlsx)
        return writeXlsx(grid, path);

    ExportResult result;
    result.path = path;
    QByteArray bytes;
    switch (format) {
    case ExportFormat::Sylk: bytes = toSylk(grid); break;
    case ExportFormat::Html: bytes = toHtml(grid); break;
    case ExportFormat::Csv: bytes = toCsv(grid); break;
    case ExportFormat::Xlsx: break;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.error = QStringLiteral("Dosya yazılamadı: %1\n%2").arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace orv::grid
