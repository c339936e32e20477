// The animation parameter: its declaration, the effective target, the interpolation of its
// values at a frame's position and the write into the target's property or method.

#include <jex_ui/objects/animation_parameter_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/animation_object.h>
#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/display_object.h>

#include "base/ui_declaration.h"

#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/sys_errors.h>

#include <QTextStream>

#include <cmath>
#include <optional>
#include <utility>

namespace jex::objects::ui {

namespace constants::Animation {

namespace {
constexpr std::pair<std::int64_t, QEasingCurve::Type> kCurves[] = {
    {0, QEasingCurve::Linear},  {1, QEasingCurve::InOutSine}, {2, QEasingCurve::InQuad},   {3, QEasingCurve::OutQuad},
    {4, QEasingCurve::OutElastic}, {5, QEasingCurve::OutBack}, {6, QEasingCurve::OutBounce},
};
} // namespace

QEasingCurve easingCurveOf(EasingType type) {
    for (const auto& [number, curve] : kCurves)
        if (number == std::int64_t(type))
            return QEasingCurve(curve);
    return QEasingCurve(QEasingCurve::Linear);
}

EasingType easingTypeOf(const QEasingCurve& curve) {
    for (const auto& [number, qt] : kCurves)
        if (qt == curve.type())
            return EasingType(number);
    return EasingType::EASINGTYPE_LINEAR;
}

std::vector<ConstantSpec> easingTypeConstants(bool withInherit) {
    std::vector<ConstantSpec> list;
    if (withInherit)
        list.emplace_back(ApiInfo(1), sym(u"EASINGTYPE_INHERIT"), Primitive::Integer(-1));
    const char16_t* const names[] = {u"EASINGTYPE_LINEAR",  u"EASINGTYPE_SWING", u"EASINGTYPE_IN",
                                     u"EASINGTYPE_OUT",     u"EASINGTYPE_ELASTIC", u"EASINGTYPE_BACK",
                                     u"EASINGTYPE_BOUNCE"};
    for (std::int64_t i = 0; i < 7; ++i)
        list.emplace_back(ApiInfo(1), symbol_t(string_t(names[i])), Primitive::Integer(i));
    return list;
}

} // namespace constants::Animation

namespace {

using constants::Animation::EasingType;

bool isNumeric(const Variant& v) {
    if (!v.isPrimitive())
        return false;
    const Primitive& p = v.getPrimitive();
    return p.isInteger() || p.isNumber() || p.isFixed();
}

Variant clip(const Variant& v, const Variant& lo, const Variant& hi) {
    if (!isNumeric(v))
        return v;
    if (isNumeric(lo) && lo.toNumber() > v.toNumber())
        return lo;
    if (isNumeric(hi) && hi.toNumber() < v.toNumber())
        return hi;
    return v;
}

Variant variantOf(const StrongVariant& value) {
    return value.to_variant();
}

// Whether the property shows a colour, itself (a text's colour) or through a brush (a
// background): its values run as colours, from whatever a direct assignment takes, and its
// setter takes a Color.
bool isColourProperty(const Property::Accessor& accessor) {
    const TypeInfo& type = accessor.spec().type();
    return type.classification() == TypeInfo::Classification::Reference && !type.isArray() &&
           (type.referenceType() == BrushObject::spec().name() || type.referenceType() == ColorObject::spec().name());
}

// The value as a Color: a Color, a Brush's colour, an ARGB number or a colour name; nothing
// for any other value.
std::optional<Variant> asColour(ActorContext& context, const Variant& value) {
    if (const IJEXObject* object = value.object();
        object && !dynamic_cast<const ColorObject*>(object) && !dynamic_cast<const BrushObject*>(object))
        return std::nullopt;
    try {
        return Variant(ColorObject::fromQColor(context, ColorObject::convertToQColor(value)));
    } catch (const jex_exception& e) {
        if (!exceptions::UI::Color::is_General_InvalidColorName(e))
            throw;
        return std::nullopt;
    }
}

// The value fitted to what the property takes; nothing for a value it does not take. A void
// bound stays void.
std::optional<Variant> coerced(ActorContext& context, const Property::Accessor& accessor, Variant&& value,
                               bool keepVoid) {
    if (keepVoid && value.isVoid())
        return Variant();
    if (isColourProperty(accessor))
        return asColour(context, value);
    try {
        return accessor.estimate(std::move(value));
    } catch (const jex_exception& e) {
        if (!exceptions::SYS::is_Type_InvalidCast(e))
            throw;
        return std::nullopt;
    }
}

} // namespace

AnimationParameterObject::AnimationParameterObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

AnimationParameterObject::~AnimationParameterObject() = default;

const ClassSpec& AnimationParameterObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::AnimationParameter"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable, {EnumSpec(ApiInfo(1), sym(u"EasingType"), EnumType::Enum, constants::Animation::easingTypeConstants(true))}, {},
        {},
        {
            declareProperty(ApiInfo(1), u"target", RW, u"Object ?"),
            declareProperty(ApiInfo(1), u"propertyName", RW, u"str"),
            declareProperty(ApiInfo(1), u"methodName", RW, u"str"),
            declareProperty(ApiInfo(1), u"from", RW, u"_any"),
            declareProperty(ApiInfo(1), u"to", RW, u"_any"),
            declareProperty(ApiInfo(1), u"minimum", RW, u"_any"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"_any"),
            declareProperty(ApiInfo(1), u"easing", RW, u"int", Validator::Range(std::int64_t(-1), std::int64_t(6)),
                            u"enum:EasingType"),
            declareProperty(ApiInfo(1), u"time", R, u"num"),
            declareProperty(ApiInfo(1), u"position", R, u"num"),
        },
        {declareMethod(ApiInfo(1), u"setOffset", MethodModifier::None, {signature(u"void ([_any offset])")})}, {},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> AnimationParameterObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<AnimationParameterObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> AnimationParameterObject& { return *static_cast<AnimationParameterObject*>(o); };
    cls->registerMemberProperty(
        sym(u"target"), 1,
        [of](IJEXObject* o) {
            const Reference::Local<IJEXObject> target = of(o).mTarget.toLocal();
            return target ? Variant(target) : Variant(Primitive::Null());
        },
        [of](IJEXObject* o, Variant&& v) {
            of(o).setTarget(v.isReference() ? v.toReference(o->context(), TypeInfo()) : Reference::Local<IJEXObject>());
        },
        TypeInfo::Unspecified(), N);
    const auto name = [&](const char16_t* property, string_t AnimationParameterObject::*field) {
        cls->registerMemberProperty(
            symbol_t(string_t(property)), 1, [of, field](IJEXObject* o) { return Variant(Primitive::String(of(o).*field)); },
            [of, field](IJEXObject* o, Variant&& v) { of(o).*field = v.toString(); }, TypeInfo::String(false), N);
    };
    name(u"propertyName", &AnimationParameterObject::mTargetProperty);
    name(u"methodName", &AnimationParameterObject::mTargetMethod);
    const auto value = [&](const char16_t* property, StrongVariant AnimationParameterObject::*field) {
        cls->registerMemberProperty(
            symbol_t(string_t(property)), 1, [of, field](IJEXObject* o) { return variantOf(of(o).*field); },
            [of, field](IJEXObject* o, Variant&& v) { of(o).*field = StrongVariant(o->handleId(), std::move(v)); },
            TypeInfo::Unspecified(), N);
    };
    value(u"from", &AnimationParameterObject::mFrom);
    value(u"to", &AnimationParameterObject::mTo);
    value(u"minimum", &AnimationParameterObject::mMinimum);
    value(u"maximum", &AnimationParameterObject::mMaximum);
    cls->registerMemberProperty(
        sym(u"easing"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(std::int64_t(of(o).mEasingType))); },
        [of](IJEXObject* o, Variant&& v) { of(o).setEasingType(EasingType(v.toInteger())); }, TypeInfo::Integer(false),
        N);
    cls->registerMemberProperty(
        sym(u"time"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mTime)); }, {},
        TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"position"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mPosition)); }, {},
        TypeInfo::Number(false), N);
    cls->registerMemberMethod(
        sym(u"setOffset"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetOffset(std::move(args)); }, N);
    return cls;
}

