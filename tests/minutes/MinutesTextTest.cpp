/*
 * Tests keyword expansion of minutes text against an in-memory parcel. expand fills every keyword
 * in a QTextDocument, replaceKeyword fills one, typedValue formats one keyword row by its type,
 * and heirsList and usersList build person lists. Most tests expand plain text through the helpers
 * below and compare rtf::plainText with literal strings, so the expected text depends on the
 * values sampleParcel puts in. Format tests build documents run by run, or read an RTF fixture,
 * and then read the formats around the values.
 */
#include "minutes/MinutesText.h"
#include "common/Rtf.h"
#include "minutes/MemoryMinutesData.h"
#include "minutes/SampleParcel.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::minutes;
using orv::test::person;
using orv::test::sampleParcel;

namespace {

// Each call builds a fresh document and uses default options, which leave identity numbers out.
QString expanded(const QString& text, const MinutesDataSource& data, const ExpandOptions& o = {})
{
    QTextDocument doc;
    doc.setPlainText(text);
    expand(doc, data, o);
    return rtf::plainText(doc);
}

// DemiBold and anything heavier counts as bold.
bool isBold(const QTextCharFormat& f)
{
    return f.fontWeight() >= QFont::DemiBold;
}

// A cursor's charFormat is the format of the character before its position, so the cursor goes one
// past the match start to read the needle's first character. A needle that is not found is
// recorded as a failure naming it, and a format is still returned.
QTextCharFormat formatAt(QTextDocument& doc, const QString& needle)
{
    const QTextCursor found = doc.find(needle);
    EXPECT_FALSE(found.isNull()) << needle.toStdString();
    QTextCursor c(&doc);
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

} // namespace

// Upper, lower and mixed spellings of one keyword each become 101, the sample parcel's ADA value.
TEST(MinutesExpansion, KeywordThreeTimesAndInAnyCase)
{
    const MemoryMinutesData d = sampleParcel();
    EXPECT_EQ(expanded(QStringLiteral("$PARSEL.ADA ada, yine $PARSEL.ADA; küçük $parsel.ada, Türkçe $parsel.ADA."), d),
              QStringLiteral("101 ada, yine 101; küçük 101, Türkçe 101."));
    // Keywords typed on a Turkish keyboard: ı and İ match I and i.
    EXPECT_EQ(expanded(QStringLiteral("[$malık.kısı_ıd][$PARSEL.NİTELİK]"), d),
              QStringLiteral("[ Hasan Oğlu Ali Yılmaz,  Mehmet Kızı Ayşe Yılmaz, ][Tarla]"));
}

TEST(MinutesExpansion, ValueHoldingItsKeywordIsNotExpandedAgain)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("a $X b $x c"));
    // $X and $x both match, giving 2, and the inserted <$X> is skipped rather than searched again.
    EXPECT_EQ(replaceKeyword(doc, QStringLiteral("$X"), QStringLiteral("<$X>")), 2);
    EXPECT_EQ(rtf::plainText(doc), QStringLiteral("a <$X> b <$X> c"));
    // An empty keyword replaces nothing and returns 0.
    EXPECT_EQ(replaceKeyword(doc, QString(), QStringLiteral("boş")), 0);

    // A value of several lines opens paragraphs; the search goes on behind it.
    doc.setPlainText(QStringLiteral("$K ve $K\nson $K"));
    // The CR LF pair gives one paragraph break, not two, so each of the three $K becomes 1, a
    // break, then 2.
    EXPECT_EQ(replaceKeyword(doc, QStringLiteral("$K"), QStringLiteral("1\r\n2")), 3);
    EXPECT_EQ(rtf::plainText(doc), QStringLiteral("1\n2 ve 1\n2\nson 1\n2"));
}

// $PARSEL.PARSEL spans a bold run and an italic run, and its value 7 must come out bold and not
// italic. The plain and italic neighbours keep their own formats.
TEST(MinutesExpansion, ValueTakesTheFormatOfTheKeywordsFirstCharacter)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("Önce "), plain);
    c.insertText(QStringLiteral("$PARSEL"), bold);
    c.insertText(QStringLiteral(".PARSEL"), italic); // a keyword with mixed formats
    c.insertText(QStringLiteral(" sonra"), italic);

    const MemoryMinutesData d = sampleParcel();
    expand(doc, d);
    EXPECT_EQ(rtf::plainText(doc), QStringLiteral("Önce 7 sonra"));
    EXPECT_TRUE(isBold(formatAt(doc, QStringLiteral("7"))));
    EXPECT_FALSE(formatAt(doc, QStringLiteral("7")).fontItalic());
    EXPECT_FALSE(isBold(formatAt(doc, QStringLiteral("Önce"))));
    EXPECT_TRUE(formatAt(doc, QStringLiteral("sonra")).fontItalic());
    EXPECT_FALSE(isBold(formatAt(doc, QStringLiteral("sonra"))));
}

