// The input hook: guards that drop presses queued during a long script run, and hook
// functions that see keyboard and mouse input before any window.

#include <jexrt/runtime/input_hook.h>

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <vector>

namespace jex::test {
namespace {

using namespace std::chrono_literals;
using Clock = InputHook::Clock;
using GuardId = InputHook::input_guard_id_t;

// The hook is prepared before the application object exists, as a runtime process does it:
// its filter must still reach the application made afterwards.
class PreparedApplication : public ::testing::Environment {
public:
    void SetUp() override {
        InputHook::prepare();
        static int argc = 1;
        static char name[] = "jexrt_input_hook_test";
        static char* argv[] = {name, nullptr};
        mApp = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete mApp;
        mApp = nullptr;
    }

private:
    QApplication* mApp = nullptr;
};
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new PreparedApplication);

struct Probe : InputHook {
    using InputHook::getWin32MessageTime;
    using InputHook::inputGuardHitTest;
    using InputHook::isHookTargetWindow;

    // Drops every guard that has been unlocked, so that guards of earlier tests cannot hit.
    static void forgetUnlockedGuards() { inputGuardHitTest(Clock::now() + 24h); }
};

// Times bracketing one guard's lock and unlock: lockedAt lies in [lockedAfter, lockedBefore]
// and unlockedAt in [unlockedAfter, unlockedBefore].
struct GuardedRun {
    GuardId id;
    Clock::time_point lockedAfter, lockedBefore, unlockedAfter, unlockedBefore;
};

GuardedRun guardedRun(std::chrono::nanoseconds timeout) {
    GuardedRun run;
    run.lockedAfter = Clock::now();
    run.id = InputHook::lock(timeout);
    run.lockedBefore = Clock::now();
    run.unlockedAfter = Clock::now();
    InputHook::unlock(run.id);
    run.unlockedBefore = Clock::now();
    return run;
}

class InputGuardTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::forgetUnlockedGuards(); }
};

TEST_F(InputGuardTest, IdsCountUpFromOneAndZeroMeansNone) {
    const GuardId first = InputHook::lock(InputHook::DEFAULT_INPUT_TIMEOUT);
    const GuardId second = InputHook::lock(InputHook::DEFAULT_INPUT_TIMEOUT);
    EXPECT_GE(first.id(), 1u);
    EXPECT_EQ(second.id(), first.id() + 1);
    InputHook::unlock(first);
    InputHook::unlock(second);
    InputHook::unlock(second);
    InputHook::unlock(GuardId(999'999'999)); // unknown: ignored
    EXPECT_EQ(InputHook::DEFAULT_INPUT_TIMEOUT, 100ms);

    const InputHook::hook_id_t keyboard = InputHook::addKeyboardHook([](const auto&) { return false; });
    const InputHook::hook_id_t mouse = InputHook::addMouseHook([](const auto&) { return false; });
    EXPECT_EQ(mouse.id(), keyboard.id() + 1) << "both kinds of hook function share one counter";
    InputHook::remove(keyboard);
    InputHook::remove(mouse);
    InputHook::remove(InputHook::hook_id_t(999'999'999));
}

