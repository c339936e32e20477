// The focus object around the keyboard focus: the widget's focus changes as "GetFocus" and
// "LostFocus", the highlight frame while it has the focus, the script's focus requests and
// the keys that move the focus along the window's chain.

#include <jex_ui/objects/focus_object.h>

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/root_object.h>
#include <jex_ui/objects/tab_frame_object.h>
#include <jex_ui/widgets/qjex_focus_frame.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/style_manager.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/modal_blocking.h>

#include "base/ui_declaration.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <utility>

namespace jex::objects::ui {

namespace {

// Above 0 while a focus change is handled: focus requests then wait for the event loop.
std::atomic<int> sFocusEventDepth{0};

struct FocusEventDepth {
    FocusEventDepth() { ++sFocusEventDepth; }
    ~FocusEventDepth() { --sFocusEventDepth; }
};

// Set while FocusObject::refocus hands the focus over; focus changes happen on the GUI thread.
bool sRefocusing = false;

class FocusEventFilter final : public QObject {
public:
    explicit FocusEventFilter(std::function<void(bool, Qt::FocusReason)> changed) : mChanged(std::move(changed)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            mChanged(event->type() == QEvent::FocusIn, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }

private:
    std::function<void(bool, Qt::FocusReason)> mChanged;
};

// The reason as one of FocusReason's constants: a mnemonic's (Qt's shortcut reason) and the
// menu bar's are none of them, and are told as another way.
std::int64_t scriptReason(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return std::int64_t(reason);
    default:
        return std::int64_t(Qt::OtherFocusReason);
    }
}

QString styleKey(const ActorContext& context) {
    return QString(context.appContext().styleManager().styleKey().str());
}

} // namespace

void FocusObject::onInstancing() {
    DisplayObject::onInstancing();
    QWidget* own = widget();
    if (!own)
        return;
    const Handle::Id id = handleId();
    auto* filter = new FocusEventFilter(inContext<FocusObject>(id, [](FocusObject& o, bool in, Qt::FocusReason reason) {
        const FocusEventDepth depth;
        const std::int64_t given = sRefocusing ? kRefocusReason : scriptReason(reason);
        if (in)
            o.performOnGetFocus(given);
        else
            o.performOnLostFocus(given);
    }));
    filter->setParent(own);
    own->installEventFilter(filter);
    mFocusEventFilter = filter;
    own->setStyle(&QJEXNoFocusProxyStyle::shared(styleKey(context())));
}

void FocusObject::onDestroying() {
    removeHighlight();
    if (mFocusEventFilter) {
        if (QWidget* own = widget())
            own->removeEventFilter(mFocusEventFilter);
        delete mFocusEventFilter.data();
    }
    DisplayObject::onDestroying();
}

void FocusObject::onAfterFirstSync() {
    DisplayObject::onAfterFirstSync();
    if (!mPendingSetFocus || !widget())
        return;
    mPendingSetFocus = false;
    const Handle::Id id = handleId();
    QTimer::singleShot(0, widget(), [id] {
        const Reference::Local<FocusObject> object(id);
        if (!object || !object->widget())
            return;
        object->widget()->setFocus();
        if (ContainerObject* top = object->getTopLevelWidget())
            top->ignoreSetFocus(false);
    });
}

namespace {

bool ignoresFocus(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window->property("jex_ignore_focus").toBool();
}

// A window that a modal window blocks takes no input, so what its focus does meanwhile (the
// window system's passing activation of it as a box over the dialog closes) is no user's doing.
bool blockedByModal(const QWidget* widget) { return blockingModalWindow(widget) != nullptr; }

} // namespace

// The actor's UI root; null under another root, which has no input settings of its own.
const RootObject* FocusObject::uiRoot() const {
    const Reference::Local<IJEXObject> root = context().rootObject();
    return root ? dynamic_cast<const RootObject*>(root.get()) : nullptr;
}

// No focus events while an edit validates, in a window that ignores focus changes, or for a
// pop-up.
bool FocusObject::focusEventsSuppressed(std::int64_t reason) const {
    const RootObject* root = uiRoot();
    return reason == Qt::PopupFocusReason || (root && root->isValidating()) || ignoresFocus(widget());
}

// Inside a tab frame that has not had its first sync, whose pages are not settled yet, the
// focus raises nothing.
bool FocusObject::insideUnsyncedTabFrame() const {
    for (const DisplayObject* above = parentDisplayObject(); above; above = above->parentDisplayObject()) {
        if (flagged(above->cls().features() & ClassFeature::TopLevelWidget))
            break;
        if (dynamic_cast<const TabFrameObject*>(above) && above->isBeforeFirstSync())
            return true;
    }
    return false;
}

void FocusObject::performOnGetFocus(std::int64_t reason) {
    if (focusEventsSuppressed(reason) || blockedByModal(widget()) || insideUnsyncedTabFrame())
        return;
    mToldFocused = true;
    if (ContainerObject* parent = parentContainer())
        parent->ensureVisible(*this);
    if (QWidget* own = widget(); mToolTipOnFocus && own) {
        const QPoint at(0, own->height() - 16);
        QCoreApplication::postEvent(own, new QHelpEvent(QEvent::ToolTip, at, own->mapToGlobal(at)));
    }
    if (mHighlightOnFocus && !mFocusFrame)
        showHighlight();
    raiseEvent(u"GetFocus", {{sym(u"reason"), Variant(Primitive::Integer(reason))}});
}

// The control that has the focus as a modal window opens over its window loses it then; in
// the blocked window nothing more is heard.
void FocusObject::performOnLostFocus(std::int64_t reason) {
    if (focusEventsSuppressed(reason) || (blockedByModal(widget()) && !mToldFocused))
        return;
    mToldFocused = false;
    if (mHighlightOnFocus)
        removeHighlight();
    raiseEvent(u"LostFocus", {{sym(u"reason"), Variant(Primitive::Integer(reason))}});
}

// The frame watches the widget from the next turn of the event loop, when the widget has
// its place.
void FocusObject::showHighlight() {
    QWidget* own = widget();
    if (!own)
        return;
    auto* frame = new QJEXFocusFrame();
    mFocusFrame = frame;
    frame->setStyleSheet(borderInfoToStyleSheet(mHighlightBorder));
    auto* style = new QJEXHighlightProxyStyle(styleKey(context()), int(mHighlightBorder.width));
    style->setParent(frame);
    frame->setStyle(style);
    const QPointer<QWidget> watched = own;
    const QPointer<QJEXFocusFrame> guarded = frame;
    QTimer::singleShot(0, own, [watched, guarded] {
        if (watched && guarded)
            guarded->setWidget(watched);
    });
}

void FocusObject::removeHighlight() {
    if (!mFocusFrame)
        return;
    static_cast<QJEXFocusFrame*>(mFocusFrame.data())->setWidget(nullptr);
    delete mFocusFrame.data();
}

void FocusObject::requestFocus() {
    ContainerObject* top = getTopLevelWidget();
    if (top && !top->isInitialFocusSet()) {
        top->setInitialFocusObject(*this);
        return;
    }
    if (isBeforeFirstSync()) {
        mPendingSetFocus = true;
        if (top)
            top->ignoreSetFocus(true);
        return;
    }
    QWidget* own = widget();
    if (!own)
        return;
    if (sFocusEventDepth > 0) {
        QMetaObject::invokeMethod(own, "setFocus", Qt::QueuedConnection);
        return;
    }
    own->setFocus();
}

bool FocusObject::isHandlingFocusChange() {
    return sFocusEventDepth.load() > 0;
}

void FocusObject::refocus(QWidget* widget) {
    const bool outer = sRefocusing;
    sRefocusing = true;
    widget->setFocus(Qt::OtherFocusReason);
    sRefocusing = outer;
}

void FocusObject::moveFocusTo(QWidget* target, Qt::FocusReason reason) const {
    if (!target)
        return;
    if (sFocusEventDepth <= 0) {
        target->setFocus(reason);
        return;
    }
    // The main window's slot runs after the current focus change; an actor shown outside a
    // main window queues the same step on the target itself.
    if (MainWindow* window = context().shell().mainWindow()) {
        QMetaObject::invokeMethod(window, "setFocusWithReason", Qt::QueuedConnection, Q_ARG(QWidget*, target),
                                  Q_ARG(int, int(reason)));
        return;
    }
    const QPointer<QWidget> guarded = target;
    QTimer::singleShot(0, target, [guarded, reason] {
        if (guarded)
            guarded->setFocus(reason);
    });
}

// Walks the chain from the start, across the top-level container's markers as if its ends
// were joined, to the first visible tab-focusable widget; none when it comes back.
QWidget* FocusObject::searchFocusChain(QWidget* start, bool forward) const {
    if (!start)
        return nullptr;
    const ContainerObject* top = getTopLevelWidget();
    QWidget* begin = top ? top->dummyTabBeginWidget() : nullptr;
    QWidget* end = top ? top->dummyTabEndWidget() : nullptr;
    QWidget* from = forward ? end : begin;
    QWidget* to = forward ? begin : end;
    const auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(start); w && w != start; w = step(w)) {
        if (from && w == from) {
            w = to;
            continue;
        }
        if (w != to && ContainerObject::isTabCandidate(w))
            return w;
    }
    return nullptr;
}

