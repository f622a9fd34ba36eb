/*
 * Finds where a person is referenced and answers the person screens' lookups with direct SQL on
 * the open connection. personColumns merges a fixed ordered list with every KISI_ID-named column
 * of the declared schema and keeps only those the file really has. isPersonReferenced probes each
 * of those columns outside the work tables. The remaining functions each run one or two small
 * queries and build the texts the screens and record rules show.
 */
#include "db/Persons.h"

#include "common/Messenger.h"
#include "common/TurkishText.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Statement.h"

#include <QSet>

namespace orv::db {

namespace {

bool isWorkTable(const QString& table)
{
    // Matched on the upper-cased declared name, so the stored table's case does not matter.
    static const QSet<QString> work = {QStringLiteral("ASKI"), QStringLiteral("ASKI_ORMAN"), QStringLiteral("KUTUK_B"),
                                       QStringLiteral("MALIK_B"), QStringLiteral("K_KUTUK"), QStringLiteral("MALIK_K")};
    return work.contains(table.toUpper());
}

struct Named {
    const char* table;
    const char* column;
};

// The order the replacement has always run in; the schema walk below adds whatever else names a person.
constexpr Named kOrdered[] = {
    {"BELGESIZ", "KISI_ID"},        {"BILIRKISI", "KISI_ID"},      {"EMLAK_BEYANI", "KISI_ID"},
    {"ITIRAZ", "KISI_ID"},          {"KAD_TEK", "KISI_ID"},        {"MALIK", "KISI_ID"},
    {"MIRASCILAR", "KISI_ID"},      {"MUHTAR", "KISI_ID"},         {"OLU", "KISI_ID"},
    {"REHINLER", "KISI_ID"},        {"TAPU_GELEN", "KISI_ID"},     {"TAPU_REHINLER", "KISI_ID"},
    {"TAPULU", "KISI_ID"},          {"VERGILI", "KISI_ID"},        {"HIBE", "EDEN_KISI_ID"},
    {"HIBE", "ALAN_KISI_ID"},       {"SATIS", "SATAN_KISI_ID"},    {"SATIS", "ALAN_KISI_ID"},
    {"KAD_SBT", "KAD_MUDURU"},      {"KAD_SBT", "KONTROL_MUH"},    {"KAD_SBT", "MUHENDIS"},
    {"KAD_SBT", "KAD_UYESI"},       {"KAD_SBT", "TASARRUF_KONT_MEM"}, {"KAD_SBT", "FEN_KONT_MEM"},
    {"PARSEL", "KAD_TEK1"},         {"PARSEL", "KAD_TEK2"},        {"PARSEL", "MUHTAR"},
    {"PARSEL", "BKISI1"},           {"PARSEL", "BKISI2"},          {"PARSEL", "BKISI3"},
    {"PARSEL", "KULLANICI"},
};

} // namespace

std::vector<PersonColumn> personColumns(const Connection& c)
{
    std::vector<PersonColumn> out;
    QSet<QString> seen;
    // The key is taken before the file is consulted, so a pair in both kOrdered and the schema
    // walk is looked up once and keeps its kOrdered place. The real table and column names are
    // stored, so later SQL uses the file's own spelling.
    auto add = [&](const QString& table, const QString& column) {
        const QString key = table.toUpper() + QLatin1Char('.') + column.toUpper();
        if (seen.contains(key))
            return;
        seen.insert(key);
        const auto realTable = c.findTable(table);
        if (!realTable)
            return;
        const auto info = c.column(*realTable, column);
        if (!info)
            return;
        out.push_back({*realTable, info->name, isWorkTable(table)});
    };
    for (const Named& n : kOrdered)
        add(QString::fromLatin1(n.table), QString::fromLatin1(n.column));
    for (const TableDef& t : schema::tables()) {
        // KISI's own KISI_ID is the person's key, not a reference to one.
        if (t.name.compare(QLatin1String("KISI"), Qt::CaseInsensitive) == 0)
            continue;
        for (const ColumnDef& col : t.columns) {
            const QString upper = col.name.toUpper();
            if (upper == QLatin1String("KISI_ID") || upper.endsWith(QLatin1String("_KISI_ID")))
                add(t.name, col.name);
        }
    }
    return out;
}

bool isPersonReferenced(Connection& c, qlonglong personId)
{
    for (const PersonColumn& pc : personColumns(c)) {
        // Rows in work tables are rebuilt by prints, so they never block a deletion.
        if (pc.workTable)
            continue;
        // One query per column, stopping at the first row found; a reference counts only when the
        // value returned is valid and not null.
        const QVariant hit = c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(schema::quoted(pc.table), schema::quoted(pc.column)),
                                      {personId});
        if (hit.isValid() && !hit.isNull())
            return true;
    }
    return false;
}

