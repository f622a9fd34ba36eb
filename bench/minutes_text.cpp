// The minutes text of one parcel: reading a template, expanding every keyword, cutting pages, and
// the RTF reader and writer on a two-page text. Target: expansion of a template with every keyword
// in at most 50 ms.

#include "../tests/minutes/SampleParcel.h"
#include "common/Rtf.h"
#include "minutes/MinutesPages.h"
#include "minutes/MinutesText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace orv;
using namespace orv::minutes;

namespace {

// A formatted template that holds every keyword twice among paragraphs of ordinary minutes text.
QByteArray everyKeywordTemplate()
{
    QStringList keys = builtInKeywords();
    for (const KeywordDef& row : standardKeywordRows())
        keys.append(row.key);
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    for (int round = 0; round < 2; ++round) {
        for (const QString& k : keys) {
            c.insertText(QStringLiteral("Mahallinde yapılan keşif ve incelemede bilirkişi ve tanık "
                                        "beyanlarından anlaşıldığı üzere "),
                         plain);
            c.insertText(k, bold);
            c.insertText(QStringLiteral(" nizasız ve fasılasız olarak malik sıfatıyla zilyettir."), plain);
            c.insertBlock();
        }
    }
    return rtf::write(doc);
}

// About two printed pages: 120 lines of minutes text.
QByteArray twoPageMinutes()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    for (int i = 0; i < 60; ++i) {
        f.setFontItalic(i % 7 == 0);
        c.insertText(QStringLiteral("%1. Taşınmazın kuzeyi yol, güneyi dere; bilirkişi ve tanık "
                                    "beyanlarına göre Çağlayan oğlu İsmail Öztürk tarafından "
                                    "nizasız ve fasılasız kullanılmaktadır.")
                         .arg(i),
                     f);
        c.insertBlock();
    }
    return rtf::write(doc);
}

void BM_ExpandEveryKeyword(benchmark::State& state)
{
    const QByteArray rtfText = everyKeywordTemplate();
    const MemoryMinutesData data = test::sampleParcel();
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(rtfText, doc);
        const ExpandResult r = expand(doc, data);
        benchmark::DoNotOptimize(r.replacements);
        const QString text = rtf::plainText(doc);
        const QStringList pages = cutMinutesPages(text, textLines(text, characterWrapper(95)));
        benchmark::DoNotOptimize(pages.size());
    }
}
BENCHMARK(BM_ExpandEveryKeyword)->Unit(benchmark::kMillisecond);

void BM_ReadTwoPageMinutes(benchmark::State& state)
{
    const QByteArray rtfText = twoPageMinutes();
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(rtf::read(rtfText, doc).ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtfText.size());
}
BENCHMARK(BM_ReadTwoPageMinutes)->Unit(benchmark::kMicrosecond);

void BM_WriteTwoPageMinutes(benchmark::State& state)
{
    QTextDocument doc;
    rtf::read(twoPageMinutes(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::write(doc).size());
}
BENCHMARK(BM_WriteTwoPageMinutes)->Unit(benchmark::kMicrosecond);

// The bound of the reader: Qt inserting the same text and formats through a cursor.
void BM_RawCursorInsertTwoPages(benchmark::State& state)
{
    QTextDocument source;
    rtf::read(twoPageMinutes(), source);
    const QString text = rtf::plainText(source);
    const QStringList paras = text.split(QLatin1Char('\n'));
    QTextCharFormat f;
    f.setFontPointSize(10);
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor c(&doc);
        for (const QString& p : paras) {
            c.insertText(p, f);
            c.insertBlock();
        }
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_RawCursorInsertTwoPages)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
