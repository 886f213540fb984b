#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace ravaru {

// A printable's font as the report layouts name it: the family the office knows (Arial,
// Tahoma, Courier New …), the size in points and the style.
struct ReportFont {
    QString family = QStringLiteral("Tahoma");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

// The installed font that stands in for a family named by a layout: the metric-compatible
// Liberation fonts for Arial (Arial Rounded MT Bold too), Times New Roman and Courier New,
// DejaVu Sans for Tahoma and Verdana; any other family is kept.
QString installedFamily(const QString& layoutFamily);

// The font to measure and draw with: the installed family at the size and style, unhinted so
// that widths do not depend on the device's resolution.
QFont qFont(const ReportFont& font);

} // namespace ravaru
