/*
 * Produces the commission outputs from one source, the Komisyon kind list statement.
 * commissionPrintSql wraps that statement for printing with a running number and a block column
 * that is blank on repeats. commissionTotals sums the same statement into the window's footer.
 * buildCommission lays out both printed lists from the print statement; its `values` flag picks
 * the title, margins, column set, header height and signature block. The two public builders only
 * fix that flag.
 */
#include "lists/commission/CommissionLists.h"

#include "lists/KindLists.h"
#include "lists/layouts/ListLayoutParts.h"

#include "common/NumberFormat.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

namespace orv::lists::commission {

using namespace orv::reports;
using namespace orv::lists::layouts;

QString commissionPrintSql()
{
    // The window functions and the outer query share one ORDER BY, so SIRA counts rows in printed
    // order. IS compares nulls as equal, so blocks 101, 101, 102 give ADA_GOSTER 101, NULL, 102.
    // The first row's LAG is null, so it keeps its block unless its own block is null.
    return QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY Q.ADA, Q.PARSEL, Q.ID) AS SIRA,"
                          " CASE WHEN LAG(Q.ADA) OVER (ORDER BY Q.ADA, Q.PARSEL, Q.ID) IS Q.ADA THEN NULL ELSE Q.ADA END"
                          " AS ADA_GOSTER, Q.* FROM (%1) Q ORDER BY Q.ADA, Q.PARSEL, Q.ID")
        .arg(kindListSql(KindList::Komisyon));
}

CommissionTotals commissionTotals(db::Connection& connection)
{
    CommissionTotals t;
    // A single aggregate row comes back. COUNT gives 0 on an empty list and COALESCE turns the
    // null sums into 0, so an empty list yields all zeros.
    connection.forEach(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(YUZOLCUM), 0), COALESCE(SUM(HARCA_ESAS_DEGER), 0),"
                                      " COALESCE(SUM(TUTAR), 0) FROM (%1)")
                           .arg(kindListSql(KindList::Komisyon)),
                       {}, [&](db::Statement& st) {
                           // The callback runs once, for that single row, and fills the totals in
                           // place.
                           t.parcels = st.integer(0);
                           t.area = st.real(1);
                           t.baseValue = st.real(2);
                           t.fee = st.real(3);
                       });
    return t;
}

