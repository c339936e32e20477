// The project view's trees: key presses told after their normal handling, drops only onto
// an item, the internal move that keeps the moved items (their ids stay valid), and the file
// tree's ordering.

#include <jex_ide/widgets/qjex_project_tree_widget.h>

#include <jex_ide/widgets/project_item.h>

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace jex::objects::ide {

namespace {

const QString kItemListFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

bool liesBelow(const QFilterTreeWidgetItem* item, const QFilterTreeWidgetItem* ancestor) {
    for (const QFilterTreeWidgetItem* up = item; up; up = up->parent())
        if (up == ancestor)
            return true;
    return false;
}

} // namespace

QAbstractItemView::DropIndicatorPosition QJEXTreeWidget::dropPositionAt(const QPoint& pos) const {
    QFilterTreeWidgetItem* target = itemAt(pos);
    if (!target)
        return OnViewport;
    // The band at the top and bottom of a row means between rows, as the item views count it.
    const QRect rect = visualItemRect(target);
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (pos.y() - rect.top() < margin)
        return AboveItem;
    if (rect.bottom() - pos.y() < margin)
        return BelowItem;
    return (target->flags() & Qt::ItemIsDropEnabled) ? OnItem : OnViewport;
}

void QJEXTreeWidget::keyPressEvent(QKeyEvent* event) {
    QFilterTreeWidget::keyPressEvent(event);
    emit keyPressed(event->key());
}

void QJEXTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
    QFilterTreeWidget::dragMoveEvent(event);
    if (dropPositionAt(event->pos()) != OnItem)
        event->ignore();
}

void QJEXTreeWidget::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kItemListFormat)) {
        QFilterTreeWidget::dropEvent(event);
        return;
    }
    const QList<QFilterTreeWidgetItem*> selected = selectedItems();
    QFilterTreeWidgetItem* moved = selected.isEmpty() ? nullptr : selected.front();
    QFilterTreeWidgetItem* target = dropPositionAt(event->pos()) == OnItem ? itemAt(event->pos()) : nullptr;
    if (!moved || !target || !moveSelectedUnder(target)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setCurrentItem(moved);
    emit internalMoved(moved);
}

bool QJEXTreeWidget::moveSelectedUnder(QFilterTreeWidgetItem* target) {
    const QList<QFilterTreeWidgetItem*> selected = selectedItems();
    for (const QFilterTreeWidgetItem* item : selected)
        if (liesBelow(target, item))
            return false;
    for (QFilterTreeWidgetItem* item : selected) {
        if (QFilterTreeWidgetItem* parent = item->parent())
            parent->removeChild(item);
        else
            takeTopLevelItem(indexOfTopLevelItem(item));
        target->addChild(item);
    }
    return true;
}

void QJEXTreeWidget::startDrag(Qt::DropActions supportedActions) {
    if (dragDropMode() != InternalMove) {
        QFilterTreeWidget::startDrag(supportedActions);
        return;
    }
    QModelIndexList indexes;
    for (const QModelIndex& index : selectedIndexes())
        if (model()->flags(index) & Qt::ItemIsDragEnabled)
            indexes << index;
    QMimeData* data = indexes.isEmpty() ? nullptr : model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    drag->deleteLater();
}

QMimeData* QJEXTreeWidget::mimeData(const QList<QFilterTreeWidgetItem*>& items) const {
    QMimeData* data = QFilterTreeWidget::mimeData(items);
    if (data)
        emit requestMimeData(data);
    return data;
}

// --- the file tree's items ---

QJEXFileTreeItem::~QJEXFileTreeItem() = default;

bool QJEXFileTreeItem::operator<(const QFilterTreeWidgetItem& other) const {
    const int mine = data(0, ItemRole::Type).toInt();
    const int theirs = other.data(0, ItemRole::Type).toInt();
    if (mine != theirs)
        return mine == ide::ItemType::Directory && theirs == ide::ItemType::File;
    const int column = treeWidget() ? qMax(0, treeWidget()->sortColumn()) : 0;
    if (column == 1)
        return data(0, ItemRole::ProjectInfo).toLongLong() < other.data(0, ItemRole::ProjectInfo).toLongLong();
    return QString::localeAwareCompare(text(column), other.text(column)) < 0;
}

} // namespace jex::objects::ide
