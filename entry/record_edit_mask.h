#pragma once

#include <QString>

namespace ravaru {

// Number of control groups of the edit form that the visible-fields mask governs.
inline constexpr int kMaskPositions = 17;

// Whether the group at `position` (counted from 1) is shown: exactly when the mask has "I"
// there. A space, any other character or a mask too short hides it.
inline bool shownByMask(const QString& mask, int position) {
    return position >= 1 && position <= mask.size() && mask.at(position - 1) == QLatin1Char('I');
}

} // namespace ravaru
