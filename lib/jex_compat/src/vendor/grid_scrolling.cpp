// The grid window's scrolling: its scroll bars as the options say, the view that follows the
// active cell, the wheel, the paging keys and the ends of the sheet, and a drag that selects a
// block and scrolls on past the window's edge.

#include "grid_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace jex::vendor {

namespace {

constexpr int kDragScrollInterval = 50;

} // namespace

bool GridWindow::lineShown(bool rows, std::int32_t line) const {
    return line <= (rows ? frozenRows : frozenCols) || line >= (rows ? topRow : topCol);
}

bool GridWindow::scrollBarShown(bool vertical) const {
    if (!options.value(vertical ? kVerticalBar : kHorizontalBar))
        return false;
    if (!options.value(kBarsWhenNeeded))
        return true;
    // Shown when the scrolling lines do not fit the whole window (the other bar aside).
    const bool rows = vertical;
    const std::int32_t frozen = rows ? frozenRows : frozenCols, last = rows ? maxRows : maxCols;
    const int room = (rows ? height() : width()) - linePx(rows, 0) - linesPx(rows, 1, frozen);
    return (rows ? topRow : topCol) > frozen + 1 || linesPx(rows, frozen + 1, last) > room;
}

int GridWindow::viewWidth() const {
    return std::max(0, width() - (scrollBarShown(true) ? scrollBarWidth : 0));
}

int GridWindow::viewHeight() const {
    return std::max(0, height() - (scrollBarShown(false) ? scrollBarHeight : 0));
}

std::int32_t GridWindow::topLineFor(bool rows, std::int32_t line, int place) const {
    const std::int32_t frozen = rows ? frozenRows : frozenCols;
    // Lines differ in size: step back while the lines before still fit.
    int room = (rows ? viewHeight() : viewWidth()) - linePx(rows, 0) - linesPx(rows, 1, frozen) - linePx(rows, line);
    if (place == 1)
        room /= 2;
    std::int32_t top = line;
    while (place != 0 && top > frozen + 1 && linePx(rows, top - 1) <= room) {
        room -= linePx(rows, top - 1);
        --top;
    }
    return top;
}

std::int32_t GridWindow::lastTopLine(bool rows) const {
    const std::int32_t frozen = rows ? frozenRows : frozenCols;
    std::int32_t last = rows ? maxRows : maxCols;
    if (!options.value(kBarsToMax)) {
        // As far as the data, the active cell and the present position reach.
        std::int32_t dataCols = 0, dataRows = 0;
        dataExtent(dataCols, dataRows);
        last = std::min(last, std::max({rows ? dataRows : dataCols, rows ? activeRow : activeCol,
                                        rows ? topRow : topCol}));
    }
    if (last <= frozen)
        return frozen + 1;
    return options.value(kBarsMaxAlign) ? std::max(frozen + 1, topLineFor(rows, last, 2)) : last;
}

void GridWindow::keepScrollPastFrozen() {
    topCol = std::max(topCol, frozenCols + 1);
    topRow = std::max(topRow, frozenRows + 1);
}

