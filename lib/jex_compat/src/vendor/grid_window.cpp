// The grid window: its cells, its drawing, and Qt input turned into hooked messages.

#include "grid_window.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>

namespace jex::vendor {

namespace {

QSet<const void*>& liveWindows() {
    static QSet<const void*> windows;
    return windows;
}

std::int64_t pointParam(const QPoint& p) {
    return std::int64_t((std::uint32_t(std::uint16_t(p.y())) << 16) | std::uint16_t(p.x()));
}

} // namespace

GridWindow* gridOf(SS_HWND hwnd) {
    return liveWindows().contains(hwnd) ? static_cast<GridWindow*>(hwnd) : nullptr;
}

GridWindow::GridWindow(QWidget* parent) : QWidget(parent) {
    liveWindows().insert(this);
    resetSheet();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridWindow::resetSheet() {
    mCells.clear();
    maxCols = maxRows = 500;
    activeCol = activeRow = 1;
    unitType = 0;
    editMode = false;
    noteShape = 0;
    tipStatus = 0;
    tipDelay = 500;
    tipBack = 0xE1FFFF;
    tipFore = 0;
    std::fill(std::begin(shadow), std::end(shadow), SS_COLORREF(0));
    sheetFont = SS_FONT{};
    sheetFont.height = 12;
    rowHeights.clear();
    rowHeights.insert(-1, 20);
    options.clear();
    highlightStyle = appearanceStyle = backColorStyle = 0;
    update();
}

GridWindow::~GridWindow() {
    // The last message still reaches the hook, as a destroyed window's does.
    send(SS_WM_NCDESTROY, 0, 0);
    liveWindows().remove(this);
}

const GridWindow::Cell* GridWindow::findCell(std::int32_t col, std::int32_t row) const {
    const auto it = mCells.constFind(key(col, row));
    return it == mCells.constEnd() ? nullptr : &*it;
}

void GridWindow::dataExtent(std::int32_t& cols, std::int32_t& rows) const {
    cols = rows = 0;
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it)
        if (!it->text.isEmpty()) {
            cols = std::max(cols, std::int32_t(it.key() & 0xFFFFFFFFu));
            rows = std::max(rows, std::int32_t(it.key() >> 32));
        }
}

void GridWindow::setHook(SS_HOOKPROC before, SS_AFTERPROC after, void* data) {
    mBefore = before;
    mAfter = after;
    mHookData = data;
}

std::int64_t GridWindow::send(std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) {
    std::int64_t result = 0;
    if (mBefore && mBefore(mHookData, msg, wParam, lParam, &result))
        return result;
    result = handle(msg, wParam, lParam);
    if (mAfter)
        mAfter(mHookData, msg, wParam, lParam);
    return result;
}

void GridWindow::post(std::uint32_t msg, std::uint64_t wParam, const SS_NOTIFY& record) {
    QMetaObject::invokeMethod(
        this,
        [this, msg, wParam, record] {
            SS_NOTIFY copy = record;
            send(msg, wParam, std::int64_t(reinterpret_cast<std::intptr_t>(&copy)));
        },
        Qt::QueuedConnection);
}

std::int64_t GridWindow::handle(std::uint32_t msg, std::uint64_t, std::int64_t lParam) {
    std::int32_t col = 0, row = 0;
    const int x = std::uint16_t(lParam & 0xFFFF), y = std::uint16_t((lParam >> 16) & 0xFFFF);
    if (msg == SS_WM_LBUTTONDOWN) {
        mPressedHeaderCol = 0;
        if (cellAt(x, y, col, row) && col > 0 && row > 0)
            moveActive(col, row);
        else if (row == 0 && col > 0)
            mPressedHeaderCol = col;
    } else if (msg == SS_WM_LBUTTONUP) {
        // A header dragged onto another column's header moves the column when moves are allowed.
        const std::int32_t from = mPressedHeaderCol;
        mPressedHeaderCol = 0;
        if (from > 0 && options.value(kAllowColMove) && cellAt(x, y, col, row) && row == 0 && col > 0 && col != from) {
            SS_NOTIFY record{12, {from, 0, col}};
            send(SS_MSG_COLMOVE, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record)));
            moveColumn(from, col);
        }
    } else if (msg == SS_MSG_LEAVECELL) {
        const auto* record = reinterpret_cast<const SS_NOTIFY*>(static_cast<std::intptr_t>(lParam));
        if (!record || record->size < 16)
            return 0;
        activeCol = record->values[2];
        activeRow = record->values[3];
        update();
    }
    return 0;
}

void GridWindow::moveActive(std::int32_t col, std::int32_t row) {
    if (col == activeCol && row == activeRow)
        return;
    // The leave notification carries the move; a hook that withholds it keeps the active cell.
    SS_NOTIFY record{16, {activeCol, activeRow, col, row}};
    send(SS_MSG_LEAVECELL, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record)));
}

void GridWindow::moveColumn(std::int32_t from, std::int32_t to) {
    QHash<std::uint64_t, Cell> moved;
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it) {
        std::int32_t c = std::int32_t(it.key() & 0xFFFFFFFFu);
        const std::int32_t r = std::int32_t(it.key() >> 32);
        if (c == from)
            c = to;
        else if (from < to && c > from && c <= to)
            --c;
        else if (to < from && c >= to && c < from)
            ++c;
        moved.insert(key(c, r), *it);
    }
    mCells.swap(moved);
    update();
}