void AnimationParameterObject::setTarget(const Reference::Local<IJEXObject>& target) {
    mTarget = target ? Reference::Weak<IJEXObject>(target) : Reference::Weak<IJEXObject>();
}

void AnimationParameterObject::setParameterFromOrTo(Variant&& value, bool from) {
    (from ? mFrom : mTo) = StrongVariant(handleId(), std::move(value));
}

void AnimationParameterObject::setParameterMinimum(Variant&& value) {
    mMinimum = StrongVariant(handleId(), std::move(value));
}

void AnimationParameterObject::setParameterMaximum(Variant&& value) {
    mMaximum = StrongVariant(handleId(), std::move(value));
}

void AnimationParameterObject::setEasingType(EasingType type) {
    mEasingType = type;
    mEasingCurve = constants::Animation::easingCurveOf(type);
}

Reference::Local<IJEXObject> AnimationParameterObject::effectiveTarget() const {
    if (Reference::Local<IJEXObject> target = mTarget.toLocal())
        return target;
    const Reference::Local<IJEXObject> parent = getParent();
    if (parent && parent->cls().inheritsFrom(AnimationObject::spec()))
        return parent->getParent();
    return Reference::Local<IJEXObject>();
}

Property::Accessor AnimationParameterObject::targetProperty(const Reference::Local<IJEXObject>& target) const {
    if (!target)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    Property::Accessor accessor = target->property(symbol_t(mTargetProperty), -1);
    if (!accessor)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return accessor;
}

