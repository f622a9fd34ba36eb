/*
 * Builds the two A3 landscape posting reports, the list and the information notice, from one set
 * of columns, header, footer and detail band that differ only where the notice flag switches them.
 * buildPostingOutput reads the place and official constants once, draws the page header with
 * framed column headings and the footer with notes and signatures, and feeds a detail band from a
 * query over the posting table in ID order. A RowState shared by every detail hook carries the row
 * logic: the band hook stores each row's decoration, and the separator, share and bracket items
 * read it. The report hook resets the logic for each run.
 */
#include "posting/layouts/PostingLayouts.h"

#include "common/AppContext.h"
#include "common/Dates.h"
#include "common/IniFile.h"
#include "common/NumberFormat.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "posting/PostingBuilder.h"
#include "posting/PostingRowLogic.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

#include <QPainter>
#include <QPolygonF>

namespace orv::posting::layouts {
namespace {

using reports::Band;
using reports::FontSpec;
using reports::HAlign;
using reports::Item;
using reports::PrintContext;
using reports::VAlign;

// Paper and frame (mm): A3 landscape, the content 379 wide.
constexpr double kWidth = 379;
constexpr double kHeaderHeight = 36;  // title, place boxes, heading row
// The framed heading row runs from here to kHeaderHeight, so it is 36 − 22 = 14 mm tall.
constexpr double kHeadingTop = 22;    // top of the framed heading row
constexpr double kFooterHeight = 46;  // notes and signatures
constexpr double kRowHeight = 5;
// 262 mm: the 297 mm short side of A3 less the 16 and 19 given as page margins in
// buildPostingOutput, just as kWidth is the 420 mm long side less 25 and 16; the column rules stop
// kFooterHeight above it.
constexpr double kContentHeight = 297 - 16 - 19;

FontSpec font(double size, bool bold = false)
{
    FontSpec f;
    f.sizePt = size;
    f.bold = bold;
    return f;
}

// What a column prints: a field, a computed text, or the share cell with its bracket.
enum class Content { Field, Name, NameWithFather, Share, Area, Fee, Text };

// One column of both the heading row and the detail band; x positions come from summing widths in
// list order, so the order here is the left-to-right order on paper, and field names the row value
// read for Field, Text and Area cells.
struct Column {
    QString heading;
    double width;
    Content content;
    QString field;
    // A growing column is printed as a word-wrapped memo that stretches the detail row to fit its
    // text.
    bool grows = false; // memo that stretches the row
    HAlign align = HAlign::Left;
};

// The notice merges name and father's name into one 56 mm column and gives one m² area where the
// list has ha, m² and dm². The last column takes what the others leave of kWidth: for the list
// they sum to 354 mm, leaving 25 for "Düşünceler"; for the notice 341, leaving 38.
std::vector<Column> columnsOf(bool notice)
{
    std::vector<Column> c;
    if (notice) {
        c.push_back({QStringLiteral("Adı, Soyadı, Baba Adı"), 56, Content::NameWithFather, {}, true});
    } else {
        c.push_back({QStringLiteral("Adı, Soyadı"), 42, Content::Name, {}, true});
        c.push_back({QStringLiteral("Baba Adı"), 22, Content::Field, QStringLiteral("BABAAD")});
    }
    c.push_back({QStringLiteral("Hissesi"), 26, Content::Share, QStringLiteral("PAY")});
    c.push_back({QStringLiteral("Sokağı veya Mevkii"), 26, Content::Field, QStringLiteral("MEVKII"), true});
    c.push_back({QStringLiteral("Pafta"), 14, Content::Field, QStringLiteral("PAFTA")});
    c.push_back({QStringLiteral("Ada"), 11, Content::Field, QStringLiteral("ADA"), false, HAlign::Center});
    c.push_back({QStringLiteral("Parsel"), 12, Content::Field, QStringLiteral("PARSEL"), false, HAlign::Center});
    c.push_back({QStringLiteral("Cinsi"), 24, Content::Field, QStringLiteral("NITELIK"), true});
    if (notice) {
        c.push_back({QStringLiteral("Yüzölçümü (m²)"), 24, Content::Area, QStringLiteral("YUZOLCUM"), false, HAlign::Right});
    } else {
        // ha 10 + m² 11 + dm² 8 = 29 mm, the width addPageHeader gives the shared "Yüzölçümü"
        // heading over them, so these widths and that 29 must change together.
        c.push_back({QStringLiteral("ha"), 10, Content::Field, QStringLiteral("Ha"), false, HAlign::Center});
        c.push_back({QStringLiteral("m²"), 11, Content::Field, QStringLiteral("m"), false, HAlign::Center});
        c.push_back({QStringLiteral("dm²"), 8, Content::Field, QStringLiteral("dm"), false, HAlign::Center});
    }
    c.push_back({QStringLiteral("Şerhler, Haklar, Beyanlar ve Rehinler"), 50, Content::Field, QStringLiteral("SHB"), true});
    c.push_back({QStringLiteral("Emlak Beyan Değeri"), 20, Content::Text, QStringLiteral("HARCA_ESAS_DEGER"), false, HAlign::Right});
    c.push_back({QStringLiteral("Harç Oranı (‰)"), 12, Content::Text, QStringLiteral("HARC_ORANI"), false, HAlign::Right});
    c.push_back({QStringLiteral("Alınan Harç"), 18, Content::Fee, QStringLiteral("TUTAR"), false, HAlign::Right});
    c.push_back({QStringLiteral("Askı Öncesi İtirazların Sonucu"), 18, Content::Field, QStringLiteral("ILAN_ONC_ITIRAZ"), true});
    c.push_back({QStringLiteral("Adresi"), 30, Content::Field, QStringLiteral("ADRES"), true});
    double used = 0;
    for (const Column& col : c)
        used += col.width;
    c.push_back({QStringLiteral("Düşünceler"), kWidth - used, Content::Field, QStringLiteral("DUSUNCELER"), true});
    return c;
}

// A small triangle pointing right, drawn once.
QImage triangle()
{
    // 40 by 48 pixels, the same 5:6 ratio as the 2 by 2.4 mm box addDetail places it in.
    QImage img(40, 48, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(40, 24), QPointF(0, 48)}));
    return img;
}

