// A cell's effective style: its layers gathered from the sheet, combined once per combination
// of shared layer values, and kept by position in a least-recently-used cache that edits clear
// around the cells they change.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_style_table.h>

#include <jex/types/assert.h>

namespace jex::objects::spread {
namespace {

using StyleRef = Reference::Local<SpreadStyleObject>;

const SpreadStyle* data(const StyleRef& ref) { return ref ? &std::as_const(*ref).style() : nullptr; }

} // namespace

const Reference::Local<SpreadStyleObject> SpreadSheet::alternateStyle(std::int64_t row) const {
    return (row % 2 != 0 ? mEvenRowStyle : mOddRowStyle).get();
}

const SpreadStyleObject* SpreadSheet::alternateObject(std::int64_t row) const {
    return (row % 2 != 0 ? mEvenRowStyle : mOddRowStyle).peek();
}

const SpreadStyleObject* SpreadSheet::styleObject(std::int64_t row, std::int64_t column) const {
    const SpreadCell* stored = storedCell(row, column);
    return stored ? stored->styleRef().peek() : nullptr;
}

std::pair<std::int64_t, std::int64_t> SpreadSheet::styleAnchor(std::int64_t row, std::int64_t column) const {
    std::int64_t top = 0, left = 0;
    getAutoMergeSize(mMerges.getTopRow(row, column), mMerges.getLeftColumn(row, column), &top, &left, nullptr,
                     nullptr);
    return {top, left};
}

void SpreadSheet::collectStyleLayers(std::int64_t row, std::int64_t column, int options,
                                     StyleLayerObjects& refs) const {
    const std::int64_t ar = mMerges.getTopRow(row, column);
    const std::int64_t ac = mMerges.getLeftColumn(row, column);
    std::int64_t mr = ar, mc = ac;
    getAutoMergeSize(ar, ac, &mr, &mc, nullptr, nullptr);

    const SpreadStyleObject* const rowStyle = (options & MergeRowStyle) ? this->row(row)->styleRef().peek() : nullptr;
    const SpreadStyleObject* const columnStyle =
        (options & MergeColumnStyle) ? this->column(column)->styleRef().peek() : nullptr;
    const SpreadStyleObject* const alternate = (options & MergeAlternateRowStyle) ? alternateObject(row) : nullptr;
    if (options & MergeCellStyle)
        refs[LAYER_CELL] = styleObject(ar, ac);
    refs[LAYER_ROW] = rowStyle;
    refs[LAYER_COLUMN] = columnStyle;
    refs[LAYER_ALTERNATE] = alternate;
    if (options & MergeDefaultStyle)
        refs[LAYER_DEFAULT] = mDefaultStyle.peek();
    if (options & MergeNeighbourStyles) {
        const std::int64_t up = visibleUpperRow(row);
        const std::int64_t down = visibleLowerRow(row);
        const std::int64_t left = visibleLeftColumn(column);
        const std::int64_t right = visibleRightColumn(column);
        if (const auto [r, c] = styleAnchor(up, column); r >= 0) {
            refs[LAYER_UP] = styleObject(r, c);
            refs[LAYER_UP + 1] = this->row(up)->styleRef().peek();
            refs[LAYER_UP + 2] = columnStyle;
            refs[LAYER_UP + 3] = alternate ? alternateObject(up) : nullptr;
        }
        if (const auto [r, c] = styleAnchor(down, column); r < mMaxRows) {
            refs[LAYER_DOWN] = styleObject(r, c);
            refs[LAYER_DOWN + 1] = this->row(down)->styleRef().peek();
            refs[LAYER_DOWN + 2] = columnStyle;
            refs[LAYER_DOWN + 3] = alternate ? alternateObject(down) : nullptr;
        }
        if (const auto [r, c] = styleAnchor(row, left); c >= 0) {
            refs[LAYER_LEFT] = styleObject(r, c);
            refs[LAYER_LEFT + 1] = rowStyle;
            refs[LAYER_LEFT + 2] = this->column(left)->styleRef().peek();
            refs[LAYER_LEFT + 3] = alternate;
        }
        if (const auto [r, c] = styleAnchor(row, right); c < mMaxColumns) {
            refs[LAYER_RIGHT] = styleObject(r, c);
            refs[LAYER_RIGHT + 1] = rowStyle;
            refs[LAYER_RIGHT + 2] = this->column(right)->styleRef().peek();
            refs[LAYER_RIGHT + 3] = alternate;
        }
        if (mr != ar || mc != ac)
            refs[LAYER_AUTOMERGE] = styleObject(mr, mc);
    }
}

SpreadStyle SpreadSheet::generateCellStyle(std::int64_t row, std::int64_t column, int options) const {
    SpreadStyle out;
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return out;
    StyleLayerObjects objects{};
    collectStyleLayers(row, column, options, objects);
    SpreadStyleLayers layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        layers[i] = objects[i] ? &objects[i]->style() : nullptr;
    SpreadStyle::combineLayers(out, layers);
    return out;
}

// The layers' shared numbers find a combination made for other cells; only a new one is combined.
const SpreadStyle& SpreadSheet::cellStyle(std::int64_t row, std::int64_t column) const {
    if (const SpreadStyle* cached = mStyleCache.find(row, column))
        return *cached;
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns) {
        static const QSharedDataPointer<SpreadStyle> outside = SpreadStyleTable::share(SpreadStyle()).value;
        return mStyleCache.store(row, column, outside);
    }
    StyleLayerObjects objects{};
    collectStyleLayers(row, column, MergeAll, objects);
    SpreadCellStyleCache::LayerIds ids;
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = objects[i] ? objects[i]->sharedStyleId() : 0;
    if (const QSharedDataPointer<SpreadStyle>* combined = mStyleCache.combination(ids))
        return mStyleCache.store(row, column, *combined);
    // Asking for the numbers may have swapped the objects' values, so the data is read after.
    SpreadStyleLayers layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        layers[i] = objects[i] ? &objects[i]->style() : nullptr;
    SpreadStyle out;
    SpreadStyle::combineLayers(out, layers);
    const QSharedDataPointer<SpreadStyle> shared = SpreadStyleTable::share(std::move(out)).value;
    mStyleCache.storeCombination(ids, shared);
    return mStyleCache.store(row, column, shared);
}

