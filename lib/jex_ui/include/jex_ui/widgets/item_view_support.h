#pragma once

// What the item views (list box, tree view, icon view) share: the payload types and drop
// actions their owner's drop flags accept, the picture of dragged items, and the settings a
// cloned view takes over.

#include <QAbstractItemView>
#include <QModelIndexList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QStyleOptionViewItem>

#include <cstdint>

namespace jex::objects::ui {

// The view's own types, then "text/plain", "text/uri-list" and the object type for the kinds
// the flags (constants::DragDropFlags) accept, in this order.
QStringList acceptedDropMimeTypes(QStringList own, std::int64_t flags);
// Copy and move as the flags name them; copy alone when they name neither.
Qt::DropActions acceptedDropActions(std::int64_t flags);
// The indexes that show in the view's viewport, each painted selected by its delegate with the
// view's item options at its place within their bounding box, which spans no wider than the
// viewport, at the window's device pixel ratio; *area (unless null) receives that box in viewport
// coordinates. Null when none shows.
QPixmap renderItemsToPixmap(const QAbstractItemView& view, QStyleOptionViewItem options,
                            const QModelIndexList& indexes, QRect* area);

// The icon size, drag-and-drop mode, selection mode, drops, drop indicator, overwrite mode,
// default drop action and edit triggers.
void copyItemViewSettings(const QAbstractItemView& from, QAbstractItemView& to);

} // namespace jex::objects::ui
