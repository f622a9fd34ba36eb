// "import-buildings": a CKS building list read, every building given the same age and cost class,
// valued, and transferred to the parcels, as "Bina Oku (CKS)" does it step by step.
#include "Cli.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "import/BuildingList.h"

#include <QFile>
#include <QFileInfo>

namespace orv::cli {
namespace {

// Runs its steps in a fixed order and stops at the first failure: read the list, give every row
// the one age and cost class, compute the rows, then transfer them. Each failure goes to the
// messenger and returns Failure. A missing --age or --cost-class raises UsageError before any file
// is opened.
int runImportBuildings(Context& ctx)
{
    const QString age = ctx.takeOption(QStringLiteral("age"));
    const QString costClass = ctx.takeOption(QStringLiteral("cost-class"));
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    const QString file = ctx.takePositional(QStringLiteral("DOSYA"));
    ctx.expectNoMore();
    if (age.isEmpty() || costClass.isEmpty())
        throw UsageError(QStringLiteral("--age ve --cost-class gerekli."));
    // The project is checked before the list file is opened, so a missing project is reported
    // first even when the list path is also wrong.
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly)) {
        ctx.messenger.error(QStringLiteral("Dosya okunamadı: %1").arg(file));
        return Failure;
    }
    try {
        db::Connection connection(project);
        // The whole file content is handed over at once. A read problem comes back as an optional
        // message rather than an exception and is shown as it is.
        importer::BuildingListRead read = importer::readBuildingList(list.readAll(), connection);
        if (read.error) {
            ctx.messenger.error(*read.error);
            return Failure;
        }
        // An empty but readable list is treated as a failure, so nothing is computed or
        // transferred for it.
        if (read.rows.empty()) {
            ctx.messenger.error(QStringLiteral("Dosyada bina bulunamadı: %1").arg(file));
            return Failure;
        }
        // Age and cost class are applied to the rows before computeBuildingRows runs, so the
        // computation sees them. The same rows then go on to transferBuildings.
        importer::setBuildingAges(read.rows, age);
        importer::setBuildingCostClass(read.rows, costClass);
        const importer::BuildingStep computed = importer::computeBuildingRows(connection, read.rows);
        if (!computed.ok) {
            ctx.messenger.error(computed.message);
            return Failure;
        }
        const importer::BuildingTransfer transfer = importer::transferBuildings(connection, read.rows, ctx.progress);
        if (!transfer.ok) {
            ctx.messenger.error(transfer.message);
            return Failure;
        }
        // After the transfer, rows whose BParselId cell equals noParcelText() are counted as
        // buildings whose parcel is not in the project. value() keeps a row shorter than that
        // column from being indexed out of range.
        const qsizetype missing = std::count_if(read.rows.begin(), read.rows.end(), [](const QStringList& r) {
            return r.value(importer::BParselId) == importer::noParcelText();
        });
        ctx.messenger.info(QStringLiteral("%1 bina %2 parsele aktarıldı; projede bulunmayan parseller: %3.")
                               .arg(transfer.buildings)
                               .arg(transfer.parcels)
                               .arg(missing));
        // Locked parcels only raise a warning; the command still ends with Success.
        if (!transfer.lockedParcels.isEmpty())
            ctx.messenger.warning(importer::lockedParcelsText(transfer.lockedParcels));
        ctx.messenger.info(transfer.message);
        return Success;
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
}

} // namespace

void registerImportBuildingsCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("import-buildings"),
                      QStringLiteral("import-buildings PROJE DOSYA.cks --age YAŞ --cost-class BİRİM_FİYAT_ID"),
                      QStringLiteral("CKS bina listesini okur, her binaya aynı yaşı ve birim fiyatı verip değerini "
                                     "hesaplar, binaları parsellere aktarır ve parsellerin bina değerini yazar "
                                     "(harçlar yeniden hesaplanmaz)."),
                      runImportBuildings});
}

} // namespace orv::cli
