#include <jexrt/runtime/input_hook.h>

#include "extras/virtual_key.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jex_application.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

#include <exception>
#include <mutex>
#include <vector>

namespace jex {

namespace {

using namespace std::chrono_literals;

// A dropped press may be stamped up to this long after its guard's unlock: the presses that
// queued up during the run are dispatched right after it.
constexpr auto kUnlockGrace = 10ms;
// A guard this long past its unlock can no longer drop anything queued during its run.
constexpr auto kGuardExpiry = 3s;
// Event stamps older than this are not trusted to be on the steady clock (see getWin32MessageTime).
constexpr std::uint32_t kMaxStampAgeMs = 3'600'000;

constexpr std::int32_t kModifierMask = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

std::int32_t modifierBits(const QInputEvent& event) {
    return static_cast<std::int32_t>(event.modifiers()) & kModifierMask;
}

std::int32_t buttonBits(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

InputHook::MouseHookStruct mouseHookStruct(const QInputEvent& event) {
    InputHook::MouseHookStruct m{0, 0, 0, 0, modifierBits(event)};
    if (event.type() == QEvent::Wheel) {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        m.type = QEvent::Wheel;
        m.x = qRound(wheel.globalPosition().x());
        m.y = qRound(wheel.globalPosition().y());
        return m;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    m.x = mouse.globalPos().x();
    m.y = mouse.globalPos().y();
    // Presses, releases and double clicks of the three main buttons; extra buttons and moves
    // count as "other".
    const std::int32_t button = buttonBits(mouse.button());
    if (button != 0 && (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease ||
                        event.type() == QEvent::MouseButtonDblClick)) {
        m.type = event.type();
        m.button = button;
    }
    return m;
}

// The native id of the active top-level window, 0 when none is active.
std::size_t activeWindowId() {
    const QWidget* window = QApplication::activeWindow();
    return window ? static_cast<std::size_t>(window->internalWinId()) : 0;
}

// A script exception from a hook function is reported as unhandled, outside the hook lock
// (the report may open a message box, whose input comes through the hooks again). The
// event then passes.
void reportHookException(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const jex_exception& e) {
        auto* app = qobject_cast<JEXApplication*>(QCoreApplication::instance());
        if (app && app->tryGetAppContext())
            app->handleCurrentExceptionForIsolation();
        else
            Log::e(LogType::App, [&e](QTextStream& s) { s << "InputHook : hook function failed: " << e.what(); });
    }
}

// Calls the hook functions in id order, under the hook lock, until one swallows the event.
// A script exception ends the walk and is reported once the lock is released.
template <class Hooks, class Event>
bool callHooks(std::shared_mutex& hookLock, const Hooks& hooks, const Event& event) {
    std::exception_ptr failure;
    {
        std::shared_lock<std::shared_mutex> lock(hookLock);
        try {
            for (const auto& [id, proc] : hooks)
                if (proc(event))
                    return true;
        } catch (const jex_exception&) {
            failure = std::current_exception();
        }
    }
    if (failure)
        reportHookException(failure);
    return false;
}

// A guard not yet unlocked. A guard never hits while it is locked, so the shared list only
// takes it at its unlock, and only when some event could hit it then: every handler that an
// event reaches from native code runs under a guard of its own, almost always far shorter
// than its time-out.
struct OpenGuard {
    InputHook::input_guard_id_t id;
    InputHook::Clock::time_point lockedAt;
    std::chrono::nanoseconds timeout;
};

// The calling thread's open guards, innermost last.
std::vector<OpenGuard>& openGuards() {
    thread_local std::vector<OpenGuard> open;
    return open;
}

} // namespace

// The hooks' stand-in: an application-wide filter that sees each input event as it reaches a
// window from the window system, before any widget.
class InputHook::Filter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return !instance().mDisposed.load(std::memory_order_relaxed) &&
                   keyboardProc(static_cast<const QKeyEvent&>(*event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return !instance().mDisposed.load(std::memory_order_relaxed) &&
                   mouseProc(static_cast<const QInputEvent&>(*event));
        default:
            return false;
        }
    }
};

InputHook::InputHook() {
    _enableHook();
}

InputHook::~InputHook() {
    _disableHook();
}

InputHook& InputHook::instance() {
    static InputHook hook;
    return hook;
}

void InputHook::prepare() {
    instance();
}

void InputHook::dispose() {
    instance()._disableHook();
}

void InputHook::_enableHook() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Prepared before the application object: the hooks go on when it is constructed.
        qAddPreRoutine(&InputHook::installOnApplication);
        return;
    }
    if (app->thread() == QThread::currentThread())
        installFilter();
    else
        QMetaObject::invokeMethod(app, &InputHook::installOnApplication, Qt::QueuedConnection);
}

