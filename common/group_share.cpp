/*
 * Adds group read and write to an existing file whose folder the group may write.
 */
#include "common/group_share.h"

#include <QFile>
#include <QFileInfo>

namespace ravaru {

void shareWithFolderGroup(const QString& filePath) {
    const QFileInfo file(filePath);
    if (!file.exists() || !QFileInfo(file.absolutePath()).permissions().testFlag(QFileDevice::WriteGroup))
        return;
    const QFileDevice::Permissions wanted = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Calls setPermissions only when a bit is missing, keeping every bit the file already has.
    if ((file.permissions() & wanted) != wanted)
        QFile::setPermissions(filePath, file.permissions() | wanted);
}

} // namespace ravaru
