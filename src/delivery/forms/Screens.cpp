/*
 * Binds three action names to screen openers. "TeslimT" rebuilds the hand-over table through
 * buildDeliveryTable and, when the build returns counts, opens the covering-text window with them.
 * "RPBORDRO" and "RPBORDRO2" store their report name in the state and then open the report window.
 */
#include "delivery/forms/Screens.h"

#include "app/forms/MdiChild.h"
#include "db/DataModule.h"
#include "delivery/DeliveryLists.h"
#include "delivery/forms/UnitTeslimTxt.h"
#include "lists/forms/UnitListeRep.h"

#include <exception>

namespace orv::delivery {
namespace {

void openDeliveryList(app::ScreenEnv& env)
{
    if (!env.ctx.dm || !env.ctx.dm->isConnected())
        return;
    std::optional<DeliveryCounts> counts;
    // A failed build is reported with the exception's text, and no window opens.
    try {
        counts = buildDeliveryTable(env.ctx.dm->Conn(), env.ctx.progress);
    } catch (const std::exception& e) {
        env.ctx.messenger.error(QString::fromUtf8(e.what()));
        return;
    }
    if (!counts)
        return; // cancelled: the table is as it was
    app::showMdiChild(env, new forms::TFrmTeslimTxt(env, *counts));
}

app::ScreenOpener registerPrint(const QString& reportName)
{
    // The name is captured by value, so each registered opener keeps its own.
    return [reportName](app::ScreenEnv& env) {
        env.ctx.state.reportName = reportName;
        lists::forms::openReportWindow(env);
    };
}

} // namespace

void registerScreens(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TeslimT"), openDeliveryList);
    registry.add(QStringLiteral("RPBORDRO"), registerPrint(userRegisterName()));
    registry.add(QStringLiteral("RPBORDRO2"), registerPrint(treasuryRegisterName()));
}

} // namespace orv::delivery
