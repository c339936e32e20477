// The display mixin's declaration, properties, fonts and colours.

#include <jex_compat/objects/display_object.h>
#include <jex_compat/globals.h>

#include <jex_core/declaration_text.h>

#include <jex_ui/objects/font_object.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QFont>

#include <algorithm>
#include <tuple>
#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

constexpr PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;
constexpr std::int64_t kInactiveFg = 0xFF6D6D6D;
constexpr std::int64_t kClear = 0x00FFFFFF;

DisplayObject& partOf(IJEXObject* host) {
    return static_cast<DisplayObject&>(Class::getMixinObjectFromSpec(*host, DisplayObject::spec()));
}

PropertySpec intProperty(const char16_t* name, Validator validator = Validator(),
                         PropertyModifier modifiers = kReadWrite) {
    return PropertySpec(ApiInfo::hidden(5), symbol_t(string_t(name)), modifiers, TypeInfo::Integer(false),
                        std::move(validator), {});
}

Validator range(std::int64_t low, std::int64_t high) {
    return Validator::Range(Primitive::Integer(low), Primitive::Integer(high));
}

Variant integer(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

} // namespace

DisplayObject::DisplayObject(IJEXObject& host, const Class& mixinClass) : MixinObject(host, mixinClass) {}

DisplayObject::~DisplayObject() = default;

