// "import-teskad" and "import-etak": the register import from a TESKAD database and the E-TAK
// import, without a screen.
#include "Cli.h"
#include "Commands.h"
#include "ImportSummary.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ProjectPreparer.h"
#include "import/etak/EtakImport.h"
#include "import/teskad/TeskadImport.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

int runImportTeskad(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString source = ctx.takePositional(QStringLiteral("KAYNAK"));
    const bool withPages = ctx.takeFlag(QStringLiteral("with-pages"));
    const bool withoutPages = ctx.takeFlag(QStringLiteral("without-pages"));
    const bool pagesOnly = ctx.takeFlag(QStringLiteral("pages-only"));
    ctx.expectNoMore();
    // Exactly one of the three page flags is allowed. The bools are added as ints, so a total of
    // 0, 2 or 3 raises UsageError; for example, --with-pages --pages-only gives 2.
    if (int(withPages) + int(withoutPages) + int(pagesOnly) != 1)
        throw UsageError(QStringLiteral("--with-pages, --without-pages ya da --pages-only seçeneklerinden biri gerekli."));
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    // After the count check exactly one flag is set, so the final PagesOnly branch is reached only
    // when --pages-only was given.
    const importer::TeskadMember member = withPages      ? importer::TeskadMember::WithPages
                                          : withoutPages ? importer::TeskadMember::WithoutPages
                                                         : importer::TeskadMember::PagesOnly;
    try {
        db::Connection connection(project);
        const auto r = importer::importTeskadFile(connection, source, member, ctx.messenger, ctx.progress);
        // On failure the import has already been given the messenger, so only the exit code is
        // returned. On success the same register summary as import-kayasoft is printed.
        if (!r.ok)
            return Failure;
        ctx.messenger.info(registerImportSummary(r));
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

int runImportEtak(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString source = ctx.takePositional(QStringLiteral("KAYNAK"));
    const bool oldLayout = ctx.takeFlag(QStringLiteral("old"));
    const bool newLayout = ctx.takeFlag(QStringLiteral("new"));
    ctx.expectNoMore();
    // Exactly one of --old and --new is allowed. When both or neither are set the bools are equal
    // and UsageError is raised.
    if (oldLayout == newLayout)
        throw UsageError(QStringLiteral("--old ya da --new seçeneklerinden biri gerekli."));
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    try {
        importer::EtakResult r;
        {
            db::Connection connection(project);
            r = importer::importEtakFile(connection, source, oldLayout ? importer::EtakLayout::Old : importer::EtakLayout::New,
                                         ctx.messenger, ctx.progress);
        }
        if (!r.ok)
            return Failure;
        // The preparation every open runs (area texts, views, repairs).
        if (!db::ProjectPreparer::prepareFile(project, ctx.messenger, ctx.progress).ok)
            return Failure;
        // The compaction time is printed in fixed notation with two decimals; for example, 3.14159
        // seconds appears as "3.14".
        ctx.messenger.info(QStringLiteral("%1 kişi, %2 parsel, %3 malik, %4 tapu, %5 vergi, %6 belge, %7 hak/beyan/şerh, "
                                          "%8 rehin aktarıldı (sıkıştırma %9 sn).")
                               .arg(r.persons)
                               .arg(r.parcels)
                               .arg(r.owners)
                               .arg(r.titleRecords)
                               .arg(r.taxRecords)
                               .arg(r.documents)
                               .arg(r.rights)
                               .arg(r.pledges)
                               .arg(r.vacuumSeconds, 0, 'f', 2));
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportSourceCommands(CommandTable& table)
{
    // Each command's layout or page mode is required. The help line lists the choices in
    // parentheses.
    table.add(Command{QStringLiteral("import-etak"), QStringLiteral("import-etak PROJE KAYNAK (--old|--new)"),
                      QStringLiteral("E-TAK veritabanını parsel kaydı olmayan projeye aktarır: --old eski, --new yeni "
                                     "E-TAK düzeni."),
                      runImportEtak});
    table.add(Command{QStringLiteral("import-teskad"),
                      QStringLiteral("import-teskad PROJE KAYNAK (--with-pages|--without-pages|--pages-only)"),
                      QStringLiteral("TESKAD kütük veritabanını büyük kütük tablolarına aktarır: --with-pages cilt/sayfa "
                                     "kaynaktan, --without-pages cilt/sayfa yeniden numaralanır, --pages-only parsel "
                                     "başına bir sayfa."),
                      runImportTeskad});
}

} // namespace orv::cli
