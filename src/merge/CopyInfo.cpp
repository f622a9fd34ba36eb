/*
 * Copies chosen kinds of one parcel's information onto another parcel, or onto every parcel of a
 * block. copyInfo parses the typed numbers and finds the source and the targets by SQL. It drops
 * the source from the targets and sets locked targets aside. It then hands each remaining target
 * to one Copier inside a single transaction. Copier::copyTo runs the ticked items in a fixed
 * order, each as SQL that reads the source's rows by its ID and writes them under the target's ID.
 * A cancel or a database error leaves the transaction uncommitted, so nothing is written.
 */
#include "merge/CopyInfo.h"

#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/rules/ParcelValues.h"
#include "db/rules/RuleSql.h"

#include <QRegularExpression>
#include <vector>

namespace orv::merge {

namespace {

// Thrown out of the copy loop when the progress reports a cancel, and caught in copyInfo, which
// reports it and returns with copied set to 0.
struct Cancelled {};

// A parcel's row ID together with its block and parcel numbers; the numbers are needed to rewrite
// the mentions of a parcel inside minutes texts.
struct Parcel {
    qlonglong id = 0;
    qlonglong block = 0;
    qlonglong number = 0;
};

// Blanks are trimmed before parsing, so " 12 " gives 12, while "12a", "" and "*" give nullopt; the
// caller handles "*" before it gets here.
std::optional<qlonglong> wholeNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

// Several rows with the same block and parcel resolve to the lowest ID; when no row matches, the
// scalar is invalid or null and nullopt comes back.
std::optional<qlonglong> findParcel(db::Connection& c, qlonglong block, qlonglong parcel)
{
    const QVariant id = c.scalar(QStringLiteral("SELECT ID FROM PARSEL WHERE ADA = ? AND PARSEL = ? ORDER BY ID LIMIT 1"), {block, parcel});
    return id.isValid() && !id.isNull() ? std::optional<qlonglong>(id.toLongLong()) : std::nullopt;
}

// A NULL column becomes nullopt rather than 0, so the rule code can tell an empty area from a zero
// one.
std::optional<double> optDouble(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

// Holds the connection, the options, the messenger and the source for one run; copyTo is called
// once per target, inside the caller's transaction.
class Copier {
public:
    Copier(db::Connection& c, const CopyOptions& o, Messenger& m, const Parcel& source)
        : m_c(c), m_o(o), m_messenger(m), m_source(source)
    {
    }

    // The order matters: determination() writes the target's TESPIT before decedents() reads it to
    // choose the companion table, so the companion rows follow the copied determination.
    void copyTo(const Parcel& t)
    {
        const QVariant s = m_source.id;
        const QVariant tid = t.id;
        // Each of these is a correlated subquery on the source's ID, so a NULL in the source
        // overwrites the target's value with NULL.
        if (has(CopyItem::Nature))
            m_c.execute(QStringLiteral("UPDATE PARSEL SET NITELIK = (SELECT NITELIK FROM PARSEL WHERE ID = ?) WHERE ID = ?"), {s, tid});
        if (has(CopyItem::Locality))
            m_c.execute(QStringLiteral("UPDATE PARSEL SET SOKAK_MEVKI = (SELECT SOKAK_MEVKI FROM PARSEL WHERE ID = ?) WHERE ID = ?"), {s, tid});
        if (has(CopyItem::Determination))
            determination(tid);
        // Owners are appended, not replaced: when the target already has any MALIK row, the user
        // is asked. A "no" skips the owners of this target only, so for a whole block the question
        // can come once per target that already has owners.
        if (has(CopyItem::Owners)) {
            const bool hasOwners = m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM MALIK WHERE PARSEL_ID = ?"), {tid}).toLongLong() > 0;
            if (!hasOwners || m_messenger.ask(ownersExistQuestion()))
                m_c.execute(QStringLiteral("INSERT INTO MALIK (KISI_ID, PAY, VIST_PAY, ISTGRUBU, PARSEL_ID) SELECT KISI_ID, PAY, VIST_PAY, "
                                           "ISTGRUBU, ? FROM MALIK WHERE PARSEL_ID = ? ORDER BY ID"),
                            {tid, s});
        }
        if (has(CopyItem::Decedents))
            decedents(tid);
        if (has(CopyItem::AcquisitionText))
            acquisitionText(t);
        // The commission minutes are replaced, not appended: the target's rows are deleted first,
        // then the source's rows are copied in rowid order.
        if (has(CopyItem::CommissionText)) {
            m_c.execute(QStringLiteral("DELETE FROM KOMISYON_T WHERE PARSEL_ID = ?"), {tid});
            m_c.execute(QStringLiteral("INSERT INTO KOMISYON_T (PARSEL_ID, KOMISYON, KOMRTF) SELECT ?, KOMISYON, KOMRTF FROM KOMISYON_T "
                                       "WHERE PARSEL_ID = ? ORDER BY rowid"),
                        {tid, s});
        }
        // These tables go through rows(), which appends; the target's existing rows stay next to
        // the copied ones.
        if (has(CopyItem::Title))
            rows(QStringLiteral("TAPULU"), QStringLiteral("KISI_ID, MEVKI, TARIH, SIRA, ZABIT_CILT, ZABIT_SAHIFE, CALISMA_CILT, "
                                                          "CALISMA_SAHIFE, KAYITMIKTARI"), tid);
        if (has(CopyItem::Tax))
            rows(QStringLiteral("VERGILI"), QStringLiteral("KISI_ID, MEVKI, TAHRIR_SIRA_NO, YILI, YUZOLCUM"), tid);
        if (has(CopyItem::Gifts))
            rows(QStringLiteral("HIBE"), QStringLiteral("EDEN_KISI_ID, ALAN_KISI_ID, TARIH"), tid);
        if (has(CopyItem::Sales))
            rows(QStringLiteral("SATIS"), QStringLiteral("SATAN_KISI_ID, ALAN_KISI_ID, TARIH, BEDELI"), tid);
        if (has(CopyItem::Inheritance)) {
            rows(QStringLiteral("INTIKAL_ISTIRAK_BELGE"), QStringLiteral("BELGE"), tid);
            rows(QStringLiteral("INTIKAL_MUSTEREK_BELGE"), QStringLiteral("BELGE"), tid);
            rows(QStringLiteral("INTIKAL_TAKSIM_BELGE"), QStringLiteral("TAKSIM_TRH, BELGE"), tid);
        }
        if (has(CopyItem::Declaration))
            rows(QStringLiteral("EMLAK_BEYANI"), QStringLiteral("KISI_ID, MEVKI, CILT, SAHIFE, SIRA, YILI, YUZOLCUM"), tid);
        // Declarations, Rights and Annotations are columns of the same HAKLAR table, so the ticked
        // ones form a single insert. With only Rights and Annotations ticked, the columns are
        // "HAKLAR, SERH", and the unticked column of the new rows is left to the table's default.
        QStringList rightCols;
        if (has(CopyItem::Declarations))
            rightCols << QStringLiteral("BEYANLAR");
        if (has(CopyItem::Rights))
            rightCols << QStringLiteral("HAKLAR");
        if (has(CopyItem::Annotations))
            rightCols << QStringLiteral("SERH");
        if (!rightCols.isEmpty())
            rows(QStringLiteral("HAKLAR"), rightCols.join(QStringLiteral(", ")), tid);
        if (has(CopyItem::Documents))
            rows(QStringLiteral("EK_BELGELER"), QStringLiteral("CESIT, TARIH, SAYISI, EK_ADEDI"), tid);
        if (has(CopyItem::Pledges))
            rows(QStringLiteral("REHINLER"), QStringLiteral("HARF, REHIN_MAH, KISI_ID, BORC, FAIZ, DERECE, MUDDET, KAYIT_TRH, KAYIT_NO, "
                                                            "DUSUNCELER"), tid);
    }

private:
    db::Connection& m_c;
    const CopyOptions& m_o;
    Messenger& m_messenger;
    Parcel m_source;

    bool has(CopyItem item) const { return m_o.items.contains(item); }

    // Copies of the source's rows of a detail table under the target, in the source's order.
    void rows(const QString& table, const QString& columns, const QVariant& target)
    {
        // The table and column names are spliced into the SQL text, and only the two IDs are
        // bound; ordering by ID gives the copies ascending IDs in the source's order.
        m_c.execute(QStringLiteral("INSERT INTO %1 (PARSEL_ID, %2) SELECT ?, %2 FROM %1 WHERE PARSEL_ID = ? ORDER BY ID").arg(table, columns),
                    {target, m_source.id});
    }

    // The determination and acquisition ground; the undocumented areas follow the new determination.
    void determination(const QVariant& target)
    {
        // Both columns come from the source in one UPDATE, so TESPIT and EDINIM never disagree
        // halfway through.
        m_c.execute(QStringLiteral("UPDATE PARSEL SET TESPIT = (SELECT TESPIT FROM PARSEL WHERE ID = ?), EDINIM = (SELECT EDINIM FROM "
                                   "PARSEL WHERE ID = ?) WHERE ID = ?"),
                    {m_source.id, m_source.id, target});
        db::rules::ParcelValues v;
        // The target's row is read back after the update, so the derivation works on the copied
        // TESPIT together with the target's own areas.
        m_c.forEach(QStringLiteral("SELECT TESPIT, KURU, YUZOLCUM, BELGESIZ_SULU, BELGESIZ_KURU, BELGESIZ_TOPLAM, Ha, m, dm FROM PARSEL "
                                   "WHERE ID = ?"),
                    {target}, [&](db::Statement& st) {
                        // A NULL TESPIT leaves v.tespit at the value ParcelValues starts with.
                        if (!st.isNull(0))
                            v.tespit = st.integer(0);
                        // A NULL KURU is read as true.
                        v.kuru = st.isNull(1) ? true : st.integer(1) != 0;
                        v.yuzolcum = optDouble(st.value(2));
                        v.belgesizSulu = optDouble(st.value(3));
                        v.belgesizKuru = optDouble(st.value(4));
                        v.belgesizToplam = optDouble(st.value(5));
                        v.ha = st.text(6);
                        v.m = st.text(7);
                        v.dm = st.text(8);
                    });
        // The derivation is told that the row already exists, with the area just read as its
        // starting area.
        db::rules::DeriveOptions o;
        o.newRow = false;
        o.areaAtStart = v.yuzolcum;
        db::rules::deriveParcelValues(v, o);
        // Maps nullopt to a null QVariant, so an area the derivation cleared is stored as NULL and
        // not as 0.
        auto opt = [](const std::optional<double>& x) { return x ? QVariant(*x) : QVariant(); };
        // Only the three undocumented area columns are written back; no other value of v reaches
        // the database.
        m_c.execute(QStringLiteral("UPDATE PARSEL SET BELGESIZ_SULU = ?, BELGESIZ_KURU = ?, BELGESIZ_TOPLAM = ? WHERE ID = ?"),
                    {opt(v.belgesizSulu), opt(v.belgesizKuru), opt(v.belgesizToplam), target});
    }

    // Each decedent row of the source with its own heirs; the decedent's companion row follows the
    // target's determination, as when it is keyed.
    void decedents(const QVariant& target)
    {
        // The source decedent's ID is kept so that its heirs can be looked up after the new row is
        // inserted.
        struct Row {
            qlonglong id;
            QVariant person, date;
        };
        // All source decedents are read before any insert, so the inserts into OLU never run while
        // the query over OLU is still stepping.
        std::vector<Row> source;
        m_c.forEach(QStringLiteral("SELECT ID, KISI_ID, OLUM_TRH FROM OLU WHERE PARSEL_ID = ? ORDER BY ID"), {m_source.id},
                    [&](db::Statement& st) { source.push_back({st.int64(0), st.value(1), st.value(2)}); });
        // Read once for all decedents; a NULL TESPIT becomes 0 through toInt and matches none of
        // the branches below.
        const int tespit = m_c.scalar(QStringLiteral("SELECT TESPIT FROM PARSEL WHERE ID = ?"), {target}).toInt();
        for (const Row& r : source) {
            m_c.execute(QStringLiteral("INSERT INTO OLU (PARSEL_ID, KISI_ID, OLUM_TRH) VALUES (?, ?, ?)"), {target, r.person, r.date});
            // The new decedent's ID, under which the source decedent's heirs are copied in their
            // ID order.
            const qlonglong newId = m_c.lastInsertRowId();
            m_c.execute(QStringLiteral("INSERT INTO MIRASCILAR (MURIS_ID, KISI_ID, YAKINLIK) SELECT ?, KISI_ID, YAKINLIK FROM MIRASCILAR "
                                       "WHERE MURIS_ID = ? ORDER BY ID"),
                        {newId, r.id});
            // A decedent without a person gets its heirs but no companion row.
            if (!db::rules::isSet(r.person))
                continue;
            // kTespitBelgesiz adds a BELGESIZ row with the extra argument 1, 2 adds a VERGILI row,
            // 3 adds an EMLAK_BEYANI row, and any other value adds none.
            if (tespit == db::rules::kTespitBelgesiz)
                db::rules::addCompanionRow(m_c, QStringLiteral("BELGESIZ"), target, r.person, 1);
            else if (tespit == 2)
                db::rules::addCompanionRow(m_c, QStringLiteral("VERGILI"), target, r.person);
            else if (tespit == 3)
                db::rules::addCompanionRow(m_c, QStringLiteral("EMLAK_BEYANI"), target, r.person);
        }
    }

    // Replaces the target's minutes texts. The delete is safe to run first only because copyInfo
    // removes the source from the targets; the source's rows are then read into memory and
    // inserted one by one with their mentions rewritten.
    void acquisitionText(const Parcel& t)
    {
        m_c.execute(QStringLiteral("DELETE FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"), {t.id});
        std::vector<std::pair<QVariant, QVariant>> texts;
        m_c.forEach(QStringLiteral("SELECT EDINIM, EDNMEMO FROM PARSEL_TUTANAK WHERE PARSEL_ID = ? ORDER BY rowid"), {m_source.id},
                    [&](db::Statement& st) { texts.emplace_back(st.value(0), st.value(1)); });
        // A null or invalid value stays as it is. Otherwise, copying from 101/5 to 101/7 turns
        // "101 Ada 5 Parsel " into "101 Ada 7 Parsel ".
        auto rewrite = [&](const QVariant& v) {
            if (v.isNull() || !v.isValid())
                return v;
            return QVariant(rewriteParcelMention(v.toString(), m_source.block, m_source.number, t.block, t.number));
        };
        for (const auto& [edinim, memo] : texts)
            m_c.execute(QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (?, ?, ?)"),
                        {t.id, rewrite(edinim), rewrite(memo)});
    }
};

} // namespace

// Built once on the first call, as a function-local static, and then shared by every caller.
const std::vector<CopyItemName>& copyItemNames()
{
    static const std::vector<CopyItemName> names = {
        {CopyItem::Nature, "nitelik"},       {CopyItem::Locality, "mevkii"},    {CopyItem::Determination, "tespit"},
        {CopyItem::Owners, "malik"},         {CopyItem::AcquisitionText, "edinim"}, {CopyItem::Decedents, "muris"},
        {CopyItem::Title, "tapu"},           {CopyItem::Tax, "vergi"},          {CopyItem::Declaration, "emlak"},
        {CopyItem::Gifts, "hibe"},           {CopyItem::Sales, "satis"},        {CopyItem::Inheritance, "intikal"},
        {CopyItem::Declarations, "beyan"},   {CopyItem::Annotations, "serh"},   {CopyItem::Rights, "hak"},
        {CopyItem::Documents, "belge"},      {CopyItem::Pledges, "rehin"},      {CopyItem::CommissionText, "komisyon"},
    };
    return names;
}

// A linear search over the table, trimmed and ignoring case: " Malik " gives Owners, and an
// unknown word gives nullopt.
std::optional<CopyItem> copyItemFromWord(const QString& word)
{
    for (const CopyItemName& n : copyItemNames())
        if (word.trimmed().compare(QLatin1String(n.word), Qt::CaseInsensitive) == 0)
            return n.item;
    return std::nullopt;
}

// For block 101 and parcel 5 the message begins "101/5 parsel".
QString parcelMissingMessage(qlonglong block, qlonglong parcel)
{
    return QStringLiteral("%1/%2 parsel sistemde kayıtlı değil!!!. Lütfen kontrol ediniz.").arg(block).arg(parcel);
}

// Each pass matches one spelling of the gap between "Ada" and the parcel number. The trailing "
// Parsel " stops "101 Ada 55 Parsel " from matching parcel 5, and the lookbehind stops "1101 Ada 5
// Parsel " from matching block 101.
QString rewriteParcelMention(const QString& text, qlonglong fromBlock, qlonglong fromParcel, qlonglong toBlock, qlonglong toParcel)
{
    QString out = text;
    for (const QString& gap : {QStringLiteral("  "), QStringLiteral(" ")}) {
        const QString from = QStringLiteral("%1 Ada%2%3 Parsel ").arg(fromBlock).arg(gap).arg(fromParcel);
        const QString to = QStringLiteral("%1 Ada%2%3 Parsel ").arg(toBlock).arg(gap).arg(toParcel);
        // escape() makes the built mention match literally.
        const QRegularExpression re(QStringLiteral("(?<!\\d)") + QRegularExpression::escape(from),
                                    QRegularExpression::CaseInsensitiveOption);
        out.replace(re, to);
    }
    return out;
}

CopyResult copyInfo(db::Connection& c, const CopyOptions& options, Messenger& messenger, Progress& progress)
{
    CopyResult result;
    const auto srcBlock = wholeNumber(options.sourceBlock);
    const auto srcParcel = wholeNumber(options.sourceParcel);
    const auto desBlock = wholeNumber(options.targetBlock);
    // "*" selects every parcel of the block; desParcel is then set to 0 only so that the check
    // below passes.
    const bool wholeBlock = options.targetParcel.trimmed() == QStringLiteral("*");
    const auto desParcel = wholeBlock ? std::optional<qlonglong>(0) : wholeNumber(options.targetParcel);
    // When any of the four is not a whole number, nothing is read and the result stays not ok.
    if (!srcBlock || !srcParcel || !desBlock || !desParcel) {
        messenger.error(wholeNumbersMessage());
        return result;
    }
    const auto sourceId = findParcel(c, *srcBlock, *srcParcel);
    if (!sourceId) {
        messenger.error(parcelMissingMessage(*srcBlock, *srcParcel));
        return result;
    }
    const Parcel source{*sourceId, *srcBlock, *srcParcel};
    std::vector<Parcel> targets;
    if (wholeBlock) {
        // Every parcel of the block, in ID order; an empty block gives no targets, and the run
        // still ends ok with copied 0.
        c.forEach(QStringLiteral("SELECT ID, PARSEL FROM PARSEL WHERE ADA = ? ORDER BY ID"), {*desBlock},
                  [&](db::Statement& st) { targets.push_back({st.int64(0), *desBlock, st.int64(1)}); });
    } else {
        const auto id = findParcel(c, *desBlock, *desParcel);
        if (!id) {
            messenger.error(parcelMissingMessage(*desBlock, *desParcel));
            return result;
        }
        targets.push_back({*id, *desBlock, *desParcel});
    }
    // The source is never its own target: its texts would be deleted before they are read and its
    // rows doubled.
    std::erase_if(targets, [&](const Parcel& p) { return p.id == source.id; });

    // Locked targets: a parcel box cannot be written, so the copy stops; otherwise they are skipped.
    const bool parcelBox = options.items.contains(CopyItem::Nature) || options.items.contains(CopyItem::Locality) ||
                           options.items.contains(CopyItem::Determination);
    // The targets that will be written, in the same order as targets.
    std::vector<Parcel> open;
    for (const Parcel& p : targets) {
        if (!db::rules::parcelLocked(c, p.id)) {
            open.push_back(p);
            continue;
        }
        if (parcelBox && !options.items.isEmpty()) {
            messenger.error(db::rules::lockMessage());
            return result;
        }
        // A block of 10 parcels with 2 locked and only Owners ticked writes 8 targets and reports
        // skippedLocked as 2.
        ++result.skippedLocked;
    }

    try {
        ProgressScope scope(progress, QStringLiteral("Bilgiler kopyalanıyor..."), static_cast<int>(open.size()));
        db::Transaction tx(c);
        Copier copier(c, options, messenger, source);
        // With nothing ticked, the loop is skipped and the empty transaction commits, so the
        // result is still ok with copied 0.
        if (!options.items.isEmpty())
            for (const Parcel& p : open) {
                copier.copyTo(p);
                ++result.copied;
                progress.step();
                // Checked after each target, so a cancel takes effect only once the current target
                // is written; the throw leaves the transaction uncommitted.
                if (progress.cancelled())
                    throw Cancelled{};
            }
        tx.commit();
    } catch (const Cancelled&) {
        messenger.info(QStringLiteral("Kopyalama işlemi iptal edildi."));
        // Reset because the uncommitted writes are discarded; skippedLocked keeps its count.
        result.copied = 0;
        return result;
    } catch (const db::DbError& e) {
        messenger.error(QStringLiteral("Kopyalama yapılamadı: %1").arg(e.message()));
        result.copied = 0;
        return result;
    }
    result.ok = true;
    messenger.info(copyDoneMessage());
    return result;
}

} // namespace orv::merge
