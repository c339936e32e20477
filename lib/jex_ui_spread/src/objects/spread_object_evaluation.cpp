// The hidden methods that translated formulas call on their sheet: reading a cell, error
// literals, the worksheet's comparisons, the unsupported reference operators, the operand
// conversions, and the registration of functions that take cell references.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/method.h>

#include <utility>

namespace jex::objects::spread {
namespace {

const qname_t& spreadClassName() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Common::Spread::Spread"));
    return name;
}

// A value a formula reads as one: a range stands for its one cell, its error raised.
Primitive singleValue(const Variant& value) {
    const Variant single = SpreadRangeObject::singleOperand(Variant(value));
    SpreadErrorObject::raiseCarried(single);
    return single.toPrimitive();
}

// An arithmetic operand as the worksheet reads it. One that is no number ends the formula
// with "#VALUE!": an error object handed back would reach the script's arithmetic and give a
// wrong value.
Primitive operandNumber(const Variant& value) {
    bool ok = false;
    Primitive number = SpreadCell::toExcelNumber(singleValue(value), &ok);
    if (!ok)
        SpreadCell::throwError(constants::ERROR_VALUE);
    return number;
}

// The row and column a reference names, the parts in `relative` (1 the row, 2 the column)
// counted from the cell being evaluated, so that one formula text serves every row and column
// it is filled into without asking for that cell's position.
std::pair<std::int64_t, std::int64_t> referencedCell(const Variant& row, const Variant& column, std::int64_t relative,
                                                     const SpreadIndex& evaluated) {
    return {row.toInteger() + ((relative & 1) ? evaluated.row() : 0),
            column.toInteger() + ((relative & 2) ? evaluated.column() : 0)};
}

// A reference's first arguments: row, column and, when given, the relative parts.
std::pair<std::int64_t, std::int64_t> referencedCell(const std::vector<Variant>& args, const SpreadIndex& evaluated) {
    return referencedCell(args[0], args[1], args.size() == 3 ? args[2].toInteger() : 0, evaluated);
}

// What a formula reads from a cell (1-based): its value, nothing where none is stored, its
// error raised.
Variant readCell(const SpreadSheet& sheet, const std::pair<std::int64_t, std::int64_t>& at) {
    const SpreadCell* found = sheet.cellRef(at.first - 1, at.second - 1);
    if (!found)
        return Variant();
    if (found->isError())
        SpreadCell::throwError(found->errorType());
    return Variant(found->cellValue());
}

// A comparison's left operand: the value, or a cell given by row, column and relative parts
// (`operands` is the argument count of the value form).
Variant comparedValue(const SpreadSheet& sheet, const std::vector<Variant>& args, std::size_t operands,
                      const SpreadIndex& evaluated) {
    if (args.size() == operands)
        return args[0];
    return readCell(sheet, referencedCell(args[0], args[1], args[2].toInteger(), evaluated));
}

} // namespace

Variant SpreadObject::fncCell(std::vector<Variant>&& args) {
    const Reference::Local<SpreadCellObject> cell = createRangeCell();
    SpreadRange range;
    if (args.size() >= 2) {
        const auto [row, column] = referencedCell(args, mUpdatingCellIndex);
        range.set(row, column);
    } else if (args.size() == 1) {
        range.set(args[0].toString());
    }
    if (!isValidRangeCell(range))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    cell->setRange(range);
    return Variant(cell);
}

// The script method "range" itself, so that a class derived from the sheet's is honoured.
Variant SpreadObject::fncCellRange(std::vector<Variant>&& args) {
    // A whole-row reference arrives with column 0 and a whole-column one with row 0: they are
    // that row or column object, whose walks cover the sheet's columns or rows.
    if (args.size() == 4) {
        const std::int64_t r1 = args[0].toInteger(), c1 = args[1].toInteger();
        const std::int64_t r2 = args[2].toInteger(), c2 = args[3].toInteger();
        SpreadRange lines;
        if (c1 == 0 && c2 == 0 && r1 > 0 && r2 > 0) {
            lines.setRow(r1, r2);
            lines.setColumn(-1, -1);
            if (isValidRangeRow(lines)) {
                const Reference::Local<SpreadRowObject> object = createRangeRow();
                object->setRange(lines);
                return Variant(object);
            }
        } else if (r1 == 0 && r2 == 0 && c1 > 0 && c2 > 0) {
            lines.setRow(-1, -1);
            lines.setColumn(c1, c2);
            if (isValidRangeColumn(lines)) {
                const Reference::Local<SpreadColumnObject> object = createRangeColumn();
                object->setRange(lines);
                return Variant(object);
            }
        }
    }
    const Method::Accessor range = method(symbol_t::fromStringLiteral(u"range", 5), -1);
    return range.invoke(std::move(args), false);
}

