#pragma once

// Cell positions, blocks of cells and lists of blocks, counted from 1 (row 1, column 1 is A1);
// a negative coordinate is unset (-1). A range's kind follows from the signs of its corners:
// a single cell (index form), a block, whole rows, whole columns, or nothing (invalid).

#include <jex/types/string.h>

#include <QStringView>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace jex::objects::spread {

class SpreadRange;

class SpreadIndex {
public:
    SpreadIndex() = default;
    SpreadIndex(std::int64_t row, std::int64_t column) : mRow(row), mColumn(column) {}
    // An address such as "B5", "B" or "5"; a text that is none stays (-1, -1).
    explicit SpreadIndex(const string_t& text);

    std::int64_t row() const { return mRow; }
    std::int64_t column() const { return mColumn; }
    void setRow(std::int64_t row) { mRow = row; }
    void setColumn(std::int64_t column) { mColumn = column; }
    void set(std::int64_t row, std::int64_t column) {
        mRow = row;
        mColumn = column;
    }
    // False, and no change, for a text that is no address.
    bool set(const string_t& text);

    bool isValid() const { return mRow >= 0 && mColumn >= 0; }
    bool isValidRow() const { return mRow >= 0; }
    bool isValidColumn() const { return mColumn >= 0; }

    string_t text() const;
    // One cell on within the block, row by row; false past its last row.
    bool next(const SpreadRange& range);

    static string_t columnNumberToName(std::int64_t column);
    static std::int64_t columnNameToNumber(const string_t& name);
    static bool isColumnName(const string_t& name);
    static string_t columnRowToName(std::int64_t row, std::int64_t column);
    // Letters then digits, either run possibly empty; an absent run gives -1.
    static bool columnRowToNumber(std::int64_t* row, std::int64_t* column, const string_t& text);
    static bool columnRowToNumber(std::int64_t* row, std::int64_t* column, QStringView text);

    friend bool operator==(const SpreadIndex& a, const SpreadIndex& b) {
        return a.mRow == b.mRow && a.mColumn == b.mColumn;
    }
    friend bool operator!=(const SpreadIndex& a, const SpreadIndex& b) { return !(a == b); }
    friend bool operator<(const SpreadIndex& a, const SpreadIndex& b) {
        return a.mRow != b.mRow ? a.mRow < b.mRow : a.mColumn < b.mColumn;
    }
    friend bool operator>(const SpreadIndex& a, const SpreadIndex& b) { return b < a; }
    friend bool operator<=(const SpreadIndex& a, const SpreadIndex& b) { return !(b < a); }
    friend bool operator>=(const SpreadIndex& a, const SpreadIndex& b) { return !(a < b); }

private:
    // The reading of a text with letters outside ASCII, whose capitals may be longer.
    static bool unicodeColumnRowToNumber(std::int64_t* row, std::int64_t* column, const QString& text);

    std::int64_t mRow = -1;
    std::int64_t mColumn = -1;
};

class SpreadRange {
public:
    SpreadRange() = default;
    SpreadRange(std::int64_t row, std::int64_t column) : mTopLeft(row, column) {}
    explicit SpreadRange(const SpreadIndex& index) : mTopLeft(index) {}
    SpreadRange(const SpreadIndex& a, const SpreadIndex& b) { set(a, b); }
    SpreadRange(std::int64_t row1, std::int64_t column1, std::int64_t row2, std::int64_t column2) {
        set(row1, column1, row2, column2);
    }
    explicit SpreadRange(const string_t& text) { set(text); }

    static SpreadRange fromRows(std::int64_t a, std::int64_t b);
    static SpreadRange fromColumns(std::int64_t a, std::int64_t b);

    std::int64_t row1() const { return mTopLeft.row(); }
    std::int64_t column1() const { return mTopLeft.column(); }
    std::int64_t row2() const { return mBottomRight.row(); }
    std::int64_t column2() const { return mBottomRight.column(); }
    std::int64_t top() const { return row1(); }
    std::int64_t left() const { return column1(); }
    std::int64_t bottom() const { return row2(); }
    std::int64_t right() const { return column2(); }
    const SpreadIndex& topLeft() const { return mTopLeft; }
    const SpreadIndex& index() const { return mTopLeft; }
    const SpreadIndex& bottomRight() const { return mBottomRight; }

    // Normalising setters: a pair with a negative member becomes (-1, -1), else (min, max).
    void setRow(std::int64_t a, std::int64_t b);
    void setColumn(std::int64_t a, std::int64_t b);
    void setRow1(std::int64_t r) { setRow(r, row2()); }
    void setRow2(std::int64_t r) { setRow(row1(), r); }
    void setColumn1(std::int64_t c) { setColumn(c, column2()); }
    void setColumn2(std::int64_t c) { setColumn(column1(), c); }
    void set(std::int64_t row1, std::int64_t column1, std::int64_t row2, std::int64_t column2);
    void set(const SpreadIndex& a, const SpreadIndex& b);
    void set(const SpreadIndex& index);
    void set(std::int64_t row, std::int64_t column) { set(SpreadIndex(row, column)); }
    // "A1:C3", "2:4", "B:D", "A1"; a first part that is no address leaves the range unchanged.
    void set(const string_t& text);

