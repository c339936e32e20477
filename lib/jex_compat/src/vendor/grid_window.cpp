// The grid window: its cells, its drawing, and Qt input turned into hooked messages.

#include "grid_window.h"

#include "cell_values.h"
#include "formula_engine.h"
#include "text_alignment.h"

#include <jex_compat/vendor/cell_alignment.h>
#include <jex_ui_spread/extras/spread_number_placeholder.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QSet>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace jex::vendor {

namespace {

QSet<const void*>& liveWindows() {
    static QSet<const void*> windows;
    return windows;
}

std::int64_t pointParam(const QPoint& p) {
    return std::int64_t((std::uint32_t(std::uint16_t(p.y())) << 16) | std::uint16_t(p.x()));
}

// A setting kept by line, as a value per line or as a mark on the lines that have it.
template <typename V, typename F>
void remapLineKeys(QHash<std::int32_t, V>& byLine, F& to) {
    QHash<std::int32_t, V> moved;
    for (auto it = byLine.constBegin(); it != byLine.constEnd(); ++it)
        if (std::int32_t line = it.key(); to(line))
            moved.insert(line, *it);
    byLine.swap(moved);
}
template <typename F>
void remapLineKeys(QSet<std::int32_t>& marked, F& to) {
    QSet<std::int32_t> moved;
    for (std::int32_t line : std::as_const(marked))
        if (to(line))
            moved.insert(line);
    marked.swap(moved);
}

// The entries of lines first..first+count-1, keyed by their offset from first.
template <typename V>
QHash<std::int32_t, V> lineEntriesFrom(const QHash<std::int32_t, V>& byLine, std::int32_t first, std::int32_t count) {
    QHash<std::int32_t, V> part;
    for (std::int32_t k = 0; k < count; ++k)
        if (const auto it = byLine.constFind(first + k); it != byLine.constEnd())
            part.insert(k, *it);
    return part;
}
QSet<std::int32_t> lineEntriesFrom(const QSet<std::int32_t>& marked, std::int32_t first, std::int32_t count) {
    QSet<std::int32_t> part;
    for (std::int32_t k = 0; k < count; ++k)
        if (marked.contains(first + k))
            part.insert(k);
    return part;
}
template <typename V>
void putLineEntries(QHash<std::int32_t, V>& byLine, const QHash<std::int32_t, V>& part, std::int32_t at) {
    for (auto it = part.constBegin(); it != part.constEnd(); ++it)
        byLine.insert(at + it.key(), *it);
}
void putLineEntries(QSet<std::int32_t>& marked, const QSet<std::int32_t>& part, std::int32_t at) {
    for (std::int32_t k : part)
        marked.insert(at + k);
}

} // namespace

template <typename F>
void GridWindow::forLineSettings(bool rows, F&& f) {
    if (rows) {
        f(mRowLooks);
        f(rowHeights);
        f(hiddenRows);
        f(rowMerges);
        f(userResizeRows);
        f(rowData);
    } else {
        f(mColLooks);
        f(colWidths);
        f(hiddenCols);
        f(colMerges);
        f(userResizeCols);
        f(colData);
        f(colIds);
        f(sortIndicators);
    }
}

template <typename F>
void GridWindow::remapLines(bool rows, F&& to) {
    QHash<std::uint64_t, Cell> moved;
    for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it) {
        std::int32_t c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        if (to(rows ? r : c))
            moved.insert(key(c, r), *it);
    }
    mCells.swap(moved);
    mFormulaKeysStale = true;
    forLineSettings(rows, [&](auto& setting) { remapLineKeys(setting, to); });
}

GridWindow* gridOf(SS_HWND hwnd) {
    return liveWindows().contains(hwnd) ? static_cast<GridWindow*>(hwnd) : nullptr;
}

GridWindow::GridWindow(QWidget* parent) : QWidget(parent) {
    liveWindows().insert(this);
    for (int i = 0; i < 2; ++i) {
        const bool rows = i == 0;
        mBars[i] = new QScrollBar(rows ? Qt::Vertical : Qt::Horizontal, this);
        mBars[i]->hide();
        // The bars take no focus: keys stay with the sheet.
        mBars[i]->setFocusPolicy(Qt::NoFocus);
        connect(mBars[i], &QScrollBar::valueChanged, this, [this, rows](int value) {
            if (!mBarsUpdating)
                moveTopLeft(rows ? topCol : value, rows ? value : topRow);
        });
    }
    resetSheet();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pointer's moves ask for the cursor, pressed or not.
    setMouseTracking(true);
}

void GridWindow::resetSheet() {
    clearCells();
    std::fill(std::begin(oddEvenColors), std::end(oddEvenColors), kDefaultBack);
    oddEvenColors[1] = oddEvenColors[3] = kDefaultFore;
    maxCols = maxRows = 500;
    activeCol = activeRow = 1;
    unitType = 0;
    editMode = false;
    noteShape = 0;
    tipStatus = 0;
    tipDelay = 500;
    tipBack = 0xE1FFFF;
    tipFore = 0;
    // The headers' face, text, dark and light edges: the system's colours until set.
    shadow[0] = 0x8000000F;
    shadow[1] = 0x80000012;
    shadow[2] = 0x80000010;
    shadow[3] = 0x80000014;
    sheetFont = SS_FONT{};
    sheetFont.height = 12;
    rowHeights.clear();
    rowHeights.insert(-1, 20);
    colWidths.clear();
    colWidths.insert(-1, kColWidth);
    sortIndicators.clear();
    frozenCols = frozenRows = 0;
    appearance = 1;
    gridType = kGridHorizontal | kGridVertical | kGridSolid;
    colMerges.clear();
    rowMerges.clear();
    lockBack = kDefaultBack;
    lockFore = kDefaultFore;
    options.clear();
    options.insert(SS_BOOL_REDRAW, 1);
    options.insert(kColHeadersShow, 1);
    options.insert(kRowHeadersShow, 1);
    // The arrows leave a cell being edited, and Ctrl+C, Ctrl+X and Ctrl+V reach the clipboard.
    options.insert(kArrowsExitEditMode, 1);
    options.insert(kAutoClipboard, 1);
    // Formulas calculate as their cells change; both scroll bars show, reaching the sheet's
    // last line, which they stop at the window's edge.
    options.insert(SS_BOOL_AUTOCALC, 1);
    for (const std::int16_t option : {kHorizontalBar, kVerticalBar, kBarsToMax, kBarsMaxAlign})
        options.insert(option, 1);
    mMayHoldFormulas = false;
    highlightStyle = 1;
    appearanceStyle = backColorStyle = 0;
    operationMode = 0;
    topCol = topRow = 1;
    prevTopCol = prevTopRow = 1;
    useVisualStyles = scrollBarStyle = buttonDrawMode = 0;
    colHeaderDisplay = 2;
    rowHeaderDisplay = 1;
    startingCol = startingRow = 1;
    grayArea[0] = 0xC0C0C0;
    grayArea[1] = kDefaultFore;
    gridColor = 0xC0C0C0;
    std::fill(std::begin(scrollBarColors), std::end(scrollBarColors), kDefaultBack);
    std::fill(std::begin(selColors), std::end(selColors), kDefaultBack);
    scrollBarWidth = scrollBarHeight = 16;
    selBlockOptions = clipboardOptions = 15;
    editEnterAction = 0;
    twoDigitYearMax = 2059;
    userColAction = 0;
    userResize = 3;
    userResizeCols.clear();
    userResizeRows.clear();
    selStart = selEnd = 0;
    cursorValues.clear();
    cursorShapes.clear();
    hiddenRows.clear();
    hiddenCols.clear();
    editText.clear();
    spans.clear();
    selection.clear();
    mRowAnchor = 0;
    colData.clear();
    rowData.clear();
    colIds.clear();
    refStyle = 1;
    actionKeys[0] = {0, 0, 0x2E};
    actionKeys[1] = {0, 0, 0x71};
    actionKeys[2] = {0, 0, 0x73};
    updateScrollBars();
    update();
}