// Reads a row value as text, an SQL null giving an empty string.
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The fee amount: a number with two decimals and grouping; "Muaf" and typed words as they are.
QString feeText(const QString& stored)
{
    // A value that parses, such as "1500", gets two decimals with grouping; a word such as "Muaf"
    // does not parse and prints as stored, and a blank amount stays blank whatever parse reports
    // for it.
    bool ok = false;
    const double v = numbers::parse(stored, &ok);
    return ok && !stored.trimmed().isEmpty() ? numbers::formatFixed(v, 2, true) : stored;
}

// Read once per build and shared by header and footer; a query that finds no row leaves its
// members empty.
struct Constants {
    QString il, ilce, mahKoy;
    QString directorate, court, postingDate, certificationDate;
    QString director, member, control, technician;
};

QString personName(db::Connection& c, const QString& sql)
{
    return c.scalar(sql).toString().trimmed();
}

Constants readConstants(db::Connection& c)
{
    Constants k;
    // Only the first settlement row by ID is used; an empty table leaves the three place boxes
    // blank.
    c.forEach(QStringLiteral("SELECT IL, ILCE, MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1"), {}, [&](db::Statement& st) {
        k.il = st.text(0);
        k.ilce = st.text(1);
        k.mahKoy = st.text(2);
    });
    // %1 is the KAD_SBT column holding a person id; the director, member and control engineer are
    // each joined to KISI through it on the first KAD_SBT row.
    const QString official = QStringLiteral(
        "SELECT CONCAT(K.AD, ' ', K.SOYAD) FROM KAD_SBT S INNER JOIN KISI K ON K.KISI_ID = S.%1 ORDER BY S.ID LIMIT 1");
    c.forEach(QStringLiteral("SELECT KAD_MUD, KAD_MAH_ADI, ASKI_TRH, ASKI_TASDIK_TRH FROM KAD_SBT ORDER BY ID LIMIT 1"), {},
              [&](db::Statement& st) {
                  k.directorate = st.text(0);
                  k.court = st.text(1);
                  // postingDate later fills {ASKI_TRH} in the notes; certificationDate follows the
                  // certification sentence in the footer.
                  k.postingDate = dates::format(dates::fromStored(st.value(2)));
                  k.certificationDate = dates::format(dates::fromStored(st.value(3)));
              });
    k.director = personName(c, official.arg(QStringLiteral("KAD_MUDURU")));
    k.member = personName(c, official.arg(QStringLiteral("KAD_UYESI")));
    k.control = personName(c, official.arg(QStringLiteral("KONTROL_MUH")));
    // The technician's name is read for both outputs but only the notice adds a signature slot for
    // it.
    k.technician = personName(c, QStringLiteral("SELECT CONCAT(K.AD, ' ', K.SOYAD) FROM KAD_TEK T INNER JOIN KISI K "
                                                "ON K.KISI_ID = T.KISI_ID ORDER BY T.ID LIMIT 1"));
    return k;
}

