// What the printed minutes read about a parcel, and the rules that decide what its sheets say.
#include "db/Connection.h"
#include "minutes/layouts/LayoutParts.h"
#include "minutes/layouts/MinutesLayouts.h"
#include "reports/TextMeasure.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orv::minutes::layouts {

using parts::Row;
using parts::rows;

// True only when the parcel's ORMAN_TUTANAGI value passes isSet. A missing column gives null,
// which reads as false.
bool MinutesPrintData::forest() const
{
    return parts::isSet(parcel.value(QStringLiteral("ORMAN_TUTANAGI")));
}

bool MinutesPrintData::usersAsOwners() const
{
    return parts::isSet(parcel.value(QStringLiteral("INCELENECEK")));
}

// Only the first page row is read; startUnsavedText stores the same whole text in every row it
// adds.
QString MinutesPrintData::wholeText() const
{
    return pages.isEmpty() ? QString() : pages.first().value(QStringLiteral("EDINIM")).toString();
}

// The parcel's lists each come from their own query, filtered by the parcel id and ordered by ID
// or rowid, so they print in insertion order. The call throws when no PARSEL row has the id.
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
    // The area is the lowest-ID YERLESIM row, whatever the parcel. An empty table leaves the map
    // empty, and the location labels then print blank.
    const QList<Row> area = rows(c, QStringLiteral("SELECT IL, ILCE, MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1"), {});
    if (!area.isEmpty())
        d.area = area.first();
    auto detail = [&](const char* sql) { return rows(c, QString::fromLatin1(sql), {parcelId}); };
    d.titles = detail("SELECT * FROM TAPULU WHERE PARSEL_ID = ? ORDER BY ID");
    d.taxes = detail("SELECT * FROM VERGILI WHERE PARSEL_ID = ? ORDER BY ID");
    // SAYSIRA joins the page and sequence numbers with a slash, so 12 and 3 give "12/3". A null
    // side becomes empty, so two nulls give "/".
    d.declarations = detail("SELECT e.*, COALESCE(CAST(e.SAHIFE AS TEXT), '') || '/' || COALESCE(CAST(e.SIRA AS TEXT), '') "
                            "AS SAYSIRA FROM EMLAK_BEYANI e WHERE e.PARSEL_ID = ? ORDER BY e.ID");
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
    const QString nameSql = QStringLiteral("SELECT TRIM(COALESCE(AD, '') || ' ' || COALESCE(SOYAD, '')) AS N "
                                           "FROM KISI WHERE KISI_ID = ?");
    auto nameOf = [&](const QVariant& id) {
        const QList<Row> name = rows(c, nameSql, {id});
        return name.isEmpty() ? QString() : name.first().value(QStringLiteral("N")).toString();
    };
    // The names are added in a fixed order: KAD_TEK1, KAD_TEK2, MUHTAR, then BKISI1 to BKISI3.
    // Index 2 is therefore the headman and 3 to 5 the experts. A null or unknown id adds an empty
    // string, so the positions never shift.
    for (const char* column : {"KAD_TEK1", "KAD_TEK2", "MUHTAR", "BKISI1", "BKISI2", "BKISI3"})
        d.officials << nameOf(d.parcel.value(QString::fromLatin1(column)));
    // The one row of the cadastre constants: persons by their names, the officials' texts as written.
    const QList<Row> constants = rows(c, QStringLiteral("SELECT * FROM KAD_SBT ORDER BY ID LIMIT 1"), {});
    // value(0) gives an empty row when KAD_SBT has no rows, and every constant then becomes an
    // empty string.
    const Row k = constants.value(0);
    const char* const persons[][2] = {
        {"MUDUR", "KAD_MUDURU"}, {"KADUYE", "KAD_UYESI"}, {"KONTROLM", "KONTROL_MUH"}, {"TASKONTMEM", "TASARRUF_KONT_MEM"}};
    for (const auto& [name, column] : persons)
        d.constants.insert(QString::fromLatin1(name), nameOf(k.value(QString::fromLatin1(column))));
    for (const char* column : {"OKUYAN1", "OKUYAN2", "OKUYAN3", "TESCIL1", "TESCIL2", "TESCIL3", "ORMAN_MUH", "ZIRAAT_MUH"})
        d.constants.insert(QString::fromLatin1(column), k.value(QString::fromLatin1(column)).toString().trimmed());
    return d;
}

