// The library's formula parser and evaluator: one recursive descent over the text that computes
// as it goes (or only checks, with no cells), and the sheet's recalculation in reading order with
// each formula cell computed once, after the formula cells it reads.

#include "formula_engine.h"

#include "cell_values.h"
#include "grid_window.h"

#include <QStringRef>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace jex::vendor {

namespace {

// Bounds that keep a formula's evaluation within the thread's stack: the nesting of one
// formula, and the chain of formula cells that wait for one another's results.
constexpr int kMaxFormulaNesting = 48;
constexpr int kMaxFormulaChain = 48;

FormulaValue numberValue(double n) { return {FormulaValue::Number, n, {}}; }
FormulaValue textValue(const QString& t) { return {FormulaValue::Text, 0, t}; }
FormulaValue errorValue(const char* name) { return {FormulaValue::Error, 0, QString::fromLatin1(name)}; }

// A text as a number: the empty text is 0; false when it is no number.
bool numberOfText(const QString& text, double& out) {
    if (text.trimmed().isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}

struct CellBlock {
    std::int32_t col, row, col2, row2;
};

class FormulaParser {
public:
    FormulaParser(const QString& text, std::int32_t maxCols, std::int32_t maxRows, const FormulaCellReader* cell)
        : mText(text), mMaxCols(maxCols), mMaxRows(maxRows), mCell(cell) {
        if (mText.startsWith(u'='))
            mPos = 1;
    }

    // False when the text does not parse to its end.
    bool run(FormulaValue& result) {
        result = comparison();
        skipSpace();
        return !mFailed && mPos == mText.size();
    }

private:
    // --- scanning ---
    void skipSpace() {
        while (mPos < mText.size() && mText[mPos].isSpace())
            ++mPos;
    }
    bool take(const char* token) {
        skipSpace();
        const QLatin1String t(token);
        if (!mText.midRef(mPos).startsWith(t))
            return false;
        mPos += t.size();
        return true;
    }
    FormulaValue fail() {
        mFailed = true;
        return errorValue("#NAME?");
    }

    // --- values ---
    bool evaluating() const { return mCell != nullptr; }
    FormulaValue cellValue(std::int32_t col, std::int32_t row) const {
        if (!evaluating())
            return numberValue(0);
        if (col < 1 || row < 1 || col > mMaxCols || row > mMaxRows)
            return errorValue("#REF!");
        return (*mCell)(col, row);
    }
    // The first error among the operands, if any.
    static bool numbers(const FormulaValue& a, const FormulaValue& b, double& x, double& y, FormulaValue& error) {
        for (const FormulaValue* v : {&a, &b})
            if (v->kind == FormulaValue::Error) {
                error = *v;
                return false;
            }
        const auto toNumber = [](const FormulaValue& v, double& out) {
            if (v.kind == FormulaValue::Number) {
                out = v.number;
                return true;
            }
            return numberOfText(v.text, out);
        };
        if (!toNumber(a, x) || !toNumber(b, y)) {
            error = errorValue("#VALUE!");
            return false;
        }
        return true;
    }

    // --- grammar, lowest precedence first ---
    FormulaValue comparison() {
        FormulaValue left = concatenation();
        static const char* const operators[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : operators) {
            if (!take(op))
                continue;
            const FormulaValue right = concatenation();
            if (left.kind == FormulaValue::Error)
                return left;
            if (right.kind == FormulaValue::Error)
                return right;
            int order = 0;
            double x = 0, y = 0;
            FormulaValue error;
            if (left.kind == FormulaValue::Number && right.kind == FormulaValue::Number && numbers(left, right, x, y, error))
                order = x < y ? -1 : x > y ? 1 : 0;
            else
                order = QString::compare(left.display(), right.display(), Qt::CaseInsensitive);
            const QLatin1String o(op);
            const bool truth = o == QLatin1String("=")    ? order == 0
                               : o == QLatin1String("<>") ? order != 0
                               : o == QLatin1String("<")  ? order < 0
                               : o == QLatin1String(">")  ? order > 0
                               : o == QLatin1String("<=") ? order <= 0
                                                          : order >= 0;
            return numberValue(truth ? 1 : 0);
        }
        return left;
    }
    FormulaValue concatenation() {
        FormulaValue left = additive();
        while (take("&")) {
            const FormulaValue right = additive();
            if (left.kind == FormulaValue::Error)
                continue;
            left = right.kind == FormulaValue::Error ? right : textValue(left.display() + right.display());
        }
        return left;
    }
    FormulaValue arithmetic(const FormulaValue& a, const FormulaValue& b, char op) {
        double x = 0, y = 0;
        FormulaValue error;
        if (!numbers(a, b, x, y, error))
            return error;
        switch (op) {
        case '+': return numberValue(x + y);
        case '-': return numberValue(x - y);
        case '*': return numberValue(x * y);
        case '/': return y == 0 ? errorValue("#DIV/0!") : numberValue(x / y);
        default: {
            const double p = std::pow(x, y);
            return std::isfinite(p) ? numberValue(p) : errorValue("#VALUE!");
        }
        }
    }
    FormulaValue additive() {
        FormulaValue left = term();
        for (;;) {
            const char op = take("+") ? '+' : take("-") ? '-' : 0;
            if (!op)
                return left;
            left = arithmetic(left, term(), op);
        }
    }
    FormulaValue term() {
        FormulaValue left = power();
        for (;;) {
            const char op = take("*") ? '*' : take("/") ? '/' : 0;
            if (!op)
                return left;
            left = arithmetic(left, power(), op);
        }
    }
    FormulaValue power() {
        FormulaValue left = unary();
        while (take("^"))
            left = arithmetic(left, unary(), '^');
        return left;
    }
    FormulaValue unary() {
        if (++mDepth > kMaxFormulaNesting)
            return fail();
        FormulaValue v;
        if (take("-"))
            v = arithmetic(numberValue(0), unary(), '-');
        else if (take("+"))
            v = arithmetic(numberValue(0), unary(), '+');
        else
            v = primary();
        --mDepth;
        return v;
    }

    // A reference "A1", "$B$12"; false (position kept) when none starts here.
    bool reference(std::int32_t& col, std::int32_t& row) {
        skipSpace();
        int p = mPos;
        if (p < mText.size() && mText[p] == u'$')
            ++p;
        std::int64_t c = 0;
        const int lettersAt = p;
        while (p < mText.size() && mText[p].toUpper() >= u'A' && mText[p].toUpper() <= u'Z' && p - lettersAt < 4)
            c = c * 26 + (mText[p++].toUpper().unicode() - u'A' + 1);
        if (p == lettersAt)
            return false;
        if (p < mText.size() && mText[p] == u'$')
            ++p;
        std::int64_t r = 0;
        const int digitsAt = p;
        while (p < mText.size() && mText[p].isDigit() && p - digitsAt < 10)
            r = r * 10 + mText[p++].digitValue();
        if (p == digitsAt || (p < mText.size() && (mText[p].isLetterOrNumber() || mText[p] == u'(')))
            return false;
        col = std::int32_t(c);
        row = std::int32_t(std::min<std::int64_t>(r, std::numeric_limits<std::int32_t>::max()));
        mPos = p;
        return true;
    }
    // A function's arguments: blocks are kept as blocks, the rest as values.
    struct Argument {
        bool isBlock = false;
        CellBlock block{};
        FormulaValue value;
    };
    using Arguments = QVarLengthArray<Argument, 8>;
    bool arguments(Arguments& out) {
        if (take(")"))
            return true;
        do {
            Argument a;
            const int start = mPos;
            std::int32_t c = 0, r = 0, c2 = 0, r2 = 0;
            if (reference(c, r) && take(":")) {
                if (!reference(c2, r2)) {
                    fail();
                    return false;
                }
                a.isBlock = true;
                a.block = {std::min(c, c2), std::min(r, r2), std::max(c, c2), std::max(r, r2)};
            } else {
                mPos = start;
                a.value = comparison();
            }
            out.push_back(std::move(a));
        } while (take(","));
        if (!take(")")) {
            fail();
            return false;
        }
        return true;
    }
    // The values of the arguments, blocks cell by cell.
    template <typename F>
    void eachValue(const Arguments& args, F&& f) const {
        for (const Argument& a : args) {
            if (!a.isBlock) {
                f(a.value, false);
                continue;
            }
            if (!evaluating())
                continue;
            // A block past the sheet's end is refused whole, never walked.
            if (a.block.col < 1 || a.block.row < 1 || a.block.col2 > mMaxCols || a.block.row2 > mMaxRows) {
                f(errorValue("#REF!"), false);
                continue;
            }
            for (std::int32_t r = a.block.row; r <= a.block.row2; ++r)
                for (std::int32_t c = a.block.col; c <= a.block.col2; ++c) {
                    const FormulaValue v = cellValue(c, r);
                    if (!v.empty)
                        f(v, true);
                }
        }
    }
    FormulaValue call(const QStringRef& name) {
        Arguments args;
        if (!arguments(args))
            return errorValue("#NAME?");
        // Function names are matched without case, and without copying the text.
        struct Name {
            const QStringRef& text;
            bool operator==(QLatin1String other) const { return text.compare(other, Qt::CaseInsensitive) == 0; }
            bool operator!=(QLatin1String other) const { return !(*this == other); }
        } n{name};
        if (n == QLatin1String("SUM") || n == QLatin1String("AVERAGE") || n == QLatin1String("MIN") ||
            n == QLatin1String("MAX") || n == QLatin1String("COUNT")) {
            double sum = 0, low = std::numeric_limits<double>::infinity(), high = -low;
            std::int64_t count = 0;
            FormulaValue error;
            bool failed = false;
            eachValue(args, [&](const FormulaValue& v, bool fromBlock) {
                if (v.kind == FormulaValue::Error) {
                    if (!failed)
                        error = v;
                    failed = true;
                    return;
                }
                double x = v.number;
                // Texts in blocks, and empty cells, do not count; a text given directly must be a number.
                if (v.kind == FormulaValue::Text && (fromBlock || !numberOfText(v.text, x))) {
                    if (!fromBlock && !failed) {
                        error = errorValue("#VALUE!");
                        failed = true;
                    }
                    return;
                }
                sum += x;
                low = std::min(low, x);
                high = std::max(high, x);
                ++count;
            });
            if (failed && n != QLatin1String("COUNT"))
                return error;
            if (n == QLatin1String("SUM"))
                return numberValue(sum);
            if (n == QLatin1String("COUNT"))
                return numberValue(double(count));
            if (count == 0)
                return n == QLatin1String("AVERAGE") ? errorValue("#DIV/0!") : numberValue(0);
            return numberValue(n == QLatin1String("AVERAGE") ? sum / double(count) : n == QLatin1String("MIN") ? low : high);
        }
        const auto plain = [&](int count) {
            if (args.size() != count) {
                fail();
                return false;
            }
            for (const Argument& a : args)
                if (a.isBlock) {
                    fail();
                    return false;
                }
            return true;
        };
        double x = 0, y = 0;
        FormulaValue error;
        if (n == QLatin1String("ABS") && plain(1))
            return numbers(args[0].value, numberValue(0), x, y, error) ? numberValue(std::fabs(x)) : error;
        if (n == QLatin1String("ROUND") && plain(2)) {
            if (!numbers(args[0].value, args[1].value, x, y, error))
                return error;
            const double scale = std::pow(10.0, std::trunc(y));
            return numberValue(std::round(x * scale) / scale);
        }
        if (n == QLatin1String("IF") && plain(3)) {
            if (!numbers(args[0].value, numberValue(0), x, y, error))
                return error;
            return x != 0 ? args[1].value : args[2].value;
        }
        return fail();
    }
    FormulaValue primary() {
        skipSpace();
        if (mPos >= mText.size())
            return fail();
        if (take("(")) {
            const FormulaValue v = comparison();
            return take(")") ? v : fail();
        }
        const QChar first = mText[mPos];
        if (first == u'"') {
            QString text;
            for (++mPos; mPos < mText.size(); ++mPos) {
                if (mText[mPos] == u'"') {
                    if (mPos + 1 < mText.size() && mText[mPos + 1] == u'"') {
                        text += u'"';
                        ++mPos;
                        continue;
                    }
                    ++mPos;
                    return textValue(text);
                }
                text += mText[mPos];
            }
            return fail();
        }
        if (first.isDigit() || first == u'.') {
            int end = mPos;
            while (end < mText.size() && (mText[end].isDigit() || mText[end] == u'.'))
                ++end;
            if (end < mText.size() && (mText[end] == u'e' || mText[end] == u'E')) {
                int e = end + 1;
                if (e < mText.size() && (mText[e] == u'+' || mText[e] == u'-'))
                    ++e;
                if (e < mText.size() && mText[e].isDigit()) {
                    while (e < mText.size() && mText[e].isDigit())
                        ++e;
                    end = e;
                }
            }
            bool ok = false;
            const double n = mText.midRef(mPos, end - mPos).toDouble(&ok);
            mPos = end;
            return ok ? numberValue(n) : fail();
        }
        std::int32_t col = 0, row = 0;
        if (reference(col, row))
            return cellValue(col, row);
        if (first.isLetter()) {
            int end = mPos;
            while (end < mText.size() && mText[end].isLetterOrNumber())
                ++end;
            const QStringRef name = mText.midRef(mPos, end - mPos);
            mPos = end;
            return take("(") ? call(name) : fail();
        }
        return fail();
    }

    const QString& mText;
    int mPos = 0;
    std::int32_t mMaxCols, mMaxRows;
    const FormulaCellReader* mCell;
    bool mFailed = false;
    int mDepth = 0;
};

FormulaValue plainCellValue(const GridWindow& grid, std::int32_t col, std::int32_t row) {
    const GridWindow::Cell* c = grid.findCell(col, row);
    double n = 0;
    if (!c || c->text.isEmpty()) {
        FormulaValue v = numberValue(0);
        v.empty = true;
        return v;
    }
    if (!numberOfText(c->text, n))
        return textValue(c->text);
    // A date or time cell's digits count as its book's number, days and their fractions, so
    // that dates subtract and add as they do in a book. Only digits of a date's or a time's
    // length ask for the cell's kind.
    const int length = c->text.size();
    if (length == 8 || length == 6)
        serialOfValue(grid.typeOf(col, row, c), c->text, n);
    return numberValue(n);
}

// The text a formula cell holds for its result: a date or time cell keeps a number as the
// digits of the day or time it names, as a book's date cell shows its formula's number.
QString resultText(const GridWindow& grid, std::int32_t col, std::int32_t row, const FormulaValue& v) {
    QString value;
    if (v.kind == FormulaValue::Number && valueOfSerial(grid.typeOf(col, row, grid.findCell(col, row)), v.number, value))
        return value;
    return v.display();
}

} // namespace

QString FormulaValue::display() const {
    if (kind != Number)
        return text;
    // Fifteen digits, as a sheet shows a calculated number, the exponent written "E".
    return QString::number(number, 'g', 15).replace(u'e', u'E');
}

bool formulaIsValid(const QString& formula) {
    FormulaValue ignored;
    FormulaParser parser(formula, 0, 0, nullptr);
    return !formula.isEmpty() && formula != QLatin1String("=") && parser.run(ignored);
}

FormulaValue evaluateFormula(const QString& formula, std::int32_t maxCols, std::int32_t maxRows,
                             const FormulaCellReader& cell) {
    FormulaValue result;
    FormulaParser parser(formula, maxCols, maxRows, &cell);
    if (formula.isEmpty() || !parser.run(result))
        return errorValue("#NAME?");
    return result;
}

void recalculateSheet(GridWindow& grid) {
    // The formula cells in reading order, each with its state and result: one array, looked up
    // by binary search, so a pass makes nothing per cell but the results' texts, and visits no
    // plain cell but those the formulas read.
    struct Entry {
        std::int32_t row, col;
        enum State : std::uint8_t { Waiting, Running, Done } state;
        FormulaValue value;
    };
    std::vector<Entry> formulas;
    for (const std::uint64_t key : grid.formulaKeys())
        formulas.push_back({std::int32_t(key >> 32), std::int32_t(std::uint32_t(key)), Entry::Waiting, {}});
    if (formulas.empty()) {
        grid.noFormulasLeft();
        return;
    }
    const auto before = [](const Entry& e, std::pair<std::int32_t, std::int32_t> at) {
        return e.row != at.first ? e.row < at.first : e.col < at.second;
    };
    std::sort(formulas.begin(), formulas.end(),
              [&](const Entry& a, const Entry& b) { return before(a, {b.row, b.col}); });
    std::int32_t circleCol = 0, circleRow = 0;
    int running = 0;
    // A chain longer than the bound is put off, not computed: its deepest cells complete in the
    // pass, and the cells above them in a later one.
    bool putOff = false;
    std::function<FormulaValue(std::int32_t, std::int32_t)> valueOf = [&](std::int32_t col, std::int32_t row) {
        const auto found = std::lower_bound(formulas.begin(), formulas.end(), std::make_pair(row, col), before);
        if (found == formulas.end() || found->row != row || found->col != col)
            return plainCellValue(grid, col, row);
        Entry& e = *found;
        if (e.state == Entry::Done)
            return e.value;
        if (e.state == Entry::Running) {
            if (circleCol == 0) {
                circleCol = col;
                circleRow = row;
            }
            return errorValue("#CIRC!");
        }
        if (running >= kMaxFormulaChain) {
            putOff = true;
            return errorValue("#CIRC!");
        }
        e.state = Entry::Running;
        ++running;
        const bool putOffBefore = putOff;
        putOff = false;
        const GridWindow::Cell* c = grid.findCell(col, row);
        FormulaValue v = evaluateFormula(c->formula, grid.maxCols, grid.maxRows, valueOf);
        --running;
        if (putOff) {
            e.state = Entry::Waiting;
            return v;
        }
        putOff = putOffBefore;
        e.value = std::move(v);
        e.state = Entry::Done;
        return e.value;
    };
    for (bool progress = true; progress;) {
        progress = false;
        bool waiting = false;
        for (const Entry& e : formulas) {
            if (e.state == Entry::Done)
                continue;
            putOff = false;
            valueOf(e.col, e.row);
            const bool done = e.state == Entry::Done;
            progress = progress || done;
            waiting = waiting || !done;
        }
        progress = progress && waiting;
    }
    // What no pass could complete reads as a circle.
    for (Entry& e : formulas)
        if (e.state != Entry::Done)
            e.value = errorValue("#CIRC!");
    for (const Entry& e : formulas)
        grid.cell(e.col, e.row).text = resultText(grid, e.col, e.row, e.value);
    grid.update();
    if (circleCol != 0) {
        SS_NOTIFY record{12, {0, circleCol, circleRow}};
        grid.send(SS_MSG_CIRCULARFORMULA, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record)));
    }
}

void recalculateCell(GridWindow& grid, std::int32_t col, std::int32_t row) {
    const GridWindow::Cell* c = grid.findCell(col, row);
    if (!c || c->formula.isEmpty())
        return;
    const FormulaValue v = evaluateFormula(c->formula, grid.maxCols, grid.maxRows, [&](std::int32_t cc, std::int32_t rr) {
        // The cell itself reads as a circle; the others as they stand.
        if (cc == col && rr == row)
            return errorValue("#CIRC!");
        return plainCellValue(grid, cc, rr);
    });
    grid.cell(col, row).text = resultText(grid, col, row, v);
    grid.update();
}

} // namespace jex::vendor
