#pragma once

class QWidget;

namespace ravaru {

// The fixed "Fontos információk" window.
void showImportantInformation(QWidget* parent);
// The about window with the program's version.
void showAbout(QWidget* parent);

} // namespace ravaru
