/*
 * Builds the report that prints one side of a land register page: left or right, large or small
 * book, on ruled continuous form or on pre-printed sheets. buildRegisterReport sets paper size and
 * margins, adds a RegisterPagePipeline as the main data, and creates a single detail band the size
 * of the printable area; SideBuilder then places frames, headings, fields and memos on that band
 * at positions given as fractions of its width and height. On ruled output the builder draws the
 * frames, headings and rules itself; on pre-printed sheets those helpers draw nothing and only
 * data is placed, partly at boxes and fonts read from the settings file. The ReportEnv overload
 * reads the SECIM and BUYUK_KAGIT options and the settings file before delegating.
 */
#include "register/layouts/RegisterLayouts.h"

#include "common/IniFile.h"
#include "register/RegisterPages.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

namespace orv::reg::layouts {
namespace {

using reports::Band;
using reports::FontSpec;
using reports::HAlign;
using reports::Item;
using reports::PrintContext;
using reports::VAlign;

FontSpec font(const QString& family, double size, bool bold = false)
{
    FontSpec f;
    f.family = family;
    f.sizePt = size;
    f.bold = bold;
    return f;
}

// Uses the family and size of a FontSetting from the settings file; boldness comes from the
// caller.
FontSpec font(const FontSetting& s, bool bold = false) { return font(s.family, s.size, bold); }

// Fixed font for the form's own headings and labels, which are not configurable.
FontSpec plain(double size, bool bold = false) { return font(QStringLiteral("DejaVu Sans"), size, bold); }

// Builds one side on a band of the content area's size. Positions are fractions of the area, so
// the same drawing serves the large and the small book; ruled pages add the frame and headings.
class SideBuilder {
public:
    // m_b is 1 for the small book and 0 for the large, selecting the matching entry of each
    // settings pair, such as page[1] for small.
    SideBuilder(Band& band, reports::Pipeline* data, const RegisterLayoutOptions& o, const RegisterPrintSettings& s,
                double width, double height)
        : m_band(band), m_data(data), m_o(o), m_s(s), m_w(width), m_h(height),
          m_small(o.book == RegisterKind::Small), m_b(m_small ? 1 : 0)
    {
    }

    void left();
    void right();

private:
    // Converts a fraction to a band coordinate in millimetres; on a 340 mm wide band x(0.24) is
    // 81.6.
    double x(double f) const { return f * m_w; }
    double y(double f) const { return f * m_h; }
    QRectF box(double fx, double fy, double fw, double fh) const { return QRectF(x(fx), y(fy), x(fw), y(fh)); }
    double heading() const { return m_small ? 5.5 : 7; }

    // A ruled cell: frame, heading at its top, and the data field under it.
    void cell(QRectF r, const QString& title, const QString& field, const FontSpec& dataFont,
              HAlign align = HAlign::Center)
    {
        // The data field sits below a heading strip of titleH and fills the rest of the cell less
        // 0.5; a large-book cell 20 tall gets a field 14.5 tall. On pre-printed sheets the frame
        // and title are skipped but the field keeps the same position, and an empty field name
        // gives only frame and title.
        const double titleH = m_small ? 3.5 : 5;
        if (m_o.ruled) {
            m_band.addShape(r, reports::ShapeKind::Rectangle, 0.3);
            m_band.addLabel(title, QRectF(r.left() + 1, r.top() + 0.5, r.width() - 2, titleH), plain(heading()),
                            HAlign::Center);
        }
        if (!field.isEmpty()) {
            Item& it = m_band.addField(m_data, field,
                                       QRectF(r.left() + 1, r.top() + titleH, r.width() - 2, r.height() - titleH - 0.5),
                                       dataFont, align);
            it.valign = VAlign::Middle;
        }
    }
    // label, rule and frame draw only on ruled output; on pre-printed sheets the sheet already
    // carries them.
    void label(const QString& text, QRectF r, double size, bool bold = false, HAlign align = HAlign::Center)
    {
        if (m_o.ruled)
            m_band.addLabel(text, r, plain(size, bold), align);
    }
    void rule(QPointF a, QPointF b, double pen = 0.3)
    {
        if (m_o.ruled)
            m_band.addLine(a, b, pen);
    }
    void frame(QRectF r)
    {
        if (m_o.ruled)
            m_band.addShape(r, reports::ShapeKind::Rectangle, 0.4);
    }
    Item& memo(const QString& field, QRectF r, const FontSpec& f)
    {
        Item& it = m_band.addMemo(m_data, field, r, f);
        it.wordWrap = true;
        return it;
    }
    // Column memos of one line per record, aligned with each other (no wrapping).
    Item& column(const QString& field, QRectF r, const FontSpec& f, HAlign align = HAlign::Left)
    {
        Item& it = m_band.addMemo(m_data, field, r, f);
        it.wordWrap = false;
        it.halign = align;
        return it;
    }
    void ownerLines(double top, double bottom);

