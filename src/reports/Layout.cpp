/*
 * Formats data values as display text, builds the layout tree of bands, items and data sections,
 * and finds items by name. formatValue picks a path by the value's type: dates and ISO date texts
 * go through a date pattern or the default date format, and numbers go through the number pattern.
 * Integral numbers with no pattern print as plain integers. The builders create each item or band,
 * name it from its parent's name, store it in a unique_ptr owned by the parent and return a
 * reference for further settings. Lookup returns the first case-insensitive name match, descending
 * into groups, nested detail sections and sub-reports.
 */
#include "reports/Layout.h"

#include "common/Dates.h"
#include "common/NumberFormat.h"
#include "db/ValueKind.h"
#include "reports/Pipeline.h"

#include <QDate>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

namespace orv::reports {

// ---- value formatting ----------------------------------------------------------------------------

namespace {

bool isDatePattern(const QString& f)
{
    // Any 'd', 'y' or 'M' makes a pattern a date pattern, so "dd/MM/yyyy" qualifies and "#,##0.00"
    // does not.
    return f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('y')) || f.contains(QLatin1Char('M'));
}

const QRegularExpression& isoDate()
{
    // Accepts a four-two-two digit date, optionally followed by a space or 'T' and hours:minutes,
    // with optional seconds and a fractional part.
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?$)"));
    return re;
}

QString formatDate(const QDate& d, const QString& pattern)
{
    // An invalid date prints as empty text, not as a placeholder.
    if (!d.isValid())
        return QString();
    // A non-date pattern such as "#.00" is ignored here, and the default format from dates::format
    // is used.
    return isDatePattern(pattern) ? d.toString(pattern) : dates::format(d);
}

QString formatNumber(double v, const QString& pattern, bool blankWhenZero, bool integral)
{
    // Only an exact zero is blanked; a tiny nonzero value still goes through the pattern.
    if (blankWhenZero && v == 0.0)
        return QString();
    // With no pattern, integral values skip numbers::format and print without marks: 42.0 gives
    // "42". The 9.0e15 bound keeps the cast to qint64 within the range where a double still holds
    // every integer exactly.
    if (pattern.isEmpty() && integral && std::fabs(v) < 9.0e15)
        return QString::number(qint64(v));
    return numbers::format(v, pattern);
}

} // namespace

QString formatValue(const QVariant& value, const QString& displayFormat, bool blankWhenZero)
{
    // Invalid and null variants both print as empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return formatDate(value.toDate(), displayFormat);
    // For a date-time, only the date part is kept and the time is dropped.
    if (type == QMetaType::QDateTime)
        return formatDate(value.toDateTime().date(), displayFormat);
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : (blankWhenZero ? QString() : QStringLiteral("0"));
    if (db::isNumber(value)) {
        // Every numeric type except double and float counts as integral, so an int 1234 with an
        // empty format prints "1234".
        const bool integral = type != QMetaType::Double && type != QMetaType::Float;
        if (isDatePattern(displayFormat))
            return value.toString();
        return formatNumber(value.toDouble(), displayFormat, blankWhenZero, integral);
    }
    const QString text = value.toString();
    if (isoDate().match(text).hasMatch())
        return formatDate(dates::fromStored(text), displayFormat);
    // Text is parsed as a number only when a non-date format is given. Text that fails to parse
    // falls through and is returned as is.
    if (!displayFormat.isEmpty() && !isDatePattern(displayFormat)) {
        bool ok = false;
        const double v = numbers::parse(text, &ok);
        if (ok)
            return formatNumber(v, displayFormat, blankWhenZero, false);
    }
    return text;
}

// ---- items and bands -----------------------------------------------------------------------------

Item::~Item() = default;

QString Item::currentText(const PrintContext& ctx) const
{
    switch (kind) {
    case ItemKind::Label: {
        // Captions without a brace skip the three replace passes.
        if (!text.contains(QLatin1Char('{')))
            return text;
        QString out = text;
        out.replace(QStringLiteral("{page}"), QString::number(ctx.pageNumber));
        // The page count is not known yet, so the token is written here and replaced by the
        // renderers once the last page exists.
        out.replace(QStringLiteral("{pages}"), QString(pageCountToken()));
        out.replace(QStringLiteral("{row}"), QString::number(ctx.rowNumber));
        return out;
    }
    case ItemKind::Field:
    case ItemKind::Memo:
        // Without a pipeline or a field name, the item's own text is printed; addMemoText relies
        // on this.
        if (pipeline && !field.isEmpty())
            return formatValue(pipeline->value(field), displayFormat, blankWhenZero);
        return text;
    case ItemKind::System:
        switch (system) {
        case SystemValue::PageNumber:
            return QString::number(ctx.pageNumber);
        case SystemValue::PageCount:
            return QString(pageCountToken());
        case SystemValue::PageNofM:
            return QStringLiteral("%1 / %2").arg(ctx.pageNumber).arg(pageCountToken());
        case SystemValue::RowNumber:
            return QString::number(ctx.rowNumber);
        case SystemValue::Date:
            return dates::format(QDate::currentDate());
        }
        // Reached only for a SystemValue outside the listed cases.
        return QString();
    // RichText, Picture, Line, Shape and SubReport items have no text.
    default:
        return QString();
    }
}

