// Logical and information worksheet functions.

#include "spread_worksheet_families.h"
#include "spread_worksheet_frame_access.h"
#include "spread_worksheet_ranges.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex/types/assert.h>

namespace jex::objects::spread {

using namespace constants;

namespace {

// Only this many arguments of AND and OR are looked at; later ones are not even converted.
constexpr std::size_t kMaxLogicalArguments = 256;

bool isTextValue(const Primitive& value) {
    return value.isString() || value.isNativeString();
}

// AND and OR: every number and boolean among the arguments and their range cells combined
// into the start value; false when there was none.
template <class Combine>
bool combineLogical(const std::vector<Variant>& args, bool& result, Combine&& combine) {
    std::int32_t counted = 0;
    const std::size_t examined = std::min(args.size(), kMaxLogicalArguments);
    for (std::size_t i = 0; i < examined; ++i) {
        const Variant& argument = args[i];
        if (argument.isReference()) {
            // Error cells inside a range are passed over, not raised.
            if (const SpreadRangeObject* range = rangeArgument(argument))
                range->eachStoredCell([&](const SpreadIndex&, SpreadCell* cell) {
                    const std::int64_t type = cell->dataType();
                    if (type == DATATYPE_NUMBER || type == DATATYPE_BOOLEAN) {
                        result = combine(result, cell->value().toBoolean());
                        ++counted;
                    }
                });
            continue;
        }
        const Primitive value = argument.toPrimitive();
        const std::int64_t type = SpreadCell::dataTypeOfPrimitive(value);
        if (type == DATATYPE_NUMBER || type == DATATYPE_BOOLEAN) {
            result = combine(result, value.toBoolean());
            ++counted;
        }
    }
    return counted > 0;
}

// Bit 0 of the argument read as a worksheet number and truncated toward zero, in two's
// complement, so that -3 is odd.
bool isOdd(Variant&& argument, const char* warning) {
    bool ok = false;
    const std::int64_t number = WorksheetFrame::toExcelInteger(std::move(argument), &ok);
    if (!ok) {
        WorksheetFrame::warn(warning);
        WorksheetFrame::errorValue();
    }
    return (static_cast<std::uint64_t>(number) & 1u) != 0;
}

// What the IS functions tell apart, tested in this order: a cell object is a range object too,
// but never counts as a plain range.
enum class ArgumentKind : std::uint8_t { Value, Cell, Range, ErrorValue, Other };

ArgumentKind argumentKind(const Variant& argument) {
    if (!argument.isReference())
        return ArgumentKind::Value;
    IJEXObject* object = argument.object();
    if (dynamic_cast<const SpreadCellObject*>(object))
        return ArgumentKind::Cell;
    if (rangeArgument(argument))
        return ArgumentKind::Range;
    if (dynamic_cast<const SpreadErrorObject*>(object))
        return ArgumentKind::ErrorValue;
    return ArgumentKind::Other;
}

// What the IS functions judge of an argument: a plain range the one cell it stands for beside
// the formula's cell, so that a range that stands for none keeps the range's fixed answer.
Variant judged(const Variant& argument) {
    if (argumentKind(argument) == ArgumentKind::Range)
        if (Reference::Local<SpreadCellObject> cell = rangeArgument(argument)->operandCell())
            return Variant(std::move(cell));
    return argument;
}

// 0 for a cell the sheet does not hold.
std::int64_t cellDataType(const Variant& cellArgument) {
    return static_cast<const SpreadCellObject*>(cellArgument.object())->dataType();
}

// ISNUMBER, ISTEXT and ISNONTEXT: a value by its primitive, a cell object by its cell's data
// type, a plain range and an error value by one fixed answer; any other object is refused
// after the warning.
template <class OfValue, class OfCellType>
bool kindTest(const Variant& given, OfValue&& ofValue, OfCellType&& ofCellType, bool ofRangeOrError,
              const char* warning) {
    const Variant argument = judged(given);
    switch (argumentKind(argument)) {
    case ArgumentKind::Value: return ofValue(argument.toPrimitive());
    case ArgumentKind::Cell: return ofCellType(cellDataType(argument));
    case ArgumentKind::Range:
    case ArgumentKind::ErrorValue: return ofRangeOrError;
    case ArgumentKind::Other: break;
    }
    WorksheetFrame::warn(warning);
    WorksheetFrame::errorValue();
}

} // namespace

// ROW() and COLUMN() without arguments: the position of the cell being evaluated.
Variant SpreadWorksheetFunction::spread_ROW(std::vector<Variant>&&) {
    return Variant(Primitive::Integer(spread().updatingCellIndex().row()));
}

Variant SpreadWorksheetFunction::spread_COLUMN(std::vector<Variant>&&) {
    return Variant(Primitive::Integer(spread().updatingCellIndex().column()));
}

Variant SpreadWorksheetFunction::spread_TRUE(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 0);
    return Variant(Primitive::True());
}

Variant SpreadWorksheetFunction::spread_FALSE(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 0);
    return Variant(Primitive::False());
}

