/*
 * Wires the person dataset's rules and one owner check into the data module from the constructor;
 * attachPersonRules creates a single instance as a child of the data module and attaches the
 * code-table rules with it. m_inserting carries whether the current post is an insert from the
 * beforePost handler to afterPost, which clears it. A person inserted while an owner row is being
 * inserted has its id written into that owner row.
 */
#include "db/rules/PersonRules.h"

#include "common/AppContext.h"
#include "common/Messenger.h"
#include "db/Persons.h"
#include "db/Statement.h"
#include "db/DataModule.h"
#include "db/rules/CodeRules.h"

namespace orv::db::rules {

namespace {

bool isBlank(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }


} // namespace

PersonRules::PersonRules(TFrmDm& dm, Messenger& messenger) : QObject(&dm), m_dm(dm), m_messenger(messenger)
{
    setObjectName(QStringLiteral("PersonRules"));
    Dataset& kisi = dm.Kisi();
    kisi.afterOpen.add([](Dataset& d) { d.setIndexFieldNames(QStringLiteral("AD,SOYAD,BABAAD")); });

    kisi.beforePost.add([this](Dataset& d) {
        Connection& c = m_dm.Conn();
        // Recorded here and read in afterPost, where the dataset state no longer shows an insert.
        m_inserting = d.state() == DatasetState::Insert;
        if (isBlank(d.value(QStringLiteral("ADRES")))) {
            if (const QString address = defaultPersonAddress(c); !address.isNull())
                d.setValue(QStringLiteral("ADRES"), address);
        }
        const QVariant tc = d.value(QStringLiteral("TC_KIMLIK_NO"));
        if (m_inserting && !isBlank(tc)) {
            const QString owner = personNameWithTc(c, tc.toString());
            if (!owner.isNull()) {
                // Cleared before discarding, so a later afterPost does not treat another post as
                // this new person.
                m_inserting = false;
                m_messenger.error(tcTakenMessage(owner));
                return PostAnswer::Discard;
            }
        }
        return PostAnswer::Proceed;
    });
    kisi.afterPost.add([this](Dataset& d) { afterPost(d); });
    kisi.beforeDelete.add([this](Dataset& d) { return beforeDelete(d); });

    // The owner's surname against the headman and local experts of the parcel.
    dm.Malik().afterPost.add([this](Dataset& d) {
        const QString clash = surnameClashMessage(m_dm.Conn(), d.value(QStringLiteral("PARSEL_ID")), d.value(QStringLiteral("KISI_ID")));
        if (!clash.isEmpty())
            m_messenger.warning(clash);
    });
}

void PersonRules::afterPost(Dataset& d)
{
    const bool inserted = m_inserting;
    m_inserting = false;
    QVariant newId = d.value(QStringLiteral("KISI_ID"));
    // When the posted row carries no KISI_ID, the connection's last inserted row id stands for the
    // new person.
    if (inserted && (isBlank(newId)))
        newId = m_dm.Conn().lastInsertRowId();

    m_dm.refreshKisiSec();
    // Only active datasets that are not being edited are re-read, so a row in progress is not
    // lost.
    for (const char* name : {"QrOlu", "ADSOYAD"})
        if (Dataset* q = m_dm.dataset(QString::fromLatin1(name)); q && q->isActive() && !q->isEditing())
            q->refresh();

    // A person created while an owner row is being entered becomes that owner: only a new person,
    // and that person's own id (never merely the highest id, never after editing someone else).
    if (!inserted)
        return;
    Dataset& malik = m_dm.Malik();
    if (malik.isActive() && malik.state() == DatasetState::Insert)
        malik.setValue(QStringLiteral("KISI_ID"), newId);
}

bool PersonRules::beforeDelete(Dataset& d)
{
    const QVariant id = d.value(QStringLiteral("KISI_ID"));
    if (isBlank(id))
        return true;
    // Person 1 is never deleted and no message is shown.
    if (id.toLongLong() == 1)
        return false; // the first person is the program's own and stays, silently
    if (isPersonReferenced(m_dm.Conn(), id.toLongLong())) {
        m_messenger.error(personInUseMessage());
        return false;
    }
    return true;
}

void attachPersonRules(TFrmDm& dm, AppContext& context)
{
    // A second call finds the existing child by object name and returns, so neither the person
    // rules nor the code rules are attached twice.
    if (dm.findChild<PersonRules*>(QStringLiteral("PersonRules"), Qt::FindDirectChildrenOnly))
        return;
    new PersonRules(dm, context.messenger);
    attachCodeRules(dm);
}

} // namespace orv::db::rules
