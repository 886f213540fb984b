/*
 * Lays out benchmark results as a fixed-width text table: a header, a dashed rule, one row per
 * result line, then a legend. Each row shows our median and p95, the bare engine's figures if any,
 * their ratio, the target and a verdict.
 */
#include "bench/report_table.h"

#include <QStringList>

namespace ravaru::bench {

namespace {

// Two decimals below 10 and one from 10 up, so 3.456 gives "3.46" and 12.34 gives "12.3".
QString number(double value) {
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

// Text longer than the width is not cut, which pushes the later columns of that row right.
QString cell(const QString& text, int width, bool right = true) {
    return right ? text.rightJustified(width) : text.leftJustified(width);
}

} // namespace

QString formatTable(const std::vector<ResultLine>& lines) {
    // The metric column is at least as wide as its heading "metric", and widens to the longest
    // metric name.
    int metricWidth = 6;
    for (const ResultLine& l : lines)
        metricWidth = std::max<int>(metricWidth, int(l.metric.size()));
    QStringList out;
    out << cell(QStringLiteral("metric"), metricWidth, false) + QStringLiteral("  ") +
               cell(QStringLiteral("backend"), 10, false) + cell(QStringLiteral("n"), 5) +
               cell(QStringLiteral("median"), 9) + cell(QStringLiteral("p95"), 9) +
               cell(QStringLiteral("bare med"), 10) + cell(QStringLiteral("bare p95"), 10) +
               cell(QStringLiteral("ours/bare"), 10) + QStringLiteral("  ") +
               cell(QStringLiteral("target"), 19, false) + QStringLiteral("verdict");
    // The rule's length is the sum of the header's widths and gaps, with 7 for "verdict"; it must
    // change with them.
    out << QString(metricWidth + 2 + 10 + 5 + 9 + 9 + 10 + 10 + 10 + 2 + 19 + 7, QLatin1Char('-'));
    QStringList legend;
    for (const ResultLine& l : lines) {
        QString row = cell(l.metric, metricWidth, false) + QStringLiteral("  ") + cell(l.backend, 10, false) +
                      cell(QString::number(l.ours.count), 5) + cell(number(l.ours.median) + l.unit, 9) +
                      cell(number(l.ours.p95) + l.unit, 9);
        if (l.bare && l.bare->count > 0) {
            row += cell(number(l.bare->median) + l.unit, 10) + cell(number(l.bare->p95) + l.unit, 10);
            // With ours 30 and bare 12 this gives "2.50x"; a zero bare median gives "-" instead of
            // dividing by zero.
            row += cell(l.bare->median > 0 ? number(l.ours.median / l.bare->median) + QLatin1Char('x')
                                           : QStringLiteral("-"),
                        10);
            // Each bare-engine description is listed once, in the order first seen.
            if (!l.bareWhat.isEmpty() && !legend.contains(l.bareWhat))
                legend << l.bareWhat;
        } else {
            row +=
                cell(QStringLiteral("-"), 10) + cell(QStringLiteral("-"), 10) + cell(QStringLiteral("-"), 10);
        }
        row += QStringLiteral("  ") + cell(l.target, 19, false);
        // Without a verdict the column stays empty.
        if (l.met)
            row += *l.met ? QStringLiteral("met") : QStringLiteral("MISSED");
        out << row;
    }
    if (!legend.isEmpty()) {
        out << QString();
        out << QStringLiteral("Bare engine figures:");
        for (const QString& text : legend)
            out << QStringLiteral("  - ") + text;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace ravaru::bench
