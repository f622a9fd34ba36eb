// The minutes of one parcel in a whole work area: expanding a template that holds every keyword
// from the project database, and printing the duplex minutes (front and back, A3) to PDF. Each runs
// on a generated area of 20,000 parcels and on one of 50, for a parcel in the middle of each, so
// the figures show whether the work grows with the size of the area. Targets: expansion at most
// 50 ms, the duplex PDF at most 300 ms. The bound of the print is QPdfWriter drawing the same text
// runs itself.

#include "common/Messenger.h"
#include "common/Progress.h"
#include "common/Rtf.h"
#include "db/Connection.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "minutes/MinutesStore.h"
#include "minutes/MinutesText.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Generator.h"
#include "reports/Layout.h"
#include "reports/PageModel.h"
#include "reports/PagePainter.h"
#include "reports/ReportOutput.h"
#include "app/Registration.h"
#include "reports/ReportRegistry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace orv;

namespace {

// A generated work area kept open for every benchmark of its size.
struct Area {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> c;
    qint64 parcel = 0;
};

Area& area(int parcels)
{
    static std::map<int, std::unique_ptr<Area>> areas;
    std::unique_ptr<Area>& a = areas[parcels];
    if (!a) {
        a = std::make_unique<Area>();
        const QString path = db::project::createProject(a->dir.filePath(QStringLiteral("alan")));
        a->c = std::make_unique<db::Connection>(path);
        NullProgress progress;
        sample::generateSample(*a->c, {parcels, 1}, progress);
        // A parcel from the middle of the area, with its text saved as the user would.
        a->parcel = a->c->scalar(QStringLiteral("SELECT ID FROM PARSEL ORDER BY ID LIMIT 1 OFFSET ?"), {parcels / 2}).toLongLong();
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("Taşınmazın %1. satırı: bilirkişi ve tanık beyanlarına göre nizasız ve fasılasız "
                                    "malik sıfatıyla kullanılmaktadır.")
                         .arg(i + 1);
        minutes::saveMinutesText(*a->c, a->parcel, lines.join(QLatin1Char('\n')));
    }
    return *a;
}

// A formatted template that holds every keyword once among paragraphs of ordinary minutes text.
QByteArray everyKeywordTemplate()
{
    QStringList keys = minutes::builtInKeywords();
    for (const minutes::KeywordDef& row : minutes::standardKeywordRows())
        keys.append(row.key);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    for (const QString& k : keys) {
        cursor.insertText(QStringLiteral("Mahallinde yapılan keşif ve incelemede anlaşıldığı üzere "), plain);
        cursor.insertText(k, bold);
        cursor.insertText(QStringLiteral(" nizasız ve fasılasız olarak malik sıfatıyla zilyettir."), plain);
        cursor.insertBlock();
    }
    return rtf::write(doc);
}

void BM_ExpandEveryKeyword(benchmark::State& state)
{
    Area& a = area(int(state.range(0)));
    const QByteArray rtfText = everyKeywordTemplate();
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(rtfText, doc);
        const minutes::ExpandResult r = minutes::expandForParcel(*a.c, a.parcel, doc);
        benchmark::DoNotOptimize(r.replacements);
    }
    state.counters["parcels"] = double(state.range(0));
}
BENCHMARK(BM_ExpandEveryKeyword)->Arg(50)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PrintDuplexToPdf(benchmark::State& state)
{
    Area& a = area(int(state.range(0)));
    reports::ReportRegistry registry;
    app::registerAllReports(registry);
    const reports::ReportRegistry::Entry* duplex = registry.find(minutes::layouts::duplexLayoutName());
    const QString pdf = a.dir.filePath(QStringLiteral("tutanak.pdf"));
    RecordingMessenger messenger;
    NullProgress progress;
    for (auto _ : state) {
        reports::ReportEnv env{*a.c, nullptr, {{QStringLiteral("PARCEL"), QString::number(a.parcel)}}};
        std::unique_ptr<reports::Report> report = duplex->build(env);
        if (!reports::printToPdf(*report, pdf, messenger, progress))
            state.SkipWithError("PDF yazılamadı");
    }
    state.counters["parcels"] = double(state.range(0));
}
BENCHMARK(BM_PrintDuplexToPdf)->Arg(50)->Arg(20000)->Unit(benchmark::kMillisecond);

// The bound: the same pages, already generated, drawn by QPdfWriter through our page painter.
void BM_RawPdfOfTheSamePages(benchmark::State& state)
{
    Area& a = area(50);
    reports::ReportRegistry registry;
    app::registerAllReports(registry);
    reports::ReportEnv env{*a.c, nullptr, {{QStringLiteral("PARCEL"), QString::number(a.parcel)}}};
    std::unique_ptr<reports::Report> report = registry.find(minutes::layouts::duplexLayoutName())->build(env);
    reports::Document document;
    reports::generateDocument(*report, document);
    const QString pdf = a.dir.filePath(QStringLiteral("ham.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A3));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (size_t i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            reports::paintPage(painter, document.pages[i], double(writer.resolution()) / 25.4, int(document.pages.size()));
        }
        painter.end();
    }
}
BENCHMARK(BM_RawPdfOfTheSamePages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ORVANTA_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
