// The rules of owner rows (MALIK) and of the owner list: companion rows, the death declaration,
// the share-total and undocumented warnings, and the clean-up when an owner goes.
#include "db/rules/RecordRules.h"

#include "common/AppState.h"
#include "common/Dates.h"
#include "common/Messenger.h"
#include "common/NumberFormat.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "db/rules/RuleSql.h"

namespace orv::db::rules {

namespace {

// Share sums are rounded; a parcel of six owners of 1/6 must not read as over-allocated.
constexpr double kShareTolerance = 0.000001;
// Share id of a member of an inheritance joint ownership: counted with its group, not alone.
constexpr int kIstirakShare = 2;

// Sets a bool to true for one scope and restores its earlier value on exit, so nested uses unwind
// correctly. Copying is forbidden because two copies would each restore the value.
class Flag {
public:
    explicit Flag(bool& f) : m_f(f), m_old(f) { m_f = true; }
    ~Flag() { m_f = m_old; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& m_f;
    bool m_old;
};

// A date counts only when it is present, is not a numeric zero (an integer 0 or a double 0.0), and
// dates::fromStored reads it as valid.
bool isRealDate(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QDate && v.toDouble() == 0.0)
        return false;
    return dates::fromStored(v).isValid();
}

} // namespace

void RecordRules::attachOwners()
{
    Dataset& m = m_dm.Malik();
    m.beforePost.add([this](Dataset& d) { return ownerBeforePost(d); });
    m.afterPost.add([this](Dataset& d) { ownerAfterPost(d); });
    m.beforeDelete.add([this](Dataset& d) { return ownerBeforeDelete(d); });
    m.afterDelete.add([this](Dataset&) { refresh(QStringLiteral("Sumpay")); });
    m.afterScroll.add([this](Dataset& d) {
        // m_inOwnerPost, set by ownerAfterPost's Flag, keeps this warning quiet while that handler
        // runs; it gives its own warning at its end.
        if (m_inOwnerPost || d.isEditing() || !m_state.blgUyar)
            return;
        warnUndocumentedTotal(undocumentedWarningPerson());
    });
}

void RecordRules::attachOwnerList()
{
    if (Dataset* list = m_dm.dataset(QStringLiteral("Liste_Malik"))) {
        list->setIndexFieldNames(QStringLiteral("SOYAD,AD,BABAAD"));
        list->afterScroll.add([this](Dataset& d) {
            Dataset* parcels = m_dm.dataset(QStringLiteral("Qrliste_malik"));
            if (!parcels)
                return;
            // The parcel query follows the list's current person. It is re-run only when already
            // open; otherwise the parameter applies when it opens.
            parcels->setParam(QStringLiteral("K_ID"), d.value(QStringLiteral("KISI_ID")));
            if (parcels->isActive())
                parcels->refresh();
        });
        // Read before the list has moved (its first use), the parcels are those of its current person.
        if (Dataset* parcels = m_dm.dataset(QStringLiteral("Qrliste_malik")))
            parcels->beforeOpen.add([list](Dataset& p) {
                if (list->isActive())
                    p.setParam(QStringLiteral("K_ID"), list->value(QStringLiteral("KISI_ID")));
            });
    }
}

QVariant RecordRules::undocumentedWarningPerson() const
{
    // belgesizMalik chooses whose current person is warned about. A missing or closed dataset
    // gives an invalid QVariant.
    const Dataset* d = m_dm.dataset(m_state.belgesizMalik ? QStringLiteral("Malik") : QStringLiteral("Belgesiz"));
    return d && d->isActive() ? d->value(QStringLiteral("KISI_ID")) : QVariant();
}

PostAnswer RecordRules::ownerBeforePost(Dataset& d)
{
    if (parcelLocked(m_dm.Conn(), d.value(QStringLiteral("PARSEL_ID"))))
        return PostAnswer::Discard;
    // Saved for ownerAfterPost, which copies them into locals before it refreshes the dataset.
    m_person = d.value(QStringLiteral("KISI_ID"));
    m_share = d.value(QStringLiteral("PAY"));
    // Both the new and the earlier KISI_ID are passed, so the list covers the person gaining the
    // row and the one losing it.
    refreshUndocumentedList(d.value(QStringLiteral("PARSEL_ID")), {m_person, d.oldValue(QStringLiteral("KISI_ID"))});
    return PostAnswer::Proceed;
}

void RecordRules::ownerAfterPost(Dataset& d)
{
    Flag guard(m_inOwnerPost);
    Connection& c = m_dm.Conn();
    const QVariant parcelId = d.value(QStringLiteral("PARSEL_ID"));
    const QVariant person = m_person;
    const QVariant share = m_share;
    d.refresh();
    refresh(QStringLiteral("Sumpay"));

    // The lambda runs once per result row. A missing parcel leaves both values at 0, so no
    // companion row follows.
    int edinim = 0, tespit = 0;
    c.forEach(QStringLiteral("SELECT EDINIM, TESPIT FROM PARSEL WHERE ID = ?"), {parcelId}, [&](Statement& st) {
        edinim = st.value(0).toInt();
        tespit = st.value(1).toInt();
    });
    // Only under acquisition ground 1, a TESPIT of 2, 3 or 4 adds one row to the matching table.
    // An undocumented row takes the owner's share here, where acquisitions take 1.
    if (edinim == 1) {
        if (tespit == 2 && addCompanionRow(c, QStringLiteral("VERGILI"), parcelId, person))
            refresh(QStringLiteral("Vergili"));
        else if (tespit == 3 && addCompanionRow(c, QStringLiteral("EMLAK_BEYANI"), parcelId, person))
            refresh(QStringLiteral("Emlak_Beyani"));
        else if (tespit == 4 && addCompanionRow(c, QStringLiteral("BELGESIZ"), parcelId, person, share))
            refresh(QStringLiteral("Belgesiz"));
    }
    // Runs for every owner post, whatever EDINIM is.
    deathDeclaration(parcelId, edinim, person);

    const QVariant total = c.scalar(QStringLiteral("SELECT TOPPAY FROM SumPay WHERE PARSEL_ID = ?"), {parcelId});
    // Share values are rounded to ten places, so six owners of 1/6 sum to 1.0000000002, which is
    // under the tolerance and gives no warning. An owner just posted with share id 2, "V. İŞT.",
    // gives no warning.
    if (total.isValid() && !total.isNull() && total.toDouble() > 1.0 + kShareTolerance && share.toInt() != kIstirakShare)
        m_messenger.warning(QStringLiteral("Paylar toplamı 1 den daha büyük:--- ") + numbers::formatGeneral(total.toDouble()) +
                            QStringLiteral(" ---!!!"));
    if (m_state.blgUyar)
        warnUndocumentedTotal(undocumentedWarningPerson());
}

void RecordRules::deathDeclaration(const QVariant& parcelId, int edinim, const QVariant& personId)
{
    if (personId.isNull() || !personId.isValid())
        return;
    Connection& c = m_dm.Conn();
    QString text;
    bool dead = false;
    // Builds the text from the father's name, the KOD_CINSIYET kinship word, the name and the
    // surname, for example "Ali Oğlu Veli Kaya ölüdür.". A person whose gender matches no row
    // gives no row, so the text stays empty.
    c.forEach(QStringLiteral("SELECT K.BABAAD, C.YAKINLIK, K.AD, K.SOYAD, K.OLM_TRH FROM KISI K"
                             " INNER JOIN KOD_CINSIYET C ON TR_UPPER(C.CINSIYET) = TR_UPPER(K.CINSIYET)"
                             " WHERE K.KISI_ID = ? LIMIT 1"),
              {personId}, [&](Statement& st) {
                  text = st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString() + QLatin1Char(' ') +
                         st.value(2).toString() + QLatin1Char(' ') + st.value(3).toString() +
                         QStringLiteral(" ölüdür.");
                  dead = isRealDate(st.value(4));
              });
    // Declared only when the parcel's ground is 2 (ÖLÜ) or the person has a real death date.
    if (text.isEmpty() || (edinim != 2 && !dead))
        return;
    // A row with the same text on this parcel stops a second insert.
    if (c.scalar(QStringLiteral("SELECT 1 FROM HAKLAR WHERE PARSEL_ID = ? AND BEYANLAR = ? LIMIT 1"), {parcelId, text})
            .isValid())
        return;
    c.execute(QStringLiteral("INSERT INTO HAKLAR (PARSEL_ID, BEYANLAR) VALUES (?, ?)"), {parcelId, text});
    refresh(QStringLiteral("Haklar"));
}

bool RecordRules::ownerBeforeDelete(Dataset& d)
{
    Connection& c = m_dm.Conn();
    const QVariant parcelId = d.value(QStringLiteral("PARSEL_ID"));
    if (parcelLocked(c, parcelId))
        return false;
    const QVariant id = d.value(QStringLiteral("ID"));
    {
        Transaction tx(c);
        // The undocumented rows and the owner go in one transaction, and Belgesiz is re-read after
        // the commit.
        cleanUndocumented(c, parcelId, d.value(QStringLiteral("KISI_ID")), QStringLiteral("MALIK"), id);
        c.execute(QStringLiteral("DELETE FROM MALIK WHERE ID = ?"), {id});
        tx.commit();
    }
    refresh(QStringLiteral("Belgesiz"));
    return true;
}

} // namespace orv::db::rules
