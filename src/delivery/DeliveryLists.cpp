/*
 * Rebuilds the TESLIM table with one row per block. Each row holds three comma-joined parcel
 * lists: parcels with no dispute, parcels disputed before cadastre, and parcels disputed during
 * the posting period. The lists are built from PARSEL and DAVA inside one transaction, with
 * progress and cancellation. `countDeliveries` runs the same per-block queries to total the three
 * lists without writing anything. `coverValues`, `storedCoverHtml` and `fillCoverText` then build
 * the handover cover: a template with `$` placeholders, filled with those totals, the district and
 * village, and two people's names.
 */
#include "delivery/DeliveryLists.h"

#include "db/Connection.h"
#include "db/Statement.h"

#include <QStringList>
#include <QVariantList>

namespace orv::delivery {
namespace {

// The parcels of a block by kind, in numeric parcel order. NOT EXISTS keeps a dispute row without
// a parcel from hiding every parcel; an empty court name counts as none.
const char* const kFinal = "SELECT P.PARSEL FROM PARSEL P WHERE P.ADA = ?"
                           " AND NOT EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID) ORDER BY P.PARSEL";
// One DAVA row with a non-blank pre-cadastre court is enough. A court name of only spaces counts
// as blank. A parcel can appear in both this list and the posting list.
const char* const kBefore = "SELECT P.PARSEL FROM PARSEL P WHERE P.ADA = ?"
                            " AND EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID"
                            " AND TRIM(COALESCE(D.KAD_ONCESI, '')) <> '') ORDER BY P.PARSEL";
const char* const kPosting = "SELECT P.PARSEL FROM PARSEL P WHERE P.ADA = ?"
                             " AND EXISTS (SELECT 1 FROM DAVA D WHERE D.PARSEL_ID = P.ID"
                             " AND TRIM(COALESCE(D.ILAN_SONRASI, '')) <> '') ORDER BY P.PARSEL";

struct BlockParcels {
    QStringList final, before, posting;
};

// The block is bound as the only parameter, and parcel values are returned as strings in query
// order.
QStringList parcelsOf(db::Connection& c, const char* sql, const QVariant& block)
{
    QStringList out;
    c.forEach(QString::fromLatin1(sql), {block}, [&](db::Statement& s) { out << s.value(0).toString(); });
    return out;
}

// Blocks stay as `QVariant` so each one binds back into the parcel queries with the type it was
// read with.
QVariantList blocksOf(db::Connection& c)
{
    QVariantList out;
    c.forEach(QStringLiteral("SELECT DISTINCT ADA FROM PARSEL WHERE ADA IS NOT NULL ORDER BY ADA"), {},
              [&](db::Statement& s) { out << s.value(0); });
    return out;
}

// Adds the list lengths, not the parcel numbers. For example, lists of 3, 1 and 0 parcels add 3, 1
// and 0 to the three totals.
void add(DeliveryCounts& counts, const BlockParcels& b)
{
    counts.final += int(b.final.size());
    counts.beforeCadastre += int(b.before.size());
    counts.duringPosting += int(b.posting.size());
}

BlockParcels blockParcels(db::Connection& c, const QVariant& block)
{
    return {parcelsOf(c, kFinal, block), parcelsOf(c, kBefore, block), parcelsOf(c, kPosting, block)};
}

// The column name is spliced into the SQL, so it must be a KAD_SBT column holding a KISI_ID. Only
// the first row is used. Null name parts become empty, and the trim removes the joining space when
// one part is missing.
QString personName(db::Connection& c, const char* column)
{
    return c.scalar(QStringLiteral("SELECT COALESCE(K.AD, '') || ' ' || COALESCE(K.SOYAD, '') FROM KAD_SBT S"
                                   " INNER JOIN KISI K ON K.KISI_ID = S.%1 LIMIT 1")
                        .arg(QString::fromLatin1(column)))
        .toString()
        .trimmed();
}

} // namespace

// Blocks are read before the transaction opens. The DELETE happens inside it, so a cancelled run
// keeps the earlier TESLIM rows. For example, a block whose undisputed parcels are 1, 2 and 5
// stores PRSTUM "1, 2, 5". Progress advances once per block, and the totals are returned only
// after commit.
std::optional<DeliveryCounts> buildDeliveryTable(db::Connection& c, Progress& progress)
{
    const QVariantList blocks = blocksOf(c);
    ProgressScope scope(progress, QStringLiteral("Teslim listesi hazırlanıyor"), int(blocks.size()));
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM TESLIM"));
    const QString sep = QStringLiteral(", ");
    DeliveryCounts counts;
    int n = 0;
    for (const QVariant& block : blocks) {
        if (progress.cancelled())
            return std::nullopt; // the transaction rolls back
        const BlockParcels b = blockParcels(c, block);
        add(counts, b);
        c.execute(QStringLiteral("INSERT INTO TESLIM (ADA, PRSTUM, PRSKAD, PRSILAN) VALUES (?, ?, ?, ?)"),
                  {block, b.final.join(sep), b.before.join(sep), b.posting.join(sep)});
        progress.setValue(++n);
    }
    tx.commit();
    return counts;
}

// Reaches the same totals as `buildDeliveryTable` without a transaction, progress or writes.
DeliveryCounts countDeliveries(db::Connection& c)
{
    DeliveryCounts counts;
    for (const QVariant& block : blocksOf(c))
        add(counts, blockParcels(c, block));
    return counts;
}

CoverValues coverValues(db::Connection& c, const DeliveryCounts& counts)
{
    CoverValues v;
    v.counts = counts;
    c.forEach(QStringLiteral("SELECT ILCE, MAH_KOY FROM YERLESIM LIMIT 1"), {}, [&](db::Statement& s) {
        v.ilce = s.value(0).toString();
        v.koy = s.value(1).toString();
    });
    v.kaduye = personName(c, "KAD_UYESI");
    v.kadmud = personName(c, "KAD_MUDURU");
    return v;
}

// The text lines are HTML-escaped, but the `$` placeholders survive because escaping leaves `$`
// alone. `pre-wrap` keeps the run of spaces in item 7. The table cells hold raw placeholders for
// the two names.
QString storedCoverHtml()
{
    const QString side = QStringLiteral("<tr><td width=\"50%\" align=\"center\">%1</td><td width=\"50%\" align=\"center\">%2</td></tr>");
    QString html = QStringLiteral("<html><body style=\"font-family:'Arial'; font-size:9pt;\">");
    const QStringList lines = {
        QStringLiteral("1- Yukarıda Ada ve Parsel numaraları yazılı $Kesin adet kesinleşen parsel tutanaklarının aslı ile "
                       "kadastro öncesi dava açılan $Kad adet parselin Kadastro tutanakları ve askı ilan süresi içerisinde "
                       "dava açılan $Ilan adet parselin Kadastro tutanaklarının onaylı fotokopileri ekleriyle,"),
        QStringLiteral("2- Teftiş Defteri"),
        QStringLiteral("3- Senetsizler Defteri"),
        QStringLiteral("4- Askı İlan Cetveli"),
        QStringLiteral("5- Birlik Dosyası"),
        QStringLiteral("6- Tapu Kütüğü"),
        QStringLiteral("7- Birlik Tapu Kayıt Defteri                    , Vergi Kayıt Defteri "),
    };
    for (const QString& l : lines)
        html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap;\">%1</p>").arg(l.toHtmlEscaped());
    html += QStringLiteral("<p style=\"margin:0;\"><br/></p><p style=\"margin:0;\"><br/></p>");
    html += QStringLiteral("<p style=\"margin:0;\">%1</p>")
                .arg(QStringLiteral("$Ilce İlçesi $Koy Köyü ' ne ait iş bu .... kalemden oluşan Tasarrufi Evraki "
                                    "müsbiteleri tek tek sayılarak tarafımızdan teslim edildi ve teslim alındı.")
                         .toHtmlEscaped());
    html += QStringLiteral("<p style=\"margin:0;\"><br/></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    html += side.arg(QStringLiteral("TESLİM EDENLER"), QStringLiteral("TESLİM ALANLAR"));
    html += side.arg(QStringLiteral("$Kaduye"), QStringLiteral("$KadMud"));
    html += side.arg(QStringLiteral("Kadastro Üyesi"), QStringLiteral("Kadastro Müdürü"));
    html += QStringLiteral("</table></body></html>");
    return html;
}

// Each key replaces only its first case-insensitive match. That is how the template's "$KadMud"
// takes `v.kadmud`, while any second copy of a placeholder stays as written. Names and places are
// HTML-escaped, and counts are plain numbers.
QString fillCoverText(QString text, const CoverValues& v)
{
    // Longer names first, so that "$Kad" never takes the start of "$Kaduye" or "$Kadmud".
    const std::pair<const char*, QString> pairs[] = {
        {"$Kaduye", v.kaduye.toHtmlEscaped()},
        {"$Kadmud", v.kadmud.toHtmlEscaped()},
        {"$Kesin", QString::number(v.counts.final)},
        {"$Kad", QString::number(v.counts.beforeCadastre)},
        {"$Ilan", QString::number(v.counts.duringPosting)},
        {"$Ilce", v.ilce.toHtmlEscaped()},
        {"$Koy", v.koy.toHtmlEscaped()},
    };
    for (const auto& [key, value] : pairs) {
        const QString k = QString::fromLatin1(key);
        const int at = text.indexOf(k, 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.replace(at, k.size(), value);
    }
    return text;
}

// Fills the built-in template with fresh place and name values and the given totals.
QString coverHtmlFor(db::Connection& c, const DeliveryCounts& counts)
{
    return fillCoverText(storedCoverHtml(), coverValues(c, counts));
}

} // namespace orv::delivery
