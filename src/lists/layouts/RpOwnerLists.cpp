// The prints by person: "RPBELGESIZ" (every person's undocumented rows, the book of owners without
// title records), "REPBELGESIZ" (one person's undocumented parcels), "REPMALIK" (one person's
// parcels) and "RPMALIYE" (one person's parcels, all, disputed or undisputed, with the owned area).
#include "lists/OwnerLists.h"
#include "lists/layouts/ListLayoutParts.h"
#include "lists/layouts/ListLayouts.h"

#include "common/UndocumentedSource.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "reports/Pipeline.h"

namespace orv::lists::layouts {
namespace {

using namespace orv::reports;

// The rows of one ordered query held once; a person pipeline walks the persons (one run of rows
// each) and a range pipeline walks the current person's run. One statement for the whole list.
struct OrderedRows {
    // Column names in statement order; lookups by field name go through column().
    QStringList fields;
    // Every row of the statement, kept in order, so each person's rows form one consecutive index
    // range.
    std::vector<QVariantList> rows;
    // A case-insensitive linear search, so "ha" finds "Ha"; it returns -1 when the field is not a
    // column.
    int column(const QString& field) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// A pipeline over one index range [m_from, m_to) of shared rows. It copies nothing, and the rows
// stay alive as long as any holder of the shared pointer does.
class RangePipeline : public Pipeline {
public:
    RangePipeline(QString name, std::shared_ptr<const OrderedRows> rows)
        : Pipeline(std::move(name)), m_rows(std::move(rows))
    {
    }
    bool first() override
    {
        // Restarts at the beginning of the current range and returns false for an empty range,
        // such as from 4 to 4.
        m_pos = m_from;
        return hasRow();
    }
    bool next() override
    {
        // Stops advancing at m_to, so calls past the end keep returning false instead of running
        // on.
        if (m_pos < m_to)
            ++m_pos;
        return hasRow();
    }
    bool hasRow() const override { return m_pos >= m_from && m_pos < m_to; }
    QVariant value(const QString& field) const override
    {
        const int c = m_rows->column(field);
        // Returns an invalid QVariant when the position is outside the range or the field is
        // unknown.
        return hasRow() && c >= 0 ? m_rows->rows[static_cast<size_t>(m_pos)].value(c) : QVariant();
    }
    QStringList fieldNames() const override { return m_rows->fields; }
    // The size of the current range only, not of all the held rows.
    int count() const override { return m_to - m_from; }
    void refresh() override
    {
        // The range comes from the master's __FROM and __TO fields, the start and end indexes
        // stored for each person. Without a master, the whole row set is used.
        m_from = master() ? master()->value(QStringLiteral("__FROM")).toInt() : 0;
        m_to = master() ? master()->value(QStringLiteral("__TO")).toInt() : static_cast<int>(m_rows->rows.size());
        m_pos = m_from;
    }

private:
    std::shared_ptr<const OrderedRows> m_rows;
    int m_from = 0;
    int m_to = 0;
    int m_pos = 0;
};

// Single-person columns have no group, so they get one row of headings; the title is read as UTF-8
// for its Turkish letters.
TableColumn c(const char* title, const char* field, double width, HAlign align = HAlign::Left, const char* format = "")
{
    return {QString(), QString::fromUtf8(title), QString::fromLatin1(field), width, align, QString::fromLatin1(format)};
}

// Page setup of the single-person prints: A4 portrait, 15 mm left, 10 mm elsewhere.
void singlePersonPage(Report& r)
{
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{15, 10, 10, 10};
}

struct PersonRow {
    QString ad, soyad, babaad, dogum;
};

// The fields stay empty when no KISI row matches the id.
PersonRow loadPerson(db::Connection& c, const QVariant& kisiId)
{
    PersonRow p;
    c.forEach(QStringLiteral("SELECT AD, SOYAD, BABAAD, DOGUM_TRH FROM KISI WHERE KISI_ID = ?"), {kisiId},
              [&](db::Statement& st) {
                  p.ad = st.text(0);
                  p.soyad = st.text(1);
                  p.babaad = st.text(2);
                  p.dogum = st.text(3);
              });
    return p;
}

// Reads the KISI_ID option as an integer. A missing or non-numeric value gives an invalid
// QVariant, which then becomes the query parameter.
QVariant personOption(const ReportEnv& env)
{
    const QString v = env.option(QStringLiteral("KISI_ID")).trimmed();
    bool ok = false;
    const qlonglong id = v.toLongLong(&ok);
    return ok ? QVariant(id) : QVariant();
}

// The frame of the single-person prints: title, optional person lines, area line, boxed titles,
// the rows, the totals after the rows and KAD_MUD + "Kadastro Müdürlüğü" at the foot of each page.
std::unique_ptr<Report> buildPersonList(ReportEnv& env, const QString& name, const QString& title, const QStringList& personLines,
                                        const QString& sql, const QVariantList& params, const QStringList& totals)
{
    auto report = std::make_unique<Report>(name);
    singlePersonPage(*report);
    // The printable width after the 15 mm left and 10 mm right margins.
    const double width = report->page.widthMm() - 25;
    const ListPrintNames names = loadListPrintNames(env.connection);
    Pipeline* rows = report->addPipeline(std::make_unique<QueryPipeline>(QStringLiteral("Pl") + name, env.connection, sql, params));
    // Hisse takes whatever width is left after the other columns' 159 mm, so the table spans the
    // full width; with width 185 that is 26 mm.
    const std::vector<TableColumn> columns = {c("Ada", "ADA", 18, HAlign::Right), c("Parsel", "PARSEL", 18, HAlign::Right),
                                              c("Pafta", "PAFTA", 22), c("Nitelik", "NITELIK", 38),
                                              c("Mevkii", "MEVKII", 36), c("Yüzölçüm", "YUZOLCUM", 27, HAlign::Right, "#,##0.00"),
                                              c("Hisse", "PAY", width - 159, HAlign::Center)};

    Band& header = report->setPageHeader(0);
    Item& titleItem = header.addMemoText(title, QRectF(0, 0, width, 6), listFont(11, true));
    titleItem.halign = HAlign::Center;
    titleItem.name = QStringLiteral("Baslik");
    // Each person line adds 5 mm, and the area line and boxed headings move down with it. With one
    // line, y is 13, the area line sits at 14, the boxes run from 21 to 27 and the header is 27.5
    // high.
    double y = 8;
    for (const QString& line : personLines) {
        header.addLabel(line, QRectF(0, y, width, 5), listFont(9));
        y += 5;
    }
    addAreaLine(header, names, y + 1, width);
    double x = 0;
    for (const TableColumn& col : columns) {
        header.addShape(QRectF(x, y + 8, col.width, 6));
        header.addLabel(col.title, QRectF(x + 0.5, y + 8.5, col.width - 1, 5), listFont(8, true), HAlign::Center);
        x += col.width;
    }
    header.height = y + 14.5;

    report->main.pipeline = rows;
    report->main.printIfEmpty = true;
    addTableRow(report->main.setDetail(5), rows, columns, 5, listFont(8));

    // The summary is 4 mm plus 6 mm per total; three totals give 22 mm, with their lines at 3, 9
    // and 15.
    Band& summary = report->setSummary(4 + 6.0 * totals.size());
    for (int i = 0; i < totals.size(); ++i)
        summary.addLabel(totals[i], QRectF(0, 3 + 6.0 * i, width, 5), listFont(9, true));

    Band& footer = report->setPageFooter(8);
    // The directorate name from KAD_SBT followed by "Kadastro Müdürlüğü", printed in the page
    // footer.
    footer.addLabel(names.kadMud + QStringLiteral(" Kadastro Müdürlüğü"), QRectF(0, 2, width, 5), listFont(9), HAlign::Center);
    return report;
}

QString count(db::Connection& c, const QString& sql, const QVariantList& params)
{
    // Counts by wrapping the list query as a subquery with the same parameters, so the total
    // matches the printed rows.
    return QString::number(c.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), params).toLongLong());
}

QString sum(db::Connection& c, const QString& sql, const QString& field, const QVariantList& params)
{
    // COALESCE gives 0 for an empty result instead of null; the value is then formatted with
    // "#,##0.00".
    return formatValue(c.scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM (%2)").arg(field, sql), params).toDouble(),
                       QStringLiteral("#,##0.00"));
}

} // namespace