bool GridWindow::selected(std::int32_t col, std::int32_t row) const {
    for (const SS_SELBLOCK& b : selection)
        if ((b.col == -1 || (col >= std::min(b.col, b.col2) && col <= std::max(b.col, b.col2))) &&
            (b.row == -1 || (row >= std::min(b.row, b.row2) && row <= std::max(b.row, b.row2))))
            return true;
    return false;
}

bool GridWindow::rowSelected(std::int32_t row) const {
    for (const SS_SELBLOCK& b : selection)
        if (b.row == -1 || (row >= std::min(b.row, b.row2) && row <= std::max(b.row, b.row2)))
            return true;
    return false;
}

void GridWindow::unselectRow(std::int32_t row) {
    QVector<SS_SELBLOCK> kept;
    for (SS_SELBLOCK b : std::as_const(selection)) {
        if (b.row == -1) {
            b.row = 1;
            b.row2 = maxRows;
        }
        const std::int32_t top = std::min(b.row, b.row2), bottom = std::max(b.row, b.row2);
        if (row < top || row > bottom) {
            kept.append(b);
            continue;
        }
        if (top < row)
            kept.append(SS_SELBLOCK{b.col, top, b.col2, row - 1});
        if (row < bottom)
            kept.append(SS_SELBLOCK{b.col, row + 1, b.col2, bottom});
    }
    selection = kept;
}

void GridWindow::clickRow(std::int32_t row, bool ctrl, bool shift) {
    const bool several = operationMode == 4 || operationMode == 5;
    if (several && ctrl) {
        if (rowSelected(row))
            unselectRow(row);
        else
            selection.append(SS_SELBLOCK{-1, row, -1, row});
    } else if (several && shift && mRowAnchor > 0) {
        for (std::int32_t r = std::min(mRowAnchor, row); r <= std::max(mRowAnchor, row); ++r)
            if (!rowSelected(r))
                selection.append(SS_SELBLOCK{-1, r, -1, r});
    } else {
        selection = {SS_SELBLOCK{-1, row, -1, row}};
    }
    // Shift+click extends from the row clicked before, and so does the next one.
    if (!(several && shift && mRowAnchor > 0))
        mRowAnchor = row;
    update();
}

bool GridWindow::transfer(Transfer how, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                          std::int32_t colDest, std::int32_t rowDest) {
    // Whole rows (or columns) take their lines' own settings along.
    const bool wholeRows = col == -1 || col2 == -1, wholeCols = row == -1 || row2 == -1;
    if (col == -1 || col2 == -1) {
        col = colDest = 1;
        col2 = maxCols;
    }
    if (row == -1 || row2 == -1) {
        row = rowDest = 1;
        row2 = maxRows;
    }
    if (col < 1 || row < 1 || col2 < col || row2 < row || col2 > maxCols || row2 > maxRows || colDest < 1 ||
        rowDest < 1 || colDest + (col2 - col) > maxCols || rowDest + (row2 - row) > maxRows)
        return false;
    // The source block's cells first, so that an overlapping destination reads the old ones.
    mFormulaKeysStale = true;
    QHash<std::uint64_t, Cell> source, target;
    for (std::int32_t r = row; r <= row2; ++r)
        for (std::int32_t c = col; c <= col2; ++c) {
            if (const Cell* cell = findCell(c, r))
                source.insert(key(c - col, r - row), *cell);
            if (how == Transfer::Swap)
                if (const Cell* cell = findCell(colDest + c - col, rowDest + r - row))
                    target.insert(key(c - col, r - row), *cell);
        }
    for (std::int32_t r = row; r <= row2; ++r)
        for (std::int32_t c = col; c <= col2; ++c)
            if (how != Transfer::Copy)
                mCells.remove(key(c, r));
    for (std::int32_t r = 0; r <= row2 - row; ++r)
        for (std::int32_t c = 0; c <= col2 - col; ++c) {
            mCells.remove(key(colDest + c, rowDest + r));
            const auto it = source.constFind(key(c, r));
            if (it != source.constEnd())
                mCells.insert(key(colDest + c, rowDest + r), *it);
            const auto swapped = target.constFind(key(c, r));
            if (swapped != target.constEnd())
                mCells.insert(key(col + c, row + r), *swapped);
        }
    if (wholeRows != wholeCols)
        transferLineSettings(wholeRows, how, wholeRows ? row : col, wholeRows ? row2 : col2,
                             wholeRows ? rowDest : colDest);
    update();
    return true;
}

void GridWindow::transferLineSettings(bool rows, Transfer how, std::int32_t first, std::int32_t last,
                                      std::int32_t dest) {
    const std::int32_t count = last - first + 1;
    forLineSettings(rows, [&](auto& setting) {
        // Both ends read before either is written, so that overlapping lines read the old ones.
        const auto source = lineEntriesFrom(setting, first, count);
        const auto target =
            how == Transfer::Swap ? lineEntriesFrom(setting, dest, count) : std::decay_t<decltype(source)>();
        for (std::int32_t k = 0; k < count; ++k) {
            if (how != Transfer::Copy)
                setting.remove(first + k);
            setting.remove(dest + k);
        }
        putLineEntries(setting, source, dest);
        putLineEntries(setting, target, first);
    });
    if (how == Transfer::Swap)
        carrySpans(rows, {{first, count, dest}, {dest, count, first}}, false);
    else
        carrySpans(rows, {{first, count, dest}}, how == Transfer::Copy);
}

