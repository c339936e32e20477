// The window base: decoration settings as Qt window flags, the frame kept in step with the
// real window geometry, the window's events and its state method.

#include <jex_ui/objects/window_object.h>

#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/window_event_filter.h>

#include <utility>

#include <QWindow>

namespace jex::objects::ui {

namespace {

constexpr const char16_t* kWindowObjectName = u"JEX::Common::UI::WindowObject";
constexpr std::int64_t kStateFront = 8;
constexpr std::int64_t kStateBack = 16;
constexpr std::int64_t kStateFullScreen = 32;
constexpr std::int64_t kStateResize = 64;

void sendState(const IJEXObject::LocalReference& object, std::int64_t state) {
    IJEXObject::EventArguments args;
    args.emplace(sym(u"state"), Variant(Primitive::Integer(state)));
    IJEXObject::sendEvent(IJEXObject::LocalReference(object), sym(u"WindowStateChanged"), std::move(args), nullptr);
}

} // namespace

WindowObject::WindowObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ContainerObject(context, cls, subType) {
    BorderInfo framed = border();
    framed.style = BorderStyle::SOLID;
    storeBorder(framed);
}

WindowObject::~WindowObject() {
    delete mEventFilter.data();
}

const ClassSpec& WindowObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    constexpr PropertyModifier Gone = RW | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const qname_t form = className(u"JEX::Common::UI::Form");
    const qname_t window = className(kWindowObjectName);
    static const ClassSpec spec(
        ApiInfo(1), window, className(u"JEX::Common::UI::ContainerObject"), {}, ClassFeature::Abstract, {},
        {
            ChildrenRuleSet(Condition(), {Rule(form), Rule(window),
                                          Rule(className(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)}),
            ChildrenRuleSet(Condition(), 1, Rule(form)),
        },
        {
            EnumSpec(ApiInfo(1), sym(u"WindowState"), EnumType::Enum,
                     {constant(u"STATE_MINIMIZE", 1), constant(u"STATE_MAXIMIZE", 2), constant(u"STATE_RESTORE", 3),
                      constant(u"STATE_FULLSCREEN", kStateFullScreen), constant(u"STATE_FRONT", kStateFront),
                      constant(u"STATE_BACK", kStateBack), constant(u"STATE_RESIZE", kStateResize)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"resize", RW, u"bool"),
            declareProperty(ApiInfo(1), u"maximizeBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"minimizeBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"closeBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"controlBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"titleBar", RW, u"bool"),
            declareProperty(ApiInfo(1), u"icon", RWU, u"Image ?"),
            declareProperty(ApiInfo(1), u"clipLeft", Gone, u"int"),
            declareProperty(ApiInfo(1), u"clipTop", Gone, u"int"),
        },
        {declareMethod(ApiInfo(1), u"setWindowState", MethodModifier::None, signature(u"void (int state)"))},
        {
            EventSpec(ApiInfo(1), sym(u"Close"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"WindowStateChanged"), EventModel::Send),
        },
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> WindowObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> WindowObject& { return *dynamic_cast<WindowObject*>(object); };
    cls->registerMemberProperty(
        sym(u"resize"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mResize)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setResize(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    // Each setting marks the flags, also when it keeps its value.
    const auto setting = [&](const char16_t* name, bool WindowObject::*member) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, member](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).*member)); },
            [of, member](IJEXObject* o, Variant&& v) {
                of(o).*member = v.toBoolean();
                of(o).markWindowFlags();
            },
            TypeInfo::Boolean(false), N);
    };
    setting(u"maximizeBox", &WindowObject::mMaximizeBox);
    setting(u"minimizeBox", &WindowObject::mMinimizeBox);
    setting(u"closeBox", &WindowObject::mCloseBox);
    setting(u"controlBox", &WindowObject::mControlBox);
    setting(u"titleBar", &WindowObject::mTitleBar);
    cls->registerMemberProperty(
        sym(u"icon"), 1,
        [of](IJEXObject* o) {
            const QWidget* widget = of(o).widget();
            const QIcon icon = widget ? widget->windowIcon() : QIcon();
            if (icon.isNull())
                return Variant(Primitive::Null());
            return Variant(ImageObject::fromQPixmap(o->context(), icon.pixmap(icon.actualSize(QSize(1024, 1024)))));
        },
        [of](IJEXObject* o, Variant&& v) {
            const Reference::Local<ImageObject> image = DisplayObject::variantToImage(o->context(), std::move(v));
            const QPixmap pixmap = image ? image->getQPixmap() : QPixmap();
            if (QWidget* widget = of(o).widget())
                widget->setWindowIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"setWindowState"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetWindowState(std::move(args)); }, N,
        -1);
    return cls;
}

