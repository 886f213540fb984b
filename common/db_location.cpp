#include "common/db_location.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ravaru {

bool isServerAddress(const QString& text) {
    const QString t = text.trimmed();
    return t.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

DbLocation DbLocation::parse(const QString& text) {
    DbLocation loc;
    loc.text = text;
    if (isServerAddress(text)) {
        const QUrl url(text.trimmed());
        loc.backend = Backend::Postgres;
        loc.host = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
        loc.port = url.port(5432);
        loc.user = url.userName();
        loc.password = url.password();
        // A trailing slash closes the address as it closes a folder path.
        QString path = url.path();
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        loc.database = path.mid(1);
        return loc;
    }
    QString folder = text.trimmed();
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    loc.folder = folder;
    loc.storeFile = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + storeFileName();
    return loc;
}

bool DbLocation::exists() const {
    if (backend == Backend::Postgres)
        return !database.isEmpty();
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

QString DbLocation::displayName() const {
    if (backend == Backend::Sqlite)
        return storeFile;
    QUrl url(text.trimmed());
    url.setPassword(QString());
    return url.toString();
}

} // namespace ravaru