void GridWindow::carrySpans(bool rows, std::initializer_list<LineRun> runs, bool copy) {
    const auto lineOf = [rows](std::uint64_t k) {
        return rows ? std::int32_t(k >> 32) : std::int32_t(k & 0xFFFFFFFFu);
    };
    const auto within = [&](std::uint64_t k, const QPair<std::int32_t, std::int32_t>& size, std::int32_t at,
                            std::int32_t count) {
        const std::int32_t line = lineOf(k), extent = rows ? size.second : size.first;
        return line >= at && line + extent - 1 < at + count;
    };
    const auto shiftedKey = [&](std::uint64_t k, std::int32_t by) {
        const auto c = std::int32_t(k & 0xFFFFFFFFu), r = std::int32_t(k >> 32);
        return rows ? key(c, r + by) : key(c + by, r);
    };
    QHash<std::uint64_t, QPair<std::int32_t, std::int32_t>> brought, kept;
    for (auto it = spans.constBegin(); it != spans.constEnd(); ++it) {
        bool carried = false, landedOn = false;
        for (const LineRun& run : runs) {
            if (within(it.key(), *it, run.from, run.count)) {
                brought.insert(shiftedKey(it.key(), run.to - run.from), *it);
                carried = true;
            }
            landedOn = landedOn || within(it.key(), *it, run.to, run.count);
        }
        if ((carried && !copy) || landedOn)
            continue;
        kept.insert(it.key(), *it);
    }
    const auto overlaps = [](std::uint64_t a, const QPair<std::int32_t, std::int32_t>& as, std::uint64_t b,
                             const QPair<std::int32_t, std::int32_t>& bs) {
        const auto ac = std::int32_t(a & 0xFFFFFFFFu), ar = std::int32_t(a >> 32);
        const auto bc = std::int32_t(b & 0xFFFFFFFFu), br = std::int32_t(b >> 32);
        return ac < bc + bs.first && bc < ac + as.first && ar < br + bs.second && br < ar + as.second;
    };
    for (auto it = kept.begin(); it != kept.end();) {
        bool crossed = false;
        for (auto b = brought.constBegin(); b != brought.constEnd() && !crossed; ++b)
            crossed = overlaps(it.key(), *it, b.key(), *b);
        it = crossed ? kept.erase(it) : std::next(it);
    }
    for (auto b = brought.constBegin(); b != brought.constEnd(); ++b)
        kept.insert(b.key(), *b);
    spans.swap(kept);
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

void GridWindow::Look::fillFrom(const Look& other) {
    if (back == kDefaultBack)
        back = other.back;
    if (fore == kDefaultFore)
        fore = other.fore;
    for (int side = 0; side < 4; ++side)
        if (borderStyles[side] == 0) {
            borderStyles[side] = other.borderStyles[side];
            borderColors[side] = other.borderColors[side];
        }
    if (!ownFont && other.ownFont) {
        ownFont = true;
        font = other.font;
    }
    if (!ownType && other.ownType) {
        ownType = true;
        type = other.type;
    }
}

GridWindow::Look GridWindow::lookOf(std::int32_t col, std::int32_t row) const {
    Look look;
    if (col != -1 && row != -1)
        if (const Cell* c = findCell(col, row))
            look = *c;
    // The headers keep only their own looks.
    if (col == 0 || row == 0)
        return look;
    if (col >= 1)
        if (const auto it = mColLooks.constFind(col); it != mColLooks.constEnd())
            look.fillFrom(*it);
    if (row >= 1)
        if (const auto it = mRowLooks.constFind(row); it != mRowLooks.constEnd())
            look.fillFrom(*it);
    look.fillFrom(mSheetLook);
    return look;
}

const SS_CELLTYPE& GridWindow::typeOf(std::int32_t col, std::int32_t row, const Cell* cell) const {
    // The order of lookOf: the cell's own, its column's, its row's, the sheet's.
    if (cell && cell->ownType)
        return cell->type;
    if (const auto it = mColLooks.constFind(col); it != mColLooks.constEnd() && it->ownType)
        return it->type;
    if (const auto it = mRowLooks.constFind(row); it != mRowLooks.constEnd() && it->ownType)
        return it->type;
    if (mSheetLook.ownType)
        return mSheetLook.type;
    static const SS_CELLTYPE plain = defaultType();
    return plain;
}

SS_FONT GridWindow::fontOf(std::int32_t col, std::int32_t row) const {
    const Look look = lookOf(col, row);
    return look.ownFont ? look.font : sheetFont;
}

void GridWindow::dropCellFonts() {
    for (Cell& c : mCells)
        c.ownFont = false;
    for (Look& l : mRowLooks)
        l.ownFont = false;
    for (Look& l : mColLooks)
        l.ownFont = false;
    mSheetLook.ownFont = false;
}

void GridWindow::clearCells() {
    mCells.clear();
    mMayHoldFormulas = false;
    mFormulaKeys.clear();
    mFormulaKeysStale = false;
    mRowLooks.clear();
    mColLooks.clear();
    mSheetLook = Look();
}

const std::vector<std::uint64_t>& GridWindow::formulaKeys() {
    bool kept = !mFormulaKeysStale;
    for (std::size_t i = 0; kept && i < mFormulaKeys.size(); ++i) {
        const auto it = mCells.constFind(mFormulaKeys[i]);
        kept = it != mCells.constEnd() && !it->formula.isEmpty();
    }
    if (!kept) {
        mFormulaKeys.clear();
        for (auto it = mCells.constBegin(); it != mCells.constEnd(); ++it)
            if (!it->formula.isEmpty())
                mFormulaKeys.push_back(it.key());
        mFormulaKeysStale = false;
    }
    return mFormulaKeys;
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

std::int64_t GridWindow::handle(std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) {
    std::int32_t col = 0, row = 0;
    const int x = std::uint16_t(lParam & 0xFFFF), y = std::uint16_t((lParam >> 16) & 0xFFFF);
    // The second press of a double click is a press too.
    if (msg == SS_WM_LBUTTONDOWN || msg == SS_WM_LBUTTONDBLCLK) {
        mPressedHeaderCol = 0;
        // A press on a header's edge drags it.
        if (startResize(QPoint(x, y)))
            return 0;
        if (cellAt(x, y, col, row) && col >= 0 && row > 0 && selectsRows()) {
            // The row modes select the row clicked, on a cell or on its header; no block is
            // dragged out.
            if (col > 0)
                moveActiveOnto(col, row);
            clickRow(row, wParam & 8, wParam & 4);
            if (col > 0 && activeCol == col && activeRow == row)
                actOnCell(col, row, true, false);
        } else if (cellAt(x, y, col, row) && col > 0 && row > 0) {
            moveActiveOnto(col, row);
            // A drag from here selects a block; a check box, button or combo box acts.
            mDragCol = activeCol;
            mDragRow = activeRow;
            mDragSelected = false;
            mDragPoint = QPoint(x, y);
            // With Ctrl (the message's flag 8) and AllowMultiBlocks the blocks stay and the cell
            // is one more.
            mDragKeptBlocks = (wParam & 8) && options.value(kAllowMultiBlocks) ? int(selection.size()) : -1;
            if (mDragKeptBlocks >= 0) {
                dragTo(QPoint(x, y));
            } else if (!selection.isEmpty()) {
                // Any other press leaves the active cell alone selected.
                selection.clear();
                update();
            }
            if (activeCol == col && activeRow == row)
                actOnCell(col, row, true, false);
        } else if (row == 0 && col > 0) {
            mPressedHeaderCol = col;
        }
        if (msg == SS_WM_LBUTTONDBLCLK && row > 0 && col > 0 && activeCol == col && activeRow == row &&
            typedCell(col, row)) {
            // A double click on a cell edits it, from the text it shows.
            const Cell* c = findCell(col, row);
            startEdit(c ? shownText(lookOf(col, row).type, c->text, c->comboSel) : QString(), kEditByMouse);
        }
        // A double click on a column header sizes it to its text when clicks size.
        if (msg == SS_WM_LBUTTONDBLCLK && userColAction == 3 && row == 0 && col > 0 && col <= maxCols)
            autoSizeColumn(col);
    } else if (msg == SS_WM_LBUTTONUP) {
        if (mResize.line != 0) {
            endResize();
            return 0;
        }
        if (mPressedCol > 0)
            actOnCell(mPressedCol, mPressedRow, false, false);
        // A header dragged onto another column's header moves the column when moves are allowed;
        // released where it was pressed, it sorts the rows by its column when clicks sort.
        const std::int32_t from = mPressedHeaderCol;
        mPressedHeaderCol = 0;
        const bool onHeader = from > 0 && cellAt(x, y, col, row) && row == 0 && col > 0;
        if (onHeader && options.value(kAllowColMove) && col != from) {
            SS_NOTIFY record{12, {from, 0, col}};
            send(SS_MSG_COLMOVE, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record)));
            moveColumn(from, col);
        } else if (onHeader && col == from && (userColAction == 1 || userColAction == 2)) {
            userSort(col);
        }
    } else if (msg == SS_WM_KEYDOWN) {
        const bool ctrl = mKeyModifiers & Qt::ControlModifier, shift = mKeyModifiers & Qt::ShiftModifier;
        // The clipboard's keys: Ctrl+C or Ctrl+Insert copy the selection, Ctrl+X or Shift+Delete
        // cut it and Ctrl+V or Shift+Insert paste at the active cell, where the user edits.
        if (options.value(kAutoClipboard) && !editMode) {
            if (ctrl && (wParam == 0x43 || wParam == 0x2D))
                return SSClipboardCopy(this);
            if (userEdits() && ((ctrl && wParam == 0x58) || (shift && wParam == 0x2E)))
                return clipboardCut(true);
            if (userEdits() && ((ctrl && wParam == 0x56) || (shift && wParam == 0x2D)))
                return clipboardPaste(true);
        }
        switch (wParam) {
        case 0x25: case 0x26: case 0x27: case 0x28: case 0x09: {
            // Arrows and Tab end editing and move one cell; without ArrowsExitEditMode the
            // arrows keep to the cell being edited.
            if (editMode && wParam != 0x09 && !options.value(kArrowsExitEditMode))
                break;
            endEdit(true);
            const std::int32_t dc = wParam == 0x25 ? -1 : wParam == 0x27 || wParam == 0x09 ? 1 : 0;
            step(dc, wParam == 0x26 ? -1 : wParam == 0x28 ? 1 : 0);
            break;
        }
        case 0x21:
        case 0x22:
            endEdit(true);
            pageStep(wParam == 0x22);
            break;
        case 0x23:
        case 0x24:
            // Home and End go along the row, with Ctrl to the sheet's first cell and its data's last.
            if (editMode)
                break;
            homeOrEnd(wParam == 0x23, ctrl);
            break;
        case 0x20:
            if (!editMode && !typedCell(activeCol, activeRow))
                actOnCell(activeCol, activeRow, true, true);
            break;
        case 0x0D:
            // Enter ends editing and moves on as EditEnterAction says.
            if (editMode) {
                endEdit(true);
                enterMove();
            }
            break;
        case 0x1B:
            endEdit(false);
            break;
        case 0x71: {
            const Cell* c = findCell(activeCol, activeRow);
            startEdit(c ? shownText(lookOf(activeCol, activeRow).type, c->text, c->comboSel) : QString());
            break;
        }
        case 0x73:
            // F4 opens a combo box's list.
            if (!editMode && lookOf(activeCol, activeRow).type.type == SS_TYPE_COMBOBOX)
                openComboList(activeCol, activeRow);
            break;
        case 0x08:
            if (editMode) {
                const int n = editText.size();
                if (selEnd > selStart) {
                    // The selected text goes.
                    editText.remove(selStart, selEnd - selStart);
                } else {
                    // A character outside the BMP goes whole.
                    editText.chop(n >= 2 && editText.at(n - 1).isLowSurrogate() && editText.at(n - 2).isHighSurrogate() ? 2 : 1);
                }
                selStart = selEnd = std::int32_t(editText.size());
                if (n > 0)
                    notify(SS_MSG_EDITCHANGE, {activeCol, activeRow});
                update();
            }
            break;
        default:
            break;
        }
    } else if (msg == SS_WM_CHAR) {
        const auto ch = char16_t(wParam);
        // Only cells whose text is typed take characters, and only those their kind can hold.
        if (ch >= 0x20 && ch != 0x7F && typedCell(activeCol, activeRow)) {
            const SS_CELLTYPE type = lookOf(activeCol, activeRow).type;
            if (kindTakesCharacter(type, QChar(ch))) {
                // Typing into a cell not being edited replaces its text.
                startEdit(QString());
                if (editMode) {
                    // What is typed takes the place of the selected text.
                    if (selEnd > selStart)
                        editText.remove(selStart, selEnd - selStart);
                    editText += QChar(ch);
                    selStart = selEnd = std::int32_t(editText.size());
                    // The text changes once a character is whole: a high surrogate waits for
                    // its pair.
                    if (!QChar::isHighSurrogate(ch))
                        notify(SS_MSG_EDITCHANGE, {activeCol, activeRow});
                    update();
                }
            }
        }
    } else if (msg == SS_WM_PAINT) {
        if (!mPaintValidated)
            paintSheet();
    } else if (msg == SS_WM_NCHITTEST) {
        // The point in screen coordinates: 1 inside the window, 0 outside.
        const QPoint global(std::int16_t(lParam & 0xFFFF), std::int16_t((lParam >> 16) & 0xFFFF));
        return rect().contains(mapFromGlobal(global)) ? 1 : 0;
    } else if (msg == SS_WM_SETCURSOR) {
        if ((lParam & 0xFFFF) == 1)
            setCursor(cursorOf(cursorKindAt(mapFromGlobal(QCursor::pos()))));
        return 1;
    } else if (msg == SS_MSG_LEAVECELL) {
        const auto* record = reinterpret_cast<const SS_NOTIFY*>(static_cast<std::intptr_t>(lParam));
        if (!record || record->size < 16)
            return 0;
        const std::int32_t leftRow = activeRow;
        activeCol = record->values[2];
        activeRow = record->values[3];
        if (activeRow != leftRow)
            reportRowMove(leftRow, activeRow);
        // In the Row and Single modes the active row is the selected one, wherever the keys,
        // a click or a script move it.
        if (activeRow != leftRow && (operationMode == 2 || operationMode == 3) && activeRow > 0) {
            selection = {SS_SELBLOCK{-1, activeRow, -1, activeRow}};
            mRowAnchor = activeRow;
        }
        // The view follows the active cell.
        ensureShown(activeCol, activeRow);
        // With EditModePermanent the cell moved to is edited at once.
        if (options.value(kEditModePermanent) && typedCell(activeCol, activeRow)) {
            const Cell* c = findCell(activeCol, activeRow);
            startEdit(c ? shownText(lookOf(activeCol, activeRow).type, c->text, c->comboSel) : QString());
        }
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
    remapLines(false, [&](std::int32_t& c) {
        if (c == from)
            c = to;
        else if (from < to && c > from && c <= to)
            --c;
        else if (to < from && c >= to && c < from)
            ++c;
        return true;
    });
    // The moved column and the ones closing up are runs of lines taking their spans along.
    if (from < to)
        carrySpans(false, {{from, 1, to}, {from + 1, to - from, from}}, false);
    else
        carrySpans(false, {{from, 1, to}, {to, from - to, to + 1}}, false);
    update();
}

void GridWindow::shiftLines(bool rows, std::int32_t first, std::int32_t last, bool insert) {
    const std::int32_t count = last - first + 1, end = rows ? maxRows : maxCols;
    // Where a line goes; false for one removed or moved past the end.
    remapLines(rows, [&](std::int32_t& line) {
        if (line < first)
            return true;
        if (!insert && line <= last)
            return false;
        line += insert ? count : -count;
        return line <= end;
    });
    QHash<std::uint64_t, QPair<std::int32_t, std::int32_t>> kept;
    for (auto it = spans.constBegin(); it != spans.constEnd(); ++it) {
        auto c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        QPair<std::int32_t, std::int32_t> size = *it;
        std::int32_t& start = rows ? r : c;
        std::int32_t& extent = rows ? size.second : size.first;
        const std::int32_t stop = start + extent - 1;
        if (insert && start >= first)
            start += count;
        else if (insert && stop >= first)
            extent += count;
        else if (!insert && start >= first && start <= last)
            continue;
        else if (!insert && start > last)
            start -= count;
        else if (!insert && stop >= first)
            extent -= std::min(stop, last) - first + 1;
        // What an insertion pushes past the sheet's end is gone.
        if (start > end)
            continue;
        extent = std::min(extent, end - start + 1);
        kept.insert(key(c, r), size);
    }
    spans.swap(kept);
    // The active cell goes with its line; one on a deleted line takes the line that came after
    // the deleted ones, and one pushed past the end the last line.
    std::int32_t& active = rows ? activeRow : activeCol;
    if (active >= first)
        active = insert ? std::min(active + count, end) : active > last ? active - count : first;
    // A selected block keeps its remaining lines and grows by those inserted inside it.
    QVector<SS_SELBLOCK> still;
    for (SS_SELBLOCK b : std::as_const(selection)) {
        std::int32_t& from = rows ? b.row : b.col;
        std::int32_t& to = rows ? b.row2 : b.col2;
        if (from != -1 && to != -1) {
            const bool reversed = to < from;
            std::int32_t lo = std::min(from, to), hi = std::max(from, to);
            if (insert) {
                lo += lo >= first ? count : 0;
                hi = std::min(hi + (hi >= first ? count : 0), end);
            } else {
                lo = lo < first ? lo : lo > last ? lo - count : first;
                hi = hi < first ? hi : hi > last ? hi - count : first - 1;
            }
            if (lo > hi)
                continue;
            from = reversed ? hi : lo;
            to = reversed ? lo : hi;
        }
        still.append(b);
    }
    selection.swap(still);
    update();
}

int GridWindow::rowHeightPx(std::int32_t row) const {
    return hiddenRows.contains(row) ? 0 : int(rowHeights.value(row, rowHeights.value(-1)));
}

int GridWindow::linePx(bool rows, std::int32_t line) const {
    // The header row and column take no room while they do not show.
    if (line == 0 && !options.value(rows ? kColHeadersShow : kRowHeadersShow))
        return 0;
    if (rows)
        return rowHeightPx(line);
    return hiddenCols.contains(line) ? 0 : colWidthPx(line);
}

int GridWindow::linesPx(bool rows, std::int32_t first, std::int32_t last) const {
    if (last < first)
        return 0;
    // Lines all of the default size add up at once.
    if (rows ? rowHeights.size() == 1 && hiddenRows.isEmpty() : colWidths.size() == 1 && hiddenCols.isEmpty())
        return (last - first + 1) * linePx(rows, -1);
    int size = 0;
    for (std::int32_t line = first; line <= last; ++line)
        size += linePx(rows, line);
    return size;
}

int GridWindow::lineStart(bool rows, std::int32_t line) const {
    if (line <= 0)
        return 0;
    const std::int32_t frozen = rows ? frozenRows : frozenCols, top = rows ? topRow : topCol;
    const int header = linePx(rows, 0);
    if (line <= frozen)
        return header + linesPx(rows, 1, line - 1);
    const int scrolled = header + linesPx(rows, 1, frozen);
    return line >= top ? scrolled + linesPx(rows, top, line - 1) : scrolled - linesPx(rows, line, top - 1);
}

bool GridWindow::lineAt(bool rows, int pos, std::int32_t& line) const {
    const std::int32_t last = rows ? maxRows : maxCols;
    int end = linePx(rows, 0);
    line = 0;
    if (pos < end)
        return pos >= 0;
    // A hidden line takes no pixels, so no position falls on it.
    for (line = 1; line <= std::min(rows ? frozenRows : frozenCols, last); ++line)
        if (pos < (end += linePx(rows, line)))
            return true;
    for (line = rows ? topRow : topCol; line <= last; ++line)
        if (pos < (end += linePx(rows, line)))
            return true;
    return false;
}

SS_RECT GridWindow::cellRect(std::int32_t col, std::int32_t row) const {
    const int left = lineStart(false, col), top = lineStart(true, row);
    return {left, top, left + linePx(false, std::max(col, 0)), top + linePx(true, std::max(row, 0))};
}

SS_RECT GridWindow::blockRect(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) const {
    const SS_RECT first = cellRect(col, row), last = cellRect(col2, row2);
    return {first.left, first.top, last.right, last.bottom};
}

bool GridWindow::cellAt(int x, int y, std::int32_t& col, std::int32_t& row) const {
    // Both lines are found, so that a point past the sheet still names its header line.
    const bool inCols = lineAt(false, x, col), inRows = lineAt(true, y, row);
    return inCols && inRows;
}

bool GridWindow::spanAt(std::int32_t col, std::int32_t row, std::int32_t& anchorCol, std::int32_t& anchorRow,
                        std::int32_t& cols, std::int32_t& rows) const {
    for (auto it = spans.constBegin(); it != spans.constEnd(); ++it) {
        const auto c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        if (col >= c && col < c + it->first && row >= r && row < r + it->second) {
            anchorCol = c;
            anchorRow = r;
            cols = it->first;
            rows = it->second;
            return true;
        }
    }
    return false;
}

void GridWindow::paintEvent(QPaintEvent*) {
    // The paint passes the hook, whose default handling may validate it without painting.
    mPaintValidated = false;
    send(SS_WM_PAINT, 0, 0);
}

void GridWindow::paintSheet() {
    updateScrollBars();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The cells' part of the window, the scroll bars beside it; their corner is the gray area.
    const int shownWidth = viewWidth(), shownHeight = viewHeight();
    if (shownWidth < width() && shownHeight < height())
        p.fillRect(QRect(shownWidth, shownHeight, width() - shownWidth, height() - shownHeight), colorOf(grayArea[0], QColor(0xC0, 0xC0, 0xC0)));
    p.setClipRect(QRect(0, 0, shownWidth, shownHeight));
    const QColor header = colorOf(shadow[0], QColor(0xE0, 0xE0, 0xE0));
    // The grid lines' colour, a value naming no RGB colour the standard gray.
    const QColor line = colorOf(gridColor, QColor(0xC0, 0xC0, 0xC0));
    const int headerWidth = linePx(false, 0), headerHeight = linePx(true, 0);
    p.fillRect(QRect(0, 0, shownWidth, headerHeight), header);
    p.fillRect(QRect(0, 0, headerWidth, shownHeight), header);
    // The lines on the window: the frozen ones, then the scrolling ones from the top-left cell.
    QVector<std::int32_t> cols, rows;
    for (std::int32_t c = 1; c <= std::min(frozenCols, maxCols); ++c)
        cols.append(c);
    for (std::int32_t c = topCol, x = lineStart(false, c); c <= maxCols && x < shownWidth; x += linePx(false, c++))
        cols.append(c);
    for (std::int32_t r = 1; r <= std::min(frozenRows, maxRows); ++r)
        rows.append(r);
    for (std::int32_t r = topRow, y = lineStart(true, r); r <= maxRows && y < shownHeight; y += linePx(true, r++))
        rows.append(r);
    // The spans reaching into the window; their cells are drawn once, as the span.
    mShownSpans.clear();
    for (auto it = spans.constBegin(); it != spans.constEnd(); ++it) {
        const auto c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        const ShownSpan span{c, r, c + it->first - 1, r + it->second - 1};
        const SS_RECT area = blockRect(span.col, span.row, span.col2, span.row2);
        if (area.right > headerWidth && area.bottom > headerHeight && area.left < shownWidth && area.top < shownHeight)
            mShownSpans.push_back(span);
    }
    addShownMerges(cols, rows);
    const auto inShownSpan = [this](std::int32_t col, std::int32_t row) {
        for (const ShownSpan& s : mShownSpans)
            if (col >= s.col && col <= s.col2 && row >= s.row && row <= s.row2)
                return true;
        return false;
    };
    // Each shown cell's look, resolved once for its background and its content.
    mShownLooks.clear();
    for (const std::int32_t row : rows)
        for (const std::int32_t col : cols)
            mShownLooks.push_back(lookOf(col, row));
    const auto shownLook = [&](int rowIndex, int colIndex) -> const Look& {
        return mShownLooks[std::size_t(rowIndex) * std::size_t(cols.size()) + std::size_t(colIndex)];
    };
    // The cells' backgrounds under the grid lines, which stay drawn over them.
    for (int ri = 0; ri < rows.size(); ++ri)
        for (int ci = 0; ci < cols.size(); ++ci)
            if (const SS_COLORREF back = cellColor(shownLook(ri, ci), cols[ci], rows[ri], 0);
                back <= 0xFFFFFF && !inShownSpan(cols[ci], rows[ri])) {
                const SS_RECT r = cellRect(cols[ci], rows[ri]);
                p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), colorOf(back, Qt::white));
            }
    // The headers' edges, in their dark colour, then the cells' grid lines as the grid type
    // says: horizontal, vertical, solid or dotted.
    const QColor headerEdge = colorOf(shadow[2], line);
    p.setPen(headerEdge);
    if (headerWidth > 0)
        p.drawLine(headerWidth - 1, 0, headerWidth - 1, shownHeight);
    if (headerHeight > 0)
        p.drawLine(0, headerHeight - 1, shownWidth, headerHeight - 1);
    for (const std::int32_t c : cols) {
        const SS_RECT r = cellRect(c, 0);
        p.drawLine(r.right - 1, 0, r.right - 1, headerHeight - 1);
    }
    for (const std::int32_t row : rows) {
        const SS_RECT r = cellRect(0, row);
        p.drawLine(0, r.bottom - 1, headerWidth - 1, r.bottom - 1);
    }
    p.setPen(QPen(line, 1, gridType & kGridSolid ? Qt::SolidLine : Qt::DotLine));
    if (gridType & kGridVertical)
        for (const std::int32_t c : cols) {
            const SS_RECT r = cellRect(c, 0);
            p.drawLine(r.right - 1, headerHeight, r.right - 1, shownHeight);
        }
    if (gridType & kGridHorizontal)
        for (const std::int32_t row : rows) {
            const SS_RECT r = cellRect(0, row);
            p.drawLine(headerWidth, r.bottom - 1, shownWidth, r.bottom - 1);
        }
    // A span scrolled partly out of view stays off the headers and the frozen lines.
    const auto clipSpan = [&](const ShownSpan& s) {
        const int left = s.col > frozenCols ? headerWidth + linesPx(false, 1, frozenCols) : headerWidth;
        const int top = s.row > frozenRows ? headerHeight + linesPx(true, 1, frozenRows) : headerHeight;
        p.setClipRect(QRect(left, top, shownWidth - left, shownHeight - top));
    };
    // A span's background covers the grid lines inside it and keeps those on its right and
    // bottom edges.
    for (const ShownSpan& s : mShownSpans) {
        clipSpan(s);
        const SS_RECT r = blockRect(s.col, s.row, s.col2, s.row2);
        const SS_COLORREF back = cellColor(lookOf(s.col, s.row), s.col, s.row, 0);
        p.fillRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1), colorOf(back, Qt::white));
    }
    p.setClipRect(QRect(0, 0, shownWidth, shownHeight));
    // The selected blocks, tinted.
    for (const SS_SELBLOCK& b : selection) {
        const SS_RECT r = blockRect(b.col == -1 ? 1 : std::min(b.col, b.col2), b.row == -1 ? 1 : std::min(b.row, b.row2),
                                    b.col == -1 ? maxCols : std::max(b.col, b.col2), b.row == -1 ? maxRows : std::max(b.row, b.row2));
        p.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 2, r.bottom - 2)),
                   colorOf(selColors[0], QColor(0xCC, 0xDD, 0xFF)));
    }
    // The headers' labels: column letters and row numbers.
    p.setPen(colorOf(shadow[1], Qt::black));
    for (const std::int32_t c : cols) {
        const SS_RECT r = cellRect(c, 0);
        p.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::AlignCenter, headerText(true, c));
        // The arrow of a sorted column, when clicks sort with an indicator: up ascending, down
        // descending, at the header's right end.
        const std::int16_t sorted = sortIndicators.value(c, 0);
        if (userColAction == 1 && (sorted == 1 || sorted == 2) && r.right - r.left > 16) {
            const int mid = (r.top + r.bottom) / 2, right = r.right - 6;
            const QPoint up[] = {{right - 8, mid + 3}, {right, mid + 3}, {right - 4, mid - 3}};
            const QPoint down[] = {{right - 8, mid - 3}, {right, mid - 3}, {right - 4, mid + 3}};
            p.setBrush(colorOf(shadow[1], Qt::black));
            p.drawPolygon(sorted == 1 ? up : down, 3);
            p.setBrush(Qt::NoBrush);
        }
    }
    for (const std::int32_t row : rows) {
        const SS_RECT r = cellRect(0, row);
        p.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::AlignCenter, headerText(false, row));
    }
    // Each shown cell's text and borders, then each span's across its whole rectangle.
    for (int ri = 0; ri < rows.size(); ++ri)
        for (int ci = 0; ci < cols.size(); ++ci)
            if (!inShownSpan(cols[ci], rows[ri]))
                paintContent(p, cols[ci], rows[ri], cellRect(cols[ci], rows[ri]), shownLook(ri, ci));
    for (const ShownSpan& s : mShownSpans) {
        clipSpan(s);
        // The anchor's look, its right and bottom sides those of the span's last column and row
        // when it has none there: an outline set on the span's block lies on those cells.
        Look look = lookOf(s.col, s.row);
        for (const auto& [side, edge] : {std::pair{2, lookOf(s.col2, s.row)}, std::pair{3, lookOf(s.col, s.row2)}})
            if (LookCache::borderWidth(look.borderStyles[side]) == 0) {
                look.borderStyles[side] = edge.borderStyles[side];
                look.borderColors[side] = edge.borderColors[side];
            }
        paintContent(p, s.col, s.row, blockRect(s.col, s.row, s.col2, s.row2), look);
    }
    p.setClipRect(QRect(0, 0, shownWidth, shownHeight));
    // Past the sheet's last column and row, where the window shows more than the sheet, lies
    // the gray area, headers and all.
    const QColor gray = colorOf(grayArea[0], QColor(0xC0, 0xC0, 0xC0));
    const int sheetRight = cols.isEmpty() ? headerWidth : cols.last() == maxCols ? cellRect(maxCols, 0).right : shownWidth;
    const int sheetBottom = rows.isEmpty() ? headerHeight : rows.last() == maxRows ? cellRect(0, maxRows).bottom : shownHeight;
    if (sheetRight < shownWidth)
        p.fillRect(QRect(sheetRight, 0, shownWidth - sheetRight, shownHeight), gray);
    if (sheetBottom < shownHeight)
        p.fillRect(QRect(0, sheetBottom, sheetRight, shownHeight - sheetBottom), gray);
    // The active cell's frame, around its span when it lies in one.
    std::int32_t anchorCol = 0, anchorRow = 0, spanCols = 1, spanRows = 1;
    const SS_RECT a = spanAt(activeCol, activeRow, anchorCol, anchorRow, spanCols, spanRows)
                          ? blockRect(anchorCol, anchorRow, anchorCol + spanCols - 1, anchorRow + spanRows - 1)
                          : cellRect(activeCol, activeRow);
    if (highlightStyle == 0)
        return;
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRect(a.left + 1, a.top + 1, a.right - a.left - 2, a.bottom - a.top - 2));
}