namespace {

QWidget* lastFocusProxy(QWidget* widget) {
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

QWidget* focusStart(QWidget* own) {
    QWidget* focused = QApplication::focusWidget();
    return focused && own && (focused == own || own->isAncestorOf(focused)) ? focused : own;
}

} // namespace

QWidget* FocusObject::nextWidgetInFocusChain() const {
    return searchFocusChain(focusStart(widget()), true);
}

QWidget* FocusObject::previousWidgetInFocusChain() const {
    return searchFocusChain(focusStart(widget()), false);
}

QWidget* FocusObject::nextObjectWidgetInFocusChain() const {
    return searchFocusChain(lastFocusProxy(widget()), true);
}

QWidget* FocusObject::previousObjectWidgetInFocusChain() const {
    return searchFocusChain(lastFocusProxy(widget()), false);
}

bool FocusObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    const Reference::Local<FocusObject> keep = self();
    if (sendKeyDownEvent(key, mods))
        return true;
    // The root's key priority orders the access keys and the tab keys.
    if (const RootObject* root = uiRoot(); root && root->keyPriority() == 1)
        return performAltKey(key, mods) || performTabKey(key, mods) || performObjectKey(key, mods);
    return performTabKey(key, mods) || performAltKey(key, mods) || performObjectKey(key, mods);
}

