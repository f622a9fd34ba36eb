#pragma once
// Joins two project files into a third one. The merged file starts as a compacted copy of the first
// project brought to the current schema; every parcel of the second project is appended with its
// detail rows, and the persons and code rows those rows name are found in the merged file or
// appended to it, every reference rewritten to the merged file's numbers. Both inputs are only
// read (the second is attached read-only); the open project of the program is never touched.
//
// The whole merge runs in one transaction on a temporary file in the output's folder, which is
// renamed into place only when everything has been written: a failure, a cancel or a kill leaves
// no output (an older file of the output's name stays as it was).

#include <QString>
#include <functional>
#include <vector>

namespace orv {
class Messenger;
class Progress;
} // namespace orv

namespace orv::merge {

struct MergeOptions {
    QString first;  // the project the merged file starts from
    QString second; // the project whose parcels are appended
    QString output; // the merged file; replaced only when the merge succeeds
    // Copies `<name>_ydk.tkdb` of both inputs beside them before merging.
    bool backups = true;
    // Called after each step with its name ("kisi", "parsel", "MALIK", …); a test may throw from it
    // to make the merge fail midway.
    std::function<void(const QString& step)> afterStep;
};

struct CarriedCount {
    QString table;
    qint64 rows = 0;
};

struct MergeResult {
    bool ok = false;
    bool cancelled = false;
    QString error;                     // the engine's message when the merge failed
    std::vector<CarriedCount> carried; // rows appended per table, in the order they were written
    qint64 matchedPersons = 0;         // persons of the second project found in the first
};

// `<folder of the first>/birles.tkdb`, the name proposed for the output.
QString proposedOutput(const QString& first);
// `<folder>/<name>_ydk.tkdb` beside the input.
QString backupPath(const QString& input);

// The refusal text for unusable paths (missing input, the same file twice, an input of a newer
// version); empty when the merge may run.
QString checkFiles(const MergeOptions& options);

// The merge itself, without question or backups. Raises nothing: a failure is returned in the
// result (nothing written), a refusal by checkFiles first.
MergeResult mergeFiles(const MergeOptions& options, Messenger& messenger, Progress& progress);

// The whole "Birleştir" run: the refusals, the question (naming the output), the backups, the
// merge and its messages. Returns the result (ok = false also when the user said no).
MergeResult runMerge(const MergeOptions& options, Messenger& messenger, Progress& progress);

// Texts of the run.
QString confirmQuestion(const QString& output);
inline QString cancelledMessage() { return QStringLiteral("Birleştirme işlemi iptal edildi."); }
inline QString doneMessage() { return QStringLiteral("Birleştirme işlemi tamamlandı."); }
inline QString failedMessage() { return QStringLiteral("Dosyalardaki Uyuşumsuzluk Nedeni İle Birleştirme Yapılamadı!!!."); }
inline QString sameFileMessage() { return QStringLiteral("Birinci, ikinci ve birleştirilmiş dosya farklı olmalıdır!!!"); }
inline QString personsDoneMessage() { return QStringLiteral("KISI OK"); }
QString newerVersionMessage(const QString& file);

} // namespace orv::merge
