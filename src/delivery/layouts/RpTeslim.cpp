// "RPTESLIM" (A4 landscape): "DEVİR TESLİM LİSTESİ", a row per TESLIM row with the block and its
// three parcel lists as stretching memos, and the covering text as rich text after the last row.
// "RPBORDRO" / "RPBORDRO2" (A4 portrait): "TUTANAKLARIN TESLİM BORDROSU", a row per RPBORDRO1 row
// numbered from 1 across pages, the name column with the user (and VRS) or "MALİYE HAZİNESİ".
#include "delivery/DeliveryLists.h"
#include "delivery/layouts/Reports.h"

#include "db/Connection.h"
#include "lists/layouts/ListLayoutParts.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

#include <QTextDocument>

namespace orv::delivery {
namespace {

using namespace orv::reports;
using lists::layouts::listFont;
using lists::layouts::ListPrintNames;

// "İLİ", "İLÇESİ", "BELDE", "MAHALLE/KÖY " with their values on one line.
void addLocation(Band& band, const ListPrintNames& n, double y, double width)
{
    // Four equal columns of width q: a bold label 28 mm wide, then the value from 28 mm on, q - 29
    // mm wide, leaving a 1 mm gap before the next column. With width 272, q is 68 and each value
    // box is 39 mm wide.
    const QString labels[4] = {QStringLiteral("İLİ"), QStringLiteral("İLÇESİ"), QStringLiteral("BELDE"),
                               QStringLiteral("MAHALLE/KÖY ")};
    const QString values[4] = {n.il, n.ilce, n.belde, n.mahKoy};
    const double q = width / 4;
    for (int i = 0; i < 4; ++i) {
        band.addLabel(labels[i] + QStringLiteral(" :"), QRectF(i * q, y, 28, 5), listFont(9, true));
        band.addLabel(values[i], QRectF(i * q + 28, y, q - 29, 5), listFont(9));
    }
}

void addPageNumber(Band& band, double x, double y)
{
    // The label takes 20 mm and the number 14 mm, 34 mm in all, which is why callers place it at
    // width - 34 so it ends at the right edge.
    band.addLabel(QStringLiteral("Sayfa No:"), QRectF(x, y, 20, 5), listFont(9, true));
    band.addSystem(SystemValue::PageNumber, QRectF(x + 20, y, 14, 5), listFont(9));
}

// Boxed one-row column titles; returns the bottom.
double addTitles(Band& band, const QStringList& titles, const QList<double>& widths, double y, double h)
{
    // Each title is a box with its text inset 0.5 mm on every side, wrapped and centred. widths
    // needs at least as many entries as titles.
    double x = 0;
    for (int i = 0; i < titles.size(); ++i) {
        band.addShape(QRectF(x, y, widths[i], h));
        Item& t = band.addMemoText(titles[i], QRectF(x + 0.5, y + 0.5, widths[i] - 1, h - 1), listFont(8, true));
        t.wordWrap = true;
        t.halign = HAlign::Center;
        t.valign = VAlign::Middle;
        x += widths[i];
    }
    return y + h;
}

Item& boxedMemo(Band& band, Pipeline* p, const QString& field, double x, double w, double h, const FontSpec& f)
{
    // The box stretches with the band, so every cell of a detail row takes the height of the row's
    // tallest stretched memo and the grid lines stay even.
    band.addShape(QRectF(x, 0, w, h)).stretchToBand = true;
    Item& m = band.addMemo(p, field, QRectF(x + 0.7, 0.5, w - 1.4, h - 1), f);
    m.stretch = true;
    m.wordWrap = true;
    return m;
}

std::unique_ptr<Report> buildDeliveryList(ReportEnv& env)
{
    auto report = std::make_unique<Report>(deliveryListName());
    report->page.orientation = Orientation::Landscape;
    report->page.margins = Margins{15, 10, 10, 10};
    const double width = report->page.widthMm() - 25;
    const ListPrintNames names = lists::layouts::loadListPrintNames(env.connection);
    Pipeline* rows = report->addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("PlTeslim"), env.connection, QStringLiteral("SELECT ADA, PRSTUM, PRSKAD, PRSILAN FROM TESLIM ORDER BY ADA")));