TEST_F(InputGuardTest, DropsWhatIsStampedFromTheTimeOutUntilTenMillisecondsAfterTheUnlock) {
    // Each event time is taken from the bracket that makes the expectation hold whatever the
    // exact lock and unlock times inside it.
    enum class From { LockedAfter, LockedBefore, UnlockedAfter, UnlockedBefore };
    struct Case {
        const char* what;
        std::chrono::nanoseconds timeout;
        From from;
        std::chrono::nanoseconds offset;
        bool hit;
    };
    const Case cases[] = {
        {"before the lock", 0ms, From::LockedAfter, -1ms, false},
        {"time-out 0: the lock itself", 0ms, From::LockedBefore, 0ms, true},
        {"5 ms after the unlock", 0ms, From::UnlockedAfter, 5ms, true},
        {"15 ms after the unlock", 0ms, From::UnlockedBefore, 15ms, false},
        {"exactly 10 ms after the unlock", 0ms, From::UnlockedBefore, 10ms, false},
        {"before the time-out elapsed", 5ms, From::LockedAfter, 4ms, false},
        {"once the time-out elapsed", 5ms, From::LockedBefore, 5ms, true},
        {"an hour's time-out never elapses in a short run", 1h, From::UnlockedAfter, 5ms, false},
    };
    for (const Case& c : cases) {
        Probe::forgetUnlockedGuards();
        const GuardedRun run = guardedRun(c.timeout);
        const Clock::time_point base = c.from == From::LockedAfter     ? run.lockedAfter
                                       : c.from == From::LockedBefore  ? run.lockedBefore
                                       : c.from == From::UnlockedAfter ? run.unlockedAfter
                                                                       : run.unlockedBefore;
        std::chrono::nanoseconds elapsed{-1};
        const GuardId hit = Probe::inputGuardHitTest(base + c.offset, &elapsed);
        if (c.hit) {
            EXPECT_EQ(hit, run.id) << c.what;
            EXPECT_GE(elapsed, base + c.offset - run.lockedBefore) << c.what;
            EXPECT_LE(elapsed, base + c.offset - run.lockedAfter) << c.what;
        } else {
            EXPECT_TRUE(hit.empty()) << c.what;
            EXPECT_EQ(elapsed, -1ns) << c.what << ": the elapsed time is only given on a hit";
        }
    }
}

TEST_F(InputGuardTest, AGuardStillLockedNeverDropsAnything) {
    // Input handled during the run itself (a modal dialog of the script) must pass.
    const Clock::time_point before = Clock::now();
    const GuardId id = InputHook::lock(0ns);
    for (const auto offset : {0ms, 5ms, 1000ms, 10'000ms})
        EXPECT_TRUE(Probe::inputGuardHitTest(before + offset).empty());
    EXPECT_TRUE(Probe::inputGuardHitTest(before + 24h).empty()) << "and it is not expired either";
    const Clock::time_point beforeUnlock = Clock::now();
    InputHook::unlock(id);
    EXPECT_EQ(Probe::inputGuardHitTest(beforeUnlock), id) << "it is still there once unlocked";
}

TEST_F(InputGuardTest, NestedGuardsEndInAnyOrderEachAtItsOwnUnlock) {
    // A held run's guard outlives the runs inside it, and a run may end its guard before an
    // inner one ends (a modal dialog's loop run from a handler).
    const GuardId outer = InputHook::lock(0ns);
    const GuardId middle = InputHook::lock(1h);
    const GuardId inner = InputHook::lock(0ns);
    const Clock::time_point outerEnds = Clock::now();
    InputHook::unlock(outer);
    EXPECT_EQ(Probe::inputGuardHitTest(outerEnds), outer) << "the outer guard ended, the inner ones still run";
    Probe::forgetUnlockedGuards();
    InputHook::unlock(outer);
    EXPECT_TRUE(Probe::inputGuardHitTest(Clock::now()).empty()) << "a guard ends once";
    InputHook::unlock(middle);
    EXPECT_TRUE(Probe::inputGuardHitTest(Clock::now()).empty()) << "the inner guard still runs";
    const Clock::time_point innerEnds = Clock::now();
    InputHook::unlock(inner);
    EXPECT_EQ(Probe::inputGuardHitTest(innerEnds), inner);
}

TEST_F(InputGuardTest, AGuardGoesAtTheFirstMissMoreThanThreeSecondsAfterItsUnlock) {
    const GuardedRun run = guardedRun(0ns);
    EXPECT_TRUE(Probe::inputGuardHitTest(run.unlockedAfter + 2s).empty());
    EXPECT_EQ(Probe::inputGuardHitTest(run.unlockedAfter + 5ms), run.id) << "2 s later it was kept";
    EXPECT_TRUE(Probe::inputGuardHitTest(run.unlockedBefore + 3s + 1ms).empty());
    EXPECT_TRUE(Probe::inputGuardHitTest(run.unlockedAfter + 5ms).empty()) << "3 s later it was removed";
}

TEST_F(InputGuardTest, TheFirstGuardByIdAnswers) {
    const GuardedRun first = guardedRun(0ns);
    const GuardedRun second = guardedRun(0ns);
    // An event both guards drop: after the second lock, less than 10 ms after the first unlock.
    const Clock::time_point event = second.lockedBefore;
    if (event >= first.unlockedAfter + 10ms)
        GTEST_SKIP() << "the thread was held up between the two runs";
    EXPECT_EQ(Probe::inputGuardHitTest(event), first.id);
}

TEST(InputHookEventTime, TheStampIsReadOnTheSteadyClockUnlessItCannotBeOne) {
    const auto nowMs = [] {
        return static_cast<ulong>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
    };
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);

    const Clock::time_point before = Clock::now();
    event.setTimestamp(nowMs() - 1000);
    const Clock::time_point second = Probe::getWin32MessageTime(event);
    EXPECT_GE(second, before - 1001ms);
    EXPECT_LE(second, Clock::now() - 999ms);

    struct Case {
        const char* what;
        ulong stamp;
    };
    const Case received[] = {
        {"no stamp", 0},
        {"from the future", nowMs() + 60'000},
        {"older than an hour", nowMs() - 7'200'000},
    };
    for (const Case& c : received) {
        event.setTimestamp(c.stamp);
        const Clock::time_point from = Clock::now();
        const Clock::time_point time = Probe::getWin32MessageTime(event);
        EXPECT_GE(time, from) << c.what << ": the receive time";
        EXPECT_LE(time, Clock::now()) << c.what;
    }
}

// A shown top-level window that counts the input reaching it.
class Target : public QWidget {
public:
    Target() {
        resize(100, 100);
        show();
        QApplication::setActiveWindow(this);
    }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }

    std::size_t id() const { return static_cast<std::size_t>(winId()); }

    int keys = 0;
    int presses = 0;
};

// Delivers like the window system does: to the top-level window, through the application.
void sendKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, ulong stamp = 0,
             QEvent::Type type = QEvent::KeyPress) {
    QKeyEvent event(type, key, modifiers);
    event.setTimestamp(stamp);
    QApplication::sendEvent(window.windowHandle(), &event);
}