void GridWindow::shiftLines(bool rows, std::int32_t first, std::int32_t last, bool insert) {
    const std::int32_t count = last - first + 1, end = rows ? maxRows : maxCols;
    QHash<std::uint64_t, Cell> moved;
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it) {
        std::int32_t c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        std::int32_t& line = rows ? r : c;
        if (line >= first) {
            if (!insert && line <= last)
                continue;
            line += insert ? count : -count;
            if (line > end)
                continue;
        }
        moved.insert(key(c, r), *it);
    }
    mCells.swap(moved);
    update();
}

int GridWindow::rowHeightPx(std::int32_t row) const {
    return int(rowHeights.value(row, rowHeights.value(-1)));
}

SS_RECT GridWindow::cellRect(std::int32_t col, std::int32_t row) const {
    const int headerHeight = rowHeightPx(0);
    const int left = col == 0 ? 0 : kHeaderWidth + (col - 1) * kColWidth;
    const int right = col == 0 ? kHeaderWidth : left + kColWidth;
    int top = 0;
    if (row > 0) {
        top = headerHeight;
        const int standard = rowHeightPx(-1);
        if (rowHeights.size() == 1)
            top += (row - 1) * standard;
        else
            for (std::int32_t r = 1; r < row; ++r)
                top += rowHeightPx(r);
    }
    return {left, top, right, top + (row == 0 ? headerHeight : rowHeightPx(row))};
}

bool GridWindow::cellAt(int x, int y, std::int32_t& col, std::int32_t& row) const {
    if (x < 0 || y < 0)
        return false;
    col = x < kHeaderWidth ? 0 : 1 + (x - kHeaderWidth) / kColWidth;
    const int headerHeight = rowHeightPx(0);
    if (y < headerHeight) {
        row = 0;
    } else {
        row = 1;
        for (int top = headerHeight + rowHeightPx(1); top <= y && row < maxRows; top += rowHeightPx(row))
            ++row;
    }
    return col <= maxCols && row <= maxRows;
}

void GridWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QColor header(0xE0, 0xE0, 0xE0), line(0xC0, 0xC0, 0xC0);
    const int headerHeight = rowHeightPx(0);
    p.fillRect(QRect(0, 0, width(), headerHeight), header);
    p.fillRect(QRect(0, 0, kHeaderWidth, height()), header);
    p.setPen(line);
    const std::int32_t lastCol = std::min<std::int32_t>(maxCols, 1 + width() / kColWidth);
    for (std::int32_t c = 0; c <= lastCol; ++c) {
        const SS_RECT r = cellRect(c, 0);
        p.drawLine(r.right - 1, 0, r.right - 1, height());
    }
    for (std::int32_t row = 0, top = 0; row <= maxRows && top < height(); ++row) {
        top += rowHeightPx(row);
        p.drawLine(0, top - 1, width(), top - 1);
    }
    // The headers' labels: column letters and row numbers.
    p.setPen(Qt::black);
    for (std::int32_t c = 1; c <= lastCol; ++c) {
        const SS_RECT r = cellRect(c, 0);
        QString letters;
        for (std::int32_t n = c; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
        p.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::AlignCenter, letters);
    }
    for (std::int32_t row = 1; row <= maxRows; ++row) {
        const SS_RECT r = cellRect(0, row);
        if (r.top >= height())
            break;
        p.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::AlignCenter, QString::number(row));
    }
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it) {
        const std::int32_t col = std::int32_t(it.key() & 0xFFFFFFFFu), row = std::int32_t(it.key() >> 32);
        if (it->text.isEmpty() || col < 1 || row < 1 || col > lastCol)
            continue;
        const SS_RECT r = cellRect(col, row);
        if (r.top >= height())
            continue;
        p.drawText(QRect(r.left + 2, r.top, r.right - r.left - 4, r.bottom - r.top),
                   Qt::AlignVCenter | Qt::AlignLeft, it->text);
    }
    const SS_RECT a = cellRect(activeCol, activeRow);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRect(a.left + 1, a.top + 1, a.right - a.left - 2, a.bottom - a.top - 2));
}

// The buttons' messages: left, then right; wParam flags the left (1) or right (2) button down.
void GridWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send(SS_WM_LBUTTONDOWN, 1, pointParam(event->pos()));
    else if (event->button() == Qt::RightButton)
        send(SS_WM_RBUTTONDOWN, 2, pointParam(event->pos()));
}

void GridWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send(SS_WM_LBUTTONUP, 0, pointParam(event->pos()));
    else if (event->button() == Qt::RightButton)
        send(SS_WM_RBUTTONUP, 0, pointParam(event->pos()));
}

void GridWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send(SS_WM_LBUTTONDBLCLK, 1, pointParam(event->pos()));
    else if (event->button() == Qt::RightButton)
        send(SS_WM_RBUTTONDBLCLK, 2, pointParam(event->pos()));
}

} // namespace jex::vendor
