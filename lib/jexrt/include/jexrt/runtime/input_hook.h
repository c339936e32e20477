#pragma once

// The keyboard and mouse input of the main thread, watched before any window sees it:
// - input guards: while a script runs the user's presses queue up; presses made after a
//   guard's time-out are dropped when they are dispatched after the run, so that a click made
//   while the application was busy does not act on whatever the window shows afterwards;
// - hook functions: class-library code sees every key or mouse event first and may swallow it.
// The hooks are an application-wide event filter on the Qt application object.

#include <jex/types/id_base.h>
#include <jex/types/non_copy_move.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <shared_mutex>

class QInputEvent;
class QKeyEvent;
class QObject;

namespace jex {

class InputHook : public non_copy_move {
public:
    struct _hook_id_t {};
    struct _input_guard_id_t {};
    using hook_id_t = issuable_id_base_t<_hook_id_t, std::uint64_t>;
    using input_guard_id_t = issuable_id_base_t<_input_guard_id_t, std::uint64_t>;
    using Clock = std::chrono::steady_clock;

    // The event handed to keyboard hook functions.
    struct KeyboardHookStruct {
        std::int32_t type;      // 6 key press, 7 key release
        std::int32_t key;       // Windows virtual-key code (0 for keys without one)
        std::int32_t modifiers; // Qt bits: Shift, Control, Alt, Meta
    };
    // The event handed to mouse hook functions.
    struct MouseHookStruct {
        std::int32_t type;   // 2 press, 3 release, 4 double click, 31 wheel, 0 anything else
        std::int32_t button; // 1 left, 2 right, 4 middle, 0 none
        std::int32_t x;      // cursor position in screen coordinates
        std::int32_t y;
        std::int32_t modifiers;
    };
    using KeyboardHookProc = std::function<bool(const KeyboardHookStruct&)>;
    using MouseHookProc = std::function<bool(const MouseHookStruct&)>;

    static constexpr std::chrono::nanoseconds DEFAULT_INPUT_TIMEOUT{100'000'000};

    // Makes the instance on the main thread. The hooks go onto the application object as
    // soon as one exists (at once, or when the Qt application is constructed later).
    static void prepare();
    // Removes the hooks for good; functions, targets and guards stay.
    static void dispose();

    // A function that sees each key (mouse) event first; true swallows the event. An empty
    // function is a broken invariant. Hook functions must not add or remove hooks or targets.
    static hook_id_t addKeyboardHook(KeyboardHookProc proc);
    static hook_id_t addMouseHook(MouseHookProc proc);
    // Unknown ids are ignored.
    static void remove(hook_id_t id);

    // The windows (native window ids) on which guards act while one of them is active.
    static void addHookTargetWindow(std::size_t window);
    static void remove(std::size_t window);

    // Starts a guard now; any thread.
    static input_guard_id_t lock(std::chrono::nanoseconds timeout);
    // Ends the guard now, on the thread that started it; it stays until a later hit test finds
    // it expired, unless its run ended too soon for it to drop anything (before its time-out,
    // less the grace after an unlock). Unknown ids are ignored.
    static void unlock(input_guard_id_t id);

protected:
    InputHook();
    ~InputHook();

    static InputHook& instance();

    // The hook procedures: the application's event filter hands them the input events that
    // arrive at a window. True swallows the event.
    static bool keyboardProc(const QKeyEvent& event);
    static bool mouseProc(const QInputEvent& event);
    bool keyboardProcProxy(const QKeyEvent& event);
    bool mouseProcProxy(const QInputEvent& event);

    // The id of the first guard that drops an event stamped `event` (0: none); `elapsed`, when
    // given, receives the event's time since that guard's lock. Removes guards that ended more
    // than 3 seconds before the event.
    static input_guard_id_t inputGuardHitTest(Clock::time_point event, std::chrono::nanoseconds* elapsed = nullptr);
    // When the event was made, on the steady clock.
    static Clock::time_point getWin32MessageTime(const QInputEvent& event);
    // Whether the native window id is a registered target.
    static bool isHookTargetWindow(std::size_t window);

    void _enableHook();
    void _disableHook();

private:
    struct InputGuard {
        Clock::time_point unlockedAt;
        Clock::time_point lockedAt;
        std::chrono::nanoseconds timeout;
    };
    class Filter;

    // Whether a guard drops an event that arrives while `window` is active.
    bool guardDrops(std::size_t window, Clock::time_point event, std::int32_t type, const char* kind);
    // On the main thread; installOnApplication is its form for the application's constructor
    // and for queued calls.
    void installFilter();
    static void installOnApplication();

    std::shared_mutex mHookLock;
    std::map<hook_id_t, KeyboardHookProc> mKeyboardHooks;
    std::map<hook_id_t, MouseHookProc> mMouseHooks;
    std::set<std::size_t> mTargetWindows;
    std::shared_mutex mGuardLock;
    std::map<input_guard_id_t, InputGuard> mInputGuards;
    // The application event filter stands in for both hooks; made and installed on the main
    // thread. `dispose` may come from any thread (the crash handlers), so the filter also
    // asks this flag before it acts.
    std::unique_ptr<Filter> mFilter;
    std::atomic<bool> mDisposed{false};
};

} // namespace jex
