#pragma once

#include "data/list_query.h"
#include "data/record_key.h"

#include <QSqlRecord>
#include <functional>

class QWidget;

namespace ravaru {

using CommandHandler = std::function<void()>;

// What the commands of a library may use of the window that hosts them: a parent for their
// dialogs, the current record, the list's query and the list's refresh. Each library adds its
// handlers by action name; the host enables those actions and runs every handler inside one
// error boundary, so a handler lets an AppError go and the user sees its text.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual void addCommand(const char* actionName, CommandHandler handler) = 0;

    virtual QWidget* dialogParent() = 0;
    // The record of the current row; empty when the list is empty.
    virtual QSqlRecord currentRecord() const = 0;
    RecordKey currentKey() const { return RecordKey::of(currentRecord()); }
    // What the list shows: year, direction, filter, quick search, order.
    virtual const ListQuery& listQuery() const = 0;

    // Reopens the list with its query unchanged and moves to the record (the first row when
    // it is not listed; a key without a year names the first row with that number).
    virtual void refreshAndReposition(const RecordKey& key) = 0;
    // Moves to the record without reopening the list; stays when it is not listed.
    virtual void moveToRecord(const RecordKey& key) = 0;
    // Moves one row down, staying on the last row.
    virtual void moveToNextRow() = 0;
};

} // namespace ravaru
