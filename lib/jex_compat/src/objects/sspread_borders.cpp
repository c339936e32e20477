// The spreadsheet control's cell borders: one side read as a record, a block's sides written.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

namespace jex::objects::compatible {

Variant SSpreadBaseObject::fncGetCellBorder(std::vector<Variant>&& args) {
    std::int16_t styles[4] = {};
    SS_COLORREF colors[4] = {kDefaultColor, kDefaultColor, kDefaultColor, kDefaultColor};
    if (!lib()->SSGetBorderEx(window(), std::int32_t(args[0].toInteger()), std::int32_t(args[1].toInteger()), &styles[0],
                              &colors[0], &styles[1], &colors[1], &styles[2], &colors[2], &styles[3], &colors[3])) {
        std::fill(std::begin(styles), std::end(styles), 0);
        std::fill(std::begin(colors), std::end(colors), kDefaultColor);
    }
    // Left, then top, then right; any other index is the bottom.
    const std::int64_t index = args[2].toInteger();
    const int side = index & 1 ? 0 : index & 4 ? 1 : index & 2 ? 2 : 3;
    const Variant color = colorToVariant(colors[side], kDefaultColor);
    const Reference::Local<IJEXObject> result = context().makeRecordObject();
    result->appendChild(color.isString() ? context().makeStringObject(color.toString())
                                         : context().makeNumberObject(color.toInteger()),
                        symbol_t(string_t(u"Color")), Handle::Id());
    result->appendChild(context().makeNumberObject(styles[side]), symbol_t(string_t(u"Style")), Handle::Id());
    return Variant(result);
}

Variant SSpreadBaseObject::fncSetCellBorder(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger()),
               col2 = std::int32_t(args[2].toInteger()), row2 = std::int32_t(args[3].toInteger());
    const SS_COLORREF color = variantToColor(args[5], kDefaultColor);
    if (!lib()->SSSetBorderRange(window(), col, row, col2, row2, std::int16_t(args[4].toInteger()),
                                 std::int16_t(args[6].toInteger()), color))
        exception_methoderror(u"SetCellBorder", make_message(col, row, col2, row2));
    return Variant();
}

} // namespace jex::objects::compatible
