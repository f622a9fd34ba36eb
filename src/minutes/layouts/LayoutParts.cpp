/*
 * Helpers that the minutes and commission layouts call while they build a report. rows reads query
 * results into maps keyed by upper-cased column names. isSet and optionsOf turn stored or passed
 * strings into flags and bounded sizes, and parcelIdOption resolves which parcel to print.
 * setupA3, sheetPipeline, sliceLabel and sheetLabel shape pages and labels. sliceLabel reads a
 * PageIndex it shares with the caller when each label prints, and sheetLabel calls the caller's
 * function then, so the caller must set any such index to the current sheet before the labels
 * print.
 */
#include "minutes/layouts/LayoutParts.h"

#include "common/AppState.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "minutes/MinutesSettings.h"
#include "reports/Pipeline.h"

#include <stdexcept>

namespace orv::minutes::layouts::parts {

// Column names are upper-cased so layouts can look up keys such as "ADA" whatever case the query
// returns. If two columns share a name after upper-casing, the later one replaces the earlier in
// the row.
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

// False for null, an empty string, "0" and "false" in any case. Anything else counts as set, for
// example "1", "2", "E" or "True".
bool isSet(const QVariant& v)
{
    return !v.isNull() && v.toString() != QLatin1String("0") && !v.toString().isEmpty() &&
           v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

FontSpec font(double size, bool bold)
{
    FontSpec f;
    f.sizePt = size;
    f.bold = bold;
    return f;
}

// Caller keys are upper-cased, so "senet" overrides the settings' "SENET". flag is true only for
// exactly "1" after trimming, so "true" is not taken here, unlike in isSet. number falls back on a
// non-number or on a value out of range: FONT "12" gives 12, "20" gives 9 and "abc" gives 9.
Options optionsOf(const reports::ReportEnv& env)
{
    // The settings file gives every value; what the caller passes wins. A caller that read the
    // settings itself (a bulk print reads them once per command) says so with SETTINGS_GIVEN=1.
    QMap<QString, QString> all;
    // With SETTINGS_GIVEN=1 the map starts empty, so only the options in env count and every
    // missing key takes its default.
    if (env.option(QStringLiteral("SETTINGS_GIVEN")) != QLatin1String("1"))
        all = readMinutesSettings().toReportOptions();
    for (auto it = env.options.begin(); it != env.options.end(); ++it)
        all.insert(it.key().toUpper(), it.value());
    auto flag = [&](const char* key) { return all.value(QString::fromLatin1(key)).trimmed() == QLatin1String("1"); };
    auto number = [&](const char* key, int fallback, int low, int high) {
        bool ok = false;
        const int n = all.value(QString::fromLatin1(key)).trimmed().toInt(&ok);
        return ok && n >= low && n <= high ? n : fallback;
    };
    Options o;
    o.senet = flag("SENET");
    o.tcKimlik = flag("TCKIMLIK");
    o.officials = flag("GOREVLI");
    o.elk = flag("ELK");
    o.binde = flag("BINDE");
    // Handwriting is also on when the application state asks for it, even if ELYAZI is 0. env.app
    // is checked for null first.
    o.elYazi = flag("ELYAZI") || (env.app && env.app->state.elYazi);
    o.kontrol = all.value(QStringLiteral("KONTROL"));
    o.kontrolFont = all.value(QStringLiteral("KONTROL_FONT"), QStringLiteral("TR Freeport"));
    // A MinutesSettings object is used here only to turn the currency into the fee heading. "TL"
    // applies only when PARABIRIMI is absent; a present but blank value stays empty after
    // trimming.
    MinutesSettings currency;
    currency.currency = all.value(QStringLiteral("PARABIRIMI"), QStringLiteral("TL")).trimmed();
    o.feeHeading = currency.feeBaseHeading();
    o.backFont = number("FONT", 9, 7, 14);
    o.usersFont = number("MALIK", 8, 4, 30);
    o.commissionPresent = flag("KOMISYONHAZIRBULUNAN");
    o.commissionFont = number("KOMISYONFONT", 10, 4, 30);
    return o;
}

// An explicit PARCEL option wins and is converted with toLongLong, so a non-numeric value gives 0.
// Otherwise the parcel is looked up by its ADA and PARSEL numbers, and the call throws the Turkish
// "not found" message when no parcel matches.
QVariant parcelIdOption(reports::ReportEnv& env)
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

void setupA3(reports::Report& r)
{
    r.page.paper = reports::PaperSize::A3;
    r.page.orientation = reports::Orientation::Landscape;
    r.page.margins = reports::Margins{14, 13, 14, 14};
}

// The recursive query counts up from 0 while the next value stays below n, and both placeholders
// are bound to n. The anchor row 0 is always produced, so the outer SHEET < ? filter is what gives
// no rows for n <= 0. For n = 3 the pipeline yields 0, 1 and 2.
reports::Pipeline* sheetPipeline(reports::Report& r, db::Connection& c, const QString& name, int n)
{
    return r.addPipeline(std::make_unique<reports::QueryPipeline>(
        name, c,
        QStringLiteral("WITH RECURSIVE S(SHEET) AS (SELECT 0 UNION ALL SELECT SHEET + 1 FROM S WHERE SHEET + 1 < ?) "
                       "SELECT SHEET FROM S WHERE SHEET < ? ORDER BY SHEET"),
        QVariantList{n, n}));
}

// The order is fixed because the back layouts place the notes by index. The line breaks and runs
// of spaces are part of the printed layout.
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

// The label is added empty, and its text is computed on every print from the current page. The row
// index is page * perPage + n: on page 1 with 10 rows per page, slot 3 shows row 13. Past the
// list's end the slot prints empty. The lambda copies the shared pointers, so the list and the
// index outlive this call.
void sliceLabel(Band& band, std::shared_ptr<PageIndex> page, std::shared_ptr<const QList<Row>> list, int perPage,
                int n, std::function<QString(const Row&)> value, QRectF rect, const FontSpec& f, HAlign align)
{
    reports::Item& item = band.addLabel(QString(), rect, f, align);
    item.beforePrint = [=](reports::Item& it, reports::PrintContext&) {
        const int index = page->value * perPage + n;
        it.text = index < list->size() ? value(list->at(index)) : QString();
    };
}

// value is called at each print, so it can depend on state such as a shared PageIndex that changes
// between sheets.
void sheetLabel(Band& band, std::function<QString()> value, QRectF rect, const FontSpec& f, HAlign align)
{
    reports::Item& item = band.addLabel(QString(), rect, f, align);
    item.beforePrint = [value](reports::Item& it, reports::PrintContext&) { it.text = value(); };
}

} // namespace orv::minutes::layouts::parts
