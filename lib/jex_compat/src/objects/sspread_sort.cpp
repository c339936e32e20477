// The spreadsheet control's sort: the stored sort keys, or two arrays of keys and orders, become
// the library's key records for one sort of a block.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <jex_core/objects/array_object.h>

#include <jexrt/interfaces/array_interface.h>

#include <algorithm>
#include <vector>

namespace jex::objects::compatible {

namespace {

// The values of an array argument: a script array or an object's array of elements; none for
// anything else.
std::vector<Variant> arrayValues(const Variant& value, std::size_t limit) {
    std::vector<Variant> values;
    IJEXObject* object = value.isReference() ? value.object() : nullptr;
    if (const auto* array = dynamic_cast<const core::ArrayObject*>(object)) {
        for (std::int64_t i = 0; std::size_t(i) < limit && array->hasArrayElement(i); ++i)
            values.push_back(array->getArrayElement(i));
        return values;
    }
    Reference::Local<IJEXArrayHolder> holder;
    if (object && object->isArrayHolder())
        holder = Reference::Local<IJEXArrayHolder>(object->handleId());
    else if (object && object->isArrayPrototype())
        holder = object->getArrayHolder();
    if (!holder)
        return values;
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(holder->getArraySize(), limit); ++i) {
        const IJEXObject::LocalReference element = holder->getArrayItemAt(i);
        values.push_back(element ? element->property(symbol_t(string_t(u"value")), -1).get() : Variant());
    }
    return values;
}

} // namespace

Variant SSpreadBaseObject::fncSort(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger()),
               col2 = std::int32_t(args[2].toInteger()), row2 = std::int32_t(args[3].toInteger());
    const auto sortBy = std::int16_t(args[4].toInteger());
    std::vector<SS_SORTKEY> keys;
    if (args.size() <= 5) {
        for (std::size_t i = 0; i < mSortKeys.size(); ++i)
            if (mSortKeyOrders[i] != 0 && mSortKeys[i] != -1)
                keys.push_back({mSortKeys[i], std::int16_t(mSortKeyOrders[i]), 0});
        if (keys.empty())
            return Variant(Primitive::Boolean(true));
    } else {
        // The library takes at most a 16-bit count of records.
        const std::vector<Variant> keyValues = args.size() >= 7 ? arrayValues(args[5], 0x7FFF) : std::vector<Variant>();
        const std::vector<Variant> orderValues =
            args.size() >= 7 ? arrayValues(args[6], keyValues.size()) : std::vector<Variant>();
        const std::size_t count = std::min(keyValues.size(), orderValues.size());
        if (count == 0)
            exception_methodarg(u"Sort");
        for (std::size_t i = 0; i < count; ++i)
            keys.push_back({std::int32_t(keyValues[i].toInteger()), std::int16_t(orderValues[i].toInteger()), 0});
    }
    const int sorted = lib()->SSSortEx(window(), col, row, col2, row2, sortBy, keys.data(), std::int16_t(keys.size()));
    return Variant(Primitive::Boolean(sorted != 0));
}

} // namespace jex::objects::compatible
