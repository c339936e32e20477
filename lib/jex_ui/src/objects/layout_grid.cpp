// The grid arrangement: children in the cells of columns and rows, their placements read as
// cell indices (left and right the first and last column, top and bottom the first and last
// row); a child that is a grid row spreads its own children over consecutive columns. Each
// column and row is measured from the cells it holds alone, the area is shared between them
// within their limits, and every child is placed in its cell.
//
// Display objects keep no border or margin yet: a grid row adds only its padding.

#include <jex_ui/objects/layout_container_object.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kUnlimited = 10000;

struct Cell {
    Reference::Local<DisplayObject> object;
    Reference::Local<LayoutContainerObject> row; // the grid row holding the child, if any
    std::int64_t firstColumn = 0;
    std::int64_t lastColumn = 0;
    std::int64_t firstRow = 0;
    std::int64_t lastRow = 0;
    std::int64_t leftInset = 0;
    std::int64_t rightInset = 0;
    std::int64_t topInset = 0;
    std::int64_t bottomInset = 0;
    std::int64_t horizontalExtra = 0;
    bool inRow = false;
    bool rowRecord = false;
};

// Minimum, maximum and natural size of each column (or row); -1 while not set.
struct Track {
    std::vector<std::int64_t> minimum;
    std::vector<std::int64_t> maximum;
    std::vector<std::int64_t> natural;
    void reach(std::int64_t index) {
        if (index >= std::int64_t(minimum.size())) {
            minimum.resize(std::size_t(index + 1), -1);
            maximum.resize(std::size_t(index + 1), -1);
            natural.resize(std::size_t(index + 1), -1);
        }
    }
    void enter(std::size_t i, std::int64_t size, std::int64_t max, std::int64_t nat, std::int64_t floor) {
        if (size > floor && (minimum[i] < 0 || size > minimum[i]))
            minimum[i] = size;
        if (max > floor && (maximum[i] < 0 || max < maximum[i]))
            maximum[i] = max;
        if (nat > floor && (natural[i] < 0 || nat > natural[i]))
            natural[i] = nat;
    }
    // Limits no cell set: no minimum, and room to grow unless a natural size caps it.
    void fix() {
        for (std::size_t i = 0; i < minimum.size(); ++i) {
            minimum[i] = std::max<std::int64_t>(minimum[i], 0);
            if (natural[i] < 1) {
                if (maximum[i] < 0)
                    maximum[i] = kUnlimited;
            } else if (maximum[i] < 0 || maximum[i] < natural[i]) {
                maximum[i] = natural[i];
            }
        }
    }
};

std::int64_t nearest(double x) {
    return std::int64_t(std::llround(x));
}

// A placement is a cell index here: truncated, at least 0 and capped, so that a huge value
// neither allocates tracks without end nor overflows the conversion.
constexpr std::int64_t kMaxGridIndex = 9999;

std::int64_t truncated(const PlacementValueWithUnit& value) {
    const double v = value.value();
    if (!(v > 0))
        return 0;
    return v >= double(kMaxGridIndex) ? kMaxGridIndex : std::int64_t(v);
}

