// The spreadsheet control's methods on the selection, what the window shows and the clipboard.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <jexrt/runtime/actor_context.h>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

namespace {

std::int32_t spreadSelArg(const std::vector<Variant>& args, std::size_t i) {
    return std::int32_t(args[i].toInteger());
}

Variant spreadBool(bool value) {
    return Variant(Primitive::Boolean(value));
}

// The library's block list, released on every path.
struct SpreadBlocks {
    const SpreadLibrary* lib;
    SS_SELBLOCK* blocks;
    std::int16_t count;
    ~SpreadBlocks() {
        if (blocks)
            lib->SSFree(blocks);
    }
};

} // namespace

Variant SSpreadBaseObject::record(std::initializer_list<std::pair<const char16_t*, double>> values) {
    const Reference::Local<IJEXObject> result = context().makeRecordObject();
    for (const auto& [name, value] : values)
        result->appendChild(context().makeNumberObject(value), symbol_t(string_t(name)), Handle::Id());
    return Variant(result);
}

Variant SSpreadBaseObject::fncShowCell(std::vector<Variant>&& args) {
    const auto position = std::uint16_t(args[2].toInteger());
    if (position > 8)
        exception_methodarg(u"ShowCell");
    const std::int32_t col = spreadSelArg(args, 0), row = spreadSelArg(args, 1);
    if (!lib()->SSShowCell(window(), col, row, std::int16_t(position)))
        exception_methoderror(u"ShowCell", make_message(col, row));
    return Variant();
}

Variant SSpreadBaseObject::select(const std::vector<Variant>& args, bool add) {
    const SS_SELBLOCK b{spreadSelArg(args, 0), spreadSelArg(args, 1), spreadSelArg(args, 2), spreadSelArg(args, 3)};
    const SS_CELLCOORD upperLeft{b.col, b.row}, lowerRight{b.col2, b.row2};
    if (!(add ? lib()->SSAddMultiSelBlocks(window(), &b) : lib()->SSSetSelectBlock(window(), &upperLeft, &lowerRight)))
        exception_methoderror(add ? u"AddSelection" : u"SetSelection", make_message(b.col, b.row, b.col2, b.row2));
    return Variant();
}

Variant SSpreadBaseObject::fncClearSelection(std::vector<Variant>&&) {
    lib()->SSDeSelectBlock(window());
    return Variant();
}

Variant SSpreadBaseObject::fncGetSelection(std::vector<Variant>&& args) {
    const std::int64_t index = args[0].toInteger();
    std::int16_t count = 0;
    const SpreadBlocks list{lib(), lib()->SSGetMultiSelBlocks(window(), &count), count};
    SS_SELBLOCK b{-1, -1, -1, -1};
    if (list.blocks && index >= 0 && index < list.count)
        b = list.blocks[index];
    return record({{u"Col", b.col}, {u"Row", b.row}, {u"Col2", b.col2}, {u"Row2", b.row2}});
}

Variant SSpreadBaseObject::fncIsCellSelected(std::vector<Variant>&& args) {
    return spreadBool(lib()->SSIsCellInSelection(window(), spreadSelArg(args, 0), spreadSelArg(args, 1)) != 0);
}

Variant SSpreadBaseObject::fncGetMultiSelItem(std::vector<Variant>&& args) {
    const std::int64_t next = lib()->SSSelModeSendMessage(window(), 9, args[0].toInteger(), 0, 0);
    return Variant(Primitive::Integer(std::int32_t(next)));
}

Variant SSpreadBaseObject::fncIsVisible(std::vector<Variant>&& args) {
    // Partly shown counts with mode 0, only whole with mode 1.
    const std::int16_t mode = args[2].toBoolean() ? 0 : 1;
    return spreadBool(lib()->SSGetVisible(window(), spreadSelArg(args, 0), spreadSelArg(args, 1), mode) != 0);
}

Variant SSpreadBaseObject::cellOf(int (*SpreadLibrary::*get)(SS_HWND, std::int32_t*, std::int32_t*)) {
    std::int32_t col = 0, row = 0;
    (lib()->*get)(window(), &col, &row);
    return record({{u"Col", col}, {u"Row", row}});
}

Variant SSpreadBaseObject::clipboard(const char16_t* method, int (*SpreadLibrary::*call)(SS_HWND)) {
    if (!(lib()->*call)(window()))
        exception_methoderror(method, string_t());
    return Variant();
}

} // namespace jex::objects::compatible
