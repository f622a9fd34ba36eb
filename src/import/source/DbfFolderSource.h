#pragma once
// A folder of dBASE tables (*.DBF, as NEVA writes them) read through shapelib's dBASE routines: one
// table a file, named by the file's base name (looked up without case). Types: C text, N integer
// (no decimals) or floating number, F floating number, D date ("YYYY-MM-DD"), L logical (0/1, "?"
// null). Records marked deleted are skipped. Texts are decoded by the code page the file names: its
// ".cpg" companion or the language-driver byte of its header; code page 857 when it names none.
// Files are opened read-only and never written.

#include "import/source/SourceDatabase.h"

#include <QHash>

namespace orv::importer {

class DbfFolderSource : public SourceDatabase {
public:
    // Throws SourceError (unreadableSourceMessage) when `folder` is not a readable folder.
    explicit DbfFolderSource(const QString& folder);
    ~DbfFolderSource() override;

    Kind kind() const override { return Kind::DbfFolder; }
    QString path() const override { return m_folder; }
    QStringList tableNames() const override;
    // Throws SourceError for a file whose header cannot be read or that holds a column of a type
    // other than C, N, F, D, L.
    std::optional<SourceTable> table(const QString& name) const override;
    void forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const override;
    qint64 rowCount(const QString& table) const override;

    // The code page a file's texts are decoded by ("857", "1254", "UTF-8", …).
    QString codePageOf(const QString& table) const;

private:
    QString fileOf(const QString& table) const;

    QString m_folder;
    QHash<QString, QString> m_files; // stored table name -> file path
    QStringList m_names;
};

// Text of a dBASE file in the named code page ("857", "CP857", "1254", "UTF-8", "LDID/107", …).
QString decodeDbfText(const QByteArray& bytes, const QString& codePage);

} // namespace orv::importer