void GridWindow::paintContent(QPainter& p, std::int32_t col, std::int32_t row, const SS_RECT& r, const Look& look) {
    if (r.bottom <= r.top || r.right <= r.left)
        return;
    const Cell* c = findCell(col, row);
    const bool edited = editMode && col == activeCol && row == activeRow;
    const SS_CELLTYPE& type = look.type;
    const std::int32_t style = type.style;
    const bool statics = type.type == SS_TYPE_STATICTEXT_CODE;
    // A static text raised or sunken like a header, in the headers' edge colours.
    if (statics && (style & (kStaticShadow | kStaticShadowIn))) {
        const bool raised = style & kStaticShadow;
        const QColor light = colorOf(shadow[3], Qt::white), dark = colorOf(shadow[2], Qt::darkGray);
        p.setPen(raised ? light : dark);
        p.drawLine(r.left, r.top, r.right - 2, r.top);
        p.drawLine(r.left, r.top, r.left, r.bottom - 2);
        p.setPen(raised ? dark : light);
        p.drawLine(r.left, r.bottom - 2, r.right - 2, r.bottom - 2);
        p.drawLine(r.right - 2, r.top, r.right - 2, r.bottom - 2);
    }
    if (edited || !paintKind(p, col, row, r, look)) {
        QString text = edited ? editText : c ? shownText(type, c->text, c->comboSel) : QString();
        // A password shows masked, also while it is typed.
        if (passwordCell(type))
            text = passwordMask(text);
        if (!text.isEmpty()) {
            p.setFont(mLooks.font(look.ownFont ? look.font : sheetFont));
            // Negative numbers of a kind that shows them red, unless the cell has a colour.
            const SS_COLORREF fore = !edited && c && look.fore == kDefaultFore && shownRed(type, c->text)
                                         ? SS_COLORREF(0x0000FF)
                                         : cellColor(look, col, row, 1);
            p.setPen(mLooks.pen(fore, 0));
            // Clear of the grid lines on the right and bottom edges, two pixels in from the sides.
            QRect area(r.left + 2, r.top + 1, r.right - r.left - 4, r.bottom - r.top - 2);
            const bool wrapped = (statics && (style & kStaticWordWrap)) ||
                                 (type.type == SS_TYPE_EDIT_CODE && (style & kEditMultiLine));
            int flags = int(textAlignment(type)) | (wrapped ? Qt::TextWordWrap : 0);
            if (statics && (style & kStaticPrefix))
                flags |= Qt::TextShowMnemonic;
            // Turned as its orientation says: down, up or upside down, or its characters
            // stacked one a line.
            const int orient = (style >> 24) & 0x0F;
            p.save();
            if (orient == 2 || orient == 3 || orient == 4) {
                const QPointF middle = QRectF(area).center();
                p.translate(middle);
                p.rotate(orient == 2 ? 90 : orient == 3 ? -90 : 180);
                const QSizeF size = orient == 4 ? QSizeF(area.size()) : QSizeF(area.height(), area.width());
                area = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size).toRect();
            } else if (orient == 1 || orient == 5) {
                const QVector<uint> characters = text.toUcs4();
                QStringList stacked;
                for (const uint ch : characters)
                    stacked << QString::fromUcs4(&ch, 1);
                text = stacked.join(QLatin1Char('\n'));
            }
            // A text too long for the cell ends in "...", or, with AllowCellOverflow, runs on
            // over the empty cells on its right when it stands left.
            const int needed = QFontMetrics(p.font()).horizontalAdvance(text);
            double number = 0;
            if (!edited && isNumericCellType(type.type) && !wrapped && orient == 0 && needed > area.width() &&
                valueNumber(c->text, number)) {
                // A number that does not fit shows no part of its digits, as the sheets do.
                text = jex::objects::spread::spreadNumberPlaceholder(QFontMetrics(p.font()), area.width());
                flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignHCenter;
            } else if ((style & kEllipses) && !wrapped && orient == 0) {
                text = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, area.width());
            } else if (options.value(kAllowCellOverflow) && !wrapped && orient == 0 && !edited &&
                       !(flags & (Qt::AlignRight | Qt::AlignHCenter))) {
                std::int32_t anchorCol = 0, anchorRow = 0, spanCols = 0, spanRows = 0;
                for (std::int32_t next = col + 1; area.width() < needed && next <= maxCols; ++next) {
                    const Cell* n = findCell(next, row);
                    if ((n && !n->text.isEmpty()) || spanAt(next, row, anchorCol, anchorRow, spanCols, spanRows))
                        break;
                    area.setRight(cellRect(next, row).right - 3);
                }
            }
            p.drawText(area, flags, text);
            p.restore();
        }
    }
    paintBorders(p, r, look.borderStyles, look.borderColors);
    // A cell with a note shows its mark in the top right corner.
    if (c && !c->note.isEmpty() && r.right - r.left > 8 && r.bottom - r.top > 8) {
        const QPoint mark[] = {{r.right - 7, r.top + 1}, {r.right - 2, r.top + 1}, {r.right - 2, r.top + 6}};
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0, 0));
        p.drawPolygon(mark, 3);
        p.restore();
    }
}

