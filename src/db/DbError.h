#pragma once
// An error raised by the database engine, carrying the engine's own message.

#include <QString>
#include <stdexcept>

namespace orv::db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {
    }
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code = 0;
};

} // namespace orv::db
