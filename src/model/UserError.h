#pragma once

#include <QString>
#include <stdexcept>

// A failure the user can act on, carrying the sentence the screens show for it as it stands.
// Callers that only show the message catch this one type.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
