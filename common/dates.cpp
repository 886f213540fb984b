#include "common/dates.h"

namespace ravaru {

int yearOf(const QDate& date) {
    return date.year();
}

int monthOf(const QDate& date) {
    return date.month();
}

int weekOf(const QDate& date) {
    return date.weekNumber();
}

QString sqlDateLiteral(const QDate& date) {
    if (!date.isValid())
        return QStringLiteral("NULL");
    return QStringLiteral("'%1/%2/%3'")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace ravaru
