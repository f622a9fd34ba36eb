#pragma once
// A banded report layout, written in C++ beside the logic that fills it:
//
//   Report  page setup, pipelines (owned), the fixed bands and the main data section
//   Band    a horizontal strip of items: title, page header, column header, group header/footer,
//           detail, summary, page footer; it stretches with its memos and may break across pages
//   Item    label, data field, memo, rich text, picture, line, shape, system text, sub-report
//   DataSection  a pipeline walked row by row: groups, a detail band, and nested detail sections
//           (master-detail) printed after each row
//
// Every report, band and item has a before-print hook, run just before it is output. Hooks may
// change captions, visibility, data fields, fonts and geometry; the changes stay for what is
// generated afterwards. All lengths are in millimetres, relative to the band (items) or to the
// paper (margins).

#include "reports/PageModel.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace orv::reports {

class Pipeline;
class Band;
class Report;
struct DataSection;
struct RenderState;

// What hooks see while a report generates.
struct PrintContext {
    Report& report;
    int pageNumber = 0;           // 1-based page being filled
    int rowNumber = 0;            // running number of the current row in its section (1-based)
    int totalRows = 0;            // rows printed so far by all detail bands
    Pipeline* pipeline = nullptr; // the pipeline of the section being printed, if any
};

enum class ItemKind { Label, Field, Memo, RichText, Picture, Line, Shape, System, SubReport };

// Values a System item prints.
enum class SystemValue {
    PageNumber, // "3"
    PageCount,  // "12" (resolved when the last page exists)
    PageNofM,   // "3 / 12"
    RowNumber,  // running row number of the section
    Date,       // today, dd/MM/yyyy
};

enum class OverflowMode {
    Break,   // the rest of a long memo continues on the next page
    Reprint, // the item is printed again, whole, on the page the band continues on
};

class Item {
public:
    Item(ItemKind itemKind, QString itemName) : kind(itemKind), name(std::move(itemName)) {}
    virtual ~Item();

    ItemKind kind;
    QString name;
    QRectF rect; // mm, relative to the band
    bool visible = true;
    FontSpec font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    QColor color = Qt::black;
    int rotation = 0;         // 0, 90 or 270
    bool superscript = false; // printed smaller and raised, as the "2" of m²

    // Label / memo text. A label's caption may hold "{page}", "{pages}" and "{row}".
    QString text;
    // Field / memo / rich text data: the pipeline and field name (empty field: use text).
    Pipeline* pipeline = nullptr;
    QString field;
    QString displayFormat; // numbers: "#.00", "0.00", "#,##0.00"; empty = general; dates dd/MM/yyyy
    bool blankWhenZero = false;

    // Memo and rich text.
    bool wordWrap = false;
    bool stretch = false;      // grows downward with its text; items below it shift down
    bool keepTogether = false; // never split over two pages (unless longer than a page)
    OverflowMode overflow = OverflowMode::Break;
    double lineSpacing = 1.0;   // multiple of the font's line height
    bool stretchToBand = false; // lines and shapes: take the band's final height (column rules)

    // Rich text (owned elsewhere or by the item; see setDocument).
    std::shared_ptr<QTextDocument> document;
    // Picture.
    QImage image;
    bool keepAspect = true;
    // Line: drawn from the top-left to the bottom-right of rect (a zero height gives a horizontal
    // line, a zero width a vertical one). Shape: the outline of rect.
    double penWidthMm = 0.2;
    ShapeKind shape = ShapeKind::Rectangle;
    QColor fill = Qt::transparent;
    // System text.
    SystemValue system = SystemValue::PageNumber;
    // Sub-report: a data section printed inside the band from the item's top.
    std::unique_ptr<DataSection> subReport;

    std::function<void(Item&, PrintContext&)> beforePrint;

    // The text the item prints for the current row (field value formatted; label caption);
    // empty for kinds without text. Hooks may call it.
    QString currentText(const PrintContext& ctx) const;
};

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter, Child };

class Band {
public:
    Band(BandKind bandKind, QString bandName, double heightMm)
        : kind(bandKind), name(std::move(bandName)), height(heightMm)
    {
    }
    BandKind kind;
    QString name;
    double height;
    bool visible = true;
    bool keepTogether = false; // move the whole band to the next page rather than split it
    std::function<void(Band&, PrintContext&)> beforePrint;
    std::vector<std::unique_ptr<Item>> items;

