/*
 * Marks a view's sort column by giving the view a SortColumnDelegate, which changes only the
 * background brush of cells in that column. highlightSortColumn stores the column and repaints the
 * viewport.
 */
#include "common/sort_column.h"

#include <QAbstractItemView>

namespace ravaru {

void SortColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == m_sortColumn)
        option->backgroundBrush = kSortColumnColor;
}

void highlightSortColumn(QAbstractItemView* view, int column) {
    QAbstractItemDelegate* current = view->itemDelegate();
    auto* delegate = qobject_cast<SortColumnDelegate*>(current);
    if (!delegate) {
        // The exact metaObject comparison accepts only a plain QStyledItemDelegate; a subclass of
        // it counts as the view's own delegate and is kept.
        if (current && current->metaObject() != &QStyledItemDelegate::staticMetaObject) {
            qWarning("highlightSortColumn: %s has its own delegate", qPrintable(view->objectName()));
            return;
        }
        delegate = new SortColumnDelegate(view);
        view->setItemDelegate(delegate);
        // The replaced default delegate is deleted only when the view is its parent.
        if (current && current->parent() == view)
            current->deleteLater();
    }
    delegate->setSortColumn(column);
    view->viewport()->update();
}

} // namespace ravaru
