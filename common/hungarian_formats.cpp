#include "common/hungarian_formats.h"

namespace ravaru {

QLocale formatsLocale(const QLocale& machineLocale) {
    if (machineLocale.language() == QLocale::Hungarian)
        return machineLocale;
    return QLocale(QLocale::Hungarian, QLocale::Hungary);
}

void useHungarianFormats() {
    // The system locale stays the default where it is Hungarian, with every setting the user
    // changed in it.
    const QLocale machine = QLocale::system();
    if (machine.language() != QLocale::Hungarian)
        QLocale::setDefault(formatsLocale(machine));
}

} // namespace ravaru
