/*
 * Registers one named report for each combination of book size, side and ruling, eight in all.
 * Each entry stores a builder that runs only when that report is printed.
 */
#include "register/layouts/Reports.h"

#include "register/layouts/RegisterLayouts.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

namespace orv::reg {

void registerReports(reports::ReportRegistry& registry)
{
    for (RegisterKind book : {RegisterKind::Large, RegisterKind::Small})
        for (RegisterSide side : {RegisterSide::Left, RegisterSide::Right})
            for (bool ruled : {true, false}) {
                layouts::RegisterLayoutOptions o;
                o.book = book;
                o.side = side;
                o.ruled = ruled;
                // The title is the side caption, then the book size in parentheses, then ", matbu"
                // for an unruled layout. For example, a small right-hand pre-printed layout gets
                // "<side caption> (Küçük), matbu".
                const QString title = QStringLiteral("%1 (%2)%3")
                                          .arg(layouts::registerSideCaption(side),
                                               book == RegisterKind::Large ? QStringLiteral("Büyük")
                                                                           : QStringLiteral("Küçük"),
                                               ruled ? QString() : QStringLiteral(", matbu"));
                // The lambda captures o by value, so each registered entry keeps its own book,
                // side and ruling. Selection and paper size stay at their defaults and go to the
                // env overload of buildRegisterReport.
                registry.add(layouts::registerReportName(o), title,
                             [o](reports::ReportEnv& env) { return layouts::buildRegisterReport(env, o); });
            }
}

} // namespace orv::reg
