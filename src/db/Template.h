#pragma once
// The project template and new project files. The template tutanaklar/Tesis.tkdb of the program
// folder is generated at build time from the schema declaration and the seed rows of
// TemplateSeed.cpp (orvanta-cli make-template); a new project is a copy of it. When the template
// is missing (a bare program folder), the same content is written from the declaration directly, so
// a new project never depends on a file that may have been deleted.

#include <QString>
#include <stdexcept>

namespace orv::db {

class Connection;

// A project file could not be created; the message is for the user (Turkish).
class ProjectFileError : public std::runtime_error {
public:
    explicit ProjectFileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

namespace project {

// The template of the program folder.
QString templatePath();

// PATH with ".tkdb" appended unless it already ends so (case-insensitive).
QString withExtension(const QString& path);

// Inserts the seed rows (code tables, constants, building classes) into a file whose schema was
// just created. Runs in the caller's transaction when there is one.
void insertSeedRows(Connection& connection);

// Writes a complete template (schema, views, seed rows) to `path`, replacing nothing: the file is
// built under a temporary name and renamed at the end, so a failure leaves no file behind.
// Raises ProjectFileError when the path exists.
void writeTemplate(const QString& path);

// Creates a new project at withExtension(path) from the template (or from the declaration when
// there is no template) and returns the path created. Never overwrites: an existing file raises
// ProjectFileError with a Turkish message.
QString createProject(const QString& path);

} // namespace project
} // namespace orv::db