    // The title and the place over the first page's column titles; the later pages repeat only
    // the column titles and the page number.
    const QList<double> widths{20, 120, (width - 140) / 2, (width - 140) / 2};
    // Puts the page number at y and the titles 6 mm lower and 12 mm high. It then sets the band's
    // height to their bottom plus 0.5 mm, replacing the height given at creation. The title band
    // becomes 15 + 6 + 12 + 0.5 = 33.5 mm and the page header 18.5 mm.
    auto addHead = [&](Band& band, double y) {
        addPageNumber(band, width - 34, y);
        band.height = addTitles(band,
                                {QStringLiteral("ADA NO"), QStringLiteral("KESİNLEŞEN PARSEL TUTANAKLARI"),
                                 QStringLiteral("KADASTRODAN ÖNCE DAVA AÇILAN PARSELLER"),
                                 QStringLiteral("ASKI İLANINDA DAVA AÇILAN PARSELLER")},
                                widths, y + 6, 12) +
                      0.5;
    };
    Band& title = report->setTitle(16);
    title.addLabel(QStringLiteral("DEVİR TESLİM LİSTESİ"), QRectF(0, 0, width, 7), listFont(14, true), HAlign::Center);
    addLocation(title, names, 9, width);
    addHead(title, 15);
    addHead(report->setPageHeader(20), 0);
    // The title already carries the column titles on page one, so the page header starts from page
    // two.
    report->pageHeaderOnFirstPage = false;

    report->main.pipeline = rows;
    Band& detail = report->main.setDetail(6);
    const QStringList fields{QStringLiteral("ADA"), QStringLiteral("PRSTUM"), QStringLiteral("PRSKAD"), QStringLiteral("PRSILAN")};
    double x = 0;
    for (int i = 0; i < 4; ++i) {
        // Only the block column is bold and centred, and each memo is marked to keep together.
        Item& m = boxedMemo(detail, rows, fields[i], x, widths[i], 6, listFont(9, i == 0));
        m.keepTogether = true;
        if (i == 0)
            m.halign = HAlign::Center;
        x += widths[i];
    }

    // The covering text: the caller's, or the stored text filled for the project as it stands.
    QString html = env.option(QStringLiteral("COVER"));
    // With no COVER option, the counts come from countDeliveries, which writes nothing. Printing
    // from the report list therefore shows the current state without rebuilding TESLIM.
    if (html.isEmpty())
        html = coverHtmlFor(env.connection, countDeliveries(env.connection));
    // Shared ownership lets the rich-text item hold the document after this function returns.
    auto doc = std::make_shared<QTextDocument>();
    doc->setHtml(html);
    Band& summary = report->setSummary(20);
    // The text starts 4 mm below the summary's top and stretches past its 14 mm when it is longer.
    Item& cover = summary.addRichText(doc, QRectF(0, 4, width, 14));
    cover.stretch = true;
    return report;
}

