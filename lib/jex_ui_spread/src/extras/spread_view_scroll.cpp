// The whole sheet view's scrolling by whole lines, the layout of its frozen panes, section
// sizes shared by all panes, bringing a cell into view and the delayed full redraw.

#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_scroll_geometry.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <QColor>
#include <QMetaObject>

#include <algorithm>

namespace jex::objects::spread {

JEXSpreadView::Direction JEXSpreadView::direction(bool horizontal) {
    if (horizontal)
        return {horizontalItemBar, horizontalScrollBusy, horizontalItemBarPressed, horizontalScrollPending,
                mLockColumns, horizontalHeader(), horizontalScrollBar(), views[TopPane]};
    return {verticalItemBar, verticalScrollBusy, verticalItemBarPressed, verticalScrollPending,
            mLockRows, verticalHeader(), verticalScrollBar(), views[LeftPane]};
}

void JEXSpreadView::startRedrawTimer(int interval) {
    redrawTimer.setInterval(interval);
    redrawTimer.start();
    redrawPending = true;
}

// The table's own scroll bars change with their signals blocked, so the table view does not
// scroll a second time; the header offsets and a repaint stand in for its scrolling.
void JEXSpreadView::scrollByItemPosition(Direction d, int itemPos) {
    if (d.busy || !d.itemBar)
        return;
    if (d.barPressed && deferRedrawOnScroll) {
        d.pending = true;
        startRedrawTimer(300);
    }
    const int n = std::clamp(itemPos, d.itemBar->minimum(), std::max(d.itemBar->minimum(), d.itemBar->maximum()));
    const int pixels = itemsExtent(*d.header, int(d.lock), n);
    d.busy = true;
    if (d.itemBar->value() != n)
        d.itemBar->setValue(n);
    const bool horizontal = d.header->orientation() == Qt::Horizontal;
    for (QAbstractItemView* pane : {static_cast<QAbstractItemView*>(this), static_cast<QAbstractItemView*>(d.follower)}) {
        if (!pane)
            continue;
        QScrollBar* bar = horizontal ? pane->horizontalScrollBar() : pane->verticalScrollBar();
        if (bar->value() != pixels) {
            const QSignalBlocker blocker(bar);
            if (bar->maximum() < pixels)
                bar->setMaximum(pixels);
            bar->setValue(pixels);
        }
        auto* table = static_cast<QTableView*>(pane);
        (horizontal ? table->horizontalHeader() : table->verticalHeader())->setOffset(pixels);
        pane->viewport()->update();
    }
    if (d.follower)
        d.follower->update();
    d.busy = false;
    emit jexTopLeftChange();
}

void JEXSpreadView::horizontalScrollByItemPosition(int itemPos) { scrollByItemPosition(direction(true), itemPos); }

void JEXSpreadView::verticalScrollByItemPosition(int itemPos) { scrollByItemPosition(direction(false), itemPos); }

void JEXSpreadView::scrollByPixelPosition(Direction d, int pixelPos) {
    const int n = nearestItemPosition(*d.header, int(d.lock), pixelPos);
    if (d.busy || !d.itemBar)
        return;
    if (n == d.itemBar->value())
        scrollByItemPosition(d, n);
    else
        d.itemBar->setValue(n);
}

void JEXSpreadView::horizontalScrollByPixelPosition(int pixelPos) { scrollByPixelPosition(direction(true), pixelPos); }

void JEXSpreadView::verticalScrollByPixelPosition(int pixelPos) { scrollByPixelPosition(direction(false), pixelPos); }

bool JEXSpreadView::resizingByMouse(bool horizontal) const {
    const auto resizing = [horizontal](const JEXSpreadViewBase* pane) {
        return pane && (horizontal ? pane->columnHeader() : pane->rowHeader())->isSectionResizing();
    };
    return resizing(this) || resizing(views[horizontal ? LeftPane : TopPane]);
}

void JEXSpreadView::fitHorizontalScrollFromPixelToItem() {
    if (!resizingByMouse(true))
        horizontalScrollByPixelPosition(horizontalScrollBar()->value());
}

void JEXSpreadView::fitVerticalScrollFromPixelToItem() {
    if (!resizingByMouse(false))
        verticalScrollByPixelPosition(verticalScrollBar()->value());
}

void JEXSpreadView::fitHorizontalScrollFromItemToPixel() {
    finishEditing();
    horizontalScrollByItemPosition(horizontalItemBar->value());
}

void JEXSpreadView::fitVerticalScrollFromItemToPixel() {
    finishEditing();
    verticalScrollByItemPosition(verticalItemBar->value());
}

int JEXSpreadView::itemScrollPosition(bool horizontal) const {
    const QScrollBar* bar = horizontal ? horizontalItemBar.data() : verticalItemBar.data();
    return bar ? bar->value() : 0;
}

int JEXSpreadView::scrolledSectionCount(bool horizontal) const {
    const QHeaderView& header = horizontal ? *horizontalHeader() : *verticalHeader();
    const int lock = int(horizontal ? mLockColumns : mLockRows), wanted = itemScrollPosition(horizontal);
    int passed = 0, counted = 0;
    for (int section = lock; section < header.count() && counted < wanted; ++section, ++passed)
        counted += header.sectionSize(section) > 0;
    return passed;
}

void JEXSpreadView::setLockRows(std::int64_t count) {
    mLockRows = count;
    requestLayout();
    fitVerticalScrollFromPixelToItem();
}

void JEXSpreadView::setLockColumns(std::int64_t count) {
    mLockColumns = count;
    requestLayout();
    fitHorizontalScrollFromPixelToItem();
}

void JEXSpreadView::updateItemScrollRange(Direction d, int viewport) {
    const SpreadItemScrollRange range = itemScrollRange(*d.header, viewport, int(d.lock));
    d.itemBar->setRange(range.minimum, range.maximum);
    d.itemBar->setPageStep(range.pageStep);
    d.itemBar->setSingleStep(1);
}

void JEXSpreadView::requestLayout() {
    if (layoutRequest) {
        layoutRequest();
        return;
    }
    // Without a sheet object's synchronisation, requests merge into one queued layout.
    if (layoutQueued)
        return;
    layoutQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        layoutQueued = false;
        layoutViews();
    }, Qt::QueuedConnection);
}