const ClassSpec& DisplayObject::spec() {
    using core::declareMethod;
    using core::signature;
    const ApiInfo api = ApiInfo::hidden(5);
    const PropertyModifier prototype = kReadWrite | PropertyModifier::EnableIfArrayPrototype;
    const PropertyModifier unconverted = kReadWrite | PropertyModifier::DisableSetterTypeCast;
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::DisplayObject")), qname_t(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))}, ClassFeature::Mixin, {}, {},
        // Nullable: a kind outside the table gives no font, which a plain "Font" result refuses.
        {declareMethod(api, u"_getFont", MethodModifier::None, signature(u"Font? (int kind, int face, int size)")),
         declareMethod(ApiInfo::hidden(7), u"<getColor>", MethodModifier::None, signature(u"int (int index)"))},
        // Only the upper bound is checked: a negative size reaches the setter, which makes it 0.
        {intProperty(u"width", Validator::LessEqual(std::int64_t(32767))),
         intProperty(u"height", Validator::LessEqual(std::int64_t(32767))),
         intProperty(u"layout", range(0, 4)), intProperty(u"layoutMargin"), intProperty(u"layoutSpacing"),
         intProperty(u"layoutMargin", Validator(), prototype), intProperty(u"layoutSpacing", Validator(), prototype),
         core::declareProperty(api, u"visualStyle", kReadWrite, u"bool"), intProperty(u"mouseOperation", range(0, 1)),
         intProperty(u"fgColor", range(0, 116)), intProperty(u"bgColor", range(0, 116)),
         core::declareProperty(api, u"transparent", kReadWrite, u"bool"), intProperty(u"fontKind", range(0, 7)),
         intProperty(u"fontFace"), intProperty(u"fontSize", range(0, 100)),
         core::declareProperty(ApiInfo::hidden(8), u"<nativeFgColor>", unconverted, u"Color"),
         core::declareProperty(ApiInfo::hidden(8), u"<nativeBgColor>", unconverted, u"Brush")},
        {declareMethod(api, u"messageBox", MethodModifier::Constant,
                       signature(u"int (str message[, str title[, int flags]])")),
         declareMethod(ApiInfo::hidden(8), u"popupMenu", MethodModifier::Constant,
                       {signature(u"int (str menu_1[, str menu_2, ... menu_N])"),
                        signature(u"int (JEX::Compatible::V51::XML::XmlDocument xmlData)"),
                        signature(u"int (JEX::Common::Core::XmlDocument nativeXmlData)")}),
         declareMethod(api, u"onEvent", MethodModifier::None, signature(u"bool (_ref event)")),
         declareMethod(api, u"<processEventDropped>", MethodModifier::None, signature(u"bool (_ref event)")),
         declareMethod(ApiInfo::hidden(6), u"<stringNextBoundary>", MethodModifier::Constant,
                       signature(u"int (str text[, int start])"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DisplayObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::makeMixin(
        context, spec(),
        [](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
            return std::make_unique<DisplayObject>(host, Class::getClassFromSpec(host, spec()));
        },
        {});
    using Get = Variant (*)(DisplayObject&);
    using Set = void (*)(DisplayObject&, Variant&&);
    struct Accessors {
        const char16_t* name;
        Get get;
        Set set;
        NodeType node;
        bool boolean;
    };
    const Accessors accessors[] = {
        {u"width", [](DisplayObject& d) { return integer(d.getSuperPropertyValue(sym(u"width")).toInteger()); },
         [](DisplayObject& d, Variant&& v) {
             d.setSuperPropertyValue(sym(u"width"), integer(std::max<std::int64_t>(0, v.toInteger())));
         },
         NodeType::Normal, false},
        {u"height", [](DisplayObject& d) { return integer(d.getSuperPropertyValue(sym(u"height")).toInteger()); },
         [](DisplayObject& d, Variant&& v) {
             d.setSuperPropertyValue(sym(u"height"), integer(std::max<std::int64_t>(0, v.toInteger())));
         },
         NodeType::Normal, false},
        {u"layout", [](DisplayObject& d) { return integer(d.mLayout); },
         [](DisplayObject& d, Variant&& v) { d.mLayout = v.toInteger(); }, NodeType::Normal, false},
        {u"layoutMargin", [](DisplayObject& d) { return integer(d.mLayoutMargin); },
         [](DisplayObject& d, Variant&& v) { d.mLayoutMargin = v.toInteger(); }, NodeType::Normal, false},
        {u"layoutSpacing", [](DisplayObject& d) { return integer(d.mLayoutSpacing); },
         [](DisplayObject& d, Variant&& v) { d.mLayoutSpacing = v.toInteger(); }, NodeType::Normal, false},
        // On an array's prototype the old margin is the base's spacing and the other way round.
        {u"layoutMargin", [](DisplayObject& d) { return integer(d.mLayoutMargin); },
         [](DisplayObject& d, Variant&& v) {
             d.mLayoutMargin = v.toInteger();
             d.setSuperPropertyValue(sym(u"layoutSpacing"), integer(d.mLayoutMargin));
         },
         NodeType::ArrayPrototype, false},
        {u"layoutSpacing", [](DisplayObject& d) { return integer(d.mLayoutSpacing); },
         [](DisplayObject& d, Variant&& v) {
             d.mLayoutSpacing = v.toInteger();
             d.setSuperPropertyValue(sym(u"layoutMargin"), integer(d.mLayoutSpacing));
         },
         NodeType::ArrayPrototype, false},
        {u"visualStyle", [](DisplayObject& d) { return Variant(Primitive::Boolean(d.mVisualStyle)); },
         [](DisplayObject& d, Variant&& v) { d.mVisualStyle = v.toBoolean(); }, NodeType::Normal, true},
        {u"mouseOperation", [](DisplayObject& d) { return integer(d.mMouseOperation); },
         [](DisplayObject& d, Variant&& v) { d.mMouseOperation = v.toInteger(); }, NodeType::Normal, false},
        {u"fgColor", [](DisplayObject& d) { return integer(d.mFgColor); },
         [](DisplayObject& d, Variant&& v) { d.setFgColor(v.toInteger()); }, NodeType::Normal, false},
        {u"bgColor", [](DisplayObject& d) { return integer(d.mBgColor); },
         [](DisplayObject& d, Variant&& v) {
             d.mBgColor = v.toInteger();
             d.applyBackground();
         },
         NodeType::Normal, false},
        {u"transparent", [](DisplayObject& d) { return Variant(Primitive::Boolean(d.mTransparent)); },
         [](DisplayObject& d, Variant&& v) {
             d.mTransparent = v.toBoolean();
             d.applyBackground();
         },
         NodeType::Normal, true},
        {u"fontKind", [](DisplayObject& d) { return integer(d.mFontKind); },
         [](DisplayObject& d, Variant&& v) {
             d.mFontKind = v.toInteger();
             d.updateFont();
         },
         NodeType::Normal, false},
        {u"fontFace", [](DisplayObject& d) { return integer(d.mFontFace); },
         [](DisplayObject& d, Variant&& v) {
             d.mFontFace = v.toInteger();
             d.updateFont();
         },
         NodeType::Normal, false},
        {u"fontSize", [](DisplayObject& d) { return integer(d.mFontSize); },
         [](DisplayObject& d, Variant&& v) {
             d.mFontSize = v.toInteger();
             d.updateFont();
         },
         NodeType::Normal, false},
    };
    for (const Accessors& a : accessors)
        cls->registerMemberProperty(
            symbol_t(string_t(a.name)), 5, [get = a.get](IJEXObject* o) { return get(partOf(o)); },
            [set = a.set](IJEXObject* o, Variant&& v) { set(partOf(o), std::move(v)); },
            a.boolean ? TypeInfo::Boolean(false) : TypeInfo::Integer(false), a.node, -1);
    // The base's own colour objects, written unconverted and leaving the old numbers alone.
    for (const auto& [name, base] : {std::pair{u"<nativeFgColor>", u"fgColor"}, std::pair{u"<nativeBgColor>", u"bgColor"}})
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 8,
            [base = base](IJEXObject* o) { return partOf(o).getSuperPropertyValue(symbol_t(string_t(base))); },
            [base = base](IJEXObject* o, Variant&& v) {
                partOf(o).setSuperPropertyValue(symbol_t(string_t(base)), std::move(v));
            },
            TypeInfo(), NodeType::Normal, -1);
    cls->registerStaticMethod(sym(u"_getFont"), 5, &DisplayObject::fnc_getFont);
    cls->registerStaticMethod(sym(u"<getColor>"), 7, &DisplayObject::fnc_getColor);
    using Member = Variant (DisplayObject::*)(std::vector<Variant>&&);
    const std::tuple<const char16_t*, ApiVersion, Member> members[] = {
        {u"messageBox", 5, &DisplayObject::fncMessageBox},
        {u"popupMenu", 8, &DisplayObject::fncPopupMenu},
        {u"onEvent", 5, &DisplayObject::fncOnEvent},
        {u"<processEventDropped>", 5, &DisplayObject::fncProcessEventDropped},
        {u"<stringNextBoundary>", 6, &DisplayObject::fncStrNextBoundary},
    };
    for (const auto& [name, since, member] : members)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), since,
            [member = member](IJEXObject* o, std::vector<Variant>&& args) { return (partOf(o).*member)(std::move(args)); },
            NodeType::Normal, -1);
    return cls;
}

