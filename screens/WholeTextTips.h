#pragma once

#include <QStyledItemDelegate>

namespace trainer {

// Draws cells as the view's own delegate does; a cell whose text is cut
// to fit its column shows the whole text in a tooltip. A cell shown whole
// has none.
class WholeTextTips : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // Whether the text of `index` is cut when drawn in `option` in `view`.
    bool isCut(const QAbstractItemView& view, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace trainer