void InputHook::installOnApplication() {
    instance().installFilter();
}

void InputHook::installFilter() {
    QCoreApplication* app = QCoreApplication::instance();
    if (mDisposed.load() || !app)
        return;
    if (!mFilter)
        mFilter = std::make_unique<Filter>();
    app->installEventFilter(mFilter.get());
}

void InputHook::_disableHook() {
    mDisposed.store(true);
    // The filter object belongs to the main thread; elsewhere the flag alone stops it.
    QCoreApplication* app = QCoreApplication::instance();
    if (mFilter && app && app->thread() == QThread::currentThread())
        app->removeEventFilter(mFilter.get());
}

InputHook::hook_id_t InputHook::addKeyboardHook(KeyboardHookProc proc) {
    JEX_ASSERT(proc != nullptr);
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mHookLock);
    const hook_id_t id = hook_id_t::issue();
    self.mKeyboardHooks.emplace(id, std::move(proc));
    return id;
}

InputHook::hook_id_t InputHook::addMouseHook(MouseHookProc proc) {
    JEX_ASSERT(proc != nullptr);
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mHookLock);
    const hook_id_t id = hook_id_t::issue();
    self.mMouseHooks.emplace(id, std::move(proc));
    return id;
}

void InputHook::remove(hook_id_t id) {
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mHookLock);
    self.mKeyboardHooks.erase(id);
    self.mMouseHooks.erase(id);
}

void InputHook::addHookTargetWindow(std::size_t window) {
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mHookLock);
    self.mTargetWindows.insert(window);
}

void InputHook::remove(std::size_t window) {
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mHookLock);
    self.mTargetWindows.erase(window);
}

bool InputHook::isHookTargetWindow(std::size_t window) {
    InputHook& self = instance();
    std::shared_lock<std::shared_mutex> lock(self.mHookLock);
    return self.mTargetWindows.count(window) != 0;
}

InputHook::input_guard_id_t InputHook::lock(std::chrono::nanoseconds timeout) {
    // The hooks go on with the instance, whose first use this may be.
    instance();
    const input_guard_id_t id = input_guard_id_t::issue();
    openGuards().push_back({id, Clock::now(), timeout});
    return id;
}

void InputHook::unlock(input_guard_id_t id) {
    const Clock::time_point now = Clock::now();
    std::vector<OpenGuard>& open = openGuards();
    auto found = open.end();
    while (found != open.begin() && (found - 1)->id != id)
        --found;
    if (found == open.begin())
        return;
    const OpenGuard guard = *--found;
    open.erase(found);
    // An event hits from the time-out on and until the grace after the unlock: a run that ended
    // before its time-out less the grace drops nothing.
    if (!(guard.lockedAt + guard.timeout < now + kUnlockGrace))
        return;
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mGuardLock);
    self.mInputGuards.emplace(id, InputGuard{now, guard.lockedAt, guard.timeout});
}

