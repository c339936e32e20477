// Auto fill: a source block extended over a fill range that holds it, by repeating its cells
// or, for a column (row) of plain numbers or dates, by continuing their linear series; the
// source's merges repeat with it, and whole lines repeat their line settings and header spans.

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/assert.h>

#include <algorithm>

namespace jex::objects::spread {

namespace {

// The cell type a style specifies, 0 (text) when it specifies none.
std::int64_t specifiedCellType(const SpreadStyle& style) {
    return style.isSpecified(styleMask(STYLE_CELLTYPE)) ? std::int64_t(style.cellType) : 0;
}

// Forwards when the two share their first position and the fill reaches further, backwards
// when they share the last; anything else fills nothing.
enum class Direction { None, Forwards, Backwards };
Direction directionOf(std::int64_t sourceFirst, std::int64_t sourceLast, std::int64_t fillFirst,
                      std::int64_t fillLast) {
    if (sourceFirst == fillFirst && sourceLast < fillLast)
        return Direction::Forwards;
    if (sourceLast == fillLast && fillFirst < sourceFirst)
        return Direction::Backwards;
    return Direction::None;
}

} // namespace

SpreadSheet::CheckRangeResult SpreadSheet::checkRangeAutoFillAvailable(const SpreadRange& source,
                                                                        const SpreadRange& fill) const {
    CheckRangeResult result;
    if (intersectMerge(source) || intersectMerge(fill)) {
        result.error = constants::OPERATIONERROR_CROSSINGMERGEDCELL;
        return result;
    }
    const SpreadRange s = loopRange(source);
    const SpreadRange f = loopRange(fill);
    if (f.columnsCount() > s.columnsCount()) {
        const SpreadRange added = s.column1() == f.column1()
                                      ? SpreadRange(s.row1(), s.column2() + 1, s.row2(), f.column2())
                                      : SpreadRange(s.row1(), f.column1(), s.row2(), s.column1() - 1);
        if (isLocked(added, true)) {
            result.error = constants::OPERATIONERROR_CELLLOCKED;
            return result;
        }
    }
    if (f.rowsCount() > s.rowsCount()) {
        const SpreadRange added = s.row1() == f.row1() ? SpreadRange(s.row2() + 1, f.column1(), f.row2(), f.column2())
                                                       : SpreadRange(f.row1(), f.column1(), s.row1() - 1, f.column2());
        if (isLocked(added, true)) {
            result.error = constants::OPERATIONERROR_CELLLOCKED;
            return result;
        }
    }
    // A position never made is a text cell unless a style of its lines or the sheet types it.
    bool typed = false;
    if (unmadeCellsMayBeTyped(s)) {
        for (std::int64_t r = s.row1() - 1; r < s.row2() && !typed; ++r)
            for (std::int64_t c = s.column1() - 1; c < s.column2() && !typed; ++c)
                typed = cellStyle(r, c).cellType != constants::Text;
    } else {
        eachMadeCellIn(s, [&](const SpreadIndex& at, const SpreadCell&) {
            typed = typed || cellStyle(at.row() - 1, at.column() - 1).cellType != constants::Text;
        });
    }
    if (typed) {
        result.error = constants::OPERATIONERROR_NOTUNIQUESTYLES;
        return result;
    }
    result.available = true;
    return result;
}

void SpreadSheet::autoFill(ActorContext& context, const IJEXObject& owner, const SpreadRange& source,
                           const SpreadRange& fill, bool forceRepeat, bool copyStyles,
                           const RowColumnCellIndices& locked, std::int64_t push) {
    if (source == fill)
        return;
    mUndoBuffer.pushRange(copyStyles ? push : push | UNDOPUSH_VALUEONLY, *this, fill);
    const SpreadRange s = loopRange(source);
    const SpreadRange f = loopRange(fill);
    // Horizontally first, then down (or up) from the widened block.
    if (f.columnsCount() != s.columnsCount()) {
        for (std::int64_t r = s.row1() - 1; r < s.row2(); ++r)
            autoFillSegment(context, owner, FillLine{false, r}, forceRepeat, copyStyles, s.column1() - 1,
                            s.column2() - 1, f.column1() - 1, f.column2() - 1, locked.cells);
        if (s.row1() == 1 && f.row1() == 1 && s.row2() == mMaxRows && f.row2() == mMaxRows) {
            autoFillLinesByRepeat(owner, mColumns, s.column1() - 1, s.column2() - 1, f.column1() - 1, f.column2() - 1,
                                  locked.columns);
            autoFillHeaderMerge(s.column1(), s.column2(), s.column2() + 1, f.column2(), mColumnHeader.merges());
        }
    }
    if (f.rowsCount() != s.rowsCount()) {
        const std::int64_t left = s.column1() == f.column1() ? s.column1() : f.column1();
        const std::int64_t right = s.column1() == f.column1() ? f.column2() : s.column2();
        for (std::int64_t c = left - 1; c < right; ++c)
            autoFillSegment(context, owner, FillLine{true, c}, forceRepeat, copyStyles, s.row1() - 1, s.row2() - 1,
                            f.row1() - 1, f.row2() - 1, locked.cells);
        if (s.column1() == 1 && f.column1() == 1 && s.column2() == mMaxColumns && f.column2() == mMaxColumns) {
            autoFillLinesByRepeat(owner, mRows, s.row1() - 1, s.row2() - 1, f.row1() - 1, f.row2() - 1, locked.rows);
            autoFillHeaderMerge(s.row1(), s.row2(), s.row2() + 1, f.row2(), mRowHeader.merges());
        }
    }
    autoFillMerge(s, f);
}

void SpreadSheet::autoFillSegment(ActorContext& context, const IJEXObject& owner, const FillLine& segment,
                                  bool forceRepeat, bool copyStyles, std::int64_t sourceFirst, std::int64_t sourceLast,
                                  std::int64_t fillFirst, std::int64_t fillLast, const std::set<SpreadIndex>& skip) {
    if (forceRepeat || detectAutoFillType(segment, sourceFirst, sourceLast) == AutoFillType::Repeat) {
        autoFillSegmentByRepeat(context, owner, true, copyStyles, segment, sourceFirst, sourceLast, fillFirst, fillLast,
                                skip);
    } else {
        autoFillSegmentByRepeat(context, owner, false, copyStyles, segment, sourceFirst, sourceLast, fillFirst,
                                fillLast, {});
        autoFillSegmentValueByPermutation(segment, sourceFirst, sourceLast, fillFirst, fillLast);
    }
}

SpreadSheet::AutoFillType SpreadSheet::detectAutoFillType(const FillLine& segment, std::int64_t first,
                                                          std::int64_t last) const {
    const SpreadCell* head = cellRef(segment.row(first), segment.column(first));
    if (!head)
        return AutoFillType::Repeat;
    const std::int64_t headType = specifiedCellType(cellStyle(segment.row(first), segment.column(first)));
    for (std::int64_t p = first; p <= last; ++p) {
        const SpreadCell* c = cellRef(segment.row(p), segment.column(p));
        if (!c || c->isFormula() || c->hasHtml() || c->value().type() != head->value().type() ||
            specifiedCellType(cellStyle(segment.row(p), segment.column(p))) != headType)
            return AutoFillType::Repeat;
    }
    const Primitive::Type type = head->value().type();
    const bool numeric = type == Primitive::Type::Integer || type == Primitive::Type::Number ||
                         type == Primitive::Type::Fixed || type == Primitive::Type::Date;
    return numeric && headType == constants::Text ? AutoFillType::Series : AutoFillType::Repeat;
}

void SpreadSheet::autoFillSegmentByRepeat(ActorContext& context, const IJEXObject& owner, bool copyValues,
                                          bool copyStyles, const FillLine& segment, std::int64_t sourceFirst,
                                          std::int64_t sourceLast, std::int64_t fillFirst, std::int64_t fillLast,
                                          const std::set<SpreadIndex>& skip) {
    const Direction direction = directionOf(sourceFirst, sourceLast, fillFirst, fillLast);
    if (direction == Direction::None)
        return;
    const bool forwards = direction == Direction::Forwards;
    const std::int64_t count = sourceLast - sourceFirst + 1;
    const std::int64_t start = forwards ? sourceLast + 1 : sourceFirst - 1;
    const std::int64_t end = forwards ? fillLast : fillFirst;
    const std::int64_t step = forwards ? 1 : -1;
    // A repeat of the cells changes a place only where its source cell or the place itself is
    // made: elsewhere both read as fresh cells of one lock, unless a line across locks
    // otherwise. Only those places are visited, each at its turn of the walk.
    std::vector<std::int64_t> places;
    const bool sparse = copyValues && copyStyles &&
                        !(segment.vertical ? mRows : mColumns)
                             .any(std::min(fillFirst, sourceFirst), std::max(fillLast, sourceLast),
                                  [this](const SpreadLine& line) { return line.defaultLockValue() != mDefaultLock; });
    if (sparse) {
        const std::int64_t nearest = std::min(start, end), farthest = std::max(start, end);
        eachMadeCellOfLine(!segment.vertical, segment.line, nearest, farthest,
                           [&places](std::int64_t p, const SpreadCell&) { places.push_back(p); });
        eachMadeCellOfLine(!segment.vertical, segment.line, sourceFirst, sourceLast, [&](std::int64_t from, const SpreadCell&) {
            for (std::int64_t p = start + step * (forwards ? from - sourceFirst : sourceLast - from);
                 forwards ? p <= end : p >= end; p += step * count)
                places.push_back(p);
        });
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        if (!forwards)
            std::reverse(places.begin(), places.end());
    }
    std::size_t next = 0;
    std::int64_t offset = 0;
    for (std::int64_t p = start; forwards ? p <= end : p >= end; p += step, offset = (offset + 1) % count) {
        if (sparse) {
            if (next == places.size())
                break;
            p = places[next++];
            offset = (p - start) * step % count;
        }
        const std::int64_t r = segment.row(p), c = segment.column(p);
        if (skip.count(SpreadIndex(r + 1, c + 1)))
            continue;
        const std::int64_t from = forwards ? sourceFirst + offset : sourceLast - offset;
        const std::int64_t sr = segment.row(from), sc = segment.column(from);
        if (!cellRef(sr, sc) || !cellRef(r, c))
            break;
        SpreadCell* target = cell(r, c);
        const SpreadCell& origin = *cellRef(sr, sc);
        if (copyStyles) {
            target->setStyle(origin.style() ? SpreadStyleObject::CStrongRef(owner, origin.style())
                                            : SpreadStyleObject::CStrongRef());
            target->setLock(origin.lock());
            target->setTag(origin.tag());
            target->setComment(origin.comment());
        } else {
            // Only the number format travels, so that a series keeps its look.
            const Reference::Local<SpreadStyleObject> format =
                SpreadStyleObject::createObject(context, constants::Text, symbol_t());
            format->style().setNumberFormat(cellStyle(sr, sc).numberFormat);
            target->setStyle(SpreadStyleObject::CStrongRef(owner, format));
        }
        if (origin.hasHtml())
            target->setHtml(origin.html());
        else
            target->clearHtml();
        if (copyValues) {
            // A formula repeats like a copy: its relative references shift with it.
            copyFormula(origin, r, c);
            if (!origin.isFormula())
                target->setValue(origin.value());
        }
    }
    emptyCaches();
}

void SpreadSheet::autoFillSegmentValueByPermutation(const FillLine& segment, std::int64_t sourceFirst,
                                                    std::int64_t sourceLast, std::int64_t fillFirst,
                                                    std::int64_t fillLast) {
    const Direction direction = directionOf(sourceFirst, sourceLast, fillFirst, fillLast);
    if (direction == Direction::None)
        return;
    const bool forwards = direction == Direction::Forwards;
    const std::int64_t startPosition = forwards ? sourceFirst : sourceLast;
    const std::int64_t endPosition = forwards ? sourceLast : sourceFirst;
    const SpreadCell* startCell = cellRef(segment.row(startPosition), segment.column(startPosition));
    const SpreadCell* endCell = cellRef(segment.row(endPosition), segment.column(endPosition));
    if (!startCell || !endCell)
        return;
    const double a = startCell->cellValueNumber().toNumber();
    const double b = endCell->cellValueNumber().toNumber();
    const std::int64_t n = forwards ? endPosition - startPosition : startPosition - endPosition;
    const double step = n == 0 ? 0.0 : (b - a) / double(n);
    const bool date = startCell->value().isDate();
    const std::int64_t along = forwards ? 1 : -1;
    const std::int64_t stop = forwards ? fillLast : fillFirst;
    std::int64_t k = 1;
    for (std::int64_t p = endPosition + along; forwards ? p <= stop : p >= stop; p += along, ++k) {
        SpreadCell* target = cell(segment.row(p), segment.column(p));
        if (!target)
            break;
        const double value = b + double(k) * step;
        target->setValue(date ? Primitive::Date(SpreadFormatter::fromExcelSerial(value)) : Primitive::Number(value));
    }
    emptyCaches();
}

void SpreadSheet::autoFillLinesByRepeat(const IJEXObject& owner, SpreadLines& lines,
                                        std::int64_t sourceFirst, std::int64_t sourceLast, std::int64_t fillFirst,
                                        std::int64_t fillLast, const std::unordered_set<std::int64_t>& skip) {
    const Direction direction = directionOf(sourceFirst, sourceLast, fillFirst, fillLast);
    if (direction == Direction::None)
        return;
    const bool forwards = direction == Direction::Forwards;
    const std::int64_t count = sourceLast - sourceFirst + 1;
    const std::int64_t step = forwards ? 1 : -1;
    const std::int64_t stop = forwards ? fillLast : fillFirst;
    std::int64_t offset = 0;
    for (std::int64_t p = forwards ? sourceLast + 1 : sourceFirst - 1; forwards ? p <= stop : p >= stop;
         p += step, offset = (offset + 1) % count) {
        if (skip.count(p + 1) || p < 0 || p >= lines.size())
            continue;
        const SpreadLine origin = lines[forwards ? sourceFirst + offset : sourceLast - offset];
        SpreadLine& target = lines.edit(p);
        target = origin;
        if (origin.style())
            target.setStyle(SpreadStyleObject::CStrongRef(owner, origin.style()));
    }
    emptyCaches();
}

// Only a forward fill gets there (`from` lies past its end otherwise).
void SpreadSheet::autoFillHeaderMerge(std::int64_t first, std::int64_t last, std::int64_t from, std::int64_t to,
                                      SpreadHeaderMerge& spans) {
    const SpreadHeaderMerge::List inside = spans.contained(first - 1, last - 1);
    std::vector<SpreadHeaderMerge::MergeInfo> added;
    for (; from < to; from += last - first + 1) {
        const std::int64_t shift = from - first;
        for (const SpreadHeaderMerge::MergeInfo& span : inside) {
            // A repetition that the fill's end cuts gets no span, as with merges of cells.
            if (span.last + shift <= to - 1)
                added.push_back({span.first + shift, span.last + shift});
        }
    }
    for (const SpreadHeaderMerge::MergeInfo& span : added)
        spans.insert(span);
}

void SpreadSheet::autoFillMerge(const SpreadRange& source, const SpreadRange& fill) {
    const std::int64_t rows = source.rowsCount(), columns = source.columnsCount();
    const std::int64_t rowRepeat = fill.rowsCount() / rows, columnRepeat = fill.columnsCount() / columns;
    const std::int64_t down = fill.row2() > source.row2() ? 1 : -1;
    const std::int64_t right = fill.column2() > source.column2() ? 1 : -1;
    const SpreadMerge::List inside = mMerges.contained(source);
    std::vector<SpreadRange> copies;
    for (std::int64_t i = 0; i < rowRepeat; ++i) {
        for (std::int64_t j = 0; j < columnRepeat; ++j) {
            if (i == 0 && j == 0)
                continue;
            for (const SpreadRange& m : inside)
                copies.push_back(m.offsetRange(down * i * rows, right * j * columns));
        }
    }
    for (const SpreadRange& copy : copies)
        mMerges.insert(copy);
    emptyCaches();
}

} // namespace jex::objects::spread
