#include "users/user_search.h"

#include <algorithm>
#include <cmath>

namespace ravaru {

namespace {

// The part of the grid's width that the two right columns and the frame take.
constexpr int kFixedRoom = 205;

} // namespace

int firstCodeStarting(const QStringList& codes, const QString& prefix) {
    for (int row = 0; row < codes.size(); ++row) {
        if (codes.at(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

TextColumnWidths textColumnWidths(int gridWidth) {
    const double room = std::max(0, gridWidth - kFixedRoom);
    return {static_cast<int>(std::lround(room / 3)), static_cast<int>(std::lround(room * 2 / 3))};
}

} // namespace ravaru
