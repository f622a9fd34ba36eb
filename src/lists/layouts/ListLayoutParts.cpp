/*
 * Supplies the shared building blocks of the list layouts: one read of the work-area and official
 * names, two option readers, and helpers that place labels, boxes and fields on a band in
 * millimetres. The builders read the names once and put the area line and table heading into the
 * page header and one row into the detail band. They put a signature block into both the summary
 * and the page footer, then call applySignaturePlacement so that only one of the two prints.
 */
#include "lists/layouts/ListLayoutParts.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace orv::lists::layouts {

using namespace orv::reports;

ListPrintNames loadListPrintNames(db::Connection& c)
{
    ListPrintNames n;
    // Only the first settlement row by ID is used; with no row the area names stay empty.
    c.forEach(QStringLiteral("SELECT IL, ILCE, BELDE, MAH_KOY FROM YERLESIM ORDER BY ID LIMIT 1"), {},
              [&](db::Statement& st) {
                  n.il = st.text(0);
                  n.ilce = st.text(1);
                  n.belde = st.text(2);
                  n.mahKoy = st.text(3);
              });
    // KTKISI is read without a limit, so with several rows the last row read wins.
    c.forEach(QStringLiteral("SELECT KADTEK1, KADTEK2 FROM KTKISI"), {}, [&](db::Statement& st) {
        n.kadTek1 = st.text(0);
        n.kadTek2 = st.text(1);
    });
    // The template's %1 is filled with a KAD_SBT column name, giving a subquery that turns that
    // person id into "AD SOYAD". This lets the four officials be read in one statement.
    const QString person = QStringLiteral("(SELECT CONCAT(K.AD, ' ', K.SOYAD) FROM KISI K WHERE K.KISI_ID = S.%1)");
    c.forEach(QStringLiteral("SELECT S.KAD_MUD, %1, %2, %3, %4 FROM KAD_SBT S ORDER BY S.ID LIMIT 1")
                  .arg(person.arg(QStringLiteral("TASARRUF_KONT_MEM")), person.arg(QStringLiteral("KAD_MUDURU")),
                       person.arg(QStringLiteral("KAD_UYESI")), person.arg(QStringLiteral("KONTROL_MUH"))),
              {}, [&](db::Statement& st) {
                  n.kadMud = st.text(0);
                  n.tasKontMem = st.text(1);
                  n.mudur = st.text(2);
                  n.kadUye = st.text(3);
                  n.kontrolM = st.text(4);
              });
    return n;
}

bool signaturesEveryPage(const ReportEnv& env)
{
    // The value is trimmed and lower-cased. "every", "1" or "her" mean every page; anything else,
    // including a missing option or "last", means after the last row.
    const QString v = env.option(QStringLiteral("SIGNATURES")).trimmed().toLower();
    return v == QLatin1String("every") || v == QLatin1String("1") || v == QLatin1String("her");
}

bool ownerBasedUndocumented(const ReportEnv& env)
{
    // Defaults to "1". Only the exact value "0" after trimming turns the owner-based source off,
    // so "no" still counts as on.
    const QString v = env.option(QStringLiteral("BELGESIZMALIK"), QStringLiteral("1")).trimmed();
    return v != QLatin1String("0");
}

void applySignaturePlacement(Report& report, bool everyPage)
{
    // The layouts build both bands; this only switches which one prints, and a missing band is
    // skipped.
    if (report.summary)
        report.summary->visible = !everyPage;
    if (report.pageFooter)
        report.pageFooter->visible = everyPage;
}

FontSpec listFont(double sizePt, bool bold)
{
    FontSpec f;
    f.sizePt = sizePt;
    f.bold = bold;
    return f;
}