    Band& m_band;
    reports::Pipeline* m_data;
    const RegisterLayoutOptions& m_o;
    const RegisterPrintSettings& m_s;
    double m_w, m_h;
    bool m_small;
    int m_b; // index of the book in the settings' pairs
};

void SideBuilder::left()
{
    // Title and identification rows.
    label(QStringLiteral("TAPU"), box(0, 0, 1, 0.025), m_small ? 11 : 16, true);
    const double r1 = 0.03, r2 = 0.085, r3 = 0.14, r4 = 0.168;
    const FontSpec areaFont = font(m_s.area[m_b], m_s.areaBold);
    // The small book puts an empty "Mal Sa. Sic. no." cell second and moves the sheet number after
    // it, so the block number starts at 0.32 instead of 0.24; the area box then starts at 0.50 or
    // 0.42 and the nature cell at 0.72 or 0.64.
    if (m_small) {
        cell(box(0, r1, 0.12, r2 - r1), QStringLiteral("Sahife No."), QStringLiteral("M_SAYFA"), font(m_s.page[1]));
        cell(box(0.12, r1, 0.12, r2 - r1), QStringLiteral("Mal Sa. Sic. no."), QString(), plain(8));
    } else {
        cell(box(0, r1, 0.12, r2 - r1), QStringLiteral("SAHİFE No."), QStringLiteral("SAYFA"), font(m_s.page[0]));
        cell(box(0.12, r1, 0.12, r2 - r1), QStringLiteral("PAFTA No. "), QStringLiteral("PAFTA"), font(m_s.sheet[0]));
    }
    if (m_small)
        cell(box(0.24, r1, 0.08, r2 - r1), QStringLiteral("PAFTA No. "), QStringLiteral("PAFTA"), font(m_s.sheet[1]));
    const double a0 = m_small ? 0.32 : 0.24;
    cell(box(a0, r1, 0.09, r2 - r1), QStringLiteral("ADA  No. "), QStringLiteral("ADA"), font(m_s.block[m_b], true));
    cell(box(a0 + 0.09, r1, 0.09, r2 - r1), QStringLiteral("PARSEL No."), QStringLiteral("PARSEL"),
         font(m_s.parcel[m_b], true));
    const double y0 = a0 + 0.18;
    // The area heading spans all three unit cells, which start 0.016 lower to leave room for it.
    if (m_o.ruled) {
        m_band.addShape(box(y0, r1, 0.22, r2 - r1), reports::ShapeKind::Rectangle, 0.3);
        m_band.addLabel(QStringLiteral("Y Ü Z Ö L Ç Ü M Ü"), box(y0, r1 + 0.002, 0.22, 0.012), plain(heading()),
                        HAlign::Center);
    }
    cell(box(y0, r1 + 0.016, 0.08, r2 - r1 - 0.016), QStringLiteral("ha"), QStringLiteral("Ha"), areaFont);
    cell(box(y0 + 0.08, r1 + 0.016, 0.08, r2 - r1 - 0.016), QStringLiteral("m"), QStringLiteral("m"), areaFont);
    cell(box(y0 + 0.16, r1 + 0.016, 0.06, r2 - r1 - 0.016), QStringLiteral("dm"), QStringLiteral("dm"), areaFont);
    const double n0 = y0 + 0.22;
    if (m_o.ruled) {
        cell(box(n0, r1, 1 - n0, r2 - r1), QStringLiteral("GAYRİMENKULÜN NİTELİĞİ"), QStringLiteral("NITELIK"),
             font(m_s.nature[m_b]));
    } else {
        // The nature's box on the printed sheet comes from the settings file.
        Item& it = memo(QStringLiteral("NITELIK"), m_small ? m_s.smallNature : m_s.largeNature, font(m_s.nature[m_b]));
        it.halign = HAlign::Center;
    }
    const FontSpec place = font(m_s.place[m_b]);
    const QString titles[5] = {QStringLiteral("Semti"), QStringLiteral("Mahallesi"), QStringLiteral("Köyü"),
                               QStringLiteral("Mevkii"), QStringLiteral("Sokağı")};
    const QString fields[5] = {QStringLiteral("SEMT"), QStringLiteral("MAH"), QStringLiteral("KOY"),
                               QStringLiteral("MEVKII"), QStringLiteral("SOKAK")};
    for (int i = 0; i < 5; ++i) {
        // The continuous form has no street on the page row; the printed sheets show it.
        const bool show = i < 4 || !m_o.ruled;
        cell(box(0.2 * i, r2, 0.2, r3 - r2), titles[i], show ? fields[i] : QString(), place);
    }
    cell(box(0, r3, 0.7, r4 - r3), QStringLiteral("Nev'i :"), QStringLiteral("NEVI"), font(m_s.kind[m_b]),
         HAlign::Left);
    cell(box(0.7, r3, 0.3, r4 - r3), QStringLiteral("Mabaat Sahife No "), QStringLiteral("MABAAT"), place);
    // These reference lines are only printed text on the small ruled form; no data fills them.
    if (m_small && m_o.ruled) {
        const QString refs[4] = {QStringLiteral("Eski Sa.   No   :............"),
                                 QStringLiteral("Yeni Sa.  No   :............."),
                                 QStringLiteral("Mab. Sa.  No   :............"),
                                 QStringLiteral("Böl. Sa. No.     :............")};
        for (int i = 0; i < 4; ++i)
            label(refs[i], box(0.01 + 0.245 * i, r4 + 0.004, 0.24, 0.02), 6, false, HAlign::Left);
    }
    // On the small pre-printed sheet the page number is printed a second time, at the smallPageRef
    // box from the settings.
    if (m_small && !m_o.ruled) {
        Item& ref = m_band.addField(m_data, QStringLiteral("M_SAYFA"), m_s.smallPageRef, font(m_s.page[1]));
        ref.halign = HAlign::Center;
    }

    // Rights and encumbrances.
    const double h0 = m_small ? 0.2 : 0.175, h1 = m_small ? 0.3 : 0.27;
    frame(box(0, h0, 1, h1 - h0));
    label(QStringLiteral("İRTİFAK HAKLARI ve GAYRİMENKUL          MÜKELLEFİYETLERİ"), box(0, h0 + 0.002, 1, 0.015),
          heading() + 1, true);
    label(QStringLiteral("H: Hak   M: Mükellefiyet"), box(0.75, h0 + 0.002, 0.24, 0.015), heading(), false,
          HAlign::Right);
    // The large pre-printed sheet starts the rights memo at rightsLeft mm from the settings and
    // stretches it to the right edge, at least 20 mm wide: on a 340 mm band rightsLeft 40 gives
    // 300 mm, rightsLeft 330 gives 20 mm.
    if (m_o.ruled || m_small)
        memo(QStringLiteral("HAKLAR"), box(0.01, h0 + 0.02, 0.98, h1 - h0 - 0.022), font(m_s.owner[m_b]));
    else
        memo(QStringLiteral("HAKLAR"), QRectF(m_s.rightsLeft, y(h0 + 0.02), std::max(20.0, m_w - m_s.rightsLeft),
                                              y(h1 - h0 - 0.022)),
             font(m_s.owner[m_b]));

    // Ownership.
    const double o0 = h1 + 0.01, o1 = m_small ? 0.84 : 0.78;
    frame(box(0, o0, 1, o1 - o0));
    label(QStringLiteral("MÜLKİYET"), box(0, o0 + 0.002, 1, 0.014), heading() + 1, true);
    // The column header strip runs from c0 to c1; "Edinme" and "Sebebi" share its middle column as
    // two half-height lines.
    const double c0 = o0 + 0.018, c1 = o0 + 0.04;
    rule(QPointF(0, y(c0)), QPointF(m_w, y(c0)));
    rule(QPointF(0, y(c1)), QPointF(m_w, y(c1)));
    label(QStringLiteral("Malikin adı, Soyadı ve Baba adı"), box(0, c0, 0.6, c1 - c0), heading());
    label(QStringLiteral("Edinme"), box(0.6, c0, 0.14, (c1 - c0) / 2), heading());
    label(QStringLiteral("Sebebi"), box(0.6, c0 + (c1 - c0) / 2, 0.14, (c1 - c0) / 2), heading());
    label(QStringLiteral("Satış Bedeli"), box(0.74, c0, 0.12, c1 - c0), heading());
    label(QStringLiteral("Kayıt Tarihi"), box(0.86, c0, 0.14, c1 - c0), heading());
    // The column rules run from the header's top down to the bottom of the ownership box, through
    // every owner line.
    for (double cx : {0.6, 0.74, 0.86})
        rule(QPointF(x(cx), y(c0)), QPointF(x(cx), y(o1)));
    ownerLines(c1 + 0.004, o1);

    // Annotations.
    const double s0 = o1 + 0.01;
    frame(box(0, s0, 1, 1 - s0));
    label(QStringLiteral("ŞERHLER"), box(0.15, s0 + 0.002, 0.85, 0.014), heading() + 1, true);
    rule(QPointF(x(0.15), y(s0)), QPointF(x(0.15), m_h));
    if (m_small) {
        label(QStringLiteral("M. Ka. Madde"), box(0, s0 + 0.02, 0.15, 0.02), heading());
    } else {
        label(QStringLiteral("Türk Medeni Kanunu"), box(0, s0 + 0.01, 0.15, 0.012), heading());
        label(QStringLiteral("Madde"), box(0, s0 + 0.024, 0.15, 0.012), heading());
        label(QStringLiteral("1009 - 1010 - 1011"), box(0, s0 + 0.038, 0.15, 0.012), heading());
    }
    // On the printed sheets SERHBOYUT 1 lets the annotations take the whole box; otherwise they keep
    // the designed height of a few lines.
    const double serhHeight = (m_o.ruled || m_s.annotationsGrow) ? 1 - s0 - 0.022 : 0.04;
    memo(QStringLiteral("SERH"), box(0.16, s0 + 0.02, 0.83, serhHeight),
         m_o.ruled ? font(m_s.owner[m_b]) : font(m_s.annotations));
}

void SideBuilder::ownerLines(double top, double bottom)
{
    // The owner area is split into a fixed number of equal lines, one per OWNER1..N field; a 100
    // mm area with 20 lines gives a 5 mm pitch.
    const int lines = m_small ? kSmallPageLines : kLargePageLines;
    const double pitch = (y(bottom) - y(top)) / lines;
    const FontSpec ownerFont = font(m_s.owner[m_b]);
    for (int i = 1; i <= lines; ++i) {
        const double ly = y(top) + (i - 1) * pitch;
        const QString owner = QStringLiteral("OWNER%1").arg(i);
        Item& name = m_band.addField(m_data, owner, QRectF(x(0.01), ly, x(0.5), pitch), ownerFont);
        name.valign = VAlign::Middle;
        // Runs before each record prints and hides the item when that line's OWNER field is empty,
        // so a line without an owner stays blank; the field name is captured by value for each
        // line.
        auto onlyWithOwner = [data = m_data, owner](Item& it, PrintContext&) {
            it.visible = !data->value(owner).toString().isEmpty();
        };
        // Acquisition ground: the KADASTRO setting on the continuous form, the page's EDINIM and
        // the YEVMIYE setting on the printed sheets.
        const QString ground = m_o.ruled ? m_s.kadastro : QString();
        if (m_o.ruled) {
            Item& g = m_band.addLabel(ground, QRectF(x(0.6), ly, x(0.14), pitch), ownerFont, HAlign::Center);
            g.valign = VAlign::Middle;
            g.beforePrint = onlyWithOwner;
        } else {
            Item& g = m_band.addField(m_data, QStringLiteral("EDINIM"), QRectF(x(0.6), ly, x(0.14), pitch), ownerFont,
                                      HAlign::Center);
            g.valign = VAlign::Middle;
            g.beforePrint = onlyWithOwner;
            // The YEVMIYE label is only placed on the large sheet and only when the setting is not
            // empty.
            if (!m_small && !m_s.yevmiye.isEmpty()) {
                Item& yv = m_band.addLabel(m_s.yevmiye, QRectF(x(0.74), ly, x(0.12), pitch), ownerFont, HAlign::Center);
                yv.valign = VAlign::Middle;
                yv.beforePrint = onlyWithOwner;
            }
        }
        Item& date = m_band.addField(m_data, QStringLiteral("EDN_TRH"), QRectF(x(0.86), ly, x(0.14), pitch), ownerFont,
                                     HAlign::Center);
        date.valign = VAlign::Middle;
        date.beforePrint = onlyWithOwner;
        // The ruled form has no joint-ownership brackets, so the line ends here.
        if (m_o.ruled)
            continue;
        // Joint-ownership brackets on the printed sheets: a vertical stroke beside every line of a
        // group, a tick at its first and last line, and the group's share on its middle line.
        const double bx = x(0.52);
        const QString group = QStringLiteral("ISTGRUBU%1").arg(i);
        const QString first = QStringLiteral("ISTILK%1").arg(i);
        const QString last = QStringLiteral("ISTSON%1").arg(i);
        // The stroke shows when ISTGRUBU of this line is above zero; each tick is 2 mm long, 0.5
        // mm inside the line's top or bottom.
        Item& stroke = m_band.addLine(QPointF(bx, ly), QPointF(bx, ly + pitch), 0.3);
        stroke.beforePrint = [data = m_data, group](Item& it, PrintContext&) { it.visible = data->value(group).toInt() > 0; };
        Item& firstTick = m_band.addLine(QPointF(bx - 2, ly + 0.5), QPointF(bx, ly + 0.5), 0.3);
        firstTick.beforePrint = [data = m_data, first](Item& it, PrintContext&) {
            it.visible = !data->value(first).toString().isEmpty();
        };
        Item& lastTick = m_band.addLine(QPointF(bx - 2, ly + pitch - 0.5), QPointF(bx, ly + pitch - 0.5), 0.3);
        lastTick.beforePrint = [data = m_data, last](Item& it, PrintContext&) {
            it.visible = !data->value(last).toString().isEmpty();
        };
        // The share field has no visibility rule; it prints whatever ISTPAY holds for this line,
        // just right of the stroke.
        Item& share = m_band.addField(m_data, QStringLiteral("ISTPAY%1").arg(i), QRectF(bx + 1, ly, x(0.07), pitch),
                                      ownerFont);
        share.valign = VAlign::Middle;
    }
}

void SideBuilder::right()
{
    const int b = m_b;
    label(QStringLiteral("KÜTÜĞÜ"), box(0.8, 0, 0.2, 0.02), m_small ? 8 : 10, true, HAlign::Right);
    // Declarations fill the top box down to 0.45; the pledge box takes the rest below it.
    const double d0 = 0.025, d1 = 0.45;
    frame(box(0, d0, 1, d1 - d0));
    label(QStringLiteral("B   E   Y   A   N   L   A   R"), box(0, d0 + 0.003, 1, 0.018), heading() + 2, true);
    memo(QStringLiteral("BEYANLAR"), box(0.01, d0 + 0.03, 0.98, d1 - d0 - 0.035),
         m_o.ruled ? font(m_s.owner[b]) : font(m_s.declarations[b]));

    const double p0 = d1 + 0.01;
    frame(box(0, p0, 1, 1 - p0));
    label(QStringLiteral("G  A  Y  R  İ  M  E  N  K  U  L    R  E  H  İ  N    H  A  K  L  A  R  I"),
          box(0, p0 + 0.003, 1, 0.018), heading() + 2, true);
    const double c0 = p0 + 0.025, c1 = p0 + 0.075;
    rule(QPointF(0, y(c0)), QPointF(m_w, y(c0)));
    rule(QPointF(0, y(c1)), QPointF(m_w, y(c1)));
    struct Col {
        QStringList titles;
        QString field;
        double width;
        HAlign align;
    };
    // Column widths are fractions of the band; the remarks column gets whatever is left. Large:
    // 0.04+0.3+0.12+0.14 = 0.60, so remarks get 0.40; small: the seven columns sum to 0.78,
    // leaving 0.22.
    std::vector<Col> cols;
    cols.push_back({{QString()}, QStringLiteral("R_HARF"), 0.04, HAlign::Center});
    if (m_small)
        cols.push_back({{QStringLiteral("REHİNİN MAHİYETİ")}, QStringLiteral("R_MAH"), 0.12, HAlign::Left});
    cols.push_back({{QStringLiteral("Tesis Tarihinde Alacaklıların"), QStringLiteral("Adı, Soyadı ve Baba adı")},
                    QStringLiteral("R_KISI"), m_small ? 0.22 : 0.3, HAlign::Left});
    cols.push_back({{QStringLiteral("Alacak Miktarı"), QStringLiteral("Lira")}, QStringLiteral("R_BORC"), 0.12,
                    HAlign::Right});
    if (m_small)
        cols.push_back({{QStringLiteral("Faiz  %")}, QStringLiteral("R_FAIZ"), 0.06, HAlign::Center});
    cols.push_back({{QStringLiteral("Kayıt Tarihi"), QStringLiteral("(Rehin Hakları İçin)")}, QStringLiteral("R_TRH"),
                    0.14, HAlign::Center});
    if (m_small)
        cols.push_back({{QStringLiteral("Yev. No.")}, QStringLiteral("R_NO"), 0.08, HAlign::Center});
    double used = 0;
    for (const Col& c : cols)
        used += c.width;
    cols.push_back({{m_small ? QStringLiteral("DÜŞÜNCELER") : QStringLiteral("D Ü Ş Ü N C E L E R")},
                    QStringLiteral("R_DUSUNCE"), 1 - used, HAlign::Left});
    double cx = 0;
    const FontSpec f = m_o.ruled ? font(m_s.owner[b]) : font(m_s.declarations[b]);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Col& c = cols[i];
        // No rule before the first column, whose left edge is the frame.
        if (i > 0)
            rule(QPointF(x(cx), y(c0)), QPointF(x(cx), m_h));
        // The header height is shared equally among a column's title lines, so two titles get
        // 0.025 each; max(1, …) keeps the divisor positive.
        const double th = (c1 - c0) / std::max<qsizetype>(1, c.titles.size());
        for (int t = 0; t < c.titles.size(); ++t)
            label(c.titles[t], box(cx, c0 + t * th, c.width, th), heading());
        // Each column is inset 0.003 on both sides so its text does not touch the rules.
        column(c.field, box(cx + 0.003, c1 + 0.005, c.width - 0.006, 1 - c1 - 0.01), f, c.align);
        cx += c.width;
    }
}

} // namespace

