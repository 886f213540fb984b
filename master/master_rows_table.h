#pragma once

#include "common/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace ravaru {

struct ListDescription;

// Writes the rows of the table of a list window: the fields of its edit dialog, by key. Every
// value goes to the engine as a bound parameter, so quotes and "%" are stored as typed. A text
// is cut to its field width and an empty one is stored as NULL; a number field takes the
// digits typed. Every refusal throws DbError with the engine's text.
class MasterRowsTable {
public:
    explicit MasterRowsTable(const ListDescription& description, QString connection = kRavaruConnection);

    // Adds a row with the given field values and returns its key: the one the table assigned,
    // or the one typed.
    int insert(const QVariantMap& values) const;
    // Changes the row of that key and returns its key afterwards (a typed key may change).
    int update(int key, const QVariantMap& values) const;
    void remove(int key) const;

private:
    QVariant storedValue(const QString& field, const QVariant& typed) const;
    int typedKey(const QVariantMap& values) const;

    QString m_table;
    QString m_keyField;
    bool m_keyAssigned;
    QStringList m_fields; // written by the edit dialog, the typed key included
    QString m_connection;
};

} // namespace ravaru
