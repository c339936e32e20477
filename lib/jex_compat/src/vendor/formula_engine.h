#pragma once

// The library's formulas: arithmetic (+ - * / ^, unary signs, parentheses), comparison
// (= <> < > <= >=, true 1 and false 0), text joining (&), numbers, double-quoted texts, A1
// cell references ($ allowed) and the functions SUM, AVERAGE, MIN, MAX and COUNT over cells
// and blocks ("A1:B3"), ABS, ROUND and IF. A formula may begin with "="; one nested deeper than
// 48 levels is refused. A cell that holds a formula shows its result as its text once the sheet
// is recalculated, a date or time cell a number as the digits of the day or time it names.

#include <QString>

#include <cstdint>
#include <functional>

namespace jex::vendor {

class GridWindow;

struct FormulaValue {
    enum Kind { Number, Text, Error } kind = Number;
    double number = 0;
    QString text; // the text, or the error's name ("#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#CIRC!")
    bool empty = false; // an empty cell's 0, which the functions over blocks skip

    // The value as a cell shows it.
    QString display() const;
};

// A cell's value as a formula reads it: an empty 0 for an empty cell, the number of a numeric
// text (a date cell's day number, a time cell's fraction of a day), else the text.
using FormulaCellReader = std::function<FormulaValue(std::int32_t col, std::int32_t row)>;

// True when the text is a formula of the grammar above (its references need not lie in a sheet).
bool formulaIsValid(const QString& formula);
// The formula's value, cells read through `cell`; a formula that does not parse gives "#NAME?".
FormulaValue evaluateFormula(const QString& formula, std::int32_t maxCols, std::int32_t maxRows,
                             const FormulaCellReader& cell);

// Every formula cell's text replaced by its result, each cell computed once, after the cells it
// reads; a cell that reads itself through its formulas gets "#CIRC!", and the first such cell is
// reported to the window's hook with SS_MSG_CIRCULARFORMULA.
void recalculateSheet(GridWindow& grid);
// One formula cell's text replaced by its result, the cells it reads taken as they stand.
void recalculateCell(GridWindow& grid, std::int32_t col, std::int32_t row);

} // namespace jex::vendor
