// The printed cadastral minutes of one parcel (A3 landscape): front side "TUTANAK_ON", back side
// "TUTANAK_ARKA" (one page of each per PARSEL_TUTANAK row) and the duplex print "TUTANAK_DUBLEX"
// (front and back of the parcel, long-edge duplex, the whole text on the back).
//
// Options: PARCEL=<PARSEL.ID> or ADA=<block>, PARSEL=<parcel>; SENET=1 ("Senetsiz/Bulunamadı Ekle"),
// TCKIMLIK=1, KONTROL=<control statement text>, ELK=1, PARABIRIMI=<TL|YTL>, FONT=<7..14> (duplex
// text size), ELYAZI=1 (the handwritten statement; otherwise taken from AppState::elYazi).
//
// The parcel's lists are read once when the layout is built (one layout serves one parcel); each
// page prints its own slice of the users and rights lists, so the annex pages ("EK-n" rows) carry
// what did not fit on the pages before them, each row once.
#include "db/Connection.h"
#include "db/Statement.h"
#include "minutes/MinutesStore.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"
#include "reports/ReportRegistry.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace orv::minutes::layouts {
namespace {

using namespace orv::reports;
using Row = QVariantMap;

constexpr double kWidth = 392;  // 420 mm less 14 mm each side
constexpr double kHeight = 269.5; // 297 mm less 13 mm top and 14 mm bottom, less a safety margin
constexpr double kHalf = 190;   // width of one half of the sheet
constexpr double kRight = 202;  // left edge of the right half
constexpr int kUsersOnPage = kUsersPerPage;
constexpr int kRightsOnPage = kRightsPerPage;

QList<Row> rows(db::Connection& c, const QString& sql, const QVariantList& params)
{
    QList<Row> out;
    c.forEach(sql, params, [&](db::Statement& st) {
        Row r;
        for (int i = 0; i < st.columnCount(); ++i)
            r.insert(st.columnName(i).toUpper(), st.value(i));
        out.append(r);
    });
    return out;
}

QString text(const Row& r, const char* field, const QString& format = {}, bool blankZero = false)
{
    return formatValue(r.value(QString::fromLatin1(field)), format, blankZero);
}

bool isSet(const QVariant& v)
{
    return !v.isNull() && v.toString() != QLatin1String("0") && v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

FontSpec font(double size, bool bold = false)
{
    FontSpec f;
    f.sizePt = size;
    f.bold = bold;
    return f;
}

} // namespace

MinutesPrintData loadMinutesData(db::Connection& c, const QVariant& parcelId)
{
    MinutesPrintData d;
    const QList<Row> parcel =
        rows(c,
             QStringLiteral("SELECT p.*, n.ADI AS NITELIKAD, s.ADI AS SOKAKAD FROM PARSEL p "
                            "LEFT JOIN KOD_NITELIK n ON n.ID = p.NITELIK LEFT JOIN SOKAK_MEVKI s ON s.ID = p.SOKAK_MEVKI "
                            "WHERE p.ID = ?"),
             {parcelId});
    if (parcel.isEmpty())
        throw std::runtime_error("Parsel bulunamadı.");
    d.parcel = parcel.first();
    const QList<Row> area = rows(c, QStringLiteral("SELECT IL, ILCE, MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1"), {});
    if (!area.isEmpty())
        d.area = area.first();
    auto detail = [&](const char* sql) { return rows(c, QString::fromLatin1(sql), {parcelId}); };
    d.titles = detail("SELECT * FROM TAPULU WHERE PARSEL_ID = ? ORDER BY ID");
    d.taxes = detail("SELECT * FROM VERGILI WHERE PARSEL_ID = ? ORDER BY ID");
    d.documents = detail("SELECT * FROM EK_BELGELER WHERE PARSEL_ID = ? ORDER BY ID");
    d.rights = detail("SELECT * FROM HAKLAR WHERE PARSEL_ID = ? ORDER BY ID");
    d.pledges = detail("SELECT r.*, TRIM(COALESCE(k.AD, '') || ' ' || COALESCE(k.SOYAD, '')) AS KISI FROM REHINLER r "
                       "LEFT JOIN KISI k ON k.KISI_ID = r.KISI_ID WHERE r.PARSEL_ID = ? ORDER BY r.ID");
    d.objections = detail("SELECT i.*, k.AD || ' ' || k.SOYAD AS AD, k.BABAAD AS BABAADI FROM ITIRAZ i "
                          "LEFT JOIN KISI k ON k.KISI_ID = i.KISI_ID WHERE i.PARSEL_ID = ? ORDER BY i.ID");
    d.users = detail("SELECT MALIK.ID AS ID, KISI.AD || ' ' || KISI.SOYAD AS ADSOYAD, KISI.BABAAD AS BABAAD, "
                     "KOD_PAY.ADI AS ADI, KISI.UYRUK AS UYRUK, KISI.NUF_KAY_YER AS NUF_KAY_YER, KISI.CILT AS CILT, "
                     "KISI.SAYFA AS SAYFA, KISI.DOGUM_TRH AS DOGUM_TRH, KISI.ADRES AS ADRES, "
                     "KISI.TC_KIMLIK_NO AS TC_KIMLIK_NO FROM MALIK JOIN KISI ON KISI.KISI_ID = MALIK.KISI_ID "
                     "LEFT JOIN KOD_PAY ON KOD_PAY.ID = MALIK.PAY WHERE MALIK.PARSEL_ID = ? ORDER BY MALIK.ID");
    d.witnesses = detail("SELECT BEYAN FROM TANIKLAR WHERE PARSEL_ID = ? ORDER BY ID");
    d.pages = detail("SELECT EDINIM, EDNMEMO FROM PARSEL_TUTANAK WHERE PARSEL_ID = ? ORDER BY rowid");
    for (const char* column : {"KAD_TEK1", "KAD_TEK2", "MUHTAR", "BKISI1", "BKISI2", "BKISI3"}) {
        const QList<Row> name = rows(c, QStringLiteral("SELECT TRIM(COALESCE(AD, '') || ' ' || COALESCE(SOYAD, '')) AS N "
                                                       "FROM KISI WHERE KISI_ID = ?"),
                                     {d.parcel.value(QString::fromLatin1(column))});
        d.officials << (name.isEmpty() ? QString() : name.first().value(QStringLiteral("N")).toString());
    }
    return d;
}

QImage handwrittenStatement()
{
    // A clean rendering of the statement the officer writes by hand, drawn here in an italic hand.
    QImage img(1497, 255, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setItalic(true);
    f.setPixelSize(44);
    p.setFont(f);
    p.setPen(QColor(20, 30, 110));
    p.drawText(QRect(20, 20, 1457, 215), Qt::AlignCenter | Qt::TextWordWrap, statementText());
    return img;
}

namespace {

struct Options {
    bool senet = false;
    bool tcKimlik = false;
    bool elYazi = false;
    bool elk = false;
    bool binde = false;
    QString kontrol;
    QString currency = QStringLiteral("TL");
    double backFont = 9;
};

Options optionsOf(const ReportEnv& env)
{
    Options o;
    auto flag = [&](const char* key) { return env.option(QString::fromLatin1(key)) == QLatin1String("1"); };
    o.senet = flag("SENET");
    o.tcKimlik = flag("TCKIMLIK");
    o.elk = flag("ELK");
    o.binde = flag("BINDE");
    o.elYazi = flag("ELYAZI") || (env.app && env.app->state.elYazi);
    o.kontrol = env.option(QStringLiteral("KONTROL"));
    o.currency = env.option(QStringLiteral("PARABIRIMI"), QStringLiteral("TL"));
    const int size = env.option(QStringLiteral("FONT"), QStringLiteral("9")).toInt();
    o.backFont = size >= 7 && size <= 14 ? size : 9;
    return o;
}

// The three finality notes of the minutes, each over a "Kadastro Müdürü" signature.
QStringList finalityNotes()
{
    return {
        QStringLiteral("Kadastrodan önce davalı olduğun-\ndan   3402   sayılı   Kanunun   5 inci   madde-\n"
                       "si  uyarınca kadastro  mahkemesine gönderil-\nmiştir.  ...../...../......"),
        QStringLiteral("3402 sayılı kanunun 10 uncu mad-\ndesinin  4. fıkrası  uyarınca  kadastro  mahke-\n"
                       "mesine devredilmiştir.  ...../...../....."),
        QStringLiteral("3402 sayılı kanunun 11 inci maddesine \ngöre ....../...../.....  ila  ....../....../......  tarihleri ara-\n"
                       "sında  yapılan  30  günlük  ilan  süresi  içinde  ka-\ndastro mahkemesine dava\n"
                       "açılmadığından kesinleşmiştir.\naçıldığından kesinleşmemiştir.\n...../...../......")};
}

// The index of the page being printed among the parcel's pages.
struct PageIndex {
    int value = 0;
};

// A label whose text is the column of the n-th row of a list on the current page (slice of
// perPage rows); empty past the list's end.
void sliceLabel(Band& band, std::shared_ptr<PageIndex> page, std::shared_ptr<const QList<Row>> list, int perPage,
                int n, std::function<QString(const Row&)> value, QRectF rect, const FontSpec& f,
                HAlign align = HAlign::Left)
{
    Item& item = band.addLabel(QString(), rect, f, align);
    item.beforePrint = [=](Item& it, PrintContext&) {
        const int index = page->value * perPage + n;
        it.text = index < list->size() ? value(list->at(index)) : QString();
    };
}

void addFront(Band& b, const MinutesPrintData& d, const Options& o, std::shared_ptr<PageIndex> page)
{
    const Row& p = d.parcel;
    const bool zeroArea = p.value(QStringLiteral("YUZOLCUM")).toDouble() == 0;
    const FontSpec small = font(7), normal = font(9), bold = font(9, true);
    auto label = [&](const QString& t, double x, double y, double w, const FontSpec& f = font(9), HAlign a = HAlign::Left) {
        return &b.addLabel(t, QRectF(x, y, w, 5), f, a);
    };
    // Heading and location.
    label(QStringLiteral("TKGM"), 0, 0, 30, font(12, true));
    label(QStringLiteral("KADASTRO TUTANAĞI"), 0, 0, kHalf, font(14, true), HAlign::Center);
    b.addLine(QPointF(0, 8), QPointF(kHalf, 8), 0.4);
    const QStringList loc = {QStringLiteral("İli"), QStringLiteral("İlçesi"), QStringLiteral("Mah./Köyü."),
                             QStringLiteral("Mevki/Sokağı.")};
    const QStringList locValues = {text(d.area, "IL"), text(d.area, "ILCE"), text(d.area, "MAH_KOY"),
                                   text(p, "SOKAKAD")};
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
    const QString feeHeading = o.currency == QLatin1String("TL") ? QStringLiteral("Harca Esas Değer (TL)")
                                                                 : QStringLiteral("Harca Esas Değer (YTL)");
    label(feeHeading, 0, 34, 40, small);
    label(QStringLiteral("Yüzölçümü"), 42, 34, 50, small, HAlign::Center);
    label(QStringLiteral("ha"), 42, 38, 14, small, HAlign::Center);
    label(QStringLiteral("m"), 60, 38, 12, small, HAlign::Center);
    Item* sup = label(QStringLiteral("2"), 65, 37, 4, small);
    sup->superscript = true;
    label(QStringLiteral("dm"), 76, 38, 12, small, HAlign::Center);
    Item* sup2 = label(QStringLiteral("2"), 82, 37, 4, small);
    sup2->superscript = true;
    label(QStringLiteral("Kadastro Harcı"), 95, 34, 50, small, HAlign::Center);
    label(QStringLiteral("Oranı %"), 95, 38, 22, small, HAlign::Center);
    if (o.binde)
        label(QStringLiteral("o"), 113, 40, 3, font(5));
    label(QStringLiteral("Tutarı (TL)"), 120, 38, 25, small, HAlign::Center);
    label(QStringLiteral("Niteliği"), 147, 34, 43, small);
    if (!zeroArea) {
        label(text(p, "HARCA_ESAS_DEGER", QStringLiteral("#.00"), true), 0, 43, 40, bold);
        label(text(p, "Ha"), 42, 43, 14, bold, HAlign::Center);
        label(text(p, "m"), 58, 43, 14, bold, HAlign::Center);
        label(text(p, "dm"), 74, 43, 14, bold, HAlign::Center);
        label(text(p, "HARC_ORANI", QStringLiteral("#.00"), true), 95, 43, 22, bold, HAlign::Center);
        const QString amount = isSet(p.value(QStringLiteral("MUAF"))) ? QStringLiteral("MUAF")
                                                                      : text(p, "TUTAR", QStringLiteral("#.00"), true);
        label(amount, 120, 43, 25, bold, HAlign::Center);
    }
    label(text(p, "NITELIKAD"), 147, 43, 43, bold);
    b.addLine(QPointF(0, 50), QPointF(kHalf, 50));

    // The documents the determination rests on: title records and tax records.
    label(QStringLiteral("Tespit Dayanağı Belgeler"), 0, 52, kHalf, bold, HAlign::Center);
    label(QStringLiteral("Tapu Kaydının"), 0, 57, 120, small);
    const QStringList tHead = {QStringLiteral("Tarih"), QStringLiteral("Sıra"), QStringLiteral("Zabıt Defterindeki Cilt"),
                               QStringLiteral("Sahife"), QStringLiteral("Çalışma Def. Cilt"), QStringLiteral("Sahife"),
                               QStringLiteral("Yüzölçümü")};
    const double tx[] = {0, 22, 34, 58, 70, 92, 104};
    const double tw[] = {22, 12, 24, 12, 22, 12, 18};
    for (int i = 0; i < 7; ++i)
        label(tHead[i], tx[i], 61, tw[i], font(6));
    const char* tFields[] = {"TARIH", "SIRA", "ZABIT_CILT", "ZABIT_SAHIFE", "CALISMA_CILT", "CALISMA_SAHIFE", "KAYITMIKTARI"};
    for (int r = 0; r < 4 && r < d.titles.size(); ++r)
        for (int i = 0; i < 7; ++i)
            label(text(d.titles[r], tFields[i]), tx[i], 66 + r * 5, tw[i], normal);
    if (o.senet && d.titles.isEmpty())
        label(QStringLiteral("Senetsiz"), 0, 66, 120, bold, HAlign::Center);
    label(QStringLiteral("Kanuna Göre Değerlendirilecek Vergi Kaydı*"), 124, 57, 66, small);
    const QStringList vHead = {QStringLiteral("No."), QStringLiteral("Mevki"), QStringLiteral("Yılı"),
                               QStringLiteral("Yüzölçümü")};
    const double vx[] = {124, 138, 160, 172};
    const double vw[] = {14, 22, 12, 18};
    for (int i = 0; i < 4; ++i)
        label(vHead[i], vx[i], 61, vw[i], font(6));
    const char* vFields[] = {"TAHRIR_SIRA_NO", "MEVKI", "YILI", "YUZOLCUM"};
    for (int r = 0; r < 4 && r < d.taxes.size(); ++r)
        for (int i = 0; i < 4; ++i)
            label(text(d.taxes[r], vFields[i]), vx[i], 66 + r * 5, vw[i], normal);
    if (o.senet && d.taxes.isEmpty())
        label(QStringLiteral("Bulunamadı"), 124, 66, 66, bold, HAlign::Center);
    label(QStringLiteral("Kd.1 * Kanuna göre değerlendirilecek beyannamelerde bu sütuna yazılacaktır."), 0, 87, 150, font(6));
    label(QStringLiteral("Ambar Stok No: 171"), 150, 87, 40, font(6), HAlign::Right);
    b.addLine(QPointF(0, 92), QPointF(kHalf, 92));

    // Attached documents, numbered 1 to 5.
    label(QStringLiteral("Tutanağa Eklenen Belgelerin"), 0, 94, kHalf, bold, HAlign::Center);
    const QStringList eHead = {QStringLiteral("Çeşidi"), QStringLiteral("Tarihi"), QStringLiteral("Sayısı"),
                               QStringLiteral("Ek Ad.")};
    const double ex[] = {8, 100, 135, 170};
    const double ew[] = {90, 33, 33, 20};
    for (int i = 0; i < 4; ++i)
        label(eHead[i], ex[i], 99, ew[i], small);
    const char* eFields[] = {"CESIT", "TARIH", "SAYISI", "EK_ADEDI"};
    for (int r = 0; r < 5; ++r) {
        label(QString::number(r + 1) + QLatin1Char('.'), 0, 104 + r * 5, 8, small);
        if (r < d.documents.size())
            for (int i = 0; i < 4; ++i)
                label(text(d.documents[r], eFields[i]), ex[i], 104 + r * 5, ew[i], normal);
    }
    b.addLine(QPointF(0, 130), QPointF(kHalf, 130));

    // Rights: five rows a page, later rows on the annex pages.
    label(QStringLiteral("Mülkiyetin Gayri Ayni ve Şahsi Hakları"), 0, 132, kHalf, bold, HAlign::Center);
    label(QStringLiteral("Şerhler"), 0, 137, 62, small);
    label(QStringLiteral("İ. Hakları ve G. Mükellefiyetleri "), 64, 137, 62, small);
    label(QStringLiteral("Beyanlar"), 128, 137, 62, small);
    auto rights = std::make_shared<const QList<Row>>(d.rights);
    const char* hFields[] = {"SERH", "HAKLAR", "BEYANLAR"};
    for (int r = 0; r < kRightsOnPage; ++r)
        for (int i = 0; i < 3; ++i) {
            const QString field = QString::fromLatin1(hFields[i]);
            sliceLabel(b, page, rights, kRightsOnPage, r,
                       [field](const Row& row) { return formatValue(row.value(field)); },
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
    const char* rFields[] = {"HARF", "KISI", "REHIN_MAH", "BORC", "FAIZ", "DERECE", "MUDDET", "KAYIT_TRH", "KAYIT_NO", "DUSUNCELER"};
    for (int r = 0; r < 3 && r < d.pledges.size(); ++r)
        for (int i = 0; i < 10; ++i)
            label(text(d.pledges[r], rFields[i], i == 3 ? QStringLiteral("#,##0.00") : QString()), rx[i], 180 + r * 5,
                  rw[i], small);
    b.addLine(QPointF(0, 196), QPointF(kHalf, 196));

    // Objections.
    label(QStringLiteral("Sınırlandırma ve Tespite İtiraz Edenin"), 0, 198, kHalf, bold, HAlign::Center);
    const QStringList iHead = {QStringLiteral("Adı, Soyadı"), QStringLiteral("Baba Adı"), QStringLiteral("İtirazın Özeti"),
                               QStringLiteral("İbraz Edilen Belgenin Niteliği"), QStringLiteral("Tarihi")};
    const double ix[] = {0, 40, 65, 130, 170};
    const double iw[] = {40, 25, 65, 40, 20};
    for (int i = 0; i < 5; ++i)
        label(iHead[i], ix[i], 203, iw[i], small);
    const char* iFields[] = {"AD", "BABAADI", "ITIRAZ_OZET", "NITELIK", "TARIH"};
    for (int r = 0; r < 3 && r < d.objections.size(); ++r)
        for (int i = 0; i < 5; ++i)
            label(text(d.objections[r], iFields[i]), ix[i], 208 + r * 5, iw[i], small);

    // Right half: finality notes, readers and checkers, the instruction and the signatures.
    const double x = kRight;
    const QStringList notes = finalityNotes();
    for (int i = 0; i < 3; ++i) {
        const double nx = x + i * 64;
        b.addMemoText(notes[i], QRectF(nx, 0, 62, 34), font(7));
        label(QStringLiteral("Kadastro Müdürü"), nx, 36, 62, small, HAlign::Center);
    }
    b.addLine(QPointF(x, 48), QPointF(kWidth, 48));
    label(QStringLiteral("Okuyan ve Tescil Edenler"), x, 50, 94, bold, HAlign::Center);
    label(QStringLiteral("Tescili Kontrol Edenler"), x + 96, 50, 94, bold, HAlign::Center);
    for (int k = 0; k < 2; ++k) {
        label(QStringLiteral("Adı, Soyadı"), x + k * 96, 55, 60, small);
        label(QStringLiteral("İmzası"), x + k * 96 + 62, 55, 30, small);
        for (int r = 0; r < 3; ++r)
            b.addLine(QPointF(x + k * 96, 66 + r * 8), QPointF(x + k * 96 + 92, 66 + r * 8), 0.1);
    }
    b.addLine(QPointF(x, 92), QPointF(kWidth, 92));
    b.addMemoText(QStringLiteral("* \"%1\"\n    İbaresi elle yazılarak imzalanacaktır.").arg(statementText()),
                  QRectF(x, 95, 190, 10), small);
    for (int r = 0; r < 3; ++r)
        label(QStringLiteral("....................................................................................."
                             "..............................................."),
              x, 106 + r * 6, 190, small);
    label(QStringLiteral("Kadastro Müdürü"), x, 130, 94, bold, HAlign::Center);
    label(QStringLiteral("Kadastro Üyesi"), x + 96, 130, 94, bold, HAlign::Center);
    label(QStringLiteral("         /        / 20"), x, 150, 94, normal, HAlign::Center);
    label(QStringLiteral("         /        / 20"), x + 96, 150, 94, normal, HAlign::Center);
    if (!o.kontrol.isEmpty()) {
        FontSpec big = font(18, true);
        b.addLabel(o.kontrol, QRectF(x, 160, 190, 10), big, HAlign::Center);
    }
    if (o.elYazi)
        b.addPicture(handwrittenStatement(), QRectF(x + 10, 172, 170, 29));
    if (o.elk)
        label(QStringLiteral("ELEKTRONİK ORTAMDA HAZIRLANMIŞTIR"), x, 205, 190, bold, HAlign::Center);
    b.addLine(QPointF(kHalf + 6, 0), QPointF(kHalf + 6, kHeight), 0.3);
}

// The back side: the acquisition text (a page's slice, or the whole text on the duplex), the
// ownership block and the officials.
void addBack(Band& b, const MinutesPrintData& d, const Options& o, std::shared_ptr<PageIndex> page,
             const std::function<QString()>& textOfPage, double textFont)
{
    const Row& p = d.parcel;
    const FontSpec small = font(7), normal = font(8), bold = font(9, true);
    auto label = [&](const QString& t, double x, double y, double w, const FontSpec& f = font(9), HAlign a = HAlign::Left) {
        return &b.addLabel(t, QRectF(x, y, w, 5), f, a);
    };
    b.addLabel(QStringLiteral("Edinme Sebebi"), QRectF(0, 0, kHalf, 6), font(12, true), HAlign::Center);
    FontSpec arial = font(textFont);
    Item& memo = b.addMemoText(QString(), QRectF(0, 8, kHalf, kHeight - 10), arial);
    memo.keepTogether = true;
    memo.beforePrint = [textOfPage](Item& it, PrintContext&) { it.text = textOfPage(); };

    const double x = kRight;
    label(QStringLiteral("Mülkiyet"), x, 0, 190, font(12, true), HAlign::Center);
    QStringList head = {QStringLiteral("Adı, Soyadı"), QStringLiteral("Baba Adı"), QStringLiteral("Payı"),
                        QStringLiteral("Adres"), QStringLiteral("Uyruk"), QStringLiteral("Nüf.Kay.Ol.Yer"),
                        QStringLiteral("Cilt"), QStringLiteral("Sahife"), QStringLiteral("Doğ.Tarihi")};
    QList<double> cx = {0, 36, 54, 66, 98, 110, 134, 144, 156};
    QList<double> cw = {36, 18, 12, 32, 12, 24, 10, 12, 16};
    QStringList fields = {QStringLiteral("ADSOYAD"), QStringLiteral("BABAAD"), QStringLiteral("ADI"),
                          QStringLiteral("ADRES"), QStringLiteral("UYRUK"), QStringLiteral("NUF_KAY_YER"),
                          QStringLiteral("CILT"), QStringLiteral("SAYFA"), QStringLiteral("DOGUM_TRH")};
    if (o.tcKimlik) {
        head << QStringLiteral("TC Kimlik No");
        cx << 172;
        cw << 18;
        fields << QStringLiteral("TC_KIMLIK_NO");
    }
    label(QStringLiteral("Nüfus Kaydı"), x + 98, 7, 74, small, HAlign::Center);
    for (int i = 0; i < head.size(); ++i)
        label(head[i], x + cx[i], 11, cw[i], font(6));
    b.addLine(QPointF(x, 16), QPointF(kWidth, 16));
    if (isSet(p.value(QStringLiteral("INCELENECEK")))) {
        auto users = std::make_shared<const QList<Row>>(d.users);
        for (int r = 0; r < kUsersOnPage; ++r)
            for (int i = 0; i < fields.size(); ++i) {
                const QString field = fields[i];
                sliceLabel(b, page, users, kUsersOnPage, r, [field](const Row& row) { return formatValue(row.value(field)); },
                           QRectF(x + cx[i], 17 + r * 4.5, cw[i], 4.5), font(6.5));
            }
    } else {
        label(QStringLiteral("MALİYE HAZİNESİ"), x, 17, 36, normal);
        label(QStringLiteral("TAM"), x + 54, 17, 12, normal);
    }
    const double gy = 17 + kUsersOnPage * 4.5 + 3;
    b.addLine(QPointF(x, gy - 1), QPointF(kWidth, gy - 1));
    label(QStringLiteral("Görevliler"), x, gy, 190, bold, HAlign::Center);
    label(QStringLiteral("Görevi"), x, gy + 5, 50, small);
    label(QStringLiteral("Adı, Soyadı"), x + 52, gy + 5, 80, small);
    label(QStringLiteral("İmzası"), x + 134, gy + 5, 56, small);
    const QStringList duties = {QStringLiteral("Kadastro Teknisyeni"), QStringLiteral("Kadastro Teknisyeni"),
                                QStringLiteral("Muhtar"), QStringLiteral("Bilirkişi"), QStringLiteral("Bilirkişi"),
                                QStringLiteral("Bilirkişi")};
    for (int r = 0; r < duties.size(); ++r) {
        label(duties[r], x, gy + 10 + r * 5, 50, normal);
        label(d.officials.value(r), x + 52, gy + 10 + r * 5, 80, normal);
    }
    const double wy = gy + 42;
    label(QStringLiteral("Beyanda Bulunan İlgililer ve Tanıklar"), x, wy, 190, bold, HAlign::Center);
    for (int r = 0; r < 4 && r < d.witnesses.size(); ++r)
        label(text(d.witnesses[r], "BEYAN"), x, wy + 5 + r * 5, 190, normal);
    const double ky = wy + 27;
    label(QStringLiteral("Tutanak tümü ile tarafımdan kontrol edilmiştir.         /      /20      "), x, ky, 190, normal);
    label(QStringLiteral("Kontrol Memuru"), x + 120, ky + 6, 70, bold, HAlign::Center);
    label(QStringLiteral("Adı, Soyadı, İmzası"), x + 120, ky + 11, 70, small, HAlign::Center);
    b.addLine(QPointF(kHalf + 6, 0), QPointF(kHalf + 6, kHeight), 0.3);
}

void setupA3(Report& r)
{
    r.page.paper = PaperSize::A3;
    r.page.orientation = Orientation::Landscape;
    r.page.margins = Margins{14, 13, 14, 14};
}

QVariant parcelIdOption(ReportEnv& env)
{
    const QString id = env.option(QStringLiteral("PARCEL"));
    if (!id.isEmpty())
        return id.toLongLong();
    const std::optional<qint64> found = parcelIdOf(env.connection, env.option(QStringLiteral("ADA")).toInt(),
                                                   env.option(QStringLiteral("PARSEL")).toInt());
    if (!found)
        throw std::runtime_error("Parsel bulunamadı.");
    return *found;
}

// One page per PARSEL_TUTANAK row; the band fills the page so each row starts a new one.
std::unique_ptr<Report> buildPaged(ReportEnv& env, bool front)
{
    const QVariant id = parcelIdOption(env);
    auto data = std::make_shared<MinutesPrintData>(loadMinutesData(env.connection, id));
    const Options o = optionsOf(env);
    auto report = std::make_unique<Report>(front ? QStringLiteral("TUTANAK_ON") : QStringLiteral("TUTANAK_ARKA"));
    setupA3(*report);
    Pipeline* rows = report->addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("RlTutanak"), env.connection,
        QStringLiteral("SELECT EDINIM, EDNMEMO FROM PARSEL_TUTANAK WHERE PARSEL_ID = ? ORDER BY rowid"), QVariantList{id}));
    report->main.pipeline = rows;
    auto page = std::make_shared<PageIndex>();
    Band& band = report->main.setDetail(kHeight);
    band.beforePrint = [page](Band&, PrintContext& ctx) { page->value = ctx.rowNumber - 1; };
    if (front) {
        addFront(band, *data, o, page);
    } else {
        addBack(band, *data, o, page, [rows] {
            const QString t = rows->value(QStringLiteral("EDNMEMO")).toString();
            // An annex page carries the lists only; its marker is not minutes text.
            return t.startsWith(QLatin1String("EK-")) ? QString() : t;
        }, 10);
    }
    return report;
}

// Front, then on the reverse the back with the whole text; long-edge duplex in two passes.
std::unique_ptr<Report> buildDuplex(ReportEnv& env)
{
    const QVariant id = parcelIdOption(env);
    auto data = std::make_shared<MinutesPrintData>(loadMinutesData(env.connection, id));
    const Options o = optionsOf(env);
    auto report = std::make_unique<Report>(QStringLiteral("TUTANAK_DUBLEX"));
    setupA3(*report);
    report->page.duplex = Duplex::LongEdge;
    // One sheet per page the lists need: the text's pages plus the annexes.
    const int sheets = std::max<int>(1, int(data->pages.size()));
    QStringList sheetRows;
    for (int i = 0; i < sheets; ++i)
        sheetRows << QStringLiteral("SELECT %1 AS SHEET").arg(i);
    Pipeline* pl = report->addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("PlSheet"), env.connection, sheetRows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1")));
    report->main.pipeline = pl;
    auto page = std::make_shared<PageIndex>();
    Band& front = report->main.setDetail(kHeight);
    front.beforePrint = [page](Band&, PrintContext& ctx) { page->value = ctx.rowNumber - 1; };
    addFront(front, *data, o, page);
    Pipeline* one = report->addPipeline(
        std::make_unique<QueryPipeline>(QStringLiteral("PlArka"), env.connection, QStringLiteral("SELECT 1 AS X")));
    DataSection& back = report->main.addDetailSection(one);
    Band& backBand = back.setDetail(kHeight);
    const QString whole = data->pages.isEmpty() ? QString() : data->pages.first().value(QStringLiteral("EDINIM")).toString();
    addBack(backBand, *data, o, page, [page, whole] { return page->value == 0 ? whole : QString(); }, o.backFont);
    return report;
}

// ---- Commission minutes (A4 portrait) ----

constexpr double kA4Height = 269.5; // 297 mm less 13 mm top and 14 mm bottom

struct CommissionOptions {
    bool present = false; // KOMISYONHAZIRBULUNAN: headman and experts under "Hazır Bulunanlar"
    double textFont = 10; // KOMISYONFONT
    QString currency = QStringLiteral("TL");
};

CommissionOptions commissionOptionsOf(const ReportEnv& env)
{
    CommissionOptions o;
    o.present = env.option(QStringLiteral("KOMISYONHAZIRBULUNAN")) == QLatin1String("1");
    const int size = env.option(QStringLiteral("KOMISYONFONT"), QStringLiteral("10")).toInt();
    o.textFont = size >= 6 && size <= 16 ? size : 10;
    o.currency = env.option(QStringLiteral("PARABIRIMI"), QStringLiteral("TL"));
    return o;
}

void addCommissionFront(Band& b, const MinutesPrintData& d, const CommissionOptions& o, double w,
                        const std::function<QString()>& textOfPage)
{
    const Row& p = d.parcel;
    const bool zeroArea = p.value(QStringLiteral("YUZOLCUM")).toDouble() == 0;
    const FontSpec small = font(7), bold = font(9, true);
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
    const QStringList regValues = {text(p, "SAYFA", {}, true), text(p, "ADA"), text(p, "PARSEL"), text(p, "PAFTA")};
    for (int i = 0; i < 4; ++i) {
        label(loc[i], i * q, 10, q - 1, small);
        label(locValues[i], i * q, 14, q - 1, bold);
        label(reg[i], i * q, 21, q - 1, small);
        label(regValues[i], i * q, 25, q - 1, bold);
    }
    b.addLine(QPointF(0, 31), QPointF(w, 31));
    label(o.currency == QLatin1String("TL") ? QStringLiteral("Harca Esas Değer (TL)") : QStringLiteral("Harca Esas Değer (YTL)"),
          0, 33, 38, small);
    label(QStringLiteral("Yüzölçümü"), 40, 33, 42, small, HAlign::Center);
    label(QStringLiteral("H."), 40, 37, 12, small, HAlign::Center);
    label(QStringLiteral("M"), 54, 37, 12, small, HAlign::Center);
    label(QStringLiteral("Dm"), 68, 37, 12, small, HAlign::Center);
    label(QStringLiteral("Kadastro Harcı"), 84, 33, 40, small, HAlign::Center);
    label(QStringLiteral("Niteliği"), 126, 33, w - 126, small);
    if (!zeroArea) {
        label(text(p, "HARCA_ESAS_DEGER", QStringLiteral("#.00"), true), 0, 42, 38, bold);
        label(text(p, "Ha"), 40, 42, 12, bold, HAlign::Center);
        label(text(p, "m"), 54, 42, 12, bold, HAlign::Center);
        label(text(p, "dm"), 68, 42, 12, bold, HAlign::Center);
        label(isSet(p.value(QStringLiteral("MUAF"))) ? QStringLiteral("MUAF") : text(p, "TUTAR", QStringLiteral("#.00"), true),
              84, 42, 40, bold, HAlign::Center);
    }
    label(text(p, "NITELIKAD"), 126, 42, w - 126, bold);
    b.addLine(QPointF(0, 48), QPointF(w, 48));
    label(QStringLiteral("Komisyon Tespit Gerekçesi"), 0, 50, w, font(11, true), HAlign::Center);
    FontSpec courier = font(o.textFont);
    courier.family = QStringLiteral("DejaVu Sans Mono");
    Item& memo = b.addMemoText(QString(), QRectF(0, 57, w, 160), courier);
    memo.beforePrint = [textOfPage](Item& it, PrintContext&) { it.text = textOfPage(); };
    b.addLine(QPointF(0, 218), QPointF(w, 218));
    label(QStringLiteral("Hazır Bulunanlar"), 0, 220, w, bold, HAlign::Center);
    if (o.present) {
        const QStringList duties = {QStringLiteral("Muhtar"), QStringLiteral("Bilirkişi"), QStringLiteral("Bilirkişi"),
                                    QStringLiteral("Bilirkişi")};
        for (int i = 0; i < 4; ++i) {
            label(duties[i], i * q, 225, q - 1, small, HAlign::Center);
            label(d.officials.value(i + 2), i * q, 229, q - 1, font(8), HAlign::Center);
        }
    }
    const double t = w / 3;
    label(QStringLiteral("Komisyon Başkanı"), 0, 240, t, bold, HAlign::Center);
    label(QStringLiteral("(Müd.-Müd. Yrd.)"), 0, 245, t, small, HAlign::Center);
    label(QStringLiteral("Kadastro Üyesi"), t, 240, t, bold, HAlign::Center);
    label(QStringLiteral("Fen K."), 2 * t, 240, t, bold, HAlign::Center);
    label(QStringLiteral("K. Müh. / Tas. K."), 2 * t, 245, t, small, HAlign::Center);
    label(QStringLiteral("Kd.2"), 0, 262, 20, small);
}

void addCommissionBack(Band& b, const MinutesPrintData& d, double w, std::shared_ptr<PageIndex> page)
{
    const Row& p = d.parcel;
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
    if (isSet(p.value(QStringLiteral("INCELENECEK")))) {
        auto users = std::make_shared<const QList<Row>>(d.users);
        for (int r = 0; r < kCommissionUsersPerPage; ++r)
            for (int i = 0; i < fields.size(); ++i) {
                const QString field = fields[i];
                sliceLabel(b, page, users, kCommissionUsersPerPage, r,
                           [field](const Row& row) { return formatValue(row.value(field)); },
                           QRectF(cx[i], 17 + r * 4.5, cw[i], 4.5), small);
            }
    } else {
        label(QStringLiteral("MALİYE HAZİNESİ"), 0, 17, 36);
        label(QStringLiteral("TAM"), 56, 17, 12);
    }
    const double y = 17 + kCommissionUsersPerPage * 4.5 + 3;
    b.addLine(QPointF(0, y - 1), QPointF(w, y - 1));
    label(QStringLiteral("Sınırlandırma ve Tespitin Sonucu"), 0, y, w, bold, HAlign::Center);
    b.addLine(QPointF(0, y + 30), QPointF(w, y + 30));
    const QStringList notes = finalityNotes();
    const double t = w / 3;
    for (int i = 0; i < 3; ++i) {
        b.addMemoText(notes[i], QRectF(i * t, y + 32, t - 2, 34), font(6.5));
        label(QStringLiteral("Kadastro Müdürü"), i * t, y + 68, t - 2, small, HAlign::Center);
    }
    const double sy = y + 78;
    label(QStringLiteral("Okuyan ve Tescil Edenler"), 0, sy, w / 2, bold, HAlign::Center);
    label(QStringLiteral("Tescili Kontrol Edenler"), w / 2, sy, w / 2, bold, HAlign::Center);
    for (int k = 0; k < 2; ++k) {
        label(QStringLiteral("Adı, Soyadı"), k * w / 2, sy + 5, 50, small);
        label(QStringLiteral("İmza"), k * w / 2 + 60, sy + 5, 30, small);
        for (int r = 0; r < 3; ++r)
            b.addLine(QPointF(k * w / 2, sy + 16 + r * 8), QPointF(k * w / 2 + w / 2 - 4, sy + 16 + r * 8), 0.1);
    }
}

QList<Row> commissionPages(db::Connection& c, const QVariant& id)
{
    return rows(c, QStringLiteral("SELECT KOMISYON FROM KOMISYON_T WHERE PARSEL_ID = ? ORDER BY rowid"), {id});
}

std::unique_ptr<Report> buildCommission(ReportEnv& env, int side) // 0 front, 1 back, 2 duplex
{
    const QVariant id = parcelIdOption(env);
    auto data = std::make_shared<MinutesPrintData>(loadMinutesData(env.connection, id));
    const CommissionOptions o = commissionOptionsOf(env);
    static const char* const names[] = {"KOMISYON_ON", "KOMISYON_ARKA", "KOMISYON_DUBLEX"};
    auto report = std::make_unique<Report>(QString::fromLatin1(names[side]));
    report->page.paper = PaperSize::A4;
    report->page.margins = side == 0 ? Margins{20, 13, 14, 14} : side == 1 ? Margins{20, 13, 10, 14} : Margins{14, 13, 14, 14};
    if (side == 2)
        report->page.duplex = Duplex::LongEdge;
    const double w = 210 - report->page.margins.left - report->page.margins.right;
    // Every KOMISYON_T row is a page; without a saved commission text the parcel prints one sheet.
    const int count = std::max<int>(1, int(commissionPages(env.connection, id).size()));
    QStringList sheetRows;
    for (int i = 0; i < count; ++i)
        sheetRows << QStringLiteral("SELECT %1 AS SHEET").arg(i);
    Pipeline* sheets = report->addPipeline(std::make_unique<QueryPipeline>(
        QStringLiteral("PLKOMTUT"), env.connection, sheetRows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1")));
    auto texts = std::make_shared<const QList<Row>>(commissionPages(env.connection, id));
    report->main.pipeline = sheets;
    auto page = std::make_shared<PageIndex>();
    auto textOfPage = [texts, page] {
        const QString t = page->value < texts->size() ? texts->at(page->value).value(QStringLiteral("KOMISYON")).toString()
                                                      : QString();
        return t.startsWith(QLatin1String("EK-")) ? QString() : t;
    };
    Band& first = report->main.setDetail(kA4Height);
    first.beforePrint = [page](Band&, PrintContext& ctx) { page->value = ctx.rowNumber - 1; };
    if (side == 1) {
        addCommissionBack(first, *data, w, page);
    } else {
        addCommissionFront(first, *data, o, w, textOfPage);
        if (side == 2) {
            Pipeline* one = report->addPipeline(
                std::make_unique<QueryPipeline>(QStringLiteral("PlKomArka"), env.connection, QStringLiteral("SELECT 1 AS X")));
            Band& back = report->main.addDetailSection(one).setDetail(kA4Height);
            addCommissionBack(back, *data, w, page);
        }
    }
    return report;
}

const ReportRegistrar commissionFrontReg(QStringLiteral("KOMISYON_ON"), QStringLiteral("Komisyon tutanağı ön yüz"),
                                         [](ReportEnv& env) { return buildCommission(env, 0); });
const ReportRegistrar commissionBackReg(QStringLiteral("KOMISYON_ARKA"), QStringLiteral("Komisyon tutanağı arka yüz"),
                                        [](ReportEnv& env) { return buildCommission(env, 1); });
const ReportRegistrar commissionDuplexReg(QStringLiteral("KOMISYON_DUBLEX"),
                                          QStringLiteral("Komisyon tutanağı dublex baskı"),
                                          [](ReportEnv& env) { return buildCommission(env, 2); });

const ReportRegistrar frontReg(QStringLiteral("TUTANAK_ON"), QStringLiteral("Kadastro tutanağı ön yüz"),
                               [](ReportEnv& env) { return buildPaged(env, true); });
const ReportRegistrar backReg(QStringLiteral("TUTANAK_ARKA"), QStringLiteral("Kadastro tutanağı arka yüz"),
                              [](ReportEnv& env) { return buildPaged(env, false); });
const ReportRegistrar duplexReg(QStringLiteral("TUTANAK_DUBLEX"), QStringLiteral("Kadastro tutanağı dublex baskı"),
                                buildDuplex);

} // namespace
} // namespace orv::minutes::layouts
