#include <jex_ui/widgets/show_repaint.h>

#include <QtWidgets/private/qwidget_p.h>

#include <QEvent>
#include <QWidget>

namespace jex::objects::ui {

bool coverShownRepaint(QWidget& widget, const QEvent& event) {
    if (event.type() != QEvent::UpdateLater)
        return false;
    QWidget* parent = widget.parentWidget();
    if (!parent || widget.isWindow() || !widget.isVisible() || !parent->isVisible())
        return false;
    QWidgetPrivate::get(parent)->invalidateBackingStore(parent->rect());
    return true;
}

} // namespace jex::objects::ui