void addPageHeader(reports::Report& r, bool notice, const Constants& k, const std::vector<Column>& cols)
{
    // 36 mm band: title line at the top, place boxes from 9 to 17 mm, heading row from 22 to 36
    // mm.
    Band& h = r.setPageHeader(kHeaderHeight);
    h.addLabel(QStringLiteral("TKGM"), QRectF(0, 0, 30, 7), font(14, true));
    h.addLabel(notice ? QStringLiteral("ASKI BİLGİLENDİRME CETVELİ") : QStringLiteral("ASKI İLAN CETVELİ"),
               QRectF(40, 0, kWidth - 80, 7), font(14, true), HAlign::Center);
    h.addLabel(k.directorate + QStringLiteral("  Kadastro Müdürlüğü"), QRectF(kWidth - 120, 1, 120, 6), font(9, true),
               HAlign::Right);
    // The place boxes and the page box.
    const double y = 9, hgt = 8;
    const struct {
        QString caption;
        QString value;
        double x, w;
    } boxes[] = {
        {QStringLiteral("İli:"), k.il, 0, 95},
        {QStringLiteral("İlçesi:"), k.ilce, 95, 95},
        {QStringLiteral("Köyü / Mahallesi:"), k.mahKoy, 190, 129},
    };
    // The three boxes sit side by side across 0–319 mm; the caption takes 32 mm and the value the
    // rest less 2 mm margins, e.g. 95 − 36 = 59 mm for "İli:".
    for (const auto& b : boxes) {
        h.addShape(QRectF(b.x, y, b.w, hgt));
        h.addLabel(b.caption, QRectF(b.x + 2, y + 1.5, 32, 5), font(9, true));
        h.addLabel(b.value, QRectF(b.x + 34, y + 1.5, b.w - 36, 5), font(9));
    }
    // The page box fills 329 mm to the right edge, 50 mm wide.
    h.addShape(QRectF(329, y, kWidth - 329, hgt));
    h.addLabel(QStringLiteral("Sahife No:"), QRectF(331, y + 1.5, 20, 5), font(9, true));
    h.addLabel(QStringLiteral("{page} / {pages}"), QRectF(351, y + 1.5, kWidth - 353, 5), font(9));

    // The heading row and the column rules running down to the bottom block.
    const double rowH = kHeaderHeight - kHeadingTop;
    // 262 − 46 = 216 mm: the column rules and the closing horizontal line end where the footer
    // block's height begins.
    const double ruleBottom = kContentHeight - kFooterHeight;
    h.addLine(QPointF(0, kHeadingTop), QPointF(kWidth, kHeadingTop), 0.3);
    h.addLine(QPointF(0, kHeaderHeight), QPointF(kWidth, kHeaderHeight), 0.3);
    double x = 0;
    bool areaDone = false;
    for (const Column& c : cols) {
        // Area columns are recognised by field name and only on the list; the notice's single area
        // column reads YUZOLCUM and never matches.
        const bool area =
            !notice && (c.field == QLatin1String("Ha") || c.field == QLatin1String("m") || c.field == QLatin1String("dm"));
        // The rules between the three area columns start under the common "Yüzölçümü" heading.
        h.addLine(QPointF(x, kHeadingTop + (area && areaDone ? 7 : 0)), QPointF(x, ruleBottom), 0.3);
        // areaDone flips only after the first area column's rule is drawn, so that rule starts at
        // the heading top while the m² and dm² rules start 7 mm lower, under the shared heading's
        // underline.
        if (area) {
            if (!areaDone) {
                // 29 mm spans the three area columns, 10 + 11 + 8.
                h.addLabel(QStringLiteral("Yüzölçümü"), QRectF(x, kHeadingTop + 1, 29, 5), font(7, true), HAlign::Center);
                h.addLine(QPointF(x, kHeadingTop + 7), QPointF(x + 29, kHeadingTop + 7), 0.2);
                areaDone = true;
            }
            h.addLabel(c.heading, QRectF(x, kHeadingTop + 8, c.width, 5), font(7, true), HAlign::Center);
        } else {
            // Other headings wrap and centre within the 14 mm row, inset 0.5 mm on each side and 1
            // mm top and bottom.
            Item& label = h.addMemoText(c.heading, QRectF(x + 0.5, kHeadingTop + 1, c.width - 1, rowH - 2), font(7, true));
            label.wordWrap = true;
            label.halign = HAlign::Center;
            label.valign = VAlign::Middle;
        }
        x += c.width;
    }
    // The loop draws only each column's left rule, so the right edge at kWidth is closed here.
    h.addLine(QPointF(kWidth, kHeadingTop), QPointF(kWidth, ruleBottom), 0.3);
    h.addLine(QPointF(0, ruleBottom), QPointF(kWidth, ruleBottom), 0.3);
}