SS_COLORREF GridWindow::cellColor(const Look& look, std::int32_t col, std::int32_t row, int which) const {
    const SS_COLORREF own = which == 0 ? look.back : look.fore;
    if (own != (which == 0 ? kDefaultBack : kDefaultFore))
        return own;
    // Selected cells show the selection's text colour, locked cells of a protected sheet the
    // locked ones, where set.
    if (which == 1 && selColors[1] != kDefaultBack && selected(col, row))
        return selColors[1];
    const SS_COLORREF locked = which == 0 ? lockBack : lockFore;
    if (locked != (which == 0 ? kDefaultBack : kDefaultFore) && protectedCell(col, row))
        return locked;
    return shownColor(own, row, which);
}

SS_COLORREF GridWindow::shownColor(SS_COLORREF own, std::int32_t row, int which) const {
    const bool defaulted = own == (which == 0 ? kDefaultBack : kDefaultFore);
    return defaulted ? oddEvenColors[(row % 2 == 1 ? 0 : 2) + which] : own;
}

void GridWindow::paintBorders(QPainter& p, const SS_RECT& r, const std::int16_t (&styles)[4],
                              const SS_COLORREF (&colors)[4]) {
    for (int side = 0; side < 4; ++side) {
        const int width = LookCache::borderWidth(styles[side]);
        if (width == 0)
            continue;
        p.setPen(mLooks.pen(colors[side], styles[side]));
        // Each side lies inside the cell, on the cell's edge and as many pixels inwards as it is
        // wide; the right and bottom ones cover the grid line. The pens' flat ends stop before
        // a line's end point, which is so the pixel just past the cell.
        for (int k = 0; k < width; ++k) {
            switch (side) {
            case 0: p.drawLine(r.left + k, r.top, r.left + k, r.bottom); break;
            case 1: p.drawLine(r.left, r.top + k, r.right, r.top + k); break;
            case 2: p.drawLine(r.right - 1 - k, r.top, r.right - 1 - k, r.bottom); break;
            default: p.drawLine(r.left, r.bottom - 1 - k, r.right, r.bottom - 1 - k); break;
            }
        }
    }
}