Variant SpreadObject::fncCellValue(std::vector<Variant>&& args) {
    return readCell(mSheet, referencedCell(args, mUpdatingCellIndex));
}

Variant SpreadObject::fncCellNumber(std::vector<Variant>&& args) {
    return Variant(operandNumber(fncCellValue(std::move(args))));
}

Variant SpreadObject::fncCellError(std::vector<Variant>&& args) {
    const std::int64_t type = args[0].toInteger();
    if (type < constants::ERROR_NA || type > constants::ERROR_UNSPT)
        throw exceptions::SYS::MethodAccess_InvalidArgs(spreadClassName(), symbol_t(string_t(u"cellError")));
    Reference::Strong<SpreadErrorObject>& held = mFormulaErrors[std::size_t(type)];
    if (Reference::Local<SpreadErrorObject> error = held.toLocal())
        return Variant(Reference::Local<IJEXObject>(std::move(error)));
    Variant made = spreadError(static_cast<constants::ErrorType>(type));
    held.assign(handleId(), made.getReference().handleId());
    return made;
}

Variant SpreadObject::fncCellRangeAdd(std::vector<Variant>&&) {
    SpreadCell::throwError(constants::ERROR_UNSPT);
}

Variant SpreadObject::fncCellRangeAnd(std::vector<Variant>&&) {
    SpreadCell::throwError(constants::ERROR_UNSPT);
}

Variant SpreadObject::fncCellEqual(std::vector<Variant>&& args) {
    const Primitive left = singleValue(comparedValue(mSheet, args, 2, mUpdatingCellIndex));
    return Variant(Primitive::Boolean(SpreadCell::equalOperands(left, singleValue(args.back()))));
}

Variant SpreadObject::fncCellInequal(std::vector<Variant>&& args) {
    const Primitive left = singleValue(comparedValue(mSheet, args, 3, mUpdatingCellIndex));
    const int d = SpreadCell::compareOperands(left, singleValue(args.back()));
    return Variant(Primitive::Boolean(SpreadCell::orderHolds(d, args[args.size() - 2].toString())));
}

Variant SpreadObject::fncAddReferenceWorksheetFunction(std::vector<Variant>&& args) {
    std::vector<std::int64_t> positions;
    for (std::size_t i = 1; i < args.size(); ++i)
        positions.push_back(args[i].toInteger());
    SpreadReferenceFunctions::of(context()).add(args[0].toString().q_str(), positions);
    return Variant();
}

// Only made cells can hold or feed a formula: walking every position of a sheet at the
// worksheet limits would not end.
Variant SpreadObject::fncReCalc(std::vector<Variant>&&) {
    if (!autoCalc())
        mSheet.eachMadeCell([this](const SpreadIndex& index) { updateDependencyStore(index); });
    calculateNow();
    return Variant();
}

Variant SpreadObject::fncUpdate(std::vector<Variant>&&) {
    onSyncingMain();
    return Variant();
}

Variant SpreadObject::fncToExcelNumber(ActorContext&, std::vector<Variant>&& args) {
    return Variant(operandNumber(args[0]));
}

// The condition of a formula's IF: the script's truth of the value, an error raising its own.
Variant SpreadObject::fncCellCondition(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::Boolean(singleValue(args[0]).toBoolean()));
}

Variant SpreadObject::fncToExcelString(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::String(SpreadCell::toExcelString(singleValue(args[0]))));
}

Variant SpreadObject::fncToDate(ActorContext&, std::vector<Variant>&& args) {
    if (args.size() != 1)
        throw exceptions::SYS::MethodAccess_InvalidArgs(spreadClassName(), symbol_t(string_t(u"toDate")));
    bool ok = false;
    return Variant(Primitive::Date(SpreadFormatter::fromExcelSerial(args[0].toPrimitive(), &ok)));
}

} // namespace jex::objects::spread
