// The colour value: its declaration, the script constructor, the component properties and the
// library's conversion of script values to colours.

#include <jex_ui/objects/color_object.h>

#include <jex_ui/objects/brush_object.h>

#include <jex_ui/exceptions/ui_errors.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace jex::objects::ui {

namespace {

const qname_t& colorClassName() {
    static const qname_t name = className(u"JEX::Common::UI::Color");
    return name;
}

std::int64_t argbValue(const QColor& color) {
    return std::int64_t(std::uint32_t(color.rgba()));
}

// The named colours as ARGB values; STD (0) stands for a display object's standard colour,
// so TRANSPARENT is transparent white.
std::vector<EnumSpec> colorNames() {
    const auto name = [](const char16_t* text, std::uint32_t argb) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(text)), Primitive::Integer(std::int64_t(argb)));
    };
    return {EnumSpec(ApiInfo(1), sym(u"ColorName"), EnumType::Enum,
                     {name(u"STD", 0),
                      name(u"BLACK", 0xFF000000),
                      name(u"WHITE", 0xFFFFFFFF),
                      name(u"DGRAY", 0xFF808080),
                      name(u"LGRAY", 0xFFC0C0C0),
                      name(u"DRED", 0xFF800000),
                      name(u"RED", 0xFFFF0000),
                      name(u"DYELLOW", 0xFF808000),
                      name(u"YELLOW", 0xFFFFFF00),
                      name(u"DGREEN", 0xFF008000),
                      name(u"GREEN", 0xFF00FF00),
                      name(u"DCYAN", 0xFF008080),
                      name(u"CYAN", 0xFF00FFFF),
                      name(u"DBLUE", 0xFF000080),
                      name(u"BLUE", 0xFF0000FF),
                      name(u"DMAGENTA", 0xFF800080),
                      name(u"MAGENTA", 0xFFFF00FF),
                      name(u"TRANSPARENT", 0x00FFFFFF)})};
}

} // namespace

ColorObject::ColorObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

ColorObject::~ColorObject() = default;

const ClassSpec& ColorObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), colorClassName(), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue, colorNames(), {}, {},
        {
            declareProperty(ApiInfo(1), u"r", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(255))),
            declareProperty(ApiInfo(1), u"g", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(255))),
            declareProperty(ApiInfo(1), u"b", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(255))),
            declareProperty(ApiInfo(1), u"a", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(255))),
            declareProperty(ApiInfo::hidden(1), u"rgba", PropertyModifier::Readable, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                          {signature(u"void  ()"), signature(u"void  (Color color)"),
                           signature(u"void  (str colorName)"), signature(u"void  (int argb)"),
                           signature(u"void  (int r, int g, int b[, int a])")}),
            declareMethod(ApiInfo(1), u"setHsv", MethodModifier::None,
                          {signature(u"void  (int h, int s, int v[, int a])")}),
            declareMethod(ApiInfo(1), u"getHsv", MethodModifier::Constant, {signature(u"Record()")}),
            declareMethod(ApiInfo(1), u"setName", MethodModifier::None, {signature(u"void  (str name)")}),
            declareMethod(ApiInfo(1), u"getName", MethodModifier::Constant, {signature(u"str   ()")}),
        },
        {}, sym(u"rgba"), {});
    return spec;
}

std::unique_ptr<Class> ColorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ColorObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ColorObject& { return *static_cast<ColorObject*>(object); };
    const auto component = [&](const char16_t* name, int (QColor::*get)() const, void (QColor::*set)(int)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, get](IJEXObject* o) {
                // An invalid colour reads as opaque black.
                const QColor shown = of(o).mColor.isValid() ? of(o).mColor : QColor(Qt::black);
                return Variant(Primitive::Integer((shown.*get)()));
            },
            [of, set](IJEXObject* o, Variant&& v) {
                QColor& color = of(o).mColor;
                if (!color.isValid())
                    color = QColor(Qt::black);
                color = color.toRgb();
                (color.*set)(int(v.toInteger()));
            },
            TypeInfo::Integer(false), N);
    };
    component(u"r", &QColor::red, &QColor::setRed);
    component(u"g", &QColor::green, &QColor::setGreen);
    component(u"b", &QColor::blue, &QColor::setBlue);
    component(u"a", &QColor::alpha, &QColor::setAlpha);
    cls->registerMemberProperty(
        sym(u"rgba"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(argbValue(of(o).mColor))); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"setHsv"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetHsv(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"getHsv"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncGetHsv(std::move(args)); },
        N);
    // Unlike a colour property, setName takes a name Qt does not know: the colour is invalid.
    cls->registerMemberMethod(
        sym(u"setName"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) {
            of(o).mColor.setNamedColor(args[0].toString().q_str());
            return Variant();
        },
        N);
    cls->registerMemberMethod(
        sym(u"getName"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) {
            return Variant(Primitive::String(string_t(QColor::fromRgba(of(o).mColor.rgba()).name(QColor::HexArgb))));
        },
        N);
    return cls;
}

