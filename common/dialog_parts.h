#pragma once

#include <QList>
#include <QString>
#include <utility>

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGroupBox;

namespace ravaru {

// Parts that the program's small choice dialogs are built of.

// "OK" (btnOK, the default button) and "Mégsem" (btnMegsem), accepting and rejecting the dialog.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

// One radio button per item (object name, caption) in the group box, one under the other,
// numbered from 0 in the button group; the first is checked.
void addRadioItems(QGroupBox& box, QButtonGroup& group, const QList<std::pair<const char*, QString>>& items);

} // namespace ravaru
