// On an X server of the test's own, clicked and typed as a person does (xdotool), its windows
// made active as the launcher makes them: the main window's control that has the focus hears it
// lost as a modal Dialog opens; while the dialog is open, a message box that a top-level
// function shows and the user answers gives the keyboard back to the dialog, and that control
// hears no focus event meanwhile; a box of a window the dialog does not block stands over that
// window; and where the dialog closed under the box, the keyboard comes back to the main window.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "typed_script_support.h"


#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// A person answers the box once it is on the screen and active (and `ready` holds); where it
// stood is kept.
class AnsweredBox {
public:
    explicit AnsweredBox(std::function<bool()> ready = [] { return true; }) {
        QObject::connect(&mTimer, &QTimer::timeout, [this, ready] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (answered || !box || !box->isActiveWindow() || !ready())
                return;
            answered = true;
            centre = box->frameGeometry().center();
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        });
        mTimer.start(20);
    }
    bool answered = false;
    QPoint centre;

private:
    QTimer mTimer;
};

class FocusBehindModal : public TypedScript {
protected:
    void SetUp() override {
        TypedScript::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  Button m { x = 10; y = 10; width = 100; height = 30; title = \"Main\";\n"
                      "    function OnGetFocus(e) { root.out.report(\"main get\", e.reason); }\n"
                      "    function OnLostFocus(e) { root.out.report(\"main lost\", e.reason); } } }\n"
                      "function nextPage() { messageBox(\"Next page\"); root.out.report(\"answered\"); }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        widget("f.m")->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return widget("f.m")->hasFocus(); }));
    }

    // A modal Dialog over the main window, active, and a Label whose timer runs `onTimer`; the
    // lines heard so far are cleared.
    QWidget* dialogWithTimer(const std::string& onTimer) {
        EXPECT_EQ(run("Dialog d { x = 40; y = 40; Form g { width = 240; height = 120; } }\n"
                      "Label t { function OnTimer(e) { " + onTimer + " } }\n"),
                  std::vector<std::string>{});
        QWidget* dialog = widget("d");
        if (!dialog || !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        drainPostedEvents();
        lines.clear();
        return dialog;
    }
};

TEST_F(FocusBehindModal, TheBlockedWindowsControlHearsNoFocusEvent) {
    ASSERT_EQ(run("Dialog d { x = 40; y = 40;\n"
                  "  Form g { width = 240; height = 120;\n"
                  "    Button n { x = 10; y = 10; width = 100; height = 30; title = \"Next\";\n"
                  "      function OnTouch(e) { root.nextPage(); }\n"
                  "      function OnGetFocus(e) { root.out.report(\"next get\", e.reason); } } } }\n"),
              std::vector<std::string>{});
    QWidget* dialog = widget("d");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QWidget* next = widget("d.g.n");
    ASSERT_NE(next, nullptr);
    next->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return next->hasFocus(); }));
    drainPostedEvents();
    lines.clear();

    AnsweredBox box;
    bool& answered = box.answered;
    ASSERT_TRUE(xdotoolClick(next->mapToGlobal(next->rect().center())));
    ASSERT_TRUE(pumpUntil([&] {
        return answered && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && next->hasFocus() &&
               std::count(lines.begin(), lines.end(), "\"answered\"") == 1 &&
               std::count(lines.begin(), lines.end(), "\"next get\" 3") == 1;
    })) << (answered ? "the keyboard did not come back to the dialog" : "no box was shown");
    drainPostedEvents();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("\"main", 0) == 0; }),
              0)
        << ::testing::PrintToString(lines);
    // The keys go to the dialog: Space presses its button again, and the box comes back.
    answered = false;
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(pumpUntil([&] { return std::count(lines.begin(), lines.end(), "\"answered\"") == 2; }));
    drainPostedEvents();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("\"main", 0) == 0; }),
              0)
        << ::testing::PrintToString(lines);
    run("d.delete();\n");
}

// The control that has the focus as a modal Dialog opens over its window hears it lose the
// focus, once, and nothing more while the dialog blocks the window.
TEST_F(FocusBehindModal, TheFocusedControlHearsItLostAsTheDialogOpens) {
    drainPostedEvents();
    lines.clear();
    ASSERT_EQ(run("Dialog d { x = 40; y = 40;\n"
                  "  Form g { width = 240; height = 120;\n"
                  "    Button n { x = 10; y = 10; width = 100; height = 30; title = \"Next\";\n"
                  "      function OnGetFocus(e) { root.out.report(\"next get\", e.reason); } } } }\n"),
              std::vector<std::string>{});
    QWidget* dialog = widget("d");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_TRUE(pumpUntil([&] { return std::count(lines.begin(), lines.end(), "\"next get\" 3") == 1; }));
    drainPostedEvents();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"main lost\" 3", "\"next get\" 3"}));
    run("d.delete();\n");
}


