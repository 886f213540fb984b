/*
 * Converts the Database list between the settings file's ConStr entries and DatabaseListRow
 * values: loading skips empty keys, and writing deletes the old keys before numbering the rows
 * afresh.
 */
#include "tools/admin/database_list_rows.h"

#include "common/ini_file.h"
#include "common/settings_io.h"
#include "common/text_routines.h"

#include <algorithm>

namespace ravaru {

QVector<DatabaseListRow> loadDatabaseRows(const IniFile& ini) {
    QVector<DatabaseListRow> rows;
    // adatbazis counts loaded rows, not keys: with ConStr1 empty and ConStr2 set, the first row
    // gets 0.
    for (int n = 1; n <= kMaxDatabaseEntries; ++n) {
        const QString entry = ini.readString(databaseSection(), databaseEntryKey(n));
        if (entry.isEmpty())
            continue;
        rows.push_back(
            {int(rows.size()), field(QStringLiteral(";"), entry, 1), field(QStringLiteral(";"), entry, 2)});
    }
    return rows;
}

void writeDatabaseRows(const IniFile& ini, const QVector<DatabaseListRow>& rows) {
    // Keys beyond 25 are removed as well: an earlier run may have written more entries.
    const int highest = std::max<int>(kMaxDatabaseEntries, int(rows.size()) + kMaxDatabaseEntries);
    // highest comes to the row count plus 25: with 3 rows, ConStr1 to ConStr28 are deleted, then
    // ConStr1 to ConStr3 are written again.
    for (int n = 1; n <= highest; ++n)
        ini.deleteKey(databaseSection(), databaseEntryKey(n));
    for (int i = 0; i < rows.size(); ++i)
        ini.writeString(databaseSection(), databaseEntryKey(i + 1),
                        rows.at(i).adatbazisNev + QLatin1Char(';') + rows.at(i).utvonal + QLatin1Char(';'));
}

} // namespace ravaru