namespace {
Item& add(Band& band, std::unique_ptr<Item> item)
{
    band.items.push_back(std::move(item));
    return *band.items.back();
}
QString autoName(const Band& band, const char* prefix)
{
    // The number is the item count plus one, so the third item added to band "title" as a label is
    // named "title_lbl3".
    return QStringLiteral("%1_%2%3").arg(band.name, QLatin1String(prefix)).arg(band.items.size() + 1);
}
} // namespace

Item& Band::addLabel(const QString& text, QRectF rect, const FontSpec& font, HAlign align)
{
    auto item = std::make_unique<Item>(ItemKind::Label, autoName(*this, "lbl"));
    item->text = text;
    item->rect = rect;
    item->font = font;
    item->halign = align;
    return add(*this, std::move(item));
}

Item& Band::addField(Pipeline* pipeline, const QString& field, QRectF rect, const FontSpec& font, HAlign align,
                     const QString& format)
{
    // Field items are named after their field, so two fields of the same name in one band share a
    // name and find returns the first.
    auto item = std::make_unique<Item>(ItemKind::Field, field);
    item->pipeline = pipeline;
    item->field = field;
    item->rect = rect;
    item->font = font;
    item->halign = align;
    item->displayFormat = format;
    return add(*this, std::move(item));
}

Item& Band::addMemo(Pipeline* pipeline, const QString& field, QRectF rect, const FontSpec& font)
{
    auto item = std::make_unique<Item>(ItemKind::Memo, field.isEmpty() ? autoName(*this, "memo") : field);
    item->pipeline = pipeline;
    item->field = field;
    item->rect = rect;
    item->font = font;
    item->wordWrap = true;
    return add(*this, std::move(item));
}

Item& Band::addMemoText(const QString& text, QRectF rect, const FontSpec& font)
{
    // An empty field and a null pipeline make currentText fall back to the text set below.
    Item& item = addMemo(nullptr, QString(), rect, font);
    item.text = text;
    return item;
}

Item& Band::addRichText(std::shared_ptr<QTextDocument> document, QRectF rect)
{
    auto item = std::make_unique<Item>(ItemKind::RichText, autoName(*this, "rich"));
    item->document = std::move(document);
    item->rect = rect;
    item->wordWrap = true;
    return add(*this, std::move(item));
}

Item& Band::addPicture(const QImage& image, QRectF rect)
{
    auto item = std::make_unique<Item>(ItemKind::Picture, autoName(*this, "pic"));
    item->image = image;
    item->rect = rect;
    return add(*this, std::move(item));
}

Item& Band::addLine(QPointF from, QPointF to, double penWidthMm)
{
    auto item = std::make_unique<Item>(ItemKind::Line, autoName(*this, "line"));
    // QRectF(from, to) keeps from as the top-left and to as the bottom-right without normalising,
    // which gives the line its direction.
    item->rect = QRectF(from, to);
    item->penWidthMm = penWidthMm;
    return add(*this, std::move(item));
}

Item& Band::addShape(QRectF rect, ShapeKind shapeKind, double penWidthMm)
{
    auto item = std::make_unique<Item>(ItemKind::Shape, autoName(*this, "shape"));
    item->rect = rect;
    item->shape = shapeKind;
    item->penWidthMm = penWidthMm;
    return add(*this, std::move(item));
}

Item& Band::addSystem(SystemValue value, QRectF rect, const FontSpec& font, HAlign align)
{
    auto item = std::make_unique<Item>(ItemKind::System, autoName(*this, "sys"));
    item->system = value;
    item->rect = rect;
    item->font = font;
    item->halign = align;
    return add(*this, std::move(item));
}

DataSection& Band::addSubReport(Pipeline* pipeline, QRectF rect)
{
    auto item = std::make_unique<Item>(ItemKind::SubReport, autoName(*this, "sub"));
    item->rect = rect;
    // Sub-report items stretch so the band grows with the section printed inside it. The section
    // takes the item's name.
    item->stretch = true;
    item->subReport = std::make_unique<DataSection>();
    item->subReport->pipeline = pipeline;
    item->subReport->name = item->name;
    // The caller gets the nested section to fill, not the item.
    return *add(*this, std::move(item)).subReport;
}

