#pragma once

// Where lines and selected ranges go when the user drags one row or column to another place.

#include <jex_ui_spread/extras/spread_index.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace jex::objects::spread {

// Where line `line` (1-based) stands after the line at `from` moved to `to`: the lines between
// shift by one towards `from`.
inline std::int64_t movedLine(std::int64_t line, std::int64_t from, std::int64_t to) {
    if (line == from)
        return to;
    if (from < to && line > from && line <= to)
        return line - 1;
    if (to < from && line >= to && line < from)
        return line + 1;
    return line;
}

// The selection after that move: each range's rows (or columns) map line by line, and a range
// whose lines no longer adjoin splits in order; ranges open in that direction stay. `changed`
// tells whether any range differs.
inline SpreadRangeArray movedLineSelection(const SpreadRangeArray& selected, bool rows, std::int64_t from,
                                           std::int64_t to, bool& changed) {
    SpreadRangeArray ranges;
    changed = false;
    for (const SpreadRange& range : selected) {
        const std::int64_t first = rows ? range.row1() : range.column1();
        const std::int64_t last = rows ? range.row2() : range.column2();
        if (first <= 0) {
            ranges.push_back(range);
            continue;
        }
        std::vector<std::int64_t> lines;
        for (std::int64_t line = first; line <= last; ++line)
            lines.push_back(movedLine(line, from, to));
        std::sort(lines.begin(), lines.end());
        std::size_t start = 0;
        for (std::size_t i = 1; i <= lines.size(); ++i) {
            if (i < lines.size() && lines[i] == lines[i - 1] + 1)
                continue;
            SpreadRange part = range;
            if (rows)
                part.setRow(lines[start], lines[i - 1]);
            else
                part.setColumn(lines[start], lines[i - 1]);
            ranges.push_back(part);
            start = i;
        }
        changed = changed || lines.front() != first || lines.back() != last ||
                  lines.back() - lines.front() + 1 != std::int64_t(lines.size());
    }
    return ranges;
}

} // namespace jex::objects::spread
