#pragma once

#include "common/connection.h"

namespace ravaru {

// A transaction in which a workstation hands out sequence numbers alone: while one is open, no
// other workstation that numbers records through it can read the year's highest number or
// store a new record. SQLite takes the file's write lock at once (BEGIN IMMEDIATE, waiting up
// to the busy timeout); PostgreSQL takes an advisory lock of the transaction. Without commit()
// the transaction is rolled back when the object goes.
class NumberingTransaction {
public:
    explicit NumberingTransaction(const QString& connection = kRavaruConnection);
    ~NumberingTransaction();
    NumberingTransaction(const NumberingTransaction&) = delete;
    NumberingTransaction& operator=(const NumberingTransaction&) = delete;

    void commit();

private:
    QString m_connection;
    bool m_open = false;
};

} // namespace ravaru