void DisplayObject::setFgColor(std::int64_t number) {
    mFgColor = number;
    setSuperPropertyValue(sym(u"fgColor"), integer(colorTableValue(context(), number)));
    setSuperPropertyValue(sym(u"inactiveFgColor"), integer(kInactiveFg));
}

void DisplayObject::applyBackground() {
    const std::int64_t argb = mTransparent ? kClear : colorTableValue(context(), mBgColor);
    setSuperPropertyValue(sym(u"bgColor"), integer(argb));
    setSuperPropertyValue(sym(u"inactiveBgColor"), integer(argb));
}

Reference::Local<IJEXObject> DisplayObject::getFont(ActorContext& context, std::int64_t kind, std::int64_t face,
                                                    std::int64_t size) {
    if (static_cast<std::uint64_t>(kind) > 7)
        return Reference::Local<IJEXObject>();
    QFont font(fontTableName(context, static_cast<std::uint64_t>(kind), (face & 8) != 0).q_str(), -1, -1, false);
    font.setPixelSize(static_cast<int>(size * 132 / 100));
    font.setWeight((face & 1) ? QFont::Bold : QFont::Normal);
    font.setStyle((face & 2) ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline((face & 4) != 0);
    font.setFixedPitch((face & 8) != 0);
    return ui::FontObject::fromQFont(context, font);
}

void DisplayObject::updateFont() {
    const Reference::Local<IJEXObject> font = getFont(context(), mFontKind, mFontFace, mFontSize);
    setSuperPropertyValue(sym(u"font"), font ? Variant(font) : Variant());
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(handleId()), sym(u"InternalFontChanged"), {}, nullptr);
}

void DisplayObject::onCloning(IJEXMixinObject* clone) const {
    MixinObject::onCloning(clone);
    auto* other = dynamic_cast<DisplayObject*>(clone);
    JEX_ASSERT(other != nullptr);
    other->mFontKind = mFontKind;
    other->mFontFace = mFontFace;
    other->mFontSize = mFontSize;
    other->updateFont();
}

Variant DisplayObject::fnc_getFont(ActorContext& context, std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> font =
        getFont(context, args.at(0).toInteger(), args.at(1).toInteger(), args.at(2).toInteger());
    return Variant(font);
}

Variant DisplayObject::fnc_getColor(ActorContext& context, std::vector<Variant>&& args) {
    return integer(colorTableValue(context, args.at(0).toInteger()));
}

} // namespace jex::objects::compatible
