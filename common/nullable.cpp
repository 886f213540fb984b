#include "common/nullable.h"

#include <cmath>
#include <limits>

namespace ravaru {

QString textOr(const QVariant& value, const QString& fallback) {
    return value.isNull() ? fallback : value.toString();
}

int integerOr(const QVariant& value, int fallback) {
    if (value.isNull())
        return fallback;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok)
        return n;
    // PostgreSQL hands sums and averages over as NUMERIC text such as "12.0".
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(std::lround(d));
}

double decimalOr(const QVariant& value, double fallback) {
    if (value.isNull())
        return fallback;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : fallback;
}

QString integerText(const QVariant& value) {
    return QString::number(integerOr(value, 0));
}

QString sqlString(const QVariant& value) {
    QString text = textOr(value, QString());
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString fixedWidth(const QVariant& value, int n) {
    return textOr(value, QString()).leftJustified(qMax(0, n), QLatin1Char(' '), true);
}

} // namespace ravaru
