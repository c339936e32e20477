// The spreadsheet control's sheet look, selection, scrolling, editing and cursor properties
// bound to their accessors.

#include "objects/sspread_sheet_binding.h"

#include <jex_compat/objects/sspread_base_object.h>

namespace jex::objects::compatible {

namespace {

using SettingsSheet = SSpreadBaseObject;

SettingsSheet& settingsSheetOf(IJEXObject* o) {
    return *static_cast<SettingsSheet*>(o);
}

Variant settingsInteger(std::int64_t v) {
    return Variant(Primitive::Integer(v));
}

Variant settingsBoolean(bool v) {
    return Variant(Primitive::Boolean(v));
}

} // namespace

std::vector<SpreadPropertyBinding> sheetSettingProperties() {
    std::vector<SpreadPropertyBinding> list;
    // The library's 16-bit settings of their own pairs.
    for (const char16_t* name : {u"UseVisualStyles", u"ScrollBarStyle", u"ColHeadersAutoText", u"RowHeadersAutoText",
                                 u"ButtonDrawMode", u"SelectBlockOptions", u"OperationMode", u"ClipboardOptions",
                                 u"EditEnterAction", u"TwoDigitYearMax", u"UserColAction"})
        list.push_back({QString::fromUtf16(name), [name](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getSheetSetting(name)); },
                        [name](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSheetSetting(name, v.toInteger()); },
                        TypeInfo::Integer()});
    for (const char16_t* name : {u"GrayAreaBackColor", u"GridColor", u"ScrollBarVColor", u"ScrollBarHColor", u"SelBackColor",
                                 u"SelForeColor", u"ShadowColor", u"ShadowText", u"ShadowDark", u"ShadowLight"})
        list.push_back({QString::fromUtf16(name),
                        [name](IJEXObject* o) { return Variant(Primitive::String(settingsSheetOf(o).getSheetColor(name))); },
                        [name](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSheetColor(name, v); }, TypeInfo::String()});
    for (const bool second : {false, true}) {
        list.push_back({second ? QStringLiteral("ScrollBarHeight") : QStringLiteral("ScrollBarWidth"),
                        [second](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getScrollBarSize(second)); },
                        [second](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setScrollBarSize(second, v.toInteger()); },
                        TypeInfo::Integer()});
        list.push_back({second ? QStringLiteral("StartingRowNumber") : QStringLiteral("StartingColNumber"),
                        [second](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getStartingNumber(second)); },
                        [second](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setStartingNumber(second, v.toInteger()); },
                        TypeInfo::Integer()});
        list.push_back({second ? QStringLiteral("TopRow") : QStringLiteral("LeftCol"),
                        [second](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getTopLeft(second)); },
                        [second](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setTopLeft(second, v.toInteger()); },
                        TypeInfo::Integer()});
        list.push_back({second ? QStringLiteral("UserResizeRow") : QStringLiteral("UserResizeCol"),
                        [second](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getUserResizeLine(second)); },
                        [second](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setUserResizeLine(second, v.toInteger()); },
                        TypeInfo::Integer()});
    }
    list.push_back({QStringLiteral("ReDraw"), [](IJEXObject* o) { return settingsBoolean(settingsSheetOf(o).getOption(u"ReDraw", SS_BOOL_REDRAW)); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setReDraw(v.toBoolean()); }, TypeInfo::Boolean()});
    list.push_back({QStringLiteral("IsBlockSelected"), [](IJEXObject* o) { return settingsBoolean(settingsSheetOf(o).getIsBlockSelected()); },
                    nullptr, TypeInfo::Boolean()});
    const char* const blocks[] = {"SelBlockCol", "SelBlockRow", "SelBlockCol2", "SelBlockRow2"};
    for (int which = 0; which < 4; ++which)
        list.push_back({QLatin1String(blocks[which]), [which](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getSelBlock(which)); },
                        nullptr, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelectionCount"), [](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getSelectionCount()); },
                    nullptr, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelModeIndex"), [](IJEXObject* o) { return settingsSheetOf(o).getSelModeIndex(); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSelModeIndex(v.toInteger()); }, TypeInfo::Unspecified()});
    list.push_back({QStringLiteral("SelModeSelected"), [](IJEXObject* o) { return settingsSheetOf(o).getSelModeSelected(); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSelModeSelected(v.toBoolean()); }, TypeInfo::Unspecified()});
    list.push_back({QStringLiteral("SelStart"), [](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getSelStart()); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSelStart(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelLength"), [](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getSelLength()); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSelLength(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("SelText"), [](IJEXObject* o) { return Variant(Primitive::String(settingsSheetOf(o).getSelText())); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setSelText(v.toString()); }, TypeInfo::String()});
    list.push_back({QStringLiteral("EditMode"), [](IJEXObject* o) { return settingsBoolean(settingsSheetOf(o).getEditMode()); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setEditMode(v.toBoolean()); }, TypeInfo::Boolean()});
    list.push_back({QStringLiteral("UserResize"), [](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getUserResize()); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setUserResize(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("CursorType"), [](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getCursorType()); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setCursorType(v.toInteger()); }, TypeInfo::Integer()});
    list.push_back({QStringLiteral("CursorStyle"), [](IJEXObject* o) { return settingsInteger(settingsSheetOf(o).getCursorStyle()); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setCursorStyle(v.toInteger()); }, TypeInfo::Integer()});
    // The icon is kept as a cursor, never read back.
    list.push_back({QStringLiteral("CursorIcon"), [](IJEXObject*) { return Variant(); },
                    [](IJEXObject* o, Variant&& v) { settingsSheetOf(o).setCursorIcon(v); }, TypeInfo::Unspecified()});
    return list;
}

} // namespace jex::objects::compatible
