#pragma once
// The printed outputs by report name ("RPASKI", "RPPARSEL", …), each with a function that builds
// the layout and its pipelines for a project. The command line's `print` command and the screens
// find layouts by that name. The program owns one registry and fills it once at start through
// app::registerAllReports (app/Registration.h); each area adds its layouts there:
//
//   void orv::records::registerReports(reports::ReportRegistry& registry)
//   {
//       registry.add(QStringLiteral("RPPARSEL"), QStringLiteral("Parsel listesi"), layouts::buildParselList);
//   }

#include "common/AppContext.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace orv::db {
class Connection;
}

namespace orv::reports {

class Report;

struct ReportEnv {
    db::Connection& connection;
    AppContext* app = nullptr;      // null on the command line without a data module
    QMap<QString, QString> options; // KEY=VALUE pairs given by the caller (keys upper case)

    QString option(const QString& key, const QString& fallback = {}) const
    {
        return options.value(key.toUpper(), fallback);
    }
};

using ReportBuilder = std::function<std::unique_ptr<Report>(ReportEnv&)>;

class ReportRegistry {
public:
    struct Entry {
        QString name;
        QString title; // Turkish, shown in lists of layouts
        ReportBuilder build;
    };
    void add(const QString& name, const QString& title, ReportBuilder build);
    // Case-insensitive.
    const Entry* find(const QString& name) const;
    QStringList names() const; // sorted

private:
    std::map<QString, Entry> m_entries; // by upper-case name
};

} // namespace orv::reports
