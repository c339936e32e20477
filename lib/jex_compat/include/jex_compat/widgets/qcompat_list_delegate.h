#pragma once

// The item delegate of the compatibility list view's icon and list styles: a cell's tool-tip
// text shows as a tool tip for the view.

#include <QStyledItemDelegate>
#include <QtGlobal>

namespace jex::objects::compatible {

class Q_DECL_EXPORT QCompatListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit QCompatListDelegate(QObject* parent = nullptr);
    ~QCompatListDelegate() override;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace jex::objects::compatible
