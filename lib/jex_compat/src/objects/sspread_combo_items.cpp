// The spreadsheet control's combo-box items: the whole list, one item and the selection, through
// the combo-box messages of each cell. The cell-type templates stay as they are.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <vector>

namespace jex::objects::compatible {

namespace {

constexpr std::uint32_t kGetCurSel = 327, kGetText = 328, kGetTextLength = 329, kInsertString = 330,
                        kSetCurSel = 334, kSetList = 1124;

const char16_t* comboPropertyName(SSpreadBaseObject::ComboItems which) {
    using C = SSpreadBaseObject::ComboItems;
    return which == C::List ? u"TypeComboBoxList" : which == C::String ? u"TypeComboBoxString" : u"TypeComboBoxCurSel";
}

std::int64_t textParam(const QString& text) {
    return std::int64_t(reinterpret_cast<std::intptr_t>(text.utf16()));
}

} // namespace

Variant SSpreadBaseObject::getComboItems(ComboItems which) {
    const SpreadLibrary* l = lib();
    if (!l)
        return Variant();
    SS_HWND w = window();
    SS_CELLTYPE record{};
    const bool read = l->SSGetCellType(w, mCol, mRow, &record) != 0;
    if (read && record.type != SS_TYPE_COMBOBOX) {
        warning_getprop(comboPropertyName(which), make_message(mCol, mRow));
        return Variant();
    }
    switch (which) {
    case ComboItems::List: {
        const std::optional<string_t> items = read ? getComboBoxItemsText(record) : std::nullopt;
        return Variant(Primitive::String(items ? *items : string_t()));
    }
    case ComboItems::CurSel:
        return Variant(Primitive::Integer(l->SSComboBoxSendMessage(w, mCol, mRow, kGetCurSel, 0, 0)));
    case ComboItems::String:
        break;
    }
    const auto position = std::uint64_t(mTypeComboBoxIndex);
    const std::int64_t length = l->SSComboBoxSendMessage(w, mCol, mRow, kGetTextLength, position, 0);
    if (length < 0)
        return Variant();
    if (length == 0)
        return Variant(Primitive::String(string_t()));
    std::vector<char16_t> buffer(std::size_t(length) + 1, u'\0');
    if (l->SSComboBoxSendMessage(w, mCol, mRow, kGetText, position,
                                 std::int64_t(reinterpret_cast<std::intptr_t>(buffer.data()))) != length)
        return Variant();
    return Variant(Primitive::String(string_t(QString::fromUtf16(buffer.data(), int(length)))));
}

void SSpreadBaseObject::setComboItems(ComboItems which, const Variant& value) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    SS_HWND w = window();
    std::int32_t col = 0, row = 0, col2 = 0, row2 = 0;
    getCurrentCoordRange(col, row, col2, row2);
    const QString text = value.toString().q_str();
    const char16_t* property = comboPropertyName(which);
    for (std::int32_t c = col; c <= col2; ++c) {
        for (std::int32_t r = row; r <= row2; ++r) {
            SS_CELLTYPE record{};
            if (l->SSGetCellType(w, c, r, &record) && record.type != SS_TYPE_COMBOBOX) {
                warning_setprop(property, value.toString(), make_message(c, r));
                continue;
            }
            std::int64_t answer = 0;
            switch (which) {
            case ComboItems::List:
                l->SSComboBoxSendMessage(w, c, r, kSetList, 0, textParam(text));
                break;
            case ComboItems::String:
                answer = l->SSComboBoxSendMessage(w, c, r, kInsertString, std::uint64_t(mTypeComboBoxIndex),
                                                  textParam(text));
                break;
            case ComboItems::CurSel:
                answer = l->SSComboBoxSendMessage(w, c, r, kSetCurSel, std::uint64_t(value.toInteger()), 0);
                break;
            }
            if (answer == -1)
                warning_setprop(property, value.toString(), make_message(c, r));
        }
    }
}

} // namespace jex::objects::compatible