// Each built-in keyword is followed by each standard row's key, one per line with a marker after
// it, so a stray or missing trailing space shows up. The expected lines keep that order, so a
// keyword added to either list needs its line at the same place here.
TEST(MinutesExpansion, EveryKeywordOnce)
{
    QStringList keys = builtInKeywords();
    for (const KeywordDef& row : standardKeywordRows())
        keys.append(row.key);
    QString text;
    for (const QString& k : keys)
        text += k + QStringLiteral(" =|\n");

    MemoryMinutesData d = sampleParcel();
    const QString out = expanded(text, d);
    const QString expected =
        QStringLiteral("101 =|\n"
                       "7 =|\n"
                       "03/05/2024 =|\n"
                       " Hasan Oğlu Ali Yılmaz,  Mehmet Kızı Ayşe Yılmaz,  =|\n"
                       "Ahmet Oğlu Veli Kara =|\n"
                       "Tarla =|\n"
                       "Tarla =|\n"
                       "1200 =|\n"
                       "Yayla =|\n"
                       "Çamlık =|\n"
                       "5 dönüm =|\n"
                       "Dere =|\n"
                       "2500,5 =|\n"
                       "B-12 =|\n"
                       "1975 =|\n"
                       " Eşi Mehmet Kızı Ayşe Yılmaz,  Kızı Zeynep Yılmaz,  Oğlu Osman Yılmaz,  =|\n"
                       "Ali Oğlu Osman Yılmaz =|\n"
                       "02/01/1999 =|\n"
                       "Ahmet Oğlu Veli Kara =|\n"
                       "12/04/1956 =|\n"
                       "14 =|\n"
                       "3 =|\n"
                       "27 =|\n"
                       "Hasan Oğlu Ali Yılmaz =|\n"
                       "1962 =|\n"
                       "88 =|\n"
                       "Mehmet Kızı Ayşe Yılmaz =|\n"
                       "1980 =|\n"
                       "Hasan Oğlu Ali Yılmaz, Mehmet Kızı Ayşe Yılmaz =|\n"
                       "Ahmet Oğlu Veli Kara =|\n"
                       "Hasan Oğlu Ali Yılmaz =|\n"
                       "15/06/1990 =|\n"
                       "5.000 TL =|\n"
                       "Ahmet Oğlu Veli Kara =|\n"
                       "Mehmet Kızı Ayşe Yılmaz =|\n"
                       "01/09/1985 =|\n"
                       "veraset ilamı =|\n"
                       "paylaşma sözleşmesi =|\n"
                       "taksim sözleşmesi =|\n"
                       "04/03/2001 =|\n"
                       "Yol geçer, Kuyu vardır =|\n"
                       "Kavaklı =|\n");
    EXPECT_EQ(out.toStdString(), expected.toStdString());
    EXPECT_TRUE(keywordsIn(out).isEmpty());
}

// Acquisition code 2 gives the kind Ölü, and ölü goes before each user's given name.
TEST(MinutesExpansion, DeceasedKindListsEveryUserAsDeceased)
{
    const MemoryMinutesData d = sampleParcel(2);
    EXPECT_EQ(expanded(QStringLiteral("$MALIK.KISI_ID"), d),
              QStringLiteral(" Hasan Oğlu ölü Ali Yılmaz,  Mehmet Kızı ölü Ayşe Yılmaz, "));
    // The identity numbers belong to the living form only.
    EXPECT_EQ(expanded(QStringLiteral("$MALIK.KISI_ID"), d, ExpandOptions{true}),
              QStringLiteral(" Hasan Oğlu ölü Ali Yılmaz,  Mehmet Kızı ölü Ayşe Yılmaz, "));
}

