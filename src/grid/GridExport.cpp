/*
 * Writes a grid's rows as SYLK, HTML or CSV, either whole into a byte array or streamed into a
 * file, and hands XLSX to writeXlsx. Each text writer pulls rows with next(). For each cell it
 * copies the stored UTF-8 bytes when the format's PlainUtf8Text rule accepts them; otherwise it
 * converts the value through GridCell::of and escapes it for the format. Output gathers the bytes
 * and, after each row, passes them to the file once 1 MiB has built up. writeGrid writes through
 * QSaveFile, so the target changes only after the final flush and the commit both succeed.
 */
#include "grid/GridExport.h"

#include "grid/GridCell.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <initializer_list>

namespace orv::grid {
namespace {

// formatFromFileName and formatFromName try the formats in this order, and the first match wins.
constexpr ExportFormat kFormats[] = {ExportFormat::Sylk, ExportFormat::Html, ExportFormat::Xlsx, ExportFormat::Csv};

// Control characters other than line breaks and tabs have no place in a cell and would break a
// record of the line-based formats.
QString cleanText(QString text)
{
    // Tab and line feed are kept; any other control character becomes a space.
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
    // A text with no control character and no ';' is quoted as it is; any other text is cleaned
    // first.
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
    // "a;b" is written as "a;;b", and a line break inside a title or cell becomes the three-byte
    // escape.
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
    // Tabs survive cleanText and are written as they are.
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
    // "1234.5" becomes "1234,5"; integers have no dot and stay unchanged.
    QString s = cell.numberText();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// A text that a spreadsheet would read as a number ("0005", "12345678901"); marked so that one
// opening the page keeps it as text.
bool looksNumeric(const QString& text)
{
    // Only the first character counts, so "-abc" is marked too. The mark is class t, which the
    // style sheet gives a text number format.
    return !text.isEmpty() && (text.front().isDigit() || text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'));
}

// --- CSV ------------------------------------------------------------------------------------------
void appendCsvField(QByteArray& out, const QString& text)
{
    const QString t = cleanText(text);
    // A field is quoted when it holds ';', '"' or a line break, or has a space at either end; a
    // tab alone does not cause quoting. For example, a"b is written as "a""b".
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

// --- Streaming ------------------------------------------------------------------------------------
// The bytes of a format gathered in a buffer: handed to the file in large pieces while the rows are
// read, or kept whole when there is no file.
class Output {
public:
    // The extra quarter of a chunk leaves room for the row that pushes the buffer past 1 MiB.
    explicit Output(QIODevice* device = nullptr) : m_device(device) { m_bytes.reserve(kChunk + kChunk / 4); }

    QByteArray& bytes() { return m_bytes; }
    // After each row: a full buffer goes to the file.
    void rowDone()
    {
        // The size is checked only between rows, so the buffer may run past 1 MiB by one row, and
        // each row's bytes go out in a single write.
        if (m_device && m_bytes.size() >= kChunk)
            flush();
    }
    // False when a write failed.
    bool flush()
    {
        if (m_device && !m_bytes.isEmpty()) {
            // A short write counts as a failure, and once the flag is false, later flushes skip
            // the write and only empty the buffer, so memory stays bounded.
            m_ok = m_ok && m_device->write(m_bytes) == m_bytes.size();
            m_bytes.truncate(0);
        }
        return m_ok;
    }

private:
    static constexpr qsizetype kChunk = 1024 * 1024;
    QIODevice* m_device = nullptr;
    QByteArray m_bytes;
    bool m_ok = true;
};

// The current row's text in a text column when its stored bytes are written as they are; nothing
// when the cell takes the way through GridCell (see PlainUtf8Text).
std::optional<QByteArrayView> plainText(const GridRows& rows, int column, ColumnType type, const PlainUtf8Text& rule)
{
    // Only Text columns may copy bytes. When utf8Text gives nothing, or gives bytes the rule
    // refuses, the cell goes through GridCell::of.
    if (type != ColumnType::Text)
        return std::nullopt;
    const std::optional<QByteArrayView> bytes = rows.utf8Text(column);
    if (!bytes || !rule.accepts(*bytes))
        return std::nullopt;
    return bytes;
}

// Several pieces appended with one size check: a cell of the long formats is many small pieces.
void appendAll(QByteArray& out, std::initializer_list<QByteArrayView> parts)
{
    // One resize and one copy per part replace a separate append for each piece.
    qsizetype n = 0;
    for (const QByteArrayView part : parts)
        n += part.size();
    const qsizetype at = out.size();
    out.resize(at + n);
    char* to = out.data() + at;
    for (const QByteArrayView part : parts) {
        std::memcpy(to, part.data(), static_cast<size_t>(part.size()));
        to += part.size();
    }
}

std::vector<ColumnType> columnTypes(const GridRows& rows)
{
    std::vector<ColumnType> types(rows.columnCount());
    for (int c = 0; c < rows.columnCount(); ++c)
        types[c] = rows.column(c).type;
    return types;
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
    // The suffix match ignores case: "DATA.CSV" gives Csv and "data.txt" gives nothing.
    for (ExportFormat f : kFormats)
        if (fileName.endsWith(extensionOf(f), Qt::CaseInsensitive))
            return f;
    return std::nullopt;
}

std::optional<ExportFormat> formatFromName(const QString& word)
{
    // The word is compared with the extension minus its dot, so " XLSX " matches but ".xlsx" does
    // not.
    const QString w = word.trimmed().toLower();
    for (ExportFormat f : kFormats)
        if (w == extensionOf(f).mid(1))
            return f;
    return std::nullopt;
}

QString withExtension(const QString& fileName, ExportFormat format)
{
    const QString ext = extensionOf(format);
    // An extension already present in any letter case is not added again, so "a.CSV" stays as it
    // is.
    if (fileName.endsWith(ext, Qt::CaseInsensitive))
        return fileName;
    return fileName + ext;
}

namespace {

// Besides control characters, the stop bytes are ';' for SYLK, the four characters HTML escapes,
// and ';' and '"' for CSV. Text holding any of them takes the escaping path.
constexpr PlainUtf8Text kSylkPlain(";");
constexpr PlainUtf8Text kHtmlPlain("&<>\"");
constexpr PlainUtf8Text kCsvPlain(";\"");

int writeSylk(GridRows& rows, Output& output)
{
    const int cols = rows.columnCount();
    const std::vector<ColumnType> types = columnTypes(rows);
    // ";X<column>;K" of every column, built once.
    std::vector<QByteArray> columnParts(cols);
    // Column 0 gets ";X1;K".
    for (int c = 0; c < cols; ++c)
        columnParts[c] = ";X" + QByteArray::number(c + 1) + ";K";

    QByteArray& out = output.bytes();
    out += "ID;PCALCOOO32\r\n";
    for (int c = 0; c < cols; ++c) {
        const QString title = rows.column(c).title;
        // A column without a title writes no record.
        if (title.isEmpty())
            continue;
        out += "C;Y1";
        out += columnParts[c];
        appendSylkText(out, title);
        out += "\r\n";
    }
    int r = 0;
    QByteArray rowPart;
    while (rows.next()) {
        // Titles take row 1, so the first data row is "C;Y2".
        rowPart = "C;Y" + QByteArray::number(r + 2);
        for (int c = 0; c < cols; ++c) {
            if (const auto plain = plainText(rows, c, types[c], kSylkPlain)) {
                // An empty text writes no record, just like an Empty cell.
                if (plain->isEmpty())
                    continue;
                // For example, row 0, column 2 holding abc gives C;Y2;X3;K"abc" followed by CR LF.
                appendAll(out, {rowPart, columnParts[c], "\"", *plain, "\"\r\n"});
                continue;
            }
            const GridCell cell = GridCell::of(rows.value(c), types[c]);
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
                // Numbers go unquoted in dot form so they are read as numbers; dates and booleans
                // are written as quoted text.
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
        ++r;
        output.rowDone();
    }
    // "E" ends the SYLK file.
    out += "E\r\n";
    return r;
}

int writeHtml(GridRows& rows, Output& output)
{
    const int cols = rows.columnCount();
    const std::vector<ColumnType> types = columnTypes(rows);

    QString head;
    // The head is built as a QString and converted to UTF-8 once.
    head += QLatin1String("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    head += htmlEscape(rows.caption());
    head += QLatin1String("</title>\n<style>\n"
                          "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\n"
                          "th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; }\n"
                          "th { background: #e8e8e8; }\n"
                          "td.n { text-align: right; }\n"
                          "td.t { mso-number-format: \"\\@\"; }\n"
                          "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>");
    for (int c = 0; c < cols; ++c) {
        head += QLatin1String("<th>");
        head += htmlEscape(rows.column(c).title);
        head += QLatin1String("</th>");
    }
    head += QLatin1String("</tr>\n</thead>\n<tbody>\n");

    QByteArray& out = output.bytes();
    out += head.toUtf8();
    int r = 0;
    while (rows.next()) {
        out += "<tr>";
        for (int c = 0; c < cols; ++c) {
            // A text that starts with a non-ASCII character may start with a digit of another script.
            if (const auto plain = plainText(rows, c, types[c], kHtmlPlain);
                plain && (plain->isEmpty() || static_cast<uchar>(plain->front()) < 0x80)) {
                if (plain->isEmpty()) {
                    out += "<td></td>";
                    continue;
                }
                // For an ASCII first byte this test matches looksNumeric, so both routes mark the
                // same texts as class t.
                const char first = plain->front();
                out += (first >= '0' && first <= '9') || first == '+' || first == '-' ? "<td class=\"t\">" : "<td>";
                out += *plain;
                out += "</td>";
                continue;
            }
            const GridCell cell = GridCell::of(rows.value(c), types[c]);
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
                // Numbers are right-aligned with a decimal comma. Their characters are ASCII, so
                // the Latin-1 conversion loses nothing.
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
        ++r;
        output.rowDone();
    }
    out += "</tbody>\n</table>\n</body>\n</html>\n";
    return r;
}

int writeCsv(GridRows& rows, Output& output)
{
    const int cols = rows.columnCount();
    const std::vector<ColumnType> types = columnTypes(rows);

    QByteArray& out = output.bytes();
    // A UTF-8 byte order mark opens the file, before the title row.
    out += "\xEF\xBB\xBF";
    for (int c = 0; c < cols; ++c) {
        // Fields are separated by ';', with none after the last field.
        if (c)
            out += ';';
        appendCsvField(out, rows.column(c).title);
    }
    out += "\r\n";
    int r = 0;
    while (rows.next()) {
        for (int c = 0; c < cols; ++c) {
            if (c)
                out += ';';
            // A space at either end of a text is kept by quotes.
            if (const auto plain = plainText(rows, c, types[c], kCsvPlain);
                plain && (plain->isEmpty() || (plain->front() != ' ' && plain->back() != ' '))) {
                // Accepted bytes hold no ';', no '"' and no control character, so they never need
                // quotes here.
                out += *plain;
                continue;
            }
            const GridCell cell = GridCell::of(rows.value(c), types[c]);
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                // An empty cell leaves nothing between its separators.
                break;
            case GridCell::Kind::Text:
                appendCsvField(out, cell.text);
                break;
            case GridCell::Kind::Integer:
            case GridCell::Kind::Float:
                // The decimal comma cannot clash with the separator, since fields are split on
                // ';'.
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
        ++r;
        output.rowDone();
    }
    return r;
}

// The writer of a text format: the rows written into the output; gives the number of rows.
using TextWriter = int (*)(GridRows&, Output&);

TextWriter textWriter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Sylk: return writeSylk;
    case ExportFormat::Html: return writeHtml;
    case ExportFormat::Csv: return writeCsv;
    // XLSX has no text writer; writeGrid sends it to writeXlsx before asking for one.
    case ExportFormat::Xlsx: break;
    }
    return nullptr;
}

QByteArray wholeText(const GridSource& grid, ExportFormat format)
{
    SourceRows rows(grid);
    Output output;
    // This is called only with the three text formats, so the writer is never null.
    textWriter(format)(rows, output);
    // Without a device nothing was flushed, so the buffer holds the whole output.
    return std::move(output.bytes());
}

} // namespace

QByteArray toSylk(const GridSource& grid)
{
    return wholeText(grid, ExportFormat::Sylk);
}

QByteArray toHtml(const GridSource& grid)
{
    return wholeText(grid, ExportFormat::Html);
}

QByteArray toCsv(const GridSource& grid)
{
    return wholeText(grid, ExportFormat::Csv);
}

ExportResult writeGrid(const GridSource& grid, const QString& path, ExportFormat format)
{
    SourceRows rows(grid);
    return writeGrid(rows, path, format);
}

ExportResult writeGrid(GridRows& rows, const QString& path, ExportFormat format)
{
    if (format == ExportFormat::Xlsx)
        return writeXlsx(rows, path);

    ExportResult result;
    result.path = path;
    // Written beside the target and moved over it by commit(): a failed export leaves the old file.
    QSaveFile file(path);
    // If the file cannot be opened, nothing is written and result.rows keeps its default.
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        Output output(&file);
        result.rows = textWriter(format)(rows, output);
        // The final flush must come before commit so the tail of the output reaches the file. A
        // failed flush skips the commit, and an uncommitted QSaveFile discards its temporary file.
        ok = output.flush() && file.commit();
    }
    if (!ok) {
        // The message names the absolute path and the device's error text.
        result.error = QStringLiteral("Dosya yazılamadı: %1\n%2").arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace orv::grid
