#include <jex_ui/widgets/qtree_widget_with_drag.h>

#include <jex_ui/widgets/item_view_support.h>

#include <jex/types/assert.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace jex::objects::ui {

QTreeWidgetWithDrag::QTreeWidgetWithDrag(QWidget* parent, ITreeView* view) : QTreeWidget(parent), mTreeView(view) {}

// The items belong to their script objects, which delete them.
QTreeWidgetWithDrag::~QTreeWidgetWithDrag() {
    invisibleRootItem()->takeChildren();
}

QModelIndex QTreeWidgetWithDrag::getIndexFromItem(QTreeWidgetItem* item) const {
    JEX_ASSERT(item);
    return indexFromItem(item, 0);
}

void QTreeWidgetWithDrag::remember(const QMouseEvent& event) {
    mLastPosition = event.pos();
    mHeldButtons = event.buttons();
    mLastModifiers = event.modifiers();
}

// Each signal goes out before the tree's own handling, so a script sees a press before the
// selection moves.
void QTreeWidgetWithDrag::mousePressEvent(QMouseEvent* event) {
    remember(*event);
    emit viewPressed(indexAt(event->pos()));
    QTreeWidget::mousePressEvent(event);
}

void QTreeWidgetWithDrag::mouseReleaseEvent(QMouseEvent* event) {
    remember(*event);
    emit viewReleased(indexAt(event->pos()), event->button());
    QTreeWidget::mouseReleaseEvent(event);
}

void QTreeWidgetWithDrag::mouseDoubleClickEvent(QMouseEvent* event) {
    remember(*event);
    emit viewDoubleClicked(indexAt(event->pos()));
    QTreeWidget::mouseDoubleClickEvent(event);
}

void QTreeWidgetWithDrag::mouseMoveEvent(QMouseEvent* event) {
    remember(*event);
    emit viewMouseMoved(event->pos(), event->modifiers(), event->buttons());
    QTreeWidget::mouseMoveEvent(event);
}

// Keys stop here whether the tree used them or not. Auto-scroll is off so that a drag does not
// scroll the tree, which also keeps Qt from scrolling to the current item: the item the
// keyboard makes current is brought into view here, as every list does.
void QTreeWidgetWithDrag::keyPressEvent(QKeyEvent* event) {
    const QPersistentModelIndex before = currentIndex();
    QTreeWidget::keyPressEvent(event);
    event->accept();
    if (const QModelIndex now = currentIndex(); now.isValid() && now != before)
        scrollTo(now);
}

void QTreeWidgetWithDrag::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    event->accept();
}

bool QTreeWidgetWithDrag::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QTreeWidget::edit(index, trigger, event);
    if (opened)
        mEditingIndex = index;
    return opened;
}

void QTreeWidgetWithDrag::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    const QModelIndex index = std::exchange(mEditingIndex, QModelIndex());
    emit closeItemEditor(index, hint);
}

// The owner runs the drag through its drag source; Qt's own drag never starts.
void QTreeWidgetWithDrag::startDrag(Qt::DropActions supportedActions) {
    emit startDragItem(selectedIndexes(), supportedActions);
}

QStringList QTreeWidgetWithDrag::mimeTypes() const {
    return acceptedDropMimeTypes(QTreeWidget::mimeTypes(), mTreeView ? mTreeView->acceptDrop() : 0);
}

Qt::DropActions QTreeWidgetWithDrag::supportedDropActions() const {
    return acceptedDropActions(mTreeView ? mTreeView->acceptDrop() : 0);
}

QPixmap QTreeWidgetWithDrag::renderToPixmap(const QModelIndexList& indexes, QRect* rect) const {
    return renderItemsToPixmap(*this, viewOptions(), indexes, rect);
}

void QTreeViewItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    editor->setGeometry(editor->geometry().adjusted(0, -2, 0, 2));
}

} // namespace jex::objects::ui