void sendMouse(QWidget& window, QEvent::Type type, ulong stamp = 0, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local(10, 20);
    QMouseEvent event(type, local, local, window.mapToGlobal(QPoint(10, 20)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::ControlModifier, Qt::MouseEventSynthesizedByApplication);
    event.setTimestamp(stamp);
    QApplication::sendEvent(window.windowHandle(), &event);
}

class InputHookFilterTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::forgetUnlockedGuards(); }
    void TearDown() override {
        for (const InputHook::hook_id_t id : mHooks)
            InputHook::remove(id);
        InputHook::remove(mWindow.id());
    }

    void keyboardHook(std::function<bool(const InputHook::KeyboardHookStruct&)> proc) {
        mHooks.push_back(InputHook::addKeyboardHook(std::move(proc)));
    }
    void mouseHook(std::function<bool(const InputHook::MouseHookStruct&)> proc) {
        mHooks.push_back(InputHook::addMouseHook(std::move(proc)));
    }

    // A run whose guard drops what is stamped just after it: the stamp (whole milliseconds on
    // the steady clock) lies after the lock and not later than the unlock. Spins for at most
    // two milliseconds so that such a millisecond exists.
    ulong stampDroppedByARun() {
        const GuardId id = InputHook::lock(0ns);
        const auto lockedMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()) + 1ms;
        while (Clock::now().time_since_epoch() < lockedMs) {
        }
        InputHook::unlock(id);
        return static_cast<ulong>(lockedMs.count());
    }

    Target mWindow;
    std::vector<InputHook::hook_id_t> mHooks;
};

TEST_F(InputHookFilterTest, TheWindowsAreTargetsWhileRegistered) {
    EXPECT_FALSE(Probe::isHookTargetWindow(mWindow.id()));
    InputHook::addHookTargetWindow(mWindow.id());
    EXPECT_TRUE(Probe::isHookTargetWindow(mWindow.id()));
    InputHook::remove(mWindow.id());
    EXPECT_FALSE(Probe::isHookTargetWindow(mWindow.id()));
}