void addAreaLine(Band& band, const ListPrintNames& n, double y, double width)
{
    const FontSpec b = listFont(9, true), f = listFont(9);
    // The space left of the 40 mm page-number block is split in three. With width 262, q = 74, and
    // each value box is 53 mm wide after its 20 mm label.
    const double q = (width - 40) / 3;
    const QString labels[3] = {QStringLiteral("İl :"), QStringLiteral("İlçe :"), QStringLiteral("Mah./Köy :")};
    const QString values[3] = {n.il, n.ilce, n.mahKoy};
    for (int i = 0; i < 3; ++i) {
        band.addLabel(labels[i], QRectF(i * q, y, 20, 5), b);
        band.addLabel(values[i], QRectF(i * q + 20, y, q - 21, 5), f);
    }
    band.addLabel(QStringLiteral("Sayfa No:"), QRectF(width - 40, y, 22, 5), b);
    band.addSystem(SystemValue::PageNumber, QRectF(width - 18, y, 18, 5), f);
}

void addSignatureBlock(Band& band, const ListPrintNames& n, double y, double width)
{
    const FontSpec f = listFont(9), b = listFont(9, true);
    band.addLabel(QStringLiteral("Tarafımızdan hazırlanmıştır......./......./20......"), QRectF(0, y + 2, 110, 5), f);
    band.addLabel(n.kadTek1, QRectF(0, y + 10, 55, 5), b, HAlign::Center);
    band.addLabel(n.kadTek2, QRectF(57, y + 10, 55, 5), b, HAlign::Center);
    band.addLabel(QStringLiteral("Kontrol Edilmiştir."), QRectF(width - 70, y + 2, 70, 5), f, HAlign::Center);
    band.addLabel(n.tasKontMem, QRectF(width - 70, y + 10, 70, 5), b, HAlign::Center);
}

double addTableHeader(Band& band, const std::vector<TableColumn>& columns, double y, double rowHeight, const FontSpec& font)
{
    double x = 0;
    for (size_t i = 0; i < columns.size();) {
        const TableColumn& c = columns[i];
        // A column with no group is one box spanning both heading rows, and its title starts half
        // a row down to sit centred.
        if (c.group.isEmpty()) {
            band.addShape(QRectF(x, y, c.width, 2 * rowHeight));
            band.addLabel(c.title, QRectF(x + 0.5, y + rowHeight / 2 + 0.5, c.width - 1, rowHeight), font, HAlign::Center);
            x += c.width;
            ++i;
            continue;
        }
        // The columns of one group: the heading over their joint width.
        size_t j = i;
        double groupWidth = 0;
        while (j < columns.size() && columns[j].group == c.group) {
            groupWidth += columns[j].width;
            ++j;
        }
        band.addShape(QRectF(x, y, groupWidth, rowHeight));
        band.addLabel(c.group, QRectF(x + 0.5, y + 0.5, groupWidth - 1, rowHeight - 1), font, HAlign::Center);
        for (size_t k = i; k < j; ++k) {
            band.addShape(QRectF(x, y + rowHeight, columns[k].width, rowHeight));
            band.addLabel(columns[k].title, QRectF(x + 0.5, y + rowHeight + 0.5, columns[k].width - 1, rowHeight - 1), font,
                          HAlign::Center);
            x += columns[k].width;
        }
        i = j;
    }
    // The bottom of the two heading rows: starting at y 21 with 5 mm rows, it returns 31.
    return y + 2 * rowHeight;
}

void addTableRow(Band& band, Pipeline* pipeline, const std::vector<TableColumn>& columns, double height, const FontSpec& font)
{
    double x = 0;
    for (const TableColumn& c : columns) {
        Item& box = band.addShape(QRectF(x, 0, c.width, height));
        // The border box grows with the band, so when a word-wrapped memo stretches the row, every
        // column's box keeps the full row height.
        box.stretchToBand = true;
        // The memo is inset 0.7 mm on each side and 0.5 mm from the top, so its text clears the
        // box lines.
        Item& field = band.addMemo(pipeline, c.field, QRectF(x + 0.7, 0.5, c.width - 1.4, height - 1), font);
        field.halign = c.align;
        field.displayFormat = c.format;
        field.stretch = true;
        field.wordWrap = true;
        x += c.width;
    }
}

} // namespace orv::lists::layouts
