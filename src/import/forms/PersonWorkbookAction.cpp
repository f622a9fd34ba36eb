// "Malik Oku (Excel)" (ExcelOku): the notice, the open dialog and the person import of the open
// project; the work is the core's importPersonWorkbook().
#include "import/forms/Screens.h"

#include "common/AppContext.h"
#include "common/ProgramFolder.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "import/PersonWorkbook.h"

#include <QDir>
#include <QFileDialog>

namespace orv::importer::forms {

namespace {

void readPersonsFromWorkbook(app::ScreenEnv& env)
{
    if (!env.ctx.dm)
        return;
    env.ctx.messenger.info(personWorkbookNotice(QDir(programFolder()).absolutePath() + QLatin1Char('/')));
    const QString file = QFileDialog::getOpenFileName(env.mainWindow, QStringLiteral("Aç"), programFolder(),
                                                      QStringLiteral("Excel Dosyaları (*.xls)"));
    if (file.isEmpty())
        return;
    try {
        const PersonImportResult result =
            importPersonWorkbook(env.ctx.dm->Conn(), file, env.ctx.messenger, env.ctx.progress);
        if (result.ok && result.added > 0)
            env.ctx.dm->refreshKisiSec();
    } catch (const db::DbError& e) {
        env.ctx.messenger.error(e.message());
    }
}

} // namespace

void registerPersonWorkbookAction(app::ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ExcelOku"), readPersonsFromWorkbook);
}

} // namespace orv::importer::forms
