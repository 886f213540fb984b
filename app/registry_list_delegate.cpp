/*
 * Paints the registry list rows. initStyleOption sets the colours from the model's IssuedRole and
 * OutgoingRole, and paint draws columns 0 and 1 itself as pictures, leaving every other column to
 * SortColumnDelegate. The three pictures are rendered once in the constructor at the screens'
 * scale and reused for every cell.
 */
#include "app/registry_list_delegate.h"

#include "app/pictures.h"
#include "app/registry_list_model.h"

#include <QPainter>

namespace ravaru {

const QColor RegistryListDelegate::kIssuedBackground{255, 239, 232};
const QColor RegistryListDelegate::kOutgoingBackground{230, 242, 255};
const QColor RegistryListDelegate::kIssuedText{0, 0, 255};
const QColor RegistryListDelegate::kIssuedSelectedText{255, 255, 0};

RegistryListDelegate::RegistryListDelegate(QObject* parent)
    : SortColumnDelegate(parent), m_reminder(pictures::reminder()), m_mark(pictures::printMark()),
      m_neutral(pictures::neutral()) {}

void RegistryListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    SortColumnDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    const bool inSortColumn = index.column() == sortColumn();
    // Issued takes precedence over outgoing, so an issued outgoing row gets the issued colours;
    // both text roles get the colour, so the text is blue when unselected and yellow when
    // selected, and the selection and sort-column colours keep the background.
    if (index.data(RegistryListModel::IssuedRole).toBool()) {
        const QColor text = selected ? kIssuedSelectedText : kIssuedText;
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::HighlightedText, text);
        if (!selected && !inSortColumn)
            option->backgroundBrush = kIssuedBackground;
    } else if (!selected && !inSortColumn && index.data(RegistryListModel::OutgoingRole).toBool()) {
        option->backgroundBrush = kOutgoingBackground;
    }
}

void RegistryListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Columns 0 and 1 are the picture columns: column 0 shows the reminder and column 1 the print
    // mark.
    if (index.column() > 1) {
        SortColumnDelegate::paint(painter, option, index);
        return;
    }
    // Picture columns: the cell's background, then the picture one pixel in from the left.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.state & QStyle::State_Selected)
        painter->fillRect(opt.rect, opt.palette.highlight());
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    // When the flag is off, either column shows the neutral dot, so column 1 with MarkRole false
    // draws m_neutral.
    const bool on = index.column() == 0 ? index.data(RegistryListModel::ReminderRole).toBool()
                                        : index.data(RegistryListModel::MarkRole).toBool();
    const QPixmap& picture = on ? (index.column() == 0 ? m_reminder : m_mark) : m_neutral;
    // The picture is drawn at its logical 16 x 16 size at the cell's top left, not centred in the
    // cell.
    painter->drawPixmap(opt.rect.left() + 1, opt.rect.top(), picture);
}

} // namespace ravaru