Variant ColorObject::constructor(std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    // Components outside 0..255 leave the colour invalid (it reads as opaque black).
    if (args.size() >= 3) {
        mColor = QColor();
        mColor.setRgb(int(args[0].toInteger()), int(args[1].toInteger()), int(args[2].toInteger()),
                      args.size() > 3 ? int(args[3].toInteger()) : 255);
        return Variant();
    }
    mColor = convertToQColor(args[0]);
    return Variant();
}

// The colour stays in the HSV model; values Qt refuses leave it invalid.
Variant ColorObject::fncSetHsv(std::vector<Variant>&& args) {
    mColor = QColor();
    mColor.setHsv(int(args[0].toInteger()), int(args[1].toInteger()), int(args[2].toInteger()),
                  args.size() == 4 ? int(args[3].toInteger()) : 255);
    return Variant();
}

Variant ColorObject::fncGetHsv(std::vector<Variant>&&) const {
    int h = 0;
    int s = 0;
    int v = 0;
    int a = 0;
    mColor.getHsv(&h, &s, &v, &a);
    const Reference::Local<IJEXObject> record = context().makeRecordObject();
    JEX_ASSERT(record);
    for (const auto& [name, value] : {std::pair{u"h", h}, std::pair{u"s", s}, std::pair{u"v", v}, std::pair{u"a", a}}) {
        const symbol_t field{string_t(name)};
        Reference::Local<IJEXObject> number = context().makeNumberObject(value);
        JEX_ASSERT(number);
        number->_setName(field);
        record->appendChild(number, field, Handle::Id());
    }
    return Variant(record);
}

Reference::Local<IJEXObject> ColorObject::fromQColor(ActorContext& context, const QColor& color) {
    const Reference::Local<IJEXObject> object =
        context.classManager().get(colorClassName()).instantiation({}, symbol_t(), symbol_t(), false);
    static_cast<ColorObject*>(object.get())->mColor = color;
    return object;
}

QColor ColorObject::convertToQColor(const Primitive& value) {
    QColor color;
    if (value.isString() || value.isNativeString()) {
        const QString text = value.toString().q_str();
        if (!QColor::isValidColor(text))
            throw exceptions::UI::Color::General_InvalidColorName(value.toString());
        color.setNamedColor(text);
        return color;
    }
    color.setRgba(QRgb(std::uint32_t(value.toInteger())));
    return color;
}

QColor ColorObject::convertToQColor(const Variant& value) {
    if (const auto* color = dynamic_cast<const ColorObject*>(value.object()))
        return color->mColor;
    if (const auto* brush = dynamic_cast<const BrushObject*>(value.object()))
        return brush->getQBrush().color();
    return convertToQColor(value.isPrimitive() ? value.getPrimitive() : value.toPrimitive());
}

bool ColorObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* color = dynamic_cast<const ColorObject*>(&other);
    return color && &color->cls() == &cls() && color->mColor == mColor;
}

void ColorObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<ColorObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Color is a Color");
    clone->mColor = mColor;
}

Parcel ColorObject::onMarshalling() {
    Parcel parcel = core::Object::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(QColor(mColor));
    return parcel;
}

void ColorObject::onUnmarshalling(Parcel& parcel) {
    core::Object::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mColor = parcel.read<QColor>();
}

Variant ColorObject::fncInputOperator(std::vector<Variant>&& args) {
    if (const auto* color = dynamic_cast<const ColorObject*>(args[0].object())) {
        mColor = color->mColor;
        return Variant(self());
    }
    return core::Object::fncInputOperator(std::move(args));
}

Variant ColorObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (auto* color = dynamic_cast<ColorObject*>(args[0].object())) {
        color->mColor = mColor;
        return Variant(self());
    }
    return core::Object::fncOutputOperator(std::move(args));
}

} // namespace jex::objects::ui
