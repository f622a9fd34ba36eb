/*
 * Turns a parcel's minutes text and commission text into page rows in PARSEL_TUTANAK and
 * KOMISYON_T, and reads the minutes rows back for printing. A save first checks the parcel lock.
 * minutesPageRows then cuts the text into pages and counts the annex pages from the row counts of
 * every printed list, and replacePageRows deletes and reinserts the rows under one transaction.
 * Each minutes row repeats the whole text in EDINIM, with its own page in EDNMEMO. When a parcel
 * has no rows, minutesTextForPrint builds them from the kind template in memory only, while
 * startMissingMinutesTexts builds and inserts them for every such parcel.
 */
#include "minutes/MinutesStore.h"

#include <algorithm>
#include <functional>

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Template.h"
#include "minutes/MinutesTemplates.h"

#include "common/Progress.h"
#include "common/Rtf.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextDocument>
#include <memory>
#include <stdexcept>
#include "db/rules/RuleSql.h"
#include "minutes/DbMinutesData.h"

namespace orv::minutes {
namespace {

int ceilDiv(int a, int b)
{
    // Rounds up, and a zero or negative capacity needs no pages instead of dividing by zero. For
    // example, 21 users at 20 a page give (21 + 19) / 20 = 2.
    return b <= 0 ? 0 : (a + b - 1) / b;
}

int countRows(db::Connection& c, const char* table, const QVariant& parcelId)
{
    // The table name is formatted into the statement text, and the parcel id is bound as a
    // parameter.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PARSEL_ID = ?").arg(QLatin1String(table)), {parcelId})
        .toInt();
}

StoreResult refusedIfLocked(db::Connection& c, const QVariant& parcelId)
{
    StoreResult r;
    // An unlocked parcel gets ok true, an empty message and page counts of 0, which the callers
    // then fill in.
    r.ok = !db::rules::parcelLocked(c, parcelId);
    if (!r.ok)
        r.message = db::rules::lockMessage();
    return r;
}

} // namespace

int annexPagesNeeded(int textPages, int users, int rights, int usersPerPage, int rightsPerPage)
{
    // Takes the pages the longest list needs, less the pages already printed, counting at least
    // one sheet even with no text. For example, 45 users at 20 a page and 3 rights at 5 a page
    // give max(3, 1) = 3; with 2 text pages that is 1 annex page, and with 4 text pages it is 0.
    const int needed = std::max(ceilDiv(users, usersPerPage), ceilDiv(rights, rightsPerPage));
    return std::max(0, needed - std::max(textPages, 1));
}

int listPagesNeeded(const MinutesListCounts& n)
{
    // The leading 1 keeps a parcel with all lists empty at one sheet. For example, 9 titles at 4 a
    // page give 3 and 25 users at 20 a page give 2, so 3 pages are needed.
    return std::max({1, ceilDiv(n.titles, kTitlesPerPage), ceilDiv(n.taxes, kTaxesPerPage),
                     ceilDiv(n.documents, kDocumentsPerPage), ceilDiv(n.rights, kRightsPerPage),
                     ceilDiv(n.pledges, kPledgesPerPage), ceilDiv(n.objections, kObjectionsPerPage),
                     ceilDiv(n.users, kUsersPerPage), ceilDiv(n.witnesses, kWitnessesPerPage)});
}

MinutesListCounts listCountsOf(db::Connection& c, const QVariant& parcelId)
{
    MinutesListCounts n;
    // Each count is its own COUNT query on the named table, for the same parcel id.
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
    // The delete and the inserts run under one transaction that is committed only after the last
    // annex row, so a throw part way through never reaches commit().
    db::Transaction tx(c);
    c.execute(deleteSql, {parcelId});
    // One prepared insert is reused for every row, and reset() is called before each new set of
    // bindings.
    db::Statement ins(c, insertSql);
    auto insert = [&](const QString& page) {
        ins.reset();
        ins.bindAll(rowOf(page));
        ins.exec();
    };
    for (const QString& page : pages)
        insert(page);
    // Annex rows are numbered from 1, so annex = 2 adds "EK-1" and "EK-2". Their other columns
    // come from rowOf, as for the text pages.
    for (int i = 1; i <= annex; ++i)
        insert(QStringLiteral("EK-%1").arg(i));
    tx.commit();
}

} // namespace

SignatureNames signatureNamesOf(db::Connection& c, const QVariant& parcelId)
{
    // COALESCE turns a missing first or last name into an empty part, and TRIM drops the space
    // left between the parts, so a person with only a first name reads without a trailing space.
    auto nameOf = [&](const char* column) {
        return c
            .scalar(QStringLiteral("SELECT TRIM(COALESCE(k.AD, '') || ' ' || COALESCE(k.SOYAD, '')) FROM PARSEL p "
                                   "JOIN KISI k ON k.KISI_ID = p.%1 WHERE p.ID = ?")
                        .arg(QLatin1String(column)),
                    {parcelId})
            .toString();
    };
    // The order of the fields is the headman, then the three experts.
    return SignatureNames{nameOf("MUHTAR"), nameOf("BKISI1"), nameOf("BKISI2"), nameOf("BKISI3")};
}

