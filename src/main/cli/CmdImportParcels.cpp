// "import-parcels": the parcel list import without a screen. The list is read into the staging
// table and transferred at once with the chosen mode; the messages are the screen's.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "import/ParcelListImport.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

int runImportParcels(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString file = ctx.takePositional(QStringLiteral("DOSYA"));
    const bool cks = ctx.takeFlag(QStringLiteral("cks"));
    const bool imr = ctx.takeFlag(QStringLiteral("imr"));
    const bool titleArea = ctx.takeFlag(QStringLiteral("title-area"));
    const bool graphicArea = ctx.takeFlag(QStringLiteral("graphic-area"));
    const bool add = ctx.takeFlag(QStringLiteral("add"));
    const bool update = ctx.takeFlag(QStringLiteral("update"));
    ctx.expectNoMore();
    if (cks == imr)
        throw UsageError(QStringLiteral("--cks ya da --imr seçeneklerinden biri gerekli."));
    if (add == update)
        throw UsageError(QStringLiteral("--add ya da --update seçeneklerinden biri gerekli."));
    if (titleArea && graphicArea)
        throw UsageError(QStringLiteral("--title-area ile --graphic-area birlikte kullanılamaz."));
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }

    importer::ImportFlag flag(ctx.state);
    try {
        db::Connection connection(project);
        importer::CksLayout layout;
        // The area question of a head naming the title-deed area: answered by the flags; without
        // one, as the dialog closed without a choice (the graphic area).
        const importer::TitleAreaQuestion ask = [&ctx, titleArea] {
            ctx.messenger.info(QStringLiteral("Okunan Parsellerdeki Alan Kolonlarından Hangisini Kullanmak İstersiniz? %1")
                                   .arg(titleArea ? QStringLiteral("Tapu Alanı") : QStringLiteral("Grafik Alan")));
            return titleArea;
        };
        // Reading and applying are one transaction: a run cut anywhere, or a list refused, leaves
        // the project byte for byte as it was (the staging table's row counter included).
        db::Transaction run(connection);
        const importer::StageResult staged =
            importer::stageParcelList(connection, file, cks ? importer::ParcelListKind::Cks : importer::ParcelListKind::Imr,
                                      layout, ask, ctx.messenger, ctx.progress);
        if (!staged.ok)
            return Failure;
        // Without a screen to review a list cut short, nothing of it is transferred.
        if (staged.stoppedAtError || staged.staged == 0) {
            run.rollback();
            ctx.messenger.error(QStringLiteral("Parsel Bilgileri Girişi İptal Edildi."));
            return Failure;
        }
        ctx.messenger.info(QStringLiteral("%1 parsel okundu.").arg(staged.staged));
        const importer::TransferResult result = importer::transferParcels(
            connection, add ? importer::TransferMode::AddNew : importer::TransferMode::UpdateMatched,
            QFileInfo(project).absolutePath(), ctx.messenger, &run);
        if (!result.ok)
            return Failure;
        if (add)
            ctx.messenger.info(QStringLiteral("%1 yeni parsel eklendi.").arg(result.added));
        else
            ctx.messenger.info(QStringLiteral("%1 parsel güncellendi.").arg(result.updated));
        if (!result.changedAreasFile.isEmpty())
            ctx.messenger.info(QStringLiteral("Yüzölçümü değişen parseller: %1").arg(result.changedAreasFile));
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportParcelsCommands(CommandTable& table)
{
    table.add(Command
        {QStringLiteral("import-parcels"),
         QStringLiteral("import-parcels PROJE DOSYA (--cks|--imr) [--title-area|--graphic-area] (--add|--update)"),
         QStringLiteral("CKS ya da EGHAS (IMR) parsel listesini okur; --add yalnız yeni parselleri ekler, --update "
                        "eşleşen parsellerin pafta ve yüzölçümünü günceller."),
         runImportParcels});
}

} // namespace orv::cli