// Shares the amount between entries within their minimums and maximums: flexible entries
// (no minimum) first get the average minimum, then all grow in proportion to their minimums,
// entries that reach their maximum stop there; rounding is settled from the last entry.
std::vector<std::int64_t> distribute(std::int64_t amount, std::vector<std::int64_t> minimum,
                                     const std::vector<std::int64_t>& maximum) {
    const std::size_t n = std::min(minimum.size(), maximum.size());
    minimum.resize(n);
    std::int64_t fixedCount = 0;
    std::int64_t flexibleCount = 0;
    std::int64_t sum = 0;
    std::int64_t maxSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (minimum[i] > 0) {
            ++fixedCount;
            sum += minimum[i];
        } else {
            ++flexibleCount;
        }
        maxSum += maximum[i];
    }
    if (flexibleCount == 0 && sum >= amount)
        return minimum;
    if (amount >= maxSum)
        return std::vector<std::int64_t>(maximum.begin(), maximum.begin() + std::ptrdiff_t(n));
    if (flexibleCount > 0) {
        const std::int64_t base = fixedCount > 0 ? nearest(double(sum) / double(fixedCount)) : 1;
        if (sum + base * flexibleCount >= amount) {
            std::vector<std::int64_t> sizes = minimum;
            std::int64_t rest = amount - sum;
            std::int64_t count = flexibleCount;
            for (std::size_t i = 0; i < n; ++i) {
                if (minimum[i] > 0)
                    continue;
                sizes[i] = nearest(double(rest) / double(count));
                rest -= sizes[i];
                --count;
            }
            return sizes;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (minimum[i] <= 0) {
                minimum[i] = base;
                sum += base;
            }
        }
    }
    std::vector<std::int64_t> sizes(n, 0);
    std::vector<bool> closed(n, false);
    std::int64_t rest = amount;
    std::int64_t openSum = sum;
    const auto factor = [&] { return openSum < rest && openSum > 0 ? double(rest) / double(openSum) : 1.0; };
    for (bool closedAny = true; closedAny;) {
        closedAny = false;
        const double f = factor();
        for (std::size_t i = 0; i < n; ++i) {
            if (!closed[i] && nearest(double(minimum[i]) * f) >= maximum[i]) {
                closed[i] = true;
                sizes[i] = maximum[i];
                closedAny = true;
            }
        }
        rest = amount;
        openSum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (closed[i])
                rest -= sizes[i];
            else
                openSum += minimum[i];
        }
    }
    const double f = factor();
    std::int64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed[i])
            sizes[i] = nearest(double(minimum[i]) * f);
        total += sizes[i];
    }
    std::int64_t d = amount - total;
    for (std::size_t i = n; i-- > 0 && d != 0;) {
        if (d > 0 && sizes[i] < maximum[i]) {
            ++sizes[i];
            --d;
        } else if (d < 0 && sizes[i] > minimum[i]) {
            --sizes[i];
            ++d;
        }
    }
    return sizes;
}

// Positions of consecutive columns (rows) with the spacing between them.
std::vector<std::int64_t> positions(const std::vector<std::int64_t>& sizes, std::int64_t spacing) {
    std::vector<std::int64_t> at(sizes.size(), 0);
    for (std::size_t i = 1; i < sizes.size(); ++i)
        at[i] = at[i - 1] + sizes[i - 1] + spacing;
    return at;
}

} // namespace

