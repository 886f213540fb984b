#pragma once

#include <QString>
#include <QStringList>

namespace ravaru {

// A message handed to the user's mail program, which opens it for editing and sending.
struct MailMessage {
    QStringList recipients; // addresses; none leaves the address for the user to fill in
    QString subject;
    QString body;
    QStringList attachments; // absolute file paths
};

// The arguments of xdg-email that fill in the message: options first, then the addresses.
// Empty subject, body, addresses and paths are left out.
QStringList xdgEmailArguments(const MailMessage& message);

} // namespace ravaru