    // Builder helpers; each returns the new item for further settings.
    Item& addLabel(const QString& text, QRectF rect, const FontSpec& font = {}, HAlign align = HAlign::Left);
    Item& addField(Pipeline* pipeline, const QString& field, QRectF rect, const FontSpec& font = {},
                   HAlign align = HAlign::Left, const QString& format = {});
    Item& addMemo(Pipeline* pipeline, const QString& field, QRectF rect, const FontSpec& font = {});
    Item& addMemoText(const QString& text, QRectF rect, const FontSpec& font = {});
    Item& addRichText(std::shared_ptr<QTextDocument> document, QRectF rect);
    Item& addPicture(const QImage& image, QRectF rect);
    Item& addLine(QPointF from, QPointF to, double penWidthMm = 0.2);
    Item& addShape(QRectF rect, ShapeKind shapeKind = ShapeKind::Rectangle, double penWidthMm = 0.2);
    Item& addSystem(SystemValue value, QRectF rect, const FontSpec& font = {}, HAlign align = HAlign::Left);
    DataSection& addSubReport(Pipeline* pipeline, QRectF rect);
    Item* find(const QString& itemName) const;
};

// A group breaks the section's rows where the key changes. The footer's fields (and ctx.pipeline in
// its hooks) read the last row of the group that ends.
struct Group {
    QString name;
    // The key of the current row; by default the value of keyField.
    QString keyField;
    std::function<QVariant(PrintContext&)> key;
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
    bool startNewPage = false;    // each group after the first starts on a new page
    bool repeatHeader = false;    // header printed again at the top of every page of the group
    bool keepWithFirstRow = true; // never leave the header alone at the foot of a page
};

struct DataSection {
    QString name;
    Pipeline* pipeline = nullptr;
    std::unique_ptr<Band> header;               // before the first row (column titles of a sub-report)
    std::vector<std::unique_ptr<Group>> groups; // outermost first
    std::unique_ptr<Band> detail;
    std::vector<std::unique_ptr<DataSection>> details; // printed after each detail row
    std::unique_ptr<Band> footer;                      // after the last row
    bool printIfEmpty = false;                         // print header and footer when there are no rows

    Band& setHeader(double heightMm);
    Band& setDetail(double heightMm);
    Band& setFooter(double heightMm);
    Group& addGroup(const QString& keyField, double headerHeightMm, double footerHeightMm = 0);
    DataSection& addDetailSection(Pipeline* pipeline);
};

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

enum class PaperSize { A4, A3, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double customWidthMm = 210; // for Custom: portrait width and height
    double customHeightMm = 297;
    Margins margins;
    int copies = 1;
    Duplex duplex = Duplex::None;
    bool showPrintDialog = false;
    // A landscape page printed turned 90° on upright paper (the form lies sideways on the sheet).
    bool turned = false;

    // Paper size with the orientation applied.
    double widthMm() const;
    double heightMm() const;
    void setCustomSize(double widthMm, double heightMm)
    {
        paper = PaperSize::Custom;
        customWidthMm = widthMm;
        customHeightMm = heightMm;
    }
};

class Report {
public:
    explicit Report(QString name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    PageSetup page;
    std::function<void(Report&, PrintContext&)> beforePrint;

    std::unique_ptr<Band> title;
    std::unique_ptr<Band> pageHeader;
    std::unique_ptr<Band> columnHeader;
    DataSection main;
    std::unique_ptr<Band> summary;
    std::unique_ptr<Band> pageFooter;
    bool pageHeaderOnFirstPage = true;

    Band& setTitle(double heightMm);
    Band& setPageHeader(double heightMm);
    Band& setColumnHeader(double heightMm);
    Band& setSummary(double heightMm);
    Band& setPageFooter(double heightMm);

    // The report owns its pipelines; returns the raw pointer items and sections refer to.
    template <class P> P* addPipeline(std::unique_ptr<P> pipeline)
    {
        P* raw = pipeline.get();
        m_pipelines.push_back(std::move(pipeline));
        return raw;
    }
    Pipeline* pipeline(const QString& pipelineName) const;
    // Finds an item by name anywhere in the layout.
    Item* findItem(const QString& itemName) const;

private:
    std::vector<std::unique_ptr<Pipeline>> m_pipelines;
};

// Display text of a value: numbers by displayFormat (Turkish marks; general format when empty),
// dates and ISO date texts as dd/MM/yyyy (or by a date pattern such as "dd.MM.yyyy"), null as "".
// blankWhenZero empties a zero number.
QString formatValue(const QVariant& value, const QString& displayFormat = {}, bool blankWhenZero = false);

} // namespace orv::reports
