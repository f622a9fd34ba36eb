/*
 * Shared support for the register imports plus the entry point that picks one. `runRegisterImport`
 * opens the source and calls the Çağdaş, ArcGIS or Kelvan import. Each import checks its source
 * tables, then hands its body to `runRegisterImportFrame`. The frame asks before replacing a
 * non-empty register, empties the register tables in a transaction, runs the body and commits only
 * when it and the counts succeed. SQL text builders for dates and numbers, the owner-text composer
 * and the page chain are used by the bodies.
 */
#include "import/registerdb/RegisterImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "import/registerdb/ArcgisImport.h"
#include "import/registerdb/CagdasImport.h"
#include "import/registerdb/KelvanImport.h"
#include "import/source/SourceDatabase.h"
#include "register/RegisterPages.h"
#include "register/RegisterTables.h"

#include <QDir>


namespace orv::importer {

QString registerImportDialogTitle(RegisterSource kind)
{
    // Returns an empty title for a value outside the three known sources.
    switch (kind) {
    case RegisterSource::Cagdas:
        return QStringLiteral("Cagdaş Hrt. Verisini Kütüğe Aktar");
    case RegisterSource::Arcgis:
        return QStringLiteral("ArcGis Verisini Kütüğe Aktar");
    case RegisterSource::Kelvan:
        return QStringLiteral("Kelvan Verisini Kütüğe Aktar");
    }
    return {};
}

QString registerImportFileFilter()
{
    return QStringLiteral("Tesis Veritabanı (*.mdb)");
}

bool confirmRegisterReplace(db::Connection& project, Messenger& messenger)
{
    // Asks only when the page or owner table already holds rows; an empty register is replaced
    // without a question.
    const bool holdsRows = project.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM KUTUK_B) OR EXISTS "
                                                         "(SELECT 1 FROM MALIK_B)"))
                               .toBool();
    if (!holdsRows)
        return true;
    if (messenger.ask(QStringLiteral("KUTUK_B Tablosu Tekrar Oluşturulsun mu?")))
        return true;
    // A declined question is reported as cancelled, and the frame then returns with `cancelled`
    // set.
    messenger.info(QStringLiteral("işlem iptal edildi"));
    return false;
}

void resetRegisterTables(db::Connection& project)
{
    // Owners are deleted before pages; rights and pledges are recreated empty rather than deleted.
    project.execute(QStringLiteral("DELETE FROM MALIK_B"));
    project.execute(QStringLiteral("DELETE FROM KUTUK_B"));
    reg::recreateEmptyRightsAndPledges(project);
}

QString dateTextSql(const QString& expr)
{
    // NULL or blank gives NULL, and text that SQLite's date() cannot read is kept trimmed as it
    // was. A value whose date is 1899-12-30 gives NULL. Any other date becomes dd/mm/yyyy, e.g.
    // 2003-05-07 gives 07/05/2003.
    return QStringLiteral("(CASE WHEN %1 IS NULL OR trim(CAST(%1 AS TEXT)) = '' THEN NULL "
                          "WHEN date(%1) IS NULL THEN trim(CAST(%1 AS TEXT)) "
                          "WHEN date(%1) = '1899-12-30' THEN NULL "
                          "ELSE strftime('%d/%m/%Y', %1) END)")
        .arg(expr);
}

QString numberTextSql(const QString& expr)
{
    // A whole-valued real loses its decimal part (4.0 gives '4'); 2.5 and non-real values give
    // their trimmed text.
    return QStringLiteral("(CASE WHEN typeof(%1) = 'real' AND %1 = CAST(%1 AS INTEGER) "
                          "THEN CAST(CAST(%1 AS INTEGER) AS TEXT) ELSE trim(CAST(%1 AS TEXT)) END)")
        .arg(expr);
}

void composeRegisterOwnerTexts(db::Connection& project, OwnerTextRules rules)
{
    // Shared start "AD SOYAD : BABAAD ", with each part trimmed.
    const QString head = QStringLiteral("trim(COALESCE(AD, '')) || ' ' || trim(COALESCE(SOYAD, '')) || ' : ' || "
                                        "trim(COALESCE(BABAAD, '')) || ' '");
    const QString share = rules.kinshipBeforeShare
                              ? QStringLiteral("trim(COALESCE(YAKINLIK, '')) || ' ' || trim(COALESCE(PAY, ''))")
                              : QStringLiteral("trim(COALESCE(PAY, ''))");
    const QString whole = QStringLiteral("trim(COALESCE(PAY, '')) = 'TAM'");
    // A share other than "TAM" is written after the head, with kinship first when
    // `kinshipBeforeShare` is set.
    project.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = %1 || %2 WHERE NOT (%3)").arg(head, share, whole));
    // A share of "TAM" is left out; the kinship word follows the head instead.
    project.execute(
        QStringLiteral("UPDATE MALIK_B SET MALIK = %1 || trim(COALESCE(YAKINLIK, '')) WHERE %2").arg(head, whole));
    // These later updates overwrite the earlier ones: a "TAM" owner with an empty or "." father
    // gets just "AD SOYAD".
    project.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = trim(COALESCE(AD, '')) || ' ' || "
                                   "trim(COALESCE(SOYAD, '')) WHERE %1 AND trim(COALESCE(BABAAD, '')) IN ('', '.')")
                        .arg(whole));
    if (!rules.wholeWithoutSurname)
        return;
    // When enabled, a "TAM" owner with an empty or "." surname gets just the name, overriding all
    // earlier texts.
    project.execute(QStringLiteral("UPDATE MALIK_B SET MALIK = trim(COALESCE(AD, '')) WHERE %1 AND "
                                   "trim(COALESCE(SOYAD, '')) IN ('', '.')")
                        .arg(whole));
}

