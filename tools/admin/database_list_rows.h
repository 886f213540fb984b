#pragma once

#include <QString>
#include <QVector>

namespace ravaru {

class IniFile;

// One entry of the Database list as the list editor holds it.
struct DatabaseListRow {
    int adatbazis = 0;    // position when loaded, from 0
    QString adatbazisNev; // display name: the entry's first field
    QString utvonal;      // data folder or server address: the second field
};

// The non-empty entries ConStr1 … ConStr25 of section Adatbazis, in key order, split at ";".
QVector<DatabaseListRow> loadDatabaseRows(const IniFile& ini);

// Replaces the entries of the file with `rows` in the given order, numbered from ConStr1 without
// gaps, each "name;folder;". Throws AppError when the file cannot be written.
void writeDatabaseRows(const IniFile& ini, const QVector<DatabaseListRow>& rows);

} // namespace ravaru
