#pragma once

#include "common/connection.h"

#include <QString>

class QComboBox;

namespace ravaru {

// Replaces the choices of the combo box by the first column of every row of the query, in
// the order returned (NULL as an empty line). A combo box that only allows picking then has
// its first choice selected; an editable one is left with an empty text. The query runs
// first, so a rejected statement (DbError) leaves the choices untouched.
void fillChoices(QComboBox* combo, const QString& localSql, const QString& connection = kRavaruConnection);

// The status-bar counter of a list: "<rows>: <current row counted from 1>", e.g. "120: 5".
QString recordCounter(int rows, int currentRowFromZero);

} // namespace ravaru
