// The progress bar shared by the ProgressBar and the progress pop-up: range, value, style
// bits, chunk colour, the shared script members and auto-stepping, which follows the clock
// from the 100 ms timer and from the shell's forced repaints while a script keeps the GUI
// thread busy.

#include <jex_ui/objects/progress_bar_object_base.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/progress_bar_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/types/assert.h>

#include <algorithm>

namespace jex::objects::ui {

namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString chunkStyle(const QColor& color) {
    return QStringLiteral("background-color: ") + color.name(QColor::HexArgb) + QStringLiteral("; ");
}

} // namespace

const QColor ProgressBarObjectBase::cDefaultBarColor = QColor::fromRgba(0);
const QString ProgressBarObjectBase::cDefaultBarColorStr = chunkStyle(QColor(6, 176, 37, 255));

ProgressBarObjectBase::ProgressBarObjectBase(ActorContext& context)
    : mContext(context), mProgressBar(new QProgressBar) {
    mProgressBar->setTextVisible(false);
    setBarStyle(cDefaultBarStyle, false);
    mProgressBar->setMinimum(int(cDefaultMinimum));
    mProgressBar->setMaximum(int(cDefaultMaximum));
    setValue(cDefaultValue, false);
    mBarColor = cDefaultBarColor;
    mBarColorStyle = cDefaultBarColorStr;
    _update();
    mAutoStepTimer = new QTimer;
    mAutoStepTimer->setSingleShot(false);
    // No tick runs while the actor finishes.
    const Actor::FinishFlag finishing = context.finishFlag();
    QObject::connect(mAutoStepTimer, &QTimer::timeout, mAutoStepTimer, [this, finishing] {
        if (!finishing || !finishing->load())
            _autoStepEvent();
    });
    mAutoStepTimer->start(cAutoStepInterval);
}

ProgressBarObjectBase::~ProgressBarObjectBase() {
    if (mAutoStepRepaintCallbackId)
        mContext.shell().unregisterForceRepaintCallback(*mAutoStepRepaintCallbackId);
    delete mProgressBar.data();
    if (mAutoStepTimer)
        mAutoStepTimer->stop();
    delete mAutoStepTimer.data();
}

std::int64_t ProgressBarObjectBase::value() const {
    JEX_ASSERT(mProgressBar);
    return mProgressBar->value();
}

std::int64_t ProgressBarObjectBase::minimum() const {
    JEX_ASSERT(mProgressBar);
    return mProgressBar->minimum();
}

std::int64_t ProgressBarObjectBase::maximum() const {
    JEX_ASSERT(mProgressBar);
    return mProgressBar->maximum();
}

// The bar keeps its value when the new one lies outside its range; the hook still runs.
void ProgressBarObjectBase::setValue(std::int64_t value, bool update) {
    JEX_ASSERT(mProgressBar);
    const std::int64_t old = mProgressBar->value();
    mProgressBar->setValue(int(value));
    if (update)
        _update();
    if (value != old)
        _dataChanged();
}

void ProgressBarObjectBase::setMinimum(std::int64_t value, bool update) {
    JEX_ASSERT(mProgressBar);
    mProgressBar->setMinimum(int(value));
    if (update)
        _update();
}

void ProgressBarObjectBase::setMaximum(std::int64_t value, bool update) {
    JEX_ASSERT(mProgressBar);
    mProgressBar->setMaximum(int(value));
    if (update)
        _update();
}

std::int64_t ProgressBarObjectBase::barStyle() const {
    JEX_ASSERT(mProgressBar);
    return (mProgressBar->orientation() == Qt::Vertical ? std::int64_t(constants::BARSTYLE_VERTICAL) : 0) |
           (mProgressBar->invertedAppearance() ? std::int64_t(constants::BARSTYLE_INVERTED) : 0) |
           (mPlainColor ? std::int64_t(constants::BARSTYLE_PLAINCOLOR) : 0);
}