InputHook::input_guard_id_t InputHook::inputGuardHitTest(Clock::time_point event, std::chrono::nanoseconds* elapsed) {
    InputHook& self = instance();
    std::unique_lock<std::shared_mutex> lock(self.mGuardLock);
    for (auto it = self.mInputGuards.begin(); it != self.mInputGuards.end();) {
        const InputGuard& guard = it->second;
        // A guard not yet unlocked never hits: its run is still going, and what the thread
        // handles meanwhile (a modal dialog of the script) must pass. The comparison is
        // written so that the largest time point cannot overflow.
        const bool unlocked = guard.unlockedAt != Clock::time_point::max();
        if (event - guard.lockedAt >= guard.timeout && unlocked && event - kUnlockGrace < guard.unlockedAt) {
            if (elapsed)
                *elapsed = event - guard.lockedAt;
            return it->first;
        }
        if (unlocked && guard.unlockedAt < event - kGuardExpiry)
            it = self.mInputGuards.erase(it);
        else
            ++it;
    }
    return input_guard_id_t();
}

InputHook::Clock::time_point InputHook::getWin32MessageTime(const QInputEvent& event) {
    // Qt stamps window-system input in milliseconds of the window system's clock, which on
    // Linux (X.Org, Wayland compositors) is the monotonic clock that the steady clock reads
    // as well. The difference is taken as an unsigned 32-bit number, as the stamps of X
    // wrap at 32 bits. A stamp that is missing, from the future or older than an hour
    // is not on that clock (events made by the program, a remote display): the event counts
    // as made when it arrives.
    const Clock::time_point now = Clock::now();
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const ulong stamp = event.timestamp();
    const auto age = static_cast<std::uint32_t>(static_cast<std::uint64_t>(nowMs) - stamp);
    if (stamp == 0 || age > kMaxStampAgeMs)
        return now;
    return now - std::chrono::milliseconds(age);
}

bool InputHook::guardDrops(std::size_t window, Clock::time_point event, std::int32_t type, const char* kind) {
    if (window == 0 || !isHookTargetWindow(window))
        return false;
    std::chrono::nanoseconds elapsed{0};
    const input_guard_id_t hit = inputGuardHitTest(event, &elapsed);
    if (hit.empty())
        return false;
    std::size_t held;
    {
        std::shared_lock<std::shared_mutex> lock(mGuardLock);
        held = mInputGuards.size();
    }
    Log::d(LogType::App, [&](QTextStream& s) {
        s << "InputHook : blocked:" << kind << '[' << hit.id() << "](" << held << ") type=" << Qt::hex << type
          << Qt::dec << " elapsed=" << elapsed.count() / 1'000'000 << "[msec]";
    });
    return true;
}

bool InputHook::keyboardProc(const QKeyEvent& event) {
    if (!AppContext::isMainThread()) {
        Log::w(LogType::App, u"InputHook : invalid callback thread - keyboardProc");
        return false;
    }
    return instance().keyboardProcProxy(event);
}

bool InputHook::mouseProc(const QInputEvent& event) {
    if (!AppContext::isMainThread()) {
        Log::w(LogType::App, u"InputHook : invalid callback thread - mouseProc");
        return false;
    }
    return instance().mouseProcProxy(event);
}

bool InputHook::keyboardProcProxy(const QKeyEvent& event) {
    const KeyboardHookStruct key{event.type() == QEvent::KeyRelease ? QEvent::KeyRelease : QEvent::KeyPress,
                                 windowsVirtualKey(event.key(), event.modifiers()), modifierBits(event)};
    if (key.type == QEvent::KeyPress && guardDrops(activeWindowId(), getWin32MessageTime(event), key.type, "keyboard"))
        return true;
    if (QApplication::activePopupWidget())
        return false;
    return callHooks(mHookLock, mKeyboardHooks, key);
}

bool InputHook::mouseProcProxy(const QInputEvent& event) {
    const MouseHookStruct mouse = mouseHookStruct(event);
    const bool guarded =
        mouse.type == QEvent::MouseButtonPress || mouse.type == QEvent::MouseButtonDblClick || mouse.type == QEvent::Wheel;
    if (guarded && guardDrops(activeWindowId(), getWin32MessageTime(event), mouse.type, "mouse"))
        return true;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    return callHooks(mHookLock, mMouseHooks, mouse);
}

} // namespace jex
