#include "minutes/MinutesStore.h"

#include <algorithm>
#include <functional>

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "minutes/MinutesTemplates.h"

#include <QCoreApplication>
#include "db/rules/RuleSql.h"
#include "minutes/DbMinutesData.h"

namespace orv::minutes {
namespace {

int ceilDiv(int a, int b)
{
    return b <= 0 ? 0 : (a + b - 1) / b;
}

int countRows(db::Connection& c, const char* table, const QVariant& parcelId)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PARSEL_ID = ?").arg(QLatin1String(table)), {parcelId})
        .toInt();
}

StoreResult refusedIfLocked(db::Connection& c, const QVariant& parcelId)
{
    StoreResult r;
    r.ok = !db::rules::parcelLocked(c, parcelId);
    if (!r.ok)
        r.message = db::rules::lockMessage();
    return r;
}

} // namespace

int annexPagesNeeded(int textPages, int users, int rights, int usersPerPage, int rightsPerPage)
{
    const int needed = std::max(ceilDiv(users, usersPerPage), ceilDiv(rights, rightsPerPage));
    return std::max(0, needed - std::max(textPages, 1));
}

int listPagesNeeded(const MinutesListCounts& n)
{
    return std::max({1, ceilDiv(n.titles, kTitlesPerPage), ceilDiv(n.taxes, kTaxesPerPage),
                     ceilDiv(n.documents, kDocumentsPerPage), ceilDiv(n.rights, kRightsPerPage),
                     ceilDiv(n.pledges, kPledgesPerPage), ceilDiv(n.objections, kObjectionsPerPage),
                     ceilDiv(n.users, kUsersPerPage), ceilDiv(n.witnesses, kWitnessesPerPage)});
}

MinutesListCounts listCountsOf(db::Connection& c, const QVariant& parcelId)
{
    MinutesListCounts n;
    n.titles = countRows(c, "TAPULU", parcelId);
    n.taxes = countRows(c, "VERGILI", parcelId);
    n.documents = countRows(c, "EK_BELGELER", parcelId);
    n.rights = countRows(c, "HAKLAR", parcelId);
    n.pledges = countRows(c, "REHINLER", parcelId);
    n.objections = countRows(c, "ITIRAZ", parcelId);
    n.users = countRows(c, "MALIK", parcelId);
    n.witnesses = countRows(c, "TANIKLAR", parcelId);
    return n;
}

namespace {

// Replaces a parcel's page rows in one transaction: its text pages, then one row per annex page.
void replacePageRows(db::Connection& c, const QString& deleteSql, const QString& insertSql, const QVariant& parcelId,
                     const QStringList& pages, int annex, const std::function<QVariantList(const QString&)>& rowOf)
{
    db::Transaction tx(c);
    c.execute(deleteSql, {parcelId});
    db::Statement ins(c, insertSql);
    auto insert = [&](const QString& page) {
        ins.reset();
        ins.bindAll(rowOf(page));
        ins.exec();
    };
    for (const QString& page : pages)
        insert(page);
    for (int i = 1; i <= annex; ++i)
        insert(QStringLiteral("EK-%1").arg(i));
    tx.commit();
}

} // namespace

SignatureNames signatureNamesOf(db::Connection& c, const QVariant& parcelId)
{
    auto nameOf = [&](const char* column) {
        return c
            .scalar(QStringLiteral("SELECT TRIM(COALESCE(k.AD, '') || ' ' || COALESCE(k.SOYAD, '')) FROM PARSEL p "
                                   "JOIN KISI k ON k.KISI_ID = p.%1 WHERE p.ID = ?")
                        .arg(QLatin1String(column)),
                    {parcelId})
            .toString();
    };
    return SignatureNames{nameOf("MUHTAR"), nameOf("BKISI1"), nameOf("BKISI2"), nameOf("BKISI3")};
}

StoreResult saveMinutesText(db::Connection& c, const QVariant& parcelId, const QString& text, const SaveOptions& options)
{
    StoreResult r = refusedIfLocked(c, parcelId);
    if (!r.ok)
        return r;
    const QString whole = withSignature(text, options.names ? &*options.names : nullptr);
    const QStringList pages = cutMinutesPages(whole, textLines(whole, options.wrap));
    // Every list the sheets print counts, not only the users and rights.
    const int annex = std::max(0, listPagesNeeded(listCountsOf(c, parcelId)) - std::max<int>(int(pages.size()), 1));
    replacePageRows(c, QStringLiteral("DELETE FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"),
                    QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (?, ?, ?)"), parcelId,
                    pages, annex, [&](const QString& page) { return QVariantList{parcelId, whole, page}; });
    r.textPages = int(pages.size());
    r.annexPages = annex;
    return r;
}

StoreResult saveCommissionText(db::Connection& c, const QVariant& parcelId, const QString& plainText,
                               const QString& rtf, const LineWrapper& wrap)
{
    StoreResult r = refusedIfLocked(c, parcelId);
    if (!r.ok)
        return r;
    const QStringList pages = cutCommissionPages(plainText, textLines(plainText, wrap));
    const int annex =
        annexPagesNeeded(int(pages.size()), countRows(c, "MALIK", parcelId), 0, kCommissionUsersPerPage, 1);
    replacePageRows(c, QStringLiteral("DELETE FROM KOMISYON_T WHERE PARSEL_ID = ?"),
                    QStringLiteral("INSERT INTO KOMISYON_T (PARSEL_ID, KOMISYON, KOMRTF) VALUES (?, ?, ?)"), parcelId,
                    pages, annex, [&](const QString& page) { return QVariantList{parcelId, page, rtf}; });
    r.textPages = int(pages.size());
    r.annexPages = annex;
    return r;
}

StoreResult clearMinutesText(db::Connection& c, const QVariant& parcelId)
{
    StoreResult r = refusedIfLocked(c, parcelId);
    if (!r.ok)
        return r;
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"), {parcelId});
    tx.commit();
    return r;
}

std::optional<QString> storedMinutesText(db::Connection& c, const QVariant& parcelId)
{
    std::optional<QString> out;
    c.forEach(QStringLiteral("SELECT EDINIM FROM PARSEL_TUTANAK WHERE PARSEL_ID = ? ORDER BY rowid LIMIT 1"),
              {parcelId}, [&](db::Statement& st) { out = st.text(0); });
    return out;
}

ExpandResult expandForParcel(db::Connection& c, const QVariant& parcelId, QTextDocument& doc, const ExpandOptions& options)
{
    const DbMinutesData data(c, parcelId);
    return expand(doc, data, options);
}

QString templateFolderForProject(const QString& projectFile)
{
    QString folder = templateFolderFor(projectFile);
    if (folder.isEmpty())
        folder = templateFolderFor(db::project::templatePath());
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = templateFolderFor(QCoreApplication::applicationDirPath() + QStringLiteral("/tutanaklar/Tesis.tkdb"));
    return folder;
}

std::optional<qint64> parcelIdOf(db::Connection& c, int ada, int parsel)
{
    std::optional<qint64> out;
    c.forEach(QStringLiteral("SELECT ID FROM PARSEL WHERE ADA = ? AND PARSEL = ? ORDER BY ID LIMIT 1"), {ada, parsel},
              [&](db::Statement& st) { out = st.int64(0); });
    return out;
}

} // namespace orv::minutes