TEST(MinutesExpansion, KindWordFollowsTheParcelAtEveryExpansion)
{
    // A deceased parcel expanded first must not make the next parcel's users "ölü".
    const MemoryMinutesData deceased = sampleParcel(2);
    const MemoryMinutesData living = sampleParcel(4);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("$MALIK.KISI_ID"));
    // expand returns the kind word it used. The text is set again before the next call because
    // expansion rewrote it in place.
    EXPECT_EQ(expand(doc, deceased).kindWord, QStringLiteral("Ölü"));
    doc.setPlainText(QStringLiteral("$MALIK.KISI_ID"));
    EXPECT_EQ(expand(doc, living).kindWord, QStringLiteral("Satış"));
    EXPECT_FALSE(rtf::plainText(doc).contains(QStringLiteral("ölü")));
}

// The option puts (TCKimlik:number) right after each person's surname, with no space before it.
// $PARSEL.KULLANICI and $TAPU.KISI_ID both resolve to person 3.
TEST(MinutesExpansion, IdentityNumberOption)
{
    const MemoryMinutesData d = sampleParcel();
    const ExpandOptions tc{true};
    EXPECT_EQ(expanded(QStringLiteral("$MALIK.KISI_ID|$PARSEL.KULLANICI|$TAPU.KISI_ID"), d, tc),
              QStringLiteral(" Hasan Oğlu Ali Yılmaz(TCKimlik:11111111110),  Mehmet Kızı Ayşe "
                             "Yılmaz(TCKimlik:22222222220), |Ahmet Oğlu Veli Kara(TCKimlik:33333333330), "
                             "|Ahmet Oğlu Veli Kara(TCKimlik:33333333330)"));
}

// Heirs given as son, spouse, daughter come out as spouse, son, daughter. Only the spouse entry
// shows the father's name and relation word, and every entry is a space, the text, then a comma
// and a space. No heirs give an empty string.
TEST(MinutesPersonLists, SpouseFirstInTheHeirsList)
{
    const PersonInfo a = person(1, "Ali", "Oğlu", "Can", "Ak");
    const PersonInfo b = person(2, "Veli", "Kızı", "Nur", "Ak");
    const PersonInfo c = person(3, "Ali", "Kızı", "Ece", "Ak");
    EXPECT_EQ(heirsList({HeirInfo{a, QStringLiteral("Oğlu")}, HeirInfo{b, QStringLiteral("Eşi")},
                         HeirInfo{c, QStringLiteral("Kızı")}}),
              QStringLiteral(" Eşi Veli Kızı Nur Ak,  Oğlu Can Ak,  Kızı Ece Ak, "));
    EXPECT_EQ(heirsList({}), QString());
}

// Rows naming persons 1, 2, 2 and 3 list each person once, in row order and joined by a comma, and
// A. loses its full stop.
TEST(MinutesPersonLists, KisiListDropsRepeatedPersonsAndFullStops)
{
    MemoryMinutesData d;
    d.addPerson(person(1, "Hasan", "Oğlu", "A.", "Bey"));
    d.addPerson(person(2, "Can", "Kızı", "B", "Han"));
    d.addPerson(person(3, "Ömer", "Oğlu", "C", "Er"));
    d.setRows(QStringLiteral("TAPULU"),
              {QVariantMap{{QStringLiteral("KISI_ID"), 1}}, QVariantMap{{QStringLiteral("KISI_ID"), 2}},
               QVariantMap{{QStringLiteral("KISI_ID"), 2}}, QVariantMap{{QStringLiteral("KISI_ID"), 3}}});
    const KeywordDef row{QStringLiteral("$TAPU.KISI_ID"), QStringLiteral("Kisi"), QStringLiteral("TAPULU"),
                         QStringLiteral("KISI_ID")};
    EXPECT_EQ(typedValue(row, d, false), QStringLiteral("Hasan Oğlu A Bey, Can Kızı B Han, Ömer Oğlu C Er"));

    // Full stops are dropped from every name part in the users list too. A non-spouse heir shows
    // only the name and surname, here S and T.
    d.setUsers({person(9, "Dr.", "Oğlu", "M.", "Öz.")});
    EXPECT_EQ(usersList(d.users(), {}), QStringLiteral(" Dr Oğlu M Öz, "));
    EXPECT_EQ(heirsList({HeirInfo{person(9, "x", "y", "S.", "T."), QStringLiteral("Oğlu")}}),
              QStringLiteral(" Oğlu S T, "));
}

// name becomes the gtest instance name, so it must be unique and a valid identifier.
struct TypedCase {
    const char* name;
    KeywordDef row;
    QString value;
};

class MinutesTypedValue : public ::testing::TestWithParam<TypedCase> {};

