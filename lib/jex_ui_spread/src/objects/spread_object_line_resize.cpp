// A row or column resized by the user on its header: the drag's undo record, the finished size
// for the line or for every selected whole line, and one size event per block of lines. Rows and
// columns share these steps; only the direction's members differ.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <vector>

namespace jex::objects::spread {
namespace {

// A selection of whole lines: lines given with the other direction open, or spanning it from 1 to
// its last line.
bool isWholeLineRange(const SpreadRange& range, bool rows, std::int64_t across) {
    const std::int64_t first = rows ? range.row1() : range.column1();
    const std::int64_t otherFirst = rows ? range.column1() : range.row1();
    const std::int64_t otherLast = rows ? range.column2() : range.row2();
    if (first <= 0)
        return false;
    return otherFirst <= 0 || (otherFirst == 1 && otherLast >= across);
}

std::pair<std::int64_t, std::int64_t> lineSpan(const SpreadRange& range, bool rows) {
    const std::int64_t first = rows ? range.row1() : range.column1();
    const std::int64_t last = rows ? range.row2() : range.column2();
    return {first - 1, std::max(first, last) - 1};
}

} // namespace

void SpreadObject::connectLineResize(JEXSpreadHeaderView* header, bool rows) {
    // Only the user's drag records the old size; a size set by code is no resize step.
    QObject::connect(header, &QHeaderView::sectionResized, header, [this, header, rows](int section, int, int) {
        if (header->isSectionResizing())
            runInContext(context(), [&] { lineResized(rows, section); });
    }, Qt::DirectConnection);
    QObject::connect(header, &JEXSpreadHeaderView::sectionResizeCompleted, header,
                     inContext(context(), [this, rows](int section, int size) { lineResizeCompleted(rows, section, size); }),
                     Qt::DirectConnection);
}

void SpreadObject::rowResized(std::int64_t section, std::int64_t) {
    lineResized(true, section);
}

void SpreadObject::columnResized(std::int64_t section, std::int64_t) {
    lineResized(false, section);
}

void SpreadObject::rowResizeCompleted(std::int64_t section, std::int64_t height) {
    lineResizeCompleted(true, section, height);
}

void SpreadObject::columnResizeCompleted(std::int64_t section, std::int64_t width) {
    lineResizeCompleted(false, section, width);
}

void SpreadObject::lineResized(bool rows, std::int64_t section) {
    if (mResizing)
        return;
    mResizing = true;
    if (rows)
        mSheet.undoBuffer().pushRowHeight(10, mSheet, section, 1);
    else
        mSheet.undoBuffer().pushColumnWidth(10, mSheet, section, 1);
}

void SpreadObject::lineResizeCompleted(bool rows, std::int64_t section, std::int64_t size) {
    const double given = rows ? mVerticalScale : mHorizontalScale;
    const double scale = given < 0 ? 1.0 : given;
    const std::int64_t across = rows ? maxColumns() : maxRows();
    bool allWhole = true, containsLine = false;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        if (!isWholeLineRange(range, rows, across)) {
            allWhole = false;
            break;
        }
        const auto [first, last] = lineSpan(range, rows);
        if (first <= section && section <= last)
            containsLine = true;
    }
    // A mode that selects whole lines of the other direction resizes the dragged line only.
    const std::int64_t mode = operationMode();
    const bool otherMode = rows ? mode == 7 : (mode >= 2 && mode <= 5);
    const bool everySelected = !otherMode && allWhole && containsLine;
    std::vector<std::int64_t> affected;
    if (everySelected) {
        for (const SpreadRange& range : mSheet.selectedRanges()) {
            const auto [first, last] = lineSpan(range, rows);
            for (std::int64_t l = first; l <= last; ++l)
                affected.push_back(l);
        }
    } else {
        affected.push_back(section);
    }

