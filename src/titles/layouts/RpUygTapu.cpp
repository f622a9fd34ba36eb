// "Uygulanamayan Tapu Kayıtları": the title records not applied (UYGULANDI off), in block/parcel
// order, numbered from 1; printed even when there is none. The landscape list carries the
// statement and the nine signature captions at the foot of every page, the portrait list once
// after the last row.
#include "titles/layouts/Reports.h"

#include "db/Connection.h"
#include "lists/layouts/ListLayoutParts.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

namespace orv::titles {
namespace {

using namespace orv::reports;
using lists::layouts::listFont;
using lists::layouts::ListPrintNames;
using lists::layouts::TableColumn;

// ROW_NUMBER uses the same ordering as the outer ORDER BY, so SIRANO counts 1, 2, 3 down the
// printed rows; T.ID breaks ties between records of one block and parcel. MALIKAD joins name,
// surname and father's name with spaces and trims the result, so a record with no matching KISI
// row prints an empty owner rather than NULL. A NULL UYGULANDI counts as not applied.
const char* const kRows =
    "SELECT ROW_NUMBER() OVER (ORDER BY T.ADA, T.PARSEL, T.ID) AS SIRANO, T.TARIH, T.SIRA, T.ZABIT_CILT, T.ZABIT_SAHIFE,"
    " T.KAYITMIKTARI, TRIM(COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') || ' ' || COALESCE(K.BABAAD, '')) AS MALIKAD,"
    " T.HISSE, T.CALISMA_CILT, T.CALISMA_SAHIFE, T.NEDENI"
    " FROM TAPU_GELEN T LEFT JOIN KISI K ON K.KISI_ID = T.KISI_ID"
    " WHERE COALESCE(T.UYGULANDI, 0) = 0 ORDER BY T.ADA, T.PARSEL, T.ID";

// Two technician captions and the headman come first, then six "Bilirkişi", nine in all;
// addStatement divides the width by this count.
QStringList signatureCaptions()
{
    QStringList out{QStringLiteral("Kadastro Teknisyeni"), QStringLiteral("Kadastro Teknisyeni"), QStringLiteral("Muhtar")};
    for (int i = 0; i < 6; ++i)
        out << QStringLiteral("Bilirkişi");
    return out;
}

// Only the opening of the statement is shared; each orientation appends its own wording after the
// village or neighbourhood name.
QString startLine(const ListPrintNames& n)
{
    return QStringLiteral("..../..../200.. günü kadastrosuna başlanan %1 ili %2 İlçesi %3 ").arg(n.il, n.ilce, n.mahKoy);
}

// The statement and the nine captions from y; returns the bottom.
double addStatement(Band& band, const QString& text, double y, double width)
{
    // The statement box is 10 mm tall and wraps; the captions start 13 mm below y, leaving a 3 mm
    // gap under it.
    Item& t = band.addMemoText(text, QRectF(0, y, width, 10), listFont(9));
    t.wordWrap = true;
    const QStringList captions = signatureCaptions();
    // Equal shares across the full width: a 270 mm band would give nine 30 mm captions.
    const double w = width / captions.size();
    for (int i = 0; i < captions.size(); ++i)
        band.addLabel(captions[i], QRectF(i * w, y + 13, w, 5), listFont(8, true), HAlign::Center);
    // The captions end at y + 18 (13 offset plus 5 height), so returning y + 24 leaves 6 mm below
    // them; callers use this value as the band height.
    return y + 24;
}

std::unique_ptr<Report> buildList(ReportEnv& env, bool landscape)
{
    // The name decides which of the two registered layouts this is; landscape and portrait differ
    // only where `landscape` is tested below.
    auto report = std::make_unique<Report>(landscape ? notAppliedListName() : notAppliedPortraitName());
    report->page.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
    report->page.margins = landscape ? Margins{10, 15, 10, 10} : Margins{10, 10, 15, 10};
    // The printable width in mm; every label and column position below is measured from the left
    // margin within it.
    const double width = report->page.widthMm() - report->page.margins.left - report->page.margins.right;
    const ListPrintNames names = lists::layouts::loadListPrintNames(env.connection);
    // The report owns the pipeline; the returned pointer drives the main band and the detail row.
    Pipeline* rows = report->addPipeline(
        std::make_unique<QueryPipeline>(QStringLiteral("PlTapuUyg"), env.connection, QString::fromLatin1(kRows)));

    // Each column's first field holds one of these two group headings, or none for a column
    // without a group.
    const QString zabit = QStringLiteral("ZABIT DEFTERİNDEKİ"), calisma = QStringLiteral("ÇALIŞMA DEFTERİNDEKİ");
    std::vector<TableColumn> cols;
    cols.push_back({{}, QStringLiteral("Sıra No"), QStringLiteral("SIRANO"), 12, HAlign::Center, {}});
    cols.push_back({zabit, QStringLiteral("Tarih"), QStringLiteral("TARIH"), 22, HAlign::Left, {}});
    cols.push_back({zabit, QStringLiteral("Sıra"), QStringLiteral("SIRA"), 13, HAlign::Center, {}});
    cols.push_back({zabit, QStringLiteral("Cilt"), QStringLiteral("ZABIT_CILT"), 13, HAlign::Center, {}});
    cols.push_back({zabit, QStringLiteral("Sahife"), QStringLiteral("ZABIT_SAHIFE"), 14, HAlign::Center, {}});
    if (landscape)
        cols.push_back({zabit, QStringLiteral("Yüzölçümü"), QStringLiteral("KAYITMIKTARI"), 20, HAlign::Right, {}});
    cols.push_back({{}, QStringLiteral("Kayıt Maliki"), QStringLiteral("MALIKAD"), landscape ? 58.0 : 55.0, HAlign::Left, {}});
    cols.push_back({{}, QStringLiteral("Hissesi"), QStringLiteral("HISSE"), 18, HAlign::Center, {}});
    cols.push_back({calisma, QStringLiteral("Cilt"), QStringLiteral("CALISMA_CILT"), landscape ? 17.0 : 19.0, HAlign::Center, {}});
    cols.push_back({calisma, QStringLiteral("Sahife"), QStringLiteral("CALISMA_SAHIFE"), landscape ? 17.0 : 19.0, HAlign::Center, {}});
    // Fixed widths add up to 204 mm in landscape and 185 mm in portrait. In landscape the reasons
    // column takes width − 204. In portrait there is no reasons column, so the last column
    // (working-book page) grows from 19 to 19 + width − 185 mm.
    double used = 0;
    for (const TableColumn& c : cols)
        used += c.width;
    if (landscape)
        cols.push_back({{}, QStringLiteral("Uygulanamama Nedenleri"), QStringLiteral("NEDENI"), width - used, HAlign::Left, {}});
    else
        cols.back().width += width - used;

    // The two office lines sit in the left half at 0 and 5 mm, the title at 11 and 17 mm, and the
    // column headings from 25 mm. The band height is the bottom returned by addTableHeader plus
    // 0.5 mm.
    Band& header = report->setPageHeader(0);
    header.addLabel(names.kadMud + QStringLiteral(" KADASTRO MÜDÜRLÜĞÜ"), QRectF(0, 0, width / 2, 5), listFont(9, true));
    header.addLabel(names.mahKoy + QStringLiteral(" KADASTRO TEKNİSYENLİĞİ"), QRectF(0, 5, width / 2, 5), listFont(9, true));
    header.addLabel(QStringLiteral("UYGULANAMAYAN TAPU KAYITLARI"), QRectF(0, 11, width, 6), listFont(12, true), HAlign::Center);
    header.addLabel(QStringLiteral("LİSTESİ"), QRectF(0, 17, width, 6), listFont(12, true), HAlign::Center);
    // "Sayfa No :" ends 14 mm before the right edge; the page number fills that last 14 mm.
    header.addLabel(QStringLiteral("Sayfa No :"), QRectF(width - 34, 0, 20, 5), listFont(9, true));
    header.addSystem(SystemValue::PageNumber, QRectF(width - 14, 0, 14, 5), listFont(9));
    header.height = lists::layouts::addTableHeader(header, cols, 25, 5, listFont(8, true)) + 0.5;

    report->main.pipeline = rows;
    // One 5 mm detail row for each query row, laid out with the same columns as the header so the
    // cells line up.
    lists::layouts::addTableRow(report->main.setDetail(5), rows, cols, 5, listFont(8));

    if (landscape) {
        const QString text = startLine(names) +
                             QStringLiteral("köyünde/mahallesinde yapılan sınırlandırma ve tespit çalışmalarında \n"
                                            "değerlendirilen tapu kayıtlarından yukarıda yazılanlar, karşılarında açıklanan "
                                            "nedenlerle uygulanamamıştır. İş bu liste tarafımızdan düzenlenmiş olup okunarak "
                                            "imza altına alınmıştır...../..../200..");
        Band& footer = report->setPageFooter(0);
        // Starting at 2 mm gives a footer 26 mm tall, repeated on each page.
        footer.height = addStatement(footer, text, 2, width);
    } else {
        const QString text = startLine(names) +
                             QStringLiteral("köyünde/mahallesinde yapılan sınırlandırma ve tespit çalışmalarında değerlendirilen "
                                            "tapu kayıtlarından yukarıda yazılanlar uygulanamamıştır. İş bu liste tarafımızdan "
                                            "düzenlenmiş olup okunarak imza altına alınmıştır...../..../200..");
        Band& summary = report->setSummary(0);
        // Starting at 3 mm gives a summary 27 mm tall, printed once after the last row.
        summary.height = addStatement(summary, text, 3, width);
    }
    return report;
}

} // namespace

// Each lambda builds a fresh report every time it is called; the boolean selects landscape or
// portrait.
void registerReports(reports::ReportRegistry& registry)
{
    registry.add(notAppliedListName(), QStringLiteral("Uygulanamayan tapu kayıtları"),
                 [](ReportEnv& env) { return buildList(env, true); });
    registry.add(notAppliedPortraitName(), QStringLiteral("Uygulanamayan tapu kayıtları (dikey)"),
                 [](ReportEnv& env) { return buildList(env, false); });
}

} // namespace orv::titles