QStringList MinutesPageRows::rowTexts() const
{
    // Uses the same order replacePageRows inserts in, so rowTexts() matches the EDNMEMO column of
    // a save, row for row.
    QStringList out = pages;
    for (int i = 1; i <= annex; ++i)
        out << QStringLiteral("EK-%1").arg(i);
    return out;
}

MinutesPageRows minutesPageRows(db::Connection& c, const QVariant& parcelId, const QString& text,
                                const SaveOptions& options)
{
    MinutesPageRows rows;
    // The signature names line is passed on only when the options carry names.
    rows.whole = withSignature(text, options.names ? &*options.names : nullptr);
    // Pages are cut from the wrapped lines of the whole text, so a different wrap moves the page
    // breaks.
    rows.pages = cutMinutesPages(rows.whole, textLines(rows.whole, options.wrap));
    // Every list the sheets print counts, not only the users and rights.
    rows.annex = std::max(0, listPagesNeeded(listCountsOf(c, parcelId)) - std::max<int>(int(rows.pages.size()), 1));
    return rows;
}

StoreResult saveMinutesText(db::Connection& c, const QVariant& parcelId, const QString& text, const SaveOptions& options)
{
    // A locked parcel returns here before any row is read or written.
    StoreResult r = refusedIfLocked(c, parcelId);
    if (!r.ok)
        return r;
    const MinutesPageRows rows = minutesPageRows(c, parcelId, text, options);
    // Every row carries the whole text in EDINIM and one page in EDNMEMO; the annex rows carry
    // "EK-n" in that column.
    replacePageRows(c, QStringLiteral("DELETE FROM PARSEL_TUTANAK WHERE PARSEL_ID = ?"),
                    QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (?, ?, ?)"), parcelId,
                    rows.pages, rows.annex, [&](const QString& page) { return QVariantList{parcelId, rows.whole, page}; });
    // The counts are filled in only after replacePageRows has committed.
    r.textPages = int(rows.pages.size());
    r.annexPages = rows.annex;
    return r;
}

PrintText minutesTextForPrint(db::Connection& c, const QVariant& parcelId, const QString& templateFolder,
                              const ExpandOptions& expandOptions, const SaveOptions& save)
{
    PrintText out;
    // Ordered by rowid to read the pages in the order they were stored. EDINIM is taken from the
    // first row only, since every row of a save repeats it.
    c.forEach(QStringLiteral("SELECT EDINIM, EDNMEMO FROM PARSEL_TUTANAK WHERE PARSEL_ID = ? ORDER BY rowid"), {parcelId},
              [&](db::Statement& st) {
                  if (out.rows.isEmpty())
                      out.whole = st.text(0);
                  out.rows << st.text(1);
              });
    // Saved rows win: no template is read, and started stays false.
    if (!out.rows.isEmpty()) {
        out.ok = true;
        return out;
    }
    const DbMinutesData source(c, parcelId);
    QTextDocument doc;
    // The template is expanded into a local document that is dropped once its plain text is taken,
    // so nothing is written to the database.
    const TemplateResult started = startText(doc, templateFolder, source, expandOptions);
    if (!started.ok) {
        // The message names the parcel as block/parcel, for example "112/7".
        const QString name = QStringLiteral("%1/%2").arg(
            c.scalar(QStringLiteral("SELECT ADA FROM PARSEL WHERE ID = ?"), {parcelId}).toString(),
            c.scalar(QStringLiteral("SELECT PARSEL FROM PARSEL WHERE ID = ?"), {parcelId}).toString());
        out.message = QStringLiteral("%1 parselinin kaydedilmiş tutanak metni yok ve metni başlatacak tutanak örneği "
                                     "kullanılamıyor; tutanak yazdırılmadı.\n%2")
                          .arg(name, started.error);
        return out;
    }
    // The text is cut as saveMinutesText would cut it, with the caller's wrap and names, so a
    // later save gives the same rows.
    const MinutesPageRows rows = minutesPageRows(c, parcelId, rtf::plainText(doc), save);
    out.ok = true;
    out.started = true;
    out.whole = rows.whole;
    out.rows = rows.rowTexts();
    return out;
}

