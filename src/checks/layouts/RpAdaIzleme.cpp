// "ADAIZLE": the block tracking sheet ("Ada İzleme Cetveli"), A4 portrait with three columns of
// blocks on a page: block number, the block's largest sheet, the village and an empty remarks cell
// for handwriting. The blocks are read when the report is built, so every preview shows them as
// they are now.
#include "checks/layouts/Reports.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"
#include "reports/ReportRegistry.h"

namespace orv::checks {
namespace {

using namespace orv::reports;

constexpr int kColumns = 3;
constexpr double kWidth = 190;             // A4 less the margins
constexpr double kColumnWidth = kWidth / kColumns;
// Cell widths inside one column: Ada No., Pafta No., Mahalle, Düşünce.
constexpr double kCells[] = {12, 19, 18, kColumnWidth - 49};

// One row per line of the sheet: the blocks in order, three to a line (across, then down).
QString sheetSql()
{
    QString sql = QStringLiteral(
        "WITH B AS (SELECT P.ADA, MAX(P.PAFTA) AS PAFTA, Y.MAH_KOY,"
        " ROW_NUMBER() OVER (ORDER BY P.ADA) - 1 AS N FROM PARSEL P"
        " LEFT JOIN (SELECT MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1) Y ON 1 = 1"
        " WHERE P.ADA IS NOT NULL GROUP BY P.ADA, Y.MAH_KOY) SELECT N / 3 AS SATIR");
    for (int c = 0; c < kColumns; ++c)
        sql += QStringLiteral(", MAX(CASE WHEN N % 3 = %1 THEN ADA END) AS ADA%1,"
                              " MAX(CASE WHEN N % 3 = %1 THEN PAFTA END) AS PAFTA%1,"
                              " MAX(CASE WHEN N % 3 = %1 THEN MAH_KOY END) AS MAH_KOY%1")
                   .arg(c);
    return sql + QStringLiteral(" FROM B GROUP BY N / 3 ORDER BY N / 3");
}

std::unique_ptr<Report> buildAdaIzleme(ReportEnv& env)
{
    auto report = std::make_unique<Report>(QStringLiteral("ADAIZLE"));
    report->page.paper = PaperSize::A4;
    report->page.margins = Margins{10, 10, 10, 10};

    QString il, ilce;
    env.connection.forEach(QStringLiteral("SELECT IL, ILCE FROM YERLESIM ORDER BY ID LIMIT 1"), {}, [&](db::Statement& st) {
        il = st.text(0);
        ilce = st.text(1);
    });
    Pipeline* rows =
        report->addPipeline(std::make_unique<QueryPipeline>(QStringLiteral("PlAdaIzle"), env.connection, sheetSql()));

    const FontSpec normal{QStringLiteral("DejaVu Sans"), 8};
    FontSpec bold = normal;
    bold.bold = true;
    FontSpec title = bold;
    title.sizePt = 13;

    Band& header = report->setPageHeader(20);
    header.addLabel(QStringLiteral("ADA İZLEME CETVELİ"), QRectF(0, 0, kWidth, 7), title, HAlign::Center);
    header.addLabel(QStringLiteral("İli"), QRectF(0, 9, 14, 5), bold);
    header.addLabel(QStringLiteral(":"), QRectF(14, 9, 3, 5), bold);
    header.addLabel(il, QRectF(17, 9, 70, 5), normal);
    header.addLabel(QStringLiteral("İlçesi"), QRectF(100, 9, 14, 5), bold);
    header.addLabel(QStringLiteral(":"), QRectF(114, 9, 3, 5), bold);
    header.addLabel(ilce, QRectF(117, 9, 70, 5), normal);

    Band& columns = report->setColumnHeader(7);
    Band& detail = report->main.setDetail(7);
    report->main.pipeline = rows;
    const QString titles[] = {QStringLiteral("Ada No."), QStringLiteral("Pafta No."), QStringLiteral("Mahalle"),
                              QStringLiteral("Düşünce")};
    const QString fields[] = {QStringLiteral("ADA"), QStringLiteral("PAFTA"), QStringLiteral("MAH_KOY")};
    for (int c = 0; c < kColumns; ++c) {
        double x = c * kColumnWidth;
        for (int k = 0; k < 4; ++k) {
            const QRectF cell(x, 0, kCells[k], 7);
            columns.addShape(cell, ShapeKind::Rectangle, 0.3);
            columns.addLabel(titles[k], cell.adjusted(0.5, 1, -0.5, -1), bold, HAlign::Center);
            detail.addShape(cell, ShapeKind::Rectangle, 0.2);
            if (k < 3)
                detail.addField(rows, fields[k] + QString::number(c), cell.adjusted(0.8, 1, -0.8, -1), normal,
                                k == 0 ? HAlign::Right : HAlign::Left);
            x += kCells[k];
        }
    }

    Band& footer = report->setPageFooter(8);
    footer.addLabel(QStringLiteral("Sayfa {page} / {pages}"), QRectF(kWidth - 60, 2, 60, 5), normal, HAlign::Right);
    return report;
}

} // namespace

std::unique_ptr<reports::Report> buildAdaIzlemeReport(reports::ReportEnv& env)
{
    return buildAdaIzleme(env);
}

} // namespace orv::checks