void SpreadSheet::invalidateCellStyleCacheMain(std::int64_t row, std::int64_t column) const {
    if (mStyleCache.count() == 0)
        return;
    if (row < 0 && column < 0)
        mStyleCache.clear();
    else if (column < 0)
        mStyleCache.eraseRow(row);
    else if (row < 0)
        mStyleCache.eraseColumn(column);
    else
        mStyleCache.erase(row, column);
}

// A cell's borders come from its neighbours' styles, hence the ring of one cell around it.
void SpreadSheet::setCellStyle(std::int64_t row, std::int64_t column, SpreadStyleObject::CStrongRef style) {
    SpreadCell* target = cell(row, column);
    if (!target)
        return;
    target->setStyle(std::move(style));
    invalidateCellStyleCache(row, column);
}

void SpreadSheet::invalidateCellStyleCache(std::int64_t row, std::int64_t column) const {
    invalidateCellContentSize(row, column);
    if (mStyleCache.count() == 0)
        return;
    if (row < 0 && column < 0) {
        invalidateCellStyleCacheMain(-1, -1);
    } else if (column < 0) {
        for (std::int64_t r = row - 1; r <= row + 1; ++r) {
            if (r >= 0 && r < mMaxRows)
                invalidateCellStyleCacheMain(r, -1);
        }
    } else if (row < 0) {
        for (std::int64_t c = column - 1; c <= column + 1; ++c) {
            if (c >= 0 && c < mMaxColumns)
                invalidateCellStyleCacheMain(-1, c);
        }
    } else {
        for (std::int64_t r = row - 1; r <= row + 1; ++r) {
            for (std::int64_t c = column - 1; c <= column + 1; ++c) {
                if (r >= 0 && r < mMaxRows && c >= 0 && c < mMaxColumns)
                    invalidateCellStyleCacheMain(r, c);
            }
        }
    }
}

void SpreadSheet::invalidateCellStyleCache(const SpreadRange& range) const {
    invalidateCellContentSize(range);
    if (mStyleCache.count() == 0)
        return;
    if (range.row1() < 0 || range.column1() < 0) {
        invalidateCellStyleCache(-1, -1);
        return;
    }
    const SpreadRange ring = range.block().expand();
    // A block larger than the cache is cleared by walking the cache instead of the block.
    const double cells = double(ring.rowsCount()) * double(ring.columnsCount());
    if (cells <= double(mStyleCache.count())) {
        ring.each([this](std::int64_t r, std::int64_t c) { invalidateCellStyleCacheMain(r, c); });
        return;
    }
    mStyleCache.eraseIf([&ring](std::int64_t r, std::int64_t c) { return ring.contain(r + 1, c + 1); });
}

constants::CellType SpreadSheet::cellStyleCellType(std::int64_t row, std::int64_t column) const {
    constants::CellType type = constants::Text;
    symbol_t subType;
    cellStyleCellTypeSubType(row, column, type, subType);
    return type;
}

symbol_t SpreadSheet::cellStyleSubType(std::int64_t row, std::int64_t column) const {
    constants::CellType type = constants::Text;
    symbol_t subType;
    cellStyleCellTypeSubType(row, column, type, subType);
    return subType;
}

// The cell's own layer is that of the cell itself, not its merge's anchor.
void SpreadSheet::cellStyleCellTypeSubType(std::int64_t row, std::int64_t column, constants::CellType& type,
                                           symbol_t& subType) const {
    type = constants::Text;
    subType = symbol_t();
    bool typeFound = false, subTypeFound = false;
    const SpreadLine* rowLine = this->row(row);
    const SpreadLine* columnLine = this->column(column);
    for (const StyleRef& layer : {styleRef(row, column), rowLine ? rowLine->style() : StyleRef(),
                                  columnLine ? columnLine->style() : StyleRef(),
                                  row >= 0 ? alternateStyle(row) : StyleRef(), mDefaultStyle.get()}) {
        const SpreadStyle* style = data(layer);
        if (!style)
            continue;
        if (!typeFound && style->isSpecified(styleMask(STYLE_CELLTYPE))) {
            type = constants::CellType(style->cellType);
            typeFound = true;
        }
        if (!subTypeFound && style->isSpecified(styleMask(STYLE_SUBTYPE))) {
            subType = style->subType;
            subTypeFound = true;
        }
        if (typeFound && subTypeFound)
            return;
    }
}

} // namespace jex::objects::spread