ScaleFactor WindowObject::totalGeometryScale() const {
    if (context().isIdeDesignMode())
        return ScaleFactor();
    ScaleFactor total;
    total *= unitGeometryScale();
    return total;
}

double WindowObject::totalFontScale() const {
    return unitFontScale();
}

void WindowObject::setBorder(const BorderInfo& border) {
    const bool framedBefore = this->border().style != BorderStyle::NONE;
    BorderInfo stored = border;
    if (stored.style != BorderStyle::NONE)
        stored.style = BorderStyle::SOLID;
    storeBorder(stored);
    const bool framed = stored.style != BorderStyle::NONE;
    QWidget* window = widget();
    if (framed == framedBefore || !window)
        return;
    const QPoint at = frame().topLeft();
    const bool native = window->windowHandle() != nullptr;
    const bool shown = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !framed);
    flags.setFlag(Qt::CustomizeWindowHint, framed);
    window->setWindowFlags(flags);
    if (native)
        window->move(at);
    window->setVisible(shown);
}

void WindowObject::markWindowFlags() {
    mWindowFlagsChanged = true;
    regSync();
}

void WindowObject::setResize(bool resize) {
    mResize = resize;
    markWindowFlags();
}

void WindowObject::updateWindowFlags() {
    QWidget* window = widget();
    if (!window)
        return;
    const Qt::WindowFlags current = window->windowFlags();
    Qt::WindowFlags flags = current & (Qt::WindowType_Mask | Qt::FramelessWindowHint);
    if (!flags.testFlag(Qt::FramelessWindowHint))
        flags |= Qt::CustomizeWindowHint;
    flags.setFlag(Qt::WindowMaximizeButtonHint, mMaximizeBox);
    flags.setFlag(Qt::WindowMinimizeButtonHint, mMinimizeBox);
    flags.setFlag(Qt::WindowCloseButtonHint, mCloseBox);
    flags.setFlag(Qt::WindowSystemMenuHint, mControlBox);
    flags.setFlag(Qt::WindowTitleHint, mTitleBar);
    flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, !mResize);
    if (flags == current)
        return;
    if (window->windowHandle()) {
        window->setWindowFlags(flags);
        const Qt::WindowStates states = window->windowState();
        window->setWindowState(Qt::WindowNoState);
        window->setWindowState(states);
    } else {
        window->setWindowFlags(flags);
    }
    onUpdateWindowFlags();
    // New flags hide a top-level widget.
    if (!isBeforeFirstSync() && isVisible() && !window->isVisible())
        window->show();
}

void WindowObject::onInstancing() {
    ContainerObject::onInstancing();
    QWidget* window = widget();
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    mEventFilter = new QWindowEventFilter;
    window->installEventFilter(mEventFilter);
    const Handle::Id id = handleId();
    const auto guarded = [id](auto call) { return inContext<WindowObject>(id, call); };
    QWindowEventFilter* filter = mEventFilter.data();
    QObject::connect(filter, &QWindowEventFilter::close, filter,
                     guarded([](WindowObject& o) { o.performOnClose(); }), Qt::DirectConnection);
    QObject::connect(filter, &QWindowEventFilter::windowStateChange, filter,
                     guarded([](WindowObject& o) { o.performOnWindowStateChange(); }), Qt::DirectConnection);
    QObject::connect(filter, &QWindowEventFilter::windowActivate, filter,
                     guarded([](WindowObject& o, bool activate) {
                         postWindowActivate(LocalReference(o.self()), activate);
                     }),
                     Qt::DirectConnection);
    QObject::connect(filter, &QWindowEventFilter::resize, filter,
                     guarded([](WindowObject& o) { o.performOnResize(); }), Qt::DirectConnection);
    QObject::connect(filter, &QWindowEventFilter::move, filter, guarded([](WindowObject& o) { o.performOnMove(); }),
                     Qt::DirectConnection);
    context().shell().registerForceRepaintTarget(window);
    // The walk of the window's Close ends where it leaves the window: there the window's own
    // handlers have not answered, and the window goes.
    mCloseStop = context().engine().addEventHook(
        LocalReference(self()), sym(u"Close"),
        [id](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&,
             EventModel) -> std::optional<Variant> {
            if (target.handleId() == id)
                return std::nullopt;
            return Variant();
        });
}

