#pragma once

class QWidget;

namespace ravaru {

// Password boxes of the form show "*" for every typed character.
void maskPasswords(QWidget* form);

} // namespace ravaru
