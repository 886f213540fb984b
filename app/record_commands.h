#pragma once

#include <QString>

namespace ravaru {

class CommandHost;

// The commands on the record of the current row: delete, hand out, take back, reminder and
// status. Each is one statement on that record, followed by "refresh and reposition"; a
// statement the store refuses ends the command with the engine's text and leaves the list
// as it was.
void addRecordCommands(CommandHost& host);

// The detail panel's attach picture: a file chosen by the user becomes the current record's
// first attachment.
void attachFile(CommandHost& host);

// " WHERE ravaru=<n> AND (ev=<year>);" — the condition that names exactly one record.
QString recordCondition(int ravaru, int year);

} // namespace ravaru