void GridWindow::updateScrollBars() {
    if (mBarsUpdating || !mBars[0])
        return;
    mBarsUpdating = true;
    const bool vertical = scrollBarShown(true), horizontal = scrollBarShown(false);
    const int barWidth = vertical ? scrollBarWidth : 0, barHeight = horizontal ? scrollBarHeight : 0;
    mBars[0]->setGeometry(width() - barWidth, 0, barWidth, height() - barHeight);
    mBars[1]->setGeometry(0, height() - barHeight, width() - barWidth, barHeight);
    for (int i = 0; i < 2; ++i) {
        const bool rows = i == 0;
        const std::int32_t first = (rows ? frozenRows : frozenCols) + 1, top = rows ? topRow : topCol;
        QScrollBar& bar = *mBars[i];
        bar.setRange(first, std::max({first, lastTopLine(rows), top}));
        // A page: the scrolling lines that show whole.
        const int room = (rows ? viewHeight() : viewWidth()) - linePx(rows, 0) -
                         linesPx(rows, 1, rows ? frozenRows : frozenCols);
        std::int32_t fit = 0;
        for (std::int32_t line = top, used = 0; line <= (rows ? maxRows : maxCols); ++line) {
            used += linePx(rows, line);
            if (used > room)
                break;
            ++fit;
        }
        bar.setPageStep(std::max(1, fit));
        bar.setValue(top);
        // The bar's own colour, where set: vertical first, then horizontal.
        QPalette palette = bar.style()->standardPalette();
        if (scrollBarColors[i] <= 0xFFFFFF)
            for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Base})
                palette.setColor(role, colorOf(scrollBarColors[i], palette.color(role)));
        bar.setPalette(palette);
        bar.setVisible(rows ? vertical : horizontal);
    }
    mBarsUpdating = false;
}

void GridWindow::moveTopLeft(std::int32_t col, std::int32_t row) {
    col = std::clamp(col, frozenCols + 1, std::max(frozenCols + 1, maxCols));
    row = std::clamp(row, frozenRows + 1, std::max(frozenRows + 1, maxRows));
    if (col == topCol && row == topRow)
        return;
    prevTopCol = topCol;
    prevTopRow = topRow;
    topCol = col;
    topRow = row;
    updateScrollBars();
    update();
    send(SS_WM_COMMAND, std::uint64_t(61) << 16, 0);
}

void GridWindow::scrollLines(bool rows, std::int32_t lines) {
    const std::int32_t top = rows ? topRow : topCol;
    // As far as the scroll bar reaches, and never further back than where it stands now.
    const std::int32_t to = lines > 0 ? std::max(top, std::min(top + lines, lastTopLine(rows))) : top + lines;
    moveTopLeft(rows ? topCol : to, rows ? to : topRow);
}

bool GridWindow::scrollTo(std::int32_t col, std::int32_t row, std::int16_t position) {
    if (position < 0 || position > 8 || (col != -1 && (col < 1 || col > maxCols)) ||
        (row != -1 && (row < 1 || row > maxRows)))
        return false;
    const int across = position % 3, down = position / 3;
    // A frozen line always shows: it scrolls nothing.
    moveTopLeft(col > frozenCols ? topLineFor(false, col, across) : topCol,
                row > frozenRows ? topLineFor(true, row, down) : topRow);
    return true;
}

void GridWindow::ensureShown(std::int32_t col, std::int32_t row) {
    // A window not on the screen shows nothing to follow.
    if (!isVisible())
        return;
    const auto place = [this](bool rows, std::int32_t line) {
        const std::int32_t top = rows ? topRow : topCol;
        if (line <= (rows ? frozenRows : frozenCols) || line > (rows ? maxRows : maxCols))
            return top;
        if (line < top)
            return line;
        const int end = lineStart(rows, line) + linePx(rows, line);
        return end > (rows ? viewHeight() : viewWidth()) ? std::max(top, topLineFor(rows, line, 2)) : top;
    };
    moveTopLeft(place(false, col), place(true, row));
}

void GridWindow::resizeEvent(QResizeEvent*) {
    updateScrollBars();
}

void GridWindow::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Sideways with a sideways wheel, or with Shift held.
    const bool across = std::abs(delta.x()) > std::abs(delta.y()) || (event->modifiers() & Qt::ShiftModifier);
    mWheelRemainder += across && delta.x() != 0 ? delta.x() : delta.y();
    const int notches = mWheelRemainder / 120;
    mWheelRemainder -= notches * 120;
    if (notches != 0)
        scrollLines(!across, -notches * QApplication::wheelScrollLines());
    event->accept();
}

