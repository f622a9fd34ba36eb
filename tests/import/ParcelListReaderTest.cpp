// The parcel list readers over bytes: CKS tables (code page 857) and EGHAS lines.
#include "import/ParcelListReader.h"
#include "common/AreaText.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orv::importer;

namespace {

// Returns the fixture's bytes, or an empty array when the file cannot be opened, so a missing
// fixture shows up as failed expectations on an empty read.
QByteArray data(const QString& name)
{
    QFile f(orv::test::sourcePath(QStringLiteral("tests/import/data/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A row as "line: ADA/PARSEL PAFTA YUZOLCUM ha m dm", NULL shown as "∅".
std::string show(const StagedParcel& r)
{
    // NULL numbers print as "∅" so they stay apart from zero. The area prints with two decimals,
    // so 1250.5 appears as 1250.50 and a zero area as 0.00.
    auto n = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("∅"); };
    return QStringLiteral("%1: %2/%3 [%4] %5 [%6|%7|%8]")
        .arg(r.line)
        .arg(n(r.ada), n(r.parsel), r.pafta,
             r.yuzolcum ? QString::number(*r.yuzolcum, 'f', 2) : QStringLiteral("∅"), r.ha, r.m, r.dm)
        .toStdString();
}

// Keeps the reader's row order, so every expected vector also checks that rows come out in file
// order.
std::vector<std::string> shown(const ParcelListRead& read)
{
    std::vector<std::string> out;
    for (const auto& r : read.rows)
        out.push_back(show(r));
    return out;
}

// Characters with no case fall through to toLatin1, one byte each, so the inline tables should
// hold only ASCII text beside the listed border characters.
QByteArray cp857(const QString& text)
{
    // Only the characters these tests draw with.
    QByteArray out;
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case 0x250C: out += '\xDA'; break;
        case 0x251C: out += '\xC3'; break;
        case 0x2502: out += '\xB3'; break;
        case 0x2514: out += '\xC0'; break;
        case 0x2500: out += '\xC4'; break;
        default: out += ch.toLatin1();
        }
    }
    return out;
}

} // namespace

TEST(CksReader, TwoTablesCarriedBlockAndAreaTexts)
{
    CksLayout layout;
    int asked = 0;
    // The callback counts how often the reader asks which area to use; the comma expression
    // increments and then returns true. This file has no title-area head, so the reader must never
    // call it and asked stays 0.
    const ParcelListRead read = readCks(data(QStringLiteral("parsel_listesi.cks")), layout, [&] { return ++asked, true; });
    EXPECT_FALSE(read.error);
    EXPECT_TRUE(read.tableFound);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(layout.titleHead);
    EXPECT_TRUE(read.warnings.isEmpty());
    const std::vector<std::string> expected = {
        "5: 101/1 [G19-Ç-1] 1250.50 [-|1250|50]",
        "6: 101/2 [G19-Ç-1] 12345.68 [-1-|2345|68]",
        "7: 101/3 [] 0.00 [||]",
        "8: 102/1 [G19-Ç-2] 0.12 [-|0000|12]",
        "14: 102/2 [G19-Ç-2] 100.00 [-|0100|00]",
        "15: 103/7 [İ-12] 250000.00 [-25-|0000|00]",
    };
    EXPECT_EQ(shown(read), expected);
}

TEST(CksReader, TitleAreaHeadAsksWhichAreaToUse)
{
    struct Case {
        bool chooseTitle;
        std::vector<std::string> rows;
    };
    // With the title area the rows take 1300 and 400; with the graphic area they take 1250.50 and
    // 400.25, so the two cases differ in every area.
    const Case cases[] = {
        {true, {"4: 101/1 [G19-Ç-1] 1300.00 [-|1300|00]", "5: 101/2 [G19-Ç-1] 400.00 [-|0400|00]"}},
        {false, {"4: 101/1 [G19-Ç-1] 1250.50 [-|1250|50]", "5: 101/2 [G19-Ç-1] 400.25 [-|0400|25]"}},
    };
    for (const Case& c : cases) {
        CksLayout layout;
        int asked = 0;
        // Whatever the answer, the reader must ask exactly once per file and record both that the
        // head was seen and which area was chosen.
        const ParcelListRead read =
            readCks(data(QStringLiteral("tapu_alanli.cks")), layout, [&] { return ++asked, c.chooseTitle; });
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(layout.titleHead);
        EXPECT_EQ(layout.titleChosen, c.chooseTitle);
        EXPECT_EQ(shown(read), c.rows);
    }
    // No one to ask (the dialog closed without a choice): the graphic area.
    CksLayout layout;
    // An empty std::function stands for no answer and must give the same rows as choosing the
    // graphic area.
    EXPECT_EQ(shown(readCks(data(QStringLiteral("tapu_alanli.cks")), layout, {})), cases[1].rows);
}

TEST(CksReader, ParseErrorStopsAtTheLineAndKeepsEarlierRows)
{
    CksLayout layout;
    // An empty callback is enough here, since nothing in this file asks for an area choice.
    const ParcelListRead read = readCks(data(QStringLiteral("hatali_satir.cks")), layout, {});
    ASSERT_TRUE(read.error);
    // The error carries the 1-based line of the bad row and that line's decoded text. message()
    // joins them as "<line>. satır okunamadı:", a newline and the text. Row 4, read before the bad
    // line, is kept.
    EXPECT_EQ(read.error->line, 5);
    EXPECT_EQ(read.error->text, QStringLiteral("│     │   2A   │  300       │ G19-Ç-1  │"));
    EXPECT_EQ(read.error->message(), QStringLiteral("5. satır okunamadı:\n│     │   2A   │  300       │ G19-Ç-1  │"));
    EXPECT_EQ(shown(read), std::vector<std::string>{"4: 101/1 [G19-Ç-1] 1250.50 [-|1250|50]"});
}

// A fuzzing finding: the table walk once decoded a row's line a second time while its cells still
// pointed into the first decoding (a use after free under AddressSanitizer).
TEST(CksReader, RowCellsStayValidWhileTheRowIsRead)
{
    // This fixture lives in another data folder and must open, so a missing file fails here
    // instead of being read as an empty array.
    QFile f(orv::test::sourcePath(QStringLiteral("tests/data/cks/line-read-twice.cks")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CksLayout layout;
    const ParcelListRead read = readCks(f.readAll(), layout, {});
    EXPECT_TRUE(read.tableFound);
    EXPECT_TRUE(read.rows.empty());
    ASSERT_EQ(read.warnings.size(), 1);
    EXPECT_TRUE(read.warnings[0].startsWith(QStringLiteral("4. satırda parsel numarası yok"))) << read.warnings[0].toStdString();
}

// Small tables drawn inline: how runs start and end, and what a row must hold.
TEST(CksReader, RunsAndRows)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<std::string> rows;
        int errorLine = 0;
        int warnings = 0;
    };
    const QString head = QStringLiteral("┌──┐\n│Ada│Parsel│Alan│Pafta│\n");
    const Case cases[] = {
        {"no table head: nothing is read", QStringLiteral("├──┤\n│101│1│10│P│\n"), {}},
        {"title rows before the ├ line are not data", head + QStringLiteral("│ │ │m²│ │\n├──┤\n│101│1│10│P│\n"),
         {"5: 101/1 [P] 10.00 [-|0010|00]"}},
        {"a rule between rows does not lose the next row",
         head + QStringLiteral("├──┤\n│101│1│10│P│\n├──┤\n│ │2│20│P│\n└──┘\n"),
         {"4: 101/1 [P] 10.00 [-|0010|00]", "6: 101/2 [P] 20.00 [-|0020|00]"}},
        {"lines outside a run are passed over", head + QStringLiteral("├──┤\n│101│1│10│P│\nsayfa 1\n│ │2│20│P│\n"),
         {"4: 101/1 [P] 10.00 [-|0010|00]"}},
        {"the block is carried across tables",
         head + QStringLiteral("├──┤\n│101│1│10│P│\n└──┘\n┌──┐\n│Ada│\n├──┤\n│ │2│20│P│\n"),
         {"4: 101/1 [P] 10.00 [-|0010|00]", "9: 101/2 [P] 20.00 [-|0020|00]"}},
        {"an empty drawn row is skipped", head + QStringLiteral("├──┤\n│ │ │ │ │\n│101│1│10│P│\n"),
         {"5: 101/1 [P] 10.00 [-|0010|00]"}},
        {"a row without a parcel number is reported, not stored",
         head + QStringLiteral("├──┤\n│101│ │10│P│\n│ │2│20│P│\n"), {"5: 101/2 [P] 20.00 [-|0020|00]"}, 0, 1},
        {"a first row without a block stops the reading", head + QStringLiteral("├──┤\n│ │1│10│P│\n"), {}, 4},
        {"an empty area stops the reading", head + QStringLiteral("├──┤\n│101│1│ │P│\n"), {}, 4},
        {"a negative area stops the reading", head + QStringLiteral("├──┤\n│101│1│-5│P│\n"), {}, 4},
        {"text behind the last border is dropped", head + QStringLiteral("├──┤\n│101│1│10│P│ not\n"),
         {"4: 101/1 [P] 10.00 [-|0010|00]"}},
        {"a missing last border drops the sheet", head + QStringLiteral("├──┤\n│101│1│10│P\n"),
         {"4: 101/1 [] 10.00 [-|0010|00]"}},
        {"Ctrl+Z ends the file", head + QStringLiteral("├──┤\n│101│1│10│P│\n\x1a│ │2│20│P│\n"),
         {"4: 101/1 [P] 10.00 [-|0010|00]"}},
        {"left margin and lone line feeds", QStringLiteral("  ┌──┐\n  │Ada│\n  ├──┤\n  │101│1│10│P│\n"),
         {"4: 101/1 [P] 10.00 [-|0010|00]"}},
    };
    for (const Case& c : cases) {
        CksLayout layout;
        // Each text becomes single-byte code page 857 data first, so these cases go through the
        // same decoding as files written in that page.
        const ParcelListRead read = readCks(cp857(c.text), layout, {});
        EXPECT_EQ(shown(read), c.rows) << c.name;
        EXPECT_EQ(read.error ? read.error->line : 0, c.errorLine) << c.name;
        EXPECT_EQ(read.warnings.size(), c.warnings) << c.name;
    }
}

TEST(CksReader, ReadsAListSavedAsUtf8)
{
    CksLayout layout;
    const ParcelListRead read =
        readCks(QStringLiteral("┌──┐\r\n│Ada│\r\n├──┤\r\n│101│1│10│Ç-1│\r\n").toUtf8(), layout, {});
    EXPECT_EQ(shown(read), std::vector<std::string>{"4: 101/1 [Ç-1] 10.00 [-|0010|00]"});
}

TEST(ImrReader, LinesWithSheetsAndAnErrorLine)
{
    const ParcelListRead read = readImr(data(QStringLiteral("eghas.IMR")));
    const std::vector<std::string> expected = {
        // A sheet longer than 15 characters is taken whole.
        "1: 101/1 [G19-C-12-A-1-B-2D] 1250.50 [-|1250|50]",
        // Repeated spaces; the sheet is within the last 15 characters, what precedes is ignored.
        "2: 101/2 [G19C12A] 12345.68 [-1-|2345|68]",
        "3: 102/3 [G19-Ç-12-B] 0.50 [-|0000|50]",
    };
    EXPECT_EQ(shown(read), expected);
    // Only three items: the area has no sheet after it.
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, 5);
    EXPECT_EQ(read.error->text, QStringLiteral("103 4 100"));
}

