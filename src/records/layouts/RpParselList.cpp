// "RPPARSEL": the parcel list of the work area, block by block. A small list layout that every
// project can print; options: ADA=<block number> limits the list to one block.
#include "records/layouts/RpParselList.h"

#include "db/Connection.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

namespace orv::records::layouts {

using namespace orv::reports;

// Builds a fresh layout on every call, because the query depends on the ADA option of that run.
std::unique_ptr<Report> buildParselList(ReportEnv& env)
{
    auto report = std::make_unique<Report>(QStringLiteral("RPPARSEL"));
    report->page.paper = PaperSize::A4;
    report->page.margins = Margins{15, 12, 12, 12};

    // The nature is stored as a code of KOD_NITELIK; the list prints its name.
    QString sql = QStringLiteral("SELECT P.ADA, P.PARSEL, N.ADI AS NITELIK, P.YUZOLCUM FROM PARSEL P"
                                 " LEFT JOIN KOD_NITELIK N ON N.ID = P.NITELIK");
    QVariantList params;
    const QString ada = env.option(QStringLiteral("ADA"));
    // Without the option there is no WHERE and every block is listed. The value is bound as a
    // parameter. A non-numeric text becomes 0 through toLongLong, so the list selects ADA = 0.
    if (!ada.isEmpty()) {
        sql += QStringLiteral(" WHERE P.ADA = ?");
        params << ada.toLongLong();
    }
    // Sorting by block first keeps each block's parcels consecutive, so the ADA group below forms
    // one run per block. Parcel order within a block follows.
    sql += QStringLiteral(" ORDER BY P.ADA, P.PARSEL");
    Pipeline* parsel =
        report->addPipeline(std::make_unique<QueryPipeline>(QStringLiteral("PlParsel"), env.connection, sql, params));

    const FontSpec normal{QStringLiteral("DejaVu Sans"), 9};
    FontSpec bold = normal;
    bold.bold = true;
    FontSpec title = bold;
    title.sizePt = 14;

    Band& header = report->setPageHeader(14);
    header.addLabel(QStringLiteral("PARSEL LİSTESİ"), QRectF(0, 0, 183, 8), title, HAlign::Center);
    header.addLine(QPointF(0, 11), QPointF(183, 11), 0.4);

    Band& columns = report->setColumnHeader(7);
    columns.addLabel(QStringLiteral("Ada"), QRectF(0, 1, 25, 5), bold, HAlign::Right);
    columns.addLabel(QStringLiteral("Parsel"), QRectF(28, 1, 25, 5), bold, HAlign::Right);
    columns.addLabel(QStringLiteral("Nitelik"), QRectF(60, 1, 80, 5), bold);
    columns.addLabel(QStringLiteral("Yüzölçüm (m²)"), QRectF(143, 1, 40, 5), bold, HAlign::Right);
    columns.addLine(QPointF(0, 6.5), QPointF(183, 6.5), 0.2);

    report->main.pipeline = parsel;
    Group& block = report->main.addGroup(QStringLiteral("ADA"), 6);
    // With repeatHeader set, the ADA group header is printed again where a block continues onto a
    // new page.
    block.repeatHeader = true;
    Item& blockTitle = block.header->addLabel(QString(), QRectF(0, 1, 100, 5), bold);
    blockTitle.beforePrint = [parsel](Item& item, PrintContext&) {
        // The block title is filled in at print time from the pipeline's current ADA value, since
        // the text changes for each group.
        item.text = QStringLiteral("Ada %1").arg(formatValue(parsel->value(QStringLiteral("ADA"))));
    };

    Band& detail = report->main.setDetail(5);
    detail.addField(parsel, QStringLiteral("ADA"), QRectF(0, 0.5, 25, 4.5), normal, HAlign::Right);
    detail.addField(parsel, QStringLiteral("PARSEL"), QRectF(28, 0.5, 25, 4.5), normal, HAlign::Right);
    Item& nitelik = detail.addMemo(parsel, QStringLiteral("NITELIK"), QRectF(60, 0.5, 80, 4.5), normal);
    nitelik.stretch = true;
    detail.addField(parsel, QStringLiteral("YUZOLCUM"), QRectF(143, 0.5, 40, 4.5), normal, HAlign::Right,
                    QStringLiteral("#,##0.00"));

    Band& summary = report->setSummary(10);
    summary.addLine(QPointF(0, 1), QPointF(183, 1), 0.2);
    Item& total = summary.addLabel(QString(), QRectF(0, 2, 183, 5), bold);
    total.beforePrint = [](Item& item, PrintContext& ctx) {
        // The total is read from the print context when the summary prints, after all rows have
        // been counted.
        item.text = QStringLiteral("Toplam %1 parsel").arg(ctx.totalRows);
    };

    Band& footer = report->setPageFooter(8);
    footer.addLine(QPointF(0, 1), QPointF(183, 1), 0.2);
    footer.addSystem(SystemValue::Date, QRectF(0, 2, 60, 5), normal);
    // {page} and {pages} are placeholders inside the label text.
    footer.addLabel(QStringLiteral("Sayfa {page} / {pages}"), QRectF(123, 2, 60, 5), normal, HAlign::Right);
    return report;
}

} // namespace orv::records::layouts