std::unique_ptr<Report> buildRpBelgesiz(ReportEnv& env)
{
    // The BELGESIZMALIK option picks the person view and the list view that the query joins.
    const UndocumentedSource source = undocumentedSource(ownerBasedUndocumented(env));
    auto report = std::make_unique<Report>(QStringLiteral("RPBELGESIZ"));
    report->page.orientation = Orientation::Portrait;
    report->page.margins = Margins{15, 15, 10, 15};
    const double width = report->page.widthMm() - 25;
    const ListPrintNames names = loadListPrintNames(env.connection);

    // Every person of the source with their undocumented rows, in one ordered statement.
    auto data = std::make_shared<OrderedRows>();
    // Rows are ordered by name with Turkish collation, then by KISI_ID so two people with the same
    // names still form separate runs, then by ada and parsel within each person.
    const QString sql =
        QStringLiteral("SELECT K.KISI_ID AS KISI_ID, K.AD AS AD, K.SOYAD AS SOYAD, K.BABAAD AS BABAAD, K.DOGUM_TRH AS DOGUM_TRH,"
                       " KK.TC_KIMLIK_NO AS TCKIMLIK, B.ADA AS ADA, B.PARSEL AS PARSEL, B.PAY AS PAY, B.NITELIK AS NITELIK,"
                       " B.MEVKII AS MEVKII, B.Ha AS Ha, B.m AS m, B.dm AS dm, B.BELGESIZ_SULU AS BELGESIZ_SULU,"
                       " B.BELGESIZ_KURU AS BELGESIZ_KURU, B.HISSEMIKTARI AS HISSEMIKTARI"
                       " FROM %1 K INNER JOIN %2 B ON B.KISI_ID = K.KISI_ID LEFT JOIN KISI KK ON KK.KISI_ID = K.KISI_ID"
                       " ORDER BY K.SOYAD COLLATE TR, K.AD COLLATE TR, K.BABAAD COLLATE TR, K.KISI_ID, B.ADA, B.PARSEL")
            .arg(source.personView, source.listView);
    // One row per person: the six person columns of the query, then __FROM, __TO and __SUM, which
    // close appends.
    auto* persons = report->addPipeline(std::make_unique<TablePipeline>(
        QStringLiteral("PlMalik"), QStringList{QStringLiteral("KISI_ID"), QStringLiteral("AD"), QStringLiteral("SOYAD"),
                                               QStringLiteral("BABAAD"), QStringLiteral("DOGUM_TRH"), QStringLiteral("TCKIMLIK"),
                                               QStringLiteral("__FROM"), QStringLiteral("__TO"), QStringLiteral("__SUM")}));
    {
        // The statement is walked only once. Its column names are copied so OrderedRows can look
        // fields up by name.
        db::Statement st(env.connection, sql);
        for (int i = 0; i < st.columnCount(); ++i)
            data->fields << st.columnName(i);
        QVariant currentId;
        int from = 0;
        double total = 0;
        QVariantList person;
        // Ends the open person's run, using the current row count as its exclusive end index.
        // Nothing is added when no person has started, so an empty result gives no person rows.
        auto close = [&] {
            if (person.isEmpty())
                return;
            person << from << static_cast<int>(data->rows.size()) << total;
            persons->addRow(person);
        };
        const int hisse = data->column(QStringLiteral("HISSEMIKTARI"));
        while (st.step()) {
            QVariantList row;
            row.reserve(st.columnCount());
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i);
            // A new run starts when KISI_ID (column 0) changes, which relies on the ORDER BY
            // keeping each person's rows together. For example, ids 7, 7, 9 give person 7 the
            // range 0 to 2 and person 9 the range 2 to 3.
            if (person.isEmpty() || row[0] != currentId) {
                close();
                currentId = row[0];
                from = static_cast<int>(data->rows.size());
                total = 0;
                // The person's own columns are the first six of the query: KISI_ID, AD, SOYAD,
                // BABAAD, DOGUM_TRH and TCKIMLIK.
                person = {row[0], row[1], row[2], row[3], row[4], row[5]};
            }
            // __SUM adds up each row's HISSEMIKTARI, and a null value counts as 0.
            total += row[hisse].toDouble();
            data->rows.push_back(std::move(row));
        }
        // The loop closes a run only when the next person begins, so the last person's run is
        // closed here.
        close();
    }
    auto* rows = report->addPipeline(std::make_unique<RangePipeline>(QStringLiteral("PlBelgesiz"), data));
    // There are no link fields; the row pipeline's refresh takes its range from the person row's
    // __FROM and __TO instead.
    rows->setMaster(persons, {});

    Band& title = report->setTitle(14);
    title.addLabel(QStringLiteral("BELGESİZ TESPİTLER MALİK LİSTESİ"), QRectF(0, 0, width, 6), listFont(12, true), HAlign::Center);
    title.addLabel(QStringLiteral("(SENETSİZ DEFTERİ)"), QRectF(0, 6, width, 6), listFont(11, true), HAlign::Center);
    Band& header = report->setPageHeader(8);
    addAreaLine(header, names, 1, width);

    // One person: head, titles, rows and total, kept together on a page.
    report->main.pipeline = persons;
    Band& person = report->main.setDetail(40);
    person.keepTogether = true;
    const FontSpec b = listFont(9, true), f = listFont(9), s = listFont(8), sb = listFont(8, true);
    auto field = [&](Pipeline* p, const char* name, QRectF r, const FontSpec& font, HAlign a = HAlign::Left,
                     const char* format = "") -> Item& {
        return person.addField(p, QString::fromLatin1(name), r, font, a, QString::fromLatin1(format));
    };
    person.addLabel(QStringLiteral("Malik Soyadı :"), QRectF(0, 1, 27, 5), b);
    field(persons, "SOYAD", QRectF(28, 1, 31, 5), f);
    person.addLabel(QStringLiteral("Adı :"), QRectF(60, 1, 10, 5), b);
    field(persons, "AD", QRectF(70, 1, 32, 5), f);
    person.addLabel(QStringLiteral("Baba Adı :"), QRectF(103, 1, 19, 5), b);
    field(persons, "BABAAD", QRectF(123, 1, 24, 5), f);
    person.addLabel(QStringLiteral("TC Kimlik:"), QRectF(147, 1, 19, 5), b);
    field(persons, "TCKIMLIK", QRectF(166, 1, width - 166, 5), f);
    person.addLabel(QStringLiteral("Doğum Tarihi :"), QRectF(0, 6, 27, 5), b);
    field(persons, "DOGUM_TRH", QRectF(28, 6, 40, 5), f);
    const QString titles[7] = {QStringLiteral("Ada"),    QStringLiteral("Parsel"),   QStringLiteral("Pay"),
                               QStringLiteral("Nitelik"), QStringLiteral("Mevkii"), QStringLiteral("Yüzölçüm"),
                               QStringLiteral("Belgesiz Miktarı")};
    // These are the column edges: heading box i spans xs[i] to xs[i + 1]. So Ada is 14 mm wide,
    // and "Belgesiz Miktarı" runs from 152 to the right edge.
    const double xs[8] = {0, 14, 28, 48, 88, 122, 152, width};
    for (int i = 0; i < 7; ++i) {
        person.addShape(QRectF(xs[i], 12, xs[i + 1] - xs[i], 6));
        person.addLabel(titles[i], QRectF(xs[i] + 0.5, 12.5, xs[i + 1] - xs[i] - 1, 5), sb, HAlign::Center);
    }
    // The person's rows print as a sub-report at 18 mm, and stretch on the sub-report item lets it
    // grow with the number of rows.
    DataSection& sub = person.addSubReport(rows, QRectF(0, 18, width, 11));
    person.items.back()->stretch = true;
    // Each undocumented row has three lines. The Ha, m and dm labels sit at 1 with their values at
    // 5.5, Sulu and Kuru are at the right, Toplam is at 10 and a rule at 14.8, which is why the
    // height is raised to 15.
    Band& row = sub.setDetail(11);
    auto rf = [&](const char* name, QRectF r, HAlign a = HAlign::Left, const char* format = "") -> Item& {
        return row.addField(rows, QString::fromLatin1(name), r, s, a, QString::fromLatin1(format));
    };
    rf("ADA", QRectF(0.5, 1, 13, 4.5), HAlign::Right);
    rf("PARSEL", QRectF(14.5, 1, 13, 4.5), HAlign::Right);
    rf("PAY", QRectF(28.5, 1, 19, 4.5), HAlign::Center);
    rf("NITELIK", QRectF(48.5, 1, 39, 4.5));
    rf("MEVKII", QRectF(88.5, 1, 33, 4.5));
    row.addLabel(QStringLiteral("Ha"), QRectF(122, 1, 10, 4.5), sb, HAlign::Center);
    row.addLabel(QStringLiteral("m"), QRectF(132, 1, 10, 4.5), sb, HAlign::Center);
    row.addLabel(QStringLiteral("dm"), QRectF(142, 1, 10, 4.5), sb, HAlign::Center);
    rf("Ha", QRectF(122, 5.5, 10, 4.5), HAlign::Center);
    rf("m", QRectF(132, 5.5, 10, 4.5), HAlign::Center);
    rf("dm", QRectF(142, 5.5, 10, 4.5), HAlign::Center);
    row.addLabel(QStringLiteral("Sulu :"), QRectF(152.5, 1, 12, 4.5), sb);
    rf("BELGESIZ_SULU", QRectF(164, 1, width - 164.5, 4.5), HAlign::Right, "#,##0.00");
    row.addLabel(QStringLiteral("Kuru :"), QRectF(152.5, 5.5, 12, 4.5), sb);
    rf("BELGESIZ_KURU", QRectF(164, 5.5, width - 164.5, 4.5), HAlign::Right, "#,##0.00");
    row.addLabel(QStringLiteral("Toplam :"), QRectF(152.5, 10, 12, 4.5), sb);
    row.height = 15;
    rf("HISSEMIKTARI", QRectF(164, 10, width - 164.5, 4.5), HAlign::Right, "#,##0.00");
    row.addLine(QPointF(0, 14.8), QPointF(width, 14.8), 0.1);
    // The person's total sits at 30, below the sub-report's nominal bottom of 29, and a heavier
    // line at 36 separates one person from the next.
    person.addLabel(QStringLiteral("Hisseye Düşen Toplam Belgesiz Miktarı :"), QRectF(70, 30, 82, 5), b, HAlign::Right);
    field(persons, "__SUM", QRectF(152, 30, width - 152, 5), b, HAlign::Right, "#.00");
    person.addLine(QPointF(0, 36), QPointF(width, 36), 0.3);

    Band& summary = report->setSummary(kSignatureHeight + 4);
    // The summary's signature block starts 4 mm down and the page footer's copy at 0;
    // applySignaturePlacement hides one of them.
    addSignatureBlock(summary, names, 4, width);
    addSignatureBlock(report->setPageFooter(kSignatureHeight), names, 0, width);
    applySignaturePlacement(*report, signaturesEveryPage(env));
    return report;
}

