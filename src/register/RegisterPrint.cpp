/*
 * Serves register pages to a report. It maps page selections to and from words and captions,
 * builds the SQL that picks a selection's rows from the large or small page table, reads every
 * print setting with its default, and streams pages through RegisterPagePipeline. For each page
 * row, the pipeline reruns prepared statements: owner lines, rights and annotations are keyed by
 * the page's PARSEL_ID, and declarations and pledges by its K_PARSEL_ID. Everything is flattened
 * into one map of named fields. first() or seek() must run before next() or value() yield rows.
 */
#include "register/RegisterPrint.h"

#include "common/IniFile.h"
#include "common/NumberFormat.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "register/RegisterPages.h"

#include <QRectF>

#include <cmath>

namespace orv::reg {

namespace {

// Ties a selection to the word it is parsed from and written as, and to the caption shown for it.
struct SelectionInfo {
    PageSelection selection;
    const char* word;
    const char* caption;
};

// Lookups scan this table in order. infoOf falls back to kSelections[3], so the All entry must
// stay at index 3.
const SelectionInfo kSelections[] = {
    {PageSelection::Declarations, "beyanlar", "Beyanlar"},
    {PageSelection::FirstPages, "ilk", "İlk Sayfalar"},
    {PageSelection::BlankPages, "bos", "Boş Sayfalar"},
    {PageSelection::All, "tumu", "Tümü"},
    {PageSelection::TitlesOnly, "tapular", "Sadece Tapular "},
    {PageSelection::AllButFirstAndLast, "ilk-son-haric", "İlk-Son Haric Tümü"},
};

const SelectionInfo& infoOf(PageSelection s)
{
    // A value not in the table gets All's word and caption.
    for (const SelectionInfo& i : kSelections)
        if (i.selection == s)
            return i;
    return kSelections[3];
}

} // namespace

std::optional<PageSelection> pageSelectionFromWord(const QString& word)
{
    // Letter case is ignored, so "TUMU" gives All. An unknown word gives no value.
    for (const SelectionInfo& i : kSelections)
        if (word.compare(QLatin1String(i.word), Qt::CaseInsensitive) == 0)
            return i.selection;
    return std::nullopt;
}

QString pageSelectionWord(PageSelection selection) { return QString::fromLatin1(infoOf(selection).word); }
QString pageSelectionCaption(PageSelection selection) { return QString::fromUtf8(infoOf(selection).caption); }

QString pageSelectionSql(RegisterKind kind, PageSelection selection, const QString& columns)
{
    // Every condition refers to the page table through alias R. The declaration and pledge tests
    // need a non-empty BEYANLAR or HARF on a KUTUK_HAKLAR or KUTUK_REHINLER row whose PARSEL_ID
    // equals the page's K_PARSEL_ID.
    const QString table = pageTable(kind);
    const QString marker = QStringLiteral("R.PARSEL_ID IN (99999, 999999)");
    const QString declaration = QStringLiteral("EXISTS (SELECT 1 FROM KUTUK_HAKLAR H WHERE H.PARSEL_ID = R.K_PARSEL_ID "
                                               "AND H.BEYANLAR IS NOT NULL AND H.BEYANLAR <> '')");
    const QString pledge = QStringLiteral("EXISTS (SELECT 1 FROM KUTUK_REHINLER P WHERE P.PARSEL_ID = R.K_PARSEL_ID "
                                          "AND P.HARF IS NOT NULL AND P.HARF <> '')");
    // For each non-NULL CILT, picks the row with the smallest ID. Rows with a NULL CILT never
    // count as first pages.
    const QString firstOfVolume =
        QStringLiteral("R.ID IN (SELECT MIN(F.ID) FROM %1 F WHERE F.CILT IS NOT NULL GROUP BY F.CILT)").arg(table);
    QString where;
    switch (selection) {
    case PageSelection::All:
        break;
    // Non-marker pages that have a declaration or a pledge.
    case PageSelection::Declarations:
        where = QStringLiteral("NOT (%1) AND (%2 OR %3)").arg(marker, declaration, pledge);
        break;
    // Marker pages that have a declaration or a pledge.
    case PageSelection::BlankPages:
        where = QStringLiteral("(%1) AND (%2 OR %3)").arg(marker, declaration, pledge);
        break;
    case PageSelection::FirstPages:
        where = firstOfVolume;
        break;
    // Excludes first pages, marker pages and pages with a declaration. A pledge alone does not
    // exclude a page here.
    case PageSelection::TitlesOnly:
        where = QStringLiteral("NOT (%1) AND NOT (%2) AND NOT %3").arg(firstOfVolume, marker, declaration);
        break;
    // Excludes first pages and marker pages only.
    case PageSelection::AllButFirstAndLast:
        where = QStringLiteral("NOT (%1) AND NOT (%2)").arg(firstOfVolume, marker);
        break;
    }
    // For All, where stays empty and no WHERE clause is added. columns is inserted as given.
    return QStringLiteral("SELECT %1 FROM %2 R%3 ORDER BY R.ID")
        .arg(columns, table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
}

int countSelectedPages(db::Connection& conn, RegisterKind kind, PageSelection selection)
{
    // Wraps the same selection query with R.ID as its only column, so the count follows the same
    // rows the pipeline steps through.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)")
                           .arg(pageSelectionSql(kind, selection, QStringLiteral("R.ID"))))
        .toInt();
}

// Every key has a default for when it is missing. The margin defaults (15, 15, 15, 10) and the
// owner sizes (9, 7) equal the defaults shown by MarginSettings, so an unsaved tab prints as it is
// displayed.
RegisterPrintSettings readRegisterPrintSettings(const IniFile& ini)
{
    RegisterPrintSettings s;
    const QString b = QStringLiteral("BTAPU"), k = QStringLiteral("KTAPU"), kt = QStringLiteral("KUTUK");
    // Keys are prefix, side name and number: prefix K with n 1 gives KSAG1, KSOL1, KUST1 and
    // KALT1.
    auto margins = [&](const QString& section, const QString& prefix, int n) {
        RegisterPrintSettings::Margins m;
        m.right = ini.doubleValue(section, QStringLiteral("%1SAG%2").arg(prefix).arg(n), 15);
        m.left = ini.doubleValue(section, QStringLiteral("%1SOL%2").arg(prefix).arg(n), 15);
        m.top = ini.doubleValue(section, QStringLiteral("%1UST%2").arg(prefix).arg(n), 15);
        m.bottom = ini.doubleValue(section, QStringLiteral("%1ALT%2").arg(prefix).arg(n), 10);
        return m;
    };
    // margins holds large side 1, large side 2, small side 1 and small side 2, in that order.
    s.margins[0] = margins(b, QStringLiteral("B"), 1);
    s.margins[1] = margins(b, QStringLiteral("B"), 2);
    s.margins[2] = margins(k, QStringLiteral("K"), 1);
    s.margins[3] = margins(k, QStringLiteral("K"), 2);
    s.yevmiye = ini.value(b, QStringLiteral("YEVMIYE"));
    s.kadastro = ini.value(kt, QStringLiteral("KADASTRO"));
    // One font name serves both the large and the small owner size.
    const QString ownerFont = ini.value(kt, QStringLiteral("MFONT"), QStringLiteral("Arial"));
    s.owner[0] = {ownerFont, ini.doubleValue(kt, QStringLiteral("BKMALIK"), 9)};
    s.owner[1] = {ownerFont, ini.doubleValue(kt, QStringLiteral("KKMALIK"), 7)};
    // Fills a pair: index 0 from the large (B) keys and index 1 from the small (K) keys. The keys
    // are the ones fontItems lists, so Harf Boyutları(2) edits exactly what is read here.
    auto font = [&](FontSetting* target, const char* bSize, const char* bFont, double bDefault, const char* kSize,
                    const char* kFont, double kDefault) {
        target[0] = {ini.value(kt, QString::fromLatin1(bFont), QStringLiteral("Arial")),
                     ini.doubleValue(kt, QString::fromLatin1(bSize), bDefault)};
        target[1] = {ini.value(kt, QString::fromLatin1(kFont), QStringLiteral("Arial")),
                     ini.doubleValue(kt, QString::fromLatin1(kSize), kDefault)};
    };
    font(s.page, "BSAYFA", "BSFONT", 20, "KSAYFA", "KSFONT", 20);
    font(s.sheet, "BPAFTA", "BPAFFONT", 10, "KPAFTA", "KPAFFONT", 10);
    font(s.block, "BADA", "BAFONT", 12, "KADA", "KAFONT", 11);
    font(s.parcel, "BPARSEL", "BPFONT", 12, "KPARSEL", "KPFONT", 11);
    font(s.area, "BALAN", "BALFONT", 10, "KALAN", "KALFONT", 10);
    font(s.place, "BYER", "BYFONT", 9, "KYER", "KYFONT", 9);
    font(s.kind, "BNEVI", "BNFONT", 9, "KNEVI", "KNFONT", 9);
    font(s.nature, "BNITELIK", "BNITELIKFONT", 10, "KNITELIK", "KNITELIKFONT", 10);
    // Only the exact text FsBold sets bold, and a missing key counts as bold.
    s.areaBold = ini.value(kt, QStringLiteral("BALFONTST"), QStringLiteral("FsBold")) == QLatin1String("FsBold");
    s.declarations[0] = {ini.value(kt, QStringLiteral("BEYANBFONT"), QStringLiteral("Courier New")),
                         ini.doubleValue(kt, QStringLiteral("BEYANBBOYUT"), 9)};
    s.declarations[1] = {ini.value(kt, QStringLiteral("BEYANKFONT"), QStringLiteral("Courier New")),
                         ini.doubleValue(kt, QStringLiteral("BEYANKBOYUT"), 8)};
    s.annotations = {ini.value(kt, QStringLiteral("SERHFONT"), QStringLiteral("Arial")),
                     ini.doubleValue(kt, QStringLiteral("SERHFONTBOYUT"), 8)};
    // Only the integer 1, which is also the default, turns growing on.
    s.annotationsGrow = ini.intValue(kt, QStringLiteral("SERHBOYUT"), 1) == 1;
    s.rightsLeft = ini.doubleValue(kt, QStringLiteral("HAKSOL"), 231);
    // The arguments are left, top, width and height, in that order.
    s.largeNature = QRectF(ini.doubleValue(kt, QStringLiteral("BNITELIKLEFT"), 230.717),
                           ini.doubleValue(kt, QStringLiteral("BNITELIKTOP"), 81.756),
                           ini.doubleValue(kt, QStringLiteral("BNITELIKWIDTH"), 85),
                           ini.doubleValue(kt, QStringLiteral("BNITELIKHEIGHT"), 11.906));
    s.smallNature = QRectF(ini.doubleValue(kt, QStringLiteral("KNITELIKLEFT"), 140.229),
                           ini.doubleValue(kt, QStringLiteral("KNITELIKTOP"), 19.8),
                           ini.doubleValue(kt, QStringLiteral("KNITELIKWIDTH"), 71.967),
                           ini.doubleValue(kt, QStringLiteral("KNITELIKHEIGHT"), 12.7));
    // Only left, top and width are read; the height is fixed at 8.
    s.smallPageRef = QRectF(ini.doubleValue(kt, QStringLiteral("KSAYFA_L"), 12.965),
                            ini.doubleValue(kt, QStringLiteral("KSAYFA_T"), 12.965),
                            ini.doubleValue(kt, QStringLiteral("KSAYFA_W"), 32.279), 8);
    return s;
}

namespace {

// The order here is the SELECT column order, so load() reads field i from column i. PARSEL_ID must
// stay at index 1 and K_PARSEL_ID at 15, because load() reads those two indices directly.
const QStringList kPageFields = {
    QStringLiteral("ID"),     QStringLiteral("PARSEL_ID"), QStringLiteral("CILT"),        QStringLiteral("SAYFA"),
    QStringLiteral("ADA"),    QStringLiteral("PARSEL"),    QStringLiteral("PAFTA"),       QStringLiteral("Ha"),
    QStringLiteral("m"),      QStringLiteral("dm"),        QStringLiteral("MEVKII"),      QStringLiteral("NITELIK"),
    QStringLiteral("NEVI"),   QStringLiteral("M_SAYFA"),   QStringLiteral("MABAAT"),      QStringLiteral("K_PARSEL_ID"),
    QStringLiteral("KOY"),    QStringLiteral("MAH"),       QStringLiteral("EDN_TRH"),     QStringLiteral("EDINIM"),
    QStringLiteral("SOKAK")};

// These are indexed like the ten columns of the pledge query: index 3 is BORC and 4 is FAIZ, the
// two that load() formats as numbers.
const QStringList kPledgeFields = {QStringLiteral("R_HARF"),   QStringLiteral("R_MAH"),   QStringLiteral("R_KISI"),
                                   QStringLiteral("R_BORC"),   QStringLiteral("R_FAIZ"),  QStringLiteral("R_DERECE"),
                                   QStringLiteral("R_MUDDET"), QStringLiteral("R_TRH"),   QStringLiteral("R_NO"),
                                   QStringLiteral("R_DUSUNCE")};

QString columnList()
{
    QStringList c;
    for (const QString& f : kPageFields)
        c << QStringLiteral("R.") + f;
    return c.join(QStringLiteral(", "));
}

// NULL reads as an empty string; any other value is trimmed.
QString text(db::Statement& st, int column) { return st.isNull(column) ? QString() : st.text(column).trimmed(); }

} // namespace

RegisterPagePipeline::RegisterPagePipeline(db::Connection& conn, RegisterKind kind, PageSelection selection)
    : reports::Pipeline(QStringLiteral("KUTUK")), m_conn(conn), m_kind(kind), m_selection(selection)
{
    // Read once per pipeline from the YERLESIM row with the lowest ID, so every page carries the
    // same SEMT.
    m_semt = conn.scalar(QStringLiteral("SELECT SEMT FROM YERLESIM ORDER BY ID LIMIT 1")).toString();
}

RegisterPagePipeline::~RegisterPagePipeline() = default;

int RegisterPagePipeline::count() const
{
    // Computed on the first call and cached. Later changes to the tables do not change the result.
    if (!m_count)
        m_count = countSelectedPages(m_conn, m_kind, m_selection);
    return *m_count;
}

bool RegisterPagePipeline::first()
{
    // Each call prepares the page query afresh and so restarts at the first row.
    m_pages = std::make_unique<db::Statement>(m_conn, pageSelectionSql(m_kind, m_selection, columnList()));
    // All four detail statements are created together, so testing m_owners covers them all. They
    // are reused through bind and reset on every later page.
    if (!m_owners) {
        m_owners = std::make_unique<db::Statement>(
            m_conn, QStringLiteral("SELECT MALIK, ISTILK, ISTSON, ISTPAY, ISTGRUBU FROM %1 WHERE KUTUK_ID = ? ORDER BY ID")
                        .arg(lineTable(m_kind)));
        m_rights = std::make_unique<db::Statement>(
            m_conn, QStringLiteral("SELECT H_HARF, HAKLAR, H_TRH, H_YVM, SERH FROM KUTUK_HAKLAR WHERE PARSEL_ID = ? "
                                   "ORDER BY ID"));
        m_declarations = std::make_unique<db::Statement>(
            m_conn, QStringLiteral("SELECT BEYANLAR FROM KUTUK_HAKLAR WHERE PARSEL_ID = ? AND BEYANLAR IS NOT NULL "
                                   "AND BEYANLAR <> '' ORDER BY ID"));
        m_pledges = std::make_unique<db::Statement>(
            m_conn, QStringLiteral("SELECT HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, "
                                   "DUSUNCELER FROM KUTUK_REHINLER WHERE PARSEL_ID = ? ORDER BY ID"));
    }
    return next();
}

bool RegisterPagePipeline::next()
{
    // Before first(), there is no statement and nothing is read.
    if (!m_pages)
        return false;
    m_hasRow = m_pages->step();
    if (m_hasRow)
        load();
    else
        m_row.clear();
    return m_hasRow;
}

bool RegisterPagePipeline::seek(int index)
{
    // Restarts and steps index more times, so index 0 is the first row. It returns false when
    // fewer rows exist.
    if (!first())
        return false;
    for (int i = 0; i < index; ++i)
        if (!next())
            return false;
    return true;
}

void RegisterPagePipeline::load()
{
    // Clearing first keeps a page from inheriting fields of the previous one, such as OWNER4 after
    // a page with four owners.
    m_row.clear();
    for (int i = 0; i < kPageFields.size(); ++i)
        m_row.insert(kPageFields[i].toUpper(), m_pages->value(i));
    m_row.insert(QStringLiteral("SEMT"), m_semt);
    const qint64 key = m_pages->int64(1);
    // A NULL link becomes 0, and 0 skips the declaration and pledge queries below.
    const qint64 link = m_pages->isNull(15) ? 0 : m_pages->int64(15);

    // Owner lines reference the page's PARSEL_ID through KUTUK_ID. Numbering starts at 1: three
    // owners give OWNER1 to OWNER3, their IST fields, and OWNERS = 3.
    m_owners->bindInt64(1, key);
    int n = 0;
    while (m_owners->step()) {
        ++n;
        m_row.insert(QStringLiteral("OWNER%1").arg(n), text(*m_owners, 0));
        m_row.insert(QStringLiteral("ISTILK%1").arg(n), text(*m_owners, 1));
        m_row.insert(QStringLiteral("ISTSON%1").arg(n), text(*m_owners, 2));
        m_row.insert(QStringLiteral("ISTPAY%1").arg(n), text(*m_owners, 3));
        m_row.insert(QStringLiteral("ISTGRUBU%1").arg(n), m_owners->isNull(4) ? 0 : m_owners->int64(4));
    }
    // reset after stepping lets the same statement be bound again for the next page.
    m_owners->reset();
    m_row.insert(QStringLiteral("OWNERS"), n);

    QStringList rights, annotations;
    m_rights->bindInt64(1, key);
    while (m_rights->step()) {
        // A right joins letter, right text, date and journal number with two spaces and drops
        // empty parts. A row without right text adds nothing to HAKLAR but can still add an
        // annotation.
        const QString right = text(*m_rights, 1);
        if (!right.isEmpty()) {
            QStringList parts{text(*m_rights, 0), right, text(*m_rights, 2), text(*m_rights, 3)};
            parts.removeAll(QString());
            rights << parts.join(QStringLiteral("  "));
        }
        const QString serh = text(*m_rights, 4);
        if (!serh.isEmpty())
            annotations << serh;
    }
    m_rights->reset();
    m_row.insert(QStringLiteral("HAKLAR"), rights.join(QLatin1Char('\n')));
    m_row.insert(QStringLiteral("SERH"), annotations.join(QLatin1Char('\n')));

    QStringList declarations;
    // One list per pledge column. Line n of every list belongs to the n-th pledge, and each list
    // is joined into its own R_ field.
    QStringList pledges[10];
    if (link != 0) {
        m_declarations->bindInt64(1, link);
        while (m_declarations->step())
            declarations << text(*m_declarations, 0);
        m_declarations->reset();
        m_pledges->bindInt64(1, link);
        while (m_pledges->step())
            for (int c = 0; c < 10; ++c) {
                // Amounts and rates print the Turkish way ("1.000", "12,5").
                const bool number = (c == 3 || c == 4) && !m_pledges->isNull(c) &&
                                    m_pledges->value(c).typeId() != QMetaType::QString;
                pledges[c] << (number ? numbers::format(m_pledges->real(c), m_pledges->real(c) == std::floor(m_pledges->real(c))
                                                                                 ? QStringLiteral("#,##0")
                                                                                 : QStringLiteral("#,##0.00"))
                                      : text(*m_pledges, c).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            }
        m_pledges->reset();
    }
    m_row.insert(QStringLiteral("BEYANLAR"), declarations.join(QLatin1Char('\n')));
    for (int c = 0; c < 10; ++c)
        m_row.insert(kPledgeFields[c], pledges[c].join(QLatin1Char('\n')));
}

QVariant RegisterPagePipeline::value(const QString& field) const
{
    if (!m_hasRow)
        return {};
    // Upper-casing makes the lookup ignore letter case.
    return m_row.value(field.toUpper());
}

QStringList RegisterPagePipeline::fieldNames() const
{
    // Lists only the fixed fields. The numbered owner fields and OWNERS vary per page and are not
    // included, although value() returns them.
    QStringList names = kPageFields;
    names << QStringLiteral("SEMT") << QStringLiteral("HAKLAR") << QStringLiteral("SERH") << QStringLiteral("BEYANLAR")
          << kPledgeFields;
    return names;
}

} // namespace orv::reg
