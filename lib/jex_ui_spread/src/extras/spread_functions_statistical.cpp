// Statistical and aggregate worksheet functions.

#include "extras/spread_matrix.h"
#include "spread_worksheet_families.h"
#include "spread_worksheet_frame_access.h"
#include "spread_worksheet_ranges.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace jex::objects::spread {

using namespace constants;

namespace {

// Which cells of a range give a number.
enum class CellRule : std::uint8_t {
    Numeric,     // numbers, dates and empty cells (as 0); text and booleans are passed over
    Convertible, // whatever reads as a number, empty cells as 0; other text is passed over
    NumberType,  // numbers and dates only
};

// What a value argument that gives no number does.
enum class ValueRule : std::uint8_t {
    Convert,    // anything that reads as a number; otherwise #VALUE!
    Skip,       // anything that reads as a number; otherwise passed over
    NumberType, // numbers and dates only; otherwise #VALUE!
};

std::optional<double> cellNumber(const SpreadCell& cell, CellRule rule) {
    if (cell.isError())
        WorksheetFrame::spreadError(cell.errorType());
    const std::int64_t type = cell.dataType();
    if (rule == CellRule::NumberType || rule == CellRule::Numeric) {
        if (rule == CellRule::NumberType ? type != DATATYPE_NUMBER : type == DATATYPE_STRING || type == DATATYPE_BOOLEAN)
            return std::nullopt;
    }
    bool ok = false;
    const double number = cell.cellValueNumber(&ok).toNumber();
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<double> valueNumber(Variant&& argument, ValueRule rule) {
    const Primitive value = WorksheetFrame::argumentValue(std::move(argument));
    if (rule == ValueRule::NumberType && SpreadCell::dataTypeOfPrimitive(value) != DATATYPE_NUMBER)
        WorksheetFrame::errorValue();
    bool ok = false;
    const double number = SpreadCell::toExcelNumber(value, &ok).toNumber();
    if (ok)
        return number;
    if (rule == ValueRule::Skip)
        return std::nullopt;
    WorksheetFrame::errorValue();
}

// Hands every number of the arguments, in collection order, to take(number, fromRange), and
// each run of a range's positions without a cell, which the rule reads as 0 unless it takes
// numbers only, to zeros(count) in its place; a block of an array formula is walked as a
// range's cells are. An error value raises its error; a reference to any other object that
// is not a range writes refWarning when given and is passed over.
template <class Take, class Zeros>
void eachNumber(std::vector<Variant>& args, CellRule cellRule, ValueRule valueRule, const char* refWarning,
                Take&& take, Zeros&& zeros) {
    for (Variant& argument : args) {
        if (argument.isReference()) {
            if (const SpreadRangeObject* range = rangeArgument(argument))
                range->eachStoredCell(
                    [&](const SpreadIndex&, SpreadCell* cell) {
                        if (const std::optional<double> number = cellNumber(*cell, cellRule))
                            take(*number, true);
                    },
                    [&](std::int64_t count) {
                        if (cellRule != CellRule::NumberType)
                            zeros(count);
                    });
            else if (SpreadMatrix::isBlock(argument))
                SpreadMatrix::eachElement(argument, [&](const SpreadCell& cell) {
                    if (const std::optional<double> number = cellNumber(cell, cellRule))
                        take(*number, true);
                });
            else {
                SpreadErrorObject::raiseCarried(argument);
                if (refWarning)
                    WorksheetFrame::warn(refWarning);
            }
            continue;
        }
        if (const std::optional<double> number = valueNumber(std::move(argument), valueRule))
            take(*number, false);
    }
}

// The numbers of the arguments, the zeros of the positions without a cell only counted.
struct Numbers {
    std::vector<double> values;
    std::int64_t zeros = 0;
    std::int64_t size() const { return std::int64_t(values.size()) + zeros; }
};

Numbers collectNumbers(std::vector<Variant>& args, CellRule cellRule, ValueRule valueRule) {
    Numbers numbers;
    eachNumber(
        args, cellRule, valueRule, nullptr, [&numbers](double number, bool) { numbers.values.push_back(number); },
        [&numbers](std::int64_t count) { numbers.zeros += count; });
    return numbers;
}

const auto noZeros = [](std::int64_t) {};

// A running sum or product that overflowed: from a value argument after the warning, when
// the function names one; inside a range walk without.
void overflowed(bool fromRange, const char* warning) {
    if (!fromRange && warning)
        WorksheetFrame::warn(warning);
    WorksheetFrame::errorNum();
}

// The texts of one deviation function's failures.
struct DeviationTexts {
    const char* countInvalid;
    const char* sumOverflow;
    const char* totalOverflow;
    const char* returnInvalid;
};

// The sum of squared distances from the mean, divided by n (population) or n - 1 (sample).
double variance(std::vector<Variant>& args, bool sample, const DeviationTexts& texts) {
    const Numbers numbers = collectNumbers(args, CellRule::Convertible, ValueRule::Skip);
    if (numbers.size() < 2) {
        WorksheetFrame::warn(texts.countInvalid);
        WorksheetFrame::errorDiv0();
    }
    double sum = 0.0;
    for (double x : numbers.values) {
        sum += x;
        if (std::isinf(sum)) {
            WorksheetFrame::warn(texts.sumOverflow);
            WorksheetFrame::errorNum();
        }
    }
    const double n = static_cast<double>(numbers.size());
    const double mean = sum / n;
    double total = double(numbers.zeros) * mean * mean;
    for (double x : numbers.values) {
        total += (x - mean) * (x - mean);
        if (std::isinf(total)) {
            WorksheetFrame::warn(texts.totalOverflow);
            WorksheetFrame::errorNum();
        }
    }
    return total / (sample ? n - 1 : n);
}

Variant finiteResult(double result, const char* returnInvalid) {
    if (!std::isfinite(result)) {
        WorksheetFrame::warn(returnInvalid);
        WorksheetFrame::errorNum();
    }
    return Variant(Primitive::Number(result));
}

// The criterion of COUNTIF and SUMIF from its argument, read with the sheet's two-digit years.
WorksheetCriterion criterionOf(Variant&& argument, const SpreadObject& spread) {
    return WorksheetFrame::parseCriterion(SpreadCell::toExcelString(WorksheetFrame::argumentValue(std::move(argument))).q_str(),
                                 spread.maxTwoDigitYear());
}

bool matches(const SpreadCell& cell, const WorksheetCriterion& criterion) {
    return WorksheetFrame::matchesCriterion(cell, criterion.value, criterion.type, criterion.op);
}

// A range argument that is an error value: its error. A real range keeps its error cells for
// the walk to judge.
void raiseUnlessRange(const Variant& argument) {
    if (!rangeArgument(argument))
        SpreadErrorObject::raiseCarried(argument);
}

// What a position without a cell holds.
const SpreadCell& blankCell() {
    static const SpreadCell blank(false);
    return blank;
}

} // namespace

Variant SpreadWorksheetFunction::spread_SUM(std::vector<Variant>&& args) {
    double sum = 0.0;
    eachNumber(
        args, CellRule::Numeric, ValueRule::Convert, nullptr,
        [&sum](double number, bool) {
            sum += number;
            if (std::isinf(sum))
                errorNum();
        },
        noZeros);
    return Variant(Primitive::Number(sum));
}

Variant SpreadWorksheetFunction::spread_PRODUCT(std::vector<Variant>&& args) {
    double product = 1.0;
    eachNumber(
        args, CellRule::Numeric, ValueRule::Convert, "PRODUCT ref error",
        [&product](double number, bool fromRange) {
            product *= number;
            if (std::isinf(product))
                overflowed(fromRange, "PRODUCT overflow");
        },
        [&product](std::int64_t) { product *= 0.0; });
    return Variant(Primitive::Number(product));
}

Variant SpreadWorksheetFunction::spread_SUMSQ(std::vector<Variant>&& args) {
    double sum = 0.0;
    eachNumber(
        args, CellRule::Numeric, ValueRule::Convert, "SUMSQ ref error",
        [&sum](double number, bool fromRange) {
            sum += number * number;
            if (std::isinf(sum))
                overflowed(fromRange, "SUMSQ overflow");
        },
        noZeros);
    return Variant(Primitive::Number(sum));
}

Variant SpreadWorksheetFunction::spread_AVERAGE(std::vector<Variant>&& args) {
    double sum = 0.0;
    std::int64_t count = 0;
    eachNumber(
        args, CellRule::Numeric, ValueRule::Convert, nullptr,
        [&](double number, bool fromRange) {
            ++count;
            sum += number;
            if (std::isinf(sum))
                overflowed(fromRange, "AVERAGE overflow");
        },
        [&count](std::int64_t zeros) { count += zeros; });
    if (count == 0) {
        warn("AVERAGE count is zero");
        errorDiv0();
    }
    return Variant(Primitive::Number(sum / double(count)));
}

Variant SpreadWorksheetFunction::spread_COUNT(std::vector<Variant>&& args) {
    std::int32_t count = 0;
    for (Variant& argument : args) {
        if (argument.isReference()) {
            if (const SpreadRangeObject* range = rangeArgument(argument))
                range->eachStoredCell([&count](const SpreadIndex&, SpreadCell* cell) {
                    if (cell->dataType() == DATATYPE_NUMBER)
                        ++count;
                });
            else if (SpreadMatrix::isBlock(argument))
                SpreadMatrix::eachElement(argument, [&count](const SpreadCell& cell) {
                    if (cell.dataType() == DATATYPE_NUMBER)
                        ++count;
                });
        } else if (SpreadCell::dataTypeOfPrimitive(std::move(argument).toPrimitive()) == DATATYPE_NUMBER)
            ++count;
    }
    return Variant(Primitive::Integer(count));
}

Variant SpreadWorksheetFunction::spread_COUNTA(std::vector<Variant>&& args) {
    std::int32_t count = 0;
    for (Variant& argument : args) {
        if (argument.isReference()) {
            if (const SpreadRangeObject* range = rangeArgument(argument))
                range->eachStoredCell([&count](const SpreadIndex&, SpreadCell* cell) {
                    const std::int64_t type = cell->dataType();
                    if (type != DATATYPE_EMPTY && type != DATATYPE_ERROR)
                        ++count;
                });
            else if (SpreadMatrix::isBlock(argument))
                SpreadMatrix::eachElement(argument, [&count](const SpreadCell& cell) {
                    const std::int64_t type = cell.dataType();
                    if (type != DATATYPE_EMPTY && type != DATATYPE_ERROR)
                        ++count;
                });
        } else if (SpreadCell::dataTypeOfPrimitive(std::move(argument).toPrimitive()) != DATATYPE_EMPTY)
            ++count;
    }
    return Variant(Primitive::Integer(count));
}

Variant SpreadWorksheetFunction::spread_MAX(std::vector<Variant>&& args) {
    Numbers numbers = collectNumbers(args, CellRule::Numeric, ValueRule::Convert);
    if (numbers.zeros > 0)
        numbers.values.push_back(0.0);
    const std::vector<double>& v = numbers.values;
    return Variant(Primitive::Number(v.empty() ? 0.0 : *std::max_element(v.begin(), v.end())));
}

Variant SpreadWorksheetFunction::spread_MIN(std::vector<Variant>&& args) {
    Numbers numbers = collectNumbers(args, CellRule::Numeric, ValueRule::Convert);
    if (numbers.zeros > 0)
        numbers.values.push_back(0.0);
    const std::vector<double>& v = numbers.values;
    return Variant(Primitive::Number(v.empty() ? 0.0 : *std::min_element(v.begin(), v.end())));
}

Variant SpreadWorksheetFunction::spread_MEDIAN(std::vector<Variant>&& args) {
    Numbers numbers = collectNumbers(args, CellRule::Numeric, ValueRule::Convert);
    if (numbers.size() == 0) {
        warn("MEDIAN count is zero");
        errorDiv0();
    }
    // The numbers in order with the counted zeros among them: the k-th of all of them.
    std::vector<double>& v = numbers.values;
    std::sort(v.begin(), v.end());
    const std::int64_t negatives = std::lower_bound(v.begin(), v.end(), 0.0) - v.begin();
    const auto at = [&](std::int64_t k) {
        return k < negatives ? v[std::size_t(k)] : k < negatives + numbers.zeros ? 0.0 : v[std::size_t(k - numbers.zeros)];
    };
    const std::int64_t n = numbers.size();
    const double upper = at(n / 2);
    if (n % 2 == 1)
        return Variant(Primitive::Number(upper));
    return Variant(Primitive::Number((upper + at(n / 2 - 1)) * 0.5));
}

Variant SpreadWorksheetFunction::spread_MODE(std::vector<Variant>&& args) {
    std::vector<double> numbers;
    for (Variant& argument : args) {
        if (argument.isReference()) {
            const SpreadRangeObject* range = rangeArgument(argument);
            if (!range) {
                SpreadErrorObject::raiseCarried(argument);
                continue;
            }
            // A one-cell range is judged as that cell's value; one outside the sheet has no cell
            // and is passed over as a walk would pass it.
            const SpreadCell* single =
                range->rowsCount() == 1 && range->columnsCount() == 1 ? range->typicalCell() : nullptr;
            if (single) {
                if (single->isError())
                    spreadError(single->errorType());
                if (single->dataType() != DATATYPE_NUMBER)
                    errorValue();
                numbers.push_back(SpreadCell::toExcelNumber(single->value()).toNumber());
                continue;
            }
            range->eachStoredCell([&numbers](const SpreadIndex&, SpreadCell* cell) {
                if (const std::optional<double> number = cellNumber(*cell, CellRule::NumberType))
                    numbers.push_back(*number);
            });
            continue;
        }
        numbers.push_back(*valueNumber(std::move(argument), ValueRule::NumberType));
    }
    if (numbers.size() < 2) {
        warn("MODE count invalid");
        errorNa();
    }
    // The value with the most occurrences; the first one in collection order wins a tie.
    std::size_t best = 0;
    std::size_t bestCount = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::size_t count =
            static_cast<std::size_t>(std::count(numbers.begin() + static_cast<std::ptrdiff_t>(i), numbers.end(), numbers[i]));
        if (count > bestCount) {
            best = i;
            bestCount = count;
        }
    }
    if (bestCount == 1) {
        warn("MODE maxcount invalid");
        errorNa();
    }
    return Variant(Primitive::Number(numbers[best]));
}

