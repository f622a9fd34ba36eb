/*
 * Tests the RTF reader and writer on QTextDocument. A word-processor fixture must read to the same
 * plain text as that program's own extraction and keep its bold, italic, underline, sizes, fonts
 * and alignment. A document built here must survive a write and a read with its text and formats
 * intact, and must write back to identical bytes. A parameterised table feeds malformed, truncated
 * and unusual RTF and expects either the drawn text or a failure whose error starts with a fixed
 * Turkish prefix. Damaged copies of the fixture may fail but must never do worse.
 */
#include "common/Rtf.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// A failed open is recorded as a test failure but still returns an empty array, so the calling
// test carries on.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The formatted run of the document that contains needle, or an empty format.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& needle)
{
    // Every fragment of every block is searched, so the first run whose own text holds the needle
    // wins; a needle that spans two runs is not found.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(needle))
                return it.fragment().charFormat();
        }
    }
    ADD_FAILURE() << "no run holds " << needle.toStdString();
    return {};
}

// Returns the first paragraph holding the needle, or an invalid block after recording a failure.
QTextBlock blockOf(const QTextDocument& doc, const QString& needle)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(needle))
            return b;
    }
    ADD_FAILURE() << "no paragraph holds " << needle.toStdString();
    return {};
}

bool isBold(const QTextCharFormat& f)
{
    // A weight of DemiBold or more counts as bold, so the check does not depend on the exact
    // weight the reader gives to bold.
    return f.fontWeight() >= QFont::DemiBold;
}

// Reads into a throwaway document and returns only its plain text. The read result is copied out
// when a pointer is given, so callers can check both from one call.
QString textOf(const QByteArray& rtf, rtf::ReadResult* result = nullptr)
{
    QTextDocument doc;
    const rtf::ReadResult r = rtf::read(rtf, doc);
    if (result)
        *result = r;
    return rtf::plainText(doc);
}

} // namespace

TEST(RtfReaderWordProcessorFile, PlainTextEqualsTheWordProcessorsOwnExtraction)
{
    QTextDocument doc;
    const rtf::ReadResult r = rtf::read(readAll(test::fixturePath("rtf/edinme-sebebi-wordprocessor.rtf")), doc);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QString expected = QString::fromUtf8(readAll(test::fixturePath("rtf/edinme-sebebi-wordprocessor.txt")));
    // The extraction file ends in line breaks that the reader's plain text does not, so they are
    // stripped before comparing.
    while (expected.endsWith(QLatin1Char('\n')))
        expected.chop(1);
    EXPECT_EQ(rtf::plainText(doc).toStdString(), expected.toStdString());
}

