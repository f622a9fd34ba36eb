// Reading the person workbook's first sheet with freexl (in the reading child process); the child's
// parent side and saving the persons are PersonWorkbook.cpp's.
#include "import/PersonWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <freexl.h>

namespace orv::importer {

namespace {

// Owns a freexl handle. Opening stores its status in rc, the destructor closes the handle only
// when one was set, and copying is deleted so the handle is closed once.
struct Workbook {
    const void* h = nullptr;
    int rc = FREEXL_OK;
    explicit Workbook(const QString& path) { rc = freexl_open(QFile::encodeName(path).constData(), &h); }
    ~Workbook()
    {
        if (h)
            freexl_close(h);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
};

QString numberText(double v)
{
    // Whole values below 1e15 in magnitude are written without decimals, for example 12345678901.0
    // gives "12345678901". The bound keeps the cast within qint64 and where doubles hold integers
    // exactly. Any other value, NaN and infinity included, uses up to 15 significant digits.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// freexl gives dates as "yyyy-mm-dd" and date-times as "yyyy-mm-dd hh:mm:ss".
QString dateText(const char* text)
{
    const QString s = QString::fromUtf8(text);
    // Only the first ten characters are parsed, and a text that is not an ISO date is returned as
    // it came. For example, "2020-03-05 14:30:00" gives "05/03/2020 14:30:00", and "2020-03-05
    // 00:00:00" gives "05/03/2020".
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        return s;
    QString out = d.toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = s.mid(11);
    if (!time.isEmpty() && time != QLatin1String("00:00:00"))
        out += QLatin1Char(' ') + time;
    return out;
}

QString cellText(const FreeXL_CellValue& v)
{
    // Empty cells and any type not listed give an empty text. Time cells keep freexl's text.
    switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return numberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: return dateText(v.value.text_value);
    case FREEXL_CELL_TIME: return QString::fromUtf8(v.value.text_value);
    default: return {};
    }
}

QString unreadableWorkbookMessage(const QString& path)
{
    return QStringLiteral("Excel dosyası okunamadı: ") + QFileInfo(path).fileName();
}

} // namespace

const QStringList& personWorkbookColumns()
{
    static const QStringList columns = {
        QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("AD"),        QStringLiteral("SOYAD"),
        QStringLiteral("BABAAD"),       QStringLiteral("CINSIYET"),  QStringLiteral("UYRUK"),
        QStringLiteral("NUF_KAY_YER"),  QStringLiteral("CILT"),      QStringLiteral("SAYFA"),
        QStringLiteral("DOGUM_TRH"),    QStringLiteral("TEL"),       QStringLiteral("ADRES"),
        QStringLiteral("OLM_TRH")};
    return columns;
}

QString personWorkbookNotice(const QString& programFolder)
{
    return QStringLiteral("DİKKAT!!! Kişi bilgileri ") + programFolder + QStringLiteral("kisi.xls örneğinde olduğu gibi girilmelidir");
}

PersonSheet readPersonWorkbookHere(const QString& path)
{
    PersonSheet out;
    // 13, the width required and read; columns after M are never read.
    const int n = static_cast<int>(personWorkbookColumns().size());
    Workbook wb(path);
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The conditions short-circuit: the sheet is selected and measured only after a successful
    // open, and sheet 0 is the first one.
    if (wb.rc != FREEXL_OK || !wb.h || freexl_select_active_worksheet(wb.h, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(wb.h, &rows, &columns) != FREEXL_OK) {
        out.message = unreadableWorkbookMessage(path);
        return out;
    }
    if (columns < n) {
        out.message = QStringLiteral("Excel dosyasının ilk sayfasında A-M arası 13 sütun yok: ") + QFileInfo(path).fileName();
        return out;
    }
    // Row 0 holds the headings, so at least two rows are needed for one person.
    if (rows < 2) {
        out.message = QStringLiteral("Excel dosyasının ilk sayfasında kişi satırı yok: ") + QFileInfo(path).fileName();
        return out;
    }
    out.rows.reserve(rows - 1);
    // Starts at 1 to skip the headings. Every later row is kept, fully empty ones included.
    for (unsigned int r = 1; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < n; ++c) {
            FreeXL_CellValue v;
            // One unreadable cell refuses the whole sheet and drops the rows already read.
            if (freexl_get_cell_value(wb.h, r, c, &v) != FREEXL_OK) {
                out.rows.clear();
                out.message = unreadableWorkbookMessage(path);
                return out;
            }
            row << cellText(v).trimmed();
        }
        out.rows.push_back(row);
    }
    out.ok = true;
    return out;
}

} // namespace orv::importer
