// The spreadsheet control's sheet-wide settings: numbered options, the option pairs of the
// scroll bars, ranged styles, the border, the grid lines and the frozen leading lines. They
// live in the grid window; the control keeps only the appearance a border restores and the
// Delete-key mode.

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

namespace jex::objects::compatible {

const SpreadLibrary& SSpreadBaseObject::sheetLibrary(const char16_t* property, const Variant* written) const {
    if (const SpreadLibrary* l = lib())
        return *l;
    if (written)
        ExceptionObject::throwException(context(), string_t(u"EXT"), 29, name().str(), string_t(property), string_t(),
                                        written->toString());
    exception_getprop(property, string_t());
}

bool SSpreadBaseObject::getOption(const char16_t* property, std::int16_t option) const {
    return sheetLibrary(property, nullptr).SSGetBool(window(), option) != 0;
}

void SSpreadBaseObject::setOption(const char16_t* property, std::int16_t option, bool on) const {
    const Variant value(Primitive::Boolean(on));
    sheetLibrary(property, &value).SSSetBool(window(), option, on ? 1 : 0);
}

std::int64_t SSpreadBaseObject::getOptionPair(const char16_t* property, std::int16_t first,
                                              std::int16_t second) const {
    const SpreadLibrary& l = sheetLibrary(property, nullptr);
    return (l.SSGetBool(window(), first) ? 1 : 0) + (l.SSGetBool(window(), second) ? 2 : 0);
}

void SSpreadBaseObject::setOptionPair(const char16_t* property, std::int16_t first, std::int16_t second,
                                      std::int64_t value) const {
    checkRange(symbol_t(string_t(property)), value, 3);
    const Variant written(Primitive::Integer(value));
    const SpreadLibrary& l = sheetLibrary(property, &written);
    l.SSSetBool(window(), second, (value & 2) ? 1 : 0);
    l.SSSetBool(window(), first, (value & 1) ? 1 : 0);
}

void SSpreadBaseObject::setProcessDelete(std::int64_t value) {
    // 3 passes and acts as 1 on the Delete key.
    checkRange(symbol_t(string_t(u"ProcessDelete")), value, 3);
    mProcessDelete = value;
}

void SSpreadBaseObject::setActiveCellHighlightStyle(std::int64_t value) const {
    checkRange(symbol_t(string_t(u"ActiveCellHighlightStyle")), value, 1);
    const Variant written(Primitive::Integer(value));
    sheetLibrary(u"ActiveCellHighlightStyle", &written).SSSetActiveCellHighlightStyle(window(), std::int16_t(value));
}

void SSpreadBaseObject::setAppearanceStyle(std::int64_t value) const {
    checkRange(symbol_t(string_t(u"AppearanceStyle")), value, 2);
    const Variant written(Primitive::Integer(value));
    sheetLibrary(u"AppearanceStyle", &written).SSSetAppearanceStyle(window(), std::int16_t(value));
}

// The library's appearance 3 is a sheet without border; the value stored waits for Border.
void SSpreadBaseObject::setAppearance(std::int64_t value) {
    checkRange(symbol_t(string_t(u"Appearance")), value, 2);
    const Variant written(Primitive::Integer(value));
    const SpreadLibrary& l = sheetLibrary(u"Appearance", &written);
    mAppearance = std::uint16_t(value);
    if (l.SSGetAppearance(window()) != 3)
        l.SSSetAppearance(window(), std::int16_t(value));
}

bool SSpreadBaseObject::getBorder() const {
    return sheetLibrary(u"Border", nullptr).SSGetAppearance(window()) != 3;
}

void SSpreadBaseObject::setBorder(bool border) {
    const Variant written(Primitive::Boolean(border));
    sheetLibrary(u"Border", &written).SSSetAppearance(window(), border ? std::int16_t(mAppearance) : 3);
}

bool SSpreadBaseObject::getGridFlag(const char16_t* property, std::uint16_t bit) const {
    return (sheetLibrary(property, nullptr).SSGetGridType(window()) & bit) != 0;
}

void SSpreadBaseObject::setGridFlag(const char16_t* property, std::uint16_t bit, bool on) const {
    const Variant written(Primitive::Boolean(on));
    const SpreadLibrary& l = sheetLibrary(property, &written);
    const std::uint16_t type = l.SSGetGridType(window());
    l.SSSetGridType(window(), on ? std::uint16_t(type | bit) : std::uint16_t(type & ~bit));
}

std::int64_t SSpreadBaseObject::getFrozen(bool rows) const {
    const char16_t* property = rows ? u"RowsFrozen" : u"ColsFrozen";
    std::int32_t cols = 0, frozenRows = 0;
    if (!sheetLibrary(property, nullptr).SSGetFreeze(window(), &cols, &frozenRows)) {
        warning_getprop(property, string_t());
        return 0;
    }
    return rows ? frozenRows : cols;
}

void SSpreadBaseObject::setFrozen(bool rows, std::int64_t count) const {
    const char16_t* property = rows ? u"RowsFrozen" : u"ColsFrozen";
    const Variant written(Primitive::Integer(count));
    const SpreadLibrary& l = sheetLibrary(property, &written);
    SS_HWND w = window();
    std::int32_t cols = 0, frozenRows = 0;
    if (!l.SSGetFreeze(w, &cols, &frozenRows)) {
        warning_setprop(property, written.toString(), string_t());
        return;
    }
    (rows ? frozenRows : cols) = std::int32_t(count);
    if (!l.SSSetFreeze(w, cols, frozenRows)) {
        warning_setprop(property, written.toString(), make_message(cols, frozenRows));
        return;
    }
    // Growing the sheet by one line and back makes the window lay itself out again.
    const std::int32_t size = rows ? l.SSGetMaxRows(w) : l.SSGetMaxCols(w);
    if (rows) {
        l.SSSetMaxRows(w, size + 1);
        l.SSSetMaxRows(w, size);
    } else {
        l.SSSetMaxCols(w, size + 1);
        l.SSSetMaxCols(w, size);
    }
}

} // namespace jex::objects::compatible
