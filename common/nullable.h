#pragma once

#include <QString>
#include <QVariant>
#include <type_traits>

namespace ravaru {

// Conversions of field values that may be SQL NULL (a null QVariant) into plain values.
// A value that cannot be read as the asked type counts as NULL.

QString textOr(const QVariant& value, const QString& fallback);
int integerOr(const QVariant& value, int fallback);
double decimalOr(const QVariant& value, double fallback);

// The value as a decimal integer; NULL gives "0".
QString integerText(const QVariant& value);

// The text as both engines take it, in a statement or as a value: without NUL characters
// (PostgreSQL refuses them, and a driver may cut a statement there) and with every lone half of
// a surrogate pair as U+FFFD (SQLite would join it with the character after it, the closing
// quote of a literal included).
QString storableText(const QString& text);

// The value as an SQL string literal: in single quotes, each inner quote doubled; NULL gives ''.
// The text is made storable first.
QString sqlString(const QVariant& value);

// The text cut after n characters or padded with spaces on the right to n; NULL gives n spaces.
QString fixedWidth(const QVariant& value, int n);

// a when the flag is set, otherwise b.
inline QString choose(bool flag, const QString& a, const QString& b) {
    return flag ? a : b;
}
template <typename T>
requires(!std::is_array_v<T>) constexpr T choose(bool flag, const T& a, const T& b) {
    return flag ? a : b;
}

} // namespace ravaru
