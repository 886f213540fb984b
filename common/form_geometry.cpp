#include "common/form_geometry.h"

#include "common/ini_file.h"

#include <algorithm>

namespace ravaru {

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
constexpr int kDefaultPosition = 10;

struct Span {
    int start;
    int length;
};

// One axis of the fitting: `areaStart` and `areaEnd` are the work area's edges on that axis.
Span fit(Span span, int areaStart, int areaEnd) {
    if (span.start > areaEnd)
        span.start = areaStart;
    if (span.start + span.length > areaEnd) {
        if (span.length < areaEnd - areaStart) {
            span.start = areaEnd - span.length;
        } else {
            span.start = areaStart;
            span.length = areaEnd - areaStart;
        }
    }
    return span;
}

// The strip of a window that the window manager's title bar takes, and how much of it must show
// for the user to grab it.
constexpr int kTitleBarHeight = 24;
constexpr int kTitleBarGrip = 100;

QRect titleBar(const QRect& window) {
    return {window.left(), window.top(), window.width(), kTitleBarHeight};
}

bool reachableOn(const QRect& window, const QRect& screen) {
    const QRect shown = titleBar(window).intersected(screen);
    return shown.height() == kTitleBarHeight && shown.width() >= std::min(kTitleBarGrip, window.width());
}

// Distance between two rectangles, 0 when they meet.
qint64 distance(const QRect& a, const QRect& b) {
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// The start on one axis that brings a span of `length` into [areaStart, areaEnd), its start
// first when it does not fit.
int clampStart(int start, int length, int areaStart, int areaEnd) {
    return std::max(areaStart, std::min(start, areaEnd - length));
}

} // namespace

QPoint reachablePosition(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty() || std::any_of(screens.begin(), screens.end(),
                                         [&](const QRect& screen) { return reachableOn(window, screen); }))
        return window.topLeft();
    const QRect nearest =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
            return distance(titleBar(window), a) < distance(titleBar(window), b);
        });
    return {clampStart(window.left(), window.width(), nearest.left(), nearest.left() + nearest.width()),
            clampStart(window.top(), window.height(), nearest.top(), nearest.top() + nearest.height())};
}

QPoint restorePosition(const IniFile& ini, const QString& section) {
    return {ini.readInteger(section, kLeft, kDefaultPosition),
            ini.readInteger(section, kTop, kDefaultPosition)};
}

QRect restorePositionAndSize(const IniFile& ini, const QString& section, const QSize& current,
                             const QRect& workArea) {
    const QPoint position = restorePosition(ini, section);
    const Span horizontal = fit({position.x(), ini.readInteger(section, kWidth, current.width())},
                                workArea.x(), workArea.x() + workArea.width());
    const Span vertical = fit({position.y(), ini.readInteger(section, kHeight, current.height())},
                              workArea.y(), workArea.y() + workArea.height());
    return {horizontal.start, vertical.start, horizontal.length, vertical.length};
}

void savePosition(const IniFile& ini, const QString& section, const QPoint& position) {
    ini.writeInteger(section, kLeft, position.x());
    ini.writeInteger(section, kTop, position.y());
}

void savePositionAndSize(const IniFile& ini, const QString& section, const QRect& geometry) {
    savePosition(ini, section, geometry.topLeft());
    ini.writeInteger(section, kWidth, geometry.width());
    ini.writeInteger(section, kHeight, geometry.height());
}

} // namespace ravaru