void addPageFooter(reports::Report& r, bool notice, const Constants& k, const QStringList& notes)
{
    Band& f = r.setPageFooter(kFooterHeight);
    f.addLabel(QStringLiteral("NOTLAR:"), QRectF(0, 2, 40, 5), font(8, true));
    // Notes go one per line into the left 215 mm of the footer.
    Item& body = f.addMemoText(notes.join(QLatin1Char('\n')), QRectF(0, 7, 215, kFooterHeight - 8), font(7.5));
    body.wordWrap = true;

    // The certification sentence and signatures share the right block from 225 mm, 154 mm wide.
    const double x = 225;
    Item& cert = f.addMemoText(QStringLiteral("     Bu cetvelin kadastro tutanaklarına uygun olduğu tastik olunur.  ") +
                                   k.certificationDate,
                               QRectF(x, 2, kWidth - x, 5), font(8));
    cert.wordWrap = true;
    struct Sign {
        QString title;
        QString name;
    };
    std::vector<Sign> signs = {{QStringLiteral("Kadastro Müdürü"), k.director},
                               {QStringLiteral("Kadastro Üyesi"), k.member},
                               {QStringLiteral("Kontrol Müh. / Fen Kontrol Me."), k.control}};
    if (notice)
        signs.push_back({QStringLiteral("Kad. Tek."), k.technician});
    // The slots share the 154 mm equally: three of about 51.3 mm on the list, four of 38.5 mm on
    // the notice with the technician.
    const double w = (kWidth - x) / double(signs.size());
    for (size_t i = 0; i < signs.size(); ++i) {
        const double sx = x + w * double(i);
        f.addLabel(signs[i].title, QRectF(sx, 14, w, 5), font(8, true), HAlign::Center);
        f.addLabel(signs[i].name, QRectF(sx, 20, w, 5), font(8), HAlign::Center);
    }
}