void JEXSpreadView::relayoutColumnHeaders() {
    eachView([](JEXSpreadViewBase* pane) { pane->horizontalHeader()->doItemsLayout(); });
    requestLayout();
}

void JEXSpreadView::relayoutRowHeaders() {
    eachView([](JEXSpreadViewBase* pane) { pane->verticalHeader()->doItemsLayout(); });
    requestLayout();
}

// The frozen bands lie over the first pixels of the main viewport, each bringing its own
// header over the main pane's, with a one-pixel divider in its style; every layout applies the
// current item positions again, closing an open editor when that moves the cells under it.
void JEXSpreadView::layoutViews() {
    const int vw = viewport()->width(), vh = viewport()->height();
    if (vw <= 0 || vh <= 0)
        return;
    layoutBusy = true;
    views[CornerPane]->setVisible(mLockRows > 0 && mLockColumns > 0);
    views[TopPane]->setVisible(mLockRows > 0);
    views[LeftPane]->setVisible(mLockColumns > 0);
    views[TopPane]->verticalHeader()->setVisible(!verticalHeader()->isHidden());
    views[LeftPane]->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    horizontalHeader()->setSectionsMovable(allowColumnMove);
    verticalHeader()->setSectionsMovable(allowRowMove);

    const int rw = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    const int ch = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const int fw = frameWidth();
    const int g = std::min(vw, totalColumnWidth()), l = std::min(vh, totalRowHeight());
    if (mLockRows > 0 && mLockColumns > 0)
        views[CornerPane]->setGeometry(rw + fw, ch + fw, g, l);
    if (mLockRows > 0)
        views[TopPane]->setGeometry(fw, ch + fw, rw + vw, l);
    if (mLockColumns > 0)
        views[LeftPane]->setGeometry(rw + fw, fw, g, ch + vh);
    const QString divider = QColor::fromRgb(cDividerColour).name();
    eachSubView([&](JEXSpreadViewBase* pane) {
        QString style = QStringLiteral("QTableView { border: none; ");
        if (pane->frozenRowsPane)
            style += QStringLiteral("border-bottom: 1px solid ") + divider + QStringLiteral("; ");
        if (pane->frozenColumnsPane)
            style += QStringLiteral("border-right: 1px solid ") + divider + QStringLiteral("; ");
        style += bgColorStyleText + QStringLiteral("}");
        if (!inactiveBgColorStyleText.isEmpty())
            style += QStringLiteral(" QTableView:disabled { ") + inactiveBgColorStyleText + QStringLiteral("}");
        if (pane->styleSheet() != style)
            pane->setStyleSheet(style);
    });
    horizontalItemBar->setGeometry(horizontalScrollBar()->geometry());
    verticalItemBar->setGeometry(verticalScrollBar()->geometry());
    horizontalItemBar->setVisible(true);
    verticalItemBar->setVisible(true);
    horizontalItemBar->raise();
    verticalItemBar->raise();

    doItemsLayout();
    updateItemScrollRange(direction(true), vw);
    updateItemScrollRange(direction(false), vh);
    // The pixel range reaches the offset of the last item position even when the last page
    // is not full.
    const auto pixelMaximum = [](Direction d, int viewport, QAbstractItemView* follower, bool horizontal) {
        const int maximum =
            std::max(itemsExtent(*d.header, int(d.lock), d.itemBar->maximum()), d.header->length() - viewport);
        for (QScrollBar* bar : {d.pixelBar, follower ? (horizontal ? follower->horizontalScrollBar()
                                                                   : follower->verticalScrollBar())
                                                     : nullptr})
            if (bar) {
                const QSignalBlocker blocker(bar);
                bar->setMaximum(maximum);
            }
    };
    pixelMaximum(direction(true), vw, views[TopPane], true);
    pixelMaximum(direction(false), vh, views[LeftPane], false);
    // A layout requested before the edit began (a resize, a shown window) must not end it.
    const auto moves = [](Direction d, const QScrollBar* pixelBar) {
        const int n = std::clamp(d.itemBar->value(), d.itemBar->minimum(),
                                 std::max(d.itemBar->minimum(), d.itemBar->maximum()));
        return pixelBar->value() != itemsExtent(*d.header, int(d.lock), n);
    };
    if (moves(direction(true), horizontalScrollBar()))
        finishEditing();
    horizontalScrollByItemPosition(horizontalItemBar->value());
    if (moves(direction(false), verticalScrollBar()))
        finishEditing();
    verticalScrollByItemPosition(verticalItemBar->value());
    layoutBusy = false;
}

