// The spreadsheet control's pixel geometry and alternating row colours as script records.

#include <jex_compat/objects/sspread_base_object.h>

#include <jexrt/runtime/actor_context.h>

#include "widgets/spread_library.h"

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::compatible {

namespace {

// The library's column or row number of a header.
constexpr std::int32_t kHeaderLine = -32767;

} // namespace

Variant SSpreadBaseObject::fncGetCellPos(std::vector<Variant>&& args) {
    SS_RECT rect{};
    const int ok = lib()->SSGetCellRect(window(), std::int32_t(args[0].toInteger()), std::int32_t(args[1].toInteger()), &rect);
    if (!ok)
        rect = SS_RECT{};
    const Reference::Local<IJEXObject> number = context().makeNumberObject(ok);
    const std::pair<const char16_t*, std::int32_t> members[] = {
        {u"X", rect.left}, {u"Y", rect.top}, {u"Width", rect.right - rect.left}, {u"Height", rect.bottom - rect.top}};
    for (const auto& [name, value] : members)
        number->appendChild(context().makeNumberObject(value), symbol_t(string_t(name)), Handle::Id());
    return Variant(number);
}

Variant SSpreadBaseObject::fncGetClientArea(std::vector<Variant>&&) {
    SS_RECT rect{};
    lib()->SSGetClientRect(window(), &rect);
    return record({{u"Width", rect.right - rect.left}, {u"Height", rect.bottom - rect.top}});
}

Variant SSpreadBaseObject::fncGetCellFromScreenCoord(std::vector<Variant>&& args) {
    std::int32_t col = -1, row = -1;
    if (lib()->SSGetCellFromPixel(window(), &col, &row, std::int32_t(args[0].toInteger()),
                                  std::int32_t(args[1].toInteger()))) {
        col = col == kHeaderLine ? 0 : col;
        row = row == kHeaderLine ? 0 : row;
    } else {
        col = row = -1;
    }
    return record({{u"Col", col}, {u"Row", row}});
}

Variant SSpreadBaseObject::fncGetOddEvenRowColor(std::vector<Variant>&&) {
    SS_COLORREF colors[4] = {};
    if (!lib()->SSGetOddEvenRowColor(window(), &colors[0], &colors[1], &colors[2], &colors[3]))
        exception_methoderror(u"GetOddEvenRowColor", string_t());
    const Reference::Local<IJEXObject> result = context().makeRecordObject();
    const char16_t* names[] = {u"BackOdd", u"ForeOdd", u"BackEven", u"ForeEven"};
    for (int i = 0; i < 4; ++i) {
        const Variant value = colorToVariant(colors[i], kDefaultColor);
        Reference::Local<IJEXObject> member = value.isString() ? context().makeStringObject(value.toString())
                                                               : context().makeNumberObject(value.toInteger());
        result->appendChild(std::move(member), symbol_t(string_t(names[i])), Handle::Id());
    }
    return Variant(result);
}

Variant SSpreadBaseObject::fncSetOddEvenRowColor(std::vector<Variant>&& args) {
    SS_COLORREF colors[4];
    for (int i = 0; i < 4; ++i)
        colors[i] = variantToColor(args[std::size_t(i)], kDefaultColor);
    if (!lib()->SSSetOddEvenRowColor(window(), colors[0], colors[1], colors[2], colors[3]))
        exception_methoderror(u"SetOddEvenRowColor", string_t());
    return Variant();
}

} // namespace jex::objects::compatible
