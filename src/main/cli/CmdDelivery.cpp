// "delivery": builds the hand-over table TESLIM and prints its counts; the demo part with the
// hand-over list, the two minutes delivery registers and title deeds of a sample area.
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/Template.h"
#include "delivery/DeliveryLists.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"
#include "sample/SampleGenerator.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace orv::cli {
namespace {

// A missing project is reported as an error with Failure rather than thrown as a usage error. The
// connection uses the default mode because buildDeliveryTable rewrites TESLIM.
int runDelivery(Context& ctx)
{
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    try {
        db::Connection c(project);
        const std::optional<delivery::DeliveryCounts> counts = delivery::buildDeliveryTable(c, ctx.progress);
        // An empty result means the run was cancelled and TESLIM is left as it was. That still
        // ends with Failure.
        if (!counts) {
            ctx.messenger.warning(QStringLiteral("İşlem iptal edildi; TESLIM tablosu değişmedi."));
            return Failure;
        }
        ctx.messenger.info(QStringLiteral("TESLIM tablosu hazırlandı: %1 kesinleşen parsel, kadastrodan önce dava açılan "
                                          "%2 parsel, askı ilanında dava açılan %3 parsel.")
                               .arg(counts->final)
                               .arg(counts->beforeCadastre)
                               .arg(counts->duringPosting));
    } catch (const std::exception& e) {
        // Any std::exception from opening the project or building the table ends the command with
        // its text.
        ctx.messenger.error(QString::fromUtf8(e.what()));
        return Failure;
    }
    return Success;
}

QStringList writeDeliverySamples(const QDir& dir, Context& ctx)
{
    // Unlike the checks demo, the sample project stays in the folder and is listed among the
    // written files.
    const QString project = dir.filePath(QStringLiteral("teslim_ornek.tkdb"));
    QFile::remove(project);
    db::project::createProject(project);
    db::Connection c(project);
    sample::SampleOptions options;
    options.parcels = 150;
    options.seed = 25;
    sample::generateSample(c, options, ctx.progress);
    if (!delivery::buildDeliveryTable(c, ctx.progress))
        throw std::runtime_error("Teslim listesi hazırlanamadı.");
    QStringList written{QStringLiteral("teslim_ornek.tkdb")};
    // The hand-over prints, and the title deeds of the first block (one per owner of each parcel).
    const QString firstBlock = c.scalar(QStringLiteral("SELECT MIN(ADA) FROM PARSEL")).toString();
    // The three delivery reports are taken by their registered names, plus RPTAPU1. A name that is
    // not registered, or a PDF that cannot be written, throws, and runDemo counts the whole part
    // as failed.
    for (const QString& name : {delivery::deliveryListName(), delivery::userRegisterName(), delivery::treasuryRegisterName(),
                                QStringLiteral("RPTAPU1")}) {
        const reports::ReportRegistry::Entry* entry = ctx.reports.find(name);
        if (!entry)
            throw std::runtime_error(QStringLiteral("Rapor kayıtlı değil: %1").arg(name).toStdString());
        reports::ReportEnv env{c, nullptr, {{QStringLiteral("BLOCKS"), firstBlock}}};
        std::unique_ptr<reports::Report> report = entry->build(env);
        // The file name comes from the lower-cased report name, so RPTAPU1 gives
        // teslim_rptapu1.pdf.
        const QString file = QStringLiteral("teslim_%1.pdf").arg(name.toLower());
        if (!reports::printToPdf(*report, dir.filePath(file), ctx.messenger, ctx.progress))
            throw std::runtime_error(QStringLiteral("PDF yazılamadı: %1").arg(file).toStdString());
        written << file;
    }
    return written;
}

} // namespace

void registerDeliveryCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("delivery"), QStringLiteral("delivery PROJE"),
                      QStringLiteral("\"Teslim Listesi\": TESLIM tablosunu yeniden hazırlar (ardından print RPTESLIM, "
                                     "RPBORDRO, RPBORDRO2)."),
                      runDelivery});
}

void registerDeliveryDemo(DemoParts& parts)
{
    // 75 is this part's sort key, so it runs after parts with smaller keys.
    parts.add(DemoPart{QStringLiteral("Teslim listeleri ve tapu senedi"), 75, writeDeliverySamples});
}

} // namespace orv::cli
