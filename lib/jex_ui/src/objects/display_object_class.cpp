// The declaration of "JEX::Common::UI::DisplayObject" and its runtime class: geometry, state,
// texts, colours and font, and the events of the widget's input. The class is abstract: only
// derived classes make objects.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/border_object.h>
#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>
#include <jex_ui/objects/margin_object.h>
#include <jex_ui/objects/placement_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/sys_errors.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace jex::objects::ui {

namespace {

constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
using MM = MethodModifier;

ConstantSpec displayConstant(const string_t& name, std::int64_t value, ApiVersion since = 1) {
    return ConstantSpec(ApiInfo(since), symbol_t(name), Primitive::Integer(value));
}

using NamedValues = std::initializer_list<std::pair<const char16_t*, std::int64_t>>;

EnumSpec listed(const char16_t* type, EnumType kind, NamedValues values) {
    std::vector<ConstantSpec> constants;
    for (const auto& [name, value] : values)
        constants.push_back(displayConstant(string_t(name), value));
    return EnumSpec(ApiInfo(1), symbol_t(string_t(type)), kind, std::move(constants));
}

// The border kinds, -1 to 12, and the widget's own border.
EnumSpec borderTypeEnum() {
    const char16_t* const names[] = {u"BORDER_NONE",       u"BORDER_SUNKEN",   u"BORDER_RISED",    u"BORDER_ETCHED",
                                     u"BORDER_BUMP",       u"BORDER_GRAYFRAME", u"BORDER_SOFT",     u"BORDER_SOFTETCHED",
                                     u"BORDER_SOFTBUMP",   u"BORDER_PLANE",    u"BORDER_DASH",     u"BORDER_DOT",
                                     u"BORDER_FLATSUNKEN", u"BORDER_FLATRISED"};
    std::vector<ConstantSpec> constants;
    for (std::int64_t i = 0; i < 14; ++i)
        constants.push_back(displayConstant(string_t(names[i]), i - 1));
    constants.push_back(displayConstant(string_t(u"BORDER_STD"), DisplayObject::kBorderStandard, 7));
    return EnumSpec(ApiInfo(1), sym(u"BorderType"), EnumType::Enum, std::move(constants));
}

// The function keys: KEY_F01 to KEY_F12 are 3 to 14, with Shift 21 to 32; the End keys came
// last (37, 38).
EnumSpec functionKeyEnum() {
    std::vector<ConstantSpec> keys;
    const auto add = [&keys](NamedValues values) {
        for (const auto& [name, value] : values)
            keys.push_back(displayConstant(string_t(name), value));
    };
    const auto numbered = [&keys](const char16_t* prefix, std::int64_t first) {
        for (int i = 1; i <= 12; ++i)
            keys.push_back(displayConstant(
                string_t(QString::fromUtf16(prefix) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))), first + i - 1));
    };
    add({{u"KEY_STD", 0}, {u"KEY_TAB", 1}, {u"KEY_ENTER", 2}});
    numbered(u"KEY_F", 3);
    add({{u"KEY_ESC", 15}, {u"KEY_HOME", 16}, {u"KEY_END", 37}, {u"KEY_PAGEUP", 17}, {u"KEY_PAGEDOWN", 18},
         {u"KEY_S_TAB", 19}, {u"KEY_S_ENTER", 20}});
    numbered(u"KEY_S_F", 21);
    add({{u"KEY_S_ESC", 33}, {u"KEY_S_HOME", 34}, {u"KEY_S_END", 38}, {u"KEY_S_PAGEUP", 35}, {u"KEY_S_PAGEDOWN", 36}});
    return EnumSpec(ApiInfo(1), sym(u"FunctionKeyType"), EnumType::Enum, std::move(keys));
}