std::unique_ptr<Report> buildRepBelgesiz(ReportEnv& env)
{
    // The BELGESIZMALIK option chooses the list view. The three totals run the same query and
    // parameters again, once as a count and twice as sums.
    const UndocumentedSource source = undocumentedSource(ownerBasedUndocumented(env));
    const QVariant kisi = personOption(env);
    const PersonRow p = loadPerson(env.connection, kisi);
    const QString sql = QStringLiteral("SELECT ADA, PARSEL, PAFTA, NITELIK, MEVKII, YUZOLCUM, PAY, BELGESIZ_TOPLAM,"
                                       " HISSEMIKTARI FROM %1 WHERE KISI_ID = ? ORDER BY ADA, PARSEL")
                            .arg(source.listView);
    const QVariantList params{kisi};
    db::Connection& c = env.connection;
    return buildPersonList(env, QStringLiteral("REPBELGESIZ"),
                           p.ad + QLatin1Char(' ') + p.soyad + QStringLiteral(" ADINA KAYITLI BELGESIZ PARSEL LİSTESİ"),
                           {QStringLiteral("Baba Adı : ") + p.babaad + QStringLiteral("      Doğum Tarihi : ") + p.dogum}, sql,
                           params,
                           {QStringLiteral("Toplam: %1 Adet Parsel").arg(count(c, sql, params)),
                            QStringLiteral("Belgesiz Parsel Miktarı: %1 m²").arg(sum(c, sql, QStringLiteral("BELGESIZ_TOPLAM"), params)),
                            QStringLiteral("Hisseye Düşen Toplam Belgesiz Miktarı: %1 m²")
                                .arg(sum(c, sql, QStringLiteral("HISSEMIKTARI"), params))});
}

