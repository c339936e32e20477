#pragma once

// What the progress bar and the progress pop-up share: the bar widget with its range, value,
// style bits and chunk colour, the style-sheet rules that colour it, the script methods
// "stepIt", "autoStep" and "autoStepOff", and the registration of the shared script members.

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/shell.h>

#include <QColor>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace jex::objects::ui {

namespace constants {
// Bit 0 vertical, bit 1 inverted appearance, bit 2 the plain chunk colour.
enum BarStyle : std::int64_t {
    BARSTYLE_HORIZONTAL = 0,
    BARSTYLE_VERTICAL = 1,
    BARSTYLE_INVERTED = 2,
    BARSTYLE_PLAINCOLOR = 4,
};
constexpr std::int64_t kBarStyleMin = 0;
constexpr std::int64_t kBarStyleMax = 7;
} // namespace constants

class ProgressBarObjectBase {
public:
    static constexpr std::int64_t cDefaultValue = 0;
    static constexpr std::int64_t cDefaultMinimum = 0;
    static constexpr std::int64_t cDefaultMaximum = 1;
    static constexpr std::int64_t cDefaultBarStyle = 0;
    static constexpr std::chrono::milliseconds cAutoStepInterval{100};
    // The all-zero colour: the bar's default chunk colour.
    static const QColor cDefaultBarColor;
    static const QString cDefaultBarColorStr;

    explicit ProgressBarObjectBase(ActorContext& context);
    // Every member by value; both objects then guard the same bar and timer.
    ProgressBarObjectBase(const ProgressBarObjectBase& other) = default;
    virtual ~ProgressBarObjectBase();

    QProgressBar* bar() const { return mProgressBar.data(); }
    std::int64_t value() const;
    std::int64_t minimum() const;
    std::int64_t maximum() const;
    void setValue(std::int64_t value, bool update);
    void setMinimum(std::int64_t value, bool update);
    void setMaximum(std::int64_t value, bool update);
    std::int64_t barStyle() const;
    void setBarStyle(std::int64_t style, bool update);
    const QColor& barColor() const { return mBarColor; }
    void setBarColor(const QColor& color, bool update);
    const QString& barColorStyle() const { return mBarColorStyle; }
    bool isAutoStepping() const { return mAutoStep; }

    void onCloningProgressBar(IJEXObject* clone) const;

    // The declarations every embedding class shares: the enumeration "BarStyle" and the
    // methods "stepIt", "autoStep" and "autoStepOff".
    static EnumSpec barStyleEnum();
    static std::vector<MethodSpec> barMethods();

    // The class of an embedding class T with the members every embedding class shares.
    template <class T>
    static std::unique_ptr<Class> makeProgressBarClass(ActorContext& context);

protected:
    virtual Reference::Local<DisplayObject> displayObject() = 0;
    virtual Actor::FinishFlag finishFlag() const = 0;
    // Run after setValue was asked for a new value.
    virtual void _dataChanged() {}
    // The base text followed by the chunk rule (plain-colour style) and the bar border rule.
    virtual QString _optionalStyle(const QString& base, const QString& identifier) const;

    void _update();
    void callUpdateStyleSheet();
    void _autoStepOn(double seconds);
    void _autoStepOff() { mAutoStep = false; }
    void _autoStepEvent();

    Variant fncStepIt(std::vector<Variant>&& args);
    Variant fncAutoStep(std::vector<Variant>&& args);
    Variant fncAutoStepOff(std::vector<Variant>&& args);

    bool mHasBarBorder = false;
    BorderInfo mBarBorderInfo;
    QString mBarColorStyle;
    QColor mBarColor;
    bool mPlainColor = false;
    QString mBarBorderStyle;

private:
    static std::unique_ptr<Class> registerMembers(std::unique_ptr<Class> cls,
                                                  ProgressBarObjectBase& (*base)(IJEXObject*));
    void _registerAutostepRepaintCalloback();

    ActorContext& mContext;
    QPointer<QProgressBar> mProgressBar;
    QPointer<QTimer> mAutoStepTimer;
    std::optional<Shell::CallbackId> mAutoStepRepaintCallbackId;
    std::int64_t mAutoStepStartTime = 0;
    bool mAutoStep = false;
    std::int64_t mAutoStepStartValue = 0;
    double mAutoStepRate = 0;
};

template <class T>
std::unique_ptr<Class> ProgressBarObjectBase::makeProgressBarClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, T::spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<T>::make(c, k, subType));
        },
        {});
    return registerMembers(std::move(cls), [](IJEXObject* o) -> ProgressBarObjectBase& {
        return *static_cast<T*>(o);
    });
}

} // namespace jex::objects::ui