std::vector<EnumSpec> enums() {
    constexpr EnumType E = EnumType::Enum;
    constexpr EnumType F = EnumType::Flag;
    return {listed(u"MessageBoxResultType", E,
                   {{u"MB_OK_SELECTED", 0}, {u"MB_CANCEL_SELECTED", 1}, {u"MB_YES_SELECTED", 2}, {u"MB_NO_SELECTED", 3},
                    {u"MB_RETRY_SELECTED", 4}}),
            listed(u"MessageBoxButtonType", F,
                   {{u"MB_OK", 1}, {u"MB_OKCANCEL", 3}, {u"MB_YESNO", 0x60}, {u"MB_RETRYCANCEL", 0x12},
                    {u"MB_YESNOCANCEL", 0x62}}),
            listed(u"MessageBoxIconType", E,
                   {{u"MB_ICON_INFORMATION", 0x200}, {u"MB_ICON_QUESTION", 0x300}, {u"MB_ICON_EXCLAMATION", 0x400},
                    {u"MB_ICON_STOP", 0x100}}),
            listed(u"MessageBoxDefaultButtonType", E,
                   {{u"MB_DEFBUTTON1", 0x1000}, {u"MB_DEFBUTTON2", 0x2000}, {u"MB_DEFBUTTON3", 0x3000}}),
            borderTypeEnum(),
            listed(u"ScrollBarType", E,
                   {{u"SCROLL_AUTO", constants::SCROLL_AUTO}, {u"SCROLL_NONE", constants::SCROLL_NONE},
                    {u"SCROLL_HORIZONTAL", constants::SCROLL_HORIZONTAL}, {u"SCROLL_VERTICAL", constants::SCROLL_VERTICAL},
                    {u"SCROLL_STATIC", constants::SCROLL_STATIC}}),
            listed(u"HorizontalAlign", E, {{u"ALIGN_STD", 0}, {u"ALIGN_LEFT", 1}, {u"ALIGN_CENTER", 2}, {u"ALIGN_RIGHT", 3}}),
            listed(u"VerticalAlign", E, {{u"ALIGN_STD", 0}, {u"ALIGN_TOP", 1}, {u"ALIGN_MIDDLE", 2}, {u"ALIGN_BOTTOM", 3}}),
            listed(u"LayoutType", E,
                   {{u"LAYOUT_VERTICAL", constants::LAYOUT_VERTICAL}, {u"LAYOUT_HORIZONTAL", constants::LAYOUT_HORIZONTAL},
                    {u"LAYOUT_BLANK", constants::LAYOUT_BLANK}, {u"LAYOUT_OPTIMAL", constants::LAYOUT_OPTIMAL}}),
            listed(u"DragDropFlags", F,
                   {{u"DROP_NONE", 0}, {u"DROP_FILE", 0x1}, {u"DROP_STRING", 0x2}, {u"DROP_OBJECT", 0x4},
                    {u"DROP_COPYMODE", 0x100}, {u"DROP_MOVEMODE", 0x200}}),
            listed(u"DropPosition", E, {{u"DROP_ABOVE_ITEM", 1}, {u"DROP_ON_ITEM", 2}, {u"DROP_BELOW_ITEM", 3}}),
            listed(u"MouseMoveFlags", F,
                   {{u"MOVE_STD", 0}, {u"MOVE_LEFTCLICK", 1}, {u"MOVE_RIGHTCLICK", 2}, {u"MOVE_SHIFTKEY", 4},
                    {u"MOVE_CTRLKEY", 8}, {u"MOVE_ANYTIME", 0x1F}}),
            functionKeyEnum(),
            // ARGB values; Color.STD (0) stands for the class's standard colour.
            listed(u"ColorName", E,
                   {{u"Color.STD", 0}, {u"Color.BLACK", 0xFF000000}, {u"Color.WHITE", 0xFFFFFFFF},
                    {u"Color.DGRAY", 0xFF808080}, {u"Color.LGRAY", 0xFFC0C0C0}, {u"Color.DRED", 0xFF800000},
                    {u"Color.RED", 0xFFFF0000}, {u"Color.DYELLOW", 0xFF808000}, {u"Color.YELLOW", 0xFFFFFF00},
                    {u"Color.DGREEN", 0xFF008000}, {u"Color.GREEN", 0xFF00FF00}, {u"Color.DCYAN", 0xFF008080},
                    {u"Color.CYAN", 0xFF00FFFF}, {u"Color.DBLUE", 0xFF000080}, {u"Color.BLUE", 0xFF0000FF},
                    {u"Color.DMAGENTA", 0xFF800080}, {u"Color.MAGENTA", 0xFFFF00FF},
                    {u"Color.TRANSPARENT", 0x00FFFFFF}})};
}

} // namespace

