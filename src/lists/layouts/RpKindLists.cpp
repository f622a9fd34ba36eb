// "RPHIBE", "RPSATIS", "RPVERASET" and "RPDAVALI": the gift, sale, inheritance and dispute lists,
// one boxed row per list row, with the control signatures in the page footer or after the last row.
#include "lists/KindLists.h"
#include "lists/layouts/ListLayoutParts.h"
#include "lists/layouts/ListLayouts.h"

#include "db/Connection.h"
#include "reports/Pipeline.h"

namespace orv::lists::layouts {
namespace {

using namespace orv::reports;

// Everything that differs between the four kind lists; buildKindList turns one of these into a
// landscape report.
struct KindLayout {
    QString name;
    QString title1;
    QString title2;
    Margins margins; // left, top, right, bottom
    // Chooses the row query, through kindListSql.
    KindList list;
    std::vector<TableColumn> columns;
};

// Group and title are read as UTF-8 for their Turkish letters, field names and formats as Latin-1.
// An empty group makes a lone column boxed over both heading rows.
TableColumn c(const char* group, const char* title, const char* field, double width, HAlign align = HAlign::Left,
              const char* format = "")
{
    return {QString::fromUtf8(group), QString::fromUtf8(title), QString::fromLatin1(field), width, align,
            QString::fromLatin1(format)};
}

// The area split into hectares, metres and decimetres. Because the three are adjacent and share a
// group, they sit under one "Yüzölçüm" heading 31 mm wide.
std::vector<TableColumn> areaColumns()
{
    return {c("Yüzölçüm", "Ha", "Ha", 12, HAlign::Right), c("Yüzölçüm", "m", "m", 11, HAlign::Right),
            c("Yüzölçüm", "dm", "dm", 8, HAlign::Right)};
}

// Appends b to a copy of a, so each column list can be written as fixed pieces joined in order.
std::vector<TableColumn> operator+(std::vector<TableColumn> a, const std::vector<TableColumn>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// summaryHead draws optional lines at the top of the summary, and summaryHeadHeight moves the
// signature block down below them.
std::unique_ptr<Report> buildKindList(ReportEnv& env, const KindLayout& k, const std::function<void(Band&, double)>& summaryHead = {},
                                      double summaryHeadHeight = 0)
{
    auto report = std::make_unique<Report>(k.name);
    report->page.orientation = Orientation::Landscape;
    report->page.margins = k.margins;
    // The printable width that the titles, area line and signatures are laid out in; the columns
    // keep their own widths and are not scaled to it.
    const double width = report->page.widthMm() - k.margins.left - k.margins.right;
    const ListPrintNames names = loadListPrintNames(env.connection);
    Pipeline* rows = report->addPipeline(
        std::make_unique<QueryPipeline>(QStringLiteral("Pl") + k.name, env.connection, kindListSql(k.list)));

    // The header height starts at 0 and is set from where the table heading ends. Titles sit at 0
    // and 6, the area line at 14, and the headings run from 21 with 5 mm rows to 31, giving a
    // height of 31.5.
    Band& header = report->setPageHeader(0);
    header.addLabel(k.title1, QRectF(0, 0, width, 6), listFont(12, true), HAlign::Center);
    header.addLabel(k.title2, QRectF(0, 6, width, 6), listFont(12, true), HAlign::Center);
    addAreaLine(header, names, 14, width);
    header.height = addTableHeader(header, k.columns, 21, 5, listFont(8, true)) + 0.5;

    report->main.pipeline = rows;
    // One 5 mm detail row per pipeline row, using the same columns as the heading so the boxes
    // line up.
    addTableRow(report->main.setDetail(5), rows, k.columns, 5, listFont(8));

    // Signatures go into both the summary and the page footer; applySignaturePlacement then hides
    // one of them according to the SIGNATURES option.
    Band& summary = report->setSummary(summaryHeadHeight + kSignatureHeight);
    if (summaryHead)
        summaryHead(summary, width);
    addSignatureBlock(summary, names, summaryHeadHeight, width);
    addSignatureBlock(report->setPageFooter(kSignatureHeight), names, 0, width);
    applySignaturePlacement(*report, signaturesEveryPage(env));
    return report;
}

} // namespace

// Donor and recipient each get a three-column group, with the gift date between them and the share
// at the end.
std::unique_ptr<Report> buildRpHibe(ReportEnv& env)
{
    const KindLayout k{QStringLiteral("RPHIBE"), QStringLiteral("HİBE SURETİYLE TESPİT VE TESCİLİ YAPILAN"),
                       QStringLiteral("TAŞINMAZLARA AİT LİSTE"), Margins{15, 15, 10, 15}, KindList::Hibe,
                       std::vector<TableColumn>{c("", "Ada", "ADA", 12, HAlign::Right), c("", "Parsel", "PARSEL", 12, HAlign::Right)} +
                           areaColumns() +
                           std::vector<TableColumn>{
                               c("", "Nitelik", "NITELIK", 22), c("Hibe Eden", "Adı", "TCAD", 33),
                               c("Hibe Eden", "Soyadı", "SOYAD", 24), c("Hibe Eden", "Baba Adı", "BABAAD", 20),
                               c("", "Hibe Tarihi", "TARIH", 20, HAlign::Center), c("Hibe Alan", "Adı", "TCAD1", 33),
                               c("Hibe Alan", "Soyadı", "SOYAD1", 24), c("Hibe Alan", "Baba Adı", "BABAAD1", 20),
                               c("", "Hisse", "PAY", 19, HAlign::Center)}};
    return buildKindList(env, k);
}

// Seller and buyer each get a three-column group; the sale date, price and share follow both.
std::unique_ptr<Report> buildRpSatis(ReportEnv& env)
{
    const KindLayout k{QStringLiteral("RPSATIS"), QStringLiteral("SATIŞ SURETİYLE TESPİT VE TESCİLİ YAPILAN"),
                       QStringLiteral("TAŞINMAZLARA AİT LİSTE"), Margins{15, 15, 10, 15}, KindList::Satis,
                       std::vector<TableColumn>{c("", "Ada", "ADA", 11, HAlign::Right), c("", "Parsel", "PARSEL", 11, HAlign::Right)} +
                           areaColumns() +
                           std::vector<TableColumn>{
                               c("", "Nitelik", "NITELIK", 19), c("Satanın", "Adı", "TCAD", 34),
                               c("Satanın", "Soyadı", "SOYAD", 21), c("Satanın", "Baba Adı", "BABAAD", 18),
                               c("Satın Alanın", "Adı", "TCAD1", 34), c("Satın Alanın", "Soyadı", "SOYAD1", 21),
                               c("Satın Alanın", "Baba Adı", "BABAAD1", 18),
                               c("", "Satış Tarihi", "TARIH", 19, HAlign::Center),
                               c("", "Satış Bedeli", "BEDELI", 19, HAlign::Right), c("", "Hisse", "PAY", 16, HAlign::Center)}};
    return buildKindList(env, k);
}

// The deceased comes first with the date of death; the heirs follow with their relationship and
// share.
std::unique_ptr<Report> buildRpVeraset(ReportEnv& env)
{
    const KindLayout k{QStringLiteral("RPVERASET"), QStringLiteral("VERASET VE İNTİKAL SURETİYLE TESPİT VE TESCİLİ YAPILAN"),
                       QStringLiteral("TAŞINMAZLARA AİT LİSTE"), Margins{15, 10, 10, 10}, KindList::Veraset,
                       std::vector<TableColumn>{c("", "Ada", "ADA", 11, HAlign::Right), c("", "Parsel", "PARSEL", 11, HAlign::Right)} +
                           areaColumns() +
                           std::vector<TableColumn>{
                               c("", "Nitelik", "NITELIK", 26), c("Ölenin", "Adı", "TCAD1", 31),
                               c("Ölenin", "Soyadı", "SOYAD1", 22), c("Ölenin", "Baba Adı", "BABAAD1", 19),
                               c("", "Ölüm Tarihi", "OLUM_TRH", 19, HAlign::Center), c("Mirasçıların", "Adı", "TCAD", 31),
                               c("Mirasçıların", "Soyadı", "SOYAD", 22), c("Mirasçıların", "Baba Adı", "BABAAD", 19),
                               c("", "Yakınlık", "YAKIN", 15), c("", "Hisse", "PAYI", 15, HAlign::Center)}};
    return buildKindList(env, k);
}

std::unique_ptr<Report> buildRpDavali(ReportEnv& env)
{
    // There is no second title line, so its label prints empty. The columns add up to 284.3 mm,
    // which is the width of a 297 mm page less the 12.7 mm of left and right margins.
    const KindLayout k{QStringLiteral("RPDAVALI"), QStringLiteral("DAVALI PARSELLER LİSTESİ"), QString(),
                       Margins{6.35, 6.35, 6.35, 6.35}, KindList::Davali,
                       {c("", "Dosya No", "DOSYA_NO", 30), c("Mahkeme Adı", "Kadastro Öncesi", "KAD_ONCESI", 55),
                        c("Mahkeme Adı", "İlan Sonrası", "ILAN_SONRASI", 55), c("", "Ada", "ADA", 14, HAlign::Right),
                        c("", "Parsel", "PARSEL", 14, HAlign::Right),
                        c("", "Yüzölçüm", "YUZOLCUM", 24, HAlign::Right, "#,##0.00"), c("", "Mevkii", "MEVKII", 35),
                        c("", "Nitelik", "NITELIK", 35), c("", "Pafta", "PAFTA", 22.3)}};
    // The statistics of the moment the list is made, written into the summary before the signatures.
    const DisputeStatistics stats = disputeStatistics(env.connection);
    // The 14 mm summary head holds two 5 mm statistics lines at 2 and 8, so the signature block
    // starts just below them.
    return buildKindList(
        env, k,
        [stats](Band& summary, double width) {
            summary.addLabel(disputeStatisticsLine1(stats), QRectF(0, 2, width, 5), listFont(9, true));
            summary.addLabel(disputeStatisticsLine2(stats), QRectF(0, 8, width, 5), listFont(9, true));
        },
        14);
}

} // namespace orv::lists::layouts