TEST(ImrReader, LineCases)
{
    struct Case {
        const char* line;
        const char* row; // empty: the line stops the reading
    };
    const Case cases[] = {
        {"101 5 1250,5 G1", "1: 101/5 [G1] 1250.50 [-|1250|50]"},
        {"\t101\t5\t0\tG1  ", "1: 101/5 [G1] 0.00 [||]"},
        {"101 5 1250,5 KÖYİÇİ 123456789012345", "1: 101/5 [123456789012345] 1250.50 [-|1250|50]"},
        {"101 5 1250,5 XYZ 1234567890123 45", "1: 101/5 [1234567890123 45] 1250.50 [-|1250|50]"},
        {"ADA PARSEL ALAN PAFTA", ""},
        {"101 5 12,5,0 G1", ""},
        {"101 5", ""},
    };
    for (const Case& c : cases) {
        // Each line is read as a whole file of one line without a line end.
        const ParcelListRead read = readImr(QByteArray(c.line));
        if (*c.row) {
            EXPECT_FALSE(read.error) << c.line;
            EXPECT_EQ(shown(read), std::vector<std::string>{c.row}) << c.line;
        } else {
            EXPECT_TRUE(read.rows.empty()) << c.line;
            ASSERT_TRUE(read.error) << c.line;
            EXPECT_EQ(read.error->line, 1);
        }
    }
}

