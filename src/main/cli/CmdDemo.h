#pragma once
// `orvanta-cli demo [DIR]` writes into DIR what the program can produce without a screen. Each
// subsystem adds its own part with a static DemoRegistrar in its own command file; a part returns
// the files it wrote (paths relative to DIR) and throws when it fails.

#include "Cli.h"

#include <QDir>
#include <functional>

namespace orv::cli {

struct DemoPart {
    QString name; // Turkish, shown when the part fails
    int order = 100;
    std::function<QStringList(const QDir& dir, Context& ctx)> write;
};

void addDemoPart(DemoPart part);

// A new project from the template at `path` (an older file there is replaced) holding the given
// sample rows, written in one transaction.
void createSampleProject(const QString& path, const char* rows);

struct DemoRegistrar {
    explicit DemoRegistrar(DemoPart part) { addDemoPart(std::move(part)); }
};

} // namespace orv::cli
