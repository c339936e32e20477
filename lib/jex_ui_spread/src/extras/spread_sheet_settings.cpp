// The sheet's settings that do more than store: the default lock, the paste modes, pictures, visible lines,
// where buttons and combo boxes are drawn and the reference style's two forms.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/assert.h>

namespace jex::objects::spread {

void SpreadSheet::setDefaultLock(bool value) {
    mDefaultLock = value;
    mRows.forEach([value](SpreadLine& line) { line.setDefaultLockValue(value); });
    mColumns.forEach([value](SpreadLine& line) { line.setDefaultLockValue(value); });
    // Positions not made yet take the lines' lock default when they are.
    for (auto& [row, cells] : mCells)
        cells.each([value](std::int64_t, SpreadCell& cell) { cell.setLock(value); });
}

const QPixmap& SpreadSheet::getImage(std::int64_t id) const {
    static const QPixmap none;
    const auto found = mImages.constFind(id);
    return found == mImages.constEnd() ? none : *found;
}

namespace {

bool shown(const SpreadLine& line) { return line.shown(); }

// The first shown line from `from` on in steps of `step`; -1 or the count when there is none.
std::int64_t nearestShown(const SpreadLines& lines, std::int64_t count, std::int64_t from, int step) {
    const std::int64_t found = from < count ? lines.find(from, step, shown) : -1;
    return found >= 0 && found < count ? found : step < 0 ? -1 : count;
}

} // namespace

bool SpreadSheet::isVisibleRow(std::int64_t row) const {
    const SpreadLine* line = this->row(row);
    return !line || shown(*line);
}

bool SpreadSheet::isVisibleColumn(std::int64_t column) const {
    const SpreadLine* line = this->column(column);
    return !line || shown(*line);
}

std::int64_t SpreadSheet::visibleUpperRow(std::int64_t row) const {
    return nearestShown(mRows, mMaxRows, std::min(row, mMaxRows) - 1, -1);
}

std::int64_t SpreadSheet::visibleLowerRow(std::int64_t row) const {
    return nearestShown(mRows, mMaxRows, std::max<std::int64_t>(row + 1, 0), 1);
}

std::int64_t SpreadSheet::visibleLeftColumn(std::int64_t column) const {
    return nearestShown(mColumns, mMaxColumns, std::min(column, mMaxColumns) - 1, -1);
}

std::int64_t SpreadSheet::visibleRightColumn(std::int64_t column) const {
    return nearestShown(mColumns, mMaxColumns, std::max<std::int64_t>(column + 1, 0), 1);
}

std::int64_t SpreadSheet::shrinkRowUpperSide(std::int64_t row) const {
    return isVisibleRow(row) ? row : visibleLowerRow(row);
}

std::int64_t SpreadSheet::shrinkRowLowerSide(std::int64_t row) const {
    return isVisibleRow(row) ? row : visibleUpperRow(row);
}

std::int64_t SpreadSheet::shrinkColumnLeftSide(std::int64_t column) const {
    return isVisibleColumn(column) ? column : visibleRightColumn(column);
}

std::int64_t SpreadSheet::shrinkColumnRightSide(std::int64_t column) const {
    return isVisibleColumn(column) ? column : visibleLeftColumn(column);
}

bool SpreadSheet::drawButtonOrComboBox(std::int64_t row, std::int64_t column, std::int64_t kind) const {
    using namespace constants;
    const std::int64_t mode = m_buttonDrawMode;
    if (mode == BUTTONDRAW_ALWAYS || (mode & kind) != 0)
        return true;
    const bool sameRow = mActiveCellIndex.row() == row + 1;
    const bool sameColumn = mActiveCellIndex.column() == column + 1;
    if (sameRow && sameColumn)
        return (mode & (BUTTONDRAW_CURRENTCELL | BUTTONDRAW_CURRENTCOLUMN | BUTTONDRAW_CURRENTROW)) != 0;
    if (sameRow)
        return (mode & BUTTONDRAW_CURRENTROW) != 0;
    if (sameColumn)
        return (mode & BUTTONDRAW_CURRENTCOLUMN) != 0;
    return false;
}

// Any other value is a broken invariant: a loaded sheet holds only these two.
std::int64_t SpreadSheet::cellReferenceTypeToReferenceStyle(std::int64_t type) {
    if (type == 1)
        return constants::REFERENCESTYLE_A1;
    JEX_ASSERT(type == 0);
    return constants::REFERENCESTYLE_R1C1;
}

std::int64_t SpreadSheet::referenceStyleToCellReferenceType(std::int64_t style) {
    if (style == constants::REFERENCESTYLE_A1)
        return 1;
    JEX_ASSERT(style == constants::REFERENCESTYLE_R1C1);
    return 0;
}

} // namespace jex::objects::spread