void ProgressBarObjectBase::setBarStyle(std::int64_t style, bool update) {
    JEX_ASSERT_X(constants::kBarStyleMin <= style && style <= constants::kBarStyleMax,
                 "BarStyle::min <= v && v <= BarStyle::max");
    JEX_ASSERT(mProgressBar);
    mProgressBar->setOrientation((style & constants::BARSTYLE_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    mProgressBar->setInvertedAppearance((style & constants::BARSTYLE_INVERTED) != 0);
    const bool plain = (style & constants::BARSTYLE_PLAINCOLOR) != 0;
    if (plain != mPlainColor) {
        mPlainColor = plain;
        callUpdateStyleSheet();
    }
    if (update)
        _update();
}

void ProgressBarObjectBase::setBarColor(const QColor& color, bool update) {
    if (color != mBarColor) {
        mBarColor = color;
        mBarColorStyle = color.rgba() != 0 ? chunkStyle(color) : cDefaultBarColorStr;
        callUpdateStyleSheet();
    }
    if (update)
        _update();
}

// The colour shows only in the plain-colour style; otherwise the platform draws the chunk.
QString ProgressBarObjectBase::_optionalStyle(const QString& base, const QString& identifier) const {
    QString rules = base;
    if (mPlainColor && !mBarColorStyle.isEmpty())
        rules += QLatin1Char('#') + identifier + QStringLiteral("::chunk {") + mBarColorStyle + QStringLiteral("} ");
    if (mHasBarBorder)
        rules += QLatin1Char('#') + identifier + QStringLiteral(" {") + mBarBorderStyle + QStringLiteral("} ");
    return rules;
}

void ProgressBarObjectBase::_update() {
    JEX_ASSERT(mProgressBar);
    mProgressBar->update();
}

// Both embedding classes rebuild their display object's style sheet.
void ProgressBarObjectBase::callUpdateStyleSheet() {
    if (const Reference::Local<DisplayObject> object = displayObject())
        object->updateStyleSheet();
}

void ProgressBarObjectBase::_autoStepOn(double seconds) {
    const std::int64_t remaining = maximum() - value();
    if (seconds > 0 && remaining > 0) {
        mAutoStepRate = double(remaining) / seconds;
        mAutoStep = true;
        mAutoStepStartTime = steadyNanoseconds();
        mAutoStepStartValue = value();
        _registerAutostepRepaintCalloback();
    } else {
        mAutoStep = false;
    }
}

// The callback stays until the next registration or the end of the object.
void ProgressBarObjectBase::_registerAutostepRepaintCalloback() {
    if (mAutoStepRepaintCallbackId) {
        mContext.shell().unregisterForceRepaintCallback(*mAutoStepRepaintCallbackId);
        mAutoStepRepaintCallbackId.reset();
    }
    mAutoStepRepaintCallbackId = mContext.shell().registerForceRepaintCalback([this] { _autoStepEvent(); });
}

// The value is a function of the time since the start; an inactive ProgressBar stops.
void ProgressBarObjectBase::_autoStepEvent() {
    if (!mAutoStep)
        return;
    const Reference::Local<DisplayObject> object = displayObject();
    if (object && object->cls().inheritsFrom(ProgressBarObject::spec()) && !object->isActive()) {
        mAutoStep = false;
        return;
    }
    const std::int64_t low = minimum();
    const std::int64_t high = maximum();
    const std::int64_t current = value();
    const double elapsed = double(steadyNanoseconds() - mAutoStepStartTime) / 1e9;
    auto target = std::int64_t(elapsed * mAutoStepRate + double(mAutoStepStartValue));
    if (target > high) {
        target = high;
        mAutoStep = false;
    } else {
        target = std::max(target, low);
        if (target == high)
            mAutoStep = false;
    }
    if (target != current)
        setValue(target, true);
}

void ProgressBarObjectBase::onCloningProgressBar(IJEXObject* clone) const {
    auto* target = dynamic_cast<ProgressBarObjectBase*>(clone);
    JEX_ASSERT(target);
    target->mHasBarBorder = mHasBarBorder;
    target->mBarBorderInfo = mBarBorderInfo;
    target->setBarStyle(barStyle(), false);
    target->setBarColor(mBarColor, false);
    target->mBarBorderStyle = mBarBorderStyle;
    target->setMinimum(minimum(), false);
    target->setMaximum(maximum(), false);
    target->setValue(value(), false);
    target->mAutoStep = false;
    target->_update();
}

Variant ProgressBarObjectBase::fncStepIt(std::vector<Variant>&& args) {
    const std::int32_t step = args.empty() ? 1 : std::int32_t(args[0].toInteger());
    if (step <= 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (value() < maximum())
        setValue(std::min(value() + step, maximum()), true);
    return Variant(Primitive::Integer(value()));
}

// The flag of the hidden form has no effect.
Variant ProgressBarObjectBase::fncAutoStep(std::vector<Variant>&& args) {
    const double seconds = args.empty() ? 0 : args[0].toNumber();
    if (!(seconds > 0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    _autoStepOn(seconds);
    return Variant();
}

Variant ProgressBarObjectBase::fncAutoStepOff(std::vector<Variant>&&) {
    _autoStepOff();
    return Variant();
}

EnumSpec ProgressBarObjectBase::barStyleEnum() {
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    return EnumSpec(ApiInfo(1), sym(u"BarStyle"), EnumType::Enum,
                    {constant(u"BARSTYLE_HORIZONTAL", constants::BARSTYLE_HORIZONTAL),
                     constant(u"BARSTYLE_VERTICAL", constants::BARSTYLE_VERTICAL),
                     constant(u"BARSTYLE_INVERTED", constants::BARSTYLE_INVERTED),
                     constant(u"BARSTYLE_STD", constants::BARSTYLE_HORIZONTAL),
                     constant(u"BARSTYLE_PLAINCOLOR", constants::BARSTYLE_PLAINCOLOR)});
}

std::vector<MethodSpec> ProgressBarObjectBase::barMethods() {
    return {
        declareMethod(ApiInfo(1), u"stepIt", MethodModifier::None, {signature(u"int ([int step])")}),
        declareMethod(ApiInfo(1), u"autoStep", MethodModifier::NoEffectInDesignMode,
                      {signature(u"void (num sec)"), signature(u"void (num sec[, bool flag]) hidden")}),
        declareMethod(ApiInfo(1), u"autoStepOff", MethodModifier::None, {signature(u"void ()")}),
    };
}

std::unique_ptr<Class> ProgressBarObjectBase::registerMembers(std::unique_ptr<Class> cls,
                                                              ProgressBarObjectBase& (*base)(IJEXObject*)) {
    constexpr NodeType N = NodeType::Normal;
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [base, integer](IJEXObject* o) { return integer(base(o).value()); },
        [base](IJEXObject* o, Variant&& v) { base(o).setValue(v.toInteger(), true); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"barStyle"), 1, [base, integer](IJEXObject* o) { return integer(base(o).barStyle()); },
        [base](IJEXObject* o, Variant&& v) { base(o).setBarStyle(v.toPrimitive().toInteger(), true); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"minimum"), 1, [base, integer](IJEXObject* o) { return integer(base(o).minimum()); },
        [base](IJEXObject* o, Variant&& v) { base(o).setMinimum(v.toInteger(), true); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"maximum"), 1, [base, integer](IJEXObject* o) { return integer(base(o).maximum()); },
        [base](IJEXObject* o, Variant&& v) { base(o).setMaximum(v.toInteger(), true); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"barColor"), 1,
        [base](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), base(o).barColor())); },
        [base](IJEXObject* o, Variant&& v) { base(o).setBarColor(ColorObject::convertToQColor(v), true); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"stepIt"), 1, [base](IJEXObject* o, std::vector<Variant>&& a) { return base(o).fncStepIt(std::move(a)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"autoStep"), 1,
        [base](IJEXObject* o, std::vector<Variant>&& a) { return base(o).fncAutoStep(std::move(a)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"autoStepOff"), 1,
        [base](IJEXObject* o, std::vector<Variant>&& a) { return base(o).fncAutoStepOff(std::move(a)); }, N, -1);
    return cls;
}

} // namespace jex::objects::ui
