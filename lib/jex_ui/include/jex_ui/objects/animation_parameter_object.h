#pragma once

// The script class "JEX::Common::UI::AnimationParameter": one animated quantity of an
// Animation. At each frame it interpolates between its from and to values (numbers and
// integers linearly, colours through HSV, anything else switching half way) and writes the
// result into a property of its target, or passes it to a method of its target. Without a
// target set it drives the parent of its animation.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/strong_variant.h>

#include <QEasingCurve>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

namespace constants::Animation {
enum class EasingType : std::int64_t {
    EASINGTYPE_INHERIT = -1,
    EASINGTYPE_LINEAR = 0,
    EASINGTYPE_SWING = 1,
    EASINGTYPE_IN = 2,
    EASINGTYPE_OUT = 3,
    EASINGTYPE_ELASTIC = 4,
    EASINGTYPE_BACK = 5,
    EASINGTYPE_BOUNCE = 6,
};
enum class DirectionType : std::int64_t { DIRECTION_FORWARD = 0, DIRECTION_BACKWARD = 1, DIRECTION_ALTERNATE = 2 };
// The Qt curve of an easing type; INHERIT and unknown values are linear.
QEasingCurve easingCurveOf(EasingType type);
EasingType easingTypeOf(const QEasingCurve& curve);
// The constants of the script enum "EasingType", with EASINGTYPE_INHERIT or without.
std::vector<ConstantSpec> easingTypeConstants(bool withInherit);
} // namespace constants::Animation

class AnimationParameterObject : public core::Object {
public:
    AnimationParameterObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~AnimationParameterObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    void setTarget(const Reference::Local<IJEXObject>& target);
    void setTargetProperty(const string_t& name) { mTargetProperty = name; }
    void setParameterFromOrTo(Variant&& value, bool from);
    void setParameterMinimum(Variant&& value);
    void setParameterMaximum(Variant&& value);
    bool autoDelete() const { return mAutoDelete; }
    void setAutoDelete(bool autoDelete) { mAutoDelete = autoDelete; }
    void setEasingType(constants::Animation::EasingType type);

    // One frame at the animation's position and time; inRun while the animation runs, whose
    // frames the target may then show more cheaply until endRun.
    void apply(double position, double time, bool inRun);
    void endRun();
    // Takes the target property's current value as the from or the to value.
    void setFrom();
    void setTo();

protected:
    void onCloning(IJEXObject& target) const override;

private:
    Reference::Local<IJEXObject> effectiveTarget() const;
    Property::Accessor targetProperty(const Reference::Local<IJEXObject>& target) const;
    Variant interpolate(const Variant& a, const Variant& b, double p, const Variant& lo, const Variant& hi) const;
    Variant fncSetOffset(std::vector<Variant>&& args);

    Reference::Weak<IJEXObject> mTarget;
    string_t mTargetProperty;
    string_t mTargetMethod;
    StrongVariant mFrom;
    StrongVariant mTo;
    StrongVariant mMinimum;
    StrongVariant mMaximum;
    constants::Animation::EasingType mEasingType = constants::Animation::EasingType::EASINGTYPE_INHERIT;
    QEasingCurve mEasingCurve;
    double mTime = 0.0;
    double mPosition = 0.0;
    bool mAutoDelete = false;

    JEX_CORE_CLASS_GLUE(AnimationParameterObject)
};

} // namespace jex::objects::ui
