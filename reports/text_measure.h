#pragma once

#include "reports/report_font.h"

#include <QStringList>

namespace ravaru {

// Measures texts in millimetres for the layout, with the fonts' own metrics at a fine
// resolution; it needs the GUI application for the font database, but no widget and no painter.
class TextMeasure {
public:
    // The resolution the texts are measured at.
    static constexpr double kDotsPerInch = 1200;

    double widthMm(const QString& text, const ReportFont& font) const;
    double lineHeightMm(const ReportFont& font) const;
    // The text broken into lines no wider than the width: at spaces where possible, inside a
    // word that does not fit on a line of its own, and at every line break of the text.
    QStringList wrap(const QString& text, const ReportFont& font, double widthMm) const;
    // The longest start of the text that fits the width.
    QString clip(const QString& text, const ReportFont& font, double widthMm) const;
};

} // namespace ravaru
