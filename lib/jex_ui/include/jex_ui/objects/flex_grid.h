#pragma once

// The flexible grid's model: the row list in its two index spaces (active rows are those not
// removed; mapped rows those a relayout has placed), the record template's layout, the columns
// the cursor moves over, row heights and tops, and the hit tests that turn a point or a cursor
// position into a cell handle. It draws nothing and keeps no widget; the view object owns one
// and feeds it the client rectangle. Layout and hit tests allocate nothing.

#include <jex_ui/objects/flexctl.h>
#include <jex_ui/objects/flex_template.h>

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace jex::objects::ui {

class FlexGrid;

// Stands on one row and counts both index spaces on its way; made on the stack for one walk.
class FlexRowAc {
public:
    explicit FlexRowAc(const FlexGrid& grid) noexcept : mGrid(&grid) {}

    bool seekMapped(int index) noexcept;
    bool seekActive(int index) noexcept;
    bool nextMapped() noexcept;
    bool removeCurrent() noexcept;

    std::int32_t mappedIndex = 0;
    std::int32_t activeIndex = 0;
    FlexRow* current = nullptr;

private:
    const FlexGrid* mGrid;
};

class FlexGrid {
public:
    FlexGrid() = default;
    ~FlexGrid();
    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;

    // Rows.
    FlexRow* getRowTop() const noexcept { return rowTop; }
    FlexRow* getRowBottom() const noexcept { return rowBottom; }
    std::int32_t getRowCount() const noexcept { return rowCount; }
    FlexRow* findActiveRow(int index) const noexcept;
    FlexRow* findMappedRow(int index) const noexcept;
    // A new row (RowNew, one cell per cell-carrying template item) linked before `before`, or
    // at the end when `before` is null; counted in rowCount.
    FlexRow* newRow(FlexRow* before);
    // The same with copies of one cell per item.
    FlexRow* newRow(FlexRow* before, const std::vector<std::unique_ptr<FlexCell>>& prototypes);
    // `count` new rows before the row at active index `position` (at the end when negative or
    // past the rows), in creation order; the first of them, or null for none.
    FlexRow* insertRows(int position, int count);
    // Unlinks a row from the list and drops the grid's reference.
    void unlinkRow(FlexRow* row) noexcept;

    int calcSlideOffset(const FlexRow* row, int level) const noexcept;
    int calcRowOffset(const FlexRow* row, int level) const noexcept;
    int calcTotalHeight() noexcept;
    // Hides or shows the rows from `first` up to, not including, `end` (null: to the end).
    void hideRows(FlexRow* first, FlexRow* end, bool hide) noexcept;

    // The template.
    void setRecord(FlexTemplateItem* r) noexcept { record = r; }
    FlexTemplateItem* findRecord() const noexcept { return record; }
    // The number of data columns the template defines.
    int getColCount() const noexcept;
    // The items with a cell in each row, in template order: neither deleted nor below a
    // deleted item.
    void cellTemplate(std::vector<FlexTemplateItem*>& out) const;
    // Rebuilds the title, header and data column lists and the grouping level counts in
    // template order. The cells of items being deleted leave every row (with their group
    // state), and a set holding a header directly becomes a locked column.
    void collectColumns();
    // Lays the record out: locked (header) columns first at the left, then the others.
    void layoutItems() noexcept;

    // Geometry and hit tests, in view space.
    int titleArea() const noexcept { return showTitle ? titleHeight : 0; }
    bool calcCellRect(FlexCellPtr& cell, QRect& rect) const noexcept;
    void calcColRect(int index, QRect& rect) const noexcept;
    FlexCellPtr findColumn(const FlexCell* cell) const noexcept;
    // The same, trying first the item at `hint` in the cell list (a row's cells normally stand
    // in that order).
    FlexCellPtr findColumn(const FlexCell* cell, std::size_t hint) const noexcept;
    FlexCellPtr findColumn(int column, int line) const noexcept;
    FlexCellPtr findCell(int row, int column, int line) const noexcept;
    // `clientRect` is the widget's client rectangle in widget pixels.
    FlexCellPtr findPointCell(const QPoint& p, const QRect& clientRect) const noexcept;
    FlexTemplateItem* findPointTitle(const QPoint& p) const noexcept;
    FlexTemplateItem* findDragTitle(const QPoint& p) const noexcept;

    // The top row as relayout left it, so that hits and paints start there instead of walking
    // the rows above: valid until a row is added, removed or moved (the indices before it
    // change) or the top row moves; then the walk from the first row serves.
    void setTopRowCache(FlexRow* row) noexcept { mTopCache = row; mTopCacheIndex = topRow; }
    void invalidateTopRowCache() noexcept { mTopCache = nullptr; }
    // Moves the top to a scroll line of a mapped row; a valid cache follows it (a dropped one
    // stays dropped: the rows changed since the relayout).
    void setTopRow(FlexRow* row, int mappedIndex, int line) noexcept {
        topRow = mappedIndex;
        topRowLine = line;
        if (mTopCache)
            setTopRowCache(row);
    }
    // Stands the accessor on the top row; false when there is none.
    bool seekTopRow(FlexRowAc& ac) const noexcept;
    FlexRow* topRowRecord() const noexcept;

    std::int32_t getMagic() const noexcept { return magic; }
    // Wraps to 0 where the counter would turn negative.
    void updateMagic() noexcept { magic = magic == INT32_MAX ? 0 : magic + 1; }

    FlexRow* rowTop = nullptr;
    FlexRow* rowBottom = nullptr;
    FlexTemplateItem* record = nullptr;
    std::vector<FlexTemplateItem*> titleItems;
    std::vector<FlexTemplateItem*> headerItems;
    std::vector<FlexTemplateItem*> dataColumns;
    std::vector<FlexTemplateItem*> cellItems; // items with a cell in each row, in template order
    std::int32_t rowCount = 0;
    std::int32_t dataColumnCount = 0;
    std::int32_t headerCount = 0;
    std::int32_t groupLevelCount = 0;
    std::int32_t slideLevelCount = 0;
    std::int32_t totalHeight = 0;
    std::int32_t titleHeight = 20;
    std::int32_t groupLineHeight = 18;
    std::int32_t lockedWidth = 0;
    std::int32_t slideWidth = 0;
    std::int32_t rowHeight = 20;
    std::int32_t topRow = 0;
    std::int32_t topRowLine = 0;
    std::int32_t scrollX = 0;
    std::int64_t focusRow = -1;
    std::int64_t focusCol = -1;
    std::int32_t focusLine = 0;
    std::int32_t magic = 0;
    bool showTitle = true;
    FlexScaler scaler;

private:
    FlexRow* mTopCache = nullptr;
    std::int32_t mTopCacheIndex = 0;
    // The group title lines of the top row scrolled out of view, in pixels.
    int topRowHidden(const FlexRow* top) const noexcept;
    FlexCellPtr handle(std::uint32_t kind, const FlexTemplateItem* item) const noexcept;
};

} // namespace jex::objects::ui