// The buttons' messages: left, then right; wParam flags the left (1) or right (2) button down.
// The buttons' messages carry the keys held as the window system's do: Shift 4, Ctrl 8.
static std::uint64_t heldKeys(const QMouseEvent& event) {
    return (event.modifiers() & Qt::ShiftModifier ? 4 : 0) | (event.modifiers() & Qt::ControlModifier ? 8 : 0);
}

void GridWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send(SS_WM_LBUTTONDOWN, 1 | heldKeys(*event), pointParam(event->pos()));
    else if (event->button() == Qt::RightButton)
        send(SS_WM_RBUTTONDOWN, 2, pointParam(event->pos()));
}

void GridWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        send(SS_WM_LBUTTONUP, 0, pointParam(event->pos()));
        endDrag();
    }
    else if (event->button() == Qt::RightButton)
        send(SS_WM_RBUTTONUP, 0, pointParam(event->pos()));
}

void GridWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send(SS_WM_LBUTTONDBLCLK, 1, pointParam(event->pos()));
    else if (event->button() == Qt::RightButton)
        send(SS_WM_RBUTTONDBLCLK, 2, pointParam(event->pos()));
}

namespace {

// The virtual-key code of a Qt key: letters and digits as their capitals, the rest by table;
// 0 for a key without one.
std::uint64_t virtualKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x60 + std::uint64_t(key - Qt::Key_0);
    if (keypad && key == Qt::Key_Period)
        return 0x6E;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::uint64_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + std::uint64_t(key - Qt::Key_F1);
    static const QHash<int, std::uint64_t> table = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},   {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
        {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},   {Qt::Key_PageUp, 0x21},  {Qt::Key_PageDown, 0x22},
        {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},    {Qt::Key_Left, 0x25},    {Qt::Key_Up, 0x26},
        {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},    {Qt::Key_Insert, 0x2D},  {Qt::Key_Delete, 0x2E},
        {Qt::Key_Meta, 0x5B},      {Qt::Key_Menu, 0x5D},    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Plus, 0xBB},
        {Qt::Key_Comma, 0xBC},     {Qt::Key_Minus, 0xBD},   {Qt::Key_Period, 0xBE},  {Qt::Key_Slash, 0xBF},
        {Qt::Key_At, 0xC0},        {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
        {Qt::Key_BracketRight, 0xDD},
    };
    return table.value(key, 0);
}

} // namespace

