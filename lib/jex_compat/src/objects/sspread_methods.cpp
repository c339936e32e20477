// The spreadsheet control's methods on cells and the active cell: each converts its arguments,
// calls the library, and turns a refusal into the method error with the coordinates it passed.

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/widgets/qspread_com.h>

#include "widgets/spread_library.h"

#include <algorithm>
#include <vector>

namespace jex::objects::compatible {

Variant SSpreadBaseObject::fncColNumberToLetter(std::vector<Variant>&& args) {
    return Variant(Primitive::String(colNumberToLetter(args[0].toInteger())));
}

Variant SSpreadBaseObject::fncGetText(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    const std::int32_t length = lib()->SSGetData(window(), col, row, nullptr);
    // An empty cell gives void, not the empty text.
    if (length <= 0)
        return Variant();
    std::vector<char16_t> buffer(std::size_t(length) + 1, u'\0');
    if (lib()->SSGetData(window(), col, row, buffer.data()) != length)
        exception_methoderror(u"GetText", make_message(col, row));
    return Variant(Primitive::String(string_t(QString::fromUtf16(buffer.data(), length))));
}

template <typename Cell, typename Range>
void SSpreadBaseObject::setCellOrLines(const char16_t* method, const std::vector<Variant>& args, Cell cell,
                                       Range range) {
    std::int32_t col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    if (col != -1 && row != -1) {
        if (!cell(window(), col, row))
            exception_methoderror(method, make_message(col, row));
        return;
    }
    std::int32_t col2 = col, row2 = row;
    if (col == -1) {
        col = 1;
        col2 = lib()->SSGetMaxCols(window());
    }
    if (row == -1) {
        row = 1;
        row2 = lib()->SSGetMaxRows(window());
    }
    if (!range(window(), col, row, col2, row2))
        exception_methoderror(method, make_message(col, row, col2, row2));
}

template <typename Value, typename Cell, typename Range>
Variant SSpreadBaseObject::setValue(const char16_t* method, const std::vector<Variant>& args, Value value, Cell cell,
                                    Range range) {
    const SpreadLibrary* l = lib();
    setCellOrLines(
        method, args, [&](SS_HWND w, std::int32_t c, std::int32_t r) { return (l->*cell)(w, c, r, value); },
        [&](SS_HWND w, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2) {
            return (l->*range)(w, c, r, c2, r2, value);
        });
    return Variant();
}

Variant SSpreadBaseObject::fncSetText(std::vector<Variant>&& args) {
    // Null clears the cell, as the empty text does.
    const string_t text = args[2].isNull() ? string_t() : args[2].toString();
    return setValue(u"SetText", args, reinterpret_cast<const char16_t*>(text.q_str().utf16()),
                    &SpreadLibrary::SSSetData, &SpreadLibrary::SSSetDataRange);
}

Variant SSpreadBaseObject::fncSetInteger(std::vector<Variant>&& args) {
    return setValue(u"SetInteger", args, std::int32_t(args[2].toInteger()), &SpreadLibrary::SSSetInteger,
                    &SpreadLibrary::SSSetIntegerRange);
}

Variant SSpreadBaseObject::fncSetFloat(std::vector<Variant>&& args) {
    return setValue(u"SetFloat", args, args[2].toNumber(), &SpreadLibrary::SSSetFloat, &SpreadLibrary::SSSetFloatRange);
}

Variant SSpreadBaseObject::fncClearRange(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    const auto col2 = std::int32_t(args[2].toInteger()), row2 = std::int32_t(args[3].toInteger());
    // Only the data-only clear reports a refusal.
    if (args[4].toBoolean()) {
        if (!lib()->SSClearDataRange(window(), col, row, col2, row2))
            exception_methoderror(u"ClearRange", make_message(col, row, col2, row2));
    } else {
        lib()->SSClearRange(window(), col, row, col2, row2);
    }
    return Variant();
}

Variant SSpreadBaseObject::fncGetInteger(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    std::int32_t value = 0;
    if (!lib()->SSGetInteger(window(), col, row, &value))
        exception_methoderror(u"GetInteger", make_message(col, row));
    return Variant(Primitive::Integer(value));
}

Variant SSpreadBaseObject::fncGetFloat(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    double value = 0;
    if (!lib()->SSGetFloat(window(), col, row, &value))
        exception_methoderror(u"GetFloat", make_message(col, row));
    return Variant(Primitive::Number(value));
}

Variant SSpreadBaseObject::fncSetActiveCell(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger());
    std::int32_t oldCol = 0, oldRow = 0;
    const bool known = lib()->SSGetActiveCell(window(), &oldCol, &oldRow) != 0;
    if (!lib()->SSSetActiveCell(window(), col, row))
        exception_methoderror(u"SetActiveCell", make_message(col, row));
    if (known)
        checkEditCharSetIme(std::make_pair(oldCol, oldRow), std::make_pair(col, row));
    return Variant();
}

Variant SSpreadBaseObject::changeLines(const std::vector<Variant>& args, const char16_t* method, bool rows,
                                       bool insert) {
    std::int64_t first = args[0].toInteger();
    const std::int64_t count = args[1].toInteger();
    if (first <= 0 || count <= 0)
        exception_methodarg(method);
    const SpreadLibrary* l = lib();
    SS_HWND w = window();
    const std::int32_t lines = rows ? l->SSGetMaxRows(w) : l->SSGetMaxCols(w);
    if (!insert)
        first = std::min<std::int64_t>(first, lines);
    const auto from = std::int32_t(first), to = std::int32_t(first + count - 1);
    const auto call = rows ? (insert ? l->SSInsRowRange : l->SSDelRowRange) : (insert ? l->SSInsColRange : l->SSDelColRange);
    if (!call(w, from, to))
        exception_methoderror(method, rows ? make_message({}, from) : make_message(from, {}));
    if (!insert)
        l->SSInvalidateRect(w, nullptr, 0);
    // Entries inside a deleted range move like the ones after it.
    shiftCellTags(rows, from, insert ? std::int32_t(count) : -std::int32_t(count));
    // In row mode the active cell leaves a hidden row for the next shown one, within the rows
    // there were.
    if (rows && !insert && operationMode() == 2) {
        std::int32_t col = 0, row = 0;
        if (l->SSGetActiveCell(w, &col, &row)) {
            std::int32_t at = row;
            while (l->SSIsRowHidden(w, at) && at < lines)
                ++at;
            if (at != row)
                l->SSSetActiveCell(w, col, at);
        }
    }
    return Variant();
}

Variant SSpreadBaseObject::fncReset(std::vector<Variant>&&) {
    lib()->SSReset(window());
    reset();
    return Variant();
}

} // namespace jex::objects::compatible
