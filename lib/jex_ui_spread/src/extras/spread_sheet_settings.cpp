// The sheet's settings that do more than store: the default lock, pictures, visible lines,
// where buttons and combo boxes are drawn and the reference style's two forms.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/assert.h>

namespace jex::objects::spread {

void SpreadSheet::setDefaultLock(bool value) {
    mDefaultLock = value;
    for (SpreadLine& line : mRows)
        line.setDefaultLockValue(value);
    for (SpreadLine& line : mColumns)
        line.setDefaultLockValue(value);
    // Positions not made yet take the lines' lock default when they are.
    for (auto& [row, cells] : mCells) {
        for (SpreadCell& cell : cells)
            cell.setLock(value);
    }
}

const QPixmap& SpreadSheet::getImage(std::int64_t id) const {
    static const QPixmap none;
    const auto found = mImages.constFind(id);
    return found == mImages.constEnd() ? none : *found;
}

namespace {

bool shown(const SpreadLine& line) { return line.visible() && line.size() > 0; }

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
    for (std::int64_t r = std::min(row, mMaxRows) - 1; r >= 0; --r) {
        if (shown(*this->row(r)))
            return r;
    }
    return -1;
}

std::int64_t SpreadSheet::visibleLowerRow(std::int64_t row) const {
    for (std::int64_t r = std::max<std::int64_t>(row + 1, 0); r < mMaxRows; ++r) {
        if (shown(*this->row(r)))
            return r;
    }
    return mMaxRows;
}

std::int64_t SpreadSheet::visibleLeftColumn(std::int64_t column) const {
    for (std::int64_t c = std::min(column, mMaxColumns) - 1; c >= 0; --c) {
        if (shown(*this->column(c)))
            return c;
    }
    return -1;
}

std::int64_t SpreadSheet::visibleRightColumn(std::int64_t column) const {
    for (std::int64_t c = std::max<std::int64_t>(column + 1, 0); c < mMaxColumns; ++c) {
        if (shown(*this->column(c)))
            return c;
    }
    return mMaxColumns;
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

std::int64_t SpreadSheet::cellReferenceTypeToReferenceStyle(std::int64_t type) {
    JEX_ASSERT(type == 0 || type == 1);
    return type == 1 ? constants::REFERENCESTYLE_A1 : constants::REFERENCESTYLE_R1C1;
}

std::int64_t SpreadSheet::referenceStyleToCellReferenceType(std::int64_t style) {
    JEX_ASSERT(style == constants::REFERENCESTYLE_A1 || style == constants::REFERENCESTYLE_R1C1);
    return style == constants::REFERENCESTYLE_A1 ? 1 : 0;
}

} // namespace jex::objects::spread