    bool isIndex() const { return row1() >= 0 && column1() >= 0 && (row2() < 0 || column2() < 0); }
    bool isRange() const { return row1() >= 0 && column1() >= 0 && row2() >= 0 && column2() >= 0; }
    bool isRows() const { return row1() >= 0 && column1() < 0; }
    bool isColumns() const { return row1() < 0 && column1() >= 0; }
    bool isValid() const { return row1() >= 0 || column1() >= 0; }
    bool isIndexOrInvalid() const { return !isRange(); }
    bool isWorksheet() const { return row1() < 0 || column1() < 0; }

    // The same cells with both corners set: an index-form range becomes its one-cell block, so
    // that containment tests see the cell; other kinds are returned unchanged.
    SpreadRange block() const { return isIndex() ? SpreadRange(row1(), column1(), row1(), column1()) : *this; }

    std::int64_t rowsCount() const { return isIndex() ? 1 : row2() - row1() + 1; }
    std::int64_t columnsCount() const { return isIndex() ? 1 : column2() - column1() + 1; }
    std::int64_t size() const { return rowsCount(); }

    bool contain(std::int64_t row, std::int64_t column) const;
    bool contain(const SpreadIndex& index) const { return contain(index.row(), index.column()); }
    bool contain(const SpreadRange& other) const;
    bool intersect(const SpreadRange& other) const;
    // Overlap without either one containing the other.
    bool cross(const SpreadRange& other) const;
    // The smallest enclosing range.
    SpreadRange operator+=(const SpreadRange& other);
    SpreadRange operator+=(const SpreadIndex& index);

    void each(const std::function<void(const SpreadIndex&)>& visit) const;
    void each(const std::function<void(std::int64_t, std::int64_t)>& visit) const; // zero-based
    void eachRow(const std::function<void(const SpreadIndex&)>& visit) const;
    void eachRow(const std::function<void(std::int64_t)>& visit) const;
    void eachColumn(const std::function<void(const SpreadIndex&)>& visit) const;
    void eachColumn(const std::function<void(std::int64_t)>& visit) const;

    // The sheet index of the cell at zero-based offsets within the range; -1 parts outside.
    SpreadIndex offset(std::int64_t r, std::int64_t c) const;
    SpreadIndex offset(const SpreadIndex& i) const { return offset(i.row() - 1, i.column() - 1); }
    SpreadRange offsetRange(std::int64_t dr, std::int64_t dc) const;
    SpreadRange offsetRange(const SpreadIndex& i) const { return offsetRange(i.row() - 1, i.column() - 1); }
    // One cell more on every side, never above row 1 or left of column 1.
    SpreadRange expand() const;

    // "B2", "A1:C3", "2:4", "B:D"; ":" for an invalid range.
    string_t text() const;

    friend bool operator==(const SpreadRange& a, const SpreadRange& b) {
        return a.mTopLeft == b.mTopLeft && a.mBottomRight == b.mBottomRight;
    }
    friend bool operator!=(const SpreadRange& a, const SpreadRange& b) { return !(a == b); }
    friend bool operator<(const SpreadRange& a, const SpreadRange& b) {
        return a.mTopLeft != b.mTopLeft ? a.mTopLeft < b.mTopLeft : a.mBottomRight < b.mBottomRight;
    }
    friend bool operator>(const SpreadRange& a, const SpreadRange& b) { return b < a; }
    friend bool operator<=(const SpreadRange& a, const SpreadRange& b) { return !(b < a); }
    friend bool operator>=(const SpreadRange& a, const SpreadRange& b) { return !(a < b); }

private:
    SpreadIndex mTopLeft;
    SpreadIndex mBottomRight;
};

// An ordered list of ranges, such as a selection.
class SpreadRangeArray : public std::vector<SpreadRange> {
public:
    SpreadRangeArray() = default;
    explicit SpreadRangeArray(const SpreadRange& range) { push_back(range); }
    explicit SpreadRangeArray(SpreadRange&& range) { push_back(std::move(range)); }

    // Adds the range at the end unless an element holds it already; drops the elements it holds.
    void append(const SpreadRange& range);
    bool contain(const SpreadIndex& index) const;
    bool contain(const SpreadRange& range) const;
    bool cross(const SpreadRange& range) const;
    bool intersect(const SpreadRange& range) const;
};

struct SpreadIndexSetHelper {
    // Every cell the range's each visits; whole rows, columns and invalid ranges add none.
    static void append(std::set<SpreadIndex>& indexes, const SpreadRange& range);
};

} // namespace jex::objects::spread