void LayoutContainerObject::updateLayoutGrid(const Area& area) {
    // --- collecting the cells ---
    std::vector<Cell> cells;
    std::int64_t rowCounter = 0;
    std::int64_t highestColumn = 0;
    for (const Reference::Local<DisplayObject>& child : displayChildren()) {
        const PlacementInfo& p = child->placement();
        Cell cell;
        cell.object = child;
        cell.firstColumn = p.left.isSpecified() && truncated(p.left) > 0 ? truncated(p.left) : 0;
        cell.lastColumn = p.right.isSpecified()  ? std::max<std::int64_t>(truncated(p.right), 0)
                          : p.left.isSpecified() ? cell.firstColumn
                                                 : -1;
        if (!p.top.isSpecified() && !p.bottom.isSpecified()) {
            cell.firstRow = cell.lastRow = rowCounter++;
        } else {
            cell.firstRow = p.top.isSpecified() && truncated(p.top) > 0 ? truncated(p.top) : 0;
            cell.lastRow = p.bottom.isSpecified() ? std::max<std::int64_t>(truncated(p.bottom), 0) : cell.firstRow;
            rowCounter = std::max(rowCounter, cell.lastRow + 1);
        }
        auto* container = dynamic_cast<LayoutContainerObject*>(child.get());
        if (container && container->childLayout() == CHILD_GRIDROW) {
            const Reference::Local<LayoutContainerObject> row(container->handleId());
            const Children rowChildren = row->displayChildren();
            std::int64_t column = 0;
            for (std::size_t k = 0; k < rowChildren.size(); ++k) {
                const PlacementInfo& rp = rowChildren[k]->placement();
                Cell member;
                member.object = rowChildren[k];
                member.row = row;
                member.firstColumn = std::min(
                    kMaxGridIndex, column + (rp.left.isSpecified() && truncated(rp.left) > 0 ? truncated(rp.left) : 0));
                member.lastColumn = rp.right.isSpecified()
                                        ? std::min(kMaxGridIndex, column + std::max<std::int64_t>(truncated(rp.right), 0))
                                        : member.firstColumn;
                column = member.lastColumn + 1;
                member.firstRow = cell.firstRow;
                member.lastRow = cell.lastRow;
                const bool first = k == 0;
                const bool last = k + 1 == rowChildren.size();
                member.leftInset = first ? row->padding().left() : 0;
                member.rightInset = last ? row->padding().right() : 0;
                member.topInset = row->padding().top();
                member.bottomInset = row->padding().bottom();
                member.horizontalExtra = (first ? row->padding().left() : 0) + (last ? row->padding().right() : 0);
                member.inRow = true;
                cells.push_back(std::move(member));
            }
            Cell record;
            record.object = child;
            record.firstColumn = 0;
            record.lastColumn = rowChildren.empty() ? -1 : column - 1;
            record.firstRow = cell.firstRow;
            record.lastRow = cell.lastRow;
            record.rowRecord = true;
            highestColumn = std::max(highestColumn, record.lastColumn);
            cells.push_back(std::move(record));
        } else {
            highestColumn = std::max(highestColumn, cell.lastColumn);
            cells.push_back(std::move(cell));
        }
    }
    for (Cell& cell : cells) {
        if (cell.lastColumn == -1) {
            cell.firstColumn = 0;
            cell.lastColumn = highestColumn;
        }
    }

    // --- measuring columns and rows ---
    const std::int64_t referenceWidth = area.autoWidth ? 0 : area.width;
    const std::int64_t referenceHeight = area.autoHeight ? 0 : area.height;
    Track columns;
    Track rows;
    for (const Cell& cell : cells) {
        columns.reach(cell.lastColumn);
        rows.reach(cell.lastRow);
        if (cell.rowRecord)
            continue;
        DisplayObject& child = *cell.object;
        const PlacementInfo& p = child.placement();
        const QFont& font = child.font();
        const bool oneColumn = cell.firstColumn == cell.lastColumn;
        const bool oneRow = cell.firstRow == cell.lastRow;
        if (!oneColumn && !oneRow)
            continue;
        const LayoutContainerObject& container = cell.inRow ? *cell.row : *this;
        QRect first = child.frame();
        container.calculateFrameFromPlacement(area.scale, referenceWidth, referenceHeight, child, &first,
                                              area.measuring(), false);
        QRect second = first;
        if ((referenceWidth > 0 || referenceHeight > 0) && (p.width.isPercent() || p.height.isPercent())) {
            second = child.frame();
            container.calculateFrameFromPlacement(area.scale, 0, 0, child, &second, area.measuring(), false);
        }
        const auto measure = [&](const PlacementValueWithUnit& size, const PlacementValueWithUnit& minValue,
                                 const PlacementValueWithUnit& maxValue, double reference, std::int64_t absentMin,
                                 std::int64_t absentMax, int firstSize, int secondSize, std::int64_t extra,
                                 Track& track, std::size_t index, std::int64_t floor) {
            std::int64_t m = minValue.isSpecified() ? std::int64_t(minValue.toPixelSize(reference, font, -1, -1))
                                                    : absentMin;
            std::int64_t x = maxValue.isSpecified() ? std::int64_t(maxValue.toPixelSize(reference, font, -1, -1))
                                                    : absentMax;
            const std::int64_t v =
                size.isSpecified() ? std::int64_t(size.toPixelSize(reference, font, double(m), double(x))) : -1;
            if (v >= 0) {
                if (m >= 0)
                    m = std::min(m, v);
                if (x >= 0)
                    x = std::max(x, v);
            }
            std::int64_t needed = size.isPercent()                          ? secondSize
                                  : !p.isSpecifiedAny() || size.isAuto() ? firstSize
                                  : size.isUnspecified()                   ? m
                                                                           : v;
            const auto add = [extra](std::int64_t value) { return value >= 0 ? value + extra : value; };
            track.enter(index, add(needed), add(x), add(v), floor);
        };
        if (oneColumn)
            measure(p.width, p.minWidth, p.maxWidth, double(referenceWidth), -1, -1, first.width(), second.width(),
                    cell.horizontalExtra + cell.leftInset + cell.rightInset, columns, std::size_t(cell.firstColumn),
                    -1);
        if (oneRow)
            measure(p.height, p.minHeight, p.maxHeight, double(referenceHeight), 0, kUnlimited, first.height(),
                    second.height(), cell.topInset + cell.bottomInset, rows, std::size_t(cell.firstRow), 0);
    }
    columns.fix();
    rows.fix();

    // --- sizes and positions ---
    const auto count = [](const Track& track) { return std::int64_t(track.minimum.size()); };
    const auto sumOf = [](const std::vector<std::int64_t>& values) {
        std::int64_t total = 0;
        for (std::int64_t v : values)
            total += v;
        return total;
    };
    std::int64_t width = area.width;
    std::int64_t height = area.height;
    const std::int64_t columnGaps = std::max<std::int64_t>(count(columns) - 1, 0) * mHorizontalSpacing;
    const std::int64_t rowGaps = std::max<std::int64_t>(count(rows) - 1, 0) * mVerticalSpacing;
    if (area.autoWidth)
        width = columnGaps + sumOf(columns.minimum);
    if (area.autoHeight)
        height = rowGaps + sumOf(rows.minimum);
    const std::vector<std::int64_t> widths =
        distribute(std::max<std::int64_t>(width - columnGaps, 0), columns.minimum, columns.maximum);
    const std::vector<std::int64_t> heights =
        distribute(std::max<std::int64_t>(height - rowGaps, 0), rows.minimum, rows.maximum);
    const std::vector<std::int64_t> columnAt = positions(widths, mHorizontalSpacing);
    const std::vector<std::int64_t> rowAt = positions(heights, mVerticalSpacing);

    // --- placing the cells ---
    for (const Cell& cell : cells) {
        DisplayObject& object = *cell.object;
        const PlacementInfo& p = object.placement();
        const bool stretched = cell.rowRecord || p.isSpecifiedAny();
        QRect frame = object.frame();
        frame.moveTo(int(columnAt[std::size_t(cell.firstColumn)]), int(rowAt[std::size_t(cell.firstRow)]));
        if (stretched) {
            frame.setRight(int(columnAt[std::size_t(cell.lastColumn)] + widths[std::size_t(cell.lastColumn)] - 1));
            frame.setBottom(int(rowAt[std::size_t(cell.lastRow)] + heights[std::size_t(cell.lastRow)] - 1));
        }
        if (!cell.rowRecord) {
            if (cell.firstColumn != cell.lastColumn && p.width.isSpecified() && !p.width.isAuto())
                frame.setWidth(int(p.width.toPixelSize(double(referenceWidth), object.font(), 0, frame.width())));
            if (cell.firstRow != cell.lastRow && p.height.isSpecified() && !p.height.isAuto())
                frame.setHeight(int(p.height.toPixelSize(double(referenceHeight), object.font(), 0, frame.height())));
        }
        area.report(frame);
        frame.setLeft(frame.left() + int(cell.leftInset));
        frame.setTop(frame.top() + int(cell.topInset));
        if (stretched) {
            frame.setRight(frame.right() - int(cell.horizontalExtra + cell.rightInset));
            frame.setBottom(frame.bottom() - int(cell.bottomInset));
        }
        frame.setWidth(std::max(frame.width(), 0));
        frame.setHeight(std::max(frame.height(), 0));
        if (cell.inRow)
            frame.moveTop(int(cell.topInset));
        else
            frame.translate(int(area.originX), int(area.originY));
        if (!area.measuring()) {
            if (cell.inRow)
                cell.row->setChildFrame(object, frame);
            else
                setChildFrame(object, frame);
        }
    }
}

// A grid row places nothing itself: it asks its grid to lay the row's children out.
void LayoutContainerObject::updateLayoutGridRow() {
    LayoutContainerObject* grid = parentLayoutContainer();
    if (grid && grid->childLayout() == CHILD_GRID && !(grid->mRequests & FullRelayout) && !grid->mPassFullRelayout)
        grid->regSyncUpdateLayout(true, true);
}

} // namespace jex::objects::ui
