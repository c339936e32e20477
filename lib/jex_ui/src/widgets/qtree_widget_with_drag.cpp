#include <jex_ui/widgets/qtree_widget_with_drag.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/key_tables.h>

#include <jex/types/assert.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <utility>
#include <vector>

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

// Keys stop here whether the tree used them or not.
void QTreeWidgetWithDrag::keyPressEvent(QKeyEvent* event) {
    QTreeWidget::keyPressEvent(event);
    event->accept();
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
    QStringList types = QTreeWidget::mimeTypes();
    const std::int64_t flags = mTreeView ? mTreeView->acceptDrop() : 0;
    if (flags & constants::DROP_STRING)
        types << QStringLiteral("text/plain");
    if (flags & constants::DROP_FILE)
        types << QStringLiteral("text/uri-list");
    if (flags & constants::DROP_OBJECT)
        types << cObjectMimeType;
    return types;
}

Qt::DropActions QTreeWidgetWithDrag::supportedDropActions() const {
    const std::int64_t flags = mTreeView ? mTreeView->acceptDrop() : 0;
    Qt::DropActions actions;
    if (flags & constants::DROP_COPYMODE)
        actions |= Qt::CopyAction;
    if (flags & constants::DROP_MOVEMODE)
        actions |= Qt::MoveAction;
    return actions ? actions : Qt::DropActions(Qt::CopyAction);
}

QPixmap QTreeWidgetWithDrag::renderToPixmap(const QModelIndexList& indexes, QRect* rect) const {
    const QRect viewportRect = viewport()->rect();
    std::vector<std::pair<QRect, QModelIndex>> pairs;
    QRect united;
    for (const QModelIndex& index : indexes) {
        const QRect r = visualRect(index);
        if (!r.intersects(viewportRect))
            continue;
        pairs.emplace_back(r, index);
        united |= r;
    }
    united &= viewportRect;
    if (rect)
        *rect = united;
    if (pairs.empty())
        return QPixmap();
    const QWindow* handle = window()->windowHandle();
    const qreal ratio = handle ? handle->devicePixelRatio() : 1.0;
    QPixmap pixmap(int(std::lround(united.width() * ratio)), int(std::lround(united.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionViewItem option = viewOptions();
    option.state |= QStyle::State_Selected;
    for (const auto& [r, index] : pairs) {
        option.rect = r.translated(-united.topLeft());
        itemDelegate(index)->paint(&painter, option, index);
    }
    return pixmap;
}

void QTreeViewItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    editor->setGeometry(editor->geometry().adjusted(0, -2, 0, 2));
}

} // namespace jex::objects::ui
