#pragma once

#include "entry/conflict_dialog.h"

#include <QSqlRecord>
#include <QStringList>
#include <functional>

namespace ravaru {

// A thing of the edit form that this user and another workstation both changed: its line in
// the conflict dialog and the fields it stands for (a name copy and its key are one thing).
struct RecordConflict {
    ConflictLine line;
    QStringList fields;
};

// The name that the form's list of `field` (tipus, statusz) shows for `key`; empty when the
// list has no such row.
using KeyNames = std::function<QString(const QString& field, const QVariant& key)>;

// One entry for every thing of the form with a field among `conflicting`, in the form's
// reading order, captioned as the form labels it and showing the values of `theirs` and of
// `mine` as the form shows them (dates as the pickers, directions and flags in words, types
// and statuses by name).
QList<RecordConflict> recordConflicts(const QStringList& conflicting, const QSqlRecord& theirs,
                                      const QSqlRecord& mine, const KeyNames& keyNames);

} // namespace ravaru
