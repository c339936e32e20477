// Sorting the rows (or columns) of a range by key columns (or rows): a stable order of the
// visible lines, then each line's cells written to its new place. Its undo record holds the
// lines that change places, whole.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::spread {
namespace {

// One key cell as the sort compares it. Integers, other numbers and texts are read once: for
// them equality and order are those of the cells' values, without the conversions a general
// comparison makes; any other value (dates, booleans, errors, empty) compares as its cell.
class SortKey {
public:
    SortKey() = default;
    explicit SortKey(const SpreadCell* cell) : mCell(cell), mType(cell ? cell->dataType() : 0) {
        if (!cell || cell->isError())
            return;
        const Primitive& value = cell->value();
        if (value.isInteger()) {
            mForm = Form::Integer;
            mInteger = value.getInteger();
            mReal = double(mInteger);
        } else if (value.isNumber() && !std::isnan(value.getNumber())) {
            mForm = Form::Real;
            mReal = value.getNumber();
        } else if (value.isString()) {
            mForm = Form::Text;
            mText = &value.getString();
        }
    }

    // Negative when this key's line goes first, 0 when the keys are level: the order of
    // SpreadCell::compareLessThan, empty cells last in both directions.
    int order(const SortKey& other, bool ascending) const {
        if (!mCell || !other.mCell)
            return 0;
        if (mType != other.mType) {
            if (mType == constants::DATATYPE_EMPTY)
                return 1;
            if (other.mType == constants::DATATYPE_EMPTY)
                return -1;
            return (mType < other.mType) == ascending ? -1 : 1;
        }
        int found = 0;
        if (mForm == Form::Integer && other.mForm == Form::Integer)
            found = mInteger < other.mInteger ? -1 : mInteger > other.mInteger ? 1 : 0;
        else if (numeric() && other.numeric())
            found = mReal < other.mReal ? -1 : mReal > other.mReal ? 1 : 0;
        else if (mForm == Form::Text && other.mForm == Form::Text)
            found = mText->compare(*other.mText);
        else if (*mCell == *other.mCell)
            return 0;
        else
            return mCell->compareLessThan(*other.mCell, ascending) ? -1 : 1;
        if (found == 0)
            return 0;
        return (found < 0) == ascending ? -1 : 1;
    }

private:
    enum class Form : std::uint8_t { Other, Integer, Real, Text };
    bool numeric() const { return mForm == Form::Integer || mForm == Form::Real; }

    const SpreadCell* mCell = nullptr;
    std::int64_t mType = 0;
    Form mForm = Form::Other;
    std::int64_t mInteger = 0;
    double mReal = 0;
    const string_t* mText = nullptr;
};

} // namespace

std::vector<std::int64_t> SpreadSheet::getRangeIndices(const SpreadRange& range, constants::SortByType lines) const {
    const SpreadRange area = loopRange(range);
    const bool rows = lines == constants::SORTBY_ROW;
    std::vector<std::int64_t> visible;
    for (std::int64_t line = (rows ? area.row1() : area.column1()) - 1; line < (rows ? area.row2() : area.column2());
         ++line) {
        if (rows ? isVisibleRow(line) : isVisibleColumn(line))
            visible.push_back(line);
    }
    return visible;
}