TEST(AreaText, HundredthsAndTexts)
{
    struct Case {
        const char* text;
        qint64 hundredths; // -1: not an area
        const char* ha;
        const char* m;
        const char* dm;
    };
    // Worked: 12345.678 is 1234567.8 hundredths, rounded to 1234568, that is 1 ha, 2345 m and 68
    // dm. "1.234,5" takes the dot as a thousands separator and the comma as the decimal mark,
    // giving 123450. "1.005" is exactly 100.5 hundredths and rounds to the even 100. An empty
    // text, a minus sign, an exponent or two dots each give no value.
    const Case cases[] = {
        {"12345.678", 1234568, "-1-", "2345", "68"},
        {"12345,678", 1234568, "-1-", "2345", "68"},
        {"0,125", 12, "-", "0000", "12"},   // half to even: down
        {"0,135", 14, "-", "0000", "14"},   // half to even: up
        {"0,1251", 13, "-", "0000", "13"},  // beyond half
        {"1.005", 100, "-", "0001", "00"},  // exact on the digits, no binary drift
        {"120000", 12000000, "-12-", "0000", "00"},
        {"5", 500, "-", "0005", "00"},
        {"99,9", 9990, "-", "0099", "90"},
        {"1.234,5", 123450, "-", "1234", "50"},
        {",5", 50, "-", "0000", "50"},
        {"", -1, "", "", ""},
        {"-5", -1, "", "", ""},
        {"1e3", -1, "", "", ""},
        {"1.2.3", -1, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto h = parseAreaHundredths(QString::fromUtf8(c.text));
        if (c.hundredths < 0) {
            EXPECT_FALSE(h) << c.text;
            continue;
        }
        ASSERT_TRUE(h) << c.text;
        EXPECT_EQ(*h, c.hundredths) << c.text;
        // ha, m and dm are built from the rounded value, not from the text, so they agree with the
        // stored hundredths.
        const orv::area::AreaTexts t = orv::area::areaTexts(static_cast<double>(*h) / 100.0);
        EXPECT_EQ(t.ha, QString::fromUtf8(c.ha)) << c.text;
        EXPECT_EQ(t.m, QString::fromUtf8(c.m)) << c.text;
        EXPECT_EQ(t.dm, QString::fromUtf8(c.dm)) << c.text;
    }
}

TEST(AreaText, HectaresBeyondTheColumnWidthAreReportedButStored)
{
    // 100000000 m² is 10000 ha. The row keeps "-10000-" and is stored, but a warning names the
    // parcel as block/parcel.
    const ParcelListRead read = readImr(QByteArray("101 5 100000000 G1"));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].ha, QStringLiteral("-10000-"));
    EXPECT_EQ(read.warnings, QStringList{QStringLiteral("101/5 Alanı ile Ha, m, dm alanları toplamı tutarsız!!!")});
}

