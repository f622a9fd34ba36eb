#pragma once
// The start-up sequence of the desktop program: the program's locale and date format, then the
// objects that live for the whole run, each created in its own guard and in a fixed order. When one
// fails, a message names its instance and start-up goes on with the next.
//
// The main window is added by main(); every further step (the data module, print windows) is
// registered under its instance name in app::registerAllStartupSteps (app/Registration.h).

#include "common/AppContext.h"
#include "common/Messenger.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv::app {

// Instance names of the start-up objects in their creation order ("FORM1", "FrmDm", …).
const QStringList& startupOrder();

// What a registered step receives: the program's context (a data module stores itself in ctx.dm)
// and the main window, null when its creation failed.
struct StartupEnv {
    AppContext& ctx;
    QObject* mainWindow = nullptr;
};

using StartupCreator = std::function<void(StartupEnv&)>;

class StartupRegistry {
public:
    void add(const QString& instanceName, StartupCreator create);
    struct Entry {
        QString instanceName;
        StartupCreator create;
    };
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

class StartupSequence {
public:
    // A step fails by throwing. Steps run in the rank of their instance name in startupOrder();
    // names outside it run last, in the order they were added.
    void add(const QString& instanceName, std::function<void()> create);
    // Adds every step of the registry, bound to env (which must outlive run()).
    void addRegistered(const StartupRegistry& registry, StartupEnv& env);
    QStringList names() const;
    // Runs every step; returns the instance names that failed (each was reported to messenger).
    QStringList run(Messenger& messenger) const;

private:
    struct Step {
        QString instanceName;
        std::function<void()> create;
    };
    std::vector<Step> m_steps;
};

// Program-wide formats: Turkish number and month names, dates as dd/MM/yyyy (see common/Dates.h)
// whatever the machine's regional settings, Qt's own dialogs in Turkish; the application's name is
// "Orvanta".
void applyProgramLocale();
// Qt's own Turkish texts (file dialogs, standard buttons: "Konum", "Dosya adı", "İptal" …), loaded
// once into the running application from qtbase_tr.qm; false when the file is not installed.
bool installQtTranslations();
// The display format of every date the program shows.
inline QString programDateFormat() { return QStringLiteral("dd/MM/yyyy"); }

// The default project opened at start: "tesis.tkdb" in the program folder.
QString defaultProjectPath();

} // namespace orv::app
