#pragma once

#include <QString>

namespace ravaru {

// The n-th field (counted from 1) of a text whose fields are delimited by any character of
// `separators`. Consecutive separators delimit empty fields; a missing field or n < 1 gives "".
QString field(const QString& separators, const QString& text, int n);

} // namespace ravaru