void chainRegisterPages(db::Connection& project)
{
    // Each page's K_PARSEL_ID becomes the PARSEL_ID of the page with the next lower id; the lowest
    // page gets the separator key.
    project.execute(QStringLiteral(
        "UPDATE KUTUK_B SET K_PARSEL_ID = COALESCE((SELECT P.PARSEL_ID FROM KUTUK_B P WHERE P.ID < KUTUK_B.ID "
        "ORDER BY P.ID DESC LIMIT 1), ?)"),
                    {QVariant(reg::kVolumeSeparator)});
}

void throwIfCancelled(const Progress& progress)
{
    if (progress.cancelled())
        throw ImportCancelled{};
}

void requireSourceTables(const SourceDatabase& source, const QStringList& tables)
{
    // Throws at the first missing table, naming it and the source path in native separators.
    for (const QString& t : tables)
        if (!source.hasTable(t))
            throw SourceError{QStringLiteral("Kaynak veritabanında \"%1\" tablosu bulunamadı: %2")
                                  .arg(t, QDir::toNativeSeparators(source.path()))};
}

RegisterImportResult runRegisterImportFrame(db::Connection& project, Messenger& messenger, Progress& progress,
                                            const RegisterImportBody& body)
{
    RegisterImportResult result;
    // The progress label is opened for the whole run and closed by the scope on every exit path.
    ProgressScope scope(progress, QStringLiteral("BÜYÜK TAPU SAYFALARI DÜZENLENİYOR"), 0);
    try {
        // The question comes before the scratch schema and transaction, so declining touches
        // nothing.
        if (!confirmRegisterReplace(project, messenger)) {
            result.cancelled = true;
            return result;
        }
        ScratchSchema scratch(project);
        db::Transaction tx(project);
        resetRegisterTables(project);
        body(scratch, result);
        throwIfCancelled(progress);
        result.pages = tableRows(project, QStringLiteral("KUTUK_B"));
        result.ownerLines = tableRows(project, QStringLiteral("MALIK_B"));
        result.rights = tableRows(project, QStringLiteral("KUTUK_HAKLAR"));
        result.pledges = tableRows(project, QStringLiteral("KUTUK_REHINLER"));
        // Commit is reached only after the body, the last cancellation check and the four counts
        // all succeed.
        tx.commit();
        result.ok = true;
    } catch (const ImportCancelled&) {
        // On every caught failure the result is reset, so counts are zero and `ok` is false; only
        // a cancellation or a database error adds a message here.
        result = RegisterImportResult{};
        result.cancelled = true;
        messenger.info(QStringLiteral("işlem iptal edildi"));
    } catch (const ImportReported&) {
        result = RegisterImportResult{};
    } catch (const SourceError& e) {
        result = RegisterImportResult{};
        result.cancelled = e.cancelled;
        if (e.cancelled)
            messenger.info(QStringLiteral("işlem iptal edildi"));
        else
            messenger.error(e.message);
    } catch (const db::DbError& e) {
        result = RegisterImportResult{};
        messenger.error(e.message());
    }
    return result;
}

int tableRows(db::Connection& project, const QString& table)
{
    // A table the project lacks counts as 0; the stored name is quoted for the count.
    const auto stored = project.findTable(table);
    if (!stored)
        return 0;
    return project.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::schema::quoted(*stored))).toInt();
}

RegisterImportResult runRegisterImport(RegisterSource kind, db::Connection& project, const QString& sourcePath,
                                       AppState& state, Messenger& messenger, Progress& progress)
{
    // Set before the source is opened, so the flag is raised even when opening fails.
    if (kind == RegisterSource::Arcgis)
        state.arcgisImport = true;
    std::unique_ptr<SourceDatabase> source;
    try {
        source = openSourceDatabase(sourcePath, progress);
    } catch (const SourceError& e) {
        RegisterImportResult result;
        result.cancelled = e.cancelled;
        // A cancelled open returns `cancelled` without a message; any other failure shows its
        // message.
        if (!e.cancelled)
            messenger.error(e.message);
        return result;
    }
    switch (kind) {
    case RegisterSource::Cagdas:
        return importCagdas(project, *source, messenger, progress);
    case RegisterSource::Arcgis:
        return importArcgis(project, *source, state, messenger, progress);
    case RegisterSource::Kelvan:
        return importKelvan(project, *source, messenger, progress);
    }
    return {};
}

} // namespace orv::importer
