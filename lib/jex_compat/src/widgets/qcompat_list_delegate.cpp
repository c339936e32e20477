#include <jex_compat/widgets/qcompat_list_delegate.h>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace jex::objects::compatible {

QCompatListDelegate::QCompatListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QCompatListDelegate::~QCompatListDelegate() = default;

bool QCompatListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (!event || !view)
        return false;
    if (event->type() == QEvent::ToolTip) {
        const QVariant tip = index.data(Qt::ToolTipRole);
        if (tip.canConvert<QString>()) {
            QToolTip::showText(event->globalPos(), tip.toString(), view, QRect(), view->toolTipDuration());
            return true;
        }
    }
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

} // namespace jex::objects::compatible
