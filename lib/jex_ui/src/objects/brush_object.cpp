// The brush value: its declaration, the style numbers and their Qt styles, and the library's
// conversion of script values to fills.

#include <jex_ui/objects/brush_object.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/gradient_object.h>
#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ui {

namespace {

using constants::BrushStyle;

// The script style of each Qt style; a style number not listed paints nothing.
constexpr std::pair<std::int64_t, Qt::BrushStyle> kStyles[] = {
    {-1, Qt::NoBrush},
    {0, Qt::SolidPattern},
    {1, Qt::Dense1Pattern},
    {2, Qt::Dense2Pattern},
    {3, Qt::Dense3Pattern},
    {4, Qt::Dense4Pattern},
    {5, Qt::Dense5Pattern},
    {6, Qt::Dense6Pattern},
    {7, Qt::Dense7Pattern},
    {8, Qt::HorPattern},
    {9, Qt::VerPattern},
    {10, Qt::CrossPattern},
    {11, Qt::BDiagPattern},
    {12, Qt::FDiagPattern},
    {13, Qt::DiagCrossPattern},
    {20, Qt::LinearGradientPattern},
    {21, Qt::RadialGradientPattern},
    {22, Qt::ConicalGradientPattern},
    {30, Qt::TexturePattern},
};

constexpr const char16_t* kStyleNames[] = {
    u"NOBRUSH", u"SOLID", u"DENSE1",    u"DENSE2",    u"DENSE3",    u"DENSE4",         u"DENSE5",
    u"DENSE6",  u"DENSE7", u"HOR",      u"VER",       u"CROSS",     u"BDIAGONAL",      u"FDIAGONAL",
    u"CDIAGONAL", u"LINEARGRADIENT", u"RADIALGRADIENT", u"CONICALGRADIENT", u"TEXTURE",
};

std::vector<ConstantSpec> styleConstants() {
    std::vector<ConstantSpec> constants;
    for (std::size_t i = 0; i < std::size(kStyles); ++i)
        constants.emplace_back(ApiInfo(1), symbol_t(string_t(kStyleNames[i])), Primitive::Integer(kStyles[i].first));
    return constants;
}

} // namespace

BrushObject::BrushObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ValueObject(context, cls, subType) {}

BrushObject::~BrushObject() = default;

const ClassSpec& BrushObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Brush"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue,
        {EnumSpec(ApiInfo(1), sym(u"BrushStyle"), EnumType::Enum, styleConstants())}, {}, {},
        {
            declareProperty(ApiInfo(1), u"style", RW, u"int", Validator::Range(std::int64_t(-1), std::int64_t(13)),
                            u"enum:BrushStyle"),
            declareProperty(ApiInfo(1), u"color", RWU, u"Color"),
            declareProperty(ApiInfo(1), u"gradation", RW, u"Gradient"),
            declareProperty(ApiInfo(1), u"texture", RWU, u"Image ?"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                          {signature(u"void  ()"), signature(u"void  (Brush brush[, int style])"),
                           signature(u"void  (Color color[, int style])"), signature(u"void  (Image texture)"),
                           signature(u"void  (Gradient gradient)")}),
        },
        {}, sym(u"color"), {});
    return spec;
}

std::unique_ptr<Class> BrushObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<BrushObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> BrushObject& { return *static_cast<BrushObject*>(object); };
    cls->registerMemberProperty(
        sym(u"style"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(std::int64_t(of(o).mValue.style))); },
        [of](IJEXObject* o, Variant&& v) {
            of(o).mValue.style = BrushStyle(v.toInteger());
            setBrushStyle(of(o).mValue.brush, of(o).mValue.style);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"color"), 1, [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).mValue.brush.color())); },
        [of](IJEXObject* o, Variant&& v) { of(o).mValue.brush.setColor(ColorObject::convertToQColor(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"gradation"), 1,
        [of](IJEXObject* o) { return Variant(GradientObject::fromQGradient(o->context(), of(o).mValue.brush.gradient())); },
        [of](IJEXObject* o, Variant&& v) {
            if (const auto* gradient = dynamic_cast<const GradientObject*>(v.object()); gradient && gradient->getQGradient())
                of(o).mValue.brush = QBrush(*gradient->getQGradient());
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"texture"), 1,
        [of](IJEXObject* o) {
            const QPixmap texture = of(o).mValue.brush.texture();
            return texture.isNull() ? Variant(Primitive::Null()) : Variant(ImageObject::fromQPixmap(o->context(), texture));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (const Reference::Local<ImageObject> image = DisplayObject::variantToImage(o->context(), std::move(v)))
                of(o).mValue.brush.setTexture(image->getQPixmap());
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N);
    return cls;
}

Variant BrushObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty()) {
        mValue.brush = convertToQBrush(args[0]);
        mValue.style = styleFromQBrush(mValue.brush);
        if (mValue.style == BrushStyle::LINEARGRADIENT || mValue.style == BrushStyle::RADIALGRADIENT ||
            mValue.style == BrushStyle::CONICALGRADIENT || mValue.style == BrushStyle::TEXTURE)
            return Variant();
    }
    // The constructor takes any style number; one the table does not know paints nothing.
    if (args.size() >= 2)
        mValue.style = BrushStyle(args[1].toInteger());
    setBrushStyle(mValue.brush, mValue.style);
    return Variant();
}

void BrushObject::setBrushStyle(QBrush& brush, BrushStyle style) {
    for (const auto& [number, qt] : kStyles) {
        if (number != std::int64_t(style))
            continue;
        if (number < 20)
            brush.setStyle(qt);
        return;
    }
    brush.setStyle(Qt::NoBrush);
}

BrushStyle BrushObject::styleFromQBrush(const QBrush& brush) {
    for (const auto& [number, qt] : kStyles)
        if (qt == brush.style())
            return BrushStyle(number);
    return BrushStyle::NOBRUSH;
}

QBrush BrushObject::convertToQBrush(const Variant& value) {
    if (IJEXObject* object = value.object()) {
        if (const auto* brush = dynamic_cast<const BrushObject*>(object))
            return brush->mValue.brush;
        if (const auto* color = dynamic_cast<const ColorObject*>(object))
            return QBrush(color->getQColor(), Qt::SolidPattern);
        if (const auto* image = dynamic_cast<const ImageObject*>(object)) {
            QBrush texture;
            texture.setTexture(image->getQPixmap());
            return texture;
        }
        if (const auto* gradient = dynamic_cast<const GradientObject*>(object); gradient && gradient->getQGradient())
            return QBrush(*gradient->getQGradient());
    }
    return convertToQBrush(value.isPrimitive() ? value.getPrimitive() : value.toPrimitive());
}

QBrush BrushObject::convertToQBrush(const Primitive& value) {
    return QBrush(ColorObject::convertToQColor(value), Qt::SolidPattern);
}

Reference::Local<IJEXObject> BrushObject::fromQBrush(ActorContext& context, const QBrush& brush) {
    return make(context, spec(), BrushValue{brush, styleFromQBrush(brush)});
}

} // namespace jex::objects::ui
