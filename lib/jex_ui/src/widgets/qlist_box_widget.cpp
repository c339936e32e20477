#include <jex_ui/widgets/qlist_box_widget.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/key_tables.h>

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace jex::objects::ui {

using namespace constants;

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

void QListBoxWidget::startDrag(Qt::DropActions supportedActions) {
    emit startDragItem(selectedIndexes(), supportedActions);
}

QStringList QListBoxWidget::mimeTypes() const {
    QStringList types = QListWidget::mimeTypes();
    const std::int64_t flags = mListBox ? mListBox->acceptDrop() : DROP_NONE;
    if (flags & DROP_STRING)
        types << QStringLiteral("text/plain");
    if (flags & DROP_FILE)
        types << QStringLiteral("text/uri-list");
    if (flags & DROP_OBJECT)
        types << cObjectMimeType;
    return types;
}

Qt::DropActions QListBoxWidget::supportedDropActions() const {
    const std::int64_t flags = mListBox ? mListBox->acceptDrop() : DROP_NONE;
    Qt::DropActions actions;
    if (flags & DROP_COPYMODE)
        actions |= Qt::CopyAction;
    if (flags & DROP_MOVEMODE)
        actions |= Qt::MoveAction;
    return actions ? actions : Qt::DropActions(Qt::CopyAction);
}

// Each visible row is painted by its delegate into its place within the rows' bounding box,
// which spans no wider than the viewport.
QPixmap QListBoxWidget::renderToPixmap(const QModelIndexList& indexes, QRect* area) const {
    const QRect visible = viewport()->rect();
    std::vector<std::pair<QModelIndex, QRect>> rows;
    QRect bounds;
    for (const QModelIndex& index : indexes) {
        const QRect rect = visualRect(index);
        if (!rect.intersects(visible))
            continue;
        rows.emplace_back(index, rect);
        bounds |= rect;
    }
    bounds.setLeft(std::max(bounds.left(), visible.left()));
    bounds.setRight(std::min(bounds.right(), visible.right()));
    if (area)
        *area = bounds;
    if (rows.empty())
        return QPixmap();
    const QWindow* handle = window()->windowHandle();
    const qreal scale = handle ? handle->devicePixelRatio() : 1.0;
    QPixmap pixmap(int(std::lround(bounds.width() * scale)), int(std::lround(bounds.height() * scale)));
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionViewItem option = viewOptions();
    option.state |= QStyle::State_Selected;
    for (const auto& [index, rect] : rows) {
        option.rect = rect.translated(-bounds.topLeft());
        itemDelegate(index)->paint(&painter, option, index);
    }
    return pixmap;
}

} // namespace jex::objects::ui
