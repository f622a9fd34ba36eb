/*
 * Helpers shared by the bulk entry screens: filling a drop-down from a code table's ID and ADI
 * columns, refreshing a named dataset of the data module, and refusing to open a screen without a
 * connected project.
 */
#include "persons/forms/FormSupport.h"

#include "app/ScreenRegistry.h"
#include "common/AppContext.h"
#include "common/Messenger.h"
#include "db/DataModule.h"
#include "db/Statement.h"

#include <QComboBox>

namespace orv::persons {

void fillCodeCombo(QComboBox* combo, db::Connection& c, const QString& table, const QString& order)
{
    combo->clear();
    // Table and order are placed in the SQL text, not bound; ADI is the shown text and ID the item
    // data.
    c.forEach(QStringLiteral("SELECT ID, ADI FROM %1 ORDER BY %2").arg(table, order), {},
              [&](db::Statement& st) { combo->addItem(st.text(1), st.value(0)); });
    // -1 leaves no selection when the table has no rows.
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

void refreshIdleDataset(AppContext& ctx, const char* name)
{
    if (!ctx.dm)
        return;
    if (db::Dataset* d = ctx.dm->dataset(QString::fromLatin1(name)); d && d->isActive() && !d->isEditing())
        d->refresh();
}

bool projectOpen(app::ScreenEnv& env)
{
    if (env.ctx.dm && env.ctx.dm->isConnected())
        return true;
    env.ctx.messenger.error(QStringLiteral("Açık bir proje yok."));
    return false;
}

} // namespace orv::persons
