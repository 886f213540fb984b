// Helpers of the window tests of the login and the user list; the program fixture and the
// dialog driver come from tests/fixtures.
#pragma once

#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/window_driver.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace ravaru::test {

// The background in the middle of the right end of a widget, where no text is drawn.
inline QColor backgroundAtRightEnd(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return image.pixelColor(widget->width() - 8, widget->height() / 2);
}

} // namespace ravaru::test
