#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace ravaru {

// The background of the column a list is sorted by.
inline const QColor kSortColumnColor{255, 255, 185};

// Paints the cells of the sort column on the sort-column colour; every other cell keeps the
// background it would have anyway. A view that needs its own delegate derives it from this
// one so that the sort column still shows.
class SortColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int sortColumn() const { return m_sortColumn; }
    void setSortColumn(int column) { m_sortColumn = column; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_sortColumn = -1;
};

// Gives the column the sort-column colour and every other column the normal background
// (column -1: none). A view still on Qt's default delegate gets a SortColumnDelegate; a view
// whose delegate is neither is left alone with a warning.
void highlightSortColumn(QAbstractItemView* view, int column);

} // namespace ravaru
