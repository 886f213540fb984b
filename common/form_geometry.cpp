#include "common/form_geometry.h"

#include "common/ini_file.h"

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

} // namespace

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