const ClassSpec& DisplayObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::DisplayObject"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Abstract, enums(), {},
        {
            declareMethod(ApiInfo::hidden(8), u"showCalculator", MM::None,
                          signature(u"num? ([num currentValue[, str title[, int x[, int y[, int width[, int height]]]]]])")),
            declareMethod(ApiInfo(1), u"showCalendar", MM::None,
                          signature(u"? ([dt currentDate[, str title[, dt minDate[, dt maxDate[, int x[, int y[, "
                                     u"int width[, int height]]]]]]]])")),
            declareMethod(ApiInfo(1), u"showColorPicker", MM::None,
                          signature(u"? ([Color currentColor[, str title[, int x[, int y]]]])")),
            declareMethod(ApiInfo(1), u"showFontSelector", MM::None,
                          signature(u"? ([Font currentFont[, str title[, int x[, int y[, int width[, int height]]]]]])")),
        },
        {
            // A place and a size a widget can take: a larger one would be cut to 32 bits without
            // a word (99999999999 read back as 1215752191).
            declareProperty(ApiInfo(1), u"x", RW, u"int", Validator::Range(-kFrameLimit, kFrameLimit)),
            declareProperty(ApiInfo(1), u"y", RW, u"int", Validator::Range(-kFrameLimit, kFrameLimit)),
            declareProperty(ApiInfo(1), u"width", RW, u"int", Validator::Range(std::int64_t(0), kFrameLimit)),
            declareProperty(ApiInfo(1), u"height", RW, u"int", Validator::Range(std::int64_t(0), kFrameLimit)),
            declareProperty(ApiInfo(1), u"active", RW, u"bool"),
            declareProperty(ApiInfo(1), u"visible", RW, u"bool"),
            declareProperty(ApiInfo(1), u"tabIndex", RW, u"int"),
            declareProperty(ApiInfo(1), u"fgColor", RWU, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"bgColor", RWU, u"Brush", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"inactiveFgColor", RWU, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"border", RWU, u"Border", Validator(), u"enum:BorderType"),
            declareProperty(ApiInfo(1), u"inactiveBgColor", RWU, u"Brush", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"margin", RWU, u"Margin"),
            declareProperty(ApiInfo(4), u"placement", RWU, u"Placement"),
            declareProperty(ApiInfo(1), u"font", RWU, u"Font"),
            declareProperty(ApiInfo(1), u"toolTip", RW, u"str"),
            declareProperty(ApiInfo(1), u"toolTipDelayTime", RW, u"int"),
            declareProperty(ApiInfo(1), u"useMouseMove", RW, u"int", Validator::BitRange(0x1F), u"enum:MouseMoveFlags"),
            declareProperty(ApiInfo(1), u"acceptDrop", RW, u"int", Validator::BitRange(0x3FF), u"enum:DragDropFlags"),
            declareProperty(ApiInfo(1), u"scroll", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(6)),
                            u"enum:ScrollBarType"),
            declareProperty(ApiInfo(1), u"title", RW, u"str"),
            declareProperty(ApiInfo(1), u"opacity", RW, u"num", Validator::Range(0.0, 1.0)),
            declareProperty(ApiInfo(1), u"scrollBarSize", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(128))),
            declareProperty(ApiInfo(1), u"clipLeft", RW, u"int"),
            declareProperty(ApiInfo(1), u"clipTop", RW, u"int"),
            declareProperty(ApiInfo(1), u"layout", RW | PropertyModifier::EnableIfArrayPrototype, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(4)), u"enum:LayoutType"),
            declareProperty(ApiInfo(1), u"layoutMargin", RW | PropertyModifier::EnableIfArrayPrototype, u"int"),
            declareProperty(ApiInfo(1), u"layoutSpacing", RW | PropertyModifier::EnableIfArrayPrototype, u"int"),
            declareProperty(ApiInfo::hidden(1), u"_optionalStyle", RW, u"str"),
            declareProperty(ApiInfo::hidden(6), u"_styleSheetId", PropertyModifier::Readable, u"str"),
            declareProperty(ApiInfo::hidden(8), u"<scaledFont>", PropertyModifier::Readable, u"Font"),
        },
        {
            declareMethod(ApiInfo(1), u"messageBox", MM::Constant, signature(u"int (str message[, str title[, int flags]])")),
            declareMethod(ApiInfo(1), u"popupMenu", MM::Constant, signature(u"int (... menus)")),
            declareMethod(ApiInfo(1), u"setTimer", MM::None, signature(u"void (num sec[, bool oneShot])")),
            declareMethod(ApiInfo(1), u"removeTimer", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"setCursor", MM::None,
                          {signature(u"void ()"), signature(u"void (Image icon)"),
                           signature(u"void (readable iconData)"), signature(u"void (str iconUrl)")}),
            declareMethod(ApiInfo(1), u"resetCursor", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"setScrollPos", MM::None, signature(u"void (int pos[, int direction])")),
            declareMethod(ApiInfo(1), u"getScrollPos", MM::Constant, signature(u"int  ([int direction])")),
            declareMethod(ApiInfo(1), u"grab", MM::Constant, signature(u"Image ()")),
            declareMethod(ApiInfo::hidden(1), u"<updateLayout>", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo::hidden(8), u"_dumpNativeTree", MM::Constant, signature(u"void ()")),
        },
        {
            EventSpec(ApiInfo(1), sym(u"Clicked"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"LButtonUp"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"DoubleClicked"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"RClicked"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"RButtonUp"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"ContextMenu"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"MouseMove"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"MouseEnter"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"MouseLeave"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Scrolled"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Dropped"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Timer"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"KeyDown"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"KeyUp"), EventModel::Send),
        },
        symbol_t(),
        // What the IDE's designer may do with display objects; derived classes override.
        {
            {className(u"ide.font.allow"), std::any(true)},
            {className(u"ide.font.property"), std::any(string_t(u"font"))},
            {className(u"ide.parent.allow"), std::any(className(u"JEX::Common::UI::ContainerObject"))},
            {className(u"ide.move.allow"), std::any(true)},
            {className(u"ide.resize.allow"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> DisplayObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    // The class's members are reached on its own objects alone.
    const auto of = [](IJEXObject* object) -> DisplayObject& { return *static_cast<DisplayObject*>(object); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    const auto text = [](const QString& value) { return Variant(Primitive::String(string_t(value))); };

    cls->registerMemberProperty(
        sym(u"x"), 1, [of, integer](IJEXObject* o) { return integer(of(o).frame().x()); },
        [of](IJEXObject* o, Variant&& v) {
            QRect frame = of(o).frame();
            frame.moveLeft(int(v.toInteger()));
            of(o).setFrame(frame);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"y"), 1, [of, integer](IJEXObject* o) { return integer(of(o).frame().y()); },
        [of](IJEXObject* o, Variant&& v) {
            QRect frame = of(o).frame();
            frame.moveTop(int(v.toInteger()));
            of(o).setFrame(frame);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"width"), 1, [of, integer](IJEXObject* o) { return integer(of(o).frame().width()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setWidth(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"height"), 1, [of, integer](IJEXObject* o) { return integer(of(o).frame().height()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setHeight(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"active"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).isActive())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setActive(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"visible"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).isVisible())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setVisible(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"tabIndex"), 1, [of, integer](IJEXObject* o) { return integer(of(o).tabIndex()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTabIndex(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"fgColor"), 1,
        [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).fgColor())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFgColor(ColorObject::convertToQColor(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"bgColor"), 1, [of](IJEXObject* o) { return Variant(BrushObject::fromQBrush(o->context(), of(o).bgBrush())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setBgColor(BrushObject::convertToQBrush(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"inactiveFgColor"), 1,
        [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).inactiveFgColor())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setInactiveFgColor(ColorObject::convertToQColor(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"font"), 1, [of](IJEXObject* o) { return Variant(FontObject::fromQFont(o->context(), of(o).font())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFont(FontObject::convertToQFont(v)); }, TypeInfo::Unspecified(),
        N);
    cls->registerMemberProperty(
        sym(u"toolTip"), 1, [of, text](IJEXObject* o) { return text(of(o).toolTip()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToolTip(v.toString().q_str()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"toolTipDelayTime"), 1, [of, integer](IJEXObject* o) { return integer(of(o).toolTipDelayTime()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToolTipDelayTime(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"useMouseMove"), 1, [of, integer](IJEXObject* o) { return integer(of(o).useMouseMove()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setUseMouseMove(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"acceptDrop"), 1, [of, integer](IJEXObject* o) { return integer(of(o).acceptDrop()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setAcceptDrop(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"scroll"), 1, [of, integer](IJEXObject* o) { return integer(of(o).scroll()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setScroll(constants::ScrollBarType(v.toPrimitive().toInteger())); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"title"), 1, [of, text](IJEXObject* o) { return text(of(o).title()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTitle(v.toString().q_str()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"opacity"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).opacity())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setOpacity(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"scrollBarSize"), 1, [of, integer](IJEXObject* o) { return integer(of(o).scrollBarSize()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setScrollBarSize(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"clipLeft"), 1, [of, integer](IJEXObject* o) { return integer(of(o).clipLeft()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setClipLeft(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"clipTop"), 1, [of, integer](IJEXObject* o) { return integer(of(o).clipTop()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setClipTop(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"_optionalStyle"), 1, [of, text](IJEXObject* o) { return text(of(o).storedOptionalStyle()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setOptionalStyle(v.toString().q_str()); }, TypeInfo::String(false),
        N);
    cls->registerMemberProperty(
        sym(u"_styleSheetId"), 6, [of, text](IJEXObject* o) { return text(of(o).styleSheetIdentifier()); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"<scaledFont>"), 8, [of](IJEXObject* o) { return Variant(FontObject::fromQFont(o->context(), of(o).scaledFont())); },
        {}, TypeInfo::Unspecified(), N);
    // A Border object, else a primitive as a border kind.
    cls->registerMemberProperty(
        sym(u"border"), 1, [of](IJEXObject* o) { return Variant(BorderObject::fromBorderInfo(o->context(), of(o).border())); },
        [of](IJEXObject* o, Variant&& v) {
            BorderInfo border;
            std::int64_t kind = 0;
            if (DisplayObject::variantToBorder(*o, sym(u"border"), v, &border, &kind))
                of(o).setBorder(border);
            else
                of(o).setBorder(kind);
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"inactiveBgColor"), 1,
        [of](IJEXObject* o) { return Variant(BrushObject::fromQBrush(o->context(), of(o).inactiveBgBrush())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setInactiveBgColor(BrushObject::convertToQBrush(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"margin"), 1, [of](IJEXObject* o) { return Variant(MarginObject::fromQMargins(o->context(), of(o).margin())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setMargin(toQMargins(v)); }, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"placement"), 4,
        [of](IJEXObject* o) { return Variant(PlacementObject::fromPlacementInfo(o->context(), of(o).placement())); },
        [of](IJEXObject* o, Variant&& v) {
            const auto* placement = dynamic_cast<const PlacementObject*>(v.object());
            if (!placement)
                throw exceptions::SYS::Type_InvalidCast(v.object() ? v.object()->cls().name().str() : v.toString(),
                                                        string_t(u"Placement"));
            of(o).setPlacement(placement->placementInfo());
        },
        TypeInfo::Unspecified(), N);
    // The arrangement of a control array, set once on the array for all its elements.
    constexpr NodeType AP = NodeType::ArrayPrototype;
    cls->registerMemberProperty(
        sym(u"layout"), 1, [of, integer](IJEXObject* o) { return integer(of(o).layoutType()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setLayoutType(v.toInteger()); }, TypeInfo::Integer(false), AP);
    // Negative margins and spacings are accepted only from applications of the previous
    // generation.
    const auto arrayDistance = [](IJEXObject* o, const Variant& v, const char16_t* property) {
        const std::int64_t value = v.toInteger();
        if (value < 0 && !o->context().isCompatMode())
            throw exceptions::SYS::PropertyAccess_OutOfRange(o->cls().name(), symbol_t(string_t(property)));
        return value;
    };
    cls->registerMemberProperty(
        sym(u"layoutMargin"), 1, [of, integer](IJEXObject* o) { return integer(of(o).layoutMargin()); },
        [of, arrayDistance](IJEXObject* o, Variant&& v) { of(o).setLayoutMargin(arrayDistance(o, v, u"layoutMargin")); },
        TypeInfo::Integer(false), AP);
    cls->registerMemberProperty(
        sym(u"layoutSpacing"), 1, [of, integer](IJEXObject* o) { return integer(of(o).layoutSpacing()); },
        [of, arrayDistance](IJEXObject* o, Variant&& v) { of(o).setLayoutSpacing(arrayDistance(o, v, u"layoutSpacing")); },
        TypeInfo::Integer(false), AP);
    // The cursor and scroll members are virtual: subclasses override them.
    const auto member = [&cls, of](const char16_t* name, ApiVersion since, auto function) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), since,
            [of, function](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*function)(std::move(args)); },
            N);
    };
    member(u"messageBox", 1, &DisplayObject::fncMessageBox);
    member(u"popupMenu", 1, &DisplayObject::fncPopupMenu);
    member(u"setTimer", 1, &DisplayObject::fncSetTimer);
    member(u"removeTimer", 1, &DisplayObject::fncRemoveTimer);
    member(u"setCursor", 1, &DisplayObject::fncSetCursor);
    member(u"resetCursor", 1, &DisplayObject::fncResetCursor);
    member(u"setScrollPos", 1, &DisplayObject::fncSetScrollPos);
    member(u"getScrollPos", 1, &DisplayObject::fncGetScrollPos);
    member(u"grab", 1, &DisplayObject::fncGrab);
    member(u"<updateLayout>", 1, &DisplayObject::fncUpdateLayout);
    member(u"_dumpNativeTree", 8, &DisplayObject::fnc_dumpNativeTree);
    cls->registerStaticMethod(sym(u"showCalculator"), 8, Class::StaticInvoker(&DisplayObject::fncShowCalculator));
    cls->registerStaticMethod(sym(u"showCalendar"), 1, Class::StaticInvoker(&DisplayObject::fncShowCalendar));
    cls->registerStaticMethod(sym(u"showColorPicker"), 1, Class::StaticInvoker(&DisplayObject::fncShowColorPicker));
    cls->registerStaticMethod(sym(u"showFontSelector"), 1, Class::StaticInvoker(&DisplayObject::fncShowFontSelector));
    return cls;
}

bool DisplayObject::variantToBorder(const IJEXObject& owner, const symbol_t& property, const Variant& value,
                                    BorderInfo* border, std::int64_t* kind) {
    if (const auto* object = dynamic_cast<const BorderObject*>(value.object())) {
        *border = object->getBorderInfo();
        return true;
    }
    if (value.object())
        throw exceptions::SYS::Type_InvalidCast(value.object()->cls().name().str(), string_t(u"Border"));
    *kind = value.toInteger();
    if (*kind != kBorderStandard && (*kind < -1 || *kind > 12))
        throw exceptions::SYS::PropertyAccess_OutOfRange(owner.cls().name(), property);
    return false;
}

} // namespace jex::objects::ui
