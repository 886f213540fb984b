#pragma once

#include "common/sort_column.h"

#include <QPixmap>

namespace ravaru {

// Draws the registry list: issued rows in blue on their own background, outgoing rows on
// theirs, the reminder and print-mark pictures in the first two columns, and the sort
// column on the sort-column colour.
class RegistryListDelegate : public SortColumnDelegate {
    Q_OBJECT

public:
    explicit RegistryListDelegate(QObject* parent = nullptr);

    static const QColor kIssuedBackground;
    static const QColor kOutgoingBackground;
    static const QColor kIssuedText;
    static const QColor kIssuedSelectedText;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QPixmap m_reminder;
    QPixmap m_mark;
    QPixmap m_neutral;
};

} // namespace ravaru
