// Re-basing a formula's references when a block of cells is moved onto another place (what lay
// there is overwritten) or exchanged with another block. Coordinates are 1-based; a reference's
// 0 names no row or no column, which no block holds, so whole-line references stay as they are.

#include <jex_ui_spread/extras/spread_formula_node.h>

#include <QtGlobal>

#include <algorithm>

namespace jex::objects::spread {
namespace {

// One dimension p..q of a range that sticks out of the source s1..s2 as the source moves onto
// t1..t2; false when the range lay inside the destination and is lost.
bool blocksMoveInterval(std::int64_t& p, std::int64_t& q, std::int64_t s1, std::int64_t s2, std::int64_t t1,
                        std::int64_t t2) {
    Q_ASSERT(!(s1 <= p && q <= s2));
    const std::int64_t d = t1 - s1;
    if (q < s1 || s2 < p) {
        if (t1 <= p && p <= t2) {
            if (q <= t2)
                return false;
            p = t2 + 1;
        } else if (t1 <= q && q <= t2) {
            q = t1 - 1;
        }
    } else if (s1 < p) {
        if (t2 < q)
            p += d;
        else if (!(q < t1)) {
            p = s2 + 1;
            q = t2;
        }
    } else if (p == s1) {
        if (t1 <= s2)
            p += d;
        else if (!(q < t1)) {
            p = s2 + 1;
            q = std::max(q, t2);
        }
    } else if (q == s2) {
        if (t2 >= s1)
            q += d;
        else if (!(t2 < p)) {
            p = std::min(p, t1);
            q = s1 - 1;
        }
    } else if (s1 <= q && q < s2) {
        if (t1 > p)
            q += d;
        else if (!(t2 < p)) {
            p = t1;
            q = s1 - 1;
        }
    }
    return true;
}

} // namespace

bool SpreadFormulaNode::moveBlock(const SpreadRange& source, const SpreadRange& destination) {
    return eachReference([&](SpreadFormulaNode& reference) { return reference.moveBlock(source, destination); });
}

bool SpreadFormulaNode::swapBlocks(const SpreadRange& first, const SpreadRange& second) {
    return eachReference([&](SpreadFormulaNode& reference) { return reference.swapBlocks(first, second); });
}

bool SpreadFormulaCellRef::moveBlock(const SpreadRange& source, const SpreadRange& destination) {
    if (invalid)
        return false;
    if (source.contain(row, column)) {
        row += destination.row1() - source.row1();
        column += destination.column1() - source.column1();
    } else if (destination.contain(row, column)) {
        invalid = true;
    }
    return !invalid;
}

bool SpreadFormulaCellRef::swapBlocks(const SpreadRange& first, const SpreadRange& second) {
    if (invalid)
        return false;
    const std::int64_t dRow = second.row1() - first.row1(), dColumn = second.column1() - first.column1();
    if (first.contain(row, column)) {
        row += dRow;
        column += dColumn;
    } else if (second.contain(row, column)) {
        row -= dRow;
        column -= dColumn;
    }
    return true;
}

bool SpreadFormulaCellRefRange::moveBlock(const SpreadRange& s, const SpreadRange& d) {
    if (invalid)
        return false;
    std::int64_t& r1 = start().row;
    std::int64_t& c1 = start().column;
    std::int64_t& r2 = end().row;
    std::int64_t& c2 = end().column;
    const std::int64_t dRow = d.row1() - s.row1(), dColumn = d.column1() - s.column1();
    const bool rowsInside = s.row1() <= r1 && r2 <= s.row2();
    const bool columnsInside = s.column1() <= c1 && c2 <= s.column2();
    const auto within = [](std::int64_t v, std::int64_t a, std::int64_t b) { return a <= v && v <= b; };
    if (rowsInside && columnsInside) {
        r1 += dRow;
        r2 += dRow;
        c1 += dColumn;
        c2 += dColumn;
    } else if (rowsInside) {
        const bool rowsFit = d.row1() <= r1 && r2 <= d.row2();
        if (dRow == 0) {
            invalid = !blocksMoveInterval(c1, c2, s.column1(), s.column2(), d.column1(), d.column2());
        } else if (within(c1, s.column1(), s.column2())) {
            if (rowsFit && d.column1() <= s.column2() + 1 && c2 <= d.column2()) {
                r1 += dRow;
                r2 += dRow;
                c1 += dColumn;
                c2 = s.column2() + dColumn;
            }
        } else if (within(c2, s.column1(), s.column2())) {
            if (rowsFit && d.column1() <= c1 && s.column1() - 1 <= d.column2()) {
                r1 += dRow;
                r2 += dRow;
                c1 = d.column1();
                c2 += dColumn;
            }
        }
    } else if (columnsInside) {
        const bool columnsFit = d.column1() <= c1 && c2 <= d.column2();
        if (dColumn == 0) {
            invalid = !blocksMoveInterval(r1, r2, s.row1(), s.row2(), d.row1(), d.row2());
        } else if (within(r1, s.row1(), s.row2())) {
            if (columnsFit && d.row1() <= s.row2() + 1 && r2 <= d.row2()) {
                c1 += dColumn;
                c2 += dColumn;
                r1 += dRow;
                r2 = s.row2() + dRow;
            }
        } else if (within(r2, s.row1(), s.row2())) {
            if (columnsFit && d.row1() <= r1 && s.row1() - 1 <= d.row2()) {
                r1 = d.row1();
                r2 += dRow;
                c1 += dColumn;
                c2 += dColumn;
            }
        }
    } else if (!SpreadRange(r1, c1, r2, c2).intersect(s)) {
        if (d.row1() <= r1 && r2 <= d.row2()) {
            if (c1 < d.column1()) {
                if (within(c2, d.column1(), d.column2()))
                    c2 = d.column1() - 1;
            } else if (c2 <= d.column2()) {
                invalid = true;
            } else if (c1 <= d.column2()) {
                c1 = d.column2() + 1;
            }
        } else if (d.column1() <= c1 && c2 <= d.column2()) {
            if (r1 < d.row1()) {
                if (within(r2, d.row1(), d.row2()))
                    r2 = d.row1() - 1;
            } else if (r1 <= d.row2() && d.row2() < r2) {
                r1 = d.row2() + 1;
            }
        }
    }
    return !invalid;
}

bool SpreadFormulaCellRefRange::swapBlocks(const SpreadRange& first, const SpreadRange& second) {
    if (invalid)
        return false;
    SpreadFormulaCellRef& s = start();
    SpreadFormulaCellRef& e = end();
    const std::int64_t dRow = second.row1() - first.row1(), dColumn = second.column1() - first.column1();
    const auto shift = [&](std::int64_t sign) {
        s.row += sign * dRow;
        e.row += sign * dRow;
        s.column += sign * dColumn;
        e.column += sign * dColumn;
    };
    if (first.contain(s.row, s.column) && first.contain(e.row, e.column))
        shift(1);
    else if (second.contain(s.row, s.column) && second.contain(e.row, e.column))
        shift(-1);
    return true;
}

bool SpreadFormula::moveBlock(std::int64_t srcTop, std::int64_t srcLeft, std::int64_t srcBottom,
                              std::int64_t srcRight, std::int64_t dstTop, std::int64_t dstLeft) {
    own();
    if (!root)
        return false;
    const SpreadRange source(srcTop, srcLeft, srcBottom, srcRight);
    const SpreadRange destination(dstTop, dstLeft, srcBottom + dstTop - srcTop, srcRight + dstLeft - srcLeft);
    const bool ok = root->moveBlock(source, destination);
    if (source.contain(baseRow, baseColumn)) {
        baseRow += dstTop - srcTop;
        baseColumn += dstLeft - srcLeft;
    }
    return ok;
}

bool SpreadFormula::swapBlocks(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                               std::int64_t secondTop, std::int64_t secondLeft, std::int64_t cellRow,
                               std::int64_t cellColumn) {
    own();
    if (!root)
        return false;
    const SpreadRange first(top, left, bottom, right);
    const SpreadRange second(secondTop, secondLeft, bottom + secondTop - top, right + secondLeft - left);
    const bool ok = root->swapBlocks(first, second);
    const std::int64_t dRow = secondTop - top, dColumn = secondLeft - left;
    if (first.contain(baseRow, baseColumn)) {
        baseRow += dRow;
        baseColumn += dColumn;
    } else if (second.contain(baseRow, baseColumn)) {
        if (cellRow > 0 && cellColumn > 0) {
            baseRow = cellRow;
            baseColumn = cellColumn;
        } else {
            baseRow -= dRow;
            baseColumn -= dColumn;
        }
    }
    return ok;
}

} // namespace jex::objects::spread
