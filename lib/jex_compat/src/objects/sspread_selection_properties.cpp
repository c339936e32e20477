// The spreadsheet control's selection, scrolling, editing and resizing properties: the selected
// block, the rows of the row-selection modes, the text selected in the cell being edited, the
// top-left cell, edit mode and what the user may resize. The library keeps all of them; its
// refusals are warnings.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

namespace jex::objects::compatible {

namespace {

// The row-selection messages.
constexpr std::uint32_t kSelectedIndex = 2, kIsSelected = 3, kSelectedCount = 4, kSelectIndex = 7, kSelectRow = 8;

} // namespace

namespace {

// The first block selected, its corners in order; false when none is (the active cell alone is
// no block).
bool firstSelectedBlock(const SpreadLibrary& l, SS_HWND w, SS_SELBLOCK& block) {
    std::int16_t count = 0;
    SS_SELBLOCK* blocks = l.SSGetMultiSelBlocks(w, &count);
    if (!blocks)
        return false;
    const SS_SELBLOCK b = blocks[0];
    l.SSFree(blocks);
    block = {std::min(b.col, b.col2), std::min(b.row, b.row2), std::max(b.col, b.col2), std::max(b.row, b.row2)};
    return count > 0;
}

} // namespace

bool SSpreadBaseObject::getIsBlockSelected() const {
    SS_SELBLOCK b{};
    return firstSelectedBlock(sheetLibrary(u"IsBlockSelected", nullptr), window(), b);
}

std::int64_t SSpreadBaseObject::getSelBlock(int which) const {
    static const char16_t* const names[] = {u"SelBlockCol", u"SelBlockRow", u"SelBlockCol2", u"SelBlockRow2"};
    SS_SELBLOCK b{};
    if (!firstSelectedBlock(sheetLibrary(names[which], nullptr), window(), b))
        return 0;
    const std::int32_t v[4] = {b.col, b.row, b.col2, b.row2};
    return v[which];
}

// By the operation mode: blocks in the normal and read modes, rows in the row-selection modes.
std::int64_t SSpreadBaseObject::getSelectionCount() const {
    const SpreadLibrary& l = sheetLibrary(u"SelectionCount", nullptr);
    SS_HWND w = window();
    switch (std::uint16_t(l.SSGetOperationMode(w))) {
    case 0:
    case 1:
        if (l.SSGetBool(w, 26)) {
            std::int16_t count = 0;
            SS_SELBLOCK* blocks = l.SSGetMultiSelBlocks(w, &count);
            if (!blocks)
                return 0;
            l.SSFree(blocks);
            return count;
        } else {
            SS_SELBLOCK b{};
            return firstSelectedBlock(l, w, b) ? 1 : 0;
        }
    case 3: return l.SSSelModeSendMessage(w, kSelectedIndex, 0, 0, 0) >= 0 ? 1 : 0;
    case 4:
    case 5: return std::int16_t(l.SSSelModeSendMessage(w, kSelectedCount, 0, 0, 0));
    default: return 0;
    }
}

Variant SSpreadBaseObject::getSelModeIndex() const {
    const std::int64_t index = sheetLibrary(u"SelModeIndex", nullptr).SSSelModeSendMessage(window(), kSelectedIndex, 0, 0, 0);
    if (index == -1) {
        warning_getprop(u"SelModeIndex", string_t());
        return Variant();
    }
    return Variant(Primitive::Integer(index));
}

void SSpreadBaseObject::setSelModeIndex(std::int64_t index) const {
    const Variant written(Primitive::Integer(index));
    if (sheetLibrary(u"SelModeIndex", &written).SSSelModeSendMessage(window(), kSelectIndex, std::int32_t(index), 0, 0) == -1)
        warning_setprop(u"SelModeIndex", written.toString(), string_t());
}

Variant SSpreadBaseObject::getSelModeSelected() const {
    const std::int64_t answer = sheetLibrary(u"SelModeSelected", nullptr).SSSelModeSendMessage(window(), kIsSelected, mRow, 0, 0);
    if (answer == -1) {
        warning_getprop(u"SelModeSelected", make_message(std::nullopt, mRow));
        return Variant();
    }
    return Variant(Primitive::Boolean(answer != 0));
}

void SSpreadBaseObject::setSelModeSelected(bool selected) const {
    const Variant written(Primitive::Boolean(selected));
    if (sheetLibrary(u"SelModeSelected", &written).SSSelModeSendMessage(window(), kSelectRow, selected ? 1 : 0, mRow, 0) == -1)
        warning_setprop(u"SelModeSelected", written.toString(), make_message(std::nullopt, mRow));
}

std::int64_t SSpreadBaseObject::getSelStart() const {
    std::int32_t start = 0, end = 0;
    return sheetLibrary(u"SelStart", nullptr).SSGetSel(window(), &start, &end) ? start : 0;
}

std::int64_t SSpreadBaseObject::getSelLength() const {
    std::int32_t start = 0, end = 0;
    return sheetLibrary(u"SelLength", nullptr).SSGetSel(window(), &start, &end) ? end - start : 0;
}

// SelStart keeps the end where it was; SelLength keeps the start.
void SSpreadBaseObject::setSelStart(std::int64_t value) const {
    const Variant written(Primitive::Integer(value));
    const SpreadLibrary& l = sheetLibrary(u"SelStart", &written);
    std::int32_t start = 0, end = 0;
    if (!l.SSGetSel(window(), &start, &end) || !l.SSSetSel(window(), std::int32_t(value), end))
        warning_setprop(u"SelStart", written.toString(), string_t());
}

void SSpreadBaseObject::setSelLength(std::int64_t value) const {
    const Variant written(Primitive::Integer(value));
    const SpreadLibrary& l = sheetLibrary(u"SelLength", &written);
    std::int32_t start = 0, end = 0;
    if (!l.SSGetSel(window(), &start, &end) || !l.SSSetSel(window(), start, start + std::int32_t(value)))
        warning_setprop(u"SelLength", written.toString(), string_t());
}

string_t SSpreadBaseObject::getSelText() const {
    const SpreadLibrary& l = sheetLibrary(u"SelText", nullptr);
    char16_t* block = l.SSGetSelText(window());
    if (!block)
        return string_t();
    const QString text = QString::fromUtf16(block);
    l.SSFree(block);
    return string_t(text);
}

void SSpreadBaseObject::setSelText(const string_t& text) const {
    const Variant written(Primitive::String(text));
    const QString chars = text.q_str();
    if (!sheetLibrary(u"SelText", &written).SSReplaceSel(window(), reinterpret_cast<const char16_t*>(chars.utf16())))
        warning_setprop(u"SelText", text, string_t());
}

std::int64_t SSpreadBaseObject::getTopLeft(bool row) const {
    const char16_t* property = row ? u"TopRow" : u"LeftCol";
    std::int32_t col = 0, r = 0;
    if (!sheetLibrary(property, nullptr).SSGetTopLeftCell(window(), &col, &r)) {
        warning_getprop(property, string_t());
        return 0;
    }
    return row ? r : col;
}

// The line becomes the first one shown, the other direction left as it is.
void SSpreadBaseObject::setTopLeft(bool row, std::int64_t line) const {
    const char16_t* property = row ? u"TopRow" : u"LeftCol";
    const Variant written(Primitive::Integer(line));
    const SpreadLibrary& l = sheetLibrary(property, &written);
    const auto n = std::int32_t(line);
    if (!l.SSShowCell(window(), row ? -1 : n, row ? n : -1, 0))
        warning_setprop(property, written.toString(), string_t());
}

bool SSpreadBaseObject::getEditMode() const {
    return sheetLibrary(u"EditMode", nullptr).SSGetEditMode(window()) != 0;
}

void SSpreadBaseObject::setEditMode(bool on) const {
    const Variant written(Primitive::Boolean(on));
    sheetLibrary(u"EditMode", &written).SSSetEditMode(window(), on ? 1 : 0);
}

std::int64_t SSpreadBaseObject::getUserResize() const {
    const std::uint16_t flags = sheetLibrary(u"UserResize", nullptr).SSGetUserResize(window());
    return ((flags & 1) ? 1 : 0) + ((flags & 2) ? 2 : 0);
}

void SSpreadBaseObject::setUserResize(std::int64_t flags) const {
    checkRange(symbol_t(string_t(u"UserResize")), flags, 3);
    const Variant written(Primitive::Integer(flags));
    sheetLibrary(u"UserResize", &written).SSSetUserResize(window(), std::uint16_t(flags));
}

std::int64_t SSpreadBaseObject::getUserResizeLine(bool row) const {
    const char16_t* property = row ? u"UserResizeRow" : u"UserResizeCol";
    const SpreadLibrary& l = sheetLibrary(property, nullptr);
    const std::int16_t answer = row ? l.SSGetUserResizeRow(window(), mRow) : l.SSGetUserResizeCol(window(), mCol);
    if (answer == -1)
        warning_getprop(property, row ? make_message(std::nullopt, mRow) : make_message(mCol, std::nullopt));
    return answer;
}

void SSpreadBaseObject::setUserResizeLine(bool row, std::int64_t resize) const {
    const char16_t* property = row ? u"UserResizeRow" : u"UserResizeCol";
    checkRange(symbol_t(string_t(property)), resize, 2);
    const Variant written(Primitive::Integer(resize));
    const SpreadLibrary& l = sheetLibrary(property, &written);
    const auto value = std::int16_t(resize);
    const std::int16_t answer = row ? l.SSSetUserResizeRow(window(), mRow, value) : l.SSSetUserResizeCol(window(), mCol, value);
    if (answer == -1)
        warning_setprop(property, written.toString(),
                        row ? make_message(std::nullopt, mRow) : make_message(mCol, std::nullopt));
}

} // namespace jex::objects::compatible