TEST_F(InputHookFilterTest, AGuardDropsAQueuedPressAtATargetWindowWithOneLine) {
    InputHook::addHookTargetWindow(mWindow.id());
    std::vector<int> passed;
    mouseHook([&](const InputHook::MouseHookStruct& mouse) {
        passed.push_back(mouse.type);
        return false;
    });
    LogRecorder log;

    sendMouse(mWindow, QEvent::MouseButtonPress, stampDroppedByARun());
    EXPECT_EQ(mWindow.presses, 0) << "the click made during the run is dropped";
    const std::vector<QString> lines = log.find(LogLevel::Debug, LogType::App, QStringLiteral("InputHook : blocked:"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^InputHook : blocked:mouse\\[\\d+\\]\\(\\d+\\) type=2 elapsed=\\d+\\[msec\\]$"))
                    .match(lines.front())
                    .hasMatch())
        << lines.front().toStdString();

    const ulong stamp = stampDroppedByARun();
    sendMouse(mWindow, QEvent::MouseButtonRelease, stamp);
    sendMouse(mWindow, QEvent::MouseMove, stamp);
    EXPECT_EQ(passed, (std::vector<int>{3, 0})) << "releases and moves are never dropped";
    sendKey(mWindow, Qt::Key_A, Qt::NoModifier, stamp, QEvent::KeyRelease);
    sendKey(mWindow, Qt::Key_A, Qt::NoModifier, stamp);
    EXPECT_EQ(mWindow.keys, 0) << "a key press is dropped too";
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::App, QStringLiteral("InputHook : blocked:keyboard[")).size(), 1u);

    Probe::forgetUnlockedGuards();
    sendMouse(mWindow, QEvent::MouseButtonPress);
    sendKey(mWindow, Qt::Key_A);
    EXPECT_EQ(mWindow.presses, 1) << "without guards input passes";
    EXPECT_EQ(mWindow.keys, 1);
}

TEST_F(InputHookFilterTest, GuardsLeaveWindowsThatAreNotTargetsAlone) {
    sendMouse(mWindow, QEvent::MouseButtonPress, stampDroppedByARun());
    sendKey(mWindow, Qt::Key_A, Qt::NoModifier, stampDroppedByARun());
    EXPECT_EQ(mWindow.presses, 1);
    EXPECT_EQ(mWindow.keys, 1);
}

TEST_F(InputHookFilterTest, KeyboardHookFunctionsRunByIdUntilOneSwallowsTheKey) {
    std::vector<InputHook::KeyboardHookStruct> seen;
    std::vector<int> order;
    bool firstSwallows = true;
    keyboardHook([&](const InputHook::KeyboardHookStruct& key) {
        seen.push_back(key);
        order.push_back(1);
        return firstSwallows;
    });
    keyboardHook([&](const InputHook::KeyboardHookStruct&) {
        order.push_back(2);
        return false;
    });

    sendKey(mWindow, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(mWindow.keys, 0) << "swallowed";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, 6);
    EXPECT_EQ(seen[0].key, 0x41);
    EXPECT_EQ(seen[0].modifiers, 0x02000000);

    firstSwallows = false;
    order.clear();
    sendKey(mWindow, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier, 0, QEvent::KeyRelease);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen.back().type, 7);
    EXPECT_EQ(seen.back().key, 0x74);
    EXPECT_EQ(seen.back().modifiers, 0x04000000 | 0x08000000);
}