bool GridWindow::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && options.value(kProcessTab)) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

// A key press is its key-down message, then the character it types; a release its key-up.
void GridWindow::keyPressEvent(QKeyEvent* event) {
    const std::uint64_t vk = virtualKey(*event);
    mKeyModifiers = event->modifiers();
    // Bit 30 tells a repeated press, as the key-down messages have it.
    const std::int64_t lParam = 1 | (event->isAutoRepeat() ? (std::int64_t(1) << 30) : 0);
    if (vk)
        send(SS_WM_KEYDOWN, vk, lParam);
    QString text = event->text();
    // With Control a letter types its control character, anything else none.
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier)) {
        const int key = event->key();
        text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(char16_t(key - Qt::Key_A + 1))) : QString();
    }
    // One character message a UTF-16 unit, as Windows types a character outside the BMP (or an
    // input method's text) as several.
    for (const QChar unit : std::as_const(text))
        send(SS_WM_CHAR, unit.unicode(), lParam);
}

void GridWindow::keyReleaseEvent(QKeyEvent* event) {
    if (const std::uint64_t vk = virtualKey(*event))
        send(SS_WM_KEYUP, vk, std::int64_t(0xC0000001));
}

void GridWindow::mouseMoveEvent(QMouseEvent* event) {
    if (mResize.line != 0)
        resizeTo(event->pos());
    else if (event->buttons() & Qt::LeftButton)
        dragTo(event->pos());
    // A cell's note shows beside the pointer over it.
    std::int32_t col = 0, row = 0;
    const Cell* c = cellAt(event->x(), event->y(), col, row) && col > 0 && row > 0 ? findCell(col, row) : nullptr;
    if (c && !c->note.isEmpty())
        QToolTip::showText(event->globalPos(), c->note, this);
    else if (QToolTip::isVisible())
        QToolTip::hideText();
    send(SS_WM_SETCURSOR, std::uint64_t(reinterpret_cast<std::uintptr_t>(this)), 1);
}

