#pragma once

#include "data/row_source.h"

#include <QList>
#include <QVariantList>
#include <functional>

namespace ravaru::test {

// Rows held in memory, or made on the fly by a function of the row number, with the fields'
// kinds and memo marks as a database source would give them.
class GeneratedRows : public RowSource {
public:
    GeneratedRows(QVector<RowField> fields, QList<QVariantList> rows)
        : m_count(rows.size()), m_row_values([rows](qint64 r) { return rows.at(r); }) {
        setFields(std::move(fields));
    }
    GeneratedRows(QVector<RowField> fields, qint64 count, std::function<QVariantList(qint64)> row)
        : m_count(count), m_row_values(std::move(row)) {
        setFields(std::move(fields));
    }

    bool next() override {
        if (++m_row >= m_count)
            return false;
        m_current = m_row_values(m_row);
        return true;
    }
    void rewind() override { m_row = -1; }
    qint64 position() const { return m_row; }

protected:
    QVariant valueAt(int index) const override {
        return m_row >= 0 && m_row < m_count ? m_current.value(index) : QVariant();
    }

private:
    qint64 m_count;
    std::function<QVariantList(qint64)> m_row_values;
    qint64 m_row = -1;
    QVariantList m_current;
};

} // namespace ravaru::test
