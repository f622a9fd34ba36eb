// The rules of a parcel's detail rows: the lock of the parcel (pending changes dropped silently,
// deletions refused), the undocumented rows, the companion rows of givers, sellers and decedents,
// and the defaults of the title records to apply.
#include "db/rules/RecordRules.h"

#include "common/AppState.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "db/rules/RuleSql.h"

namespace orv::db::rules {

namespace {

// Detail datasets whose rows are only guarded by the lock; those listed with `reread` read their
// rows again after a post.
const struct {
    // The dataset's name in the data module; a name the module lacks is skipped.
    const char* name;
    // True for the first thirteen entries; the minutes datasets are not re-read.
    bool reread;
} kGuarded[] = {
    {"Tapulu", true},          {"Vergili", true},          {"Emlak_Beyani", true},   {"Ek_Belgeler", true},
    {"Haklar", true},          {"Rehinler", true},         {"Itiraz", true},         {"Taniklar", true},
    {"Dava", true},            {"Intikal_Istirak", true},  {"Intikal_Musterek", true}, {"Intikal_Taksim", true},
    {"Mirascilar", true},      {"Tutanak", false},         {"TutanakPrt", false},    {"KOMTUT", false},
};

// The title-record fields a new row of the same register entry starts with.
const char* const kTitleDefaults[] = {"ZABIT_CILT", "ZABIT_SAHIFE", "SIRA",           "TARIH",
                                      "MEVKI",      "KAYITMIKTARI", "CALISMA_SAHIFE", "CALISMA_CILT"};

} // namespace

// Finds the parcel from the row's own PARSEL_ID, or for rows that only carry MURIS_ID through the
// decedent's parcel. A dataset with neither column is never locked.
bool RecordRules::rowParcelLocked(const Dataset& d) const
{
    Connection& c = m_dm.Conn();
    if (d.fieldIndex(QStringLiteral("PARSEL_ID")) >= 0)
        return parcelLocked(c, d.value(QStringLiteral("PARSEL_ID")));
    if (d.fieldIndex(QStringLiteral("MURIS_ID")) >= 0)
        return parcelLocked(c, parcelOfDecedent(c, d.value(QStringLiteral("MURIS_ID"))));
    return false;
}

void RecordRules::attachDetails()
{
    // Discard drops a locked parcel's pending change without a message, while deleteCheck
    // answering false refuses the deletion.
    const auto lockCheck = [this](Dataset& d) { return rowParcelLocked(d) ? PostAnswer::Discard : PostAnswer::Proceed; };
    const auto deleteCheck = [this](Dataset& d) { return !rowParcelLocked(d); };
    for (const auto& g : kGuarded) {
        Dataset* d = m_dm.dataset(QString::fromLatin1(g.name));
        if (!d)
            continue;
        d->beforePost.add(lockCheck);
        d->beforeDelete.add(deleteCheck);
        if (g.reread)
            d->afterPost.add([](Dataset& x) { x.refresh(); });
    }

    Dataset& b = m_dm.ds(QStringLiteral("Belgesiz"));
    b.beforePost.add([this](Dataset& d) {
        if (rowParcelLocked(d))
            return PostAnswer::Discard;
        // A row without a person is dropped rather than stored.
        const QVariant person = d.value(QStringLiteral("KISI_ID"));
        if (person.isNull() || !person.isValid())
            return PostAnswer::Discard;
        const QVariant pay = d.value(QStringLiteral("PAY"));
        // An empty share becomes 1, the whole share.
        if (pay.isNull() || !pay.isValid())
            d.setValue(QStringLiteral("PAY"), 1);
        return PostAnswer::Proceed;
    });
    b.afterPost.add([this](Dataset& d) {
        // A row whose person id reads as 0 is removed from the table after its post, and the
        // re-read then clears it from the dataset.
        if (d.value(QStringLiteral("KISI_ID")).toLongLong() == 0)
            m_dm.Conn().execute(QStringLiteral("DELETE FROM BELGESIZ WHERE ID = ?"), {d.value(QStringLiteral("ID"))});
        d.refresh();
        if (m_state.blgUyar)
            warnUndocumentedTotal(undocumentedWarningPerson());
    });
    b.beforeDelete.add(deleteCheck);

    // Each acquisition dataset is paired with the column that holds its former holder: giver,
    // seller or decedent.
    attachAcquisition(QStringLiteral("Hibe"), QStringLiteral("EDEN_KISI_ID"));
    attachAcquisition(QStringLiteral("Satis"), QStringLiteral("SATAN_KISI_ID"));
    attachAcquisition(QStringLiteral("Olu"), QStringLiteral("KISI_ID"));
}

void RecordRules::attachAcquisition(const QString& datasetName, const QString& personField)
{
    Dataset& a = m_dm.ds(datasetName);
    a.beforePost.add([this, personField](Dataset& d) {
        if (rowParcelLocked(d))
            return PostAnswer::Discard;
        // Kept in m_person for acquisitionAfterPost, which uses it instead of reading the row
        // again; the owner post uses the same member.
        m_person = d.value(personField);
        return PostAnswer::Proceed;
    });
    a.afterPost.add([this](Dataset& d) { acquisitionAfterPost(d); });
    const QString table = a.tableName();
    // The table name is read once, when attaching, and captured for every later delete.
    a.beforeDelete.add([this, table, personField](Dataset& d) { return acquisitionBeforeDelete(d, table, personField); });
}

void RecordRules::acquisitionAfterPost(Dataset& d)
{
    // Belgesiz is re-read after every OLU post, even when no companion row follows.
    const bool decedent = d.tableName().compare(QLatin1String("OLU"), Qt::CaseInsensitive) == 0;
    if (decedent)
        refresh(QStringLiteral("Belgesiz"));
    // A row without a person has nobody to give a companion row to.
    if (!isSet(m_person))
        return;
    Connection& c = m_dm.Conn();
    const QVariant parcelId = d.value(QStringLiteral("PARSEL_ID"));
    // A missing parcel gives 0, so no branch runs. Here there is no EDINIM test, and an
    // undocumented companion row always takes share 1. Each dataset is re-read only when
    // addCompanionRow answers true.
    const int tespit = c.scalar(QStringLiteral("SELECT TESPIT FROM PARSEL WHERE ID = ?"), {parcelId}).toInt();
    if (tespit == 4 && addCompanionRow(c, QStringLiteral("BELGESIZ"), parcelId, m_person, 1))
        refresh(QStringLiteral("Belgesiz"));
    else if (tespit == 2 && addCompanionRow(c, QStringLiteral("VERGILI"), parcelId, m_person))
        refresh(QStringLiteral("Vergili"));
    else if (tespit == 3 && addCompanionRow(c, QStringLiteral("EMLAK_BEYANI"), parcelId, m_person))
        refresh(QStringLiteral("Emlak_Beyani"));
}

// Deletes the row itself, its heirs for a decedent, and its undocumented rows. It answers false
// only for a locked parcel.
bool RecordRules::acquisitionBeforeDelete(Dataset& d, const QString& table, const QString& personField)
{
    if (rowParcelLocked(d))
        return false;
    Connection& c = m_dm.Conn();
    const QVariant id = d.value(QStringLiteral("ID"));
    const bool decedent = table.compare(QLatin1String("OLU"), Qt::CaseInsensitive) == 0;
    {
        // The row, its heirs and the former holder's undocumented rows go together.
        Transaction tx(c);
        // The undocumented rows are cleaned before the row goes, inside the same transaction as
        // the deletes.
        cleanUndocumented(c, d.value(QStringLiteral("PARSEL_ID")), d.value(personField), table, id);
        if (decedent)
            c.execute(QStringLiteral("DELETE FROM MIRASCILAR WHERE MURIS_ID = ?"), {id});
        // The table name is written into the SQL because a placeholder cannot name a table; it
        // comes from the dataset, never from typed text.
        c.execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {id});
        tx.commit();
    }
    refresh(QStringLiteral("Belgesiz"));
    return true;
}

// Does nothing without Tapu_Uyg. Each post remembers the key title fields, and the next inserted
// row starts with them, so rows of one register entry need not be typed again.
void RecordRules::attachTitleRecords()
{
    Dataset* t = m_dm.dataset(QStringLiteral("Tapu_Uyg"));
    if (!t)
        return;
    t->beforePost.add([this](Dataset& d) {
        m_titleDefaults.clear();
        for (const char* f : kTitleDefaults)
            m_titleDefaults << d.value(QString::fromLatin1(f));
        return PostAnswer::Proceed;
    });
    t->afterPost.add([](Dataset& d) { d.refresh(); });
    t->afterInsert.add([this](Dataset& d) {
        // Nothing is copied before any post, or when the first remembered field, ZABIT_CILT, was
        // empty or NULL.
        if (m_titleDefaults.isEmpty() || m_titleDefaults.front().toString().isEmpty())
            return;
        int i = 0;
        for (const char* f : kTitleDefaults)
            d.setValue(QString::fromLatin1(f), m_titleDefaults.value(i++));
    });
}

} // namespace orv::db::rules
