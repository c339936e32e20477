// The animation: its declaration, starting, the frames of its timer, aborting and resetting,
// and the hand-over of each frame's position to the parameters.

#include <jex_ui/objects/animation_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace jex::objects::ui {

namespace {

constexpr PropertyModifier R = PropertyModifier::Readable;

} // namespace

AnimationObject::AnimationObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

AnimationObject::~AnimationObject() {
    delete mTimer.data();
}

std::vector<PropertySpec> AnimationObject::propertySpecs() {
    return {
        declareProperty(ApiInfo(1), u"duration", RW, u"num", Validator::Greater(0.0)),
        declareProperty(ApiInfo(1), u"easing", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(6)),
                        u"enum:EasingType"),
        declareProperty(ApiInfo(1), u"interval", RW, u"num", Validator::Greater(0.0)),
        declareProperty(ApiInfo(1), u"direction", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)),
                        u"enum:DirectionType"),
        declareProperty(ApiInfo(1), u"frameSkip", RW, u"bool"),
        declareProperty(ApiInfo(1), u"time", R, u"num"),
        declareProperty(ApiInfo(1), u"position", R, u"num"),
        declareProperty(ApiInfo(1), u"isAnimating", R, u"bool"),
        declareProperty(ApiInfo(1), u"animatingDirection", R, u"int"),
    };
}

const ClassSpec& AnimationObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Animation"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"EasingType"), EnumType::Enum, constants::Animation::easingTypeConstants(false)),
            EnumSpec(ApiInfo(1), sym(u"DirectionType"), EnumType::Enum,
                     {ConstantSpec(ApiInfo(1), sym(u"DIRECTION_FORWARD"), Primitive::Integer(0)),
                      ConstantSpec(ApiInfo(1), sym(u"DIRECTION_BACKWARD"), Primitive::Integer(1)),
                      ConstantSpec(ApiInfo(1), sym(u"DIRECTION_ALTERNATE"), Primitive::Integer(2))}),
        },
        {}, {}, propertySpecs(),
        {
            declareMethod(ApiInfo(1), u"reset", MethodModifier::None, {signature(u"void ()")}),
            declareMethod(ApiInfo(1), u"start", MethodModifier::NoEffectInDesignMode, {signature(u"void ()")}),
            declareMethod(ApiInfo(1), u"abort", MethodModifier::None, {signature(u"void ([bool finishFlag])")}),
        },
        {
            EventSpec(ApiInfo(1), sym(u"Proceed"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Start"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Finish"), EventModel::Send),
        },
        sym(u"position"), {});
    return spec;
}

std::unique_ptr<Class> AnimationObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<AnimationObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> AnimationObject& { return *static_cast<AnimationObject*>(o); };
    const auto number = [](double v) { return Variant(Primitive::Number(v)); };
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    const auto boolean = [](bool v) { return Variant(Primitive::Boolean(v)); };
    cls->registerMemberProperty(
        sym(u"duration"), 1, [of, number](IJEXObject* o) { return number(of(o).mDuration); },
        [of](IJEXObject* o, Variant&& v) { of(o).setDuration(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"easing"), 1,
        [of, integer](IJEXObject* o) { return integer(std::int64_t(constants::Animation::easingTypeOf(of(o).mEasingCurve))); },
        [of](IJEXObject* o, Variant&& v) { of(o).setEasingType(EasingType(v.toInteger())); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"interval"), 1, [of, number](IJEXObject* o) { return number(of(o).mInterval); },
        [of](IJEXObject* o, Variant&& v) { of(o).setInterval(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"direction"), 1, [of, integer](IJEXObject* o) { return integer(std::int64_t(of(o).mDirection)); },
        [of](IJEXObject* o, Variant&& v) { of(o).mDirection = DirectionType(v.toInteger()); }, TypeInfo::Integer(false),
        N);
    cls->registerMemberProperty(
        sym(u"frameSkip"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mFrameSkip); },
        [of](IJEXObject* o, Variant&& v) { of(o).mFrameSkip = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"time"), 1, [of, number](IJEXObject* o) { return number(of(o).mTime); }, {}, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"position"), 1, [of, number](IJEXObject* o) { return number(of(o).currentPosition()); }, {},
        TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"isAnimating"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).isAnimating()); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"animatingDirection"), 1,
        [of, integer](IJEXObject* o) { return integer(std::int64_t(of(o).animatingDirection())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"reset"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) {
            AnimationObject& a = of(o);
            if (a.isAnimating()) {
                a.endFrameChanges();
                ++a.mSerial;
            }
            a.mAnimationInterval = 0;
            a.mTime = 0;
            a.mAnimationDelta = 1.0;
            a._apply(a.mEasingCurve.valueForProgress(0.0), 0.0);
            return Variant();
        },
        N);
    cls->registerMemberMethod(
        sym(u"start"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) {
            of(o)._start();
            return Variant();
        },
        N);
    cls->registerMemberMethod(
        sym(u"abort"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) {
            of(o)._abort(!args.empty() && args[0].toBoolean());
            return Variant();
        },
        N);
    return cls;
}

void AnimationObject::setDuration(double seconds) {
    JEX_ASSERT_X(seconds > 0, "v > 0");
    mDuration = seconds;
}

void AnimationObject::setInterval(double seconds) {
    JEX_ASSERT_X(seconds > 0, "v > 0");
    mInterval = seconds;
}

AnimationObject::DirectionType AnimationObject::animatingDirection() const {
    if (mDirection != DirectionType::DIRECTION_ALTERNATE)
        return mDirection;
    if (isAnimating())
        return mAnimationDelta <= 0 ? DirectionType::DIRECTION_BACKWARD : DirectionType::DIRECTION_FORWARD;
    return mTime >= 0.5 ? DirectionType::DIRECTION_BACKWARD : DirectionType::DIRECTION_FORWARD;
}

