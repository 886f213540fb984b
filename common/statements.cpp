/*
 * Fills a combo box from the first column of a query's rows and formats a list's row counter;
 * every row is read before the box is cleared.
 */
#include "common/statements.h"

#include "common/sql.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QStringList>

namespace ravaru {

void fillChoices(QComboBox* combo, const QString& localSql, const QString& connection) {
    QSqlQuery query = Sql(connection).query(localSql);
    QStringList choices;
    while (query.next()) {
        const QVariant value = query.value(0);
        choices.append(value.isNull() ? QString() : value.toString());
    }
    combo->clear();
    combo->addItems(choices);
    // An editable box gets no selection so its text starts empty, and an empty list has no index 0
    // to select.
    combo->setCurrentIndex(combo->isEditable() || choices.isEmpty() ? -1 : 0);
}

QString recordCounter(int rows, int currentRowFromZero) {
    return QStringLiteral("%1: %2").arg(rows).arg(currentRowFromZero + 1);
}

} // namespace ravaru
