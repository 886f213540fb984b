#pragma once

#include <QString>
#include <stdexcept>

namespace ravaru {

// An error that ends the running command and is shown to the user with its text.
// Engine errors carry the database engine's own message.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Raised by the database layer; the message is the engine's text.
class DbError : public AppError {
public:
    using AppError::AppError;
};

} // namespace ravaru
