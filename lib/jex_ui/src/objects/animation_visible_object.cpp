// The animated visibility: its declaration, the set-up of each effect's parameters, the start
// and finish steps that make the target visible or invisible, and the class methods "show"
// and "hide" with their temporary animations.

#include <jex_ui/objects/animation_visible_object.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/form_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/property.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::ui {

namespace {

bool isDisplayObject(const Reference::Local<IJEXObject>& object) {
    return object && object->cls().inheritsFrom(DisplayObject::spec());
}

Property::Accessor accessorOf(const Reference::Local<IJEXObject>& target, const char16_t* name) {
    return target->property(symbol_t(string_t(name)), -1);
}

std::int64_t integerOf(const Reference::Local<IJEXObject>& target, const char16_t* name) {
    const Property::Accessor accessor = accessorOf(target, name);
    JEX_ASSERT_X(bool(accessor), "the set-up finds the properties it reads");
    return accessor.get().toInteger();
}

} // namespace

AnimationVisibleObject::AnimationVisibleObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : AnimationObject(context, cls, subType) {}

AnimationVisibleObject::~AnimationVisibleObject() = default;

const ClassSpec& AnimationVisibleObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const char16_t* const names[] = {u"EFFECTTYPE_FADE",          u"EFFECTTYPE_SLIDE_UPSIDE",   u"EFFECTTYPE_SLIDE_LEFTSIDE",
                                     u"EFFECTTYPE_SLIDE_DOWNSIDE", u"EFFECTTYPE_SLIDE_RIGHTSIDE", u"EFFECTTYPE_ZOOM",
                                     u"EFFECTTYPE_WIPE_UPSIDE",   u"EFFECTTYPE_WIPE_LEFTSIDE",  u"EFFECTTYPE_WIPE_DOWNSIDE",
                                     u"EFFECTTYPE_WIPE_RIGHTSIDE"};
    static const ClassSpec spec = [&names] {
        std::vector<ConstantSpec> effects;
        for (std::int64_t i = 0; i < 10; ++i)
            effects.emplace_back(ApiInfo(1), symbol_t(string_t(names[i])), Primitive::Integer(i));
        const auto showOrHide = [](const char16_t (&name)[5]) {
            return declareMethod(
                ApiInfo(1), name, MethodModifier::NoEffectInDesignMode,
                {signature(u"void (_ref target[, int type[, _ref option[, num duration[, int easing[, num interval[, "
                           u"bool frameSkip]]]]]])"),
                 signature(u"void (_ref target[, int type[, num duration[, int easing[, num interval[, bool "
                           u"frameSkip]]]]])")});
        };
        return ClassSpec(
            ApiInfo(1), className(u"JEX::Common::UI::AnimationVisible"), className(u"JEX::Common::UI::Animation"), {},
            ClassFeature::Cloneable, {EnumSpec(ApiInfo(1), sym(u"EffectType"), EnumType::Enum, std::move(effects))}, {},
            {showOrHide(u"show"), showOrHide(u"hide")},
            {
                declareProperty(ApiInfo(1), u"target", RW, u"Object ?",
                                Validator::InstanceOf(className(u"JEX::Common::UI::DisplayObject"))),
                declareProperty(ApiInfo(1), u"effect", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(9)),
                                u"enum:EffectType"),
                declareProperty(ApiInfo(1), u"option", RW, u"_any"),
                declareProperty(ApiInfo(1), u"direction", PropertyModifier::Readable, u"int"),
            },
            {declareMethod(ApiInfo(1), u"toggle", MethodModifier::NoEffectInDesignMode, {signature(u"void ()")})}, {},
            symbol_t(), {});
    }();
    return spec;
}

