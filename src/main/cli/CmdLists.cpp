// "list": the rows of a list screen (gift, sale, inheritance, dispute, commission and owner lists),
// and the demo part of the list prints.
#include "CmdDemo.h"
#include "Commands.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "sample/SampleGenerator.h"
#include "db/Template.h"
#include "grid/GridExport.h"
#include "lists/NamedLists.h"
#include "lists/ReportDispatch.h"
#include "reports/Layout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace orv::cli {
namespace {

// Every cell goes through the reports' value formatter, so the printed list shows values the same
// way the reports do.
QString cellText(const QVariant& v)
{
    return reports::formatValue(v);
}

// Options are taken before the positionals and then checked in order: --person, then --filter,
// then the project file. A bad option raises UsageError even when the project is also missing.
int runList(Context& ctx)
{
    const QString person = ctx.takeOption(QStringLiteral("person"));
    const QString filterWord = ctx.takeOption(QStringLiteral("filter"));
    const QString name = ctx.takePositional(QStringLiteral("LİSTE"));
    const QString project = ctx.takePositional(QStringLiteral("PROJE"));
    ctx.expectNoMore();

    lists::NamedListRequest request;
    request.name = name;
    // The owner-based choice for the undocumented list comes from the application state, not from
    // a command-line option.
    request.ownerBasedUndocumented = ctx.state.belgesizMalik;
    if (!person.isEmpty()) {
        // --person is optional. When given it must be a whole number, so "12x" raises UsageError;
        // when it is absent, request.person keeps its default.
        bool ok = false;
        request.person = person.toLongLong(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--person bir KISI_ID sayısı olmalı: %1").arg(person));
    }
    if (!filterWord.isEmpty()) {
        // An unknown filter word gives an empty optional, which is turned into a usage error that
        // names the three accepted words.
        const auto filter = lists::parcelFilterByName(filterWord);
        if (!filter)
            throw UsageError(QStringLiteral("--filter all, disputed ya da undisputed olmalı: %1").arg(filterWord));
        request.filter = *filter;
    }
    if (!QFileInfo::exists(project)) {
        ctx.messenger.error(QStringLiteral("Proje dosyası bulunamadı: %1").arg(project));
        return Failure;
    }
    try {
        // The project is opened read-only, because the command only prints rows.
        db::Connection connection(project, db::Connection::Mode::ReadOnly);
        const grid::GridTable grid = lists::namedList(connection, request);
        QStringList titles;
        for (int c = 0; c < grid.columnCount(); ++c)
            titles << grid.column(c).title;
        // The first line holds the column titles; each later line holds one row's formatted cells,
        // all joined by tabs.
        ctx.out << titles.join(QLatin1Char('\t')) << '\n';
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.columnCount(); ++c)
                cells << cellText(grid.value(r, c));
            ctx.out << cells.join(QLatin1Char('\t')) << '\n';
        }
        // The table is flushed before the row count goes to the messenger, so the list is fully
        // written before that message.
        ctx.out.flush();
        ctx.messenger.info(QStringLiteral("%1 satır.").arg(grid.rowCount()));
    } catch (const db::DbError& e) {
        ctx.messenger.error(e.message());
        return Failure;
    } catch (const std::invalid_argument& e) {
        ctx.messenger.error(QString::fromUtf8(e.what()));
        return Failure;
    }
    return Success;
}

// A generated work area with a few of its parcels sent to the commission, every list print as PDF
// and the sale list as a workbook.
QStringList writeListSamples(const QDir& dir, Context& ctx)
{
    // Any earlier sample project is removed so that createProject starts from an empty file.
    const QString project = dir.filePath(QStringLiteral("listeler_ornek.tkdb"));
    QFile::remove(project);
    db::project::createProject(project);
    db::Connection c(project);
    {
        // The fixed seed and parcel count make each demo run generate the sample from the same
        // settings.
        sample::SampleOptions options;
        options.parcels = 400;
        options.seed = 21;
        sample::generateSample(c, options, ctx.progress);
    }
    QStringList written{QStringLiteral("listeler_ornek.tkdb")};
    // Picks the person with the most rows in LISTE_BELGESIZ; on a tie, ORDER BY takes the smallest
    // KISI_ID. The owner is chosen the same way from MALIK.
    const QVariant person = c.scalar(QStringLiteral(
        "SELECT KISI_ID FROM LISTE_BELGESIZ GROUP BY KISI_ID ORDER BY COUNT(*) DESC, KISI_ID LIMIT 1"));
    const QVariant owner = c.scalar(QStringLiteral("SELECT KISI_ID FROM MALIK GROUP BY KISI_ID ORDER BY COUNT(*) DESC, KISI_ID LIMIT 1"));
    // A fresh AppState, not ctx.state, carries the chosen people and the signature setting to the
    // reports.
    AppState state;
    state.ownerReportPerson = owner;
    state.ownerParcelReportPerson = owner;
    state.undocumentedReportPerson = person;
    const QStringList names = {QStringLiteral("RPBELGESIZ"), QStringLiteral("RPHIBE"),      QStringLiteral("RPSATIS"),
                               QStringLiteral("RPVERASET"),  QStringLiteral("RPDAVALI"),    QStringLiteral("REPBELGESIZ"),
                               QStringLiteral("REPMALIK"),   QStringLiteral("RPMALIYE"),    QStringLiteral("RPKomisyon1"),
                               QStringLiteral("RPKomisyon2")};
    for (const QString& name : names) {
        // The commission lists with the signatures on every page, the others once at the end.
        state.signaturesEveryPage = name.startsWith(QLatin1String("RPKomisyon"));
        // No report gets a null third argument. A name that prepareReport does not know stops the
        // whole demo with runtime_error.
        std::unique_ptr<reports::Report> report = lists::prepareReport(ctx.reports, c, nullptr, state, name);
        if (!report)
            throw std::runtime_error(QStringLiteral("Rapor kayıtlı değil: %1").arg(name).toStdString());
        // The name is lower-cased for the file; for example, RPKomisyon1 becomes
        // liste_rpkomisyon1.pdf.
        const QString file = QStringLiteral("liste_%1.pdf").arg(name.toLower());
        if (!reports::printToPdf(*report, dir.filePath(file), ctx.messenger, ctx.progress))
            throw std::runtime_error(QStringLiteral("PDF yazılamadı: %1").arg(file).toStdString());
        written << file;
    }
    // Only the request name is set, so the sale list is built with the request's defaults.
    lists::NamedListRequest sales;
    sales.name = QStringLiteral("satis");
    const grid::ExportResult xlsx =
        grid::writeXlsx(lists::namedList(c, sales), dir.filePath(QStringLiteral("liste_satis.xlsx")));
    if (!xlsx.ok)
        throw std::runtime_error(xlsx.error.toStdString());
    written << QStringLiteral("liste_satis.xlsx");
    // The names are relative to dir, with the sample project first, then each PDF, then the
    // workbook.
    return written;
}

} // namespace

void registerListCommands(CommandTable& table)
{
    table.add(Command{QStringLiteral("list"),
                      QStringLiteral("list LİSTE PROJE [--person KISI_ID] [--filter all|disputed|undisputed]\n"
                                     "  LİSTE: hibe, satis, veraset, davali, komisyon, malik, hisse, hisse3, "
                                     "tum-malikler, hazine, belgesiz"),
                      QStringLiteral("Bir liste ekranının satırlarını sekmeyle ayrılmış olarak yazar."), runList});
}

void registerListsDemo(DemoParts& parts)
{
    parts.add({QStringLiteral("Liste çıktıları"), 70, writeListSamples});
}

} // namespace orv::cli