    // The lines never grow past what the view shows at once, frozen lines included.
    const auto viewSize = [this, rows](std::int64_t line) {
        return std::int64_t(rows ? mView->rowHeight(int(line)) : mView->columnWidth(int(line)));
    };
    std::int64_t available = (rows ? mView->height() : mView->width()) - 2;
    QHeaderView* otherHeader = rows ? mView->horizontalHeader() : mView->verticalHeader();
    if (otherHeader->isVisible())
        available -= rows ? otherHeader->height() : otherHeader->width();
    QScrollBar* bar = rows ? mView->horizontalScrollBar() : mView->verticalScrollBar();
    if (bar->isVisible())
        available -= rows ? bar->height() : bar->width();
    std::int64_t limit = available;
    const std::int64_t frozen = rows ? lockRows() : lockColumns();
    const std::int64_t count = rows ? maxRows() : maxColumns();
    if (frozen > 0) {
        std::int64_t frozenIn = 0, frozenOutSize = 0, frozenTotal = 0;
        bool someUnfrozen = false;
        for (std::int64_t l = 0; l < frozen && l < count; ++l) {
            const bool in = std::find(affected.begin(), affected.end(), l) != affected.end();
            frozenTotal += viewSize(l);
            if (in)
                ++frozenIn;
            else
                frozenOutSize += viewSize(l);
        }
        for (const std::int64_t l : affected)
            someUnfrozen = someUnfrozen || l >= frozen;
        if (frozenIn > 0)
            limit = std::min(available, (available - frozenOutSize) / frozenIn);
        if (someUnfrozen)
            limit = std::min(limit, available - frozenTotal);
    }
    const std::int64_t newSize = std::min(size, std::max<std::int64_t>(limit, 0));
    const std::int64_t lineSize = std::int64_t(double(newSize) / scale);

    const auto setLine = [this, rows, lineSize](std::int64_t l) {
        if (SpreadLine* line = rows ? mSheet.editRow(l) : mSheet.editColumn(l)) {
            line->setSize(lineSize);
            if (rows)
                updateRowHeight(l, l);
            else
                updateColumnWidth(l, l);
        }
    };
    const auto finishBlock = [this, rows, newSize](std::int64_t first, std::int64_t last) {
        const SpreadRange lines =
            rows ? SpreadRange(first + 1, -1, last + 1, -1) : SpreadRange(-1, first + 1, -1, last + 1);
        mSheet.invalidateCellStyleCache(lines);
        mSheet.invalidateCellContentSize(lines);
        if (rows)
            jexRowHeightChanged(first, last, newSize);
        else
            jexColumnWidthChanged(first, last, newSize);
    };
    const auto refreshView = [this, rows] {
        if (rows)
            regSyncUpdateRowHeader();
        else
            regSyncUpdateColumnHeader();
        regSyncUpdate();
        regSyncUpdateGeometry();
    };
    if (!everySelected) {
        if (mResizing && (rows ? mSheet.row(section) : mSheet.column(section))) {
            setLine(section);
            refreshView();
        }
        finishBlock(section, section);
        mResizing = false;
        return;
    }

    const bool updates = mView->updatesEnabled();
    mView->setUpdatesEnabled(false);
    SpreadUndoBuffer& undo = mSheet.undoBuffer();
    if (mResizing)
        undo.continueStep(6, mSheet);
    else
        undo.pushStep(UNDOPUSH_RECORD, mSheet);
    std::vector<std::pair<std::int64_t, std::int64_t>> blocks;
    for (const SpreadRange& range : mSheet.selectedRanges()) {
        const auto [first, last] = lineSpan(range, rows);
        if (rows)
            undo.pushRowHeight(14, mSheet, first, last - first + 1);
        else
            undo.pushColumnWidth(14, mSheet, first, last - first + 1);
        for (std::int64_t l = first; l <= last; ++l)
            setLine(l);
        blocks.emplace_back(first, last);
    }
    // Adjacent or overlapping ranges make one block and one event.
    std::sort(blocks.begin(), blocks.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    for (const auto& block : blocks) {
        if (!merged.empty() && block.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, block.second);
        else
            merged.push_back(block);
    }
    mView->setUpdatesEnabled(updates);
    for (const auto& [first, last] : merged)
        finishBlock(first, last);
    refreshView();
    mResizing = false;
}

} // namespace jex::objects::spread
