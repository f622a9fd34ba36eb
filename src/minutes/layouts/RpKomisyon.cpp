// The commission minutes of a parcel ("KADASTRO KOMİSYON TUTANAĞI", A4 portrait): front
// "KOMISYON_ON" (one page per KOMISYON_T row), back "KOMISYON_ARKA" and both in one duplex job
// "KOMISYON_DUBLEX". Options as for the minutes layouts; KOMISYONFONT and KOMISYONHAZIRBULUNAN
// are read here.
#include "db/Connection.h"
#include "minutes/layouts/LayoutParts.h"
#include "reports/Pipeline.h"

namespace orv::minutes::layouts {
namespace {

using namespace orv::reports;
using namespace parts;

// Used as the height of every detail band, so each pipeline row fills one page.
constexpr double kA4Height = 269.5; // 297 mm less 13 mm top and 14 mm bottom

// Positions are millimetres from the band's top, and w is the printable width. q splits the width
// into four equal columns for the location and register blocks. textOfPage is called at print time
// rather than now.
void addCommissionFront(Band& b, const MinutesPrintData& d, const Options& o, double w,
                        const std::function<QString()>& textOfPage)
{
    const Row& p = d.parcel;
    // A zero area hides the base value, the area figures and the fee, while the kind still prints.
    const bool zeroArea = p.value(QStringLiteral("YUZOLCUM")).toDouble() == 0;
    const FontSpec small = font(7), bold = font(9, true);
    // Every label here is 5 mm high and defaults to 9 pt, left aligned. The pointer is returned so
    // a caller could adjust the item.
    auto label = [&](const QString& t, double x, double y, double lw, const FontSpec& f = font(9), HAlign a = HAlign::Left) {
        return &b.addLabel(t, QRectF(x, y, lw, 5), f, a);
    };
    label(QStringLiteral("TKGM"), 0, 0, 30, font(12, true));
    label(QStringLiteral("KADASTRO KOMİSYON TUTANAĞI"), 0, 0, w, font(13, true), HAlign::Center);
    b.addLine(QPointF(0, 8), QPointF(w, 8), 0.4);
    const double q = w / 4;
    const QStringList loc = {QStringLiteral("İli"), QStringLiteral("İlçesi"), QStringLiteral("Mah./Köyü."),
                             QStringLiteral("Mevki/Sokağı.")};
    const QStringList locValues = {text(d.area, "IL"), text(d.area, "ILCE"), text(d.area, "MAH_KOY"), text(p, "SOKAKAD")};
    const QStringList reg = {QStringLiteral("Kütük Sahife No."), QStringLiteral("Ada."), QStringLiteral("Parsel."),
                             QStringLiteral("Pafta No.")};
    // The page number is formatted with blankZero, so a zero page number prints empty.
    const QStringList regValues = {text(p, "SAYFA", {}, true), text(p, "ADA"), text(p, "PARSEL"), text(p, "PAFTA")};
    for (int i = 0; i < 4; ++i) {
        label(loc[i], i * q, 10, q - 1, small);
        label(locValues[i], i * q, 14, q - 1, bold);
        label(reg[i], i * q, 21, q - 1, small);
        label(regValues[i], i * q, 25, q - 1, bold);
    }
    b.addLine(QPointF(0, 31), QPointF(w, 31));
    label(o.feeHeading, 0, 33, 38, small);
    label(QStringLiteral("Yüzölçümü"), 40, 33, 42, small, HAlign::Center);
    label(QStringLiteral("H."), 40, 37, 12, small, HAlign::Center);
    label(QStringLiteral("M"), 54, 37, 12, small, HAlign::Center);
    label(QStringLiteral("Dm"), 68, 37, 12, small, HAlign::Center);
    label(QStringLiteral("Kadastro Harcı"), 84, 33, 40, small, HAlign::Center);
    label(QStringLiteral("Niteliği"), 126, 33, w - 126, small);
    if (!zeroArea) {
        label(text(p, "HARCA_ESAS_DEGER", QStringLiteral("#.00"), true), 0, 42, 38, bold);
        label(text(p, "HA"), 40, 42, 12, bold, HAlign::Center);
        label(text(p, "M"), 54, 42, 12, bold, HAlign::Center);
        label(text(p, "DM"), 68, 42, 12, bold, HAlign::Center);
        // An exempt parcel prints "MUAF" in place of the fee amount.
        label(isSet(p.value(QStringLiteral("MUAF"))) ? QStringLiteral("MUAF") : text(p, "TUTAR", QStringLiteral("#.00"), true),
              84, 42, 40, bold, HAlign::Center);
    }
    label(text(p, "NITELIKAD"), 126, 42, w - 126, bold);
    b.addLine(QPointF(0, 48), QPointF(w, 48));
    label(QStringLiteral("Komisyon Tespit Gerekçesi"), 0, 50, w, font(11, true), HAlign::Center);
    // The reasoning text is set in a monospace family at the commission font size, which defaults
    // to 10 and is kept between 4 and 30.
    FontSpec courier = font(o.commissionFont);
    courier.family = QStringLiteral("DejaVu Sans Mono");
    Item& memo = b.addMemoText(QString(), QRectF(0, 57, w, 160), courier);
    // Filled on each print, so each sheet shows the KOMISYON_T row that matches its index.
    memo.beforePrint = [textOfPage](Item& it, PrintContext&) { it.text = textOfPage(); };
    b.addLine(QPointF(0, 218), QPointF(w, 218));
    label(QStringLiteral("Hazır Bulunanlar"), 0, 220, w, bold, HAlign::Center);
    // Indices 2 to 5 of officials are the headman and the three experts, matching the duty
    // captions. value() gives an empty name for a missing entry.
    if (o.commissionPresent) {
        const QStringList duties = {QStringLiteral("Muhtar"), QStringLiteral("Bilirkişi"), QStringLiteral("Bilirkişi"),
                                    QStringLiteral("Bilirkişi")};
        for (int i = 0; i < 4; ++i) {
            label(duties[i], i * q, 225, q - 1, small, HAlign::Center);
            label(d.officials.value(i + 2), i * q, 229, q - 1, font(8), HAlign::Center);
        }
    }
    const double t = w / 3;
    const FontSpec name = font(8);
    label(QStringLiteral("Komisyon Başkanı"), 0, 240, t, bold, HAlign::Center);
    label(QStringLiteral("(Müd.-Müd. Yrd.)"), 0, 245, t, small, HAlign::Center);
    label(d.constants.value(QStringLiteral("MUDUR")).toString(), 0, 250, t, name, HAlign::Center);
    label(QStringLiteral("Kadastro Üyesi"), t, 240, t, bold, HAlign::Center);
    label(d.constants.value(QStringLiteral("KADUYE")).toString(), t, 250, t, name, HAlign::Center);
    label(QStringLiteral("Fen K."), 2 * t, 240, t, bold, HAlign::Center);
    label(QStringLiteral("K. Müh. / Tas. K."), 2 * t, 245, t, small, HAlign::Center);
    label(d.constants.value(QStringLiteral("KONTROLM")).toString(), 2 * t, 250, t, name, HAlign::Center);
    label(QStringLiteral("Kd.2"), 0, 262, 20, small);
}

// Prints the owners table, then the result notes with the director's signature, then the readers'
// and registrars' names. Every y below the table is derived from kCommissionUsersPerPage, so the
// layout moves with it.
void addCommissionBack(Band& b, const MinutesPrintData& d, double w, std::shared_ptr<PageIndex> page)
{
    const FontSpec small = font(6.5), bold = font(9, true);
    auto label = [&](const QString& t, double x, double y, double lw, const FontSpec& f = font(8), HAlign a = HAlign::Left) {
        return &b.addLabel(t, QRectF(x, y, lw, 5), f, a);
    };
    label(QStringLiteral("Mülkiyet"), 0, 0, w, font(12, true), HAlign::Center);
    const QStringList head = {QStringLiteral("Adı, Soyadı"), QStringLiteral("Baba Adı"), QStringLiteral("Payı"),
                              QStringLiteral("Adres"), QStringLiteral("Uyruk"), QStringLiteral("Nüf.Kay.Ol.Yer"),
                              QStringLiteral("Cilt"), QStringLiteral("Sahife"), QStringLiteral("Doğ.Tarihi")};
    const QStringList fields = {QStringLiteral("ADSOYAD"), QStringLiteral("BABAAD"), QStringLiteral("ADI"),
                                QStringLiteral("ADRES"), QStringLiteral("UYRUK"), QStringLiteral("NUF_KAY_YER"),
                                QStringLiteral("CILT"), QStringLiteral("SAYFA"), QStringLiteral("DOGUM_TRH")};
    const double cx[] = {0, 36, 56, 68, 104, 116, 140, 150, 162};
    const double cw[] = {36, 20, 12, 36, 12, 24, 10, 12, 20};
    label(QStringLiteral("Nüfus Kaydı"), 104, 7, 78, small, HAlign::Center);
    for (int i = 0; i < head.size(); ++i)
        label(head[i], cx[i], 11, cw[i], small);
    b.addLine(QPointF(0, 16), QPointF(w, 16));
    // When users are taken as owners, they are listed a page-slice at a time. Otherwise only the
    // first sheet names the treasury as the full-share owner, and later sheets leave those cells
    // blank.
    if (d.usersAsOwners()) {
        auto users = std::make_shared<const QList<Row>>(d.users);
        for (int r = 0; r < kCommissionUsersPerPage; ++r)
            for (int i = 0; i < fields.size(); ++i) {
                const QString field = fields[i];
                // field is captured by value because the lambda runs at print time, long after the
                // loop has ended.
                sliceLabel(b, page, users, kCommissionUsersPerPage, r,
                           [field](const Row& row) { return formatValue(row.value(field)); },
                           QRectF(cx[i], 17 + r * 4.5, cw[i], 4.5), small);
            }
    } else {
        sheetLabel(b, [page] { return page->value == 0 ? QStringLiteral("MALİYE HAZİNESİ") : QString(); },
                   QRectF(0, 17, 36, 5), font(8));
        sheetLabel(b, [page] { return page->value == 0 ? QStringLiteral("TAM") : QString(); }, QRectF(56, 17, 12, 5),
                   font(8));
    }
    // The result section starts 3 mm below the last user row, whose top is 17 + rows × 4.5.
    const double y = 17 + kCommissionUsersPerPage * 4.5 + 3;
    b.addLine(QPointF(0, y - 1), QPointF(w, y - 1));
    label(QStringLiteral("Sınırlandırma ve Tespitin Sonucu"), 0, y, w, bold, HAlign::Center);
    b.addLine(QPointF(0, y + 30), QPointF(w, y + 30));
    const QStringList notes = finalityNotes();
    const double t = w / 3;
    const QString director = d.constants.value(QStringLiteral("MUDUR")).toString();
    for (int i = 0; i < 3; ++i) {
        b.addMemoText(notes[i], QRectF(i * t, y + 32, t - 2, 34), font(6.5));
        label(QStringLiteral("Kadastro Müdürü"), i * t, y + 67, t - 2, small, HAlign::Center);
        label(director, i * t, y + 71, t - 2, small, HAlign::Center);
    }
    const double sy = y + 78;
    label(QStringLiteral("Okuyan ve Tescil Edenler"), 0, sy, w / 2, bold, HAlign::Center);
    label(QStringLiteral("Tescili Kontrol Edenler"), w / 2, sy, w / 2, bold, HAlign::Center);
    for (int k = 0; k < 2; ++k) {
        label(QStringLiteral("Adı, Soyadı"), k * w / 2, sy + 5, 50, small);
        label(QStringLiteral("İmza"), k * w / 2 + 60, sy + 5, 30, small);
        for (int r = 0; r < 3; ++r) {
            // Builds keys such as "OKUYAN2" for k = 0, r = 1, and "TESCIL1" for k = 1, r = 0.
            const QString key = QStringLiteral("%1%2").arg(k == 0 ? QStringLiteral("OKUYAN") : QStringLiteral("TESCIL")).arg(r + 1);
            label(d.constants.value(key).toString(), k * w / 2, sy + 11 + r * 8, 58, font(7.5));
            b.addLine(QPointF(k * w / 2, sy + 16 + r * 8), QPointF(k * w / 2 + w / 2 - 4, sy + 16 + r * 8), 0.1);
        }
    }
}

// side selects the layout: 0 front, 1 back, 2 duplex. The side sets the margins, and w is the 210
// mm A4 width less the left and right margins.
std::unique_ptr<Report> buildCommission(ReportEnv& env, int side) // 0 front, 1 back, 2 duplex
{
    const QVariant id = parcelIdOption(env);
    auto data = std::make_shared<MinutesPrintData>(loadMinutesData(env.connection, id));
    const Options o = optionsOf(env);
    static const char* const names[] = {"KOMISYON_ON", "KOMISYON_ARKA", "KOMISYON_DUBLEX"};
    auto report = std::make_unique<Report>(QString::fromLatin1(names[side]));
    report->page.paper = PaperSize::A4;
    report->page.margins = side == 0 ? Margins{20, 13, 14, 14} : side == 1 ? Margins{20, 13, 10, 14} : Margins{14, 13, 14, 14};
    if (side == 2)
        report->page.duplex = Duplex::LongEdge;
    const double w = 210 - report->page.margins.left - report->page.margins.right;
    auto texts = std::make_shared<const QList<Row>>(
        rows(env.connection, QStringLiteral("SELECT KOMISYON FROM KOMISYON_T WHERE PARSEL_ID = ? ORDER BY rowid"), {id}));
    // Every KOMISYON_T row is a page, and the users list gets the pages it needs; without a saved
    // commission text the parcel prints one sheet.
    const int usersPages = data->usersAsOwners()
                               ? (int(data->users.size()) + kCommissionUsersPerPage - 1) / kCommissionUsersPerPage
                               : 0;
    // The sheet count is at least 1, at least the number of saved texts, and at least the user
    // pages, which are found by ceiling division. With no texts and no listed users, one sheet
    // prints; with 3 texts, at least 3 print.
    const int count = std::max({1, int(texts->size()), usersPages});
    report->main.pipeline = sheetPipeline(*report, env.connection, QStringLiteral("PLKOMTUT"), count);
    // The same index is read by the front's memo, by the back's labels and by the band handler
    // below.
    auto page = std::make_shared<PageIndex>();
    auto textOfPage = [texts, page] {
        // An annex row's page text ("EK-1", …) marks its sheet where the text would stand.
        return page->value < texts->size() ? texts->at(page->value).value(QStringLiteral("KOMISYON")).toString()
                                           : QString();
    };
    Band& first = report->main.setDetail(kA4Height);
    // The pipeline's rows are numbered from 1, so the index becomes 0 for the first sheet. It is
    // set before the band's items print.
    first.beforePrint = [page](Band&, PrintContext& ctx) { page->value = ctx.rowNumber - 1; };
    if (side == 1) {
        addCommissionBack(first, *data, w, page);
    } else {
        addCommissionFront(first, *data, o, w, textOfPage);
        // For duplex, a one-row sub-pipeline under each main row prints the back right after its
        // front. Because it shares the page index, both faces show the same sheet, and long-edge
        // duplex puts them on one leaf.
        if (side == 2) {
            Pipeline* one = report->addPipeline(
                std::make_unique<QueryPipeline>(QStringLiteral("PlKomArka"), env.connection, QStringLiteral("SELECT 1 AS X")));
            Band& back = report->main.addDetailSection(one).setDetail(kA4Height);
            addCommissionBack(back, *data, w, page);
        }
    }
    return report;
}

} // namespace

// The three registered names match the names array in buildCommission, and each lambda passes the
// side index that picks its name.
void registerCommissionLayouts(ReportRegistry& registry)
{
    registry.add(QStringLiteral("KOMISYON_ON"), QStringLiteral("Komisyon tutanağı ön yüz"),
                 [](ReportEnv& env) { return buildCommission(env, 0); });
    registry.add(QStringLiteral("KOMISYON_ARKA"), QStringLiteral("Komisyon tutanağı arka yüz"),
                 [](ReportEnv& env) { return buildCommission(env, 1); });
    registry.add(QStringLiteral("KOMISYON_DUBLEX"),
                 QStringLiteral("Komisyon tutanağı dublex baskı"),
                 [](ReportEnv& env) { return buildCommission(env, 2); });
}

} // namespace orv::minutes::layouts