// The EK row holds a number string, a timestamp, a two-line note, a null, a person id and a column
// whose read fails through failOn. BOS_TABLO has no rows.
TEST_P(MinutesTypedValue, FollowsTheRowsType)
{
    MemoryMinutesData d = sampleParcel();
    d.setRows(QStringLiteral("EK"), {QVariantMap{{QStringLiteral("SAYI"), QStringLiteral("12.6")},
                                                 {QStringLiteral("TARIH"), QStringLiteral("2020-02-29 10:00:00")},
                                                 {QStringLiteral("NOT"), QStringLiteral("çok satırlı\nnot")},
                                                 {QStringLiteral("BOS"), QVariant()},
                                                 {QStringLiteral("KISI_ID"), 3},
                                                 {QStringLiteral("KOTU"), 1}}});
    d.setRows(QStringLiteral("BOS_TABLO"), {});
    d.failOn(QStringLiteral("EK"), QStringLiteral("KOTU"));
    EXPECT_EQ(typedValue(GetParam().row, d, false).toStdString(), GetParam().value.toStdString());
}

// Arguments are key, type, table, field, read as UTF-8.
KeywordDef kw(const char* key, const char* tip, const char* table, const char* field)
{
    return KeywordDef{QString::fromUtf8(key), QString::fromUtf8(tip), QString::fromUtf8(table),
                      QString::fromUtf8(field)};
}

// A known table with no row, a null, an absent column or a failed read gives the missing-value
// text. An unknown table, a table named in other case or an unknown type gives an empty string.
// Integer rounds 12.6 to 13, Float writes 12,6, Tarih drops the time, and type names match in any
// case. beyan joins all the parcel's declarations, not just the HAKLAR text, and ZABIT_SAYFA reads
// ZABIT_SAHIFE.
INSTANTIATE_TEST_SUITE_P(
    Table, MinutesTypedValue,
    ::testing::Values(
        TypedCase{"Integer", kw("$K", "Integer", "EK", "SAYI"), QStringLiteral("13")},
        TypedCase{"Float", kw("$K", "Float", "EK", "SAYI"), QStringLiteral("12,6")},
        TypedCase{"Date", kw("$K", "Tarih", "EK", "TARIH"), QStringLiteral("29/02/2020")},
        TypedCase{"Memo", kw("$K", "Memo", "EK", "NOT"), QStringLiteral("çok satırlı\nnot")},
        TypedCase{"String", kw("$K", "string", "EK", "NOT"), QStringLiteral("çok satırlı\nnot")},
        TypedCase{"TypeIgnoresCase", kw("$K", "STRING", "EK", "SAYI"), QStringLiteral("12.6")},
        TypedCase{"Person", kw("$K", "Kisi", "EK", "KISI_ID"), QStringLiteral("Ahmet Oğlu Veli Kara")},
        TypedCase{"Declarations", kw("$K", "beyan", "HAKLAR", "BEYANLAR"), QStringLiteral("Yol geçer, Kuyu vardır")},
        TypedCase{"Heirs", kw("$K", "Mkisi", "", ""),
                  QStringLiteral(" Eşi Mehmet Kızı Ayşe Yılmaz,  Kızı Zeynep Yılmaz,  Oğlu Osman Yılmaz, ")},
        TypedCase{"ZabitSayfaReadsTheRecordPage", kw("$ZABIT_SAYFA", "string", "TAPULU", "ZABIT_SAYFA"),
                  QStringLiteral("27")},
        TypedCase{"NullValue", kw("$K", "string", "EK", "BOS"), QStringLiteral("****Bilgi Girilmemiş****")},
        TypedCase{"MissingColumn", kw("$K", "Integer", "EK", "YOK"), QStringLiteral("****Bilgi Girilmemiş****")},
        TypedCase{"TableWithoutRows", kw("$K", "Tarih", "BOS_TABLO", "X"), QStringLiteral("****Bilgi Girilmemiş****")},
        TypedCase{"ReadError", kw("$K", "string", "EK", "KOTU"), QStringLiteral("****Bilgi Girilmemiş****")},
        TypedCase{"UnknownTable", kw("$K", "string", "YOK", "X"), QString()},
        TypedCase{"TableNameIsExact", kw("$K", "string", "ek", "SAYI"), QString()},
        TypedCase{"UnknownType", kw("$K", "Para", "EK", "SAYI"), QString()}),
    [](const ::testing::TestParamInfo<TypedCase>& p) { return std::string(p.param.name); });

