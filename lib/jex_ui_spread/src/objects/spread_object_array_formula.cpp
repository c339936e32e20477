// The methods an array formula's script calls: an operator over blocks of values computed
// element by element, IF over blocks, and the formula's element at a cell of its block. Each
// element is computed as the same operator computes one value, and an element's error stays
// with it, so that IF and the aggregates decide what it does.

#include <jex_ui_spread/objects/spread_object.h>

#include "extras/spread_matrix.h"

#include <jex_ui_spread/extras/spread_cell.h>

#include <jex/types/exception.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::spread {
namespace {

using Element = SpreadMatrix::Element;

Element failed(constants::ErrorType type) {
    return {Primitive(), type};
}

Element numberElement(double x) {
    return std::isfinite(x) ? Element{Primitive::Number(x), constants::ERROR_NONE} : failed(constants::ERROR_NUM);
}

// The size of a block made of two: a block of one row or column widens to the other's.
std::int64_t joined(std::int64_t a, std::int64_t b) {
    return a == 1 ? b : b == 1 ? a : std::max(a, b);
}

} // namespace

Variant SpreadObject::fncCellArrayOperation(std::vector<Variant>&& args) {
    const string_t op = args[0].toString();
    const SpreadMatrix a = SpreadMatrix::of(args[1]);
    const bool unary = args.size() == 2;
    const SpreadMatrix b = unary ? a : SpreadMatrix::of(args[2]);
    const auto number = [](const Element& e, bool& ok) { return SpreadCell::toExcelNumber(e.value, &ok).toNumber(); };
    const auto element = [&](const Element& x, const Element& y) -> Element {
        if (x.error != constants::ERROR_NONE)
            return x;
        bool ok = false;
        if (unary) {
            const double v = number(x, ok);
            if (!ok)
                return failed(constants::ERROR_VALUE);
            return numberElement(op == string_t(u"-") ? -v : op == string_t(u"%") ? v * 0.01 : v);
        }
        if (y.error != constants::ERROR_NONE)
            return y;
        if (op == string_t(u"&"))
            return {Primitive::String(SpreadCell::toExcelString(x.value) + SpreadCell::toExcelString(y.value)),
                    constants::ERROR_NONE};
        if (op == string_t(u"=") || op == string_t(u"<>"))
            return {Primitive::Boolean(SpreadCell::equalOperands(x.value, y.value) == (op == string_t(u"="))),
                    constants::ERROR_NONE};
        if (op == string_t(u"<") || op == string_t(u"<=") || op == string_t(u">") || op == string_t(u">="))
            return {Primitive::Boolean(SpreadCell::orderHolds(SpreadCell::compareOperands(x.value, y.value), op)),
                    constants::ERROR_NONE};
        bool okY = false;
        const double u = number(x, ok), v = number(y, okY);
        if (!ok || !okY)
            return failed(constants::ERROR_VALUE);
        if (op == string_t(u"^")) {
            try {
                return {spread_POWER({Variant(Primitive::Number(u)), Variant(Primitive::Number(v))}).toPrimitive(),
                        constants::ERROR_NONE};
            } catch (const jex_exception& e) {
                return failed(formulaFailureType(e));
            }
        }
        if (op == string_t(u"/"))
            return v == 0 ? failed(constants::ERROR_DIV0) : numberElement(u / v);
        return numberElement(op == string_t(u"+") ? u + v : op == string_t(u"-") ? u - v : u * v);
    };
    SpreadMatrix result(joined(a.rows(), b.rows()), joined(a.columns(), b.columns()));
    for (std::int64_t r = 0; r < result.rows(); ++r)
        for (std::int64_t c = 0; c < result.columns(); ++c)
            result.set(r, c) = element(a.at(r, c), b.at(r, c));
    return result.toVariant(context());
}

Variant SpreadObject::fncCellArrayIf(std::vector<Variant>&& args) {
    const SpreadMatrix condition = SpreadMatrix::of(args[0]);
    const SpreadMatrix chosen = SpreadMatrix::of(args[1]);
    const SpreadMatrix other = SpreadMatrix::of(args.size() == 3 ? args[2] : Variant(Primitive::False()));
    SpreadMatrix result(joined(condition.rows(), joined(chosen.rows(), other.rows())),
                        joined(condition.columns(), joined(chosen.columns(), other.columns())));
    for (std::int64_t r = 0; r < result.rows(); ++r) {
        for (std::int64_t c = 0; c < result.columns(); ++c) {
            const Element& test = condition.at(r, c);
            // The truth of a condition as a formula's IF reads it.
            result.set(r, c) = test.error != constants::ERROR_NONE ? test
                               : test.value.toBoolean()             ? chosen.at(r, c)
                                                                    : other.at(r, c);
        }
    }
    return result.toVariant(context());
}

Variant SpreadObject::fncCellArrayElement(std::vector<Variant>&& args) {
    const Variant& value = args[0];
    if (!SpreadMatrix::isBlock(value) && !dynamic_cast<const SpreadRangeObject*>(value.object()))
        return value;
    const SpreadMatrix block = SpreadMatrix::of(value);
    const Element& element = block.at(args[1].toInteger(), args[2].toInteger());
    return element.error != constants::ERROR_NONE ? spreadError(element.error) : Variant(element.value);
}

} // namespace jex::objects::spread
