// A drag selection between the frozen lines and the scrolled ones. The frozen panes never
// scroll, so a pointer that leaves them for the scrolled part first brings that part back to
// its start; one that enters them from the scrolled part either finds a scrolled line hidden
// under them, which the whole view then scrolls back into sight, or the frozen lines themselves.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_view.h>

namespace jex::objects::spread {

namespace {

// One direction of the crossing at the point of the main pane's viewport; gives the line still
// to scroll to, -1 for none.
int crossFrozen(JEXSpreadView& whole, bool horizontal, bool& inFrozen, const QPoint& p) {
    const int pos = horizontal ? p.x() : p.y();
    const int extent = horizontal ? whole.totalColumnWidth() : whole.totalRowHeight();
    const std::int64_t lock = horizontal ? whole.lockColumns() : whole.lockRows();
    const int line = horizontal ? whole.columnAt(pos) : whole.rowAt(pos);
    const auto scrollToStart = [&whole, horizontal] {
        if (horizontal)
            whole.horizontalScrollByItemPosition(0);
        else
            whole.verticalScrollByItemPosition(0);
    };
    const bool pointerInFrozen = extent > 0 && pos < extent;
    if (inFrozen && !pointerInFrozen) {
        scrollToStart();
        inFrozen = false;
    } else if (!inFrozen && pointerInFrozen) {
        if (line < lock) {
            scrollToStart();
            inFrozen = true;
        } else {
            return line;
        }
    }
    return -1;
}

} // namespace

std::pair<int, int> JEXSpreadViewBase::crossFrozenLines(const QPoint& pos) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    if (!whole || (whole->lockColumns() <= 0 && whole->lockRows() <= 0))
        return {-1, -1};
    // The frozen panes lie over the main pane's viewport, whose points the test is made in.
    const QPoint p = whole->viewport()->mapFromGlobal(viewport()->mapToGlobal(pos));
    const int column = crossFrozen(*whole, true, mDragInFrozenColumns, p);
    const int row = crossFrozen(*whole, false, mDragInFrozenRows, p);
    return {column, row};
}

} // namespace jex::objects::spread
