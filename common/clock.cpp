/*
 * A valid fixed day replaces today's date, and now() keeps the current time of day on that fixed
 * day.
 */
#include "common/clock.h"

namespace ravaru {

QDate Clock::s_fixed;

QDate Clock::today() {
    return s_fixed.isValid() ? s_fixed : QDate::currentDate();
}

QDateTime Clock::now() {
    if (!s_fixed.isValid())
        return QDateTime::currentDateTime();
    return QDateTime(s_fixed, QTime::currentTime());
}

void Clock::setToday(const QDate& day) {
    s_fixed = day;
}

} // namespace ravaru