// What the detail hooks share: the row logic and the decoration of the line being printed.
struct RowState {
    // Held through a shared_ptr by the band hook, every item hook and the report's reset hook, so
    // all of them see one logic and the decoration of the row being printed.
    PostingRowLogic logic;
    LineDecoration current;
};

void addDetail(reports::Report& r, reports::Pipeline* rows, const std::vector<Column>& cols,
               const std::shared_ptr<RowState>& state)
{
    Band& d = r.main.setDetail(kRowHeight);
    // next() is fed this row's parcel id, group number and share text; since the logic is stateful
    // and reset per run, its result depends on the rows printed before, which reach it in ID
    // order.
    d.beforePrint = [rows, state](Band&, PrintContext&) {
        state->current = state->logic.next(
            {rows->value(QStringLiteral("PARSEL_ID")).toLongLong(), rows->value(QStringLiteral("ISTGRUBU")).toInt(),
             text(rows->value(QStringLiteral("PAY")))});
    };
    const FontSpec body = font(7);
    // A full-width line along the top of the row, visible only where the decoration asks for a
    // separator, as chosen by the LINES option.
    Item& separator = d.addLine(QPointF(0, 0), QPointF(kWidth, 0), 0.2);
    separator.name = QStringLiteral("Separator");
    separator.beforePrint = [state](Item& item, PrintContext&) { item.visible = state->current.separator; };

    double x = 0;
    for (const Column& c : cols) {
        // Cells are inset 0.7 mm left and right and 0.6 mm from the top.
        const QRectF cell(x + 0.7, 0.6, c.width - 1.4, kRowHeight - 1);
        switch (c.content) {
        case Content::Field: {
            // Growing fields become memos with word wrap and stretch so the row grows to fit; the
            // rest are single-line fields aligned as the column says.
            Item& item = c.grows ? d.addMemo(rows, c.field, cell, body) : d.addField(rows, c.field, cell, body, c.align);
            item.halign = c.align;
            if (c.grows) {
                item.wordWrap = true;
                item.stretch = true;
            }
            break;
        }
        case Content::Text: {
            Item& item = d.addField(rows, c.field, cell, body, c.align);
            // The display format is cleared so the stored value prints as it is.
            item.displayFormat.clear();
            break;
        }
        case Content::Area:
            // Area prints with grouping and two decimals.
            d.addField(rows, c.field, cell, body, c.align, QStringLiteral("#,##0.00"));
            break;
        case Content::Fee: {
            Item& item = d.addLabel(QString(), cell, body, c.align);
            // The fee is read from TUTAR for each row and passed through feeText.
            item.beforePrint = [rows](Item& it, PrintContext&) { it.text = feeText(text(rows->value(QStringLiteral("TUTAR")))); };
            break;
        }
        case Content::Name:
        case Content::NameWithFather: {
            Item& item = d.addMemoText(QString(), cell, body);
            item.wordWrap = true;
            item.stretch = true;
            const bool father = c.content == Content::NameWithFather;
            // With AD "Ali", SOYAD "Kaya", BABAAD "Veli" the notice prints "Ali Kaya, Veli" and
            // the list "Ali Kaya", its father's name having its own column; trimming keeps a
            // missing part from leaving a stray space.
            item.beforePrint = [rows, father](Item& it, PrintContext&) {
                QString name = (text(rows->value(QStringLiteral("AD"))) + QLatin1Char(' ') +
                                text(rows->value(QStringLiteral("SOYAD")))).trimmed();
                const QString babaad = text(rows->value(QStringLiteral("BABAAD"))).trimmed();
                if (father && !babaad.isEmpty())
                    name += QStringLiteral(", ") + babaad;
                it.text = name;
            };
            break;
        }
        case Content::Share: {
            // The share cell; on a bracketed line the bracket's lines, the triangle and V.İŞT.
            Item& share = d.addLabel(QString(), QRectF(x + 2, 0.6, c.width - 2.5, kRowHeight - 1), body);
            share.name = QStringLiteral("Share");
            share.beforePrint = [state, x, w = c.width](Item& it, PrintContext&) {
                it.text = state->current.shareText;
                const double indent = state->current.shareIndent;
                it.rect = QRectF(x + indent, 0.6, w - indent - 0.5, kRowHeight - 1);
            };
            // The bracket's vertical stroke sits 4 mm into the share column; its top and bottom
            // strokes run from x + 1 to it.
            const double bx = x + 4; // the bracket's side
            Item& top = d.addLine(QPointF(x + 1, 0.4), QPointF(bx, 0.4), 0.3);
            top.name = QStringLiteral("BracketTop");
            top.beforePrint = [state](Item& it, PrintContext&) { it.visible = state->current.bracketTop; };
            Item& side = d.addLine(QPointF(bx, 0), QPointF(bx, kRowHeight), 0.3);
            side.name = QStringLiteral("BracketSide");
            side.stretchToBand = true;
            // The side stretches with the band, and its ends are pulled in 0.4 mm where the
            // bracket opens or closes so it meets the top or bottom stroke rather than running to
            // the row edge.
            side.beforePrint = [state](Item& it, PrintContext&) {
                it.visible = state->current.bracketSide;
                const double from = state->current.bracketTop ? 0.4 : 0;
                const double to = kRowHeight - (state->current.bracketBottom ? 0.4 : 0);
                it.rect = QRectF(QPointF(it.rect.left(), from), QPointF(it.rect.left(), to));
            };
            Item& bottom = d.addLine(QPointF(x + 1, kRowHeight - 0.4), QPointF(bx, kRowHeight - 0.4), 0.3);
            bottom.name = QStringLiteral("BracketBottom");
            bottom.beforePrint = [state](Item& it, PrintContext&) { it.visible = state->current.bracketBottom; };
            // The triangle and the rotated "V.İŞT" label show only on rows whose decoration sets
            // pictures.
            Item& arrow = d.addPicture(triangle(), QRectF(bx, 1.3, 2, 2.4));
            arrow.name = QStringLiteral("BracketArrow");
            arrow.beforePrint = [state](Item& it, PrintContext&) { it.visible = state->current.pictures; };
            Item& letters = d.addLabel(QStringLiteral("V.İŞT"), QRectF(bx + 2.5, -2.5, 3, 10), font(5.5, true));
            letters.name = QStringLiteral("BracketLetters");
            letters.rotation = 270;
            letters.beforePrint = [state](Item& it, PrintContext&) { it.visible = state->current.pictures; };
            break;
        }
        }
        x += c.width;
    }
}

} // namespace

