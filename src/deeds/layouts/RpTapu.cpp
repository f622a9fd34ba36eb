// The title deed layouts, all from one builder: A4 portrait on the pre-printed form, items at fixed
// millimetre positions from the top-left of the printable area, margins from section "STAPU" of
// the settings file (SSOL, SUST, SSAG, SALT; 25 mm each), the acquisition word from key "KADASTRO"
// of section "KUTUK". Every deed starts a new sheet; the double-sided layouts print the owners
// from the fourth on the back.
#include "deeds/TitleDeeds.h"
#include "deeds/layouts/Reports.h"

#include "common/IniFile.h"
#include "reports/Layout.h"
#include "reports/Pipeline.h"

#include <stdexcept>

namespace orv::deeds {
namespace {

using namespace orv::reports;

// Every deed item uses Arial, 10 pt, not bold, unless a size or weight is passed.
FontSpec deedFont(double size = 10, bool bold = false)
{
    FontSpec f;
    f.family = QStringLiteral("Arial");
    f.sizePt = size;
    f.bold = bold;
    return f;
}

// Every member except `ownersLeft` is a top offset in millimetres for one printed line of the
// form. `ownersLeft` is the left edge of the owners text. `line` is the shared row for sheet,
// block, parcel and area.
struct Positions {
    double il, ilce, mah, mahKoy, mevkii, line, nitelik, paftasinda, word, owners, ownersLeft, cilt, manager;
};
// Parcel and register deeds, and owner deeds.
constexpr Positions kParcel{5.3, 14.0, 22.8, 31.5, 48.9, 66.7, 78.3, 96.6, 117.2, 166.7, 24.3, 199.1, 219.9};
// Kinds for which `onOwnerRows` holds use this set, whose lines sit slightly higher than in the
// parcel set.
constexpr Positions kOwner{2.9, 11.6, 20.4, 29.1, 46.6, 65.9, 75.9, 94.2, 114.8, 166.4, 25.1, 199.0, 219.6};

// A report option wins when it parses as a number after trimming. For example, SSOL "18.5" gives
// 18.5. Otherwise the value comes from section STAPU of the settings file, read as a whole number,
// with the truncated `fallback` used when the key is absent.
double optionOrIni(const ReportEnv& env, const IniFile& ini, const char* key, double fallback)
{
    const QString given = env.option(QString::fromLatin1(key));
    bool ok = false;
    const double v = given.trimmed().toDouble(&ok);
    if (ok)
        return v;
    return ini.intValue(QStringLiteral("STAPU"), QString::fromLatin1(key), int(fallback));
}

std::unique_ptr<Report> buildDeed(ReportEnv& env, DeedKind kind)
{
    const IniFile ini(settingsFilePath());
    auto report = std::make_unique<Report>(reportName(kind));
    report->page.margins = Margins{optionOrIni(env, ini, "SSOL", 25), optionOrIni(env, ini, "SUST", 25),
                                   optionOrIni(env, ini, "SSAG", 25), optionOrIni(env, ini, "SALT", 25)};
    const double height = report->page.heightMm() - report->page.margins.top - report->page.margins.bottom;
    const double width = report->page.widthMm() - report->page.margins.left - report->page.margins.right;
    // `contains` tests only whether the key is present, so an empty KADASTRO option overrides the
    // settings file. The acquisition word is then left off, because empty words are skipped below.
    const QString word = env.options.contains(QStringLiteral("KADASTRO"))
                             ? env.option(QStringLiteral("KADASTRO"))
                             : ini.value(QStringLiteral("KUTUK"), QStringLiteral("KADASTRO"));
    // Long-edge duplex is chosen only for `ManyOwners` with DUPLEX "vertical". Every other
    // back-printing kind, or any other DUPLEX value, turns on the short edge.
    if (hasBack(kind))
        report->page.duplex = kind == DeedKind::ManyOwners && env.option(QStringLiteral("DUPLEX")) == QLatin1String("vertical")
                                  ? Duplex::LongEdge
                                  : Duplex::ShortEdge;

    DeedRequest rq;
    rq.kind = kind;
    rq.blocks = blocksOption(env);
    // Owner order is the default: anything other than exactly "parcel", including a missing ORDER,
    // keeps `byOwner` true.
    rq.byOwner = env.option(QStringLiteral("ORDER"), QStringLiteral("owner")) != QLatin1String("parcel");
    // Block and parcel narrowing applies only to owner-row kinds, and only when at least one of
    // the two options is non-empty. A value that is not a whole number aborts the build with the
    // same message the dialog shows.
    if (onOwnerRows(kind) && (!env.option(QStringLiteral("ADA")).isEmpty() || !env.option(QStringLiteral("PARSEL")).isEmpty())) {
        const auto ap = parseBlockParcel(env.option(QStringLiteral("ADA")), env.option(QStringLiteral("PARSEL")));
        if (!ap)
            throw std::invalid_argument(wholeNumbersMessage().toStdString());
        rq.ada = ap->first;
        rq.parsel = ap->second;
    }
    db::Connection& c = env.connection;
    const QList<QVariantMap> rows = deedRows(c, rq, managerName(c));
    const QStringList fields{QStringLiteral("IL"),    QStringLiteral("ILCE"),   QStringLiteral("MAH"),
                             QStringLiteral("MAH_KOY"), QStringLiteral("MEVKII"), QStringLiteral("PAFTA"),
                             QStringLiteral("ADA"),   QStringLiteral("PARSEL"), QStringLiteral("HA"),
                             QStringLiteral("M"),     QStringLiteral("DM"),     QStringLiteral("NITELIK"),
                             QStringLiteral("CILT"),  QStringLiteral("SAYFA"),  QStringLiteral("TARIH"),
                             QStringLiteral("OWNERS"), QStringLiteral("BACK"),  QStringLiteral("MORE")};
    // Each row is copied in the fixed `fields` order. A key missing from a row becomes an invalid
    // `QVariant` and prints empty.
    auto* p = report->addPipeline(std::make_unique<TablePipeline>(QStringLiteral("PlTapu"), fields));
    for (const QVariantMap& r : rows) {
        QVariantList values;
        for (const QString& f : fields)
            values << r.value(f);
        p->addRow(values);
    }
    const QString manager = managerName(c);
    report->main.pipeline = p;
    const Positions& at = onOwnerRows(kind) ? kOwner : kParcel;
    // The single detail band spans the whole printable height, so each deed row fills one sheet's
    // face.
    Band& front = report->main.setDetail(height);
    const FontSpec f = deedFont();
    // All fields share one font and are 5 mm tall. The lambda takes the top offset before the left
    // offset, the reverse of `QRectF`'s argument order.
    auto field = [&](const char* name, double top, double left, double w) {
        return &front.addField(p, QString::fromLatin1(name), QRectF(left, top, w, 5), f);
    };
    field("IL", at.il, 24.9, 100);
    field("ILCE", at.ilce, 24.9, 100);
    field("MAH", at.mah, 24.9, 100);
    field("MAH_KOY", at.mahKoy, 24.9, 100);
    field("MEVKII", at.mevkii, 24.9, 100);
    field("PAFTA", at.line, 54.8, 27);
    field("ADA", at.line, 83.1, 13);
    field("PARSEL", at.line, 97.1, 13);
    field("HA", at.line, 111.1, 15);
    field("M", at.line, 127.0, 15);
    field("DM", at.line, 142.9, 10);
    field("NITELIK", at.nitelik, 24.6, 120);
    front.addLabel(QStringLiteral("PAFTASINDA"), QRectF(24.6, at.paftasinda, 60, 5), f);
    if (!word.isEmpty())
        front.addLabel(word, QRectF(24.6, at.word, 120, 5), f);
    // The owners memo runs from `ownersLeft` to the right edge of the printable area, wrapping
    // within a 14 mm tall box.
    Item& owners = front.addMemo(p, QStringLiteral("OWNERS"), QRectF(at.ownersLeft, at.owners, width - at.ownersLeft, 14), f);
    owners.wordWrap = true;
    // The "see the back" note exists only for the two many-owner kinds, at different left offsets.
    // Before each print it is shown only when the current row's MORE is exactly 1.
    if (kind == DeedKind::ManyOwners || kind == DeedKind::RegisterMany) {
        const double left = kind == DeedKind::ManyOwners ? 83.6 : 95.0;
        Item& more = front.addLabel(QStringLiteral("(Devamı Arka Sayfadadır.)"), QRectF(left, 181.0, 70, 5), deedFont(9));
        more.beforePrint = [p](Item& item, PrintContext&) { item.visible = p->value(QStringLiteral("MORE")).toInt() == 1; };
    }
    field("CILT", at.cilt, 53.0, 12);
    field("SAYFA", at.cilt, 65.6, 28);
    field("TARIH", at.cilt, 94.9, 30);
    front.addLabel(manager, QRectF(56.6, at.manager, 80, 5), f);
    front.addLabel(QStringLiteral("Kadastro Müdürü"), QRectF(56.6, at.manager + 4.5, 80, 5), f);

    // A one-row constant query drives an extra detail section, so each deed row prints one back
    // band. That band reads BACK from the deed pipeline `p`, which is still on the current deed
    // row.
    if (hasBack(kind)) {
        Pipeline* one = report->addPipeline(
            std::make_unique<QueryPipeline>(QStringLiteral("PlArka"), c, QStringLiteral("SELECT 1 AS X")));
        Band& back = report->main.addDetailSection(one).setDetail(height);
        Item& text = back.addMemo(p, QStringLiteral("BACK"), QRectF(at.ownersLeft, 10, width - at.ownersLeft, height - 20), f);
        text.wordWrap = true;
    }
    return report;
}

} // namespace

// The option is split on commas, with empty pieces skipped and each piece trimmed. For example,
// "3, 7,,12" gives [3, 7, 12], while "3,a" throws. An empty option gives an empty list.
QList<int> blocksOption(const ReportEnv& env)
{
    QList<int> out;
    for (const QString& w : env.option(QStringLiteral("BLOCKS")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int b = w.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Ada numaraları tam sayı olmalıdır.");
        out << b;
    }
    return out;
}

// Each kind is captured by value, so every registered builder keeps its own kind. The report name
// comes from `reportName(kind)` and the title from the table.
void registerDeedLayouts(ReportRegistry& registry)
{
    const struct {
        DeedKind kind;
        const char* title;
    } deeds[] = {
        {DeedKind::FewOwners, "Tapu senedi (malik sayısı 4 ten az)"},
        {DeedKind::ManyOwners, "Tapu senedi (malik sayısı 3 ten fazla, çift taraflı)"},
        {DeedKind::PerOwner, "Malik tapu senedi (her maliğe tek senet)"},
        {DeedKind::SharedOnly, "Malik tapu senedi (sadece hisseliler)"},
        {DeedKind::RegisterMany, "Tapu senedi (kütükten, 3 ten fazla)"},
        {DeedKind::RegisterFew, "Tapu senedi (kütükten, 4 ten az)"},
    };
    for (const auto& d : deeds) {
        const DeedKind kind = d.kind;
        registry.add(reportName(kind), QString::fromUtf8(d.title), [kind](ReportEnv& env) { return buildDeed(env, kind); });
    }
}

} // namespace orv::deeds