TEST(CodePages, TurkishLetters)
{
    EXPECT_EQ(fromCp857(QByteArray("\x98\x8D\xA6\xA7\x9E\x9F\x80\x87\x99\x94\x9A\x81")), QStringLiteral("İıĞğŞşÇçÖöÜü"));
    EXPECT_EQ(fromCp1254(QByteArray("\xDD\xFD\xD0\xF0\xDE\xFE")), QStringLiteral("İıĞğŞş"));
}

TEST(ImrReader, TextIsUtf8OnlyWhenEveryByteSequenceIs)
{
    struct Case {
        QByteArray bytes;
        const char* sheet; // UTF-8
    };
    // When a sequence is not valid UTF-8, the text is read as Windows Turkish, so the overlong and
    // surrogate cases show one character per byte. The last case has no line end and its cut
    // sequence still falls back.
    const Case cases[] = {
        {"101 1 10 \xC4\xB0-1\r\n", "İ-1"},            // converted by hand
        {"101 1 10 \xDD-1\r\n", "İ-1"},                // Windows Turkish
        {"101 1 10 \xC0\xAF-1\r\n", "À¯-1"},           // an overlong form is not UTF-8
        {"101 1 10 \xED\xA0\x80-1\r\n", "í\xC2\xA0€-1"}, // nor is a surrogate
        {"101 1 10 A-\xC3", "A-Ã"},                    // a sequence cut at the end of the file
    };
    for (const Case& c : cases) {
        const ParcelListRead read = readImr(c.bytes);
        ASSERT_EQ(read.rows.size(), 1u) << c.sheet;
        EXPECT_EQ(read.rows.front().pafta, QString::fromUtf8(c.sheet)) << c.sheet;
    }
}

