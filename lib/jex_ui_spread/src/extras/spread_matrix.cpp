// The blocks of values of array formulas, read from ranges and blocks and written as blocks.

#include "extras/spread_matrix.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::spread {
namespace {

const core::ArrayObject* arrayOf(const Variant& value) {
    return value.isReference() ? dynamic_cast<const core::ArrayObject*>(value.object()) : nullptr;
}

std::int64_t lengthOf(const core::ArrayObject& array) {
    std::int64_t length = 0;
    while (array.hasArrayElement(length))
        ++length;
    return length;
}

SpreadMatrix::Element elementOf(const SpreadCell* cell) {
    if (!cell)
        return {};
    if (cell->isError())
        return {Primitive(), cell->errorType()};
    return {cell->value(), constants::ERROR_NONE};
}

SpreadMatrix::Element elementOf(const Variant& value) {
    if (const constants::ErrorType error = SpreadErrorObject::carriedError(value))
        return {Primitive(), error};
    return {value.toPrimitive(), constants::ERROR_NONE};
}

} // namespace

SpreadMatrix::SpreadMatrix(std::int64_t rows, std::int64_t columns)
    : mRows(rows), mColumns(columns), mElements(std::size_t(rows * columns)) {}

SpreadMatrix SpreadMatrix::of(const Variant& operand) {
    if (!operand.isReference())
        return [&] {
            SpreadMatrix one(1, 1);
            one.set(0, 0) = elementOf(operand);
            return one;
        }();
    if (const auto* range = dynamic_cast<const SpreadRangeObject*>(operand.object())) {
        const SpreadSheet& sheet = range->spread()->sheet();
        const SpreadRange area = range->loopRange();
        if (!area.isValid() || area.rowsCount() < 1 || area.columnsCount() < 1)
            return SpreadMatrix(1, 1);
        SpreadMatrix block(area.rowsCount(), area.columnsCount());
        for (std::int64_t r = 0; r < block.rows(); ++r)
            for (std::int64_t c = 0; c < block.columns(); ++c)
                block.set(r, c) = elementOf(sheet.cellRef(area.row1() - 1 + r, area.column1() - 1 + c));
        return block;
    }
    if (const core::ArrayObject* rows = arrayOf(operand)) {
        const std::int64_t height = lengthOf(*rows);
        std::vector<Variant> lines;
        std::int64_t width = 0;
        for (std::int64_t r = 0; r < height; ++r) {
            lines.push_back(rows->getArrayElement(r));
            const core::ArrayObject* line = arrayOf(lines.back());
            width = std::max(width, line ? lengthOf(*line) : 1);
        }
        if (height == 0 || width == 0)
            return SpreadMatrix(1, 1);
        SpreadMatrix block(height, width);
        for (std::int64_t r = 0; r < height; ++r) {
            const core::ArrayObject* line = arrayOf(lines[std::size_t(r)]);
            for (std::int64_t c = 0; c < width; ++c)
                block.set(r, c) = line ? (line->hasArrayElement(c) ? elementOf(line->getArrayElement(c))
                                                                   : Element{Primitive(), constants::ERROR_NA})
                                       : elementOf(lines[std::size_t(r)]);
        }
        return block;
    }
    SpreadMatrix one(1, 1);
    one.set(0, 0) = elementOf(operand);
    return one;
}

bool SpreadMatrix::isBlock(const Variant& value) {
    return arrayOf(value) != nullptr;
}

void SpreadMatrix::eachElement(const Variant& block, const std::function<void(const SpreadCell&)>& visit) {
    const SpreadMatrix matrix = of(block);
    SpreadCell probe;
    for (const Element& element : matrix.mElements) {
        if (element.error != constants::ERROR_NONE)
            probe.setErrorType(element.error);
        else
            probe.setValue(element.value);
        visit(probe);
    }
}

const SpreadMatrix::Element& SpreadMatrix::at(std::int64_t row, std::int64_t column) const {
    static const Element missing{Primitive(), constants::ERROR_NA};
    const std::int64_t r = mRows == 1 ? 0 : row, c = mColumns == 1 ? 0 : column;
    if (r >= mRows || c >= mColumns)
        return missing;
    return mElements[std::size_t(r * mColumns + c)];
}

Variant SpreadMatrix::toVariant(ActorContext& context) const {
    Reference::Local<IJEXObject> rows = context.makeArrayObject();
    auto* outer = dynamic_cast<core::ArrayObject*>(rows.get());
    outer->reserveArrayElements(std::size_t(mRows));
    for (std::int64_t r = 0; r < mRows; ++r) {
        Reference::Local<IJEXObject> line = context.makeArrayObject();
        auto* inner = dynamic_cast<core::ArrayObject*>(line.get());
        inner->reserveArrayElements(std::size_t(mColumns));
        for (std::int64_t c = 0; c < mColumns; ++c) {
            const Element& element = mElements[std::size_t(r * mColumns + c)];
            inner->setArrayElement(c, element.error != constants::ERROR_NONE
                                          ? SpreadObject::spreadError(context, element.error)
                                          : Variant(element.value));
        }
        outer->setArrayElement(r, Variant(std::move(line)));
    }
    return Variant(std::move(rows));
}

} // namespace jex::objects::spread
