#include "common/dialog_parent.h"

#include <QApplication>

namespace ravaru {

QWidget* dialogParent(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

} // namespace ravaru
