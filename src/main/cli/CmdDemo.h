#pragma once
// `orvanta-cli demo [DIR]` writes into DIR what the program can produce without a screen. Each
// subsystem adds its own parts in its register…Demo function (listed in Commands.cpp); a part
// returns the files it wrote (paths relative to DIR) and throws when it fails.

#include "Cli.h"

#include <QDir>
#include <functional>
#include <vector>

namespace orv::cli {

struct DemoPart {
    QString name; // Turkish, shown when the part fails
    int order = 100;
    std::function<QStringList(const QDir& dir, Context& ctx)> write;
};

class DemoParts {
public:
    void add(DemoPart part);
    // By their order, then in the order they were added.
    std::vector<DemoPart> ordered() const;

private:
    std::vector<DemoPart> m_parts;
};

// A new project from the template at `path` (an older file there is replaced) holding the given
// sample rows, written in one transaction.
void createSampleProject(const QString& path, const char* rows);

} // namespace orv::cli
