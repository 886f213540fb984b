#include "common/text_routines.h"

namespace ravaru {

QString field(const QString& separators, const QString& text, int n) {
    QString result;
    if (n < 1)
        return result;
    int counter = 1;
    for (const QChar c : text) {
        if (separators.contains(c))
            ++counter;
        else if (counter == n)
            result.append(c);
    }
    return result;
}

} // namespace ravaru