namespace {

// One printed column: heading text, field read from the pipeline, width in millimetres, alignment
// and display format (an empty format means none).
struct Col {
    const char* title;
    const char* field;
    double width;
    HAlign align;
    const char* format;
};

std::unique_ptr<Report> buildCommission(ReportEnv& env, bool values)
{
    auto report = std::make_unique<Report>(values ? QStringLiteral("RPKomisyon2") : QStringLiteral("RPKomisyon1"));
    report->page.orientation = Orientation::Portrait;
    report->page.margins = values ? Margins{15, 15, 10, 15} : Margins{20, 15, 10, 15};
    // The printable width between the margins; every x position and column width below is measured
    // inside it.
    const double width = report->page.widthMm() - report->page.margins.left - report->page.margins.right;
    const ListPrintNames names = loadListPrintNames(env.connection);
    Pipeline* rows =
        report->addPipeline(std::make_unique<QueryPipeline>(QStringLiteral("PlKomisyon"), env.connection, commissionPrintSql()));

    // The first three columns are common to both lists and take 14 + 15 + 17 = 46 mm.
    std::vector<Col> cols = {{"SIRA NO", "SIRA", 14, HAlign::Right, "#,##0"},
                             {"ADA NO", "ADA_GOSTER", 15, HAlign::Right, ""},
                             {"PARSEL NO", "PARSEL", 17, HAlign::Right, ""}};
    if (values) {
        cols.push_back({"MEVKİİ", "MEVKII", 26, HAlign::Left, ""});
        cols.push_back({"NİTELİK", "NITELIK", 26, HAlign::Left, ""});
        cols.push_back({"YÜZÖLÇÜMÜ", "YUZOLCUM", 22, HAlign::Right, "0.00"});
        cols.push_back({"1 M2.'SİNİN BİRİM FİYATI (TL)", "BIRIM_M2", 20, HAlign::Right, "#,##0.00"});
        cols.push_back({"BİNA DEĞERİ (TL)", "BINA_DEGERI", 20, HAlign::Right, "#,##0.00"});
        // The fixed widths before this column add to 160 mm (46 + 26 + 26 + 22 + 20 + 20). The
        // last column takes the rest, so the row spans exactly the printable width.
        cols.push_back({"TOPLAM DEĞERİ (HARCA ESAS DEĞER)  (TL)", "HARCA_ESAS_DEGER", width - 160, HAlign::Right, "#,##0.00"});
    } else {
        cols.push_back({"MEVKİİ", "MEVKII", 40, HAlign::Left, ""});
        cols.push_back({"NİTELİK", "NITELIK", 40, HAlign::Left, ""});
        // Here the fixed widths add to 126 mm (46 + 40 + 40), and YÜZÖLÇÜM fills the remainder.
        cols.push_back({"YÜZÖLÇÜM", "YUZOLCUM", width - 126, HAlign::Right, "0.00"});
    }

    Band& header = report->setPageHeader(0);
    const FontSpec big = listFont(12, true), b = listFont(9, true), f = listFont(9);
    header.addLabel(QStringLiteral("LİSTE"), QRectF(0, 0, width, 6), big, HAlign::Center);
    double y = 6;
    if (values) {
        header.addLabel(QStringLiteral("KIYMETLERİ BELİRLİ OLMAYAN TAŞINMAZ MALLARIN BİRİM "), QRectF(0, y, width, 5), b,
                        HAlign::Center);
        header.addLabel(QStringLiteral("METREKARE DEĞERLERİ İLE HARCA ESAS DEĞERLERİ (TOPLAM DEĞER)"), QRectF(0, y + 5, width, 5),
                        b, HAlign::Center);
        y += 11;
    } else {
        header.addLabel(QStringLiteral("KIYMETLERİ BELİRLİ OLMAYAN TAŞINMAZ MALLAR"), QRectF(0, y, width, 5), b, HAlign::Center);
        y += 6;
    }
    const QString labels[4] = {QStringLiteral("İLİ"), QStringLiteral("İLÇESİ"), QStringLiteral("BELDE"),
                               QStringLiteral("MAHALLE/KÖY ")};
    // These values line up by index with the four labels above: il, ilçe, belde, mahalle/köy.
    const QString values4[4] = {names.il, names.ilce, names.belde, names.mahKoy};
    for (int i = 0; i < 4; ++i) {
        header.addLabel(labels[i], QRectF(0, y + 5 * i, 28, 5), b);
        header.addLabel(QStringLiteral(":"), QRectF(28, y + 5 * i, 3, 5), b);
        header.addLabel(values4[i], QRectF(32, y + 5 * i, 90, 5), f);
    }
    header.addLabel(QStringLiteral("Sayfa No:"), QRectF(width - 40, y, 20, 5), b);
    header.addSystem(SystemValue::PageNumber, QRectF(width - 20, y, 20, 5), f);
    if (values)
        header.addLabel(QStringLiteral("Tarih : ...../...../20...."), QRectF(width - 40, y + 5, 40, 5), f);
    // Skips the four 5 mm place lines plus 2 mm; the column heading boxes start there.
    y += 22;
    // The value list's long headings wrap onto more lines, so its heading boxes are 14 mm tall
    // instead of 8 mm.
    const double headH = values ? 14 : 8;
    double x = 0;
    for (const Col& c : cols) {
        header.addShape(QRectF(x, y, c.width, headH));
        Item& t = header.addMemoText(QString::fromUtf8(c.title), QRectF(x + 0.5, y + 0.5, c.width - 1, headH - 1), listFont(7, true));
        t.wordWrap = true;
        t.halign = HAlign::Center;
        x += c.width;
    }
    // The page header ends at the bottom edge of the heading boxes.
    header.height = y + headH;

    report->main.pipeline = rows;
    Band& detail = report->main.setDetail(5.5);
    x = 0;
    for (const Col& c : cols) {
        Item& box = detail.addShape(QRectF(x, 0, c.width, 5.5));
        // The frame stretches with the band, so when a wrapped memo grows, every cell border in
        // the row grows with it.
        box.stretchToBand = true;
        const bool nature = QLatin1String(c.field) == QLatin1String("NITELIK");
        Item& v = detail.addMemo(rows, QString::fromLatin1(c.field), QRectF(x + 0.7, 0.7, c.width - 1.4, 4.5),
                                 listFont(nature && !values ? 7 : 8));
        v.halign = c.align;
        v.displayFormat = QString::fromLatin1(c.format);
        v.wordWrap = true;
        v.stretch = true;
        x += c.width;
    }

    // The same signature block is drawn into both the summary and the page footer.
    auto signatures = [&](Band& band, double top) {
        if (values) {
            const double third = width / 3;
            const QString heads[3] = {QStringLiteral("KOMİSYON BAŞKANI"), QStringLiteral("ÜYE"), QStringLiteral("ÜYE")};
            const QString who[3] = {names.mudur, names.kadUye, names.kontrolM};
            for (int i = 0; i < 3; ++i) {
                band.addLabel(heads[i], QRectF(i * third, top + 2, third, 5), b, HAlign::Center);
                band.addLabel(who[i], QRectF(i * third, top + 8, third, 5), f, HAlign::Center);
            }
        } else {
            band.addLabel(QStringLiteral("Liste Tarafımdan Düzenlenmiştir......../......./20......"), QRectF(0, top + 2, 120, 5), f);
            band.addLabel(names.kadTek1, QRectF(0, top + 9, 120, 5), b, HAlign::Center);
        }
    };
    signatures(report->setSummary(18), 3);
    signatures(report->setPageFooter(16), 0);
    // applySignaturePlacement then receives the SIGNATURES choice through signaturesEveryPage.
    applySignaturePlacement(*report, signaturesEveryPage(env));
    return report;
}

} // namespace

std::unique_ptr<Report> buildRpKomisyon1(ReportEnv& env)
{
    return buildCommission(env, false);
}

std::unique_ptr<Report> buildRpKomisyon2(ReportEnv& env)
{
    return buildCommission(env, true);
}

} // namespace orv::lists::commission
