#include <jex_ui/widgets/qicon_list_view.h>

#include <jex_ui/widgets/item_view_support.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <utility>

namespace jex::objects::ui {

QIconListView::QIconListView(QWidget* parent) : QListView(parent) {}

void QIconListView::remember(const QMouseEvent& event) {
    mLastPosition = event.pos();
    mHeldButtons = event.buttons();
    mLastModifiers = event.modifiers();
}

// Each signal goes out before the view's own handling, so a script sees a press before the
// selection moves.
void QIconListView::mousePressEvent(QMouseEvent* event) {
    remember(*event);
    mPressedAt = event->pos() + QPoint(horizontalOffset(), verticalOffset());
    emit viewPressed(indexAt(event->pos()));
    QAbstractItemView::mousePressEvent(event);
}

void QIconListView::mouseReleaseEvent(QMouseEvent* event) {
    remember(*event);
    emit viewReleased(indexAt(event->pos()), event->button());
    QListView::mouseReleaseEvent(event);
}

void QIconListView::mouseDoubleClickEvent(QMouseEvent* event) {
    remember(*event);
    emit viewDoubleClicked(indexAt(event->pos()));
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void QIconListView::mouseMoveEvent(QMouseEvent* event) {
    remember(*event);
    emit viewMouseMoved(event->pos(), event->modifiers(), event->buttons());
    QListView::mouseMoveEvent(event);
}

// Keys stop here whether the view used them or not.
void QIconListView::keyPressEvent(QKeyEvent* event) {
    QAbstractItemView::keyPressEvent(event);
    event->accept();
}

void QIconListView::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    event->accept();
}

void QIconListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    setGridSize(gridSize());
}

bool QIconListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QAbstractItemView::edit(index, trigger, event);
    if (opened)
        mEditingIndex = index;
    return opened;
}

void QIconListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QAbstractItemView::closeEditor(editor, hint);
    const QModelIndex index = std::exchange(mEditingIndex, QModelIndex());
    emit closeItemEditor(index, hint);
}

// The owner runs the drag through its drag source; Qt's own drag never starts.
void QIconListView::startDrag(Qt::DropActions supportedActions) {
    emit startDragItem(selectedIndexes(), supportedActions);
}

void QIconListView::moveItemsTo(const QList<QPersistentModelIndex>& indexes, const QPoint& dropped) {
    const QPoint way = dropped + QPoint(horizontalOffset(), verticalOffset()) - mPressedAt;
    for (const QPersistentModelIndex& index : indexes) {
        if (!index.isValid())
            continue;
        const QRect at = rectForIndex(index);
        setPositionForIndex(at.topLeft() + way, index);
    }
    viewport()->update();
}

QPixmap QIconListView::renderToPixmap(const QModelIndexList& indexes, QRect* rect) const {
    return renderItemsToPixmap(*this, viewOptions(), indexes, rect);
}

QIconListModel::~QIconListModel() {
    while (rowCount() > 0)
        takeRow(rowCount() - 1);
}

QStringList QIconListModel::mimeTypes() const {
    return acceptedDropMimeTypes(QStandardItemModel::mimeTypes(), mIconView ? mIconView->acceptDrop() : 0);
}

Qt::DropActions QIconListModel::supportedDropActions() const {
    return acceptedDropActions(mIconView ? mIconView->acceptDrop() : 0);
}

void QIconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem copy(option);
    if (copy.widget && !copy.widget->isEnabled())
        copy.state &= ~QStyle::State_MouseOver;
    initStyleOption(&copy, index);
    const QStyle* style = copy.widget ? copy.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, copy.widget);
}

bool QIconItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    if (!event || !view)
        return false;
    const QVariant tip = index.data(Qt::ToolTipRole);
    if (event->type() == QEvent::ToolTip && tip.canConvert<QString>()) {
        QToolTip::showText(event->globalPos(), tip.toString(), view, QRect(), view->toolTipDuration());
        return true;
    }
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

} // namespace jex::objects::ui
