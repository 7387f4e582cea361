/*
 * Gives a cell's full text as a tooltip only when the column cuts it: helpEvent takes the tooltip
 * request and lets isCut measure the text as the style lays it out.
 */
#include "screens/WholeTextTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace trainer {

bool WholeTextTips::isCut(const QAbstractItemView& view, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    // Fills in the text and font of `index`; the measuring below works on them.
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QStyle* style = view.style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, &view);
    // The style keeps this much free on either side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, &view) + 1;
    // With a frame margin of 2, `margin` is 3, so a rectangle 100 pixels wide holds 94 and a text
    // of 95 counts as cut.
    return item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin;
}

bool WholeTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (!index.isValid() || !isCut(*view, option, index)) {
        // Takes away a tip still open from another cell; returning true then keeps the base class
        // from showing its own.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                       view->visualRect(index));
    return true;
}

}  // namespace trainer
