// The rules of the parcel dataset: defaults of a new parcel, the lock, the duplicate and renumbering
// questions, the derived columns, the fee-rate default and the order after posting.
#include "db/rules/RecordRules.h"

#include "common/AppState.h"
#include "common/AreaText.h"
#include "common/Dates.h"
#include "common/Messenger.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "db/rules/FeeRate.h"
#include "db/rules/ParcelValues.h"
#include "db/rules/RuleSql.h"

namespace orv::db::rules {

namespace {

// Default order of the parcel dataset, block then parcel; attachParcel sets it, and the afterOpen
// handler restores it only when an open leaves the order empty.
const QString kOrder = QStringLiteral("ADA,PARSEL");

// NULL or invalid becomes no value rather than 0, so deriveParcelValues can tell an empty column
// from an entered zero.
std::optional<double> optDouble(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// Empty text becomes a NULL variant, so empty Ha, m and dm texts are written as NULL.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// NULL becomes an empty string, so an old and a new NULL compare equal and the renumbering
// question shows a blank number instead of a type name.
QString numberText(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// Reads up to limit KISI_ID values of table in ID order; the table name comes only from the
// literals the callers pass, and a table with no rows gives an empty vector.
std::vector<QVariant> firstPersons(Connection& c, const char* table, int limit)
{
    std::vector<QVariant> out;
    c.forEach(QStringLiteral("SELECT KISI_ID FROM %1 ORDER BY ID LIMIT %2").arg(QLatin1String(table)).arg(limit), {},
              [&](Statement& st) { out.push_back(st.value(0)); });
    return out;
}

} // namespace

void RecordRules::attachParcel()
{
    Dataset& p = m_dm.Parsel();
    p.setIndexFieldNames(kOrder);
    // The order is filled in only when empty, so an order set after posting (parcelSortOrder)
    // survives a later reopen.
    p.afterOpen.add([](Dataset& d) {
        if (d.indexFieldNames().isEmpty())
            d.setIndexFieldNames(kOrder);
    });
    p.onNewRecord.add([](Dataset& d) { d.setValue(QStringLiteral("MUAF"), true); });
    p.afterInsert.add([this](Dataset& d) { parcelAfterInsert(d); });
    p.beforePost.add([this](Dataset& d) { return parcelBeforePost(d); });
    p.afterPost.add([this](Dataset& d) { parcelAfterPost(d); });
    p.beforeDelete.add([this](Dataset& d) { return parcelBeforeDelete(d); });
}

// The minutes date repeats the one remembered by parcelAfterPost, so a run of parcels keeps the
// same date; an invalid or legacy empty date falls back to today.
void RecordRules::parcelAfterInsert(Dataset& d)
{
    const bool remembered = m_lastMinutesDate.isValid() && m_lastMinutesDate != dates::legacyEmptyDate();
    d.setValue(QStringLiteral("TUTANAK_HAZ_TRH"), remembered ? m_lastMinutesDate : QDate::currentDate());
    d.setValue(QStringLiteral("SENETSIZLST"), true);
    d.setValue(QStringLiteral("KURU"), true);
}

PostAnswer RecordRules::parcelBeforePost(Dataset& d)
{
    Connection& c = m_dm.Conn();
    const bool inserting = d.state() == DatasetState::Insert;

    const QVariant minutesDate = d.value(QStringLiteral("TUTANAK_HAZ_TRH"));
    // Only a QDate equal to the legacy empty date is replaced; NULL or other types are left for
    // the rest of the post.
    if (minutesDate.typeId() == QMetaType::QDate && minutesDate.toDate() == dates::legacyEmptyDate())
        d.setValue(QStringLiteral("TUTANAK_HAZ_TRH"), QDate::currentDate());

    // A locked parcel stays as it is; locking and unlocking themselves go through.
    if (!inserting && d.oldValue(QStringLiteral("KILITLI")).toBool() && d.value(QStringLiteral("KILITLI")).toBool()) {
        m_messenger.error(lockMessage());
        return PostAnswer::Refuse;
    }

    const QVariant ada = d.value(QStringLiteral("ADA"));
    const QVariant parsel = d.value(QStringLiteral("PARSEL"));
    // The duplicate check runs only for inserts with a non-zero block or parcel; "IS ?" lets NULL
    // match NULL, so block 12 with no parcel number finds other rows of block 12 with none.
    // Answering No cancels the post.
    if (inserting) {
        if (isSet(ada) || isSet(parsel)) {
            const bool exists =
                c.scalar(QStringLiteral("SELECT 1 FROM PARSEL WHERE ADA IS ? AND PARSEL IS ? LIMIT 1"), {ada, parsel})
                    .isValid();
            if (exists &&
                !m_messenger.ask(QStringLiteral(
                    "Bu parsel daha önceden girilmiş. İkinci bir kayıt oluşturmak istiyor musunuz?")))
                return PostAnswer::Cancel;
        }
    } else {
        const QVariant oldAda = d.oldValue(QStringLiteral("ADA"));
        const QVariant oldParsel = d.oldValue(QStringLiteral("PARSEL"));
        // Renumbering is compared as text; moving 12/3 to 12/4 asks about "12/3" becoming "12/4",
        // and a No cancels.
        if (numberText(oldAda) != numberText(ada) || numberText(oldParsel) != numberText(parsel)) {
            const QString q = numberText(oldAda) + QLatin1Char('/') + numberText(oldParsel) +
                              QStringLiteral(" numaralı parseli ") + numberText(ada) + QLatin1Char('/') +
                              numberText(parsel) + QStringLiteral(" olarak değiştirmek istiyor musunuz?");
            if (!m_messenger.ask(q))
                return PostAnswer::Cancel;
        }
    }

    const QVariant area = d.value(QStringLiteral("YUZOLCUM"));
    // An area whose hectare text does not fit refuses the post before any derived column is
    // written.
    if (isSet(area) && !area::areaTexts(area.toDouble()).fits) {
        m_messenger.error(QStringLiteral("Yüzölçüm çok büyük: %1 m² hektar sütununa sığmıyor (en çok 9999 hektar).")
                              .arg(area.toString()));
        return PostAnswer::Refuse;
    }

    // While parcelImport is set, officials and derived columns stay as the imported row carries
    // them.
    if (!m_state.parcelImport) {
        parcelDefaultOfficials(d);
        ParcelValues v;
        const QVariant tespit = d.value(QStringLiteral("TESPIT"));
        if (!tespit.isNull() && tespit.isValid())
            v.tespit = tespit.toInt();
        v.kuru = d.value(QStringLiteral("KURU")).toBool();
        v.yuzolcum = optDouble(area);
        v.belgesizSulu = optDouble(d.value(QStringLiteral("BELGESIZ_SULU")));
        v.belgesizKuru = optDouble(d.value(QStringLiteral("BELGESIZ_KURU")));
        v.belgesizToplam = optDouble(d.value(QStringLiteral("BELGESIZ_TOPLAM")));
        v.ha = d.value(QStringLiteral("Ha")).toString();
        v.m = d.value(QStringLiteral("m")).toString();
        v.dm = d.value(QStringLiteral("dm")).toString();
        DeriveOptions o;
        o.newRow = inserting;
        // The area at the start of the edit lets deriveParcelValues keep hand-entered area texts
        // when the area itself did not change.
        o.areaAtStart = optDouble(d.oldValue(QStringLiteral("YUZOLCUM")));
        deriveParcelValues(v, o);
        // Only computed values are written; a part left without a value keeps its column as it is.
        const auto setOpt = [&d](const char* f, const std::optional<double>& x) {
            if (x)
                d.setValue(QString::fromLatin1(f), *x);
        };
        setOpt("BELGESIZ_SULU", v.belgesizSulu);
        setOpt("BELGESIZ_KURU", v.belgesizKuru);
        setOpt("BELGESIZ_TOPLAM", v.belgesizToplam);
        d.setValue(QStringLiteral("Ha"), textOrNull(v.ha));
        d.setValue(QStringLiteral("m"), textOrNull(v.m));
        d.setValue(QStringLiteral("dm"), textOrNull(v.dm));
    }

    // The default rate is looked up only when the current value lacks a rate, from BILM_TAPULUSUZ
    // of the first HARC row, and written only when defaultFeeRate returns one.
    if (lacksFeeRate(d.value(QStringLiteral("HARC_ORANI")))) {
        const QVariant untitledAbsent = c.scalar(QStringLiteral("SELECT BILM_TAPULUSUZ FROM HARC ORDER BY ID LIMIT 1"));
        if (const auto rate = defaultFeeRate(d.value(QStringLiteral("HARC_ORANI")), untitledAbsent))
            d.setValue(QStringLiteral("HARC_ORANI"), *rate);
    }
    return PostAnswer::Proceed;
}

// Fills empty official columns from the first rows of MUHTAR, KAD_TEK and BILIRKISI; columns
// already set are never overwritten.
void RecordRules::parcelDefaultOfficials(Dataset& d)
{
    Connection& c = m_dm.Conn();
    if (!isSet(d.value(QStringLiteral("MUHTAR")))) {
        const auto m = firstPersons(c, "MUHTAR", 1);
        if (!m.empty())
            d.setValue(QStringLiteral("MUHTAR"), m.front());
    }
    const bool tek1 = !isSet(d.value(QStringLiteral("KAD_TEK1")));
    const bool tek2 = !isSet(d.value(QStringLiteral("KAD_TEK2")));
    if (tek1 || tek2) {
        const auto t = firstPersons(c, "KAD_TEK", 3);
        if (tek1 && !t.empty())
            d.setValue(QStringLiteral("KAD_TEK1"), t.front());
        if (tek2 && t.size() == 2)
            d.setValue(QStringLiteral("KAD_TEK2"), t.back());
    }
    if (!isSet(d.value(QStringLiteral("BKISI1")))) {
        const auto b = firstPersons(c, "BILIRKISI", 3);
        if (!b.empty())
            for (int i = 0; i < 3; ++i)
                d.setValue(QStringLiteral("BKISI%1").arg(i + 1), b[std::min<size_t>(static_cast<size_t>(i), b.size() - 1)]);
    }
}

// Stores the posted minutes date for the next parcelAfterInsert; an invalid date is remembered as
// today.
void RecordRules::parcelAfterPost(Dataset& d)
{
    const QDate minutes = d.value(QStringLiteral("TUTANAK_HAZ_TRH")).toDate();
    m_lastMinutesDate = minutes.isValid() ? minutes : QDate::currentDate();
    // The posted row takes its place in the chosen order; the other rows are already in it.
    const QString order = m_state.parcelSortOrder.isEmpty() ? d.indexFieldNames() : m_state.parcelSortOrder;
    // When the chosen order differs, switching it re-sorts everything, so the cursor is moved back
    // to the posted row by ID; otherwise only the current row is repositioned.
    if (order != d.indexFieldNames()) {
        const QVariant id = d.value(QStringLiteral("ID"));
        d.setIndexFieldNames(order);
        d.locate(QStringLiteral("ID"), id);
    } else {
        d.placeRow(d.currentRow());
    }
    refreshUndocumentedList(d.value(QStringLiteral("ID")));
}

bool RecordRules::parcelBeforeDelete(Dataset& d)
{
    const QVariant id = d.value(QStringLiteral("ID"));
    // The lock is read from the current row; a locked parcel refuses deletion before anything is
    // removed.
    if (d.value(QStringLiteral("KILITLI")).toBool()) {
        m_messenger.error(lockMessage());
        return false;
    }
    // The parcel goes with every row under it, all at once; the dataset's own delete then finds
    // nothing left to remove. Keys are never reused, so no later parcel inherits stale rows.
    deleteParcelWithRows(m_dm.Conn(), id);
    return true;
}

} // namespace orv::db::rules