QString postingListName()
{
    return QStringLiteral("ASKI_DAR");
}

QString informationNoticeName()
{
    return QStringLiteral("ASKIB_DAR");
}

// Case-insensitive, so "aski_dar" also counts as the posting list.
bool isPostingLayout(const QString& name)
{
    return name.compare(postingListName(), Qt::CaseInsensitive) == 0 ||
           name.compare(informationNoticeName(), Qt::CaseInsensitive) == 0;
}

// Each output has four standard notes; a setting under [ASKI], BNOTn for the notice and NOTn for
// the list, replaces note n unless it is missing or blank after trimming, and the placeholders are
// then replaced in whichever text was chosen.
QStringList postingNotes(bool notice, const QString& court, const QString& postingDate, const IniFile& settings)
{
    const QStringList standard =
        notice ? QStringList{
                     QStringLiteral("Bu cetvel yalnızca bilgilendirme amacıyla asılmıştır; asıl askı ilanı daha sonra "
                                    "yapılacaktır."),
                     QStringLiteral("Sınırlara, tespitlere ve harçlara ilişkin itirazlarınızı belgeleriyle birlikte "
                                    "kadastro teknisyenliği bürosuna ya da kadastro müdürlüğüne yapabilirsiniz."),
                     QStringLiteral("Çalışma alanında kalıp kadastrosu yapılmamış taşınmazlarınız varsa kadastro "
                                    "teknisyenliği bürosuna bildiriniz."),
                     QStringLiteral("Kadastro mahkemesinde dava ancak daha sonra yapılacak askı ilanının süresi içinde "
                                    "açılabilir."),
                 }
               : QStringList{
                     QStringLiteral("Kadastro komisyonuna yapılan itirazların sonuçları bu cetvelde gösterilmiştir; "
                                    "bu nedenle ayrıca tebligat yapılmayacaktır."),
                     QStringLiteral("Bu cetvelde yazılı taşınmazlara ait tespitlere itiraz edenlerin, askı tarihi olan "
                                    "{ASKI_TRH} tarihinden başlayarak 30 gün içinde kadastro mahkemesinde "
                                    "({KAD_MAH_ADI}) dava açmaları gerekir."),
                     QStringLiteral("Taşınmazlara ait haritalar kadastro müdürlüğünde ve muhtarlıkta askıya "
                                    "çıkarılmıştır."),
                     QStringLiteral("3402 sayılı Kadastro Kanununun 11 inci maddesi gereğince bu ilan, ilgililerin "
                                    "tümüne tebliğ yerine geçer."),
                 };
    QStringList out;
    // The fixed count of four matches the four entries of each standard list, which standard[i]
    // indexes.
    for (int i = 0; i < 4; ++i) {
        const QString key = (notice ? QStringLiteral("BNOT%1") : QStringLiteral("NOT%1")).arg(i + 1);
        QString note = settings.value(QStringLiteral("ASKI"), key, standard[i]).trimmed();
        if (note.isEmpty())
            note = standard[i];
        note.replace(QStringLiteral("{ASKI_TRH}"), postingDate);
        note.replace(QStringLiteral("{KAD_MAH_ADI}"), court);
        out << QStringLiteral("%1- %2").arg(i + 1).arg(note);
    }
    return out;
}