// A size changed in any pane reaches all of them; the equality test ends the echo. During a
// mouse resize the other panes follow silently and the header announces the end of the drag.
void JEXSpreadView::updateSectionSize(bool horizontal, int logicalIndex, int newSize) {
    const bool resizing = resizingByMouse(horizontal);
    eachView([&](JEXSpreadViewBase* pane) {
        const int size = horizontal ? pane->columnWidth(logicalIndex) : pane->rowHeight(logicalIndex);
        if (size == newSize)
            return;
        if (resizing) {
            QHeaderView* header = horizontal ? pane->horizontalHeader() : pane->verticalHeader();
            const QSignalBlocker blocker(header);
            if (newSize > 0 && header->isSectionHidden(logicalIndex))
                header->setSectionHidden(logicalIndex, false);
            header->resizeSection(logicalIndex, newSize);
            pane->viewport()->update();
        } else if (horizontal) {
            pane->setColumnWidth(logicalIndex, newSize);
        } else {
            pane->setRowHeight(logicalIndex, newSize);
        }
    });
    if (resizing)
        return;
    requestLayout();
    if (horizontal)
        emit columnWidthChanged(logicalIndex, newSize);
    else
        emit rowHeightChanged(logicalIndex, newSize);
}

void JEXSpreadView::updateSectionWidth(int logicalIndex, int, int newSize) {
    updateSectionSize(true, logicalIndex, newSize);
}

void JEXSpreadView::updateSectionHeight(int logicalIndex, int, int newSize) {
    updateSectionSize(false, logicalIndex, newSize);
}

void JEXSpreadView::scrollToIndex(const QModelIndex& index, QAbstractItemView::ScrollHint hint, bool delayedRedraw) {
    const int h = itemScrollPosition(true), v = itemScrollPosition(false);
    scrollTo(index, hint);
    if (!delayedRedraw || !deferRedrawOnScroll)
        return;
    const bool hMoved = h != itemScrollPosition(true), vMoved = v != itemScrollPosition(false);
    horizontalScrollPending |= hMoved;
    verticalScrollPending |= vMoved;
    if (hMoved || vMoved)
        startRedrawTimer(100);
}