Variant AnimationParameterObject::interpolate(const Variant& a, const Variant& b, double p, const Variant& lo,
                                              const Variant& hi) const {
    if (p == 0.0)
        return clip(a, lo, hi);
    if (p == 1.0)
        return clip(b, lo, hi);
    if (a.equalsStrict(b))
        return clip(a, lo, hi);
    if (a.isInteger() && b.isInteger()) {
        const std::int64_t from = a.toInteger();
        const double value = double(from) + double(b.toInteger() - from) * p;
        return clip(Variant(Primitive::Integer(std::int64_t(std::round(value)))), lo, hi);
    }
    if (a.isPrimitive() && b.isPrimitive() && (isNumeric(a) || isNumeric(b))) {
        const Primitive& pa = a.getPrimitive();
        const Primitive& pb = b.getPrimitive();
        return clip(Variant((pb - pa) * Primitive::Number(p) + pa), lo, hi);
    }
    const auto* ca = dynamic_cast<const ColorObject*>(a.object());
    const auto* cb = dynamic_cast<const ColorObject*>(b.object());
    if (ca && cb) {
        qreal h1, s1, v1, a1, h2, s2, v2, a2;
        ca->getQColor().toHsv().getHsvF(&h1, &s1, &v1, &a1);
        cb->getQColor().toHsv().getHsvF(&h2, &s2, &v2, &a2);
        double hue;
        if (h1 == h2) {
            hue = h1;
        } else if (h1 >= 0 && h2 < 0) {
            hue = h1;
        } else if (h1 < 0 && h2 >= 0) {
            hue = h2;
        } else {
            if (h2 - h1 > 0.5)
                h1 += 1;
            else if (h1 - h2 > 0.5)
                h2 += 1;
            hue = h1 + (h2 - h1) * p;
            if (hue < 0)
                hue += 1;
            if (hue >= 1)
                hue -= 1;
        }
        const auto mix = [p](double x, double y) { return x + (y - x) * p; };
        return Variant(ColorObject::fromQColor(const_cast<ActorContext&>(context()),
                                               QColor::fromHsvF(hue, mix(s1, s2), mix(v1, v2), mix(a1, a2))));
    }
    return p < 0.5 ? a : b;
}

