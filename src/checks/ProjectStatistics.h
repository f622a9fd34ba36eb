#pragma once
// "Proje Bilgilendirme": the project's figures, computed when asked (one statement each) and given
// as the texts the window shows, so the screen, the command line and the demo show the same.

#include <QString>
#include <vector>

namespace orv::db {
class Connection;
}

namespace orv::checks {

struct StatisticsLine {
    QString caption;
    QString value;
    QString share; // "% 12,5" beside the parcel and area of the prepared minutes; empty elsewhere
};

struct OwnerClassLine {
    QString caption;  // "1-5 Malikli Parsel Sayısı", …
    qint64 titled = 0;   // "TAPULU": TESPIT 1
    qint64 untitled = 0; // "SENETSİZ": every other determination
};

struct ProjectStatistics {
    std::vector<StatisticsLine> lines;
    std::vector<OwnerClassLine> ownerClasses;

    // Every caption and value, one per line ("Caption: value share"), the owner classes with both columns.
    QString text() const;
};

ProjectStatistics computeStatistics(db::Connection& conn);

// "% " and the percentage to two decimals (half to even), or "%0" when the base is 0.
QString percentText(double part, double whole);

} // namespace orv::checks