QString defaultPersonAddress(Connection& c)
{
    QString address;
    // LIMIT 1 runs the callback at most once; with no YERLESIM row, address stays a null string.
    c.forEach(QStringLiteral("SELECT MAH_KOY, ILCE FROM YERLESIM ORDER BY ID LIMIT 1"), {}, [&](Statement& st) {
        address = st.value(0).toString() + QStringLiteral(" / ") + st.value(1).toString();
    });
    return address;
}

QString personNameWithTc(Connection& c, const QString& tc)
{
    QString name;
    // The number is trimmed before matching; with duplicates, the lowest KISI_ID wins.
    c.forEach(QStringLiteral("SELECT AD, SOYAD, BABAAD FROM KISI WHERE TC_KIMLIK_NO = ? ORDER BY KISI_ID LIMIT 1"),
              {tc.trimmed()}, [&](Statement& st) {
                  name = st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString() + QLatin1Char(' ')
                         + st.value(2).toString();
              });
    return name;
}

QString surnameClashMessage(Connection& c, const QVariant& parcelId, const QVariant& ownerPersonId)
{
    // A missing parcel or owner gives no message rather than a query.
    if (parcelId.isNull() || ownerPersonId.isNull() || !parcelId.isValid() || !ownerPersonId.isValid())
        return {};
    const QString surname = c.scalar(QStringLiteral("SELECT SOYAD FROM KISI WHERE KISI_ID = ?"), {ownerPersonId}).toString();
    // A blank surname or a lone "." counts as having none, so it never clashes.
    if (surname.trimmed().isEmpty() || surname.trimmed() == QLatin1String("."))
        return {};
    bool clash = false;
    // A person is returned once per matching official slot set, whichever of MUHTAR or BKISI1..3
    // holds the id.
    c.forEach(QStringLiteral("SELECT K.SOYAD FROM PARSEL P JOIN KISI K ON K.KISI_ID IN (P.MUHTAR, P.BKISI1, P.BKISI2, P.BKISI3)"
                             " WHERE P.ID = ?"),
              {parcelId}, [&](Statement& st) {
                  // Both sides are trimmed and compared with Turkish case folding, so a stored
                  // "ŞİMŞEK" matches a typed "Şimşek".
                  if (turkish::equalsIgnoreCase(st.value(0).toString().trimmed(), surname.trimmed()))
                      clash = true;
              });
    if (!clash)
        return {};
    return surname + QStringLiteral(" soyadı GÖREVLİ soyadları ile çakışmakta!!!.");
}

bool findPerson(Dataset& kisi, const QString& ad, const QString& soyad, const QString& babaad, const QString& tc)
{
    LocateOptions options;
    options.partialKey = true;
    // A typed identity number takes precedence, and the name boxes are then ignored.
    if (!tc.trimmed().isEmpty())
        return kisi.locate(QStringLiteral("TC_KIMLIK_NO"), tc.trimmed(), options);
    QStringList fields;
    QVariantList values;
    const std::pair<const char*, QString> boxes[] = {{"AD", ad}, {"SOYAD", soyad}, {"BABAAD", babaad}};
    // Only the filled boxes become search fields, so typing just a surname searches on SOYAD
    // alone.
    for (const auto& [field, text] : boxes)
        if (!text.trimmed().isEmpty()) {
            fields << QString::fromLatin1(field);
            values << text.trimmed();
        }
    if (fields.isEmpty())
        return false;
    return kisi.locate(fields, values, options);
}

} // namespace orv::db