Variant SpreadWorksheetFunction::spread_STDEV(std::vector<Variant>&& args) {
    static const DeviationTexts texts{"STDEV count invalid", "STDEV overflow", "STDEV return overflow",
                                      "STDEV return invalid"};
    return finiteResult(std::sqrt(variance(args, true, texts)), texts.returnInvalid);
}

Variant SpreadWorksheetFunction::spread_STDEVP(std::vector<Variant>&& args) {
    static const DeviationTexts texts{"STDEVP count invalid", "STDEVP overflow", "STDEVP overflow",
                                      "STDEVP return invalid"};
    return finiteResult(std::sqrt(variance(args, false, texts)), texts.returnInvalid);
}

Variant SpreadWorksheetFunction::spread_VAR(std::vector<Variant>&& args) {
    static const DeviationTexts texts{"VAR count invalid", "VAR overflow", "VAR overflow", "VAR return invalid"};
    return finiteResult(variance(args, true, texts), texts.returnInvalid);
}

Variant SpreadWorksheetFunction::spread_VARP(std::vector<Variant>&& args) {
    static const DeviationTexts texts{"VARP count invalid", "VARP overflow", "VARP overflow", "VARP return invalid"};
    return finiteResult(variance(args, false, texts), texts.returnInvalid);
}

