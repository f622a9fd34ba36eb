/*
 * Creates the single rules object of a data module and holds helpers that several dataset rules
 * share: re-reading a dataset, re-reading the undocumented list only when it may show a change,
 * the share-code rules with their value walk, and the large undocumented total warning.
 * attachRecordRules is the entry point; on its first call it sets the dataset messengers and the
 * person rules, then constructs RecordRules, whose constructor attaches each group of dataset
 * events.
 */
#include "db/rules/RecordRules.h"

#include "common/AppContext.h"
#include "common/UndocumentedSource.h"
#include "db/DatasetMessenger.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "db/rules/PersonRules.h"
#include "db/rules/RuleSql.h"
#include "db/rules/ShareValues.h"

namespace orv::db::rules {

RecordRules::RecordRules(TFrmDm& dm, AppState& state, Messenger& messenger)
    : QObject(&dm), m_dm(dm), m_state(state), m_messenger(messenger)
{
    setObjectName(QStringLiteral("RecordRules"));
    attachParcel();
    attachShares();
    attachOwners();
    attachOwnerList();
    attachDetails();
    attachTitleRecords();
}

RecordRules* attachRecordRules(TFrmDm& dm, AppContext& context)
{
    // The existing object is found by its object name, so repeated calls return it without
    // attaching anything again.
    if (auto* existing = dm.findChild<RecordRules*>(QStringLiteral("RecordRules"), Qt::FindDirectChildrenOnly))
        return existing;
    setDatasetMessengers(dm, &context.messenger);
    attachPersonRules(dm, context);
    return new RecordRules(dm, context.state, context.messenger);
}

void RecordRules::refresh(const QString& datasetName)
{
    if (Dataset* d = m_dm.dataset(datasetName); d && d->isActive() && !d->isEditing())
        d->refresh();
}

void RecordRules::refreshUndocumentedList(const QVariant& parcelId, const QVariantList& persons)
{
    Dataset* list = m_dm.dataset(QStringLiteral("Liste_Belgesiz"));
    // A list not read yet reads fresh rows on its first use.
    if (!list || !list->isLoaded())
        return;
    // Re-reading it after every post would cost as much as that person's parcels, which for the
    // treasury is most of the area.
    const Dataset* master = list->master();
    const QVariant kisi = master && master->isActive() && !master->isEmpty() ? master->value(QStringLiteral("KISI_ID"))
                                                                             : QVariant();
    // Without a master person (no master, an empty master or a NULL id) the list is always
    // re-read; otherwise it is re-read when one of the given persons is the master's person.
    bool affected = kisi.isNull() || !kisi.isValid();
    for (const QVariant& p : persons)
        affected = affected || (!p.isNull() && p.isValid() && p.toLongLong() == kisi.toLongLong());
    // Otherwise it asks whether the master's person owns this parcel: with master person 7 and
    // parcel 30, only a MALIK row (30, 7) re-reads the list.
    if (!affected && parcelId.isValid() && !parcelId.isNull())
        affected = m_dm.Conn()
                       .scalar(QStringLiteral("SELECT 1 FROM MALIK WHERE PARSEL_ID = ? AND KISI_ID = ? LIMIT 1"),
                               {parcelId, kisi})
                       .isValid();
    if (affected)
        refresh(QStringLiteral("Liste_Belgesiz"));
}

// ---------------------------------------------------------------- share codes

void RecordRules::attachShares()
{
    Dataset& pay = m_dm.Kod_Pay();
    // The share text is parsed on each post; an invalid text refuses the post, a value is stored
    // in DEGER, and any other kind passes with DEGER untouched.
    pay.beforePost.add([this](Dataset& d) {
        const QString text = d.value(QStringLiteral("ADI")).toString();
        const ShareValue v = shareValue(text);
        if (v.kind == ShareValue::Kind::Invalid) {
            m_messenger.error(invalidShareMessage(text));
            return PostAnswer::Refuse;
        }
        if (v.kind == ShareValue::Kind::Value)
            d.setValue(QStringLiteral("DEGER"), v.value);
        return PostAnswer::Proceed;
    });
    // Each open of the share codes recomputes the stored values from their texts.
    pay.afterOpen.add([this](Dataset&) { walkShareValues(); });
    pay.afterPost.add([](Dataset& d) { d.refresh(); });
}

void RecordRules::walkShareValues()
{
    Connection& c = m_dm.Conn();
    if (!c.isOpen() || !c.hasTable(QStringLiteral("KOD_PAY")))
        return;
    const ShareWalkResult r = recomputeShareValues(c);
    QStringList fresh;
    // m_reportedShareTexts lasts as long as this object, so a text that cannot be read is warned
    // about on the first walk only.
    for (const QString& t : r.badTexts)
        if (!m_reportedShareTexts.contains(t)) {
            m_reportedShareTexts.insert(t);
            fresh << QLatin1Char('"') + t + QLatin1Char('"');
        }
    if (!fresh.isEmpty())
        m_messenger.warning(QStringLiteral("Pay oranı okunamayan kayıtlar atlandı, değerleri değiştirilmedi: %1")
                                .arg(fresh.join(QStringLiteral(", "))));
    Dataset& pay = m_dm.Kod_Pay();
    // Re-read only when the walk changed rows and no share row is being edited.
    if (r.updated > 0 && pay.isActive() && !pay.isEditing())
        pay.refresh();
}

// ---------------------------------------------------------------- undocumented warning

void RecordRules::warnUndocumentedTotal(const QVariant& personId)
{
    // Does nothing with BlgUyar off or without a person.
    if (!m_state.blgUyar || personId.isNull() || !personId.isValid())
        return;
    try {
        Dataset* sum = m_dm.dataset(QStringLiteral("SumBelgesiz"));
        if (!sum)
            return;
        // The source may have been switched since the sum was last read.
        const QString sql = undocumentedSource(m_state).personSumSql();
        // The dataset is closed before its SQL changes; it is no longer active and is opened below
        // instead of refreshed.
        if (sum->sql() != sql) {
            sum->close();
            sum->setSql(sql);
        }
        sum->setParam(QStringLiteral("KISIID"), personId);
        if (sum->isActive())
            sum->refresh();
        else
            sum->open();
        const double total = sum->isEmpty() ? 0.0 : sum->value(QStringLiteral("BelgesizToplam")).toDouble();
        // A total of exactly 100000 does not warn; an empty sum counts as 0.
        if (total <= 100000.0)
            return;
        QString name;
        m_dm.Conn().forEach(QStringLiteral("SELECT AD, SOYAD FROM KISI WHERE KISI_ID = ?"), {personId}, [&](Statement& st) {
            name = st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString();
        });
        m_messenger.warning(QStringLiteral("Dikkat!!! ") + name +
                            QStringLiteral(" Adına Toplam Belgesiz Miktarı 100000 i Geçti!!!!"));
    } catch (const DbError&) {
        // A warning must never stand in the way of the work it accompanies.
    }
}

} // namespace orv::db::rules
