// "title-records apply": "Uygula" of "Uygulanacak Tapu Kayıtları" from the command line: the title
// record of that id is applied to the parcel given by block and parcel, through the data module
// with every record rule (the repeat question is answered by --yes/--no).
#include "Cli.h"
#include "Commands.h"

#include "common/AppContext.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "db/rules/RecordRules.h"
#include "titles/TitleRecords.h"

#include <QFileInfo>

namespace orv::cli {
namespace {

// Options are taken before the positionals, then everything is validated before the project opens.
// The parcel and the title record are located so they become the current rows of Parsel and
// Tapu_Uyg, and applyTitleRecord, which is given only the data module, works on those current
// rows, so this order must be kept.
int runTitleRecords(Context& ctx)
{
    const QString record = ctx.takeOption(QStringLiteral("record"));
    const QString parcel = ctx.takeOption(QStringLiteral("parcel"));
    const QString action = ctx.takePositional(QStringLiteral("apply"));
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    if (action != QLatin1String("apply"))
        throw UsageError(QStringLiteral("Bilinmeyen işlem: \"%1\" (yalnız apply).").arg(action));
    bool okId = false;
    // The record id is trimmed and must be an integer, or the command stops with a UsageError.
    const qint64 recordId = record.trimmed().toLongLong(&okId);
    if (!okId)
        throw UsageError(QStringLiteral("--record bir TAPU_GELEN kimliği (sayı) olmalı."));
    // "101/7" gives ada 101 and parsel 7. "101" (one part), "101/7/2" (three parts) and "a/7" are
    // all refused.
    const QStringList ap = parcel.split(QLatin1Char('/'));
    bool okAda = false, okParsel = false;
    const int ada = ap.value(0).trimmed().toInt(&okAda);
    const int parsel = ap.value(1).trimmed().toInt(&okParsel);
    if (ap.size() != 2 || !okAda || !okParsel)
        throw UsageError(QStringLiteral("--parcel ADA/PARSEL biçiminde verilmeli (örnek: --parcel 101/7)."));
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    db::TFrmDm dm;
    AppContext app{ctx.state, ctx.messenger, ctx.progress, &dm};
    // Rules are attached before connecting, so they take part in the apply.
    db::rules::attachRecordRules(dm, app);
    try {
        dm.connectTo(project);
        // Only these seven datasets are opened.
        for (const char* name : {"Parsel", "Tapu_Uyg", "TAPU_HAKLAR", "TAPU_REHINLER", "Tapulu", "Haklar", "Rehinler"})
            dm.ds(QString::fromLatin1(name)).open();
        // The parcel is located by ADA and PARSEL together; failure stops before the title record
        // is touched.
        if (!dm.Parsel().locate({QStringLiteral("ADA"), QStringLiteral("PARSEL")}, {ada, parsel})) {
            ctx.messenger.error(QStringLiteral("Parsel bulunamadı: %1/%2").arg(ada).arg(parsel));
            return Failure;
        }
        db::Dataset& records = dm.ds(QStringLiteral("Tapu_Uyg"));
        if (!records.locate(QStringLiteral("ID"), recordId)) {
            ctx.messenger.error(QStringLiteral("Tapu kaydı bulunamadı: %1").arg(recordId));
            return Failure;
        }
        const titles::ApplyResult r = titles::applyTitleRecord(dm, ctx.messenger);
        // Declined and NoRecord count as Success. Locked and Failed return Failure without a
        // message here.
        switch (r.outcome) {
        case titles::ApplyOutcome::Applied:
            ctx.messenger.info(QStringLiteral("Tapu kaydı uygulandı: %1 hak, %2 rehin satırı eklendi, %3 kayıt "
                                              "uygulandı olarak işaretlendi.")
                                   .arg(r.rights)
                                   .arg(r.pledges)
                                   .arg(r.marked));
            return Success;
        case titles::ApplyOutcome::Declined:
        case titles::ApplyOutcome::NoRecord:
            return Success;
        case titles::ApplyOutcome::Locked:
        case titles::ApplyOutcome::Failed:
            return Failure;
        }
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    }
    // Reached only when the outcome matches none of the cases above.
    return Failure;
}

} // namespace

void registerTitleCommands(CommandTable& table)
{
    // The synopsis also names the print command that lists the records that could not be applied.
    table.add(Command{QStringLiteral("title-records"),
                      QStringLiteral("title-records apply PROJE --record TAPU_GELEN_ID --parcel ADA/PARSEL [--yes|--no]\n"
                                     "  (ardından print RepUygTapu|RepUygTapuD PROJE --pdf ÇIKTI.pdf: uygulanamayan kayıtlar)"),
                      QStringLiteral("\"Uygula\": bir tapu kaydını hak ve rehinleriyle parsele uygular."), runTitleRecords});
}

} // namespace orv::cli
