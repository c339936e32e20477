// The spreadsheet control's methods on blocks, spans, per-line values, references, action keys
// and combo-box lists: each converts its arguments, calls the library, and turns a refusal into
// the method error with the coordinates it names.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <vector>

namespace jex::objects::compatible {

namespace {

std::int32_t spreadArg(const std::vector<Variant>& args, std::size_t i) {
    return std::int32_t(args[i].toInteger());
}

} // namespace

Variant SSpreadBaseObject::transferBlock(const std::vector<Variant>& args, const char16_t* method, Transfer how,
                                         Lines lines) {
    const SpreadLibrary* l = lib();
    const auto call = how == Transfer::Copy ? l->SSCopyRange : how == Transfer::Move ? l->SSMoveRange : l->SSSwapRange;
    switch (lines) {
    case Lines::Block: {
        const std::int32_t col = spreadArg(args, 0), row = spreadArg(args, 1), col2 = spreadArg(args, 2),
                           row2 = spreadArg(args, 3);
        if (!call(window(), col, row, col2, row2, spreadArg(args, 4), spreadArg(args, 5)))
            exception_methoderror(method, make_message(col, row, col2, row2));
        break;
    }
    case Lines::Columns: {
        const std::int32_t col = spreadArg(args, 0), col2 = spreadArg(args, 1);
        if (!call(window(), col, -1, col2, -1, spreadArg(args, 2), -1))
            exception_methoderror(method, make_message(col, {}, col2, {}));
        break;
    }
    case Lines::Rows: {
        const std::int32_t row = spreadArg(args, 0), row2 = spreadArg(args, 1);
        if (!call(window(), -1, row, -1, row2, -1, spreadArg(args, 2)))
            exception_methoderror(method, make_message({}, row, {}, row2));
        break;
    }
    }
    return Variant();
}

Variant SSpreadBaseObject::fncAddCellSpan(std::vector<Variant>&& args) {
    const std::int32_t col = spreadArg(args, 0), row = spreadArg(args, 1);
    if (!lib()->SSAddCellSpan(window(), col, row, spreadArg(args, 2), spreadArg(args, 3)))
        exception_methoderror(u"AddCellSpan", make_message(col, row));
    return Variant();
}

Variant SSpreadBaseObject::fncRemoveCellSpan(std::vector<Variant>&& args) {
    lib()->SSRemoveCellSpan(window(), spreadArg(args, 0), spreadArg(args, 1));
    return Variant();
}

Variant SSpreadBaseObject::fncGetCellSpan(std::vector<Variant>&& args) {
    std::int32_t colAnchor = -1, rowAnchor = -1, numCols = 0, numRows = 0;
    const std::int16_t state =
        lib()->SSGetCellSpan(window(), spreadArg(args, 0), spreadArg(args, 1), &colAnchor, &rowAnchor, &numCols, &numRows);
    // Outside a span the members say so whatever the call wrote.
    if (state == 0) {
        colAnchor = rowAnchor = -1;
        numCols = numRows = 0;
    }
    const Reference::Local<IJEXObject> number = context().makeNumberObject(state);
    const std::pair<const char16_t*, std::int32_t> members[] = {
        {u"ColAnchor", colAnchor}, {u"RowAnchor", rowAnchor}, {u"NumCols", numCols}, {u"NumRows", numRows}};
    for (const auto& [name, value] : members)
        number->appendChild(context().makeNumberObject(value), symbol_t(string_t(name)), Handle::Id());
    return Variant(number);
}

Variant SSpreadBaseObject::lineData(const std::vector<Variant>& args, bool rows) {
    std::int64_t value = 0;
    const auto get = rows ? lib()->SSGetRowUserData : lib()->SSGetColUserData;
    return Variant(Primitive::Integer(get(window(), spreadArg(args, 0), &value) ? value : 0));
}

Variant SSpreadBaseObject::setLineData(const std::vector<Variant>& args, bool rows) {
    const std::int32_t line = spreadArg(args, 0);
    const char16_t* method = rows ? u"SetRowItemData" : u"SetColItemData";
    if (line < 0)
        exception_methodarg(method);
    const auto set = rows ? lib()->SSSetRowUserData : lib()->SSSetColUserData;
    if (!set(window(), line, args[1].toInteger()))
        exception_methoderror(method, rows ? make_message({}, line) : make_message(line, {}));
    return Variant();
}

Variant SSpreadBaseObject::fncColLetterToNumber(std::vector<Variant>&& args) {
    const string_t letters = args[0].toString();
    return Variant(Primitive::Integer(lib()->SSColLetterToNumber(reinterpret_cast<const char16_t*>(letters.q_str().utf16()))));
}

Variant SSpreadBaseObject::fncGetColFromID(std::vector<Variant>&& args) {
    const string_t id = args[0].toString();
    return Variant(Primitive::Integer(lib()->SSGetColFromID(window(), reinterpret_cast<const char16_t*>(id.q_str().utf16()))));
}

Variant SSpreadBaseObject::fncGetRefStyle(std::vector<Variant>&&) {
    return Variant(Primitive::Integer(lib()->SSGetRefStyle(window())));
}

Variant SSpreadBaseObject::fncSetRefStyle(std::vector<Variant>&& args) {
    const auto style = std::uint16_t(args[0].toInteger());
    if (style > 2)
        exception_methodarg(u"SetRefStyle");
    lib()->SSSetRefStyle(window(), std::int16_t(style));
    return Variant();
}

Variant SSpreadBaseObject::fncGetActionKey(std::vector<Variant>&& args) {
    const auto action = std::uint16_t(args[0].toInteger());
    if (action > 2)
        exception_methodarg(u"GetActionKey");
    std::int32_t shift = 0, ctrl = 0;
    std::int16_t key = 0;
    if (!lib()->SSGetActionKey(window(), std::int16_t(action), &shift, &ctrl, &key))
        exception_methoderror(u"GetActionKey", string_t());
    return record({{u"Shift", shift}, {u"Ctrl", ctrl}, {u"Key", std::uint16_t(key)}});
}

Variant SSpreadBaseObject::fncSetActionKey(std::vector<Variant>&& args) {
    const auto action = std::uint16_t(args[0].toInteger());
    if (action > 2)
        exception_methodarg(u"SetActionKey");
    if (!lib()->SSSetActionKey(window(), std::int16_t(action), args[1].toBoolean() ? 1 : 0, args[2].toBoolean() ? 1 : 0,
                               std::int16_t(args[3].toInteger())))
        exception_methoderror(u"SetActionKey", string_t());
    return Variant();
}

Variant SSpreadBaseObject::comboBoxMessage(const std::vector<Variant>& args, const char16_t* method,
                                           std::uint32_t message, std::uint64_t wParam) {
    const std::int32_t col = spreadArg(args, 0), row = spreadArg(args, 1);
    // Only a combo-box cell takes the message; a type that cannot be read does not stop it.
    SS_CELLTYPE record{};
    if (lib()->SSGetCellType(window(), col, row, &record) && record.type != SS_TYPE_COMBOBOX)
        exception_methoderror(method, make_message(col, row));
    lib()->SSComboBoxSendMessage(window(), col, row, message, wParam, 0);
    return Variant();
}

} // namespace jex::objects::compatible
