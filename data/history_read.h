#pragma once

#include "common/connection.h"
#include "data/history.h"
#include "data/record_key.h"

#include <QDate>
#include <QList>
#include <QVariantMap>
#include <optional>

namespace ravaru::history {

// One stored history line, read back.
struct Item {
    qint64 number = 0;
    QString time; // "yyyy-MM-dd HH:mm:ss.zzz"
    QString user;
    QString host;
    QString kind;
    QString table;
    QString key;
    QList<Change> changes;
};

// The history of one registry record, newest first (read on the index of table and key).
QList<Item> recordHistory(const RecordKey& key, const QString& connection = kRavaruConnection);

// What the administrator's journal shows: lines of a period (both days included), of one
// user and of one kind; an invalid day, an empty user or kind does not restrict.
struct JournalFilter {
    QDate from;
    QDate to;
    QString user;
    QString kind;
};

// The lines that pass the filter, newest first.
QList<Item> journal(const JournalFilter& filter, const QString& connection = kRavaruConnection);

// The users that the history names, in order.
QStringList historyUsers(const QString& connection = kRavaruConnection);

// The content of a deleted registry record as its last deletion line holds it: every field
// that had a value, by name; nothing when the history holds no deletion of it.
std::optional<QVariantMap> deletedRecord(const RecordKey& key, const QString& connection = kRavaruConnection);

// The time of a line as the history windows show it: the short Hungarian date as the lists
// show it, then the time to the second (stored as "yyyy-MM-dd HH:mm:ss.zzz").
QString shownTime(const QString& stored);

// A value of a change as the history page shows it: dates as the short Hungarian date,
// an empty value as "".
QString shownValue(const QVariant& value);

// The caption of a field as the forms show it ("tárgy" for targy of a registry record); the
// field's own name where no form shows it.
QString fieldCaption(const QString& table, const QString& field);

// A change in one line: "caption: old → new".
QString changeText(const QString& table, const Change& change);

} // namespace ravaru::history