void JEXSpreadView::ensureVisible(int row, int column, bool rowStart, bool rowEnd, bool columnStart, bool columnEnd) {
    const auto place = [this](bool horizontal, int line, bool atStart, bool atEnd) {
        const int lock = int(horizontal ? mLockColumns : mLockRows);
        const int count = horizontal ? model()->columnCount() : model()->rowCount();
        if (line < lock || line >= count)
            return;
        const QHeaderView& header = horizontal ? *horizontalHeader() : *verticalHeader();
        const int s = sectionsExtent(header, lock, line), z = header.sectionSize(line);
        const int room = (horizontal ? header.width() : header.height()) -
                         (horizontal ? totalColumnWidth() : totalRowHeight());
        int n;
        if (atStart) {
            n = nearestItemPosition(header, lock, s);
        } else if (atEnd) {
            n = itemPositionBeginningBefore(header, lock, std::max(s + z - room, 0));
        } else {
            const int m = (2 * s + z) / 2;
            n = room / 2 < m ? nearestItemPosition(header, lock, m - room / 2) : nearestItemPosition(header, lock, 0);
        }
        QScrollBar* bar = itemBar(horizontal ? Qt::Horizontal : Qt::Vertical);
        if (bar->value() != n)
            bar->setValue(n);
    };
    place(true, column, columnStart, columnEnd);
    place(false, row, rowStart, rowEnd);
}

void JEXSpreadView::autoScrollOnDragMove(const QPoint& point) {
    if (!spreadModel())
        return;
    const int rows = model()->rowCount(), columns = model()->columnCount();
    if (rows <= 0 || columns <= 0)
        return;
    const QRect area = viewport()->rect();
    int firstRow = std::max(rowAt(0), 0), firstColumn = std::max(columnAt(0), 0);
    int lastRow = rowAt(area.height()), lastColumn = columnAt(area.width());
    if (lastRow < 0)
        lastRow = rows - 1;
    if (lastColumn < 0)
        lastColumn = columns - 1;
    if (visualRect(model()->index(0, lastColumn)).right() > area.right())
        lastColumn = std::max(lastColumn - 1, 0);
    if (visualRect(model()->index(lastRow, 0)).bottom() > area.bottom())
        lastRow = std::max(lastRow - 1, 0);
    int left = area.left() + 25, right = area.right() - 25, top = area.top() + 25, bottom = area.bottom() - 25;
    if (mLockRows > 0) {
        top = views[TopPane]->height() - 1 + 25;
        firstRow = int(std::min<std::int64_t>(firstRow + mLockRows, rows - 1));
    }
    if (mLockColumns > 0) {
        left = views[LeftPane]->width() - 1 + 25;
        firstColumn = int(std::min<std::int64_t>(firstColumn + mLockColumns, columns - 1));
    }
    const QModelIndex at = indexAt(point);
    int row = at.row(), column = at.column();
    if (point.x() <= left)
        column = std::max(firstColumn - 1, 0);
    else if (point.x() >= right)
        column = std::min(lastColumn + 1, columns - 1);
    if (point.y() <= top)
        row = std::max(firstRow - 1, 0);
    else if (point.y() >= bottom)
        row = std::min(lastRow + 1, rows - 1);
    scrollTo(model()->index(std::max(row, 0), std::max(column, 0)), EnsureVisible);
}

void JEXSpreadView::delayedRedraw() {
    redrawTimer.stop();
    redrawPending = false;
    const bool h = horizontalScrollPending, v = verticalScrollPending;
    horizontalScrollPending = verticalScrollPending = false;
    if (h && mLockRows != 0)
        views[TopPane]->viewport()->update();
    if (v && mLockColumns != 0)
        views[LeftPane]->viewport()->update();
    const int x0 = mLockColumns > 0 ? views[LeftPane]->width() : 0, y0 = mLockRows > 0 ? views[TopPane]->height() : 0;
    viewport()->update(x0, y0, viewport()->width() - x0, viewport()->height() - y0);
}

} // namespace jex::objects::spread
