// Re-basing a formula's references: onto another cell when the formula is copied, and across rows
// or columns that are inserted or deleted. A reference that loses its cells is destroyed for good.

#include <jex_ui_spread/extras/spread_formula_node.h>

#include <algorithm>

namespace jex::objects::spread {
namespace {

// One coordinate across an insertion (delta > 0) or deletion (delta < 0) at pos; false when its
// cell is gone or pushed past the last line.
bool adjustPoint(std::int64_t& value, std::int64_t pos, std::int64_t delta, std::int64_t last) {
    if (value == 0 || delta == 0)
        return value >= 0;
    if (value < 0)
        return false;
    if (delta > 0) {
        if (value >= pos)
            value += delta;
        return value <= last;
    }
    const std::int64_t n = -delta;
    if (value >= pos + n)
        value -= n;
    else if (value >= pos)
        return false;
    return true;
}

// An interval of lines keeps the lines that survive; it fails only when none does or when it is
// pushed wholly past the last line.
bool adjustInterval(std::int64_t& p, std::int64_t& q, std::int64_t pos, std::int64_t delta, std::int64_t last) {
    if (p == 0 && q == 0)
        return true;
    if (p < 0 || q < 0)
        return false;
    if (delta > 0) {
        if (p >= pos)
            p += delta;
        if (q >= pos)
            q += delta;
        if (p > last)
            return false;
        q = std::min(q, last);
        return true;
    }
    if (delta == 0)
        return true;
    const std::int64_t n = -delta;
    if (p >= pos + n) {
        p -= n;
        q -= n;
    } else if (p >= pos) {
        if (q < pos + n)
            return false;
        p = pos;
        q -= n;
    } else if (q >= pos + n) {
        q -= n;
    } else if (q >= pos) {
        q = pos - 1;
    }
    return true;
}

bool shiftPart(std::int64_t& value, bool absolute, std::int64_t offset) {
    if (absolute || value < 1)
        return true;
    value += offset;
    return value > 0;
}

std::int64_t shifted(std::int64_t value, bool absolute, std::int64_t offset) {
    shiftPart(value, absolute, offset);
    return value;
}

// Whether a reference of a shared tree stays on the sheet when its formula is moved by (rows,
// columns) from the tree's base: with every one, the tree reads the same there.
bool staysOnSheet(const SpreadFormulaNode& node, std::int64_t rows, std::int64_t columns) {
    if (node.kind == SpreadFormulaNode::CellRef) {
        const auto& reference = static_cast<const SpreadFormulaCellRef&>(node);
        std::int64_t row = reference.row, column = reference.column;
        return !reference.invalid && shiftPart(row, reference.rowAbsolute, rows) &&
               shiftPart(column, reference.columnAbsolute, columns);
    }
    if (node.kind == SpreadFormulaNode::CellRefRange && static_cast<const SpreadFormulaCellRefRange&>(node).invalid)
        return false;
    return true;
}

// Whether every reference of a tree keeps to the rule.
template <class Keeps>
bool everyReference(const SpreadFormulaNode& root, Keeps&& keeps) {
    return walkFormula(root, [&](const SpreadFormulaNode& node) {
        if (node.kind != SpreadFormulaNode::CellRef && node.kind != SpreadFormulaNode::CellRefRange)
            return SpreadFormulaWalk::Into;
        return keeps(node) ? SpreadFormulaWalk::Over : SpreadFormulaWalk::Stop;
    });
}

// One axis of an insertion or deletion seen from a shared tree placed at its formula's base:
// the tree reads the same afterwards when every relative coordinate moves as the formula's cell
// does and every absolute one stays.
struct AxisChange {
    std::int64_t at;
    std::int64_t delta;
    std::int64_t last;
    std::int64_t placed; // the formula's base less the tree's
    std::int64_t moved;  // how far the formula's cell moves