std::unique_ptr<Report> buildRegister(ReportEnv& env, bool treasury)
{
    auto report = std::make_unique<Report>(treasury ? treasuryRegisterName() : userRegisterName());
    report->page.margins = Margins{20, 10, 10, 10};
    const double width = report->page.widthMm() - 30;
    const ListPrintNames names = lists::layouts::loadListPrintNames(env.connection);
    Pipeline* rows = report->addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("PlBordro"), env.connection,
        QStringLiteral("SELECT ADA, PARSEL, BELGESAYISI, ADSOYAD, VRS FROM RPBORDRO1")));

    Band& header = report->setPageHeader(40);
    header.addLabel(QStringLiteral("TUTANAKLARIN TESLİM"), QRectF(0, 0, width, 6), listFont(13, true), HAlign::Center);
    header.addLabel(QStringLiteral("BORDROSU"), QRectF(0, 6, width, 6), listFont(13, true), HAlign::Center);
    addLocation(header, names, 15, width);
    addPageNumber(header, width - 34, 21);
    const QString nameTitle = treasury ? QStringLiteral("MALİKİN ADI SOYADI") : QStringLiteral("KULLANICI ADI SOYADI");
    // The first four columns take 18 + 22 + 22 + 34 = 96 mm, and the name column gets the rest,
    // for example 84 mm when width is 180.
    const QList<double> widths{18, 22, 22, 34, width - 96};
    // The page header ends up 27 + 11 + 0.5 = 38.5 mm high rather than 40.
    header.height = addTitles(header,
                              {QStringLiteral("SIRA NO"), QStringLiteral("ADA NO"), QStringLiteral("PARSEL NO"),
                               QStringLiteral("Tutanağa Bağlı Belge Sayısı"), nameTitle},
                              widths, 27, 11) +
                    0.5;

    report->main.pipeline = rows;
    Band& detail = report->main.setDetail(6);
    const FontSpec f = listFont(9);
    detail.addShape(QRectF(0, 0, widths[0], 6)).stretchToBand = true;
    // The sequence number comes from the report's row counter, not from the query.
    detail.addSystem(SystemValue::RowNumber, QRectF(0.5, 0.5, widths[0] - 1, 5), f, HAlign::Center);
    double x = widths[0];
    boxedMemo(detail, rows, QStringLiteral("ADA"), x, widths[1], 6, f).halign = HAlign::Center;
    x += widths[1];
    boxedMemo(detail, rows, QStringLiteral("PARSEL"), x, widths[2], 6, f).halign = HAlign::Center;
    x += widths[2];
    boxedMemo(detail, rows, QStringLiteral("BELGESAYISI"), x, widths[3], 6, f).halign = HAlign::Center;
    x += widths[3];
    const double nameWidth = widths[4];
    detail.addShape(QRectF(x, 0, nameWidth, 6)).stretchToBand = true;
    // The treasury register prints the same fixed name in every row and shows neither ADSOYAD nor
    // VRS.
    if (treasury) {
        detail.addLabel(QStringLiteral("MALİYE HAZİNESİ"), QRectF(x + 0.7, 0.5, nameWidth - 1.4, 5), f);
    } else {
        // The name memo leaves 20 mm at the right for VRS. That field is 17.3 mm wide,
        // right-aligned and starts 18 mm before the column end, so it stops 0.7 mm short, matching
        // the memo's left inset.
        Item& name = detail.addMemo(rows, QStringLiteral("ADSOYAD"), QRectF(x + 0.7, 0.5, nameWidth - 20, 5), f);
        name.stretch = true;
        name.wordWrap = true;
        detail.addField(rows, QStringLiteral("VRS"), QRectF(x + nameWidth - 18, 0.5, 17.3, 5), f, HAlign::Right);
    }

    Band& footer = report->setPageFooter(12);
    // The captions for the handing and receiving sides each take half the width.
    footer.addLabel(QStringLiteral("Teslim Eden"), QRectF(0, 4, width / 2, 5), listFont(10, true), HAlign::Center);
    footer.addLabel(QStringLiteral("Teslim Alan"), QRectF(width / 2, 4, width / 2, 5), listFont(10, true), HAlign::Center);
    return report;
}

} // namespace

void registerReports(reports::ReportRegistry& registry)
{
    // Registered under the same names the screens put into the state, so both routes reach these
    // builders.
    registry.add(deliveryListName(), QStringLiteral("Devir teslim listesi"), buildDeliveryList);
    registry.add(userRegisterName(), QStringLiteral("Tutanak teslim bordrosu (kullanıcı)"),
                 [](ReportEnv& env) { return buildRegister(env, false); });
    registry.add(treasuryRegisterName(), QStringLiteral("Tutanak teslim bordrosu (maliye)"),
                 [](ReportEnv& env) { return buildRegister(env, true); });
}

} // namespace orv::delivery
