#pragma once

#include <QString>

namespace ravaru {

class Sql;

// The database-wide settings of the first beallit row in key order.
struct BeallitRow {
    bool vanBelep = false;                    // login required: vanbelep is "I"
    QString elvalaszto = QStringLiteral("/"); // identifier separator; "/" when empty
};

// Reads the row; a store without a row gives the defaults. Throws DbError when the table
// cannot be read.
BeallitRow readBeallit(const Sql& sql);

} // namespace ravaru
