#pragma once

// The script class "JEX::Common::UI::Animation": a timed run of a time from 0 to 1 (or back)
// that hands the eased position to its AnimationParameter children at every frame and sends
// "Start", "Proceed" and "Finish". A single-shot timer, re-armed after every frame, drives it;
// a run serial makes shots of an earlier run harmless. A frame reserves the actor's
// synchronisation rather than running one, so the frames of one timer pass share one.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>
#include <jex_ui/objects/animation_parameter_object.h>

#include <QElapsedTimer>
#include <QEasingCurve>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

class AnimationObject : public core::Object {
public:
    using EasingType = constants::Animation::EasingType;
    using DirectionType = constants::Animation::DirectionType;

    static constexpr double cDefaultDuration = 1.0;
    static constexpr double cDefaultInterval = 0.1;
    static constexpr double cMinimumDuration = 0.1;
    static constexpr double cMinimumInterval = 0.01;
    static constexpr double cFinishThreshold = 0.0001;

    AnimationObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~AnimationObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isAnimating() const { return mAnimationInterval > 0; }
    DirectionType direction() const { return mDirection; }
    DirectionType animatingDirection() const;
    double currentTime() const { return mTime; }
    double currentPosition() const { return mEasingCurve.valueForProgress(mTime); }

protected:
    void onCloning(IJEXObject& target) const override;
    virtual void eventStart();
    virtual void eventFinish();

    void start() { _start(); }
    void applyFrom() { _apply(0.0, 0.0); }
    void applyTo() { _apply(1.0, 1.0); }
    void setFrom();
    void setTo();
    void setDuration(double seconds);
    void setInterval(double seconds);
    void setEasingType(EasingType type) { mEasingCurve = constants::Animation::easingCurveOf(type); }
    void setFrameSkip(bool frameSkip) { mFrameSkip = frameSkip; }
    // The class's property declarations, for a derived class that declares them again.
    static std::vector<PropertySpec> propertySpecs();

private:
    void _start();
    void _abort(bool finish);
    void _endRun();
    void _apply(double position, double time);
    // The run is over: its targets show their written values as any other write would.
    void endFrameChanges();
    void _entryTimer(std::int64_t serial);
    void _eventTimer(std::int64_t serial);
    void sendEvent(const char16_t* name);
    std::vector<Reference::Local<AnimationParameterObject>> parameters() const;

    double mDuration = cDefaultDuration;
    QEasingCurve mEasingCurve{QEasingCurve::Linear};
    double mInterval = cDefaultInterval;
    DirectionType mDirection = DirectionType::DIRECTION_FORWARD;
    bool mFrameSkip = true;
    QPointer<QTimer> mTimer;
    QElapsedTimer mElapsed;
    std::int64_t mAnimationInterval = 0;
    double mTime = 0.0;
    double mAnimationDelta = 1.0;
    std::int64_t mSerial = 0;

    JEX_CORE_CLASS_GLUE(AnimationObject)
};

} // namespace jex::objects::ui