// A box of a window that a modal Dialog over the main window does not block (an independent
// dialog, or a modeless one the modal dialog owns) stands over that window.
TEST_F(FocusBehindModal, ABoxOfAWindowThatTakesInputStandsOverIt) {
    struct Case {
        const char* name;
        const char* made;
        const char* window;
        const char* removed;
    } cases[] = {
        {"independent", "var w = new Dialog(Dialog.DIALOG_MODELESS); root.append(w, \"w\");\n", "w", "w.delete();\nd.delete();\n"},
        {"owned by the modal dialog", "var w = new Dialog(1); d.g.append(w, \"w\");\n", "d.g.w", "d.delete();\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run(std::string("Dialog d { x = 40; y = 40; Form g { width = 240; height = 120; } }\n") + c.made +
                      "w.x = 450; w.y = 300; w.width = 240; w.height = 120;\n"
                      "var wf = new Form(); wf.width = 240; wf.height = 120; w.append(wf, \"wf\");\n"
                      "w.visible = true;\n"),
                  std::vector<std::string>{});
        QWidget* window = widget(c.window);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        lines.clear();
        AnsweredBox box;
        run(std::string("root.out.report(\"box\", ") + c.window + ".wf.messageBox(\"Saved\"));\n");
        EXPECT_TRUE(box.answered);
        EXPECT_TRUE(window->frameGeometry().contains(box.centre)) << box.centre.x() << "," << box.centre.y();
        EXPECT_EQ(lines, std::vector<std::string>{"\"box\" 0"});
        run(c.removed);
        ASSERT_TRUE(pumpUntil([&] { return !QApplication::activeModalWidget(); }))
            << QApplication::activeModalWidget()->metaObject()->className();
    }
}

// A modal Dialog that a timer closes while a box of the main window is up: as the box closes the
// keyboard comes back to the main window, whose control hears it come.
TEST_F(FocusBehindModal, TheKeysComeBackToTheMainWindowWhenTheDialogClosedUnderTheBox) {
    QWidget* dialog = dialogWithTimer("root.out.report(\"closed\"); root.d.delete();");
    ASSERT_NE(dialog, nullptr);
    // The box is answered only once the dialog under it has closed.
    AnsweredBox box([&] { return !dialog->isVisible(); });
    run("t.setTimer(0.3, true);\nroot.out.report(\"box\", messageBox(\"Saved\"));\n");
    ASSERT_TRUE(pumpUntil([&] {
        return QApplication::activeWindow() == base().window() &&
               std::count(lines.begin(), lines.end(), "\"main get\" 3") == 1;
    })) << ::testing::PrintToString(lines);
}

// A modal Dialog that a timer deletes, and the collector takes, while a box of the main window is
// up: the box, which stands over the dialog, is not taken with it, and is answered.
TEST_F(FocusBehindModal, TheDialogCollectedUnderTheBoxLeavesTheBoxUp) {
    ASSERT_NE(dialogWithTimer("root.d.delete(); Application._gc(true); root.out.report(\"collected\");"), nullptr);
    AnsweredBox box([&] { return std::count(lines.begin(), lines.end(), "\"collected\"") == 1; });
    run("t.setTimer(0.3, true);\nroot.out.report(\"box\", messageBox(\"Saved\"));\n");
    const auto at = [&](const char* line) { return std::find(lines.begin(), lines.end(), line); };
    ASSERT_TRUE(pumpUntil([&] { return at("\"box\" 0") != lines.end(); })) << ::testing::PrintToString(lines);
    EXPECT_LT(at("\"collected\""), at("\"box\" 0")) << ::testing::PrintToString(lines);
}

// The same under openbox, which hands the keyboard from window to window itself.
TEST(FocusBehindModalUnderAWindowManager, TheBlockedWindowsControlHearsNoFocusEventThere) {
    rerunUnderWindowManager(QStringLiteral("openbox"), QStringLiteral("FocusBehindModal.*"), 5);
}

} // namespace
} // namespace jex::test