namespace {
// Forward declaration for the mutual recursion between band and section searches.
Item* findIn(const DataSection& s, const QString& name);

Item* findIn(const Band* band, const QString& name)
{
    if (!band)
        return nullptr;
    for (const auto& item : band->items) {
        if (item->name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
        // A sub-report is searched depth-first, right after its own item and before the band's
        // later items.
        if (item->subReport)
            if (Item* found = findIn(*item->subReport, name))
                return found;
    }
    return nullptr;
}

Item* findIn(const DataSection& s, const QString& name)
{
    // Search order: section header, each group's header then footer, detail, nested detail
    // sections, and finally the footer.
    if (Item* i = findIn(s.header.get(), name))
        return i;
    for (const auto& g : s.groups) {
        if (Item* i = findIn(g->header.get(), name))
            return i;
        if (Item* i = findIn(g->footer.get(), name))
            return i;
    }
    if (Item* i = findIn(s.detail.get(), name))
        return i;
    for (const auto& d : s.details)
        if (Item* i = findIn(*d, name))
            return i;
    return findIn(s.footer.get(), name);
}
} // namespace

Item* Band::find(const QString& itemName) const
{
    return findIn(this, itemName);
}

// ---- sections and report -------------------------------------------------------------------------

namespace {
Band& newBand(std::unique_ptr<Band>& slot, BandKind kind, const QString& name, double heightMm)
{
    // Any existing band in the slot is destroyed with its items, so references returned earlier
    // for that band dangle.
    slot = std::make_unique<Band>(kind, name, heightMm);
    return *slot;
}
} // namespace

Band& DataSection::setHeader(double heightMm)
{
    // Section bands are named after their section, for example "main_header" for the main section.
    return newBand(header, BandKind::ColumnHeader, name + QStringLiteral("_header"), heightMm);
}

Band& DataSection::setDetail(double heightMm)
{
    return newBand(detail, BandKind::Detail, name + QStringLiteral("_detail"), heightMm);
}

Band& DataSection::setFooter(double heightMm)
{
    return newBand(footer, BandKind::Summary, name + QStringLiteral("_footer"), heightMm);
}

Group& DataSection::addGroup(const QString& keyField, double headerHeightMm, double footerHeightMm)
{
    auto g = std::make_unique<Group>();
    g->name = keyField;
    g->keyField = keyField;
    g->header = std::make_unique<Band>(BandKind::GroupHeader, QStringLiteral("gh_") + keyField, headerHeightMm);
    // A footer exists only for a positive height; the header is always created, even with height
    // zero.
    if (footerHeightMm > 0)
        g->footer = std::make_unique<Band>(BandKind::GroupFooter, QStringLiteral("gf_") + keyField, footerHeightMm);
    groups.push_back(std::move(g));
    return *groups.back();
}

DataSection& DataSection::addDetailSection(Pipeline* detailPipeline)
{
    auto s = std::make_unique<DataSection>();
    // The nested section's name is left empty, so its bands would be named like "_detail".
    s->pipeline = detailPipeline;
    details.push_back(std::move(s));
    return *details.back();
}

double PageSetup::widthMm() const
{
    // A4 is 210 by 297 and A3 is 297 by 420; landscape swaps the sides, so an A4 landscape page is
    // 297 wide.
    double w = paper == PaperSize::A4 ? 210 : paper == PaperSize::A3 ? 297 : customWidthMm;
    double h = paper == PaperSize::A4 ? 297 : paper == PaperSize::A3 ? 420 : customHeightMm;
    return orientation == Orientation::Portrait ? w : h;
}

double PageSetup::heightMm() const
{
    // Same paper table as widthMm; keep both in step when adding sizes.
    double w = paper == PaperSize::A4 ? 210 : paper == PaperSize::A3 ? 297 : customWidthMm;
    double h = paper == PaperSize::A4 ? 297 : paper == PaperSize::A3 ? 420 : customHeightMm;
    return orientation == Orientation::Portrait ? h : w;
}

Report::Report(QString reportName) : name(std::move(reportName))
{
    // The main section's name prefixes its band names, such as "main_detail".
    main.name = QStringLiteral("main");
}

Report::~Report() = default;

Band& Report::setTitle(double heightMm)
{
    return newBand(title, BandKind::Title, QStringLiteral("title"), heightMm);
}

Band& Report::setPageHeader(double heightMm)
{
    return newBand(pageHeader, BandKind::PageHeader, QStringLiteral("pageHeader"), heightMm);
}

Band& Report::setColumnHeader(double heightMm)
{
    return newBand(columnHeader, BandKind::ColumnHeader, QStringLiteral("columnHeader"), heightMm);
}

Band& Report::setSummary(double heightMm)
{
    return newBand(summary, BandKind::Summary, QStringLiteral("summary"), heightMm);
}

Band& Report::setPageFooter(double heightMm)
{
    return newBand(pageFooter, BandKind::PageFooter, QStringLiteral("pageFooter"), heightMm);
}

Pipeline* Report::pipeline(const QString& pipelineName) const
{
    // Returns the first pipeline whose name matches case-insensitively, or null when none does.
    for (const auto& p : m_pipelines)
        if (p->name().compare(pipelineName, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Item* Report::findItem(const QString& itemName) const
{
    // The fixed bands are searched before the main section; absent bands are null and findIn skips
    // them.
    for (const Band* b : {title.get(), pageHeader.get(), columnHeader.get(), summary.get(), pageFooter.get()})
        if (Item* i = findIn(b, itemName))
            return i;
    return findIn(main, itemName);
}

} // namespace orv::reports