QString registerReportName(const RegisterLayoutOptions& o)
{
    // Large left ruled gives "RPKUTUK_B_SOL", small right pre-printed gives "RPKUTUK_K_SAG_MATBU".
    return QStringLiteral("RPKUTUK_%1_%2%3")
        .arg(o.book == RegisterKind::Large ? QStringLiteral("B") : QStringLiteral("K"),
             o.side == RegisterSide::Left ? QStringLiteral("SOL") : QStringLiteral("SAG"),
             o.ruled ? QString() : QStringLiteral("_MATBU"));
}

QString registerSideCaption(RegisterSide side)
{
    return side == RegisterSide::Left ? QStringLiteral("Tapu Kütüğü Sol") : QStringLiteral("Tapu Kütüğü Sağ");
}

std::unique_ptr<reports::Report> buildRegisterReport(db::Connection& conn, const RegisterLayoutOptions& o,
                                                     const RegisterPrintSettings& s)
{
    auto report = std::make_unique<reports::Report>(registerReportName(o));
    reports::PageSetup& page = report->page;
    const bool large = o.book == RegisterKind::Large;
    const bool left = o.side == RegisterSide::Left;
    if (o.ruled) {
        // Ruled large pages are 350 × 500 mm and ruled small pages A4 landscape; margins are left,
        // top, right, bottom, and the left side has no right margin while the right side has no
        // left margin.
        if (large) {
            page.setCustomSize(350, 500);
            page.margins = left ? reports::Margins{10, 15, 0, 10} : reports::Margins{0, 15, 10, 10};
        } else {
            page.paper = reports::PaperSize::A4;
            page.orientation = reports::Orientation::Landscape;
            page.margins = left ? reports::Margins{20, 10, 0, 0} : reports::Margins{0, 10, 20, 0};
        }
    } else {
        // Pre-printed sizes: large 356 × 559 mm, or 381 × 610 mm with bigPaper; small 270 × 152
        // mm.
        if (large)
            page.setCustomSize(o.bigPaper ? 381 : 356, o.bigPaper ? 610 : 559);
        else
            page.setCustomSize(270, 152);
        // The four margin sets are ordered large left, large right, small left, small right; small
        // right uses index 3.
        const RegisterPrintSettings::Margins& m = s.margins[(large ? 0 : 2) + (left ? 0 : 1)];
        page.margins = reports::Margins{m.left, m.top, m.right, m.bottom};
    }
    // Large left ruled: 350 − 10 − 0 = 340 mm wide and 500 − 15 − 10 − 0.05 = 474.95 mm high.
    const double width = page.widthMm() - page.margins.left - page.margins.right;
    // A hair under the printable height, so each page row fills exactly one page.
    const double height = page.heightMm() - page.margins.top - page.margins.bottom - 0.05;
    // Each record of the page pipeline prints the detail band once, which fills one page.
    auto* data = report->addPipeline(std::make_unique<RegisterPagePipeline>(conn, o.book, o.selection));
    report->main.pipeline = data;
    Band& band = report->main.setDetail(height);
    SideBuilder builder(band, data, o, s, width, height);
    if (left)
        builder.left();
    else
        builder.right();
    return report;
}

std::unique_ptr<reports::Report> buildRegisterReport(reports::ReportEnv& env, RegisterLayoutOptions options)
{
    // SECIM defaults to "tumu"; a word pageSelectionFromWord does not recognise leaves the
    // selection already in options.
    if (auto sel = pageSelectionFromWord(env.option(QStringLiteral("SECIM"), QStringLiteral("tumu"))))
        options.selection = *sel;
    // BUYUK_KAGIT "1" can only turn big paper on; a bigPaper already set stays set.
    options.bigPaper = options.bigPaper || env.option(QStringLiteral("BUYUK_KAGIT")) == QLatin1String("1");
    // The settings file is read again on every build, so saved margin and font changes apply to
    // the next print.
    const RegisterPrintSettings settings = readRegisterPrintSettings(IniFile(settingsFilePath()));
    return buildRegisterReport(env.connection, options, settings);
}

} // namespace orv::reg::layouts