void GridWindow::enterEvent(QEvent*) {
    send(SS_WM_SETCURSOR, std::uint64_t(reinterpret_cast<std::uintptr_t>(this)), 1);
}

void GridWindow::notify(std::uint32_t msg, std::initializer_list<std::int32_t> values) {
    if (msg == SS_MSG_CHANGE)
        cellsChanged();
    SS_NOTIFY record{std::uint32_t(values.size() * 4), {}};
    std::copy(values.begin(), values.end(), record.values);
    send(msg, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record)));
}

void GridWindow::step(std::int32_t cols, std::int32_t rows) {
    // A span is one cell: the step starts from its edge on the side moved to.
    std::int32_t col = activeCol, row = activeRow, anchorCol = 0, anchorRow = 0, spanCols = 1, spanRows = 1;
    if (spanAt(activeCol, activeRow, anchorCol, anchorRow, spanCols, spanRows)) {
        if (cols != 0)
            col = cols > 0 ? anchorCol + spanCols - 1 : anchorCol;
        if (rows != 0)
            row = rows > 0 ? anchorRow + spanRows - 1 : anchorRow;
    }
    const std::int32_t toCol = col + cols, toRow = row + rows;
    // A step past the sheet's last (or before its first) cell advances out of it instead.
    if (toCol > maxCols || toRow > maxRows || toCol < 1 || toRow < 1) {
        const bool next = toCol > maxCols || toRow > maxRows;
        send(SS_WM_COMMAND, std::uint64_t(next ? SS_CMD_ADVANCENEXT : SS_CMD_ADVANCEPREV) << 16, 0);
    }
    moveActiveOnto(std::clamp(toCol, 1, std::max(1, maxCols)), std::clamp(toRow, 1, std::max(1, maxRows)));
}

void GridWindow::moveActiveOnto(std::int32_t col, std::int32_t row) {
    // RestrictRows and RestrictCols keep the user within the lines that hold data.
    if (options.value(kRestrictRows) || options.value(kRestrictCols)) {
        std::int32_t dataCols = 0, dataRows = 0;
        dataExtent(dataCols, dataRows);
        if (options.value(kRestrictRows))
            row = std::min(row, std::max(dataRows, 1));
        if (options.value(kRestrictCols))
            col = std::min(col, std::max(dataCols, 1));
    }
    std::int32_t anchorCol = col, anchorRow = row, spanCols = 1, spanRows = 1;
    spanAt(col, row, anchorCol, anchorRow, spanCols, spanRows);
    moveActive(anchorCol, anchorRow);
}

void GridWindow::startEdit(const QString& text, std::int32_t userAction) {
    if (editMode || !typedCell(activeCol, activeRow) || !userEdits())
        return;
    if (protectedCell(activeCol, activeRow)) {
        notify(SS_MSG_EDITERROR_LOCKED, {activeCol, activeRow});
        return;
    }
    notify(kBeforeEditMode, {activeCol, activeRow, userAction});
    editMode = true;
    editText = text;
    selStart = selEnd = std::int32_t(text.size());
    // With EditModeReplace the text starts selected, so that typing replaces it.
    if (options.value(kEditModeReplace))
        selStart = 0;
    notify(SS_MSG_EDITMODEON, {activeCol, activeRow});
    update();
}

void GridWindow::endEdit(bool keep) {
    if (!editMode)
        return;
    editMode = false;
    // With AllowUserFormulas a text beginning with "=" that a plain cell takes is its formula.
    if (keep && options.value(kAllowUserFormulas) && editText.startsWith(u'=') && editText.size() > 1 &&
        lookOf(activeCol, activeRow).type.type == SS_TYPE_EDIT_CODE) {
        const QString formula = editText.mid(1);
        editText.clear();
        SSSetFormula(this, activeCol, activeRow, reinterpret_cast<const char16_t*>(formula.utf16()), 1);
        notify(SS_MSG_EDITMODEOFF, {activeCol, activeRow, 1});
        send(SS_WM_COMMAND, std::uint64_t(kUserFormulaEntered) << 16, 0);
        notify(SS_MSG_CHANGE, {activeCol, activeRow});
        update();
        return;
    }
    const Cell* c = findCell(activeCol, activeRow);
    // The text as the cell's kind reads it; a text the kind refuses leaves the value as it was.
    QString value;
    const bool taken = !keep || valueOfText(lookOf(activeCol, activeRow).type, editText, value, twoDigitYearMax);
    const bool changed = keep && taken && value != (c ? c->text : QString());
    if (changed) {
        cell(activeCol, activeRow).text = value;
        if (options.value(SS_BOOL_AUTOCALC) && mayHoldFormulas())
            recalculateSheet(*this);
    }
    editText.clear();
    notify(SS_MSG_EDITMODEOFF, {activeCol, activeRow, changed ? 1 : 0});
    if (!taken)
        send(SS_WM_COMMAND, std::uint64_t(SS_CMD_INVALIDDATA) << 16, 0);
    if (changed)
        notify(SS_MSG_CHANGE, {activeCol, activeRow});
    update();
}

void GridWindow::setTag(std::int32_t col, std::int32_t row, const QString& tag) {
    const QString old = cell(col, row).tag;
    if (old == tag)
        return;
    cell(col, row).tag = tag;
    if (!old.isEmpty())
        send(SS_MSG_CELLTAGREMOVED, 0, std::int64_t(reinterpret_cast<std::intptr_t>(old.utf16())));
    if (!tag.isEmpty()) {
        const std::int32_t at[2] = {col, row};
        send(SS_MSG_CELLTAGSET, 0, std::int64_t(reinterpret_cast<std::intptr_t>(at)));
    }
}

QString GridWindow::headerLabel(bool column, std::int32_t line) const {
    const std::int16_t display = column ? colHeaderDisplay : rowHeaderDisplay;
    const std::int32_t n = line - 1 + (column ? startingCol : startingRow);
    if (display == 0 || n < 1)
        return QString();
    if (display == 1)
        return QString::number(n);
    QString letters;
    for (std::int32_t k = n; k > 0; k = (k - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((k - 1) % 26)));
    return letters;
}

QString GridWindow::headerText(bool column, std::int32_t line) const {
    const Cell* own = column ? findCell(line, 0) : findCell(0, line);
    return own && !own->text.isEmpty() ? own->text : headerLabel(column, line);
}

std::uint16_t GridWindow::cursorKindAt(const QPoint& point) const {
    std::int32_t col = 0, row = 0;
    if (!cellAt(point.x(), point.y(), col, row) || col > maxCols || row > maxRows)
        return 16; // the gray area past the sheet
    // Near an edge the user may drag, the header resizes its line.
    bool rows = false;
    std::int32_t line = 0;
    if (resizeEdgeAt(point, rows, line))
        return rows ? 4 : 2;
    if (row == 0 && col > 0)
        return 64;
    if (col == 0 && row > 0)
        return 128;
    if (col > 0 && row > 0) {
        const Cell* c = findCell(col, row);
        if (c && c->locked && options.value(0))
            return 32;
        const std::int32_t type = lookOf(col, row).type.type;
        if (type == SS_TYPE_BUTTON_CODE || type == SS_TYPE_CHECKBOX_CODE)
            return 8;
    }
    return 1;
}

QCursor GridWindow::cursorOf(std::uint16_t kind) const {
    const std::intptr_t value = cursorValues.value(kind, 0);
    if (value == -1)
        return QCursor(Qt::ArrowCursor);
    if (value == -2)
        return QCursor(Qt::SplitHCursor);
    if (value == -3)
        return QCursor(Qt::SplitVCursor);
    if (value != 0)
        return cursorShapes.value(kind);
    switch (kind) {
    case 2: return QCursor(Qt::SplitHCursor);
    case 4: return QCursor(Qt::SplitVCursor);
    case 8: return QCursor(Qt::PointingHandCursor);
    case 32: return QCursor(Qt::ForbiddenCursor);
    case 256: case 512: return QCursor(Qt::DragMoveCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

} // namespace jex::vendor