    bool keepsPoint(std::int64_t value, bool absolute) const {
        const std::int64_t before = shifted(value, absolute, placed);
        std::int64_t after = before;
        return adjustPoint(after, at, delta, last) && after == shifted(before, absolute, moved);
    }
    bool keepsInterval(const SpreadFormulaCellRef& start, const SpreadFormulaCellRef& end, bool rows) const {
        const bool startAbsolute = rows ? start.rowAbsolute : start.columnAbsolute;
        const bool endAbsolute = rows ? end.rowAbsolute : end.columnAbsolute;
        const std::int64_t p = shifted(rows ? start.row : start.column, startAbsolute, placed);
        const std::int64_t q = shifted(rows ? end.row : end.column, endAbsolute, placed);
        std::int64_t p2 = p, q2 = q;
        return adjustInterval(p2, q2, at, delta, last) && p2 == shifted(p, startAbsolute, moved) &&
               q2 == shifted(q, endAbsolute, moved);
    }
};

// A reference of a shared tree that reads the same after the change.
bool keepsForm(const SpreadFormulaNode& node, const AxisChange& rows, const AxisChange& columns) {
    if (node.kind == SpreadFormulaNode::CellRef) {
        const auto& reference = static_cast<const SpreadFormulaCellRef&>(node);
        return !reference.invalid && rows.keepsPoint(reference.row, reference.rowAbsolute) &&
               columns.keepsPoint(reference.column, reference.columnAbsolute);
    }
    const auto& range = static_cast<const SpreadFormulaCellRefRange&>(node);
    return !range.invalid && rows.keepsInterval(range.start(), range.end(), true) &&
           columns.keepsInterval(range.start(), range.end(), false);
}

} // namespace

bool SpreadFormulaNode::adjustForInsertDelete(std::int64_t row, std::int64_t column, std::int64_t rowDelta,
                                              std::int64_t columnDelta, std::int64_t lastRow,
                                              std::int64_t lastColumn) {
    return eachReference([&](SpreadFormulaNode& reference) {
        return reference.adjustForInsertDelete(row, column, rowDelta, columnDelta, lastRow, lastColumn);
    });
}

bool SpreadFormulaNode::shiftRelative(std::int64_t rowOffset, std::int64_t columnOffset) {
    return eachReference([&](SpreadFormulaNode& reference) { return reference.shiftRelative(rowOffset, columnOffset); });
}

bool SpreadFormulaCellRef::adjustForInsertDelete(std::int64_t atRow, std::int64_t atColumn, std::int64_t rowDelta,
                                                 std::int64_t columnDelta, std::int64_t lastRow,
                                                 std::int64_t lastColumn) {
    if (invalid)
        return false;
    const bool rowOk = adjustPoint(row, atRow, rowDelta, lastRow);
    const bool columnOk = adjustPoint(column, atColumn, columnDelta, lastColumn);
    invalid = !(rowOk && columnOk);
    return !invalid;
}

bool SpreadFormulaCellRef::shiftRelative(std::int64_t rowOffset, std::int64_t columnOffset) {
    if (invalid)
        return false;
    const bool rowOk = shiftPart(row, rowAbsolute, rowOffset);
    const bool columnOk = shiftPart(column, columnAbsolute, columnOffset);
    invalid = !(rowOk && columnOk);
    return !invalid;
}

bool SpreadFormulaCellRefRange::adjustForInsertDelete(std::int64_t atRow, std::int64_t atColumn,
                                                      std::int64_t rowDelta, std::int64_t columnDelta,
                                                      std::int64_t lastRow, std::int64_t lastColumn) {
    if (invalid)
        return false;
    SpreadFormulaCellRef& s = start();
    SpreadFormulaCellRef& e = end();
    const bool rowsOk = adjustInterval(s.row, e.row, atRow, rowDelta, lastRow);
    const bool columnsOk = adjustInterval(s.column, e.column, atColumn, columnDelta, lastColumn);
    invalid = !(rowsOk && columnsOk);
    return !invalid;
}

bool SpreadFormulaCellRefRange::shiftRelative(std::int64_t rowOffset, std::int64_t columnOffset) {
    if (invalid)
        return false;
    const bool first = start().shiftRelative(rowOffset, columnOffset);
    const bool second = end().shiftRelative(rowOffset, columnOffset);
    invalid = !(first && second);
    return !invalid;
}

// A shared tree that reads the same at the new base stays shared: only the base moves.
bool SpreadFormula::moveTo(std::int64_t row, std::int64_t column) {
    if (shared && row > 0 && column > 0 && everyReference(*shared->root, [&](const SpreadFormulaNode& reference) {
            return staysOnSheet(reference, row - shared->baseRow, column - shared->baseColumn);
        })) {
        baseRow = row;
        baseColumn = column;
        return true;
    }
    own();
    if (!root || row <= 0 || column <= 0)
        return false;
    const bool ok = root->shiftRelative(row - baseRow, column - baseColumn);
    baseRow = row;
    baseColumn = column;
    return ok;
}

bool SpreadFormula::insertDelete(std::int64_t row, std::int64_t column, std::int64_t rowDelta,
                                 std::int64_t columnDelta, std::int64_t lastRow, std::int64_t lastColumn) {
    if (shared) {
        std::int64_t r = baseRow, c = baseColumn;
        if (adjustPoint(r, row, rowDelta, lastRow) && adjustPoint(c, column, columnDelta, lastColumn)) {
            const AxisChange rows{row, rowDelta, lastRow, baseRow - shared->baseRow, r - baseRow};
            const AxisChange columns{column, columnDelta, lastColumn, baseColumn - shared->baseColumn, c - baseColumn};
            if (everyReference(*shared->root,
                               [&](const SpreadFormulaNode& reference) { return keepsForm(reference, rows, columns); })) {
                baseRow = r;
                baseColumn = c;
                return true;
            }
        }
        own();
    }
    if (!root)
        return false;
    const bool ok = root->adjustForInsertDelete(row, column, rowDelta, columnDelta, lastRow, lastColumn);
    // The formula's own cell survives the edit (the sheet drops deleted cells), so it only moves.
    std::int64_t r = baseRow, c = baseColumn;
    if (adjustPoint(r, row, rowDelta, lastRow))
        baseRow = r;
    if (adjustPoint(c, column, columnDelta, lastColumn))
        baseColumn = c;
    return ok;
}

} // namespace jex::objects::spread