// Does nothing when saved page rows exist. Otherwise it builds the text the way the window would
// and adds one row per page, each carrying the whole text in EDINIM and its own page in EDNMEMO.
// Nothing is written to the database, and a failure throws the returned message.
void startUnsavedText(db::Connection& c, MinutesPrintData& d, bool withIdentityNumber, bool officials)
{
    if (!d.pages.isEmpty())
        return;
    const QVariant id = d.parcel.value(QStringLiteral("ID"));
    ExpandOptions expandOptions;
    expandOptions.withIdentityNumber = withIdentityNumber;
    SaveOptions save;
    save.wrap = editorWrapper();
    // Signature names are gathered only when the officials option asks for them under the text.
    if (officials)
        save.names = signatureNamesOf(c, id);
    const PrintText text = minutesTextForPrint(c, id, templateFolderForProject(c.path()), expandOptions, save);
    if (!text.ok)
        throw std::runtime_error(text.message.toStdString());
    for (const QString& page : text.rows)
        d.pages.append(QVariantMap{{QStringLiteral("EDINIM"), text.whole}, {QStringLiteral("EDNMEMO"), page}});
}

// The determination code picks the words. For example, code 5 with no tax records and 2
// declarations gives "Senetsiz", no tax word, and the declarations listed as taxes. Codes 0, 1 and
// 4 give both words, and unknown codes give neither.
DeterminationWords forestWords(int tespit, int titles, int taxes, int declarations)
{
    DeterminationWords w;
    const QString senetsiz = QStringLiteral("Senetsiz"), bulunamadi = QStringLiteral("Bulunamadı");
    switch (tespit) {
    case 0:
    case 1:
    case 4:
        w.title = senetsiz;
        w.tax = bulunamadi;
        break;
    case 2:
        w.title = senetsiz;
        break;
    case 3:
        w.title = senetsiz;
        w.declarationsAsTaxes = true;
        break;
    case 5:
        w.title = senetsiz;
        if (taxes == 0) {
            w.declarationsAsTaxes = declarations > 0;
            w.tax = declarations > 0 ? QString() : bulunamadi;
        }
        break;
    default:
        break;
    }
    // Whatever the code, a record of the kind takes the word away.
    if (titles > 0)
        w.title.clear();
    // A tax word is cleared here, for example for code 1 with one tax record. declarationsAsTaxes
    // is left as the switch set it.
    if (taxes > 0 || declarations > 0)
        w.tax.clear();
    return w;
}

// declarationsAsTaxes is never set on this path.
DeterminationWords boxWords(bool senet, int titles, int taxes)
{
    DeterminationWords w;
    if (senet && titles == 0)
        w.title = QStringLiteral("Senetsiz");
    if (senet && taxes == 0)
        w.tax = QStringLiteral("Bulunamadı");
    return w;
}

// The tax count comes from the declarations when they stand in for the taxes. Users count only
// when this layout prints them, and listPagesNeeded turns the counts into sheets.
int listSheets(const MinutesPrintData& d, bool usersPrinted, bool declarationsAsTaxes)
{
    MinutesListCounts n;
    n.titles = int(d.titles.size());
    n.taxes = int(declarationsAsTaxes ? d.declarations.size() : d.taxes.size());
    n.documents = int(d.documents.size());
    n.rights = int(d.rights.size());
    n.pledges = int(d.pledges.size());
    n.objections = int(d.objections.size());
    n.users = usersPrinted ? int(d.users.size()) : 0;
    n.witnesses = int(d.witnesses.size());
    return listPagesNeeded(n);
}

// Lines are wrapped to the box width, and each box takes floor(height / line height) lines, at
// least 1. The small epsilon keeps an exact multiple from losing a line to rounding. With height
// 20 and line height 4, each box holds 5 lines, so 12 lines give boxes of 5, 5 and 2.
QStringList splitToBoxes(const QString& text, const reports::FontSpec& font, double widthMm, double heightMm)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    const std::vector<QString> lines = reports::TextMeasure::wrap(font, text, widthMm);
    const double lh = reports::TextMeasure::lineHeight(font);
    const size_t perBox = size_t(std::max(1.0, std::floor((heightMm + 1e-6) / lh)));
    for (size_t i = 0; i < lines.size(); i += perBox) {
        QStringList box;
        for (size_t j = i; j < std::min(lines.size(), i + perBox); ++j)
            box << lines[j];
        out << box.join(QLatin1Char('\n'));
    }
    return out;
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

} // namespace orv::minutes::layouts