void SpreadSheet::sort(const SpreadRange& range, constants::SortByType sortBy, const SortKeys& keys,
                       std::int64_t push) {
    const SpreadRange area = loopRange(range);
    if (area.row1() < 1 || area.row2() < area.row1() || area.column1() < 1 || area.column2() < area.column1())
        return;
    const bool byRow = sortBy == constants::SORTBY_ROW;
    const std::int64_t across1 = (byRow ? area.column1() : area.row1()) - 1;
    const std::int64_t across2 = (byRow ? area.column2() : area.row2()) - 1;
    const SpreadSheet& reading = *this;
    const auto at = [byRow, &reading](std::int64_t line, std::int64_t across) {
        return byRow ? reading.cellRef(line, across) : reading.cellRef(across, line);
    };

    // The key cells of every visible line, looked up once and read into a form the comparison
    // takes without a map or a conversion.
    const std::vector<std::int64_t> unsorted = getRangeIndices(area, sortBy);
    const std::size_t keyCount = keys.size();
    std::vector<SortKey> keyCells(unsorted.size() * keyCount);
    for (std::size_t i = 0; i < unsorted.size(); ++i) {
        for (std::size_t k = 0; k < keyCount; ++k)
            keyCells[i * keyCount + k] = SortKey(at(unsorted[i], keys[k].first));
    }
    std::vector<std::size_t> order(unsorted.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < keyCount; ++k) {
            const int found = keyCells[x * keyCount + k].order(keyCells[y * keyCount + k],
                                                               keys[k].second == constants::SORTORDER_ASCENDING);
            if (found != 0)
                return found < 0;
        }
        return false;
    });

    // What the sort changes, before it does: every line that takes another's place, with its
    // whole cells, and when whole lines move the own settings (height, style, tag...) of those
    // that get another record than they have.
    const bool wholeLines = range.row1() < 0 || range.column1() < 0;
    const auto line = [byRow, this](std::int64_t n) { return byRow ? row(n) : column(n); };
    if (mUndoBuffer.pushStep(push, *this)) {
        std::vector<std::int64_t> placed, records;
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (order[k] == k)
                continue;
            placed.push_back(unsorted[k]);
            if (wholeLines && !(*line(unsorted[k]) == *line(unsorted[order[k]])))
                records.push_back(unsorted[k]);
        }
        mUndoBuffer.pushPlacedLines(SpreadUndoBuffer::continuing(push), *this, byRow, placed, across1, across2,
                                    records);
    }

    // The cells are moved out, then into their new places. The formulas are unlinked at their
    // old places and re-based onto their new cells like copies; each place keeps the cells that
    // refer to it.
    for (const std::int64_t line : unsorted) {
        for (std::int64_t across = across1; across <= across2; ++across)
            byRow ? unlinkCell(line, across) : unlinkCell(across, line);
    }
    const std::int64_t width = across2 - across1 + 1;
    const auto place = [&](std::int64_t line, std::int64_t across) {
        return byRow ? cell(line, across) : cell(across, line);
    };
    std::vector<SpreadCell> moved(unsorted.size() * std::size_t(width));
    for (std::size_t i = 0; i < unsorted.size(); ++i) {
        for (std::int64_t across = across1; across <= across2; ++across) {
            SpreadCell* source = place(unsorted[i], across);
            SpreadCell& taken = moved[i * std::size_t(width) + std::size_t(across - across1)];
            taken = std::move(*source);
            if (SpreadCellLinks* links = taken.links(); links && !links->affectTo.empty())
                source->makeLinks().affectTo.swap(links->affectTo);
        }
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (std::int64_t across = across1; across <= across2; ++across) {
            SpreadCell* target = place(unsorted[k], across);
            std::set<SpreadIndex> referring;
            if (SpreadCellLinks* links = target->links())
                referring.swap(links->affectTo);
            *target = std::move(moved[order[k] * std::size_t(width) + std::size_t(across - across1)]);
            if (!referring.empty())
                target->makeLinks().affectTo.swap(referring);
            if (target->parsedFormula())
                byRow ? updateCopiedCellFormula(unsorted[k], across) : updateCopiedCellFormula(across, unsorted[k]);
        }
    }
    // Whole lines carry their settings.
    if (wholeLines) {
        const auto edited = [byRow, this](std::int64_t n) { return byRow ? editRow(n) : editColumn(n); };
        std::vector<SpreadLine> moved;
        moved.reserve(order.size());
        for (const std::size_t i : order)
            moved.push_back(*line(unsorted[i]));
        // A line that gets the record it has is left, so lines of the tail stay in it.
        for (std::size_t k = 0; k < order.size(); ++k)
            if (!(*line(unsorted[k]) == moved[k]))
                *edited(unsorted[k]) = std::move(moved[k]);
    }
    emptyCaches();
}

} // namespace jex::objects::spread