// The failed read affects only ADA; PARSEL from the same row still gives 7.
TEST(MinutesExpansion, UnreadableValuesBecomeTheMissingText)
{
    MemoryMinutesData d = sampleParcel();
    d.setRows(QStringLiteral("BOS_TABLO"), {});
    d.failOn(QStringLiteral("PARSEL"), QStringLiteral("ADA"));
    EXPECT_EQ(expanded(QStringLiteral("$PARSEL.ADA / $PARSEL.PARSEL"), d),
              QStringLiteral("****Bilgi Girilmemiş**** / 7"));
    // No title record: its keywords are simply empty.
    d.setRows(QStringLiteral("TAPULU"), {});
    // Here an empty TAPULU gives nothing, while typedValue's TableWithoutRows case gives the
    // missing-value text.
    EXPECT_EQ(expanded(QStringLiteral("[$TAPU.MEVKII]"), d), QStringLiteral("[]"));
}

// The fixture holds four keywords. Expansion must keep the italic, underlined and bold runs and
// the right-aligned date paragraph.
TEST(MinutesExpansion, WordProcessorTemplateKeepsItsRuns)
{
    QFile f(test::fixturePath(QStringLiteral("rtf/edinme-sebebi-wordprocessor.rtf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(f.readAll(), doc).ok);
    const MemoryMinutesData d = sampleParcel();
    const ExpandResult r = expand(doc, d);
    EXPECT_EQ(r.replacements, 4);
    const QString text = rtf::plainText(doc);
    EXPECT_TRUE(text.contains(
        QStringLiteral("anlaşıldığından 101 ada 7 parsel sayılı taşınmazın  Hasan Oğlu Ali Yılmaz,  Mehmet Kızı Ayşe "
                       "Yılmaz,  adına tespiti")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Tespit tarihi: 03/05/2024")));
    EXPECT_TRUE(formatAt(doc, QStringLiteral("malik sıfatıyla")).fontItalic());
    EXPECT_FALSE(formatAt(doc, QStringLiteral("101 ada")).fontItalic());
    EXPECT_TRUE(formatAt(doc, QStringLiteral("ŞÜKRÜ")).fontUnderline());
    EXPECT_TRUE(isBold(formatAt(doc, QStringLiteral("EDİNME"))));
    // Only the horizontal alignment bits are compared.
    EXPECT_EQ(doc.findBlock(doc.find(QStringLiteral("03/05/2024")).position()).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// Codes 1, 2 and 7 have their own words, while 8, 0, 99 and a null all give Diğer. Template names
// are 2B_, the kind word and .rtf.
TEST(MinutesKindWords, CodesAndTemplateNames)
{
    EXPECT_EQ(kindWordFor(1), QStringLiteral("Adına"));
    EXPECT_EQ(kindWordFor(2), QStringLiteral("Ölü"));
    EXPECT_EQ(kindWordFor(7), QStringLiteral("İntikal_Taksim"));
    EXPECT_EQ(kindWordFor(8), QStringLiteral("Diğer"));
    EXPECT_EQ(kindWordFor(0), QStringLiteral("Diğer"));
    EXPECT_EQ(kindWordFor(99), QStringLiteral("Diğer"));
    EXPECT_EQ(kindWordFor(QVariant()), QStringLiteral("Diğer"));
    EXPECT_EQ(templateFileName(QStringLiteral("Satış")), QStringLiteral("2B_Satış.rtf"));
}

TEST(MinutesKeywords, NoKeywordIsThePrefixOfAnother)
{
    // A keyword inside a longer one would be replaced first and spoil the longer one.
    QStringList keys = builtInKeywords();
    for (const KeywordDef& row : standardKeywordRows())
        keys.append(row.key);
    for (const QString& a : keys) {
        for (const QString& b : keys) {
            if (a != b) {
                EXPECT_FALSE(b.startsWith(a, Qt::CaseInsensitive)) << a.toStdString() << " in " << b.toStdString();
            }
        }
    }
    // Each keyword is returned once, in order of first appearance. The full stop after $PARSEL.ADA
    // stays out of the keyword, and Ada without a dollar sign is ignored.
    EXPECT_EQ(keywordsIn(QStringLiteral("Ada $PARSEL.ADA. Yine $PARSEL.ADA ve $TAPU.TARIH, $2BBLOKNO")),
              (QStringList{QStringLiteral("$PARSEL.ADA"), QStringLiteral("$TAPU.TARIH"), QStringLiteral("$2BBLOKNO")}));
}
