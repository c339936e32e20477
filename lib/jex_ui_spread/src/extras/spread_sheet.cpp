// The sheet's storage: cells made on demand, lines, resizing within the worksheet limits,
// clearing, copying and the walks over ranges and data.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/assert.h>

#include <QDateTime>

#include <algorithm>

namespace jex::objects::spread {

SpreadSheet::SpreadSheet() { clear(); }

SpreadSheet::SpreadSheet(const SpreadSheet& other) { *this = other; }

SpreadSheet::~SpreadSheet() = default;

SpreadSheet& SpreadSheet::operator=(const SpreadSheet& other) {
    if (this != &other) {
        mRows = other.mRows;
        mColumns = other.mColumns;
        mCells = other.mCells;
        forgetStoredRows();
        // A copied cell leaves behind the cells that refer to it; the copy has the same places.
        for (auto& [row, cells] : mCells) {
            const CellRow& original = other.mCells.at(row);
            cells.each([&original](std::int64_t c, SpreadCell& cell) {
                if (const SpreadCellLinks* links = original.find(c)->links(); links && !links->affectTo.empty())
                    cell.makeLinks().affectTo = links->affectTo;
            });
        }
        mSelectedRanges = other.mSelectedRanges;
        mMerges = other.mMerges;
        mMaxColumns = other.mMaxColumns;
        mMaxRows = other.mMaxRows;
        mHasWideReferences = other.mHasWideReferences;
        mActiveCellIndex = other.mActiveCellIndex;
#define JEX_COPY_SETTING(type, name, setter, fallback) m_##name = other.m_##name;
        JEX_SPREAD_SHEET_SETTINGS(JEX_COPY_SETTING)
#undef JEX_COPY_SETTING
        mDefaultLock = other.mDefaultLock;
        mColumnHeader = other.mColumnHeader;
        mRowHeader = other.mRowHeader;
        mDefaultStyle = other.mDefaultStyle;
        mEvenRowStyle = other.mEvenRowStyle;
        mOddRowStyle = other.mOddRowStyle;
        mImages = other.mImages;
    }
    // The theme stays the sheet's own.
    emptyCaches();
    return *this;
}

SpreadSheet& SpreadSheet::operator=(SpreadSheet&& other) {
    if (this == &other)
        return *this;
    mRows = std::move(other.mRows);
    mColumns = std::move(other.mColumns);
    mCells = std::move(other.mCells);
    forgetStoredRows();
    other.forgetStoredRows();
    mSelectedRanges = std::move(other.mSelectedRanges);
    mActiveCellIndex = other.mActiveCellIndex;
    mMerges = std::move(other.mMerges);
    mMaxRows = other.mMaxRows;
    mMaxColumns = other.mMaxColumns;
    // The formulas that came along keep their shared trees and their wide references.
    mFormulaPool = std::move(other.mFormulaPool);
    mHasWideReferences = other.mHasWideReferences;
#define JEX_MOVE_SETTING(type, name, setter, fallback) m_##name = std::move(other.m_##name);
    JEX_SPREAD_SHEET_SETTINGS(JEX_MOVE_SETTING)
#undef JEX_MOVE_SETTING
    mDefaultLock = other.mDefaultLock;
    mColumnHeader = std::move(other.mColumnHeader);
    mRowHeader = std::move(other.mRowHeader);
    mDefaultStyle = std::move(other.mDefaultStyle);
    mEvenRowStyle = std::move(other.mEvenRowStyle);
    mOddRowStyle = std::move(other.mOddRowStyle);
    mImages = std::move(other.mImages);
    mTheme = std::move(other.mTheme);
    mUndoBuffer.clear();
    emptyCaches();
    return *this;
}

// --- storage

bool SpreadSheet::freshLock(std::int64_t row, std::int64_t column) const {
    const SpreadLine* line = this->row(row);
    const SpreadLine* columnLine = this->column(column);
    return (line && line->defaultLockValue()) || (columnLine && columnLine->defaultLockValue());
}

const SpreadSheet::CellRow*& SpreadSheet::rowIndexEntry(std::int64_t row) const {
    const std::size_t page = std::size_t(row) >> kRowPageBits;
    if (page >= mRowPages.size())
        mRowPages.resize(page + 1);
    if (!mRowPages[page])
        mRowPages[page] = std::make_unique<RowPage>(RowPage{});
    return (*mRowPages[page])[std::size_t(row) & kRowPageMask];
}

const SpreadSheet::CellRow* SpreadSheet::indexedRow(std::int64_t row) const {
    const auto found = mCells.find(row);
    if (found == mCells.end())
        return nullptr;
    return rowIndexEntry(row) = &found->second;
}

// Inline in this file, which asks it (and madeRow) for every cell looked up; a row not reached
// yet is found in the map once.
inline const SpreadSheet::CellRow* SpreadSheet::storedRow(std::int64_t row) const {
    const std::size_t page = std::size_t(row) >> kRowPageBits;
    if (page < mRowPages.size() && mRowPages[page]) {
        if (const CellRow* cells = (*mRowPages[page])[std::size_t(row) & kRowPageMask])
            return cells;
    }
    return indexedRow(row);
}

inline SpreadSheet::CellRow& SpreadSheet::madeRow(std::int64_t row) {
    const CellRow* cells = storedRow(row);
    if (!cells)
        cells = rowIndexEntry(row) = &mCells[row];
    // The sheet itself is not const here.
    return const_cast<CellRow&>(*cells);
}

void SpreadSheet::forgetStoredRows(std::int64_t first) const {
    const std::size_t from = std::size_t(std::max<std::int64_t>(first, 0));
    const std::size_t page = from >> kRowPageBits;
    if (page >= mRowPages.size())
        return;
    // The page holding `first` keeps the rows before it; later pages go.
    if (mRowPages[page]) {
        RowPage& entries = *mRowPages[page];
        std::fill(entries.begin() + std::ptrdiff_t(from & kRowPageMask), entries.end(), nullptr);
    }
    mRowPages.resize(page + 1);
}

SpreadCell* SpreadSheet::cell(std::int64_t row, std::int64_t column) {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return nullptr;
    return &madeRow(row).make(column, [this, row](std::int64_t c) { return freshLock(row, c); });
}

bool SpreadSheet::isMaterialised(std::int64_t row, std::int64_t column) const {
    return storedCell(row, column) != nullptr;
}

const SpreadCell* SpreadSheet::storedCell(std::int64_t row, std::int64_t column) const {
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return nullptr;
    const CellRow* cells = storedRow(row);
    return cells ? cells->find(column) : nullptr;
}

const SpreadCell* SpreadSheet::cellRef(std::int64_t row, std::int64_t column) const {
    static const SpreadCell unlocked(false);
    static const SpreadCell locked(true);
    if (row < 0 || row >= mMaxRows || column < 0 || column >= mMaxColumns)
        return nullptr;
    const CellRow* cells = storedRow(row);
    if (const SpreadCell* stored = cells ? cells->find(column) : nullptr)
        return stored;
    return freshLock(row, column) ? &locked : &unlocked;
}

SpreadLine* SpreadSheet::editRow(std::int64_t row) {
    if (row < 0 || row >= mMaxRows)
        return nullptr;
    JEX_ASSERT(row < mRows.size());
    return &mRows.edit(row);
}

std::int64_t SpreadSheet::nextOwnLine(bool rows, std::int64_t from) const {
    const SpreadLines& lines = rows ? mRows : mColumns;
    const std::int64_t count = rows ? mMaxRows : mMaxColumns;
    const std::int64_t found = lines.find(from, 1, [&lines](const SpreadLine& line) { return !(line == lines.tail()); });
    return found < count ? found : -1;
}

void SpreadSheet::resetLines(bool rows, std::int64_t first, std::int64_t last, const SpreadLine& line) {
    (rows ? mRows : mColumns).reset(first, std::min(last, (rows ? mMaxRows : mMaxColumns) - 1), line);
}

const SpreadLine* SpreadSheet::row(std::int64_t row) const {
    if (row < 0 || row >= mMaxRows)
        return nullptr;
    JEX_ASSERT(row < mRows.size());
    return &mRows[row];
}

SpreadLine* SpreadSheet::editColumn(std::int64_t column) {
    if (column < 0 || column >= mMaxColumns)
        return nullptr;
    JEX_ASSERT(column < mColumns.size());
    return &mColumns.edit(column);
}

const SpreadLine* SpreadSheet::column(std::int64_t column) const {
    if (column < 0 || column >= mMaxColumns)
        return nullptr;
    JEX_ASSERT(column < mColumns.size());
    return &mColumns[column];
}

Reference::Local<SpreadStyleObject> SpreadSheet::styleRef(std::int64_t row, std::int64_t column) const {
    if (!isMaterialised(row, column))
        return {};
    return cellRef(row, column)->style();
}

// --- size

void SpreadSheet::setMaxRows(std::int64_t rows) {
    if (rows >= 0)
        allocate(std::min(rows, MAX_ROWS), mMaxColumns);
}

void SpreadSheet::setMaxColumns(std::int64_t columns) {
    if (columns >= 0)
        allocate(mMaxRows, std::min(columns, MAX_COLUMNS));
}

std::int64_t SpreadSheet::appendRow(const SpreadRange& range) {
    if (range.row1() >= 0 && range.column1() >= 0)
        return -1;
    const std::int64_t added = mMaxRows;
    if (added >= MAX_ROWS)
        return -1;
    allocate(mMaxRows + 1, mMaxColumns);
    return added;
}

void SpreadSheet::allocate(std::int64_t rows, std::int64_t columns) {
    JEX_ASSERT(rows >= 0 && rows <= MAX_ROWS && columns >= 0 && columns <= MAX_COLUMNS);
    if (rows > 0 && columns > 0) {
        // Cut down as a deletion of the last lines, unrecorded: formulas that referred to the
        // cells that go lose those references, and their links go with the cells.
        std::set<SpreadIndex> scratch;
        if (rows < mMaxRows)
            changeLines(true, rows, rows - mMaxRows, scratch, UNDOPUSH_NONE);
        if (columns < mMaxColumns)
            changeLines(false, columns, columns - mMaxColumns, scratch, UNDOPUSH_NONE);
    } else {
        mMerges.clear();
        mCells.clear();
        forgetStoredRows();
        if (rows == 0)
            mRowHeader.merges().clear();
        if (columns == 0)
            mColumnHeader.merges().clear();
    }
    mRows.resize(rows, SpreadLine(m_defaultRowHeight, mDefaultLock));
    mColumns.resize(columns, SpreadLine(m_defaultColumnWidth, mDefaultLock));
    mMaxRows = rows;
    mMaxColumns = columns;
    mMerges.updateMaxSize(std::int32_t(rows), std::int32_t(columns));
    mColumnHeader.merges().updateMaxSize(std::int32_t(columns));
    mRowHeader.merges().updateMaxSize(std::int32_t(rows));
    emptyCaches();
}

void SpreadSheet::emptyCaches() const {
    invalidateCellStyleCacheMain(-1, -1);
    invalidateCellContentSize(-1, -1);
    mAutoMergeCache.clear();
}

void SpreadSheet::clear() {
    allocate(0, 0);
    mRowHeader = SpreadHeader(constants::AUTOTEXT_NUMBER);
    mColumnHeader = SpreadHeader(constants::AUTOTEXT_LETTERS);
    for (const SpreadStyleObject::CStrongRef* holder : {&mDefaultStyle, &mOddRowStyle, &mEvenRowStyle}) {
        if (const Reference::Local<SpreadStyleObject> style = holder->get())
            style->style() = SpreadStyle();
    }
#define JEX_RESET_SETTING(type, name, setter, fallback) m_##name = fallback;
    JEX_SPREAD_SHEET_SETTINGS(JEX_RESET_SETTING)
#undef JEX_RESET_SETTING
    mDefaultLock = false;
}

// --- walks

SpreadRange SpreadSheet::loopRange(const SpreadRange& range) const {
    std::int64_t r1 = range.row1(), c1 = range.column1(), r2 = range.row2(), c2 = range.column2();
    if (range.isIndex()) {
        r2 = r1;
        c2 = c1;
    }
    const auto bound = [](std::int64_t& first, std::int64_t& last, std::int64_t count) {
        if (first < 0 || last < 0) {
            first = count == 0 ? 0 : 1;
            last = count;
        } else if (first <= count && count < last) {
            last = count;
        }
    };
    bound(r1, r2, mMaxRows);
    bound(c1, c2, mMaxColumns);
    return SpreadRange(r1, c1, r2, c2);
}

std::int64_t SpreadSheet::getRows(const SpreadRange& range) const {
    const SpreadRange r = loopRange(range);
    return r.row2() - r.row1() + 1;
}

std::int64_t SpreadSheet::getColumns(const SpreadRange& range) const {
    const SpreadRange r = loopRange(range);
    return r.column2() - r.column1() + 1;
}

void SpreadSheet::each(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const {
    loopRange(range).each(fn);
}

void SpreadSheet::each(const SpreadRangeArray& ranges, const std::function<void(const SpreadIndex&)>& fn) const {
    for (const SpreadRange& range : ranges)
        each(range, fn);
}

void SpreadSheet::eachMadeCell(const std::function<void(const SpreadIndex&)>& fn) const {
    for (const auto& [row, cells] : mCells)
        cells.each(0, mMaxColumns - 1,
                   [&fn, row = row](std::int64_t column, const SpreadCell&) { fn(SpreadIndex(row + 1, column + 1)); });
}

void SpreadSheet::eachMadeCellOfLine(bool rows, std::int64_t line, std::int64_t first, std::int64_t last,
                                     const std::function<void(std::int64_t, const SpreadCell&)>& fn) const {
    first = std::max<std::int64_t>(first, 0);
    if (rows) {
        if (const CellRow* cells = line >= 0 && line < mMaxRows ? storedRow(line) : nullptr)
            cells->each(first, std::min(last, mMaxColumns - 1), fn);
        return;
    }
    if (line < 0 || line >= mMaxColumns)
        return;
    for (auto it = mCells.lower_bound(first); it != mCells.end() && it->first <= last && it->first < mMaxRows; ++it)
        if (const SpreadCell* cell = it->second.find(line))
            fn(it->first, *cell);
}

void SpreadSheet::eachRow(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const {
    loopRange(range).eachRow(fn);
}

void SpreadSheet::eachColumn(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const {
    loopRange(range).eachColumn(fn);
}

namespace {

bool holdsData(std::int64_t, const SpreadCell& cell) { return !cell.isEmpty(); }

bool hasData(const SpreadCellRow& cells) { return cells.any(0, INT64_MAX, holdsData); }

} // namespace

// Only made cells can hold data, so the walks visit the stored rows rather than every line.
std::int64_t SpreadSheet::firstDataRow(bool visibleOnly) const {
    for (const auto& [row, cells] : mCells) {
        if ((!visibleOnly || this->row(row)->visible()) && hasData(cells))
            return row;
    }
    return -1;
}

std::int64_t SpreadSheet::lastDataRow(bool visibleOnly) const {
    for (auto it = mCells.rbegin(); it != mCells.rend(); ++it) {
        if ((!visibleOnly || row(it->first)->visible()) && hasData(it->second))
            return it->first;
    }
    return -1;
}

std::int64_t SpreadSheet::firstDataColumn(bool visibleOnly) const {
    std::int64_t first = -1;
    for (const auto& [row, cells] : mCells) {
        const std::int64_t end = first < 0 ? INT64_MAX : first - 1;
        cells.any(0, end, [&](std::int64_t c, const SpreadCell& cell) {
            if (cell.isEmpty() || (visibleOnly && !column(c)->visible()))
                return false;
            first = c;
            return true;
        });
    }
    return first;
}

std::int64_t SpreadSheet::lastDataColumn(bool visibleOnly) const {
    std::int64_t last = -1;
    for (const auto& [row, cells] : mCells) {
        const std::int64_t found = cells.lastOf(last + 1, INT64_MAX, [&](std::int64_t c, const SpreadCell& cell) {
            return !cell.isEmpty() && (!visibleOnly || column(c)->visible());
        });
        last = std::max(last, found);
    }
    return last;
}

// --- cells as wholes

void SpreadSheet::copyCell(std::int64_t srcRow, std::int64_t srcColumn, std::int64_t dstRow, std::int64_t dstColumn) {
    const SpreadCell source = *cellRef(srcRow, srcColumn);
    unlinkCell(dstRow, dstColumn);
    *cellRef(dstRow, dstColumn) = source;
    updateCopiedCellFormula(dstRow, dstColumn);
}

void SpreadSheet::moveCell(std::int64_t srcRow, std::int64_t srcColumn, std::int64_t dstRow, std::int64_t dstColumn,
                           bool resetSource) {
    SpreadCell* source = cellRef(srcRow, srcColumn);
    *cellRef(dstRow, dstColumn) = std::move(*source);
    if (resetSource)
        *source = SpreadCell(mDefaultLock);
}

void SpreadSheet::moveCellOut(std::int64_t row, std::int64_t column, bool reset) {
    if (reset)
        *cellRef(row, column) = SpreadCell(mDefaultLock);
}

// Every stored cell and line too, in place: a style left held through the old holder dies
// with it.
void SpreadSheet::changeStrongHolder(const IJEXObject& holder) {
    mDefaultStyle.changeStrongHolder(holder);
    mOddRowStyle.changeStrongHolder(holder);
    mEvenRowStyle.changeStrongHolder(holder);
    mRows.forEach([&holder](SpreadLine& line) { line.changeStrongHolder(holder); });
    mColumns.forEach([&holder](SpreadLine& line) { line.changeStrongHolder(holder); });
    for (auto& [row, cells] : mCells)
        cells.each([&holder](std::int64_t, SpreadCell& cell) { cell.changeStrongHolder(holder); });
    emptyCaches();
}

// --- conversions

QVariant SpreadSheet::primitiveToQVariant(const Primitive& value) {
    switch (value.type()) {
    case Primitive::Type::Boolean:
        return value.toBoolean();
    case Primitive::Type::Integer:
        return qlonglong(value.toInteger());
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
        return value.toNumber();
    case Primitive::Type::Date:
        return static_cast<const QDateTime&>(value.toDate());
    case Primitive::Type::String:
    case Primitive::Type::NativeString:
        return value.toQString();
    case Primitive::Type::Binary:
        return static_cast<const QByteArray&>(value.toBinary());
    default:
        return QVariant();
    }
}

Primitive SpreadSheet::qvariantToPrimitive(const QVariant& value) {
    switch (int(value.type())) {
    case QMetaType::UnknownType:
        return Primitive::Void();
    case QMetaType::Bool:
        return Primitive::Boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
        return Primitive::Integer(value.toLongLong());
    case QMetaType::Double:
        return Primitive::Number(value.toDouble());
    case QMetaType::QByteArray:
        return Primitive::Binary(binary_t(value.toByteArray()));
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return Primitive::Date(date_t(value.toDateTime()));
    default:
        return Primitive::String(string_t(value.toString()));
    }
}

} // namespace jex::objects::spread
