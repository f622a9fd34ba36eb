// print: runs a registered report layout on a project and writes a PDF file or the page text dump.
#include "Cli.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QFileInfo>

namespace orv::cli {
namespace {

using namespace orv::reports;

QString layoutList()
{
    return ReportRegistry::instance().names().join(QStringLiteral(", "));
}

int runPrint(Context& ctx)
{
    const QString pdf = ctx.takeOption(QStringLiteral("pdf"));
    const QString dump = ctx.takeOption(QStringLiteral("dump"));
    QMap<QString, QString> options;
    for (QString opt = ctx.takeOption(QStringLiteral("option")); !opt.isEmpty();
         opt = ctx.takeOption(QStringLiteral("option"))) {
        const int eq = opt.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError(QStringLiteral("Seçenek ANAHTAR=DEĞER biçiminde olmalı: %1").arg(opt));
        options.insert(opt.left(eq).trimmed().toUpper(), opt.mid(eq + 1));
    }
    const QString layoutName = ctx.takePositional(QStringLiteral("LAYOUT"));
    const QString project = ctx.takePositional(QStringLiteral("PROJECT"));
    ctx.expectNoMore();

    const ReportRegistry::Entry* entry = ReportRegistry::instance().find(layoutName);
    if (!entry)
        throw UsageError(QStringLiteral("Bilinmeyen rapor: %1. Kayıtlı raporlar: %2").arg(layoutName, layoutList()));
    if (pdf.isEmpty() && dump.isEmpty())
        throw UsageError(QStringLiteral("--pdf ÇIKTI.pdf ya da --dump ÇIKTI.txt verilmeli."));
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }

    try {
        db::Connection conn(project, db::Connection::Mode::ReadOnly);
        ReportEnv env{conn, nullptr, options};
        std::unique_ptr<Report> report = entry->build(env);
        if (!pdf.isEmpty() && !printToPdf(*report, pdf, ctx.messenger, ctx.progress))
            return Failure;
        if (!dump.isEmpty()) {
            QString text;
            if (!dumpReport(*report, text, ctx.messenger, ctx.progress))
                return Failure;
            QFile f(dump);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                ctx.messenger.error(QStringLiteral("Dosya yazılamadı: %1").arg(dump));
                return Failure;
            }
            f.write(text.toUtf8());
        }
    } catch (const db::DbError& e) {
        ctx.messenger.error(QStringLiteral("Rapor hazırlanamadı: %1").arg(QString::fromUtf8(e.what())));
        return Failure;
    }
    return Success;
}

const CommandRegistrar
    printCmd({QStringLiteral("print"),
              QStringLiteral("print LAYOUT PROJECT --pdf OUT.pdf | --dump OUT.txt [--option KEY=VALUE]..."),
              QStringLiteral("Kayıtlı bir raporu PDF dosyasına ya da sayfa dökümüne yazar."), runPrint});

} // namespace
} // namespace orv::cli
