#include <jex_ui/widgets/qlist_box_widget.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/widgets/item_view_support.h>

#include <QMouseEvent>

namespace jex::objects::ui {

using namespace constants;

void QListBoxWidget::remember(const QMouseEvent& event) {
    mLastPosition = viewport()->mapTo(this, event.pos());
    mHeldButtons = event.buttons();
    mLastModifiers = event.modifiers();
}

void QListBoxWidget::doItemsLayout() {
    if (count() > 0 && !parentWidget() && !isVisible()) {
        mLayoutSkipped = true;
        return;
    }
    mLayoutSkipped = false;
    QListWidget::doItemsLayout();
}

bool QListBoxWidget::event(QEvent* event) {
    if (mLayoutSkipped && ((event->type() == QEvent::ParentChange && parentWidget()) || event->type() == QEvent::Show))
        scheduleDelayedItemsLayout();
    return QListWidget::event(event);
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

void QListBoxWidget::startDrag(Qt::DropActions supportedActions) {
    emit startDragItem(selectedIndexes(), supportedActions);
}

QStringList QListBoxWidget::mimeTypes() const {
    return acceptedDropMimeTypes(QListWidget::mimeTypes(), mListBox ? mListBox->acceptDrop() : DROP_NONE);
}

Qt::DropActions QListBoxWidget::supportedDropActions() const {
    return acceptedDropActions(mListBox ? mListBox->acceptDrop() : DROP_NONE);
}

QPixmap QListBoxWidget::renderToPixmap(const QModelIndexList& indexes, QRect* area) const {
    return renderItemsToPixmap(*this, viewOptions(), indexes, area);
}

} // namespace jex::objects::ui
