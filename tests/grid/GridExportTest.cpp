// The grid export writers: exact bytes of a small list in each text format, the workbook read back,
// the file-name rule, and LibreOffice reading the SYLK where it is installed.
#include "grid/GridExport.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orv::grid;

namespace {

// Semicolons, quotes, a line break, leading zeros, a Turkish İ, an empty cell, a date and a float.
GridTable smallList()
{
    // The title's angle brackets test escaping in HTML and in the workbook name. The column types
    // decide how each cell is written.
    GridTable t(QStringLiteral("Malik Listesi <Köy>"),
                {{QStringLiteral("Ada"), ColumnType::Integer},
                 {QStringLiteral("Parsel"), ColumnType::Integer},
                 {QStringLiteral("m"), ColumnType::Text},
                 {QStringLiteral("Adı; Soyadı"), ColumnType::Text},
                 {QStringLiteral("Yüzölçüm"), ColumnType::Float},
                 {QStringLiteral("Tarih"), ColumnType::Date}});
    // "0005" sits in a text column so its leading zeros must survive. The semicolon tests
    // separator quoting. The date is a real QDate.
    t.addRow({101, 5, QStringLiteral("0005"), QStringLiteral("İsmail; Ali"), 12345.68, QDate(2004, 3, 5)});
    // Quotes, a line break, '&' and angle brackets test each format's escaping. The date cell is
    // null.
    t.addRow({101, 6, QStringLiteral("0120"), QStringLiteral("Ayşe \"Gül\"\nKaya & <Oğlu>"), 0.5, QVariant()});
    // A null integer and an empty text should give no cell. The date is given as an ISO string,
    // not a QDate.
    t.addRow({102, QVariant(), QString(), QStringLiteral("ÇİĞDEM"), 1000.0, QStringLiteral("2004-12-31")});
    return t;
}

// Returns an empty array when the file cannot be opened, so a missing file simply fails the
// comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(GridExportSylk, SmallListExactBytes)
{
    // Header is row Y1 and data starts at Y2. Semicolons in text are doubled, numbers are unquoted
    // with a dot decimal, and dates are quoted dd/mm/yyyy text. The line break becomes ESC " :".
    // Null or empty cells have no record, which is why row 3 has no X6 and row 4 lacks X2 and X3.
    const QByteArray expected =
        "ID;PCALCOOO32\r\n"
        "C;Y1;X1;K\"Ada\"\r\n"
        "C;Y1;X2;K\"Parsel\"\r\n"
        "C;Y1;X3;K\"m\"\r\n"
        "C;Y1;X4;K\"Adı;; Soyadı\"\r\n"
        "C;Y1;X5;K\"Yüzölçüm\"\r\n"
        "C;Y1;X6;K\"Tarih\"\r\n"
        "C;Y2;X1;K101\r\n"
        "C;Y2;X2;K5\r\n"
        "C;Y2;X3;K\"0005\"\r\n"
        "C;Y2;X4;K\"İsmail;; Ali\"\r\n"
        "C;Y2;X5;K12345.68\r\n"
        "C;Y2;X6;K\"05/03/2004\"\r\n"
        "C;Y3;X1;K101\r\n"
        "C;Y3;X2;K6\r\n"
        "C;Y3;X3;K\"0120\"\r\n"
        "C;Y3;X4;K\"Ayşe \"Gül\"\x1b :Kaya & <Oğlu>\"\r\n"
        "C;Y3;X5;K0.5\r\n"
        "C;Y4;X1;K102\r\n"
        "C;Y4;X4;K\"ÇİĞDEM\"\r\n"
        "C;Y4;X5;K1000\r\n"
        "C;Y4;X6;K\"31/12/2004\"\r\n"
        "E\r\n";
    EXPECT_EQ(toSylk(smallList()), expected);
}

TEST(GridExportHtml, SmallListExactBytes)
{
    // Number cells get class n and a comma decimal, and the line break becomes <br>. Only the
    // "0005" and "0120" cells get class t. Null and empty cells are bare <td></td>.
    const QByteArray expected =
        "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Malik Listesi &lt;Köy&gt;</title>\n<style>\n"
        "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\n"
        "th, td { border: 1px solid #999; padding: 2px 4px; vertical-align: top; }\n"
        "th { background: #e8e8e8; }\n"
        "td.n { text-align: right; }\n"
        "td.t { mso-number-format: \"\\@\"; }\n"
        "</style>\n</head>\n<body>\n<table>\n<thead>\n"
        "<tr><th>Ada</th><th>Parsel</th><th>m</th><th>Adı; Soyadı</th><th>Yüzölçüm</th><th>Tarih</th></tr>\n"
        "</thead>\n<tbody>\n"
        "<tr><td class=\"n\">101</td><td class=\"n\">5</td><td class=\"t\">0005</td><td>İsmail; Ali</td>"
        "<td class=\"n\">12345,68</td><td>05/03/2004</td></tr>\n"
        "<tr><td class=\"n\">101</td><td class=\"n\">6</td><td class=\"t\">0120</td>"
        "<td>Ayşe &quot;Gül&quot;<br>Kaya &amp; &lt;Oğlu&gt;</td><td class=\"n\">0,5</td><td></td></tr>\n"
        "<tr><td class=\"n\">102</td><td></td><td></td><td>ÇİĞDEM</td><td class=\"n\">1000</td>"
        "<td>31/12/2004</td></tr>\n"
        "</tbody>\n</table>\n</body>\n</html>\n";
    EXPECT_EQ(toHtml(smallList()), expected);
}

TEST(GridExportCsv, SmallListExactBytes)
{
    // CSV starts with a UTF-8 byte order mark, separates with semicolons, writes numbers with a
    // comma decimal and null as nothing. Fields holding ';', a quote or a line break are quoted
    // with inner quotes doubled, and the line break stays raw inside quotes.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Ada;Parsel;m;\"Adı; Soyadı\";Yüzölçüm;Tarih\r\n"
        "101;5;0005;\"İsmail; Ali\";12345,68;05/03/2004\r\n"
        "101;6;0120;\"Ayşe \"\"Gül\"\"\nKaya & <Oğlu>\";0,5;\r\n"
        "102;;;ÇİĞDEM;1000;31/12/2004\r\n";
    EXPECT_EQ(toCsv(smallList()), expected);
}

TEST(GridExport, EmptyGridWritesTheTitlesOnly)
{
    // With no rows, each format still writes the title row and its framing.
    GridTable t(QStringLiteral("Boş"), {{QStringLiteral("Ada"), ColumnType::Integer}});
    EXPECT_EQ(toSylk(t), QByteArray("ID;PCALCOOO32\r\nC;Y1;X1;K\"Ada\"\r\nE\r\n"));
    EXPECT_TRUE(toHtml(t).contains("<tr><th>Ada</th></tr>\n</thead>\n<tbody>\n</tbody>"));
    EXPECT_EQ(toCsv(t), QByteArray("\xEF\xBB\xBF" "Ada\r\n"));
}

// A value's column type decides how it is written; values that do not fit their column fall back
// to text rather than being lost.
TEST(GridExportSylk, CellsByColumnType)
{
    struct Case {
        ColumnType type;
        QVariant value;
        QByteArray record; // empty: no record
    };
    // Text columns quote even numeric values. An integer column parses "0005" to 5 but keeps "abc"
    // as quoted text. Floats take a comma, print the shortest exact round-trip digits and never
    // use an exponent. An int64 beyond double precision stays exact. Dates accept ISO with a time
    // ("14:30" kept) and day-first dotted form. Booleans become Evet or Hayır. CR LF becomes one
    // ESC " :", a tab stays and \x01 becomes a space. An empty text and the date "1899-12-30" give
    // no record.
    const Case cases[] = {
        {ColumnType::Text, QStringLiteral("12345678901"), "C;Y2;X1;K\"12345678901\""},
        {ColumnType::Text, 42, "C;Y2;X1;K\"42\""},
        {ColumnType::Text, QString(), ""},
        {ColumnType::Integer, QStringLiteral("0005"), "C;Y2;X1;K5"},
        {ColumnType::Integer, QStringLiteral("abc"), "C;Y2;X1;K\"abc\""},
        {ColumnType::Float, QStringLiteral("12,5"), "C;Y2;X1;K12.5"},
        {ColumnType::Float, 0.1 + 0.2, "C;Y2;X1;K0.30000000000000004"},
        {ColumnType::Float, 1.0e20, "C;Y2;X1;K100000000000000000000"},
        {ColumnType::Float, -2.25, "C;Y2;X1;K-2.25"},
        {ColumnType::Float, 1.0e-7, "C;Y2;X1;K0.0000001"},
        {ColumnType::Float, 12345.68, "C;Y2;X1;K12345.68"},
        {ColumnType::Integer, Q_INT64_C(-9007199254740993), "C;Y2;X1;K-9007199254740993"},
        {ColumnType::Date, QStringLiteral("1899-12-30"), ""},
        {ColumnType::Date, QStringLiteral("2004-03-05 14:30:00"), "C;Y2;X1;K\"05/03/2004 14:30\""},
        {ColumnType::Date, QStringLiteral("5.3.2004"), "C;Y2;X1;K\"05/03/2004\""},
        {ColumnType::Boolean, true, "C;Y2;X1;K\"Evet\""},
        {ColumnType::Boolean, 0, "C;Y2;X1;K\"Hayır\""},
        {ColumnType::Text, QStringLiteral("a\r\nb\tc\x01"), "C;Y2;X1;K\"a\x1b :b\tc \""},
    };
    for (const Case& c : cases) {
        GridTable t(QString(), {{QString(), c.type}});
        t.addRow({c.value});
        // Each case is one column and one row, so the only record is at Y2 X1, between the fixed
        // header line and the E terminator.
        const QByteArray expected = "ID;PCALCOOO32\r\n" + (c.record.isEmpty() ? QByteArray() : c.record + "\r\n") + "E\r\n";
        EXPECT_EQ(toSylk(t), expected) << c.value.toString().toStdString();
    }
}

TEST(GridExportFileName, ExtensionAppendedOnlyWhenMissing)
{
    struct Case {
        const char* typed;
        ExportFormat format;
        const char* written;
    };
    // The extension is added only when the name's own extension does not already match the format,
    // ignoring case, including the dotted Turkish İ. A different extension such as ".txt" stays
    // and gets the new one appended. A dot in a directory name does not count.
    const Case cases[] = {
        {"liste", ExportFormat::Sylk, "liste.slk"},
        {"liste.slk", ExportFormat::Sylk, "liste.slk"},
        {"LİSTE.SLK", ExportFormat::Sylk, "LİSTE.SLK"},
        {"liste.txt", ExportFormat::Sylk, "liste.txt.slk"},
        {"liste.slk", ExportFormat::Html, "liste.slk.html"},
        {"liste.HTML", ExportFormat::Html, "liste.HTML"},
        {"liste.xlsx", ExportFormat::Xlsx, "liste.xlsx"},
        {"liste", ExportFormat::Csv, "liste.csv"},
        {"a.b/liste", ExportFormat::Csv, "a.b/liste.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withExtension(QString::fromUtf8(c.typed), c.format), QString::fromUtf8(c.written)) << c.typed;

    // formatFromFileName ignores case and gives nullopt for unknown extensions. formatFromName
    // does the same for format names, so "pdf" is not an export format.
    EXPECT_EQ(formatFromFileName(QStringLiteral("x.XLSX")), ExportFormat::Xlsx);
    EXPECT_EQ(formatFromFileName(QStringLiteral("x.txt")), std::nullopt);
    EXPECT_EQ(formatFromName(QStringLiteral("html")), ExportFormat::Html);
    EXPECT_EQ(formatFromName(QStringLiteral("pdf")), std::nullopt);
}

TEST(GridExport, WriteGridWritesTheFileAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.slk"));
    // The file holds exactly the bytes toSylk returns.
    const ExportResult ok = writeGrid(smallList(), path, ExportFormat::Sylk);
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(readAll(path), toSylk(smallList()));

    // A path in a directory that does not exist fails with an error text that starts with "Dosya
    // yazılamadı: ", whatever the format.
    const ExportResult bad = writeGrid(smallList(), dir.filePath(QStringLiteral("yok/liste.slk")), ExportFormat::Html);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.error.startsWith(QStringLiteral("Dosya yazılamadı: "))) << bad.error.toStdString();
}

namespace {

// Extracts one member of the archive to stdout with unzip, waiting at most 30 seconds. A failure
// or a missing member gives an empty array.
QByteArray unzipMember(const QString& zip, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

} // namespace

TEST(GridExportXlsx, WorkbookReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed; the workbook cannot be read back";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    const ExportResult r = writeGrid(smallList(), path, ExportFormat::Xlsx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // After a successful write, no file with the ".part" suffix is left beside the workbook.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    const QString workbook = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/workbook.xml")));
    // The sheet is named after the grid's title, with its angle brackets escaped in XML.
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Malik Listesi &lt;Köy&gt;\""))) << workbook.toStdString();

    // Texts are written inline; every text cell is checked by its reference.
    const QString sheet = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Returns the inner XML of the cell with the given reference, matched lazily so it stops at
    // that cell's own closing tag, or an empty string when the sheet has no such cell.
    auto cell = [&sheet](const QString& ref) -> QString {
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>(.*?)</c>").arg(ref), QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(sheet);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    EXPECT_EQ(cell(QStringLiteral("A1")), QStringLiteral("<is><t>Ada</t></is>"));
    EXPECT_EQ(cell(QStringLiteral("D1")), QStringLiteral("<is><t>Adı; Soyadı</t></is>"));
    EXPECT_EQ(cell(QStringLiteral("A2")), QStringLiteral("<v>101</v>"));
    EXPECT_EQ(cell(QStringLiteral("C2")), QStringLiteral("<is><t>0005</t></is>"));
    EXPECT_EQ(cell(QStringLiteral("D2")), QStringLiteral("<is><t>İsmail; Ali</t></is>"));
    EXPECT_EQ(cell(QStringLiteral("E2")), QStringLiteral("<v>12345.68</v>"));
    EXPECT_EQ(cell(QStringLiteral("F2")), QStringLiteral("<v>38051</v>")); // 05/03/2004 as a date serial
    EXPECT_EQ(cell(QStringLiteral("D3")), QStringLiteral("<is><t>Ayşe \"Gül\"\nKaya &amp; &lt;Oğlu&gt;</t></is>"));
    EXPECT_EQ(cell(QStringLiteral("E3")), QStringLiteral("<v>0.5</v>"));
    // The null integer gives no cell at all, so the lookup finds nothing.
    EXPECT_EQ(cell(QStringLiteral("B4")), QString());
    EXPECT_EQ(cell(QStringLiteral("D4")), QStringLiteral("<is><t>ÇİĞDEM</t></is>"));
    // The null date in row 3 writes no cell either.
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"F3\"")));

    const QString styles = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/styles.xml")));
    // Date cells carry a day-first display format, so the serial shows as a date.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
}