void GridWindow::pageStep(bool down) {
    // The scrolling rows that show whole make a page.
    const int room = viewHeight() - linePx(true, 0) - linesPx(true, 1, frozenRows);
    std::int32_t page = 0;
    for (std::int32_t line = topRow, used = 0; line <= maxRows; ++line) {
        used += linePx(true, line);
        if (used > room)
            break;
        ++page;
    }
    page = std::max(page, 1);
    scrollLines(true, down ? page : -page);
    moveActiveOnto(activeCol, std::clamp(activeRow + (down ? page : -page), 1, std::max(1, maxRows)));
}

void GridWindow::homeOrEnd(bool end, bool toCorner) {
    std::int32_t dataCols = 0, dataRows = 0;
    if (end)
        dataExtent(dataCols, dataRows);
    const std::int32_t col = end ? std::max(1, dataCols) : 1;
    const std::int32_t row = toCorner ? (end ? std::max(1, dataRows) : 1) : activeRow;
    moveActiveOnto(col, row);
}

void GridWindow::dragTo(const QPoint& point) {
    if (mDragCol <= 0 || mDragRow <= 0)
        return;
    mDragPoint = point;
    const int firstX = linePx(false, 0) + linesPx(false, 1, frozenCols);
    const int firstY = linePx(true, 0) + linesPx(true, 1, frozenRows);
    const int dc = point.x() >= viewWidth() ? 1 : point.x() < firstX && topCol > frozenCols + 1 ? -1 : 0;
    const int dr = point.y() >= viewHeight() ? 1 : point.y() < firstY && topRow > frozenRows + 1 ? -1 : 0;
    if (dc != 0)
        scrollLines(false, dc);
    if (dr != 0)
        scrollLines(true, dr);
    // Past an edge the drag goes on by itself while the pointer stays there.
    if (dc != 0 || dr != 0) {
        if (!mDragTimer) {
            mDragTimer = new QTimer(this);
            mDragTimer->setInterval(kDragScrollInterval);
            connect(mDragTimer, &QTimer::timeout, this, [this] { dragTo(mDragPoint); });
        }
        if (!mDragTimer->isActive())
            mDragTimer->start();
    } else if (mDragTimer) {
        mDragTimer->stop();
    }
    // The cell under the pointer, the pointer kept inside the cells shown.
    std::int32_t col = 0, row = 0;
    cellAt(std::clamp(point.x(), linePx(false, 0), std::max(linePx(false, 0), viewWidth() - 1)),
           std::clamp(point.y(), linePx(true, 0), std::max(linePx(true, 0), viewHeight() - 1)), col, row);
    col = std::clamp(col, 1, std::max(1, maxCols));
    row = std::clamp(row, 1, std::max(1, maxRows));
    const SS_SELBLOCK block{std::min(mDragCol, col), std::min(mDragRow, row), std::max(mDragCol, col),
                            std::max(mDragRow, row)};
    // A drag begun with Ctrl under AllowMultiBlocks adds its block to those selected before;
    // it then keeps its one cell as a block too.
    const bool adding = mDragKeptBlocks >= 0;
    const int kept = adding ? std::min(mDragKeptBlocks, int(selection.size())) : 0;
    const bool single = block.col == block.col2 && block.row == block.row2 && !adding;
    const bool same = selection.size() == kept + 1 && selection[kept].col == block.col &&
                      selection[kept].row == block.row && selection[kept].col2 == block.col2 &&
                      selection[kept].row2 == block.row2;
    if (single ? selection.size() == kept : same)
        return;
    selection.resize(kept);
    if (!single)
        selection.append(block);
    mDragSelected = !single;
    update();
    send(SS_WM_COMMAND, std::uint64_t(55) << 16, 0);
}

void GridWindow::endDrag() {
    if (mDragTimer)
        mDragTimer->stop();
    const bool dragged = mDragCol > 0 && mDragSelected;
    mDragCol = mDragRow = 0;
    mDragKeptBlocks = -1;
    mDragSelected = false;
    if (dragged)
        send(SS_WM_COMMAND, std::uint64_t(54) << 16, 0);
}

} // namespace jex::vendor
