#pragma once

#include <QDate>
#include <QDateTime>

namespace ravaru {

// The program's notion of today. Tests set a fixed day; the product uses the system clock.
class Clock {
public:
    static QDate today();
    static QDateTime now();
    static void setToday(const QDate& day); // an invalid date returns to the system clock

private:
    static QDate s_fixed;
};

} // namespace ravaru
