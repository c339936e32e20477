// Script methods that change the selection: a whole row or a Range object's area added, or
// everything unselected. Both drop the undo history first, like every script change.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/objects/spread_range_object.h>

#include <jexrt/exceptions/sys_errors.h>

namespace jex::objects::spread {

namespace {

[[noreturn]] void addSelectionArgumentError() {
    throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(u"JEX::Common::Spread::Spread")),
                                                    symbol_t(string_t(u"addSelection")));
}

} // namespace

Variant SpreadObject::fncAddSelection(std::vector<Variant>&& args) {
    if (args.empty())
        addSelectionArgumentError();
    const Variant& argument = args[0];
    if (argument.isNullReference() || (argument.isPrimitive() && argument.toPrimitive().isNull()))
        return Variant(Primitive::Boolean(false));
    if (argument.isPrimitive()) {
        undoClear();
        const std::int64_t row = argument.toInteger();
        if (row < 1 || row > maxRows())
            addSelectionArgumentError();
        // Modes that hold one row at a time start the selection over.
        SpreadRangeArray ranges = operationModeRowSelectionSingle() ? SpreadRangeArray() : mSheet.selectedRanges();
        ranges.push_back(SpreadRange(row, -1, row, -1));
        setSelectedRanges(ranges);
        return Variant(Primitive::Boolean(true));
    }
    const auto* range = argument.isReference() ? dynamic_cast<const SpreadRangeObject*>(argument.object()) : nullptr;
    if (!range)
        addSelectionArgumentError();
    if (mSheet.isCrossingMerge(range->range()))
        return Variant(Primitive::Boolean(false));
    // A cell object holds its cell in index form, which no containment test matches; the
    // selection keeps it as the one-cell block the user's own selection would give.
    SpreadRangeArray ranges = mSheet.selectedRanges();
    ranges.push_back(range->range().block());
    setSelectedRanges(ranges);
    return Variant(Primitive::Boolean(true));
}

Variant SpreadObject::fncClearSelection(std::vector<Variant>&&) {
    undoClear();
    mSheet.setSelectedRanges(SpreadRangeArray());
    updateSelectionToWidget(true);
    return Variant();
}

} // namespace jex::objects::spread
