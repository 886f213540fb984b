/*
 * Reads the office's name, phone and address from table tulajdonos into an Owner, trimming each
 * value, and joins the address fields into the two forms the printed headings use.
 */
#include "reports/owner.h"

#include "common/sql.h"

#include <QSqlQuery>

namespace ravaru {

QString Owner::irszvaros() const {
    return irsz + QLatin1Char(' ') + varos + QStringLiteral(", ") + cim;
}

QString Owner::varoscim() const {
    return varos + QStringLiteral(", ") + cim;
}

// Only the first row is used and any later rows are ignored; the five columns are read by
// position, so their order must match the SELECT list.
Owner readOwner(const QString& connection) {
    QSqlQuery query =
        Sql(connection).query(QStringLiteral("SELECT tulajdonos,telefon,irsz,varos,cim FROM tulajdonos;"));
    Owner owner;
    if (query.next()) {
        owner.tulajdonos = query.value(0).toString().trimmed();
        owner.telefon = query.value(1).toString().trimmed();
        owner.irsz = query.value(2).toString().trimmed();
        owner.varos = query.value(3).toString().trimmed();
        owner.cim = query.value(4).toString().trimmed();
    }
    return owner;
}

} // namespace ravaru