std::unique_ptr<reports::Report> buildPostingOutput(reports::ReportEnv& env, bool notice)
{
    auto report = std::make_unique<reports::Report>(notice ? informationNoticeName() : postingListName());
    report->page.paper = reports::PaperSize::A3;
    report->page.orientation = reports::Orientation::Landscape;
    report->page.margins = reports::Margins{25, 16, 16, 19};

    QString table = env.option(QStringLiteral("TABLE"));
    if (table.isEmpty() && env.app)
        table = env.app->state.postingTable;
    // The raw option or application value is mapped to a mode and back, so the name placed in the
    // query below is always one that postingTableName returns.
    table = postingTableName(postingModeOfTable(table));
    const SeparatorMode lines =
        separatorModeFromWord(env.option(QStringLiteral("LINES"), QStringLiteral("parcels"))).value_or(SeparatorMode::BetweenParcels);

    const Constants k = readConstants(env.connection);
    const std::vector<Column> cols = columnsOf(notice);
    addPageHeader(*report, notice, k, cols);
    // The settings file is read at every build, so edited notes appear the next time the report is
    // built.
    addPageFooter(*report, notice, k, postingNotes(notice, k.court, k.postingDate, IniFile(settingsFilePath())));

    reports::Pipeline* rows = report->addPipeline(std::make_unique<reports::QueryPipeline>(
        QStringLiteral("PlAski"), env.connection, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)));
    report->main.pipeline = rows;
    // The row logic gets the separator mode and the group table as read from the connection at
    // build time.
    auto state = std::make_shared<RowState>(RowState{PostingRowLogic(lines, GroupTable::read(env.connection)), {}});
    // Reset at the start of each print run so grouping starts afresh and nothing carries over from
    // an earlier run.
    report->beforePrint = [state](reports::Report&, PrintContext&) { state->logic.reset(); };
    addDetail(*report, rows, cols, state);
    return report;
}

} // namespace orv::posting::layouts
