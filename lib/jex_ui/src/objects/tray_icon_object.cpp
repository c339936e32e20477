// The tray icon: its declaration, the icon list and its animation, balloon messages and the
// click events of the notification area.

#include <jex_ui/objects/tray_icon_object.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/event_filter.h>

#include <QCursor>
#include <QIcon>

#include <functional>

namespace jex::objects::ui {

namespace {

QIcon defaultTrayIcon() {
    return QIcon(QStringLiteral(":/internal/rt/images/tamber.png"));
}

// The icon's filter reports its timers only.
class TimerReport : public EventFilterClient {
public:
    explicit TimerReport(std::function<void(int_t)> report) : mReport(std::move(report)) {}
    void onTimer(int_t timerId) override { mReport(timerId); }

private:
    std::function<void(int_t)> mReport;
};

} // namespace

TrayIconObject::TrayIconObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType), mTrayIcon(new QSystemTrayIcon()) {
    // Handlers find the object by its id: Qt may deliver after the object is gone.
    const Handle::Id id = handleId();
    using O = TrayIconObject;
    QObject::connect(mTrayIcon, &QSystemTrayIcon::activated, mTrayIcon,
                     inContext<O>(id, [](O& o, QSystemTrayIcon::ActivationReason reason) { o.performOnActivated(reason); }),
                     Qt::DirectConnection);
    QObject::connect(mTrayIcon, &QSystemTrayIcon::messageClicked, mTrayIcon,
                     inContext<O>(id, [](O& o) { o.performOnMessageClicked(); }), Qt::DirectConnection);
    auto* filter = new QEventFilter(mTrayIcon);
    mTrayIcon->installEventFilter(filter);
    filter->setClient(
        std::make_unique<TimerReport>(inContext<O>(id, [](O& o, int_t timerId) { o.performOnTimer(int(timerId)); })));
    setIcon();
}

TrayIconObject::~TrayIconObject() {
    delete mTrayIcon.data();
}

const ClassSpec& TrayIconObject::spec() {
    constexpr PropertyModifier RO = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::TrayIcon"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"TrayIconType"), EnumType::Enum,
                     {ConstantSpec(ApiInfo(1), sym(u"POPUP_DEFAULT"), Primitive::Integer(0)),
                      ConstantSpec(ApiInfo(1), sym(u"POPUP_INFORMATION"), Primitive::Integer(1)),
                      ConstantSpec(ApiInfo(1), sym(u"POPUP_WARNING"), Primitive::Integer(2)),
                      ConstantSpec(ApiInfo(1), sym(u"POPUP_CRITICAL"), Primitive::Integer(3))}),
        },
        {declareProperty(ApiInfo(1), u"isTrayAvailable", RO, u"bool")}, {},
        {
            declareProperty(ApiInfo(1), u"icon", RW, u"int"),
            declareProperty(ApiInfo(1), u"iconCount", RO, u"int"),
            declareProperty(ApiInfo(1), u"toolTip", RW, u"str"),
            declareProperty(ApiInfo(1), u"visible", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"addIcon", MethodModifier::None,
                          {signature(u"void (Image icon)"), signature(u"void (Readable iconData)"),
                           signature(u"void (str iconUrl)")}),
            declareMethod(ApiInfo(1), u"resetIcon", MethodModifier::None, {signature(u"void ()")}),
            MethodSpec(ApiInfo(1), sym(u"popupMessage"), MethodModifier::None,
                       signature(u"void (str title, str message[, int type])"),
                       MethodSpec::ParamCandidates{{sym(u"type"), {CandidateInfo::Enum(sym(u"TrayIconType"))}}}),
            declareMethod(ApiInfo(1), u"startAnimation", MethodModifier::None, {signature(u"void ([num time])")}),
            declareMethod(ApiInfo(1), u"stopAnimation", MethodModifier::None, {signature(u"void ()")}),
        },
        {
            EventSpec(ApiInfo(1), sym(u"Clicked"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"DoubleClicked"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"RClicked"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"MessageClicked"), EventModel::Send),
        },
        sym(u"visible"), {});
    return spec;
}

