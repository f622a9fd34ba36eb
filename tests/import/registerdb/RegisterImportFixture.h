#pragma once
// A new project and a register source written by the test as SQLite, for the register imports.
#include "common/AppState.h"
#include "common/Messenger.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Statement.h"
#include "import/source/SourceDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orv::test {

class RegisterImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        projectPath = dir.filePath(QStringLiteral("proje.tkdb"));
        db::Connection c(projectPath, db::Connection::Mode::ReadWriteCreate);
        db::schema::createSchema(c);
        c.execScript(QStringLiteral("INSERT INTO YERLESIM (IL, ILCE) VALUES ('KONYA', 'ESKI');"));
        project = std::make_unique<db::Connection>(projectPath);
    }

    // Writes the source file (SQLite) from its SQL and returns its path.
    QString writeSource(const QString& sql, const QString& name = QStringLiteral("kaynak.mdb"))
    {
        const QString path = dir.filePath(name);
        db::Connection c(path, db::Connection::Mode::ReadWriteCreate);
        c.execScript(sql);
        return path;
    }

    std::unique_ptr<importer::SourceDatabase> open(const QString& path)
    {
        return std::make_unique<importer::SqliteSource>(path);
    }

    // Rows of a query, each as its values joined by "|" (NULL as "∅").
    QStringList rows(const QString& sql)
    {
        QStringList out;
        project->forEach(sql, {}, [&](db::Statement& st) {
            QStringList values;
            for (int i = 0; i < st.columnCount(); ++i)
                values << (st.isNull(i) ? QStringLiteral("∅") : st.value(i).toString());
            out << values.join(QLatin1Char('|'));
        });
        return out;
    }

    int count(const QString& table) { return project->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    static QByteArray digest(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir;
    QString projectPath;
    std::unique_ptr<db::Connection> project;
    AppState state;
    RecordingMessenger messenger{true};
    NullProgress progress;
};

// A progress that asks to stop at its first step.
class StoppingProgress : public NullProgress {
public:
    void step(int) override { m_stop = true; }
    bool cancelled() const override { return m_stop; }

private:
    bool m_stop = false;
};

} // namespace orv::test