Variant SpreadWorksheetFunction::spread_NOT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const Primitive value = argumentValue(std::move(args[0]));
    bool operand = false;
    if (isTextValue(value)) {
        const string_t text = value.toString();
        if (string_t::equals_nocase(text, string_t(u"true"))) {
            operand = true;
        } else if (!string_t::equals_nocase(text, string_t(u"false"))) {
            warn("NOT parameter invalid");
            errorValue();
        }
    } else {
        operand = value.toBoolean();
    }
    return Variant(Primitive::Boolean(!operand));
}

Variant SpreadWorksheetFunction::spread_AND(std::vector<Variant>&& args) {
    bool result = true;
    if (!combineLogical(args, result, [](bool r, bool v) { return r && v; })) {
        warn("AND parameter invalid");
        errorValue();
    }
    return Variant(Primitive::Boolean(result));
}

Variant SpreadWorksheetFunction::spread_OR(std::vector<Variant>&& args) {
    bool result = false;
    if (!combineLogical(args, result, [](bool r, bool v) { return r || v; })) {
        warn("OR parameter invalid");
        errorValue();
    }
    return Variant(Primitive::Boolean(result));
}

Variant SpreadWorksheetFunction::spread_IF(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2 || args.size() == 3);
    if (argumentValue(std::move(args[0])).toBoolean())
        return args[1];
    return args.size() == 3 ? args[2] : Variant(Primitive::False());
}

Variant SpreadWorksheetFunction::spread_ISBLANK(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const Variant argument = judged(args[0]);
    switch (argumentKind(argument)) {
    case ArgumentKind::Value: return Variant(Primitive::False());
    case ArgumentKind::Cell: {
        const auto* cell = static_cast<const SpreadCellObject*>(argument.object());
        if (cell->isError())
            return Variant(Primitive::False());
        const Primitive value = cell->value().toPrimitive();
        return Variant(Primitive::Boolean(value.isVoid() || value.isNull()));
    }
    case ArgumentKind::Range: return Variant(Primitive::False());
    case ArgumentKind::ErrorValue:
    case ArgumentKind::Other: break;
    }
    errorValue();
}

Variant SpreadWorksheetFunction::spread_ISREF(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const ArgumentKind kind = argumentKind(args[0]);
    return Variant(Primitive::Boolean(kind == ArgumentKind::Cell || kind == ArgumentKind::Range));
}

Variant SpreadWorksheetFunction::spread_ISNUMBER(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return Variant(Primitive::Boolean(kindTest(
        args[0], [](const Primitive& v) { return SpreadCell::dataTypeOfPrimitive(v) == DATATYPE_NUMBER; },
        [](std::int64_t type) { return type == DATATYPE_NUMBER; }, false, "ISNUMBER get Range object error")));
}

Variant SpreadWorksheetFunction::spread_ISTEXT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return Variant(Primitive::Boolean(kindTest(
        args[0], isTextValue, [](std::int64_t type) { return type == DATATYPE_STRING; }, false,
        "ISTEXT get Range object error")));
}

Variant SpreadWorksheetFunction::spread_ISNONTEXT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return Variant(Primitive::Boolean(kindTest(
        args[0], [](const Primitive& v) { return !isTextValue(v); },
        [](std::int64_t type) { return type != DATATYPE_STRING; }, true, "ISNONTEXT get Range object error")));
}

Variant SpreadWorksheetFunction::spread_ISEVEN(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return Variant(Primitive::Boolean(!isOdd(std::move(args[0]), "ISEVEN parameter x invalid")));
}

Variant SpreadWorksheetFunction::spread_ISODD(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return Variant(Primitive::Boolean(isOdd(std::move(args[0]), "ISODD parameter x invalid")));
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& logicalWorksheetFunctions() {
    static const std::vector<SpreadWorksheetFunction::BodyEntry> bodies{
        {u"spread_row", &SpreadWorksheetFunction::spread_ROW},
        {u"spread_column", &SpreadWorksheetFunction::spread_COLUMN},
        {u"spread_false", &SpreadWorksheetFunction::spread_FALSE},
        {u"spread_true", &SpreadWorksheetFunction::spread_TRUE},
        {u"spread_not", &SpreadWorksheetFunction::spread_NOT},
        {u"spread_and", &SpreadWorksheetFunction::spread_AND},
        {u"spread_or", &SpreadWorksheetFunction::spread_OR},
        {u"spread_if", &SpreadWorksheetFunction::spread_IF},
        {u"spread_isblank", &SpreadWorksheetFunction::spread_ISBLANK},
        {u"spread_iseven", &SpreadWorksheetFunction::spread_ISEVEN},
        {u"spread_isodd", &SpreadWorksheetFunction::spread_ISODD},
        {u"spread_isref", &SpreadWorksheetFunction::spread_ISREF},
        {u"spread_isnumber", &SpreadWorksheetFunction::spread_ISNUMBER},
        {u"spread_istext", &SpreadWorksheetFunction::spread_ISTEXT},
        {u"spread_isnontext", &SpreadWorksheetFunction::spread_ISNONTEXT},
    };
    return bodies;
}

} // namespace jex::objects::spread
