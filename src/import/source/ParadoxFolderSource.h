#pragma once
// A folder of Paradox tables (*.DB, as KayaSoft writes them) read through pxlib: one table a file,
// named by the file's base name (looked up without case), rows in stored order (the data blocks'
// chain, not their place in the file). Types: Alpha text, Short/Long/AutoInc integer, Number and
// Currency floating number, Date ("YYYY-MM-DD"), Logical (0/1), Memo text as far as the record itself
// holds it (a longer memo, kept in the ".MB" file alone, is refused with a message). A column of any
// other type is refused by name. Texts are decoded by the code
// page the header names (857 when it names none). Files are opened read-only and never written.

#include "import/source/SourceDatabase.h"

#include <QHash>

namespace orv::importer {

class ParadoxFolderSource : public SourceDatabase {
public:
    // Throws SourceError (unreadableSourceMessage) when `folder` is not a readable folder.
    explicit ParadoxFolderSource(const QString& folder);
    ~ParadoxFolderSource() override;

    Kind kind() const override { return Kind::ParadoxFolder; }
    QString path() const override { return m_folder; }
    QStringList tableNames() const override;
    // Throws SourceError for a file that is not a readable Paradox table or holds a column of a
    // type it cannot read.
    std::optional<SourceTable> table(const QString& name) const override;
    void forEachRow(const QString& table, const std::function<bool(const QVariantList&)>& fn) const override;
    qint64 rowCount(const QString& table) const override;

private:
    QString fileOf(const QString& table) const;

    QString m_folder;
    QHash<QString, QString> m_files; // stored table name -> file path
    QStringList m_names;
};

// The Turkish name of a Paradox field type ("Alpha", "Time", …) for messages.
QString paradoxTypeName(int type);

} // namespace orv::importer
