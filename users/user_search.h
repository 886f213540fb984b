#pragma once

#include <QChar>
#include <QStringList>

namespace ravaru {

// Row of the first code (in list order) that begins with `prefix`, without regard to letter
// case; -1 when none does.
int firstCodeStarting(const QStringList& codes, const QString& prefix);

// Widths of the code and name columns of the user list: the grid width less the room of the
// other columns, one third to the code and two thirds to the name, each rounded.
struct TextColumnWidths {
    int code = 0;
    int name = 0;
};
TextColumnWidths textColumnWidths(int gridWidth);

} // namespace ravaru