// LibreOffice opens the SYLK and gives back the same cells (converted to CSV for reading).
TEST(GridExportSylk, LibreOfficeReadsTheCells)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    const QString slk = dir.filePath(QStringLiteral("liste.slk"));
    ASSERT_TRUE(writeGrid(smallList(), slk, ExportFormat::Sylk).ok);
    QProcess p;
    // A separate profile directory inside the temporary directory keeps this run apart from any
    // user's LibreOffice settings. The CSV filter options are passed unchanged.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true"),
                      QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), slk});
    // The conversion may start LibreOffice from cold, so the wait is up to three minutes.
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString csv = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("out/liste.csv"))));
    ASSERT_FALSE(csv.isEmpty()) << p.readAllStandardError().toStdString();
    const QStringList lines = csv.split(QLatin1Char('\n'));
    // LibreOffice gives text cells back quoted and numbers with a dot decimal, and the doubled
    // semicolon in the SYLK comes back as a single one.
    EXPECT_EQ(lines.value(0).trimmed(), QStringLiteral("\"Ada\";\"Parsel\";\"m\";\"Adı; Soyadı\";\"Yüzölçüm\";\"Tarih\""));
    EXPECT_EQ(lines.value(1).trimmed(), QStringLiteral("101;5;\"0005\";\"İsmail; Ali\";12345.68;\"05/03/2004\""));
    // The ESC " :" written for the line break is read back as a real newline inside the quoted
    // field.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Ayşe \"\"Gül\"\"\nKaya & <Oğlu>\""))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("102;;;\"ÇİĞDEM\";1000;\"31/12/2004\""))) << csv.toStdString();
}
