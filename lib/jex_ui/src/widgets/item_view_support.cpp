#include <jex_ui/widgets/item_view_support.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/key_tables.h>

#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace jex::objects::ui {

using namespace constants;

QStringList acceptedDropMimeTypes(QStringList own, std::int64_t flags) {
    if (flags & DROP_STRING)
        own << QStringLiteral("text/plain");
    if (flags & DROP_FILE)
        own << QStringLiteral("text/uri-list");
    if (flags & DROP_OBJECT)
        own << cObjectMimeType;
    return own;
}

Qt::DropActions acceptedDropActions(std::int64_t flags) {
    Qt::DropActions actions;
    if (flags & DROP_COPYMODE)
        actions |= Qt::CopyAction;
    if (flags & DROP_MOVEMODE)
        actions |= Qt::MoveAction;
    return actions ? actions : Qt::DropActions(Qt::CopyAction);
}

// As Qt's item views picture their own drags.
QPixmap renderItemsToPixmap(const QAbstractItemView& view, QStyleOptionViewItem options,
                            const QModelIndexList& indexes, QRect* area) {
    const QRect visible = view.viewport()->rect();
    std::vector<std::pair<QModelIndex, QRect>> shown;
    QRect bounds;
    for (const QModelIndex& index : indexes) {
        const QRect rect = view.visualRect(index);
        if (!rect.intersects(visible))
            continue;
        shown.emplace_back(index, rect);
        bounds |= rect;
    }
    bounds.setLeft(std::max(bounds.left(), visible.left()));
    bounds.setRight(std::min(bounds.right(), visible.right()));
    if (area)
        *area = bounds;
    if (shown.empty())
        return QPixmap();
    const QWindow* handle = view.window()->windowHandle();
    const qreal scale = handle ? handle->devicePixelRatio() : 1.0;
    QPixmap pixmap(int(std::lround(bounds.width() * scale)), int(std::lround(bounds.height() * scale)));
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    options.state |= QStyle::State_Selected;
    for (const auto& [index, rect] : shown) {
        options.rect = rect.translated(-bounds.topLeft());
        view.itemDelegate(index)->paint(&painter, options, index);
    }
    return pixmap;
}

void copyItemViewSettings(const QAbstractItemView& from, QAbstractItemView& to) {
    to.setIconSize(from.iconSize());
    to.setDragDropMode(from.dragDropMode());
    to.setSelectionMode(from.selectionMode());
    to.setAcceptDrops(from.acceptDrops());
    to.setDropIndicatorShown(from.showDropIndicator());
    to.setDragDropOverwriteMode(from.dragDropOverwriteMode());
    to.setDefaultDropAction(from.defaultDropAction());
    to.setEditTriggers(from.editTriggers());
}

} // namespace jex::objects::ui