bool FocusObject::performTabKey(std::int64_t key, Qt::KeyboardModifiers mods) {
    const std::int64_t functionKey = functionKeyFromKeyCode(context(), key, mods);
    if (functionKey == 0 || !parentDisplayObject())
        return false;
    // Containers keep no tab keys of their own: the object's keys alone count.
    const std::int64_t next = mNextTabKey;
    const std::int64_t prev = mPrevTabKey;
    if (functionKey == next) {
        if (QWidget* target = nextWidgetInFocusChain())
            mAutoTabFocus ? moveFocusTo(target, Qt::TabFocusReason) : sendFocusOperation(kFocusNext, key);
        return true;
    }
    if (functionKey == prev) {
        if (QWidget* target = previousWidgetInFocusChain())
            mAutoTabFocus ? moveFocusTo(target, Qt::BacktabFocusReason) : sendFocusOperation(kFocusPrev, key);
        return true;
    }
    return false;
}

// Without automatic tab focus a compatibility application moves the focus itself: it is
// told the direction and the key by the previous generation's focus operation event.
void FocusObject::sendFocusOperation(std::int64_t direction, std::int64_t key) {
    if (!context().isCompatMode())
        return;
    static const qname_t kEventClass =
        qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusOperationEvent"));
    const Reference::Local<IJEXObject> event =
        context().classManager().get(kEventClass).instantiation({}, symbol_t(), symbol_t(), false);
    auto* operation = event ? dynamic_cast<IJEXEventObject*>(event.get()) : nullptr;
    if (!operation)
        return;
    operation->updateEventFrom(Reference::Local<IJEXObject>(handleId()));
    operation->addSpecialEventProperty(sym(u"Direction"), Variant(Primitive::Integer(direction)), false);
    operation->addSpecialEventProperty(sym(u"Key"), Variant(Primitive::String(keyNameFromKeyCode(key, true))), false);
    IJEXObject::issueEvent(event, EventModel::Post);
}

bool FocusObject::performObjectKey(std::int64_t key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Tab) {
        moveFocusTo(nextWidgetInFocusChain(), Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Backtab) {
        moveFocusTo(previousWidgetInFocusChain(), Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

} // namespace jex::objects::ui