void AnimationParameterObject::apply(double position, double time, bool inRun) {
    mTime = time;
    if (mEasingType != EasingType::EASINGTYPE_INHERIT)
        position = mEasingCurve.valueForProgress(time);
    mPosition = position;
    const Reference::Local<IJEXObject> target = effectiveTarget();
    if (!target)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (!mTargetProperty.empty()) {
        const Property::Accessor accessor = targetProperty(target);
        ActorContext& own = const_cast<ActorContext&>(context());
        const std::optional<Variant> from = coerced(own, accessor, variantOf(mFrom), false);
        const std::optional<Variant> to = coerced(own, accessor, variantOf(mTo), false);
        const std::optional<Variant> lo = coerced(own, accessor, variantOf(mMinimum), true);
        const std::optional<Variant> hi = coerced(own, accessor, variantOf(mMaximum), true);
        bool valid = false;
        Variant fitted;
        if (from && to && lo && hi) {
            const Variant value = interpolate(*from, *to, position, *lo, *hi);
            // A colour is what a colour's setter takes; anything else is fitted again.
            const std::optional<Variant> written = isColourProperty(accessor) ? std::optional<Variant>(value)
                                                                             : coerced(own, accessor, Variant(value), false);
            if (written) {
                fitted = *written;
                valid = accessor.validate(fitted);
            }
        }
        Log::d(LogType::ClsLib, [&](QTextStream& s) {
            s << "AnimationParameter::apply from=" << variantOf(mFrom).toHRString() << ", to="
              << variantOf(mTo).toHRString() << ", pos=" << position << ", property=" << mTargetProperty
              << ", value=" << fitted.toHRString() << ", valid=" << (valid ? 1 : 0);
        });
        if (valid) {
            const DisplayObject::FrameWrites frame(inRun ? dynamic_cast<DisplayObject*>(target.get()) : nullptr);
            accessor.set(std::move(fitted), false);
        }
        return;
    }
    if (!mTargetMethod.empty()) {
        // A script function of the target is a callable child of it.
        const Method::Accessor method = context().engine().findInvocable(target, symbol_t(mTargetMethod), -1).first;
        if (!method)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        std::vector<Variant> args;
        const Variant from = variantOf(mFrom), to = variantOf(mTo), lo = variantOf(mMinimum), hi = variantOf(mMaximum);
        const auto* fromArray = dynamic_cast<const core::ArrayObject*>(from.object());
        const auto* toArray = dynamic_cast<const core::ArrayObject*>(to.object());
        if (fromArray && toArray) {
            const auto* loArray = dynamic_cast<const core::ArrayObject*>(lo.object());
            const auto* hiArray = dynamic_cast<const core::ArrayObject*>(hi.object());
            for (std::int64_t i = 0; fromArray->hasArrayElement(i) && toArray->hasArrayElement(i); ++i) {
                const Variant loI = loArray && loArray->hasArrayElement(i) ? loArray->getArrayElement(i) : Variant();
                const Variant hiI = hiArray && hiArray->hasArrayElement(i) ? hiArray->getArrayElement(i) : Variant();
                args.push_back(interpolate(fromArray->getArrayElement(i), toArray->getArrayElement(i), position, loI, hiI));
            }
        } else {
            args.push_back(interpolate(from, to, position, lo, hi));
        }
        Log::d(LogType::ClsLib, [&](QTextStream& s) {
            s << "AnimationParameter::apply from=" << from.toHRString() << ", to=" << to.toHRString()
              << ", pos=" << position << ", method=" << mTargetMethod << ", args=";
            for (const Variant& arg : args)
                s << arg.toHRString() << ",";
        });
        method.invoke(std::move(args), false);
        return;
    }
    throw exceptions::SYS::MethodAccess_InvalidArgs();
}

void AnimationParameterObject::endRun() {
    if (auto* display = dynamic_cast<DisplayObject*>(effectiveTarget().get()))
        display->endFrameChanges();
}

void AnimationParameterObject::setFrom() {
    const Reference::Local<IJEXObject> target = effectiveTarget();
    if (!target)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (!mTargetProperty.empty())
        mFrom = StrongVariant(handleId(), targetProperty(target).get());
}

void AnimationParameterObject::setTo() {
    const Reference::Local<IJEXObject> target = effectiveTarget();
    if (!target)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (!mTargetProperty.empty())
        mTo = StrongVariant(handleId(), targetProperty(target).get());
}

Variant AnimationParameterObject::fncSetOffset(std::vector<Variant>&& args) {
    setFrom();
    if (!args.empty())
        mTo = StrongVariant(handleId(), Variant(variantOf(mFrom).toPrimitive() + args[0].toPrimitive()));
    return Variant();
}

void AnimationParameterObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<AnimationParameterObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an AnimationParameter is an AnimationParameter");
    clone->setTarget(mTarget.toLocal());
    clone->mTargetProperty = mTargetProperty;
    clone->mTargetMethod = mTargetMethod;
    clone->mFrom = StrongVariant(clone->handleId(), variantOf(mFrom));
    clone->mTo = StrongVariant(clone->handleId(), variantOf(mTo));
    clone->mMinimum = StrongVariant(clone->handleId(), variantOf(mMinimum));
    clone->mMaximum = StrongVariant(clone->handleId(), variantOf(mMaximum));
    clone->setEasingType(mEasingType);
    clone->mTime = mTime;
    clone->mAutoDelete = mAutoDelete;
    clone->mPosition = mEasingType == EasingType::EASINGTYPE_INHERIT ? mPosition : clone->mEasingCurve.valueForProgress(mTime);
}

} // namespace jex::objects::ui
