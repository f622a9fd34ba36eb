#pragma once
// A project file with the template's code rows (work area KONYA/ÇUMRA/KARKIN, KOD_PAY 1 "TAM",
// 3 "1/2", KOD_TESPIT 1 "TAPU KAYDI", 4 "BELGESİZ (ZİLYETLİK)") plus the rows a test gives.

#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Template.h"
#include "grid/GridTable.h"

#include <QTemporaryDir>

namespace orv::test {

struct ChecksProject {
    QTemporaryDir dir;
    db::Connection conn;
    AppState state;
    RecordingMessenger messenger;
    NullProgress progress;

    explicit ChecksProject(const QString& sql = {})
    {
        state.projectPath = dir.filePath(QStringLiteral("proje.tkdb"));
        conn.open(state.projectPath, db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(conn);
        db::project::insertSeedRows(conn);
        if (!sql.isEmpty())
            conn.execScript(sql);
    }

    // "ADA/PARSEL" of the first two columns of every row.
    static QStringList blockParcels(const grid::GridTable& grid)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.value(r, 0).toString() + QLatin1Char('/') + grid.value(r, 1).toString();
        return out;
    }
};

} // namespace orv::test
