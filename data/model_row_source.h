#pragma once

#include "data/row_source.h"

#include <QAbstractItemModel>
#include <QPointer>

namespace ravaru {

// The rows of a grid's model: the fields are its columns, the values the data of one role
// (the displayed text unless another role is chosen). A model that loads its rows in parts is
// asked for more at its end, so every row of the list is read, not only those loaded so far.
// A field's kind follows the first value of its column that is not empty; a model that is
// destroyed has no more rows.
class ModelRowSource : public RowSource {
public:
    // Fields named by the horizontal header's display text.
    explicit ModelRowSource(QAbstractItemModel& model, int role = Qt::DisplayRole);
    // The first names.size() columns, named by the list; the header texts become their titles.
    ModelRowSource(QAbstractItemModel& model, const QStringList& names, int role = Qt::DisplayRole);

    bool next() override;
    void rewind() override { m_row = -1; }

protected:
    QVariant valueAt(int index) const override;

private:
    void readFields(const QStringList& names);
    FieldKind kindOfColumn(int column) const;

    QPointer<QAbstractItemModel> m_model;
    int m_role;
    int m_row = -1;
};

} // namespace ravaru
