#pragma once

#include <QObject>

namespace ravaru {

// Installed on the application: every turn of the mouse wheel becomes one press of the Up
// arrow (turned away from the user) or the Down arrow (towards the user), delivered to the
// control that has the focus. In a list this moves the current row by one.
class WheelAsArrows : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ravaru
