/*
 * Fills the screen registry with one opener per action name of this area: the ready-list export
 * screen first, then the list screens, then the list prints. Plain screens are built new and shown
 * as MDI children through the opener template, while the owner list opens only when
 * forms::anyOwner agrees. Each list print first runs the modal signature dialog, which writes its
 * choice into the shared app state, then stores the report name in that same state before the
 * report window opens.
 */
#include "lists/forms/Screens.h"

#include "app/ScreenRegistry.h"
#include "app/forms/MdiChild.h"
#include "lists/forms/UnitKomisyon.h"
#include "lists/forms/UnitKontrolImza.h"
#include "lists/forms/UnitListBelgesiz.h"
#include "lists/forms/UnitListHisse.h"
#include "lists/forms/UnitListeDavali.h"
#include "lists/forms/UnitListeHazine.h"
#include "lists/forms/UnitListeHibe.h"
#include "lists/forms/UnitListeMalik.h"
#include "lists/forms/UnitListeRep.h"
#include "lists/forms/UnitSatisList.h"
#include "lists/forms/UnitVerasetList.h"

namespace orv::lists {
namespace {

// Works for any screen constructible from a ScreenEnv; each call of the returned opener constructs
// a new Screen and hands it to showMdiChild.
template <class Screen> app::ScreenOpener opener()
{
    return [](app::ScreenEnv& env) { app::showMdiChild(env, new Screen(env)); };
}

// A list print: where the control signatures go, then the report window with the report.
app::ScreenOpener listPrint(const QString& reportName)
{
    // reportName is captured by value, so each opener keeps its own copy after listPrint returns.
    return [reportName](app::ScreenEnv& env) {
        // The dialog lives on the stack and exec blocks until it closes; the report opens whether
        // the dialog was confirmed or closed, but only "Tamam" stores the signature choice.
        forms::TFrmKontrolImza dialog(env.ctx.state, env.mainWindow);
        dialog.exec();
        // Set after the dialog, so the state holds both the signature choice and the report name
        // when openReportWindow runs.
        env.ctx.state.reportName = reportName;
        forms::openReportWindow(env);
    };
}

} // namespace

void registerScreens(app::ScreenRegistry& registry)
{
    // Adds the "ExpExcel" action from its own file before the list screens.
    forms::registerExcelScreens(registry);
    // This opener checks for data before building the window; when anyOwner returns false nothing
    // is shown and no message comes from here.
    registry.add(QStringLiteral("ListeMalik"), [](app::ScreenEnv& env) {
        // Only when someone owns a parcel.
        if (forms::anyOwner(env))
            app::showMdiChild(env, new forms::TFrmListeMalik(env));
    });
    registry.add(QStringLiteral("ListeHisse"), opener<forms::TFrmListHisse>());
    registry.add(QStringLiteral("ListHazine"), opener<forms::TFrmListeHazine>());
    registry.add(QStringLiteral("Komisyon"), opener<forms::TFrmKomisyon>());
    registry.add(QStringLiteral("ListeBelgesiz"), opener<forms::TFrmListBelgesiz>());
    registry.add(QStringLiteral("ListeHibe"), opener<forms::TFrmListeHibe>());
    registry.add(QStringLiteral("ListSatis"), opener<forms::TFrmSatisList>());
    registry.add(QStringLiteral("VerasetList"), opener<forms::TFrmVerasetList>());
    registry.add(QStringLiteral("ListeDavali"), opener<forms::TFrmListeDavali>());
    // Some action names and report names differ in case: "RPBelgesiz" opens "RPBELGESIZ" and
    // "RpKomisyon1" opens "RPKomisyon1".
    registry.add(QStringLiteral("RPBelgesiz"), listPrint(QStringLiteral("RPBELGESIZ")));
    registry.add(QStringLiteral("RPHIBE"), listPrint(QStringLiteral("RPHIBE")));
    registry.add(QStringLiteral("RPSATIS"), listPrint(QStringLiteral("RPSATIS")));
    registry.add(QStringLiteral("RPVERASET"), listPrint(QStringLiteral("RPVERASET")));
    registry.add(QStringLiteral("RPDAVALI"), listPrint(QStringLiteral("RPDAVALI")));
    registry.add(QStringLiteral("RpKomisyon1"), listPrint(QStringLiteral("RPKomisyon1")));
    registry.add(QStringLiteral("RpKomisyon2"), listPrint(QStringLiteral("RPKomisyon2")));
}

} // namespace orv::lists