std::vector<Reference::Local<AnimationParameterObject>> AnimationObject::parameters() const {
    std::vector<Reference::Local<AnimationParameterObject>> list;
    enumChildren(
        [&list](LocalReference&& child) {
            if (dynamic_cast<AnimationParameterObject*>(child.get()))
                list.emplace_back(child->handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return list;
}

void AnimationObject::_apply(double position, double time) {
    for (const Reference::Local<AnimationParameterObject>& parameter : parameters())
        parameter->apply(position, time, isAnimating());
}

void AnimationObject::endFrameChanges() {
    for (const Reference::Local<AnimationParameterObject>& parameter : parameters())
        parameter->endRun();
}

void AnimationObject::setFrom() {
    for (const Reference::Local<AnimationParameterObject>& parameter : parameters())
        parameter->setFrom();
}

void AnimationObject::setTo() {
    for (const Reference::Local<AnimationParameterObject>& parameter : parameters())
        parameter->setTo();
}

void AnimationObject::sendEvent(const char16_t* name) {
    IJEXObject::sendEvent(LocalReference(self()), symbol_t(string_t(name)), {}, nullptr);
}

void AnimationObject::_endRun() {
    endFrameChanges();
    ++mSerial;
    mAnimationInterval = 0;
    mAnimationDelta = 0;
}

void AnimationObject::_start() {
    if (isAnimating())
        _endRun();
    const bool backward = mDirection == DirectionType::DIRECTION_BACKWARD ||
                          (mDirection == DirectionType::DIRECTION_ALTERNATE && mTime >= 0.5);
    mAnimationInterval = std::int64_t(std::round(std::max(mInterval, cMinimumInterval) * 1000));
    mAnimationDelta = double(mAnimationInterval) / (std::max(mDuration, cMinimumDuration) * 1000);
    mTime = 0;
    if (backward) {
        mTime = 1;
        mAnimationDelta = -mAnimationDelta;
    }
    mElapsed.restart();
    ++mSerial;
    eventStart();
    _apply(currentPosition(), mTime);
    _entryTimer(mSerial);
    sendEvent(u"Proceed");
}

void AnimationObject::_entryTimer(std::int64_t serial) {
    JEX_ASSERT_X(mAnimationInterval > 0, "mAnimationInterval > 0");
    if (!mTimer) {
        mTimer = new QTimer;
        mTimer->setSingleShot(true);
    }
    mTimer->stop();
    QObject::disconnect(mTimer, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(mTimer, &QTimer::timeout, mTimer,
                     [this, serial] { runInContext(context(), [&] { _eventTimer(serial); }); });
    mTimer->start(int(mAnimationInterval));
}

void AnimationObject::_eventTimer(std::int64_t serial) {
    if (serial != mSerial)
        return;
    JEX_ASSERT_X(mAnimationDelta != 0, "mAnimationDelta != 0");
    if (mFrameSkip) {
        mTime = double(mElapsed.elapsed()) / double(mAnimationInterval) * mAnimationDelta + (mAnimationDelta < 0 ? 1 : 0);
    } else {
        mTime += mAnimationDelta;
    }
    bool finished = false;
    if (mAnimationDelta > 0) {
        if (mTime >= 1 - cFinishThreshold) {
            mTime = 1;
            finished = true;
        }
    } else if (mTime <= cFinishThreshold) {
        mTime = 0;
        finished = true;
    }
    if (!finished)
        _entryTimer(serial);
    // A step that fails ends the run; the error is reported as the timer's handler fails.
    try {
        _apply(currentPosition(), mTime);
    } catch (const jex_exception&) {
        if (isAnimating())
            _endRun();
        throw;
    }
    if (finished) {
        mAnimationInterval = 0;
        mAnimationDelta = 0;
        eventFinish();
    } else {
        sendEvent(u"Proceed");
    }
    // One synchronisation after all frames of this timer pass: animations whose shots fall due
    // together move their objects in one pass, not one pass each.
    context().objectManager().regSync();
}

void AnimationObject::_abort(bool finish) {
    if (!isAnimating())
        return;
    if (finish) {
        mTime = mAnimationDelta > 0 ? 1 : 0;
        _apply(currentPosition(), mTime);
        mAnimationInterval = 0;
        mAnimationDelta = 0;
        eventFinish();
        context().objectManager().syncObject(false);
    }
    _endRun();
}

void AnimationObject::eventStart() {
    sendEvent(u"Start");
}

void AnimationObject::eventFinish() {
    endFrameChanges();
    std::vector<Reference::Local<AnimationParameterObject>> removed;
    for (Reference::Local<AnimationParameterObject>& parameter : parameters())
        if (parameter->autoDelete())
            removed.push_back(std::move(parameter));
    sendEvent(u"Finish");
    for (const Reference::Local<AnimationParameterObject>& parameter : removed)
        removeChild(parameter->handleId());
}

void AnimationObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<AnimationObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an Animation is an Animation");
    clone->mDuration = mDuration;
    clone->mEasingCurve = mEasingCurve;
    clone->mInterval = mInterval;
    clone->mDirection = mDirection;
    clone->mFrameSkip = mFrameSkip;
    if (clone->isAnimating())
        clone->_endRun();
    clone->mAnimationInterval = mAnimationInterval;
    clone->mTime = mTime;
    clone->mAnimationDelta = mAnimationDelta;
}

} // namespace jex::objects::ui
