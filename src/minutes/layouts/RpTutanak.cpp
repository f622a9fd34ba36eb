// The printed cadastral minutes of one parcel (A3 landscape): front side "TUTANAK_ON", back side
// "TUTANAK_ARKA" (one sheet per PARSEL_TUTANAK row) and the duplex print "TUTANAK_DUBLEX" (front
// and, on the reverse, the back with the whole text; long-edge duplex). A forest parcel
// (ORMAN_TUTANAGI) gets the forest back "TUTANAK_ORMAN_ARKA" and the forest duplex
// "TUTANAK_ORMAN_DUBLEX" from the back and duplex layouts by itself; the forest names may also be
// asked for directly.
//
// Options (over the "TUTANAK" settings): PARCEL=<PARSEL.ID> or ADA=<block>, PARSEL=<parcel>;
// SENET=1, TCKIMLIK=1, KONTROL=<text>, KONTROL_FONT, ELK=1, BINDE=1, PARABIRIMI=<TL|YTL>,
// MALIK=<forest users font>, FONT=<7..14> (duplex text size), ELYAZI=1 (the handwritten statement;
// otherwise taken from AppState::elYazi).
//
// No row of a list is ever dropped: each sheet prints its own slice of every list, and the parcel
// gets as many sheets as its longest list (or its text) needs; a text longer than its box breaks
// onto the next sheet rather than being cut off.
#include "db/Connection.h"
#include "minutes/layouts/LayoutParts.h"
#include "reports/Pipeline.h"

#include <algorithm>