void WindowObject::onDestroying() {
    if (mCloseStop)
        context().engine().removeEventHook(*std::exchange(mCloseStop, std::nullopt));
    if (QWidget* window = widget()) {
        context().shell().unregisterForceRepaintTarget(window);
        if (mEventFilter)
            window->removeEventFilter(mEventFilter);
    }
    delete mEventFilter.data();
    ContainerObject::onDestroying();
}

void WindowObject::applyGeometry() {
    QWidget* window = widget();
    QRect placed = frame();
    window->move(placed.topLeft() + mFrameOffset);
    window->resize(placed.size());
    // The window system's limits win over the frame.
    if (const QWindow* native = window->windowHandle(); native && window->isVisible()) {
        const QSize real = native->size();
        if (!real.isEmpty() && real != placed.size()) {
            placed.setSize(real);
            setFrameDirect(placed);
            window->resize(real);
        }
    }
}

void WindowObject::applyOpacity() {
    widget()->setWindowOpacity(opacity());
}

void WindowObject::onSyncing(bool& heavy) {
    if (mWindowFlagsChanged) {
        mWindowFlagsChanged = false;
        updateWindowFlags();
    }
    // After the frame, whose resize would end full screen again.
    ContainerObject::onSyncing(heavy);
    if (mFullScreenPending) {
        mFullScreenPending = false;
        if (QWidget* window = widget())
            window->setWindowState(Qt::WindowFullScreen);
    }
}

void WindowObject::onRequestHide() {
    if (QWidget* window = widget())
        window->hide();
}

bool closeAgreed(const IJEXObject::EventResult& answer) {
    return !answer.first || answer.second.isVoid() || answer.second.toBoolean();
}

// Without a handler of its own, or with one that gives nothing or true, the window goes with
// its object.
void WindowObject::performOnClose() {
    if (closeAgreed(IJEXObject::issueEvent(LocalReference(self()), sym(u"Close"), {}, nullptr, EventModel::Send)))
        method(sym(u"delete"), -1).invoke({}, false);
}

void WindowObject::performOnWindowStateChange() {
    const QWidget* window = widget();
    if (!window)
        return;
    sendState(LocalReference(self()), std::int64_t(WindowManager::toWindowState(window->windowState())));
}

void WindowObject::postWindowActivate(const LocalReference& object, bool activate) {
    sendState(object, activate ? kStateFront : kStateBack);
}

void WindowObject::performOnResize() {
    const QWidget* window = widget();
    if (!window)
        return;
    setFrame(QRect(frame().topLeft(), window->size()));
    sendState(LocalReference(self()), kStateResize);
}

void WindowObject::performOnMove() {
    const QWidget* window = widget();
    if (!window)
        return;
    setFrame(QRect(window->pos() - mFrameOffset, frame().size()));
}

Variant WindowObject::fncSetWindowState(std::vector<Variant>&& args) {
    const std::int64_t state = args.empty() ? 0 : args[0].toPrimitive().toInteger();
    QWidget* window = widget();
    if (!window)
        return Variant();
    switch (state & 3) {
    case 1:
        window->setWindowState(Qt::WindowMinimized);
        break;
    case 2:
        window->setWindowState(Qt::WindowMaximized);
        break;
    case 3:
        window->setWindowState(Qt::WindowNoState);
        break;
    default:
        break;
    }
    if (state & kStateFront) {
        window->activateWindow();
        window->raise();
    } else if (state & kStateBack) {
        window->lower();
    }
    if (state & kStateFullScreen) {
        if (isBeforeFirstSync()) {
            mFullScreenPending = true;
            regSync();
        } else {
            window->setWindowState(Qt::WindowFullScreen);
        }
    }
    return Variant();
}

} // namespace jex::objects::ui
