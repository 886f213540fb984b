#pragma once

#include <QMetaType>
#include <QSqlRecord>
#include <QVariant>

namespace ravaru {

// What names one registry record: its sequence number within its year, and the year.
struct RecordKey {
    int ravaru = 0;
    int ev = 0;

    // A key taken from a record; zeroes for an empty record.
    static RecordKey of(const QSqlRecord& record) {
        return {record.value(QStringLiteral("ravaru")).toInt(), record.value(QStringLiteral("ev")).toInt()};
    }
    bool isValid() const { return ravaru > 0 && ev > 0; }
    friend bool operator==(const RecordKey&, const RecordKey&) = default;
};

} // namespace ravaru

Q_DECLARE_METATYPE(ravaru::RecordKey)