namespace orv::minutes::layouts {
namespace {

using namespace orv::reports;
using namespace parts;

// The right half spans kRight to kWidth, 202 to 392, which is 190 wide like the left half (kHalf).
// The 12 mm gutter between the halves carries the vertical divider that both sides draw at kHalf +
// 6 = 196.
constexpr double kWidth = 392;    // 420 mm less 14 mm each side
constexpr double kHeight = 269.5; // 297 mm less 13 mm top and 14 mm bottom, less a safety margin
constexpr double kHalf = 190;     // width of one half of the sheet
constexpr double kRight = 202;    // left edge of the right half
// The back text box starts 8 below its 6-high heading. Its height, 269.5 - 10 = 259.5, is also the
// height handed to splitToBoxes, so the split and the printed box agree; change them together.
constexpr double kTextTop = 8;
constexpr double kTextHeight = kHeight - 10;

// The acquisition text prints in Arial (its metric twin where Arial itself is not installed).
FontSpec textFont(double size)
{
    // Only the family is replaced, so size and weight stay as font() sets them.
    FontSpec f = font(size);
    f.family = QStringLiteral("Arial");
    return f;
}

// How a front sheet prints its fee values and the documents the determination rests on.
struct FrontRules {
    // The texts printed over the first title and tax slots on the first sheet, and whether
    // declarations take the tax rows.
    DeterminationWords words;
    // Only buildDuplex sets this. When true, the rate gets an empty format and money gets "0.00";
    // otherwise both get "#.00".
    bool rateAsWritten = false; // duplex: the rate in its general format
};

// Every item is added to the band once. The parts that change from sheet to sheet read
// page->value, which the band's beforePrint sets before each sheet. One band therefore prints
// sheet 0, 1, … each with its own slice of every list. The left half holds the register, the
// lists, the rights, the pledges and the objections. The right half holds the finality notes and
// the signatures.
void addFront(Band& b, const MinutesPrintData& d, const Options& o, std::shared_ptr<PageIndex> page,
              const FrontRules& rules)
{
    const Row& p = d.parcel;
    const bool zeroArea = p.value(QStringLiteral("YUZOLCUM")).toDouble() == 0;
    const FontSpec small = font(7), normal = font(9), bold = font(9, true);
    // Each fixed label is 5 high at (x, y) with width w. It returns a pointer so a caller can set
    // further properties, as the superscripts do.
    auto label = [&](const QString& t, double x, double y, double w, const FontSpec& f = font(9), HAlign a = HAlign::Left) {
        return &b.addLabel(t, QRectF(x, y, w, 5), f, a);
    };
    // This wraps a text in a callable that is evaluated at print time. It yields the text on sheet
    // 0 and an empty string on every later sheet. page is captured by shared_ptr copy, so the
    // callable stays valid after this function returns.
    auto firstSheet = [page](const QString& t) { return [page, t] { return page->value == 0 ? t : QString(); }; };
    // Heading and location.
    label(QStringLiteral("TKGM"), 0, 0, 30, font(12, true));
    label(QStringLiteral("KADASTRO TUTANAĞI"), 0, 0, kHalf, font(14, true), HAlign::Center);
    b.addLine(QPointF(0, 8), QPointF(kHalf, 8), 0.4);
    const QStringList loc = {QStringLiteral("İli"), QStringLiteral("İlçesi"), QStringLiteral("Mah./Köyü."),
                             QStringLiteral("Mevki/Sokağı.")};
    const QStringList locValues = {text(d.area, "IL"), text(d.area, "ILCE"), text(d.area, "MAH_KOY"),
                                   text(p, "SOKAKAD")};
    // Four columns of 47.5 fill kHalf exactly (4 × 47.5 = 190); each 46-wide label leaves a 1.5
    // gap.
    for (int i = 0; i < 4; ++i) {
        label(loc[i], i * 47.5, 10, 46, small);
        label(locValues[i], i * 47.5, 14, 46, bold);
    }
    b.addLine(QPointF(0, 20), QPointF(kHalf, 20));
    // Register data, area and fee.
    const QStringList reg = {QStringLiteral("Kütük Sayfa No."), QStringLiteral("Ada."), QStringLiteral("Parsel."),
                             QStringLiteral("Pafta No.")};
    const QStringList regValues = {text(p, "SAYFA", {}, true), text(p, "ADA"), text(p, "PARSEL"), text(p, "PAFTA")};
    for (int i = 0; i < 4; ++i) {
        label(reg[i], i * 47.5, 22, 46, small);
        label(regValues[i], i * 47.5, 26, 46, bold);
    }
    b.addLine(QPointF(0, 32), QPointF(kHalf, 32));
    label(o.feeHeading, 0, 34, 40, small);
    label(QStringLiteral("Yüzölçümü"), 42, 34, 50, small, HAlign::Center);
    label(QStringLiteral("ha"), 42, 38, 14, small, HAlign::Center);
    label(QStringLiteral("m"), 60, 38, 12, small, HAlign::Center);
    // This small "2" sits at x 65 and y 37, inside the end of the "m" box and 1 higher, so it
    // reads as a square unit; the same is done for dm at 88.
    label(QStringLiteral("2"), 65, 37, 4, small)->superscript = true;
    label(QStringLiteral("dm"), 76, 38, 12, small, HAlign::Center);
    label(QStringLiteral("2"), 82, 37, 4, small)->superscript = true;
    label(QStringLiteral("Kadastro Harcı"), 95, 34, 50, small, HAlign::Center);
    label(QStringLiteral("Oranı %"), 95, 38, 22, small, HAlign::Center);
    if (o.binde)
        label(QStringLiteral("o"), 113, 40, 3, font(5));
    label(QStringLiteral("Tutarı (TL)"), 120, 38, 25, small, HAlign::Center);
    label(QStringLiteral("Niteliği"), 147, 34, 43, small);
    if (!zeroArea) {
        // The same format goes to HARCA_ESAS_DEGER and to TUTAR, so the base value and the amount
        // always print alike.
        const QString moneyFormat = rules.rateAsWritten ? QStringLiteral("0.00") : QStringLiteral("#.00");
        label(text(p, "HARCA_ESAS_DEGER", moneyFormat, true), 0, 43, 40, bold);
        label(text(p, "HA"), 42, 43, 14, bold, HAlign::Center);
        label(text(p, "M"), 58, 43, 14, bold, HAlign::Center);
        label(text(p, "DM"), 74, 43, 14, bold, HAlign::Center);
        label(text(p, "HARC_ORANI", rules.rateAsWritten ? QString() : QStringLiteral("#.00"), true), 95, 43, 22, bold,
              HAlign::Center);
        // When isSet reports MUAF, the word "MUAF" replaces the amount; the rate and the base
        // value still print.
        const QString amount = isSet(p.value(QStringLiteral("MUAF"))) ? QStringLiteral("MUAF")
                                                                      : text(p, "TUTAR", moneyFormat, true);
        label(amount, 120, 43, 25, bold, HAlign::Center);
    }
    label(text(p, "NITELIKAD"), 147, 43, 43, bold);
    b.addLine(QPointF(0, 50), QPointF(kHalf, 50));

    // The documents the determination rests on: title records and tax records (or the property
    // declarations where the determination rests on them).
    label(QStringLiteral("Tespit Dayanağı Belgeler"), 0, 52, kHalf, bold, HAlign::Center);
    label(QStringLiteral("Tapu Kaydının"), 0, 57, 120, small);
    const QStringList tHead = {QStringLiteral("Tarih"), QStringLiteral("Sıra"), QStringLiteral("Zabıt Defterindeki Cilt"),
                               QStringLiteral("Sahife"), QStringLiteral("Çalışma Def. Cilt"), QStringLiteral("Sahife"),
                               QStringLiteral("Yüzölçümü")};
    // Each x is the previous x plus its width (0 + 22 = 22, 22 + 12 = 34, …), so the title table
    // runs from 0 to 122. It stays left of the tax table, which starts at 124.
    const double tx[] = {0, 22, 34, 58, 70, 92, 104};
    const double tw[] = {22, 12, 24, 12, 22, 12, 18};
    for (int i = 0; i < 7; ++i)
        label(tHead[i], tx[i], 61, tw[i], font(6));
    // The list is copied into a shared const list that the print-time label callables hold, so
    // they do not depend on d staying alive.
    auto titles = std::make_shared<const QList<Row>>(d.titles);
    const char* const tFields[] = {"TARIH", "SIRA", "ZABIT_CILT", "ZABIT_SAHIFE", "CALISMA_CILT", "CALISMA_SAHIFE",
                                   "KAYITMIKTARI"};
    // Each slot r of every column is a label placed at y 66 + 5r. sliceLabel chooses its text from
    // the list using the current sheet and r.
    for (int r = 0; r < kTitlesPerPage; ++r)
        for (int i = 0; i < 7; ++i) {
            const char* field = tFields[i];
            // The lambda captures field, a pointer to a string literal, by value; that literal
            // lives for the whole program.
            sliceLabel(b, page, titles, kTitlesPerPage, r, [field](const Row& row) { return text(row, field); },
                       QRectF(tx[i], 66 + r * 5, tw[i], 5), normal);
        }
    // The words are laid over the first title slot row (0, 66, width 120) and appear on sheet 0
    // only.
    if (!rules.words.title.isEmpty())
        sheetLabel(b, firstSheet(rules.words.title), QRectF(0, 66, 120, 5), bold, HAlign::Center);
    label(QStringLiteral("Kanuna Göre Değerlendirilecek Vergi Kaydı*"), 124, 57, 66, small);
    const QStringList vHead = {QStringLiteral("No."), QStringLiteral("Mevki"), QStringLiteral("Yılı"),
                               QStringLiteral("Yüzölçümü")};
    const double vx[] = {124, 138, 160, 172};
    const double vw[] = {14, 22, 12, 18};
    for (int i = 0; i < 4; ++i)
        label(vHead[i], vx[i], 61, vw[i], font(6));
    // A declaration prints its volume/order text and its area.
    const bool decl = rules.words.declarationsAsTaxes;
    // When decl is true, the declarations fill the tax slots.
    auto taxes = std::make_shared<const QList<Row>>(decl ? d.declarations : d.taxes);
    const char* const vFields[] = {"TAHRIR_SIRA_NO", "MEVKI", "YILI", "YUZOLCUM"};
    // For declarations, SAYSIRA goes to the No. column and YUZOLCUM to the area column. The Mevki
    // and Yılı columns are nullptr and receive no label at all.
    const char* const dFields[] = {"SAYSIRA", nullptr, nullptr, "YUZOLCUM"};
    for (int r = 0; r < kTaxesPerPage; ++r)
        for (int i = 0; i < 4; ++i) {
            const char* field = decl ? dFields[i] : vFields[i];
            if (!field)
                continue;
            sliceLabel(b, page, taxes, kTaxesPerPage, r, [field](const Row& row) { return text(row, field); },
                       QRectF(vx[i], 66 + r * 5, vw[i], 5), normal);
        }
    if (!rules.words.tax.isEmpty())
        sheetLabel(b, firstSheet(rules.words.tax), QRectF(124, 66, 66, 5), bold, HAlign::Center);
    label(QStringLiteral("Kd.1 * Kanuna göre değerlendirilecek beyannamelerde bu sütuna yazılacaktır."), 0, 87, 150, font(6));
    label(QStringLiteral("Ambar Stok No: 171"), 150, 87, 40, font(6), HAlign::Right);
    b.addLine(QPointF(0, 92), QPointF(kHalf, 92));

    // Attached documents, numbered on from sheet to sheet (1 to 5 on the first).
    label(QStringLiteral("Tutanağa Eklenen Belgelerin"), 0, 94, kHalf, bold, HAlign::Center);
    const QStringList eHead = {QStringLiteral("Çeşidi"), QStringLiteral("Tarihi"), QStringLiteral("Sayısı"),
                               QStringLiteral("Ek Ad.")};
    const double ex[] = {8, 100, 135, 170};
    const double ew[] = {90, 33, 33, 20};
    for (int i = 0; i < 4; ++i)
        label(eHead[i], ex[i], 99, ew[i], small);
    auto documents = std::make_shared<const QList<Row>>(d.documents);
    const char* const eFields[] = {"CESIT", "TARIH", "SAYISI", "EK_ADEDI"};
    for (int r = 0; r < kDocumentsPerPage; ++r) {
        // Numbers continue across sheets as page × kDocumentsPerPage + r + 1. With 5 per page,
        // sheet index 1, slot 0 gives 1 × 5 + 0 + 1 = 6. The number prints even when the slot has
        // no document.
        sheetLabel(b, [page, r] { return QString::number(page->value * kDocumentsPerPage + r + 1) + QLatin1Char('.'); },
                   QRectF(0, 104 + r * 5, 8, 5), small);
        for (int i = 0; i < 4; ++i) {
            const char* field = eFields[i];
            sliceLabel(b, page, documents, kDocumentsPerPage, r, [field](const Row& row) { return text(row, field); },
                       QRectF(ex[i], 104 + r * 5, ew[i], 5), normal);
        }
    }
    b.addLine(QPointF(0, 130), QPointF(kHalf, 130));

    // Rights.
    label(QStringLiteral("Mülkiyetin Gayri Ayni ve Şahsi Hakları"), 0, 132, kHalf, bold, HAlign::Center);
    label(QStringLiteral("Şerhler"), 0, 137, 62, small);
    label(QStringLiteral("İ. Hakları ve G. Mükellefiyetleri "), 64, 137, 62, small);
    label(QStringLiteral("Beyanlar"), 128, 137, 62, small);
    auto rights = std::make_shared<const QList<Row>>(d.rights);
    const char* const hFields[] = {"SERH", "HAKLAR", "BEYANLAR"};
    // There are three columns 62 wide at steps of 64 (0, 64, 128). The rows start at 142 in steps
    // of 5, above the rule at 168.
    for (int r = 0; r < kRightsPerPage; ++r)
        for (int i = 0; i < 3; ++i) {
            const char* field = hFields[i];
            sliceLabel(b, page, rights, kRightsPerPage, r, [field](const Row& row) { return text(row, field); },
                       QRectF(i * 64, 142 + r * 5, 62, 5), normal);
        }
    b.addLine(QPointF(0, 168), QPointF(kHalf, 168));

    // Pledges.
    label(QStringLiteral("Gayrimenkul Rehinleri"), 0, 170, kHalf, bold, HAlign::Center);
    const QStringList rHead = {QStringLiteral("Harf"), QStringLiteral("Tesis Tarihindeki Alacaklının Adı Ve Soyadı"),
                               QStringLiteral("Rehinin Mah."), QStringLiteral("Borç Miktarı(TL)"), QStringLiteral("Faiz"),
                               QStringLiteral("Derece"), QStringLiteral("Müddet"), QStringLiteral("Kayıt Tarih"),
                               QStringLiteral("No."), QStringLiteral("Düşünceler")};
    const double rx[] = {0, 8, 50, 70, 92, 102, 114, 128, 146, 156};
    const double rw[] = {8, 42, 20, 22, 10, 12, 14, 18, 10, 34};
    for (int i = 0; i < 10; ++i)
        label(rHead[i], rx[i], 175, rw[i], font(5.5));
    auto pledges = std::make_shared<const QList<Row>>(d.pledges);
    const char* const rFields[] = {"HARF", "KISI", "REHIN_MAH", "BORC", "FAIZ", "DERECE", "MUDDET", "KAYIT_TRH",
                                   "KAYIT_NO", "DUSUNCELER"};
    for (int r = 0; r < kPledgesPerPage; ++r)
        for (int i = 0; i < 10; ++i) {
            const char* field = rFields[i];
            // Only the debt amount, BORC (column 3), gets the grouped "#,##0.00" format; every
            // other pledge column prints as it comes.
            const QString format = i == 3 ? QStringLiteral("#,##0.00") : QString();
            sliceLabel(b, page, pledges, kPledgesPerPage, r,
                       [field, format](const Row& row) { return text(row, field, format); },
                       QRectF(rx[i], 180 + r * 5, rw[i], 5), small);
        }
    b.addLine(QPointF(0, 196), QPointF(kHalf, 196));

    // Objections.
    label(QStringLiteral("Sınırlandırma ve Tespite İtiraz Edenin"), 0, 198, kHalf, bold, HAlign::Center);
    const QStringList iHead = {QStringLiteral("Adı, Soyadı"), QStringLiteral("Baba Adı"), QStringLiteral("İtirazın Özeti"),
                               QStringLiteral("İbraz Edilen Belgenin Niteliği"), QStringLiteral("Tarihi")};
    const double ix[] = {0, 40, 65, 130, 170};
    const double iw[] = {40, 25, 65, 40, 20};
    for (int i = 0; i < 5; ++i)
        label(iHead[i], ix[i], 203, iw[i], small);
    auto objections = std::make_shared<const QList<Row>>(d.objections);
    const char* const iFields[] = {"AD", "BABAADI", "ITIRAZ_OZET", "NITELIK", "TARIH"};
    for (int r = 0; r < kObjectionsPerPage; ++r)
        for (int i = 0; i < 5; ++i) {
            const char* field = iFields[i];
            sliceLabel(b, page, objections, kObjectionsPerPage, r, [field](const Row& row) { return text(row, field); },
                       QRectF(ix[i], 208 + r * 5, iw[i], 5), small);
        }

    // Right half: finality notes, readers and checkers, the instruction and the signatures.
    const double x = kRight;
    // The director's name from the constants prints under each finality note and again at the
    // signature block.
    const QString director = d.constants.value(QStringLiteral("MUDUR")).toString();
    const QStringList notes = finalityNotes();
    // The notes are indexed without a bounds check, so this relies on finalityNotes() returning at
    // least three entries. They sit at x + 0, x + 64 and x + 128, each 62 wide.
    for (int i = 0; i < 3; ++i) {
        const double nx = x + i * 64;
        b.addMemoText(notes[i], QRectF(nx, 0, 62, 34), font(7));
        label(QStringLiteral("Kadastro Müdürü"), nx, 36, 62, small, HAlign::Center);
        label(director, nx, 41, 62, small, HAlign::Center);
    }
    b.addLine(QPointF(x, 48), QPointF(kWidth, 48));
    label(QStringLiteral("Okuyan ve Tescil Edenler"), x, 50, 94, bold, HAlign::Center);
    label(QStringLiteral("Tescili Kontrol Edenler"), x + 96, 50, 94, bold, HAlign::Center);
    for (int k = 0; k < 2; ++k) {
        label(QStringLiteral("Adı, Soyadı"), x + k * 96, 55, 60, small);
        label(QStringLiteral("İmzası"), x + k * 96 + 62, 55, 30, small);
        for (int r = 0; r < 3; ++r) {
            // The keys run OKUYAN1..3 for the readers in the left column and TESCIL1..3 for the
            // checkers in the right column at x + 96. A missing constant prints an empty name
            // above its signature line.
            const QString key = QStringLiteral("%1%2").arg(k == 0 ? QStringLiteral("OKUYAN") : QStringLiteral("TESCIL")).arg(r + 1);
            label(d.constants.value(key).toString(), x + k * 96, 61 + r * 8, 60, font(8));
            b.addLine(QPointF(x + k * 96, 66 + r * 8), QPointF(x + k * 96 + 92, 66 + r * 8), 0.1);
        }
    }
    b.addLine(QPointF(x, 92), QPointF(kWidth, 92));
    // statementText() is placed inside quotes with the instruction under it. The three dotted
    // lines that follow leave room for writing it by hand.
    b.addMemoText(QStringLiteral("* \"%1\"\n    İbaresi elle yazılarak imzalanacaktır.").arg(statementText()),
                  QRectF(x, 95, 190, 10), small);
    for (int r = 0; r < 3; ++r)
        label(QStringLiteral("....................................................................................."
                             "..............................................."),
              x, 106 + r * 6, 190, small);
    label(QStringLiteral("Kadastro Müdürü"), x, 130, 94, bold, HAlign::Center);
    label(QStringLiteral("Kadastro Üyesi"), x + 96, 130, 94, bold, HAlign::Center);
    label(director, x, 136, 94, normal, HAlign::Center);
    label(d.constants.value(QStringLiteral("KADUYE")).toString(), x + 96, 136, 94, normal, HAlign::Center);
    label(QStringLiteral("         /        / 20"), x, 150, 94, normal, HAlign::Center);
    label(QStringLiteral("         /        / 20"), x + 96, 150, 94, normal, HAlign::Center);
    // The KONTROL text prints only when non-empty, at 18 pt bold in the KONTROL_FONT family.
    if (!o.kontrol.isEmpty()) {
        FontSpec big = font(18, true);
        big.family = o.kontrolFont;
        b.addLabel(o.kontrol, QRectF(x, 160, 190, 10), big, HAlign::Center);
    }
    // With ELYAZI, the handwritten statement picture goes below the KONTROL line at y 172, inset
    // 10 from each side of the half.
    if (o.elYazi)
        b.addPicture(handwrittenStatement(), QRectF(x + 10, 172, 170, 29));
    if (o.elk)
        label(QStringLiteral("ELEKTRONİK ORTAMDA HAZIRLANMIŞTIR"), x, 205, 190, bold, HAlign::Center);
    // This is the vertical divider at x 196, the middle of the gutter, over the full sheet height.
    b.addLine(QPointF(kHalf + 6, 0), QPointF(kHalf + 6, kHeight), 0.3);
}

// The back side: the acquisition text of the sheet, the ownership block and the officials. The
// forest back always lists the users (no Treasury line, no identity column, font MALIK) and adds
// the forest and agriculture engineers.
void addBack(Band& b, const MinutesPrintData& d, const Options& o, std::shared_ptr<PageIndex> page,
             std::shared_ptr<const QStringList> texts, double textSize, bool forest)
{
    // The back side is built the same way as the front: one band whose per-sheet parts read
    // page->value.
    const FontSpec small = font(7), normal = font(8), bold = font(9, true);
    auto label = [&](const QString& t, double x, double y, double w, const FontSpec& f = font(9), HAlign a = HAlign::Left) {
        return &b.addLabel(t, QRectF(x, y, w, 5), f, a);
    };
    b.addLabel(QStringLiteral("Edinme Sebebi"), QRectF(0, 0, kHalf, 6), font(12, true), HAlign::Center);
    // The memo is empty at build time. Before each sheet prints, it takes texts[page].
    // QStringList::value returns an empty string past the end, so sheets beyond the text count
    // print an empty box.
    Item& memo = b.addMemoText(QString(), QRectF(0, kTextTop, kHalf, kTextHeight), textFont(textSize));
    memo.keepTogether = true;
    memo.beforePrint = [texts, page](Item& it, PrintContext&) { it.text = texts->value(page->value); };

    const double x = kRight;
    label(QStringLiteral("Mülkiyet"), x, 0, 190, font(12, true), HAlign::Center);
    QStringList head = {QStringLiteral("Adı, Soyadı"), QStringLiteral("Baba Adı"), QStringLiteral("Payı"),
                        QStringLiteral("Adres"), QStringLiteral("Uyruk"), QStringLiteral("Nüf.Kay.Ol.Yer"),
                        QStringLiteral("Cilt"), QStringLiteral("Sahife"), QStringLiteral("Doğ.Tarihi")};
    // The nine columns end at 156 + 16 = 172. The optional identity column at 172, 18 wide, brings
    // the row to exactly 190.
    QList<double> cx = {0, 36, 54, 66, 98, 110, 134, 144, 156};
    QList<double> cw = {36, 18, 12, 32, 12, 24, 10, 12, 16};
    QStringList fields = {QStringLiteral("ADSOYAD"), QStringLiteral("BABAAD"), QStringLiteral("ADI"),
                          QStringLiteral("ADRES"), QStringLiteral("UYRUK"), QStringLiteral("NUF_KAY_YER"),
                          QStringLiteral("CILT"), QStringLiteral("SAYFA"), QStringLiteral("DOGUM_TRH")};
    // The identity column is added only with TCKIMLIK and never on the forest back. The header
    // loop and the slot loop both go by head.size() and fields.size(), so all four lists must grow
    // together.
    if (o.tcKimlik && !forest) {
        head << QStringLiteral("TC Kimlik No");
        cx << 172;
        cw << 18;
        fields << QStringLiteral("TC_KIMLIK_NO");
    }
    label(QStringLiteral("Nüfus Kaydı"), x + 98, 7, 74, small, HAlign::Center);
    for (int i = 0; i < head.size(); ++i)
        label(head[i], x + cx[i], 11, cw[i], font(6));
    b.addLine(QPointF(x, 16), QPointF(kWidth, 16));
    // Forest parcels and parcels whose users count as owners print the user slots. Every other
    // parcel prints the single Treasury line.
    if (forest || d.usersAsOwners()) {
        auto users = std::make_shared<const QList<Row>>(d.users);
        // On the forest back the MALIK size is capped at 9, so MALIK=12 prints at 9. Otherwise the
        // users print at 6.5.
        const FontSpec userFont = font(forest ? std::min(o.usersFont, 9.0) : 6.5);
        for (int r = 0; r < kUsersPerPage; ++r)
            for (int i = 0; i < fields.size(); ++i) {
                const QString field = fields[i];
                // User cells go through formatValue on the raw value rather than text(), so the
                // format text() would apply is not used here.
                sliceLabel(b, page, users, kUsersPerPage, r, [field](const Row& row) { return formatValue(row.value(field)); },
                           QRectF(x + cx[i], 17 + r * 4.5, cw[i], 4.5), userFont);
            }
    } else {
        // The Treasury owns the parcel: one line, on the first sheet only.
        sheetLabel(b, [page] { return page->value == 0 ? QStringLiteral("MALİYE HAZİNESİ") : QString(); },
                   QRectF(x, 17, 36, 5), normal);
        // "TAM" goes under the Payı header at x + 54, so the Treasury holds the whole share.
        sheetLabel(b, [page] { return page->value == 0 ? QStringLiteral("TAM") : QString(); },
                   QRectF(x + 54, 17, 12, 5), normal);
    }
    // The officials block starts 3 below the last user slot. With 20 slots it would start at 17 +
    // 90 + 3 = 110. The rule just above it is at gy - 1.
    const double gy = 17 + kUsersPerPage * 4.5 + 3;
    b.addLine(QPointF(x, gy - 1), QPointF(kWidth, gy - 1));
    label(QStringLiteral("Görevliler"), x, gy, 190, bold, HAlign::Center);
    label(QStringLiteral("Görevi"), x, gy + 5, 50, small);
    label(QStringLiteral("Adı, Soyadı"), x + 52, gy + 5, 80, small);
    label(QStringLiteral("İmzası"), x + 134, gy + 5, 56, small);
    QStringList duties = {QStringLiteral("Kadastro Teknisyeni"), QStringLiteral("Kadastro Teknisyeni"),
                          QStringLiteral("Muhtar"), QStringLiteral("Bilirkişi"), QStringLiteral("Bilirkişi"),
                          QStringLiteral("Bilirkişi")};
    // Names pair with duties by index; names.value(r) gives an empty name wherever the list is
    // shorter than duties.
    QStringList names = d.officials;
    if (forest) {
        duties << QStringLiteral("Orman Yük.Müh./Müh.") << QStringLiteral("Ziraat Yük.Müh./Müh.");
        names << d.constants.value(QStringLiteral("ORMAN_MUH")).toString()
              << d.constants.value(QStringLiteral("ZIRAAT_MUH")).toString();
    }
    for (int r = 0; r < duties.size(); ++r) {
        label(duties[r], x, gy + 10 + r * 5, 50, normal);
        label(names.value(r), x + 52, gy + 10 + r * 5, 80, normal);
    }
    // The witness heading follows the duty rows: 6 duties put it at gy + 42, and the 8 forest
    // duties at gy + 52.
    const double wy = gy + 12 + duties.size() * 5;
    label(QStringLiteral("Beyanda Bulunan İlgililer ve Tanıklar"), x, wy, 190, bold, HAlign::Center);
    auto witnesses = std::make_shared<const QList<Row>>(d.witnesses);
    for (int r = 0; r < kWitnessesPerPage; ++r)
        sliceLabel(b, page, witnesses, kWitnessesPerPage, r, [](const Row& row) { return text(row, "BEYAN"); },
                   QRectF(x, wy + 5 + r * 5, 190, 5), normal);
    // The control block is a fixed 27 below the witness heading, whatever kWitnessesPerPage is.
    // The witness slots that start at wy + 5 must fit inside that space.
    const double ky = wy + 27;
    label(QStringLiteral("Tutanak tümü ile tarafımdan kontrol edilmiştir.         /      /20      "), x, ky, 190, normal);
    label(QStringLiteral("Kontrol Memuru"), x + 120, ky + 6, 70, bold, HAlign::Center);
    label(QStringLiteral("Adı, Soyadı, İmzası"), x + 120, ky + 11, 70, small, HAlign::Center);
    label(d.constants.value(QStringLiteral("TASKONTMEM")).toString(), x + 120, ky + 16, 70, normal, HAlign::Center);
    b.addLine(QPointF(kHalf + 6, 0), QPointF(kHalf + 6, kHeight), 0.3);
}

// The back texts of the paged layouts: each page row's text, broken further where it does not
// fit its box; an annex row prints its page text ("EK-1", "EK-2", …) where the text would stand.
QStringList pagedTexts(const MinutesPrintData& d, double textSize)
{
    // Each page row adds one entry per box its EDNMEMO needs in the back font, at the back box
    // size. A row whose split is empty still adds one empty entry, so every page row keeps its own
    // sheet. For example, rows needing 2, 0 and 1 boxes give four entries, the third being empty.
    QStringList out;
    for (const Row& row : d.pages) {
        const QString t = row.value(QStringLiteral("EDNMEMO")).toString();
        const QStringList boxes = splitToBoxes(t, textFont(textSize), kHalf, kTextHeight);
        if (boxes.isEmpty())
            out << QString();
        else
            out << boxes;
    }
    return out;
}

enum class Side { Front, Back };

// One sheet per page row, more where the lists or a long page text need them; a parcel without
// saved text prints the text started from its template.
std::unique_ptr<Report> buildPaged(ReportEnv& env, Side side, bool forceForest)
{
    const QVariant id = parcelIdOption(env);
    auto data = std::make_shared<MinutesPrintData>(loadMinutesData(env.connection, id));
    const Options o = optionsOf(env);
    // This has to run before pagedTexts below. It fills a parcel without saved text from its
    // template, so the text is there when it is split.
    startUnsavedText(env.connection, *data, o.tcKimlik, o.officials);
    // Only the back changes for forest parcels; the front layout is the same for both.
    const bool forest = side == Side::Back && (forceForest || data->forest());
    const QString name = side == Side::Front ? frontLayoutName() : forest ? forestBackLayoutName() : backLayoutName();
    auto report = std::make_unique<Report>(name);
    setupA3(*report);
    constexpr double pagedFont = 10;
    auto texts = std::make_shared<const QStringList>(pagedTexts(*data, pagedFont));
    const bool usersPrinted = forest || data->usersAsOwners();
    // The sheet count is the larger of the text entries and the sheets the lists need. For
    // example, 3 text boxes and lists needing 2 sheets give 3 sheets. false means the declarations
    // are not counted as tax rows, matching the boxWords rules that the front uses here.
    const int sheets = std::max<int>(int(texts->size()), listSheets(*data, usersPrinted, false));
    report->main.pipeline = sheetPipeline(*report, env.connection, QStringLiteral("RlTutanak"), sheets);
    auto page = std::make_shared<PageIndex>();
    Band& band = report->main.setDetail(kHeight);
    // ctx.rowNumber counts from 1, so subtracting 1 gives the 0-based sheet index. Every slice
    // label, sheet label and memo on this band reads that index.
    band.beforePrint = [page](Band&, PrintContext& ctx) { page->value = ctx.rowNumber - 1; };
    if (side == Side::Front)
        addFront(band, *data, o, page, {boxWords(o.senet, int(data->titles.size()), int(data->taxes.size()))});
    else
        addBack(band, *data, o, page, texts, pagedFont, forest);
    return report;
}

// Front, then on the reverse the back; long-edge duplex. The duplex back prints the whole text
// in the chosen size, the forest duplex the page texts; either breaks over as many sheets as it
// needs, each front followed by its own back.
std::unique_ptr<Report> buildDuplex(ReportEnv& env, bool forceForest)
{
    const QVariant id = parcelIdOption(env);
    auto data = std::make_shared<MinutesPrintData>(loadMinutesData(env.connection, id));
    const Options o = optionsOf(env);
    startUnsavedText(env.connection, *data, o.tcKimlik, o.officials);
    const bool forest = forceForest || data->forest();
    auto report = std::make_unique<Report>(forest ? forestDuplexLayoutName() : duplexLayoutName());
    setupA3(*report);
    // Long-edge duplex puts each back on the reverse of its front.
    report->page.duplex = Duplex::LongEdge;
    FrontRules rules;
    rules.rateAsWritten = true;
    // The forest words depend on TESPIT and the counts of titles, taxes and declarations. Other
    // parcels use the same boxWords rules as the paged front.
    rules.words = forest ? forestWords(data->parcel.value(QStringLiteral("TESPIT")).toInt(), int(data->titles.size()),
                                       int(data->taxes.size()), int(data->declarations.size()))
                         : boxWords(o.senet, int(data->titles.size()), int(data->taxes.size()));
    // The split size o.backFont must match the memo font passed to addBack at 440, or the boxes
    // will not fit what prints. Non-forest parcels split the whole text; forest parcels split each
    // page text.
    auto texts = std::make_shared<const QStringList>(
        forest ? pagedTexts(*data, o.backFont) : splitToBoxes(data->wholeText(), textFont(o.backFont), kHalf, kTextHeight));
    const bool usersPrinted = forest || data->usersAsOwners();
    // The max includes 1, so a parcel with no text and empty lists still prints one sheet. The
    // declarations are counted when they fill the tax rows.
    const int sheets = std::max({1, int(texts->size()), listSheets(*data, usersPrinted, rules.words.declarationsAsTaxes)});
    report->main.pipeline = sheetPipeline(*report, env.connection, QStringLiteral("PlSheet"), sheets);
    auto page = std::make_shared<PageIndex>();
    Band& front = report->main.setDetail(kHeight);
    front.beforePrint = [page](Band&, PrintContext& ctx) { page->value = ctx.rowNumber - 1; };
    addFront(front, *data, o, page, rules);
    // This single-row query drives a detail section that prints once after each front sheet. The
    // back band has no beforePrint of its own; it reads the page index the front band set for the
    // same sheet.
    Pipeline* one = report->addPipeline(
        std::make_unique<QueryPipeline>(QStringLiteral("PlArka"), env.connection, QStringLiteral("SELECT 1 AS X")));
    Band& back = report->main.addDetailSection(one).setDetail(kHeight);
    addBack(back, *data, o, page, texts, o.backFont, forest);
    return report;
}

} // namespace

// There are five layouts. The forest back and forest duplex are built with forest forced on, and
// the others decide through data->forest(). The paged and duplex builders each load their own data
// and options from env.
void registerMinutesLayouts(ReportRegistry& registry)
{
    registry.add(frontLayoutName(), QStringLiteral("Kadastro tutanağı ön yüz"),
                 [](ReportEnv& env) { return buildPaged(env, Side::Front, false); });
    registry.add(backLayoutName(), QStringLiteral("Kadastro tutanağı arka yüz"),
                 [](ReportEnv& env) { return buildPaged(env, Side::Back, false); });
    registry.add(duplexLayoutName(), QStringLiteral("Kadastro tutanağı dublex baskı"),
                 [](ReportEnv& env) { return buildDuplex(env, false); });
    registry.add(forestBackLayoutName(), QStringLiteral("Orman kadastro tutanağı arka yüz"),
                 [](ReportEnv& env) { return buildPaged(env, Side::Back, true); });
    registry.add(forestDuplexLayoutName(), QStringLiteral("Orman kadastro tutanağı dublex baskı"),
                 [](ReportEnv& env) { return buildDuplex(env, true); });
}

} // namespace orv::minutes::layouts
