#pragma once

#include "common/connection.h"

#include <QString>

namespace ravaru::history {

// One row of the history table as stored: every text as it reads back (NULL as empty).
struct StoredLine {
    qint64 number = 0; // naplo: the row's place in the chain, from 1
    QString time;      // idopont, "yyyy-MM-dd HH:mm:ss.zzz"
    QString user;      // felhasznalo
    QString host;      // gep
    QString kind;      // fajta
    QString table;     // tabla
    QString key;       // kulcs
    QString data;      // adatok: the changed fields (encodeChanges, data/history.h)
    QString hash;      // hash
};

// The hash of a line: SHA-256, in lower-case hexadecimal, over the previous line's hash and
// every field of the line but its own hash.
QString lineHash(const QString& previousHash, const StoredLine& line);

// What checking the chain of a store found.
struct ChainCheck {
    int lines = 0;       // lines read
    qint64 brokenAt = 0; // the first line whose hash or place does not follow; 0 when intact
    QString reason;      // why, in the user's words
    bool intact() const { return brokenAt == 0; }
};

// Reads the history in chain order and checks that every line follows the one before it:
// its place is one more, and its hash is the hash of its content over the previous hash.
// A line removed afterwards breaks the chain at the line after it, a line altered at itself.
// Throws DbError when the store cannot be read.
ChainCheck verifyChain(const QString& connection);

// The report of a check, as the maintenance tool shows it.
QString chainReport(const ChainCheck& check);

} // namespace ravaru::history