TEST(RtfReaderWordProcessorFile, FormattedRunsComeThrough)
{
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(readAll(test::fixturePath("rtf/edinme-sebebi-wordprocessor.rtf")), doc).ok);

    const QTextCharFormat heading = formatOf(doc, QStringLiteral("EDİNME SEBEBİ"));
    EXPECT_TRUE(isBold(heading));
    // Alignment is masked to its horizontal bits, so vertical or direction flags in the block
    // format do not spoil the comparison.
    EXPECT_EQ(blockOf(doc, QStringLiteral("EDİNME")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(heading.fontPointSize(), 10.0);
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});

    const QTextCharFormat italic = formatOf(doc, QStringLiteral("malik sıfatıyla"));
    EXPECT_TRUE(italic.fontItalic());
    EXPECT_FALSE(isBold(italic));
    EXPECT_FALSE(formatOf(doc, QStringLiteral("zilyet bulunduğu")).fontItalic());

    const QTextCharFormat underlined = formatOf(doc, QStringLiteral("ŞÜKRÜ oğlu İSMAİL ÖZGÜR"));
    EXPECT_TRUE(underlined.fontUnderline());
    EXPECT_FALSE(formatOf(doc, QStringLiteral(" ile Ilgaz")).fontUnderline());

    EXPECT_EQ(blockOf(doc, QStringLiteral("Tespit tarihi")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(blockOf(doc, QStringLiteral("Bilirkişi")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    // Four paragraphs in all: an extra block would show the reader splitting or adding paragraphs.
    EXPECT_EQ(doc.blockCount(), 4);
}

TEST(RtfRoundTrip, FormattedTurkishDocumentKeepsTextAndFormatting)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat heading;
    heading.setFontFamilies({QStringLiteral("Times New Roman")});
    heading.setFontPointSize(14);
    heading.setFontWeight(QFont::Bold);
    // The braces in the heading must be escaped by the writer and unescaped by the reader.
    c.insertText(QStringLiteral("KADASTRO TUTANAĞI {ÖRNEK}"), heading);

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(40);
    body.setRightMargin(20);
    body.setTextIndent(30);
    body.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab)});
    c.insertBlock(body);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    c.insertText(QStringLiteral("Çekişmesiz ve aralıksız\tolarak "), plain);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("malik sıfatıyla"), italic);
    QTextCharFormat underline = plain;
    underline.setFontUnderline(true);
    underline.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral(" ĞÜŞİÖÇ ğüşıöç"), underline);
    // Mixes a line separator, a backslash, characters inside and outside code page 1254 and one
    // outside the Basic Multilingual Plane, which must all come back unchanged.
    c.insertText(QStringLiteral("\u2028€ ½ \\ Ω 😀 ‑"), plain);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertBlock(right); // an empty last paragraph survives
    QTextCharFormat small = plain;
    small.setFontPointSize(8.5);
    small.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), small);

    const QByteArray rtfText = rtf::write(doc);
    EXPECT_TRUE(rtfText.contains("\\ansicpg1254"));
    EXPECT_TRUE(rtfText.contains("\\'fd"));   // ı in code page 1254
    EXPECT_TRUE(rtfText.contains("\\u937?")); // Ω is not in 1254
    // Every byte must be below 0x80, so non-ASCII text reaches the file only through escapes.
    for (char ch : rtfText)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "RTF must be 7-bit";

    QTextDocument back;
    const rtf::ReadResult r = rtf::read(rtfText, back);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rtf::plainText(back), rtf::plainText(doc));
    // The block count is checked as well as the text, because an empty last paragraph changes the
    // plain text by only one line break.
    ASSERT_EQ(back.blockCount(), doc.blockCount());

    EXPECT_TRUE(isBold(formatOf(back, QStringLiteral("KADASTRO"))));
    EXPECT_EQ(formatOf(back, QStringLiteral("KADASTRO")).fontPointSize(), 14);
    EXPECT_EQ(formatOf(back, QStringLiteral("KADASTRO")).fontFamilies().toStringList().value(0),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(formatOf(back, QStringLiteral("malik sıfatıyla")).fontItalic());
    EXPECT_FALSE(formatOf(back, QStringLiteral("Çekişmesiz")).fontItalic());
    const QTextCharFormat u = formatOf(back, QStringLiteral("ĞÜŞİÖÇ"));
    EXPECT_TRUE(u.fontUnderline());
    EXPECT_EQ(u.foreground().color(), QColor(200, 0, 0));
    // Fractional point sizes must survive; RTF sizes in half points, so 8.5 is written as 17.
    EXPECT_EQ(formatOf(back, QStringLiteral("2")).fontPointSize(), 8.5);
    EXPECT_EQ(formatOf(back, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);

    // The second block carries the justified body format with its margins, indent and single tab
    // stop, read back in the units they were set in.
    const QTextBlockFormat b = back.begin().next().blockFormat();
    EXPECT_EQ(b.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(b.leftMargin(), 40);
    EXPECT_EQ(b.rightMargin(), 20);
    EXPECT_EQ(b.textIndent(), 30);
    ASSERT_EQ(b.tabPositions().size(), 1);
    EXPECT_EQ(b.tabPositions().first().position, 100);
    EXPECT_EQ(back.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Writing what was read gives the same bytes: nothing drifts over repeated saves.
    EXPECT_EQ(rtf::write(back), rtfText);
}

// One row of the tricky-input table: name becomes the test's suffix, text is the expected plain
// text, and ok says whether the read must succeed.
struct TrickyCase {
    const char* name;
    QByteArray rtf;
    QString text;
    bool ok;
};

class RtfTrickyInput : public ::testing::TestWithParam<TrickyCase> {};

// The expected text is checked even on failure, because a failed read keeps what it had drawn
// before the fault.
TEST_P(RtfTrickyInput, GivesTheDrawnTextOrAClearError)
{
    const TrickyCase& tc = GetParam();
    rtf::ReadResult r;
    const QString text = textOf(tc.rtf, &r);
    EXPECT_EQ(text.toStdString(), tc.text.toStdString());
    EXPECT_EQ(r.ok, tc.ok) << r.error.toStdString();
    // Failures must carry the fixed Turkish prefix and successes no error at all, so callers can
    // show the error as it is.
    if (!tc.ok)
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("RTF dosyası okunamadı: "))) << r.error.toStdString();
    else
        EXPECT_TRUE(r.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RtfTrickyInput,
    ::testing::Values(
        TrickyCase{"NestedGroupsRestoreState", "{\\rtf1 a{\\b b{\\i c}d}e}", "abcde", true},
        TrickyCase{"Cp1254Hex", "{\\rtf1\\ansi\\ansicpg1254 s\\'fdn\\'fdr \\'dd\\'de\\'d0}",
                   QStringLiteral("sınır İŞĞ"), true},
        TrickyCase{"Cp1252HexWithoutCodePage", "{\\rtf1\\ansi s\\'fdn}", QStringLiteral("sýn"), true},
        TrickyCase{"TurkishFontCharsetDecides",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset162 Arial "
                   "Tur;}}\\f0 \\'fd{\\f1 \\'fd}}",
                   QStringLiteral("ýı"), true},
        TrickyCase{"AnsiFontFollowsTheDocumentCodePage",
                   "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'fd\\'f0}",
                   QStringLiteral("ığ"), true},
        TrickyCase{"CentralEuropeanFont", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\f0 \\'b9}",
                   QStringLiteral("ą"), true},
        TrickyCase{"UnicodeWithFallback", "{\\rtf1 s\\u305?n\\u305\\'3fr}", QStringLiteral("sınır"), true},
        TrickyCase{"UnicodeNegative", "{\\rtf1 \\u-3913?}", QString(QChar(char16_t(0xF0B7))), true},
        TrickyCase{"Uc0HasNoFallback", "{\\rtf1\\uc0 s\\u305 n}", QStringLiteral("sın"), true},
        TrickyCase{"Uc2SkipsTwo", "{\\rtf1\\uc2 \\u305ab c}", QStringLiteral("ı c"), true},
        TrickyCase{"UcIsGroupScoped", "{\\rtf1{\\uc0 \\u305 }\\u305?x}", QStringLiteral("ııx"), true},
        TrickyCase{"UnknownStarDestination", "{\\rtf1 a{\\*\\foo {b} c\\}d}e}", "ae", true},
        TrickyCase{"PictureData", "{\\rtf1 Once{\\pict\\pngblip\\picw10 89504e470d0a{\\*\\x y}}Sonra}",
                   QStringLiteral("OnceSonra"), true},
        TrickyCase{"BinaryPictureData", "{\\rtf1 a{\\pict\\bin4 }{\\}}b}", "ab", true},
        TrickyCase{"FieldKeepsResultOnly",
                   "{\\rtf1\\ansicpg1254 x{\\field{\\*\\fldinst HYPERLINK \"http://a\"}{\\fldrslt ba\\'f0lant\\'fd}}y}",
                   QStringLiteral("xbağlantıy"), true},
        TrickyCase{"HeaderFooterStylesheetInfo",
                   "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header H}{\\footer "
                   "F}govde}",
                   QStringLiteral("govde"), true},
        TrickyCase{"ParagraphsTabsAndLines", "{\\rtf1 a\\tab b\\line c\\par d\\par}", QStringLiteral("a\tb\nc\nd"),
                   true},
        TrickyCase{"EscapedBracesAndBackslash", "{\\rtf1 \\{x\\}\\\\}", "{x}\\", true},
        TrickyCase{"QuotesAndDashes", "{\\rtf1 \\ldblquote a\\rdblquote \\endash\\emdash\\~}",
                   QStringLiteral("“a”–—\u00A0"), true},
        TrickyCase{"TableCellsAndRows", "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c}",
                   QStringLiteral("a\tb\t\nc"), true},
        TrickyCase{"BackslashNewlineIsPar", "{\\rtf1 a\\\nb}", "a\nb", true},
        TrickyCase{"HugeParameterDoesNotOverflow", "{\\rtf1\\fs99999999999999999999 a\\u99999999999?b}",
                   QStringLiteral("a\uFFFDb"), true},
        TrickyCase{"WordPadStyle",
                   "{\\rtf1\\ansi\\ansicpg1254\\deff0\\nouicompat\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 "
                   "Calibri;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276"
                   "\\slmult1\\f0\\fs22\\lang31 Tapu kayd\\'fd\\par\r\n\\b \\'c7\\'fd\\'fe\\b0\\par\r\n}\r\n\0",
                   QStringLiteral("Tapu kaydı\nÇış"), true},
        TrickyCase{"ListTextIsKept", "{\\rtf1{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Madde\\par}",
                   QStringLiteral("·\tMadde"), true},
        TrickyCase{"OldStyleBullets", "{\\rtf1{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Madde}",
                   QStringLiteral("·\tMadde"), true},
        TrickyCase{"FieldWithNestedGroups",
                   "{\\rtf1 s{\\field{\\*\\fldinst {\\rtlch PAGE }}{\\fldrslt {\\rtlch 3}}}/9}", "s3/9", true},
        TrickyCase{"ObjectKeepsItsResult",
                   "{\\rtf1\\ansicpg1254 a{\\object\\objemb{\\*\\objclass Paint}{\\objdata 0102}{\\result "
                   "{\\pict 00}Sonu\\'e7}}b}",
                   QStringLiteral("aSonuçb"), true},
        TrickyCase{"RawEightBitBytes", "{\\rtf1\\ansi\\ansicpg1254 \xfd\xde}", QStringLiteral("ıŞ"), true},
        TrickyCase{"UnicodeTurkishFontName", "{\\rtf1{\\fonttbl{\\f0\\fcharset162 T\\'fcrk\\u231?e Yaz\\'fd;}}\\f0 x}",
                   "x", true},
        TrickyCase{"TruncatedFile", "{\\rtf1 Eksik {\\b metin", QStringLiteral("Eksik metin"), false},
        TrickyCase{"TruncatedInsideHex", "{\\rtf1 ab\\'f", "ab", false},
        TrickyCase{"TruncatedInsideSkippedGroup", "{\\rtf1 ab{\\pict 0102", "ab", false},
        TrickyCase{"ExtraClosingBraces", "{\\rtf1 a}}b}", "a", false},
        TrickyCase{"TrailingWhitespaceIsFine", "{\\rtf1 a}\r\n\r\n", "a", true},
        TrickyCase{"NotRtfAtAll", "Bu bir düz metin dosyasıdır.", "", false}, TrickyCase{"EmptyInput", "", "", false},
        TrickyCase{"OnlyWhitespace", "  \n ", "", false},
        TrickyCase{"DeepNestingIsRefused",
                   QByteArray("{\\rtf1 ") + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "}", "", false}),
    [](const ::testing::TestParamInfo<TrickyCase>& p) { return std::string(p.param.name); });

// A path that cannot be opened gives a failed result with the same prefix as a parse failure.
TEST(RtfReader, FileErrorsAreReportedInTurkish)
{
    QTextDocument doc;
    const rtf::ReadResult r = rtf::readFile(QStringLiteral("/yok/boyle/bir/dosya.rtf"), doc);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("RTF dosyası okunamadı: ")));
}

