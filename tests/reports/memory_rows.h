/*
 * Serves fixed rows through RowSource: each name becomes a text field, next() moves a cursor that
 * starts before the first row, and valueAt reads that row.
 */
#pragma once

#include "data/row_source.h"

#include <QList>
#include <QVariantList>

namespace ravaru::test {

// Rows held in memory, for the report tests that need no database.
class MemoryRows : public RowSource {
public:
    MemoryRows(const QStringList& names, QList<QVariantList> rows) : m_rows(std::move(rows)) {
        QVector<RowField> fields;
        for (const QString& name : names)
            fields.append({name, name, FieldKind::Text});
        setFields(fields);
    }

    // The first call moves to row 0; with no rows it returns false at once.
    bool next() override { return ++m_row < m_rows.size(); }
    void rewind() override { m_row = -1; }

protected:
    QVariant valueAt(int index) const override {
        if (m_row < 0 || m_row >= m_rows.size())
            return {};
        return m_rows.at(m_row).value(index);
    }

private:
    QList<QVariantList> m_rows;
    int m_row = -1;
};

} // namespace ravaru::test
