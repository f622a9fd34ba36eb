#pragma once
// An E-TAK database (the minutes of a cadastre prepared in the E-TAK package) read into a project
// that has no parcels yet: settlement, localities, natures and shares, the cadastre staff, every
// person, the parcels with their buildings, title and tax records, attached documents and
// acquisition grounds, the owners, and the rights, declarations, annotations and pledges.
//
//   Old layout ("Etak Aktar (Eski Etak)"): TarkadM, KONMEM, Teknisyen, MUHTAR, Bilirkisi, tapu_b,
//     MulkTable, Kisi_b, TUTANAK, TUTANAK_1, EDINME, BYNAKT1, HAKAKT1, SERHAKT1, IPOAKT1.
//   New layout ("Etak Aktar (Yeni Etak)"): tGenel, ttapu, tMULKIYET, tkisi, TGorevliler, tktMGASH.
//
// The source is only read (its tables are copied into a scratch schema and worked on there); the
// project is written in one transaction, then compacted. A project that already has parcels is
// refused before anything is read.

#include "common/Messenger.h"
#include "common/Progress.h"

#include <QString>
#include <QStringList>

namespace orv::db {
class Connection;
}

namespace orv::importer {

class SourceDatabase;

enum class EtakLayout { Old, New };

struct EtakResult {
    bool ok = false;
    bool cancelled = false;
    int persons = 0;
    int parcels = 0;
    int owners = 0;
    int rights = 0;
    int pledges = 0;
    int titleRecords = 0;
    int taxRecords = 0;
    int documents = 0;
    QStringList ownersWithoutShare; // "<tasno>: <kisino>" of owners whose share could not be read
    double vacuumSeconds = 0;       // the compaction after the commit
};

// "E-TAK verisi yalnızca parsel kaydı olmayan bir projeye aktarılabilir. Lütfen yeni bir proje
// oluşturunuz!!!" for a project with parcels; the engine's message on failure; "Aktarım Tamamlandı"
// at the end. The progress label names each step.
EtakResult importEtak(db::Connection& project, const SourceDatabase& source, EtakLayout layout, Messenger& messenger,
                      Progress& progress);

EtakResult importEtakFile(db::Connection& project, const QString& sourcePath, EtakLayout layout, Messenger& messenger,
                          Progress& progress);

} // namespace orv::importer
