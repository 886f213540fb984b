/*
 * Turns database QVariants, which may be null, into text and numbers with fallbacks, and readies
 * text for SQL. storableText drops NUL characters and replaces broken surrogates, and sqlString
 * builds quoted literals on top of it.
 */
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
    // Infinite, NaN or out-of-range values give the fallback instead of an undefined cast; "12.6"
    // rounds to 13.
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

QString storableText(const QString& text) {
    const auto unfit = [&text](qsizetype i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return true;
        if (c.isHighSurrogate())
            return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !text.at(i - 1).isHighSurrogate();
        return false;
    };
    qsizetype first = 0;
    while (first < text.size() && !unfit(first))
        ++first;
    // With nothing unfit the text comes back as it is.
    if (first == text.size())
        return text;
    QString fit = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!unfit(i))
            fit.append(text.at(i));
        else if (!text.at(i).isNull())
            fit.append(QChar(QChar::ReplacementCharacter));
    }
    return fit;
}

QString sqlString(const QVariant& value) {
    QString text = storableText(textOr(value, QString()));
    // Doubling single quotes keeps the literal closed: it's becomes 'it''s'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString fixedWidth(const QVariant& value, int n) {
    // Pads with spaces or truncates to exactly n characters; a negative n counts as 0, and null
    // gives n spaces.
    return textOr(value, QString()).leftJustified(qMax(0, n), QLatin1Char(' '), true);
}

} // namespace ravaru
