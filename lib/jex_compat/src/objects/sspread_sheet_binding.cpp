// The spreadsheet control's sheet look, selection, scrolling, editing and cursor properties
// bound to their accessors.

#include "objects/sspread_sheet_binding.h"

#include "objects/sspread_binding_values.h"

#include <jex_compat/objects/sspread_base_object.h>

namespace jex::objects::compatible {

std::vector<SpreadPropertyBinding> sheetSettingProperties() {
    std::vector<SpreadPropertyBinding> list;
    // The library's 16-bit settings of their own pairs.
    for (const char16_t* name : {u"UseVisualStyles", u"ScrollBarStyle", u"ColHeadersAutoText", u"RowHeadersAutoText",
                                 u"ButtonDrawMode", u"SelectBlockOptions", u"OperationMode", u"ClipboardOptions",
                                 u"EditEnterAction", u"TwoDigitYearMax", u"UserColAction"})
        list.push_back({QString::fromUtf16(name), [name](IJEXObject* o) { return spreadInteger(spreadOf(o).getSheetSetting(name)); },
                        [name](IJEXObject* o, Variant&& v) { spreadOf(o).setSheetSetting(name, v.toInteger()); },
                        TypeInfo::Integer()});
    for (const char16_t* name : {u"GrayAreaBackColor", u"GridColor", u"ScrollBarVColor", u"ScrollBarHColor", u"SelBackColor",
                                 u"SelForeColor", u"ShadowColor", u"ShadowText", u"ShadowDark", u"ShadowLight"})
        list.push_back({QString::fromUtf16(name),
                        [name](IJEXObject* o) { return Variant(Primitive::String(spreadOf(o).getSheetColor(name))); },
                        [name](IJEXObject* o, Variant&& v) { spreadOf(o).setSheetColor(name, v); }, TypeInfo::String()});
    for (const bool second : {false, true}) {
        list.push_back({second ? QStringLiteral("ScrollBarHeight") : QStringLiteral("ScrollBarWidth"),
                        [second](IJEXObject* o) { return spreadInteger(spreadOf(o).getScrollBarSize(second)); },
                        [second](IJEXObject* o, Variant&& v) { spreadOf(o).setScrollBarSize(second, v.toInteger()); },
                        TypeInfo::Integer()});
        list.push_back({second ? QStringLiteral("StartingRowNumber") : QStringLiteral("StartingColNumber"),
                        [second](IJEXObject* o) { return spreadInteger(spreadOf(o).getStartingNumber(second)); },
                        [second](IJEXObject* o, Variant&& v) { spreadOf(o).setStartingNumber(second, v.toInteger()); },
                        TypeInfo::Integer()});
        list.push_back({second ? QStringLiteral("TopRow") : QStringLiteral("LeftCol"),
                        [second](IJEXObject* o) { return spreadInteger(spreadOf(o).getTopLeft(second)); },
                        [second](IJEXObject* o, Variant&& v) { spreadOf(o).setTopLeft(second, v.toInteger()); },
                        TypeInfo::Integer()});
        list.push_back({second ? QStringLiteral("UserResizeRow") : QStringLiteral("UserResizeCol"),
                        [second](IJEXObject* o) { return spreadInteger(spreadOf(o).getUserResizeLine(second)); },
                        [second](IJEXObject* o, Variant&& v) { spreadOf(o).setUserResizeLine(second, v.toInteger()); },
                        TypeInfo::Integer()});
    }
    list.push_back({QStringLiteral("ReDraw"), [](IJEXObject* o) { return spreadBoolean(spreadOf(o).getOption(u"ReDraw", SS_BOOL_REDRAW)); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setReDraw(v.toBoolean()); }, TypeInfo::Boolean()});
    list.push_back({QStringLiteral("IsBlockSelected"), [](IJEXObject* o) { return spreadBoolean(spreadOf(o).getIsBlockSelected()); },
                    nullptr, TypeInfo::Boolean()});
    const char* const blocks[] = {"SelBlockCol", "SelBlockRow", "SelBlockCol2", "SelBlockRow2"};
    for (int which = 0; which < 4; ++which)
        list.push_back({QLatin1String(blocks[which]), [which](IJEXObject* o) { return spreadInteger(spreadOf(o).getSelBlock(which)); },
                        nullptr, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelectionCount"), [](IJEXObject* o) { return spreadInteger(spreadOf(o).getSelectionCount()); },
                    nullptr, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelModeIndex"), [](IJEXObject* o) { return spreadOf(o).getSelModeIndex(); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setSelModeIndex(v.toInteger()); }, TypeInfo::Unspecified()});
    list.push_back({QStringLiteral("SelModeSelected"), [](IJEXObject* o) { return spreadOf(o).getSelModeSelected(); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setSelModeSelected(v.toBoolean()); }, TypeInfo::Unspecified()});
    list.push_back({QStringLiteral("SelStart"), [](IJEXObject* o) { return spreadInteger(spreadOf(o).getSelStart()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setSelStart(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelLength"), [](IJEXObject* o) { return spreadInteger(spreadOf(o).getSelLength()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setSelLength(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelText"), [](IJEXObject* o) { return Variant(Primitive::String(spreadOf(o).getSelText())); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setSelText(v.toString()); }, TypeInfo::String()});
    list.push_back({QStringLiteral("EditMode"), [](IJEXObject* o) { return spreadBoolean(spreadOf(o).getEditMode()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setEditMode(v.toBoolean()); }, TypeInfo::Boolean()});
    list.push_back({QStringLiteral("UserResize"), [](IJEXObject* o) { return spreadInteger(spreadOf(o).getUserResize()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setUserResize(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("CursorType"), [](IJEXObject* o) { return spreadInteger(spreadOf(o).getCursorType()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setCursorType(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("CursorStyle"), [](IJEXObject* o) { return spreadInteger(spreadOf(o).getCursorStyle()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setCursorStyle(v.toInteger()); }, TypeInfo::Integer()});
    // The icon is kept as a cursor, never read back.
    list.push_back({QStringLiteral("CursorIcon"), [](IJEXObject*) { return Variant(); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setCursorIcon(v); }, TypeInfo::Unspecified()});
    return list;
}

} // namespace jex::objects::compatible
