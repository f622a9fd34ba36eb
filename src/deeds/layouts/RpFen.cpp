// The survey folder: "RPFEN" (the ticked blocks, A4 portrait) and "RPFEN2" (every block, drawn on a
// landscape page and turned sideways onto portrait paper); a group per block starting a new page
// with its header repeated; the ruled column headings of the form drawn here. And the card index
// "RPKARTEKS" (A4 landscape, a page per person).
#include "deeds/SurveyFolder.h"
#include "deeds/layouts/Reports.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "lists/layouts/ListLayoutParts.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

namespace orv::deeds {
namespace {

using namespace orv::reports;
using lists::layouts::listFont;
using lists::layouts::ListPrintNames;
using lists::layouts::TableColumn;

// The base widths add up to 175 mm (15+15+14+14+10+30+14+14+25+10+14), so `scale` stretches the
// eleven columns to exactly the printable width. The last five columns all read the same field
// name, `none`, rather than a data column.
std::vector<TableColumn> folderColumns(double scale)
{
    const QString none = QStringLiteral("BOS");
    return {
        {QStringLiteral("Kütük"), QStringLiteral("Sıra No"), QStringLiteral("SAYFA"), 15 * scale, HAlign::Center, {}},
        {QStringLiteral("Parsel"), QStringLiteral("No"), QStringLiteral("PARSEL"), 15 * scale, HAlign::Center, {}},
        {QStringLiteral("Yüzölçümü"), QStringLiteral("ha"), QStringLiteral("HA"), 14 * scale, HAlign::Right, {}},
        {QStringLiteral("Yüzölçümü"), QStringLiteral("m²"), QStringLiteral("M"), 14 * scale, HAlign::Right, {}},
        {QStringLiteral("Yüzölçümü"), QStringLiteral("dm²"), QStringLiteral("DM"), 10 * scale, HAlign::Right, {}},
        {{}, QStringLiteral("Cinsi"), QStringLiteral("NITELIK"), 30 * scale, HAlign::Left, {}},
        {QStringLiteral("Ada"), QStringLiteral("Geldiği"), none, 14 * scale, HAlign::Left, {}},
        {QStringLiteral("Ada"), QStringLiteral("Gittiği"), none, 14 * scale, HAlign::Left, {}},
        {{}, QStringLiteral("Düşünceler"), none, 25 * scale, HAlign::Left, {}},
        {QStringLiteral("Değişiklik"), QStringLiteral("Sıra No"), none, 10 * scale, HAlign::Left, {}},
        {QStringLiteral("Aplikasyon"), QStringLiteral("Krokisi No"), none, 14 * scale, HAlign::Left, {}},
    };
}

// "RPFEN2" ignores any BLOCKS option, while "RPFEN" reads it through `blocksOption`, which throws
// `std::invalid_argument` on a non-integer entry. Each block becomes one bound parameter, and
// `surveyFolderSql` is given their count, so an empty BLOCKS option passes no parameters and a
// count of 0.
std::unique_ptr<Report> buildFolder(ReportEnv& env, bool whole)
{
    auto report = std::make_unique<Report>(whole ? QStringLiteral("RPFEN2") : QStringLiteral("RPFEN"));
    const QList<int> blocks = whole ? QList<int>{} : blocksOption(env);
    if (whole) {
        // The form's page lies sideways on the A4 sheet: laid out landscape, printed turned.
        report->page.orientation = Orientation::Landscape;
        report->page.turned = true;
        // Margins are given as left, top, right, bottom, so the turned layout keeps 10 mm left and
        // 12 mm right.
        report->page.margins = Margins{10, 10, 12, 15};
    } else {
        report->page.margins = Margins{10, 10, 25, 10};
    }
    const double width = report->page.widthMm() - report->page.margins.left - report->page.margins.right;
    const ListPrintNames n = lists::layouts::loadListPrintNames(env.connection);
    QString mah;
    // The neighbourhood name comes from the lowest-ID YERLESIM row and stays empty when the table
    // has no rows. Only the whole-folder header prints it.
    env.connection.forEach(QStringLiteral("SELECT MAH FROM YERLESIM ORDER BY ID LIMIT 1"), {},
                           [&](db::Statement& s) { mah = s.value(0).toString(); });
    QVariantList params;
    for (int b : blocks)
        params << b;
    auto* rows = report->addPipeline(std::make_unique<QueryPipeline>(QStringLiteral("QRFen"), env.connection,
                                                                     surveyFolderSql(int(blocks.size())), params));
    report->main.pipeline = rows;
    // On the 210 mm portrait page, margins of 10 and 25 mm leave 175 mm, so the scale is exactly
    // 1. On a 297 mm landscape width with 10 and 12 mm margins, the width is 275 mm and every
    // column grows by about 1.57.
    const std::vector<TableColumn> cols = folderColumns(width / 175.0);

    // Grouping on ADA starts each block on a fresh page and repeats the block header on every
    // continuation page. This relies on the query delivering rows ordered by block.
    Group& g = report->main.addGroup(QStringLiteral("ADA"), 0);
    g.startNewPage = true;
    g.repeatHeader = true;
    Band& h = *g.header;
    const FontSpec b = listFont(9, true), f = listFont(9);
    // The two variants differ only in their captions and in the third slot. The whole folder
    // prints the YERLESIM neighbourhood there, while the per-block folder prints `n.belde`.
    const QStringList labels = whole ? QStringList{QStringLiteral("İl"), QStringLiteral("İlçe"), QStringLiteral("Mahalle"),
                                                   QStringLiteral("Köy")}
                                     : QStringList{QStringLiteral("İli"), QStringLiteral("İlçesi"),
                                                   QStringLiteral("Kasabası"), QStringLiteral("Köy/Mah.")};
    const QStringList values = whole ? QStringList{n.il, n.ilce, mah, n.mahKoy} : QStringList{n.il, n.ilce, n.belde, n.mahKoy};
    // The first header line is cut into four equal quarters. Each has a 20 mm caption followed by
    // its value, which keeps a 1 mm gap before the next quarter. For a 175 mm width, q is 43.75
    // and each value box is 22.75 mm wide.
    const double q = width / 4;
    for (int i = 0; i < 4; ++i) {
        h.addLabel(labels[i] + QStringLiteral(" : "), QRectF(i * q, 0, 20, 5), b);
        h.addLabel(values[i], QRectF(i * q + 20, 0, q - 21, 5), f);
    }
    h.addLabel(QStringLiteral("Ada No :"), QRectF(0, 7, 18, 5), b);
    h.addField(rows, QStringLiteral("ADA"), QRectF(18, 7, 30, 5), f);
    h.addLabel(QStringLiteral("Pafta No :"), QRectF(q, 7, 20, 5), b);
    h.addField(rows, QStringLiteral("PAFTA"), QRectF(q + 20, 7, 40, 5), f);
    // The caption sits 34 mm in from the right edge, leaving the last 14 mm for the page number.
    h.addLabel(whole ? QStringLiteral(" Sayfa No: ") : QStringLiteral("Sayfa No :"), QRectF(width - 34, 7, 20, 5), b);
    h.addSystem(SystemValue::PageNumber, QRectF(width - 14, 7, 14, 5), f);
    // The ruled column headings start 14 mm down the band. The band height becomes whatever
    // `addTableHeader` returns plus half a millimetre.
    h.height = lists::layouts::addTableHeader(h, cols, 14, 6, listFont(8, true)) + 0.5;
    lists::layouts::addTableRow(report->main.setDetail(5), rows, cols, 5, listFont(8));
    // Only the whole folder gets the page footer.
    if (whole) {
        Band& foot = report->setPageFooter(7);
        foot.addLabel(QStringLiteral("Ambar Stok No :"), QRectF(0, 1, 30, 5), listFont(8));
        foot.addLabel(QStringLiteral("20"), QRectF(width - 20, 1, 20, 5), listFont(8), HAlign::Right);
    }
    return report;
}

std::unique_ptr<Report> buildCardIndex(ReportEnv& env)
{
    auto report = std::make_unique<Report>(QStringLiteral("RPKARTEKS"));
    report->page.orientation = Orientation::Landscape;
    report->page.margins = Margins{15, 10, 10, 10};
    // The 25 mm subtracted equals the 15 mm left and 10 mm right margins set just above.
    const double width = report->page.widthMm() - 25;
    const ListPrintNames n = lists::layouts::loadListPrintNames(env.connection);
    auto* rows = report->addPipeline(std::make_unique<QueryPipeline>(QStringLiteral("KARTEKS"), env.connection, cardIndexSql()));
    report->main.pipeline = rows;
    std::vector<TableColumn> cols = {
        {{}, QStringLiteral("Adı"), QStringLiteral("TCAD"), 38, HAlign::Left, {}},
        {{}, QStringLiteral("Soyadı"), QStringLiteral("SOYAD"), 26, HAlign::Left, {}},
        {{}, QStringLiteral("Baba Adı"), QStringLiteral("BABAAD"), 22, HAlign::Left, {}},
        {{}, QStringLiteral("Doğum Tarihi"), QStringLiteral("DOGUM_TRH"), 20, HAlign::Center, {}},
        {{}, QStringLiteral("Ada"), QStringLiteral("ADA"), 12, HAlign::Center, {}},
        {{}, QStringLiteral("Parsel"), QStringLiteral("PARSEL"), 13, HAlign::Center, {}},
        {{}, QStringLiteral("K.Sayfa No"), QStringLiteral("SAYFA"), 16, HAlign::Center, {}},
        {{}, QStringLiteral("Nitelik"), QStringLiteral("NITELIK"), 30, HAlign::Left, {}},
        {{}, QStringLiteral("Pafta"), QStringLiteral("PAFTA"), 18, HAlign::Left, {}},
        {{}, QStringLiteral("Mevkii"), QStringLiteral("MEVKII"), 30, HAlign::Left, {}},
        {{}, QStringLiteral("Yüzölçüm"), QStringLiteral("YUZOLCUM"), 22, HAlign::Right, QStringLiteral("#,##0.00")},
        {{}, QStringLiteral("Hisse"), QStringLiteral("PAY"), 0, HAlign::Center, {}},
    };
    // The fixed widths add up to 247 mm, and the zero-width share column gets whatever is left. On
    // a 272 mm printable landscape width, that leaves 25 mm.
    double used = 0;
    for (const TableColumn& c : cols)
        used += c.width;
    cols.back().width = width - used;
    // The header starts at zero height and gets its real height once the table heading has been
    // added below.
    Band& header = report->setPageHeader(0);
    header.addLabel(QStringLiteral("KARTEKS"), QRectF(0, 0, width, 6), listFont(13, true), HAlign::Center);
    header.addLabel(QStringLiteral("(MAL SAHİPLERİ ÇIKTISI)"), QRectF(0, 6, width, 5), listFont(10, true), HAlign::Center);
    lists::layouts::addAreaLine(header, n, 13, width);
    header.height = lists::layouts::addTableHeader(header, cols, 20, 4, listFont(8, true)) + 0.5;
    // Grouping on KISI_ID puts each person on a new page. The column heading reappears because it
    // belongs to the page header, not to the group.
    Group& g = report->main.addGroup(QStringLiteral("KISI_ID"), 0);
    g.startNewPage = true;
    lists::layouts::addTableRow(report->main.setDetail(5), rows, cols, 5, listFont(8));
    Band& footer = report->setPageFooter(8);
    footer.addLabel(n.kadMud + QStringLiteral(" Kadastro Müdürlüğü"), QRectF(0, 2, width, 5), listFont(9, true), HAlign::Center);
    return report;
}

} // namespace

// The same builder serves both folder reports, and only the `whole` flag tells them apart.
void registerFolderLayouts(ReportRegistry& registry)
{
    registry.add(QStringLiteral("RPFEN"), QStringLiteral("Fen klasörü (seçilen adalar)"),
                 [](ReportEnv& env) { return buildFolder(env, false); });
    registry.add(QStringLiteral("RPFEN2"), QStringLiteral("Fen klasörü (tümü)"), [](ReportEnv& env) { return buildFolder(env, true); });
    registry.add(QStringLiteral("RPKARTEKS"), QStringLiteral("Karteks (mal sahipleri)"), buildCardIndex);
}

} // namespace orv::deeds
