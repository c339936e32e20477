#pragma once

// The sheet view scrolls by whole lines: an item position n means the first n lines of
// non-zero size from the frozen count (`lock`) on are scrolled out of sight. These are the
// conversions between item positions and pixel offsets over a pane's header, and the range of
// an item scroll bar.

class QHeaderView;

namespace jex::objects::spread {

struct SpreadItemScrollRange {
    int minimum = 0;
    int maximum = 0;
    int pageStep = 1;
};

// The sizes of the sections from `start` up to, not including, `end`; hidden ones add nothing.
int sectionsExtent(const QHeaderView& header, int start, int end);
// The pixel offset of item position n: the sizes of the first n non-empty sections from `lock`.
int itemsExtent(const QHeaderView& header, int lock, int n);
// The item position nearest the pixel offset: a section counts once half of it is passed.
int nearestItemPosition(const QHeaderView& header, int lock, int pixel);
// The number of non-empty sections from `lock` that begin before the pixel offset.
int itemPositionBeginningBefore(const QHeaderView& header, int lock, int pixel);
// The item bar's range for a viewport of `viewport` pixels: as many positions as there are
// scrolling sections less those that fit on the last page, the page step in proportion to the
// room left beside the frozen sections.
SpreadItemScrollRange itemScrollRange(const QHeaderView& header, int viewport, int lock);

} // namespace jex::objects::spread