// TempHome provides a temporary home whose file() builds the path, and the document goes out and
// comes back through the file functions rather than the byte ones.
TEST(RtfWriter, FileIsWrittenAndReadBack)
{
    test::TempHome home;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Şahıs\nİkinci satır"));
    QString error;
    ASSERT_TRUE(rtf::writeFile(doc, home.file(QStringLiteral("Temp/sil.rtf")), &error)) << error.toStdString();
    QTextDocument back;
    ASSERT_TRUE(rtf::readFile(home.file(QStringLiteral("Temp/sil.rtf")), back).ok);
    EXPECT_EQ(rtf::plainText(back), QStringLiteral("Şahıs\nİkinci satır"));
}

TEST(RtfReader, DamagedCopiesOfARealFileNeverBreakTheReader)
{
    const QByteArray good = readAll(test::fixturePath("rtf/edinme-sebebi-wordprocessor.rtf"));
    // Cuts are taken every fifth byte and stop more than three bytes short of the end. Each cut
    // must fail, and its partial text may exceed this full text by one character at most.
    const QString full = textOf(good);
    // Every cut of the file: a clear error (the text read so far is kept), never a crash.
    for (qsizetype cut = 0; cut < good.size() - 3; cut += 5) {
        rtf::ReadResult r;
        const QString text = textOf(good.left(cut), &r);
        ASSERT_FALSE(r.ok) << "cut at " << cut;
        ASSERT_TRUE(r.error.startsWith(QStringLiteral("RTF dosyası okunamadı: ")));
        ASSERT_LE(text.size(), full.size() + 1) << "cut at " << cut;
    }
    // Bytes overwritten with RTF's own special characters, at fixed pseudo-random places.
    const char specials[] = {'{', '}', '\\', '\'', '\0', '9', '-', ' '};
    // A fixed seed and a linear congruential step produce the same 400 damaged copies on every
    // run, so a failure names a round that can be reproduced.
    quint32 seed = 12345;
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = good;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Higher bits of the state choose the position and other bits choose the special
            // character, each reduced modulo its range.
            const qsizetype at = (seed >> 8) % damaged.size();
            damaged[at] = specials[(seed >> 3) % sizeof(specials)];
        }
        rtf::ReadResult r;
        textOf(damaged, &r);
        // Damage may leave the file readable, so success is accepted too, but a failure must still
        // carry the prefix.
        ASSERT_TRUE(r.ok || r.error.startsWith(QStringLiteral("RTF dosyası okunamadı: "))) << "round " << round;
    }
}