std::unique_ptr<Class> AnimationVisibleObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<AnimationVisibleObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> AnimationVisibleObject& { return *static_cast<AnimationVisibleObject*>(o); };
    cls->registerStaticMethod(sym(u"show"), 1, [](ActorContext& c, std::vector<Variant>&& args) {
        return showOrHide(c, std::move(args), AnimationMode::Show);
    });
    cls->registerStaticMethod(sym(u"hide"), 1, [](ActorContext& c, std::vector<Variant>&& args) {
        return showOrHide(c, std::move(args), AnimationMode::Hide);
    });
    cls->registerMemberProperty(
        sym(u"target"), 1,
        [of](IJEXObject* o) {
            const Reference::Local<IJEXObject> target = of(o).mTarget.toLocal();
            return target ? Variant(target) : Variant(Primitive::Null());
        },
        [of](IJEXObject* o, Variant&& v) {
            JEX_ASSERT_X(v.isReference(), "v.isReference()");
            of(o).setTarget(v.toReference(o->context(), TypeInfo()));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"effect"), 1, [of](IJEXObject* o) { return integer(std::int64_t(of(o).mEffectType)); },
        [of](IJEXObject* o, Variant&& v) { of(o).mEffectType = EffectType(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"option"), 1, [of](IJEXObject* o) { return of(o).mOption.to_variant(); },
        [of](IJEXObject* o, Variant&& v) { of(o).mOption = StrongVariant(o->handleId(), std::move(v)); },
        TypeInfo::Unspecified(), N);
    // Read only here: the runs always go from the "from" values to the "to" values.
    cls->registerMemberProperty(
        sym(u"direction"), 1, [of](IJEXObject* o) { return integer(std::int64_t(of(o).direction())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"toggle"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) {
            AnimationVisibleObject& a = of(o);
            const Reference::Local<IJEXObject> target = a.realTarget();
            if (!isDisplayObject(target))
                throw exceptions::SYS::MethodAccess_InvalidArgs();
            a.run(accessorOf(target, u"visible").get().toBoolean() ? AnimationMode::Hide : AnimationMode::Show);
            return Variant();
        },
        N);
    return cls;
}

Reference::Local<IJEXObject> AnimationVisibleObject::realTarget() const {
    if (Reference::Local<IJEXObject> target = mTarget.toLocal())
        return target;
    return getParent();
}

void AnimationVisibleObject::setTarget(const Reference::Local<IJEXObject>& target) {
    mTarget = target ? Reference::Weak<IJEXObject>(target) : Reference::Weak<IJEXObject>();
}

void AnimationVisibleObject::run(AnimationMode mode) {
    const Reference::Local<IJEXObject> target = realTarget();
    if (!isDisplayObject(target))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (isAnimating())
        return;
    const bool visible = accessorOf(target, u"visible").get().toBoolean();
    if (visible == (mode == AnimationMode::Show))
        return;
    mMode = mode;
    setUp();
    start();
}

void AnimationVisibleObject::appendParameter(const char16_t* property, Variant&& value, Variant&& minimum) {
    const Reference::Local<IJEXObject> target = realTarget();
    JEX_ASSERT_X(target && target->property(symbol_t(string_t(property)), -1), "target && target->property(symProperty)");
    const Reference::Local<IJEXObject> made = Class::getClassFromSpec(context(), AnimationParameterObject::spec())
                                                  .instantiation({}, symbol_t(), symbol_t(), false);
    auto* parameter = static_cast<AnimationParameterObject*>(made.get());
    parameter->setTarget(target);
    parameter->setTargetProperty(string_t(property));
    parameter->setParameterFromOrTo(std::move(value), mMode == AnimationMode::Show);
    parameter->setParameterMinimum(std::move(minimum));
    parameter->setParameterMaximum(Variant());
    parameter->setAutoDelete(true);
    appendChild(made, symbol_t(), Handle::Id());
}

void AnimationVisibleObject::setUp() {
    const Reference::Local<IJEXObject> target = realTarget();
    JEX_ASSERT_X(bool(target), "target");
    switch (mEffectType) {
    case EffectType::EFFECTTYPE_FADE: appendParameter(u"opacity", Variant(Primitive::Number(0.0))); break;
    case EffectType::EFFECTTYPE_SLIDE_UPSIDE: {
        const std::int64_t height = integerOf(target, u"height");
        appendParameter(u"Y", integer(integerOf(target, u"y") - height));
        appendParameter(u"clipTop", integer(integerOf(target, u"clipTop") + height));
        break;
    }
    case EffectType::EFFECTTYPE_SLIDE_LEFTSIDE: {
        const std::int64_t width = integerOf(target, u"width");
        appendParameter(u"X", integer(integerOf(target, u"x") - width));
        appendParameter(u"clipLeft", integer(integerOf(target, u"clipLeft") + width));
        break;
    }
    case EffectType::EFFECTTYPE_SLIDE_DOWNSIDE:
        appendParameter(u"Y", integer(integerOf(target, u"y") + integerOf(target, u"height")));
        appendParameter(u"height", integer(0));
        break;
    case EffectType::EFFECTTYPE_SLIDE_RIGHTSIDE:
        appendParameter(u"X", integer(integerOf(target, u"x") + integerOf(target, u"width")));
        appendParameter(u"width", integer(0));
        break;
    case EffectType::EFFECTTYPE_ZOOM: {
        Variant x, y;
        if (const auto* array = dynamic_cast<const core::ArrayObject*>(mOption.to_variant().object())) {
            if (array->hasArrayElement(0))
                x = array->getArrayElement(0);
            if (array->hasArrayElement(1))
                y = array->getArrayElement(1);
        }
        const auto numeric = [](const Variant& v) { return v.isInteger() || (v.isPrimitive() && v.getPrimitive().isNumber()); };
        if (!numeric(x))
            x = integer(integerOf(target, u"x") + integerOf(target, u"width") / 2);
        if (!numeric(y))
            y = integer(integerOf(target, u"y") + integerOf(target, u"height") / 2);
        appendParameter(u"X", std::move(x));
        appendParameter(u"Y", std::move(y));
        appendParameter(u"width", integer(0), integer(0));
        appendParameter(u"height", integer(0), integer(0));
        if (target->cls().inheritsFrom(FormObject::spec())) {
            for (const char16_t* scale : {u"horizontalScale", u"verticalScale", u"fontScale"})
                appendParameter(scale, Variant(Primitive::Number(0.0)), Variant(Primitive::Number(0.001)));
        }
        break;
    }
    case EffectType::EFFECTTYPE_WIPE_UPSIDE: appendParameter(u"height", integer(0)); break;
    case EffectType::EFFECTTYPE_WIPE_LEFTSIDE: appendParameter(u"width", integer(0)); break;
    case EffectType::EFFECTTYPE_WIPE_DOWNSIDE:
        appendParameter(u"clipTop", integer(integerOf(target, u"clipTop") + integerOf(target, u"height")));
        break;
    case EffectType::EFFECTTYPE_WIPE_RIGHTSIDE:
        appendParameter(u"clipLeft", integer(integerOf(target, u"clipLeft") + integerOf(target, u"width")));
        break;
    default: JEX_ASSERT_X(false, "!\"unknown effectType\"");
    }
}

// A run started through the inherited "start" may find nothing to show or hide: the step is
// skipped and the run goes on.
void AnimationVisibleObject::setVisible(bool visible) {
    const Reference::Local<IJEXObject> target = realTarget();
    if (!target)
        return;
    if (const Property::Accessor accessor = accessorOf(target, u"visible"))
        accessor.set(Variant(Primitive::Boolean(visible)), false);
}

void AnimationVisibleObject::eventStart() {
    AnimationObject::eventStart();
    if (mMode == AnimationMode::Show) {
        setTo();
        applyFrom();
        setVisible(true);
    } else {
        setFrom();
    }
}

void AnimationVisibleObject::eventFinish() {
    if (mMode == AnimationMode::Hide) {
        setVisible(false);
        applyFrom();
    }
    AnimationObject::eventFinish();
    if (mAutoDelete)
        unlinkFromParent();
}

Variant AnimationVisibleObject::showOrHide(ActorContext& context, std::vector<Variant>&& args, AnimationMode mode) {
    JEX_ASSERT_X(!args.empty(), "args.size() > 0");
    if (!args[0].isReference())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const Reference::Local<IJEXObject> target = args[0].toReference(context, TypeInfo());
    if (!isDisplayObject(target))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    bool attached = false;
    target->enumChildren(
        [&attached](LocalReference&& child) {
            if (const auto* visible = dynamic_cast<AnimationVisibleObject*>(child.get()); visible && visible->mAutoDelete)
                attached = true;
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    if (attached || accessorOf(target, u"visible").get().toBoolean() == (mode == AnimationMode::Show))
        return Variant();
    const std::size_t s = args.size() > 2 && args[2].isReference() ? 1 : 0;
    const auto present = [&args](std::size_t index) { return args.size() > index; };
    const std::int64_t type = present(1) ? args[1].toPrimitive().toInteger() : 0;
    if (type < 0 || type > 9)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const double duration = present(2 + s) ? args[2 + s].toNumber() : cDefaultDuration;
    if (!(duration > 0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const std::int64_t easing = present(3 + s) ? args[3 + s].toPrimitive().toInteger() : 0;
    if (easing < 0 || easing > 6)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const double interval = present(4 + s) ? args[4 + s].toNumber() : cDefaultInterval;
    if (!(interval > 0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const bool frameSkip = present(5 + s) ? args[5 + s].toBoolean() : true;

    const Reference::Local<IJEXObject> made =
        Class::getClassFromSpec(context, spec()).instantiation({}, symbol_t(), symbol_t(), false);
    auto* animation = static_cast<AnimationVisibleObject*>(made.get());
    animation->setTarget(target);
    animation->mEffectType = EffectType(type);
    animation->mOption = StrongVariant(animation->handleId(), s ? Variant(args[2]) : Variant());
    animation->setDuration(duration);
    animation->setEasingType(EasingType(easing));
    animation->setInterval(interval);
    animation->setFrameSkip(frameSkip);
    animation->mAutoDelete = true;
    animation->run(mode);
    target->appendChild(made, symbol_t(), Handle::Id());
    return Variant();
}

void AnimationVisibleObject::onCloning(IJEXObject& target) const {
    AnimationObject::onCloning(target);
    auto* clone = dynamic_cast<AnimationVisibleObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an AnimationVisible is an AnimationVisible");
    clone->setTarget(mTarget.toLocal());
    clone->mEffectType = mEffectType;
    clone->mOption = StrongVariant(clone->handleId(), mOption.to_variant());
    clone->mAutoDelete = mAutoDelete;
    clone->mMode = mMode;
}

} // namespace jex::objects::ui
