#include "common/mail_handoff.h"

namespace ravaru {

QStringList xdgEmailArguments(const MailMessage& message) {
    // Qt passes arguments as UTF-8; --utf8 says so to xdg-email whatever the user's locale.
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString& path : message.attachments) {
        if (!path.isEmpty())
            args << QStringLiteral("--attach") << path;
    }
    for (const QString& recipient : message.recipients) {
        const QString address = recipient.trimmed();
        if (!address.isEmpty())
            args << address;
    }
    return args;
}

} // namespace ravaru
