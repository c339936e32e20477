#include <jex_ui/widgets/qlist_box_widget.h>

#include <QMouseEvent>

namespace jex::objects::ui {

void QListBoxWidget::remember(const QMouseEvent& event) {
    mLastPosition = viewport()->mapTo(this, event.pos());
    mHeldButtons = event.buttons();
    mLastModifiers = event.modifiers();
}

void QListBoxWidget::mousePressEvent(QMouseEvent* event) {
    remember(*event);
    QListWidget::mousePressEvent(event);
}

void QListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    remember(*event);
    QListWidget::mouseDoubleClickEvent(event);
}

void QListBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    remember(*event);
    emit itemReleased(indexAt(event->pos()), event->button());
    QListWidget::mouseReleaseEvent(event);
}

void QListBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    remember(*event);
    emit viewMouseMoved(event->pos(), event->modifiers(), event->buttons());
    QListWidget::mouseMoveEvent(event);
}

} // namespace jex::objects::ui