std::unique_ptr<Class> TrayIconObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<TrayIconObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> TrayIconObject& { return *static_cast<TrayIconObject*>(o); };
    cls->registerStaticProperty(
        sym(u"isTrayAvailable"), 1, [](ActorContext&) { return boolean(QSystemTrayIcon::isSystemTrayAvailable()); },
        {});
    cls->registerMemberProperty(
        sym(u"icon"), 1, [of](IJEXObject* o) { return integer(of(o).mIconIndex); },
        [of](IJEXObject* o, Variant&& v) { of(o).setIconIndex(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"iconCount"), 1, [of](IJEXObject* o) { return integer(of(o).mIcons.size()); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"toolTip"), 1,
        [of](IJEXObject* o) {
            const TrayIconObject& t = of(o);
            return Variant(Primitive::String(string_t(t.mTrayIcon ? t.mTrayIcon->toolTip() : t.mToolTip)));
        },
        [of](IJEXObject* o, Variant&& v) {
            TrayIconObject& t = of(o);
            if (t.mTrayIcon)
                t.mTrayIcon->setToolTip(v.toQString());
            else
                t.mToolTip = v.toQString();
        },
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"visible"), 1,
        [of](IJEXObject* o) {
            const TrayIconObject& t = of(o);
            return boolean(t.mTrayIcon ? t.mTrayIcon->isVisible() : t.mVisible);
        },
        [of](IJEXObject* o, Variant&& v) {
            TrayIconObject& t = of(o);
            if (t.mTrayIcon)
                t.mTrayIcon->setVisible(v.toBoolean());
            else
                t.mVisible = v.toBoolean();
        },
        TypeInfo::Boolean(false), N);
    const auto bind = [&](const char16_t* name, auto handler) { bindHandler<TrayIconObject>(*cls, name, 1, handler); };
    bind(u"addIcon", &TrayIconObject::fncAddIcon);
    bind(u"resetIcon", &TrayIconObject::fncResetIcon);
    bind(u"popupMessage", &TrayIconObject::fncPopupMessage);
    bind(u"startAnimation", &TrayIconObject::fncStartAnimation);
    bind(u"stopAnimation", &TrayIconObject::fncStopAnimation);
    return cls;
}

void TrayIconObject::setIcon() {
    if (!mTrayIcon)
        return;
    mTrayIcon->setIcon(mIcons.isEmpty() ? defaultTrayIcon() : QIcon(mIcons.at(int(mIconIndex))));
}

void TrayIconObject::setIconIndex(std::int64_t index) {
    if (index < 0 || index >= mIcons.size())
        return;
    mIconIndex = index;
    setIcon();
}

void TrayIconObject::stopTimer() {
    if (mTrayIcon && mTimerId != 0) {
        mTrayIcon->killTimer(mTimerId);
        mTimerId = 0;
    }
}

Variant TrayIconObject::fncAddIcon(std::vector<Variant>&& args) {
    const Reference::Local<ImageObject> image =
        args.empty() ? Reference::Local<ImageObject>() : DisplayObject::variantToImage(context(), std::move(args[0]));
    if (!image)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mIcons.append(image->getQPixmap());
    setIcon();
    return Variant();
}

Variant TrayIconObject::fncResetIcon(std::vector<Variant>&&) {
    stopTimer();
    mIcons.clear();
    mIconIndex = 0;
    setIcon();
    return Variant();
}

Variant TrayIconObject::fncPopupMessage(std::vector<Variant>&& args) {
    const QString title = args.empty() ? QString() : args[0].toQString();
    const QString message = args.size() > 1 ? args[1].toQString() : QString();
    const std::int64_t type = args.size() > 2 ? args[2].toInteger() : 0;
    if (type < 0 || type > 3)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (mTrayIcon)
        mTrayIcon->showMessage(title, message, QSystemTrayIcon::MessageIcon(type), 10000);
    return Variant();
}

Variant TrayIconObject::fncStartAnimation(std::vector<Variant>&& args) {
    const double seconds = args.empty() || args[0].isVoid() ? 0.5 : args[0].toNumber();
    if (!(seconds > 0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (mTrayIcon) {
        stopTimer();
        mInterval = int(seconds * 1000);
        mTimerId = mTrayIcon->startTimer(mInterval, Qt::CoarseTimer);
    }
    return Variant();
}

Variant TrayIconObject::fncStopAnimation(std::vector<Variant>&&) {
    stopTimer();
    return Variant();
}

void TrayIconObject::performOnTimer(int timerId) {
    if (timerId != mTimerId || mIcons.isEmpty())
        return;
    mIconIndex = (mIconIndex + 1) % mIcons.size();
    setIcon();
}

void TrayIconObject::performOnActivated(QSystemTrayIcon::ActivationReason reason) {
    const char16_t* name = nullptr;
    switch (reason) {
    case QSystemTrayIcon::Context:
        name = u"RClicked";
        break;
    case QSystemTrayIcon::DoubleClick:
        name = u"DoubleClicked";
        break;
    case QSystemTrayIcon::Trigger:
        name = u"Clicked";
        break;
    default:
        return;
    }
    const QPoint at = QCursor::pos();
    EventArguments arguments;
    arguments.emplace(sym(u"xPos"), integer(at.x()));
    arguments.emplace(sym(u"yPos"), integer(at.y()));
    arguments.emplace(sym(u"shiftKey"), boolean(false));
    arguments.emplace(sym(u"ctrlKey"), boolean(false));
    arguments.emplace(sym(u"altKey"), boolean(false));
    sendEvent(self(), symbol_t(string_t(name)), std::move(arguments), nullptr);
}

void TrayIconObject::performOnMessageClicked() {
    sendEvent(self(), sym(u"MessageClicked"), {}, nullptr);
}

void TrayIconObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto& clone = static_cast<TrayIconObject&>(target);
    clone.mIconIndex = mIconIndex;
    clone.mIcons = mIcons;
}

void TrayIconObject::_switchToArrayPrototype(const Reference::Local<IJEXArrayHolder>& holder) {
    core::Object::_switchToArrayPrototype(holder);
    delete mTrayIcon.data();
    mTrayIcon = nullptr;
    mTimerId = 0;
}

} // namespace jex::objects::ui