std::unique_ptr<Report> buildRepMalik(ReportEnv& env)
{
    const QVariant kisi = personOption(env);
    const PersonRow p = loadPerson(env.connection, kisi);
    // Always reads Liste_parsel, without the undocumented-source switch, and adds only a count and
    // the undocumented total.
    const QString sql = QStringLiteral("SELECT ADA, PARSEL, PAFTA, NITELIK, MEVKII, YUZOLCUM, PAY, BELGESIZ_TOPLAM FROM"
                                       " Liste_parsel WHERE KISI_ID = ? ORDER BY ADA, PARSEL");
    const QVariantList params{kisi};
    db::Connection& c = env.connection;
    return buildPersonList(env, QStringLiteral("REPMALIK"),
                           p.ad + QLatin1Char(' ') + p.soyad + QStringLiteral(" ADINA KAYITLI PARSEL LİSTESİ"), {}, sql, params,
                           {QStringLiteral("Toplam: %1 Adet Parsel").arg(count(c, sql, params)),
                            QStringLiteral("Toplam Belgesiz Miktarı: %1 m²").arg(sum(c, sql, QStringLiteral("BELGESIZ_TOPLAM"), params))});
}

std::unique_ptr<Report> buildRpMaliye(ReportEnv& env)
{
    const QVariant kisi = personOption(env);
    // An unknown FILTER name falls back to all parcels, as does a missing option.
    const ParcelFilter filter = parcelFilterByName(env.option(QStringLiteral("FILTER"), QStringLiteral("all"))).value_or(ParcelFilter::All);
    // A non-empty TITLE is used as it is and skips the person lookup; otherwise the title is built
    // from the person's name and the filter.
    QString title = env.option(QStringLiteral("TITLE"));
    if (title.isEmpty()) {
        const PersonRow p = loadPerson(env.connection, kisi);
        title = ownerParcelTitle(p.ad, p.soyad, filter);
    }
    const QString sql = ownerParcelListSql(filter);
    const QVariantList params{kisi};
    db::Connection& c = env.connection;
    // The area total sums MALIKALAN, the owned area, not YUZOLCUM.
    return buildPersonList(env, QStringLiteral("RPMALIYE"), title, {}, sql, params,
                           {QStringLiteral("Toplam: %1 Adet Parsel").arg(count(c, sql, params)),
                            QStringLiteral("Toplam: %1 m²").arg(sum(c, sql, QStringLiteral("MALIKALAN"), params))});
}

} // namespace orv::lists::layouts