Variant SpreadWorksheetFunction::spread_RANK(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2 || args.size() == 3);
    const Primitive x = argumentValue(std::move(args[0]));
    bool ok = false;
    const double number = SpreadCell::toExcelNumber(x, &ok).toNumber();
    if (!ok) {
        warn("RANK parameter x invalid");
        errorValue();
    }
    if (x.isBoolean()) {
        warn("RANK parameter x invalid type");
        errorNa();
    }
    std::int64_t order = 0;
    if (args.size() == 3) {
        order = toExcelInteger(std::move(args[2]), &ok);
        if (!ok) {
            warn("RANK parameter z invalid");
            errorValue();
        }
    }
    raiseUnlessRange(args[1]);
    if (!args[1].isReference()) {
        warn("RANK parameter y is not range");
        errorValue();
    }
    std::vector<double> numbers;
    std::int64_t zeros = 0;
    if (const SpreadRangeObject* range = rangeArgument(args[1]))
        range->eachStoredCell(
            [&numbers](const SpreadIndex&, SpreadCell* cell) {
                if (const std::optional<double> value = cellNumber(*cell, CellRule::Convertible))
                    numbers.push_back(*value);
            },
            [&zeros](std::int64_t count) { zeros += count; });
    if (numbers.empty() && zeros == 0) {
        warn("RANK target count invalid");
        errorNa();
    }
    // Equal values share the best rank: the position of the first of them in sorted order.
    std::int64_t before = 0;
    bool found = false;
    if (zeros > 0) {
        if (number == 0.0)
            found = true;
        else if (order == 0 ? 0.0 > number : 0.0 < number)
            before += zeros;
    }
    for (double value : numbers) {
        if (value == number)
            found = true;
        else if (order == 0 ? value > number : value < number)
            ++before;
    }
    if (!found) {
        warn("RANK count invalid");
        errorNa();
    }
    return Variant(Primitive::Integer(static_cast<long long>(before) + 1));
}