StartedTexts startMissingMinutesTexts(db::Connection& c, const QString& templateFolder, Progress& progress)
{
    StartedTexts out;
    QList<QVariant> parcels;
    // Parcels with at least one PARSEL_TUTANAK row are left alone. The block and parcel order is
    // the order the progress runs through.
    c.forEach(QStringLiteral("SELECT ID FROM PARSEL p WHERE NOT EXISTS (SELECT 1 FROM PARSEL_TUTANAK t "
                             "WHERE t.PARSEL_ID = p.ID) ORDER BY ADA, PARSEL, ID"),
              {}, [&](db::Statement& st) { parcels << st.value(0); });
    ProgressScope scope(progress, QStringLiteral("Tutanak metinleri başlatılıyor"), int(parcels.size()));
    // Each kind's template is read once; every parcel gets its own copy, expanded with its values.
    QHash<QString, std::shared_ptr<QTextDocument>> templates;
    const LineWrapper wrap = editorWrapper();
    // One transaction covers all parcels. A cancel throws inside the loop, so commit() is never
    // reached for the rows inserted so far.
    db::Transaction tx(c);
    db::Statement insert(c, QStringLiteral("INSERT INTO PARSEL_TUTANAK (PARSEL_ID, EDINIM, EDNMEMO) VALUES (?, ?, ?)"));
    int done = 0;
    for (const QVariant& id : parcels) {
        const DbMinutesData source(c, id);
        const QString kind = kindWordFor(source.currentValue(QStringLiteral("PARSEL"), QStringLiteral("EDINIM")));
        // Each kind's file is looked up once. A missing or unreadable template is cached as a null
        // pointer, so later parcels of that kind are counted without trying the file again.
        if (!templates.contains(kind)) {
            auto doc = std::make_shared<QTextDocument>();
            const QString path = kindTemplatePath(templateFolder, kind);
            if (path.isEmpty() || !rtf::readFile(path, *doc).ok)
                doc.reset();
            templates.insert(kind, doc);
        }
        const std::shared_ptr<QTextDocument> original = templates.value(kind);
        if (!original) {
            ++out.withoutTemplate;
        } else {
            // The expansion works on a clone, so the cached template keeps its keywords for the
            // next parcel of the same kind.
            std::unique_ptr<QTextDocument> doc(original->clone());
            expand(*doc, source);
            // The default options carry no names, so no officials' names line is added.
            SaveOptions options;
            options.wrap = wrap;
            const MinutesPageRows rows = minutesPageRows(c, id, rtf::plainText(*doc), options);
            // The rows have the same layout saveMinutesText writes: the whole text, then one row
            // per page and per annex page.
            for (const QString& page : rows.rowTexts()) {
                insert.reset();
                insert.bindAll({id, rows.whole, page});
                insert.exec();
            }
            ++out.started;
        }
        // Progress is shown and cancel checked every 100 parcels. For example, 250 parcels show
        // 100 and 200, then 250 after the loop.
        if (++done % 100 == 0) {
            progress.setValue(done);
            if (progress.cancelled())
                throw std::runtime_error("Tutanak metinlerinin başlatılması durduruldu.");
        }
    }
    tx.commit();
    progress.setValue(done);
    return out;
}

StoreResult saveCommissionText(db::Connection& c, const QVariant& parcelId, const QString& plainText,
                               const QString& rtf, const LineWrapper& wrap)
{
    StoreResult r = refusedIfLocked(c, parcelId);
    if (!r.ok)
        return r;
    // Commission pages are cut by their own rule from the plain text, while the RTF goes unchanged
    // into every row.
    const QStringList pages = cutCommissionPages(plainText, textLines(plainText, wrap));
    // Only users count toward commission annex pages, since a rights count of 0 at capacity 1
    // needs none. For example, 40 users at 17 a page need 3 pages, so 1 text page leaves 2 annex
    // rows.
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
    // Clearing passes the same lock check as a save. With no rows to delete, the delete changes
    // nothing and ok stays true.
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
    // The optional is set only when a row comes back, so a saved text that is empty still counts
    // as present.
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
    // Three places are tried in order: beside the project file, beside the program's template
    // project, then tutanaklar beside the executable. The first non-empty result wins.
    QString folder = templateFolderFor(projectFile);
    if (folder.isEmpty())
        folder = templateFolderFor(db::project::templatePath());
    // The executable's folder is asked only when an application object exists.
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = templateFolderFor(QCoreApplication::applicationDirPath() + QStringLiteral("/tutanaklar/Tesis.tkdb"));
    return folder;
}

std::optional<qint64> parcelIdOf(db::Connection& c, int ada, int parsel)
{
    std::optional<qint64> out;
    // When block and parcel numbers repeat, the lowest ID is returned.
    c.forEach(QStringLiteral("SELECT ID FROM PARSEL WHERE ADA = ? AND PARSEL = ? ORDER BY ID LIMIT 1"), {ada, parsel},
              [&](db::Statement& st) { out = st.int64(0); });
    return out;
}

} // namespace orv::minutes
