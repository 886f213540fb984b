#pragma once

#include <QString>

namespace ravaru {

// A file in a folder that a group may write in (the machine-wide settings folder that the
// package makes for the users of a computer) gets read and write access for the group too, so
// that the next user can change it: SQLite creates its stores with fixed permissions that
// leave the group out. Files in any other folder are left as they are; a failure is ignored.
void shareWithFolderGroup(const QString& filePath);

} // namespace ravaru
