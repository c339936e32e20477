#pragma once

// The script class "JEX::Common::UI::AnimationVisible": an Animation that shows or hides a
// display object with a fade, slide, zoom or wipe. Each run appends one parameter for every
// property the effect changes, between the property's current value and a hidden value.

#include <jex_ui/objects/animation_object.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/strong_variant.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

namespace constants::Animation {
enum class EffectType : std::int64_t {
    EFFECTTYPE_FADE = 0,
    EFFECTTYPE_SLIDE_UPSIDE = 1,
    EFFECTTYPE_SLIDE_LEFTSIDE = 2,
    EFFECTTYPE_SLIDE_DOWNSIDE = 3,
    EFFECTTYPE_SLIDE_RIGHTSIDE = 4,
    EFFECTTYPE_ZOOM = 5,
    EFFECTTYPE_WIPE_UPSIDE = 6,
    EFFECTTYPE_WIPE_LEFTSIDE = 7,
    EFFECTTYPE_WIPE_DOWNSIDE = 8,
    EFFECTTYPE_WIPE_RIGHTSIDE = 9,
};
} // namespace constants::Animation

class AnimationVisibleObject : public AnimationObject {
public:
    enum class AnimationMode { Show = 0, Hide = 1 };

    AnimationVisibleObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~AnimationVisibleObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void onCloning(IJEXObject& target) const override;
    void eventStart() override;
    void eventFinish() override;

private:
    using EffectType = constants::Animation::EffectType;

    // The set target while it lives, else the parent, else nothing.
    Reference::Local<IJEXObject> realTarget() const;
    void setTarget(const Reference::Local<IJEXObject>& target);
    void run(AnimationMode mode);
    void setUp();
    void appendParameter(const char16_t* property, Variant&& value, Variant&& minimum = Variant());
    void setVisible(bool visible);
    static Variant showOrHide(ActorContext& context, std::vector<Variant>&& args, AnimationMode mode);

    Reference::Weak<IJEXObject> mTarget;
    EffectType mEffectType = EffectType::EFFECTTYPE_FADE;
    StrongVariant mOption;
    bool mAutoDelete = false;
    AnimationMode mMode = AnimationMode::Hide;

    JEX_CORE_CLASS_GLUE(AnimationVisibleObject)
};

} // namespace jex::objects::ui
