/*
 * Measures texts in millimetres using font metrics taken on a 1 × 1 image whose resolution is the
 * measuring resolution. Results in dots are converted back to millimetres. clip and wrap turn the
 * target width into dots and binary-search the longest prefix of the text that fits.
 */
#include "reports/text_measure.h"

#include <QFontMetricsF>
#include <QImage>

namespace ravaru {

namespace {

constexpr double kDotsPerInch = TextMeasure::kDotsPerInch;
constexpr double kMmPerInch = 25.4;

// A device at the measuring resolution, so that the metrics are those of the printed page.
const QImage& measuringDevice() {
    // The image is built once, on first use, and shared by every measurement.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // 1200 / 25.4 × 1000 ≈ 47244.09, rounded to 47244 dots per metre.
        const int dotsPerMeter = qRound(kDotsPerInch / kMmPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF metrics(const ReportFont& font) {
    return QFontMetricsF(qFont(font), &measuringDevice());
}

double toMm(double dots) {
    return dots * kMmPerInch / kDotsPerInch;
}

// The longest start of `text` no wider than `width` dots, at least one character.
qsizetype fittingLength(const QFontMetricsF& m, const QString& text, double width) {
    // The search starts at one character even if that character does not fit. For "abcdef" where
    // three characters fit: mid 4 is too wide (high 3), mid 2 fits (low 2), mid 3 fits (low 3),
    // giving 3.
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (m.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

double TextMeasure::widthMm(const QString& text, const ReportFont& font) const {
    return toMm(metrics(font).horizontalAdvance(text));
}

double TextMeasure::lineHeightMm(const ReportFont& font) const {
    return toMm(metrics(font).lineSpacing());
}

QString TextMeasure::clip(const QString& text, const ReportFont& font, double widthMm) const {
    const QFontMetricsF m = metrics(font);
    // For example, 10 mm is 10 / 25.4 × 1200 ≈ 472.4 dots.
    const double width = widthMm / kMmPerInch * kDotsPerInch;
    if (text.isEmpty() || m.horizontalAdvance(text) <= width)
        return text;
    const qsizetype length = fittingLength(m, text, width);
    // fittingLength returns at least one character, so when even the first character is too wide,
    // an empty string is returned instead.
    return m.horizontalAdvance(text.left(length)) <= width ? text.left(length) : QString();
}

QStringList TextMeasure::wrap(const QString& text, const ReportFont& font, double widthMm) const {
    const QFontMetricsF m = metrics(font);
    const double width = widthMm / kMmPerInch * kDotsPerInch;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        rest.remove(QLatin1Char('\r'));
        // An empty paragraph, such as one between two line breaks, still gives an empty line.
        if (rest.isEmpty()) {
            lines.append(QString());
            continue;
        }
        while (!rest.isEmpty()) {
            if (m.horizontalAdvance(rest) <= width) {
                lines.append(rest);
                break;
            }
            const qsizetype fits = fittingLength(m, rest, width);
            // Break at the last space within what fits; a word longer than the line breaks
            // where the line ends.
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), fits);
            // No space, or a space at the very start, means cutting at the fitting length instead.
            if (cut <= 0)
                cut = fits;
            lines.append(rest.left(cut).trimmed());
            rest = rest.mid(cut);
            // Leading spaces are dropped so the next line does not start with them.
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
    }
    return lines;
}

} // namespace ravaru
