/*
 * Masks password boxes through one style sheet set on the whole form.
 */
#include "users/form_support.h"

#include <QWidget>

namespace ravaru {

void maskPasswords(QWidget* form) {
    form->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

} // namespace ravaru
