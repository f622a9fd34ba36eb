#pragma once
// An error raised by the database engine, carrying the engine's own message.

#include <QString>
#include <stdexcept>

namespace orv::db {

// The text users see for an engine error. A project another program or window holds (the engine's
// primary codes 5, busy, and 6, locked) is said in Turkish; other texts stay the engine's own.
inline QString userMessageFor(const QString& engineMessage, int code)
{
    const int primary = code & 0xff;
    if (primary == 5 || primary == 6)
        return QStringLiteral("Proje başka bir program veya pencere tarafından kullanılıyor. "
                              "Lütfen o işlem bittikten sonra yeniden deneyiniz.");
    return engineMessage;
}

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(userMessageFor(message, code).toStdString()), m_message(userMessageFor(message, code)),
          m_code(code)
    {
    }
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code = 0;
};

} // namespace orv::db
