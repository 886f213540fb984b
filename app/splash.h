#pragma once

#include <QLabel>
#include <QTimer>

namespace ravaru {

// The logo shown over the main window when it first appears: one second at full opacity,
// then fading (10 of 255 every 21 ms) until it closes and deletes itself.
class SplashWindow : public QLabel {
    Q_OBJECT

public:
    static void showOver(QWidget* window);

private:
    explicit SplashWindow(QWidget* parent);
    void fadeStep();

    QTimer m_timer;
    int m_opacity = 255;
};

} // namespace ravaru
