#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace ravaru {

// What a field holds, so that a writer can put numbers and dates into a spreadsheet as such.
enum class FieldKind { Text, Integer, Number, Date };

// The kind of the values of a type: whole numbers, other numbers, dates; text for any other.
FieldKind kindOfType(QMetaType type);

struct RowField {
    QString name;
    QString title; // header title; the name when the source knows no other
    FieldKind kind = FieldKind::Text;
    bool memo = false; // a multi-line text, which exports write as one line or as "BLOB"
};

// Rows read one after another, as the report engine and the export writers take them.
// A source starts before its first row; next() moves to the next row and tells whether there
// is one. rewind() goes back before the first row, so that a report can make two passes.
class RowSource {
public:
    virtual ~RowSource() = default;

    const QVector<RowField>& fields() const { return m_fields; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    QStringList fieldNames() const;
    // Position of the field, names compared without letter case; -1 when there is none.
    int indexOf(const QString& name) const;

    // Replaces the header titles of the first titles.size() fields.
    void setTitles(const QStringList& titles);

    virtual bool next() = 0;
    virtual void rewind() = 0;
    // The value of a field of the current row; a null variant for a NULL, for an unknown field
    // and when there is no current row.
    QVariant value(int index) const;
    QVariant value(const QString& field) const { return value(indexOf(field)); }

protected:
    void setFields(QVector<RowField> fields) { m_fields = std::move(fields); }
    // The value of an existing field of the current row, or a null variant when there is none.
    virtual QVariant valueAt(int index) const = 0;

private:
    QVector<RowField> m_fields;
};

} // namespace ravaru
