/*
 * Builds a report for the report window from a name and the values left in AppState. reportOptions
 * turns that state into the string options a layout reads. prepareReport looks the name up in the
 * registry, lays the caller's `extra` options over those, and hands them to the entry's build
 * function. zoomFromText parses the zoom box on its own and shares no state with the others.
 */
#include "lists/ReportDispatch.h"

#include "common/AppContext.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <algorithm>

namespace orv::lists {

QMap<QString, QString> reportOptions(const AppState& state, const QString& reportName)
{
    QMap<QString, QString> o;
    // SIGNATURES and BELGESIZMALIK are set for every report name, whether or not the layout reads
    // them.
    o.insert(QStringLiteral("SIGNATURES"), state.signaturesEveryPage ? QStringLiteral("every") : QStringLiteral("last"));
    o.insert(QStringLiteral("BELGESIZMALIK"), state.belgesizMalik ? QStringLiteral("1") : QStringLiteral("0"));
    // Upper-cased once, so "repmalik" and "RepMalik" pick the same branch.
    const QString name = reportName.toUpper();
    // Adds KISI_ID only for a real id; an invalid or null QVariant leaves the key out entirely
    // rather than inserting an empty string.
    auto person = [&](const QVariant& id) {
        if (id.isValid() && !id.isNull())
            o.insert(QStringLiteral("KISI_ID"), id.toString());
    };
    if (name == QLatin1String("REPMALIK")) {
        person(state.ownerReportPerson);
    } else if (name == QLatin1String("RPMALIYE")) {
        person(state.ownerParcelReportPerson);
        o.insert(QStringLiteral("TITLE"), state.personListTitle);
        static const char* const filters[] = {"all", "disputed", "undisputed"};
        // The stored choice is clamped before indexing the three-word table, so 5 reads as
        // "undisputed" and -1 as "all" instead of reading outside the array.
        o.insert(QStringLiteral("FILTER"), QString::fromLatin1(filters[std::clamp(state.ownerParcelFilter, 0, 2)]));
    } else if (name == QLatin1String("REPBELGESIZ")) {
        person(state.undocumentedReportPerson);
    }
    return o;
}

std::unique_ptr<reports::Report> prepareReport(const reports::ReportRegistry& reports, db::Connection& connection,
                                               AppContext* app, const AppState& state, const QString& reportName,
                                               const QMap<QString, QString>& extra)
{
    const reports::ReportRegistry::Entry* entry = reports.find(reportName);
    if (!entry)
        return nullptr;
    QMap<QString, QString> options = reportOptions(state, reportName);
    // Keys are upper-cased and QMap::insert replaces, so an extra "title" overrides the state's
    // TITLE.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        options.insert(it.key().toUpper(), it.value());
    reports::ReportEnv env{connection, app, options};
    return entry->build(env);
}

int zoomFromText(const QString& text)
{
    bool ok = false;
    // The percent sign is dropped and a decimal comma becomes a point, so "12,5%" parses as 12.5.
    const double v = text.trimmed().remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return 100;
    // The cast truncates toward zero and the result is then clamped: 12.9 gives 12, 5 gives 10,
    // 1000 gives 400.
    return std::clamp(static_cast<int>(v), 10, 400);
}

} // namespace orv::lists
