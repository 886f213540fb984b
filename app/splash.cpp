/*
 * Builds a frameless, always-on-top logo window centred on the primary screen's available area. A
 * one-shot one-second delay starts the 21 ms fade timer. WA_DeleteOnClose frees the window when
 * the fade closes it, so showOver keeps no pointer to it.
 */
#include "app/splash.h"

#include "app/pictures.h"

#include <QGuiApplication>
#include <QScreen>

namespace ravaru {

SplashWindow::SplashWindow(QWidget* parent)
    : QLabel(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frm_Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setPixmap(pictures::logo());
    adjustSize();
    // Lines the label's centre up with the centre of the available area; without a primary screen
    // the position is left to Qt.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::fadeStep);
    QTimer::singleShot(1000, this, [this] { m_timer.start(21); });
}

void SplashWindow::showOver(QWidget* window) {
    auto* splash = new SplashWindow(window);
    splash->show();
}

void SplashWindow::fadeStep() {
    m_opacity -= 10;
    // Starting at 255, step 23 reaches 25 and closes the window. The last opacity shown is 35/255,
    // and the fade lasts about 23 × 21 = 483 ms.
    if (m_opacity <= 33) {
        m_timer.stop();
        close();
        return;
    }
    setWindowOpacity(m_opacity / 255.0);
}

} // namespace ravaru