TEST_F(InputHookFilterTest, KeysGetTheirWindowsVirtualKeyCodes) {
    std::vector<int> keys;
    keyboardHook([&](const InputHook::KeyboardHookStruct& key) {
        keys.push_back(key.key);
        return false;
    });
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int vk;
    } cases[] = {
        {Qt::Key_7, Qt::NoModifier, '7'},       {Qt::Key_7, Qt::KeypadModifier, 0x67},
        {Qt::Key_Return, Qt::NoModifier, 0x0D}, {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Left, Qt::NoModifier, 0x25},   {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_F24, Qt::NoModifier, 0x87},    {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Comma, Qt::NoModifier, 0xBC},  {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        keys.clear();
        sendKey(mWindow, c.key, c.modifiers);
        EXPECT_EQ(keys, (std::vector<int>{c.vk})) << std::hex << c.key;
    }
}

TEST_F(InputHookFilterTest, MouseHookFunctionsSeeTheQtTypeButtonAndScreenPosition) {
    std::vector<InputHook::MouseHookStruct> seen;
    mouseHook([&](const InputHook::MouseHookStruct& mouse) {
        seen.push_back(mouse);
        return mouse.type == QEvent::MouseButtonDblClick;
    });
    sendMouse(mWindow, QEvent::MouseButtonPress, 0, Qt::RightButton);
    sendMouse(mWindow, QEvent::MouseMove);
    sendMouse(mWindow, QEvent::MouseButtonPress, 0, Qt::BackButton);
    sendMouse(mWindow, QEvent::MouseButtonDblClick);
    QWheelEvent wheel(QPointF(5, 5), QPointF(mWindow.mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mWindow.windowHandle(), &wheel);

    ASSERT_EQ(seen.size(), 5u);
    const QPoint global = mWindow.mapToGlobal(QPoint(10, 20));
    EXPECT_EQ(seen[0].type, 2);
    EXPECT_EQ(seen[0].button, 2);
    EXPECT_EQ(seen[0].x, global.x());
    EXPECT_EQ(seen[0].y, global.y());
    EXPECT_EQ(seen[0].modifiers, 0x04000000);
    EXPECT_EQ((std::pair{seen[1].type, seen[1].button}), (std::pair{0, 0})) << "a move";
    EXPECT_EQ((std::pair{seen[2].type, seen[2].button}), (std::pair{0, 0})) << "an extra button";
    EXPECT_EQ((std::pair{seen[3].type, seen[3].button}), (std::pair{4, 1}));
    EXPECT_EQ((std::pair{seen[4].type, seen[4].button}), (std::pair{31, 0}));
    EXPECT_EQ(mWindow.presses, 2) << "the double click was swallowed; press and extra button passed";
}

TEST_F(InputHookFilterTest, PopupsStopAllHookFunctionsAndModalWidgetsTheMouseOnes) {
    int keys = 0;
    int clicks = 0;
    keyboardHook([&](const auto&) { return ++keys, false; });
    mouseHook([&](const auto&) { return ++clicks, false; });
    {
        QWidget popup(nullptr, Qt::Popup);
        popup.show();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        sendKey(mWindow, Qt::Key_A);
        sendMouse(mWindow, QEvent::MouseButtonPress);
        EXPECT_EQ(keys, 0);
        EXPECT_EQ(clicks, 0);
    }
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        sendKey(mWindow, Qt::Key_A);
        sendMouse(mWindow, QEvent::MouseButtonPress);
        EXPECT_EQ(keys, 1) << "keys still go to the hook functions";
        EXPECT_EQ(clicks, 0);
    }
    sendMouse(mWindow, QEvent::MouseButtonPress);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputHookFilterTest, AFailingHookFunctionEndsTheWalkAndTheKeyPasses) {
    int later = 0;
    keyboardHook([](const auto&) -> bool { throw exceptions::SYS::Internal_NotImplemented(string_t(u"probe")); });
    keyboardHook([&](const auto&) { return ++later, true; });
    LogRecorder log;
    sendKey(mWindow, Qt::Key_A);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(mWindow.keys, 1);
    EXPECT_EQ(log.find(LogLevel::Error, LogType::App, QStringLiteral("InputHook : hook function failed")).size(), 1u);
}

TEST(InputHookDeathTest, AnEmptyHookFunctionIsABrokenInvariant) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            InputHook::addKeyboardHook({});
        },
        "assert\\(proc != nullptr\\) failed");
}

} // namespace
} // namespace jex::test