Variant SpreadWorksheetFunction::spread_COUNTIF(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    const WorksheetCriterion criterion = criterionOf(std::move(args[1]), spread());
    raiseUnlessRange(args[0]);
    if (!args[0].isReference()) {
        warn("COUNTIF parameter x is not range");
        errorValue();
    }
    std::int64_t count = 0;
    if (const SpreadRangeObject* range = rangeArgument(args[0]))
        range->eachStoredCell(
            [&](const SpreadIndex&, SpreadCell* cell) {
                if (matches(*cell, criterion))
                    ++count;
            },
            [&](std::int64_t blanks) {
                if (matches(blankCell(), criterion))
                    count += blanks;
            });
    return Variant(Primitive::Integer(count));
}

Variant SpreadWorksheetFunction::spread_SUMIF(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2 || args.size() == 3);
    const WorksheetCriterion criterion = criterionOf(std::move(args[1]), spread());
    const SpreadRangeObject* sumRange = nullptr;
    if (args.size() == 3) {
        sumRange = rangeArgument(args[2]);
        if (!sumRange) {
            SpreadErrorObject::raiseCarried(args[2]);
            warn("SUMIF parameter z is not range");
            errorValue();
        }
    }
    raiseUnlessRange(args[0]);
    if (!args[0].isReference()) {
        warn("SUMIF parameter x is not range");
        errorValue();
    }
    const SpreadRangeObject* tested = rangeArgument(args[0]);
    double sum = 0.0;
    if (!tested)
        return Variant(Primitive::Number(sum));
    const auto add = [&sum](const SpreadCell& cell) {
        if (const std::optional<double> number = cellNumber(cell, CellRule::Numeric)) {
            sum += *number;
            if (std::isinf(sum))
                errorNum();
        }
    };
    const SpreadSheet& sheet = spread().sheet();
    // Offsets are taken between the bounds resolved against the sheet: the stored bounds of a
    // whole row or column are -1 on their open side and would shift every offset.
    const SpreadRange origin = tested->loopRange();
    const SpreadRange target = sumRange ? sumRange->loopRange() : SpreadRange();
    tested->eachStoredCell([&](const SpreadIndex& index, SpreadCell* cell) {
        if (!matches(*cell, criterion))
            return;
        if (!sumRange) {
            add(*cell);
            return;
        }
        // The cell at the same offset in the sum range, which is never extended past its size
        // nor made where the sheet has none.
        const std::int64_t rowOffset = index.row() - origin.row1();
        const std::int64_t columnOffset = index.column() - origin.column1();
        if (rowOffset >= target.rowsCount() || columnOffset >= target.columnsCount())
            return;
        const SpreadIndex at = target.offset(rowOffset, columnOffset);
        if (sheet.isMaterialised(at.row() - 1, at.column() - 1))
            add(*sheet.cellRef(at));
    });
    // A position of the tested range without a cell is empty: when that matches, its cell
    // at the same offset counts, which can only be a made one of the sum range.
    if (sumRange && matches(blankCell(), criterion))
        sumRange->eachStoredCell([&](const SpreadIndex& index, SpreadCell* cell) {
            const std::int64_t rowOffset = index.row() - target.row1();
            const std::int64_t columnOffset = index.column() - target.column1();
            if (rowOffset >= origin.rowsCount() || columnOffset >= origin.columnsCount())
                return;
            const SpreadIndex at = origin.offset(rowOffset, columnOffset);
            if (!sheet.isMaterialised(at.row() - 1, at.column() - 1))
                add(*cell);
        });
    return Variant(Primitive::Number(sum));
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& statisticalWorksheetFunctions() {
    static const std::vector<SpreadWorksheetFunction::BodyEntry> bodies{
        {u"spread_sum", &SpreadWorksheetFunction::spread_SUM},
        {u"spread_product", &SpreadWorksheetFunction::spread_PRODUCT},
        {u"spread_sumsq", &SpreadWorksheetFunction::spread_SUMSQ},
        {u"spread_sumif", &SpreadWorksheetFunction::spread_SUMIF},
        {u"spread_average", &SpreadWorksheetFunction::spread_AVERAGE},
        {u"spread_count", &SpreadWorksheetFunction::spread_COUNT},
        {u"spread_counta", &SpreadWorksheetFunction::spread_COUNTA},
        {u"spread_max", &SpreadWorksheetFunction::spread_MAX},
        {u"spread_min", &SpreadWorksheetFunction::spread_MIN},
        {u"spread_median", &SpreadWorksheetFunction::spread_MEDIAN},
        {u"spread_mode", &SpreadWorksheetFunction::spread_MODE},
        {u"spread_stdev", &SpreadWorksheetFunction::spread_STDEV},
        {u"spread_stdevp", &SpreadWorksheetFunction::spread_STDEVP},
        {u"spread_var", &SpreadWorksheetFunction::spread_VAR},
        {u"spread_varp", &SpreadWorksheetFunction::spread_VARP},
        {u"spread_rank", &SpreadWorksheetFunction::spread_RANK},
        {u"spread_countif", &SpreadWorksheetFunction::spread_COUNTIF},
    };
    return bodies;
}

} // namespace jex::objects::spread
