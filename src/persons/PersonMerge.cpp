/*
 * Parses two typed person ids and checks them against each other and against the KISI table, asks
 * the user to confirm, then merges the records. The merge repoints every person column from the
 * removed id to the kept one and deletes the removed KISI row. mergePersonsAsk does every check
 * and message and calls mergePersons only after confirmation. A DbError from the merge is shown to
 * the user rather than passed on.
 */
#include "persons/PersonMerge.h"

#include "common/Messenger.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Persons.h"
#include "db/Schema.h"

namespace orv::persons {
std::optional<qlonglong> parsePersonId(const QString& text)
{
    bool ok = false;
    // Trimmed first, so " 12 " reads as 12; a zero or negative result is refused just below.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

int mergePersons(db::Connection& c, qlonglong keep, qlonglong gone)
{
    int replaced = 0;
    // commit is reached only when every UPDATE and the DELETE have run without throwing.
    db::Transaction tx(c);
    // One UPDATE per person column that personColumns lists; execute's results are summed as the
    // replaced-row count, e.g. two columns with 3 and 2 matches give 5.
    for (const db::PersonColumn& pc : db::personColumns(c))
        replaced += c.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(db::schema::quoted(pc.table), db::schema::quoted(pc.column)),
                              {keep, gone});
    // Runs after all the updates, so no listed person column still holds the deleted id when the
    // transaction commits.
    c.execute(QStringLiteral("DELETE FROM KISI WHERE KISI_ID = ?"), {gone});
    tx.commit();
    return replaced;
}

bool mergePersonsAsk(db::Connection& c, Messenger& messenger, const QString& keepText, const QString& goneText)
{
    const QString keepTrim = keepText.trimmed();
    const QString goneTrim = goneText.trimmed();
    // Text comparison catches "5" against "5"; "5" against "05" passes here and is caught after
    // parsing.
    if (keepTrim.isEmpty() || goneTrim.isEmpty() || keepTrim == goneTrim) {
        messenger.error(samePersonMessage());
        return false;
    }
    const auto keep = parsePersonId(keepTrim);
    const auto gone = parsePersonId(goneTrim);
    if (!keep || !gone) {
        // Names the first id that failed, checking the kept id before the removed one.
        messenger.error(QStringLiteral("Kişi numarası geçersiz: \"%1\"").arg(!keep ? keepTrim : goneTrim));
        return false;
    }
    if (*keep == *gone) {
        messenger.error(samePersonMessage());
        return false;
    }
    // Person 1 may still be the kept record; only its removal is refused.
    if (*gone == 1) {
        messenger.error(QStringLiteral("1 nolu kişi kaydı silinemez, başka bir kayıtla birleştirilemez!!!"));
        return false;
    }
    // Both ids must have a KISI row before the question is asked.
    for (qlonglong id : {*keep, *gone})
        if (!c.scalar(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISI_ID = ?"), {id}).toLongLong()) {
            messenger.error(QStringLiteral("%1 nolu kişi kaydı bulunamadı!!!").arg(id));
            return false;
        }
    const QString k = QString::number(*keep);
    const QString g = QString::number(*gone);
    if (!messenger.ask(g + QStringLiteral(" nolu kişi kaydının bulunduğu tüm girişler ") + k +
                       QStringLiteral(" nolu kişi kaydı ile değiştirilecek. Onaylıyor musunuz? "))) {
        messenger.info(QStringLiteral("Birleştirme işlemi iptal edildi!!!"));
        return false;
    }
    // The replaced-row count is not used here; only success or a DbError matters.
    try {
        mergePersons(c, *keep, *gone);
    } catch (const db::DbError& e) {
        messenger.error(QStringLiteral("Birleştirme yapılamadı, hiçbir kayıt değiştirilmedi: %1").arg(e.message()));
        return false;
    }
    messenger.info(QStringLiteral("Birleştirme işlemi tamamlandı!!!\nDİKKAT ") + g +
                   QStringLiteral(" nolu kişi adına düzenlenmiş tüm edinim sebeplerini kontrol ederek düzeltiniz.!!!"));
    return true;
}

} // namespace orv::persons
