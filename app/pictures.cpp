/*
 * Draws the program's pictures with QPainter, the small ones on a 16 x 16 unit canvas and the logo
 * on a 420 x 220 one. Each small picture is a drawing function. render scales the painter so that
 * the same drawing fills any pixel size. paint16 renders a drawing once at the screens' device
 * pixel ratio to give a fixed pixmap, while DrawnIconEngine keeps the drawing and renders it again
 * whenever an icon is asked for at a new size. Standard and direction icons come straight from the
 * application style.
 */
#include "app/pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <functional>

namespace ravaru::pictures {

namespace {

// A picture drawn on a canvas of 16 x 16 units.
using Drawing = std::function<void(QPainter&)>;

// The device pixel ratio of the screens: a picture painted at it stays sharp at 200 %.
qreal screenScale() {
    // Falls back to 1 when no application object exists, as before QApplication is constructed.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// x and y are scaled separately, so a non-square size stretches the picture; at 32 x 32 pixels
// both scales are 2 and the point (8, 1) lands at (16, 2).
QPixmap render(const Drawing& draw, const QSize& pixels) {
    QPixmap pixmap(pixels);
    // A new QPixmap's contents are undefined, so it is cleared first to leave whatever the drawing
    // does not cover transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(pixels.width() / 16.0, pixels.height() / 16.0);
    draw(p);
    return pixmap;
}

QPixmap paint16(const Drawing& draw) {
    const qreal scale = screenScale();
    // QSize times a ratio rounds each side, so at 1.5 the pixmap is 24 x 24 pixels; setting the
    // ratio on it makes layouts treat it as 16 x 16 logical pixels.
    QPixmap pixmap = render(draw, QSize(16, 16) * scale);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

// An icon drawn afresh at every size it is asked for, so that tool bars and menus show it
// sharp at any scale.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(Drawing draw) : m_draw(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Asks for a pixmap in device pixels (rect size times the device's ratio) and marks it
        // with that ratio, so drawPixmap fills the logical rect without resampling; with no device
        // the ratio is 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pixmap = this->pixmap(rect.size() * scale, mode, state);
        pixmap.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, pixmap);
    }

    // The state is ignored, so on and off look alike; disabled, active and selected looks come
    // from the style applied to the Normal rendering, and with no application every mode gets the
    // plain rendering.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QPixmap pixmap = render(m_draw, size);
        if (mode == QIcon::Normal || !qApp)
            return pixmap;
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    // Any size can be drawn, so the requested size is reported back unchanged and views neither
    // shrink nor pad the icon.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // The copy holds its own copy of the drawing function, so both engines draw the same picture.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw); }

private:
    Drawing m_draw;
};

// QIcon takes ownership of the engine and deletes it with the last copy of the icon.
QIcon drawnIcon(Drawing draw) {
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

void drawReminder(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(8, 1);
    triangle.lineTo(15, 14.5);
    triangle.lineTo(1, 14.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(255, 210, 0));
    p.drawPath(triangle);
    // drawPoint draws a dot one pen width across, so this 2-unit pen also sizes the dot below the
    // bar.
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
}

// Edges sit on half units, so at 16 pixels each 1-unit stroke covers whole pixels instead of
// blurring across two.
void drawPrintMark(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(QColor(0, 200, 0));
    p.drawPoint(QPointF(12.5, 8.5));
}

} // namespace

// Same drawing as reminderIcon, rendered once at 16 x 16 logical pixels for list cells.
QPixmap reminder() {
    return paint16(drawReminder);
}

QIcon reminderIcon() {
    return drawnIcon(drawReminder);
}

QPixmap printMark() {
    return paint16(drawPrintMark);
}

QIcon printMarkIcon() {
    return drawnIcon(drawPrintMark);
}

QPixmap neutral() {
    return paint16([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 160, 160));
        p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
    });
}

QPixmap attach() {
    return paint16([](QPainter& p) {
        p.setPen(QPen(QColor(80, 80, 90), 1.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath clip;
        clip.moveTo(10, 4);
        clip.lineTo(10, 11);
        // A negative sweep runs clockwise on screen, from the rectangle's right end through its
        // bottom to its left end, which is the clip's lower bend; arcTo first adds a line from
        // (10, 11) to the arc's start at (10, 11.5).
        clip.arcTo(QRectF(5, 8.5, 5, 6), 0, -180);
        clip.lineTo(5, 3);
        clip.arcTo(QRectF(5, 0.5, 7, 5), 180, -180);
        clip.lineTo(12, 12);
        p.drawPath(clip);
    });
}

QPixmap open() {
    return paint16([](QPainter& p) {
        p.setPen(QPen(QColor(40, 70, 130), 1));
        p.setBrush(QColor(235, 242, 255));
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(13.5, 5);
        page.lineTo(13.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.drawPath(page);
        // Draws four text lines, at y 6.5, 8.5, 10.5 and 12.5.
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
    });
}

QIcon standard(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

QIcon letters(const QString& text, const QColor& colour) {
    // Text and colour are captured by value, so each icon keeps its own; the font is read at every
    // rendering and follows later changes of the application font.
    return drawnIcon([text, colour](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setPen(Qt::white);
        QFont f = QApplication::font();
        // The pixel size is in canvas units and scales with the painter, so the letters keep their
        // proportion at any icon size.
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    });
}

// Any tab other than 0, 1 or 2, negative ones included, gets the folder picture.
QIcon directionIcon(int tab) {
    switch (tab) {
    case 0:
        return standard(QStyle::SP_ArrowDown);
    case 1:
        return standard(QStyle::SP_ArrowUp);
    case 2:
        return standard(QStyle::SP_FileIcon);
    default:
        return standard(QStyle::SP_DirIcon);
    }
}

QPixmap logo() {
    const qreal scale = screenScale();
    // Built in device pixels and marked with the ratio, so the coordinates below are logical; the
    // pixmap is not cleared, because the gradient fill covers every pixel.
    QPixmap pixmap(QSize(420, 220) * scale);
    pixmap.setDevicePixelRatio(scale);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 420, 220);
    gradient.setColorAt(0, QColor(24, 62, 112));
    gradient.setColorAt(1, QColor(70, 140, 200));
    p.fillRect(QRect(0, 0, 420, 220), gradient);
    p.setPen(Qt::white);
    QFont title = QApplication::font();
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 30, 420, 90), Qt::AlignCenter, QStringLiteral("Ravaru"));
    QFont sub = QApplication::font();
    sub.setPixelSize(18);
    p.setFont(sub);
    p.drawText(QRect(0, 120, 420, 40), Qt::AlignCenter, QStringLiteral("Elektronikus iktatókönyv"));
    return pixmap;
}

} // namespace ravaru::pictures
