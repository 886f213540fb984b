#pragma once

#include <QString>

namespace ravaru {

// The folder of the help pages: "help" beside the program (a build tree, or a program copied
// into a folder of its own); else where an installation puts them, share/ravaru/help beside
// the program's bin folder.
QString helpFolder(const QString& programFolder);

} // namespace ravaru