TEST(ParcelListReaders, ControlCharactersInTextsAreRefusedWithTheLine)
{
    // The NUL is built as a one-byte array because a string literal would end at it.
    const QByteArray nul(1, '\0');
    // "\x07" "0" and "\x7f" "01" are split literals so that each hex escape ends after two digits;
    // written together, the following digits would join the escape. rowsBefore counts rows from
    // earlier lines, which stay in the result.
    const struct Case {
        const char* name;
        QByteArray bytes;
        bool cks;
        int line;
        size_t rowsBefore;
        int code;
    } cases[] = {
        {"NUL in the sheet", "101 1 10 P1\r\n101 2 10 P" + nul + "X\r\n", false, 2, 1, 0},
        {"escape in the sheet", QByteArray("101 1 10 P1\n101 2 10 G\x1b[2J\n"), false, 2, 1, 27},
        {"bell in the area", QByteArray("101 1 1\x07" "0 P1\n"), false, 1, 0, 7},
        {"DEL in the block", QByteArray("1\x7f" "01 1 10 P1\n"), false, 1, 0, 127},
        {"NUL in a CKS sheet cell",
         cp857(QStringLiteral("┌──┐\n│ADA│PARSEL│ALAN│PAFTA│\n├──┤\n│101│1│10│P1│\n│   │2│10│P")) + nul +
             cp857(QStringLiteral("2│\n")),
         true, 5, 1, 0},
    };
    for (const auto& c : cases) {
        orv::importer::CksLayout layout;
        // readCks takes a layout for its area-head choice; readImr takes bytes only.
        const ParcelListRead read = c.cks ? readCks(c.bytes, layout, {}) : readImr(c.bytes);
        ASSERT_TRUE(read.error) << c.name;
        EXPECT_EQ(read.error->line, c.line) << c.name;
        EXPECT_EQ(read.rows.size(), c.rowsBefore) << c.name;
        // The message carries the line number and the control character's decimal code, but never
        // the character itself.
        const QString message = read.error->message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("%1. satır okunamadı, satırda denetim karakteri var (kod %2):\n")
                                           .arg(c.line)
                                           .arg(c.code)))
            << c.name << ": " << message.toStdString();
        EXPECT_FALSE(message.contains(QChar(0))) << c.name;
    }
}
