/*
 * Adapts a Qt item model to RowSource: the constructors name the fields and guess each field's
 * kind from the first rows, then next() walks rows one at a time, asking a paged model for more as
 * it reaches the loaded end. m_row starts at -1, so the first next() lands on row 0, and rewind()
 * returns it there. The QPointer makes a destroyed model read as having no rows.
 */
#include "data/model_row_source.h"

#include <algorithm>

namespace ravaru {

ModelRowSource::ModelRowSource(QAbstractItemModel& model, int role) : m_model(&model), m_role(role) {
    QStringList names;
    for (int column = 0; column < model.columnCount(); ++column)
        names.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    readFields(names);
}

ModelRowSource::ModelRowSource(QAbstractItemModel& model, const QStringList& names, int role)
    : m_model(&model), m_role(role) {
    // Names beyond the model's column count are dropped; fewer names give fewer fields.
    readFields(names.mid(0, model.columnCount()));
}

void ModelRowSource::readFields(const QStringList& names) {
    // The kinds are read from the first rows, which a paged model may not have loaded yet.
    if (m_model->rowCount() == 0 && m_model->canFetchMore({}))
        m_model->fetchMore({});
    QVector<RowField> fields;
    fields.reserve(names.size());
    for (int column = 0; column < names.size(); ++column) {
        const QString header = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        fields.append({names.at(column), header.isEmpty() ? names.at(column) : header, kindOfColumn(column)});
    }
    setFields(std::move(fields));
}

FieldKind ModelRowSource::kindOfColumn(int column) const {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QVariant v = m_model->data(m_model->index(row, column), m_role);
        // Null and empty-text values are skipped, so a column blank in its first rows takes the
        // kind of its first filled value; a column with none stays Text.
        if (!v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
            continue;
        return kindOfType(v.metaType());
    }
    return FieldKind::Text;
}

bool ModelRowSource::next() {
    if (!m_model)
        return false;
    // More rows are fetched before stepping when the next row is not yet loaded.
    if (m_row + 1 >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    // The row stops at rowCount, so calls after the end keep returning false without moving
    // further.
    m_row = std::min(m_row + 1, m_model->rowCount()); // past the last row there is no current row
    return m_row < m_model->rowCount();
}

QVariant ModelRowSource::valueAt(int index) const {
    if (!m_model || m_row < 0 || m_row >= m_model->rowCount())
        return {};
    return m_model->data(m_model->index(m_row, index), m_role);
}

} // namespace ravaru
