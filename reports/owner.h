#pragma once

#include "common/connection.h"

#include <QString>

namespace ravaru {

// The office that runs the registry: the first row of table tulajdonos, as the headings of the
// lists, books and envelopes print it.
struct Owner {
    QString tulajdonos;
    QString telefon;
    QString irsz;
    QString varos;
    QString cim;

    // Postcode, city and address: "irsz varos, cim"; an empty field leaves its separators.
    QString irszvaros() const;
    // City and address: "varos, cim".
    QString varoscim() const;
};

// The first row of tulajdonos; an empty owner when the table has no row. Throws DbError.
Owner readOwner(const QString& connection = kRavaruConnection);

} // namespace ravaru
