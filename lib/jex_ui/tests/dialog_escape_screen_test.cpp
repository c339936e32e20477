// On an X server of the test's own: Escape cancels a Dialog wherever the focus is in it, as a
// plain QDialog's Escape does, and the cancelling is the dialog's closing: its Close event comes,
// and the window leaves the screen unless the handler answers false. A key handler that takes
// Escape keeps it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"

#include <QTest>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kGreen = qRgb(0, 255, 0);
const QRect kFrame(40, 30, 240, 120);

// Whether the screen shows the Form's green over the middle of the dialog's frame.
bool greenShown() {
    const QImage shot = screenArea(QRect(kFrame.center() - QPoint(5, 5), QSize(10, 10)));
    return shot.pixel(5, 5) == kGreen;
}

struct Case {
    const char* focused; // the object that has the focus
    bool agrees;         // what OnClose answers
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.focused << (c.agrees ? " closes" : " keeps");
}

class DialogEscapeOnScreen : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        const Case c = GetParam();
        ASSERT_EQ(run(std::string("Dialog d { x = 40; y = 30;\n"
                                  "  function OnClose(e) { root.out.report(\"close\"); return ") +
                      (c.agrees ? "true" : "false") +
                      "; }\n"
                      "  Form f { width = 240; height = 120; bgColor = 0xFF00FF00;\n"
                      "    TextBox t { x = 10; y = 10; width = 100; height = 24; }\n"
                      "    Button b { x = 10; y = 50; width = 100; height = 24; title = \"OK\"; }\n"
                      "    CheckBox c { x = 130; y = 10; width = 100; height = 60; CheckItem one { title = \"one\"; } }\n"
                      "    TextBox keeps { x = 130; y = 80; width = 100; height = 24;\n"
                      "      function OnKeyDown(e) { root.out.report(\"kept\"); return true; } } } }\n"),
                  std::vector<std::string>{});
        window = widget("d");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_FALSE(shownAsPainted(*window).isNull());
        ASSERT_TRUE(greenShown());
    }

    // A dialog left open goes while its actor still runs: its window's hiding moves the focus,
    // which the focused object reports.
    void TearDown() override {
        if (object("d"))
            run("d.delete();\n");
    }

    // Gives the object's widget the focus and presses Escape there as the keyboard does.
    void escapeAt(const char* path) {
        QWidget* target = widget(path);
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == target->focusProxy() || target->hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    QWidget* window = nullptr;
};

TEST_P(DialogEscapeOnScreen, EscapeClosesTheDialogThroughItsCloseEvent) {
    const Case c = GetParam();
    escapeAt(c.focused);
    EXPECT_EQ(lines, std::vector<std::string>{"\"close\""});
    if (c.agrees) {
        EXPECT_EQ(object("d"), nullptr) << "the dialog goes as its close button makes it go";
        EXPECT_TRUE(pumpUntil([] { return !greenShown(); })) << "the window stays on the screen";
    } else {
        ASSERT_NE(object("d"), nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(shownAsPainted(*window).isNull());
        EXPECT_TRUE(greenShown()) << "a handler that answers false keeps the window";
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, DialogEscapeOnScreen,
                         ::testing::Values(Case{"d.f.t", true}, Case{"d.f.b", true}, Case{"d.f.c.one", true},
                                           Case{"d", true}, Case{"d.f.t", false}, Case{"d.f.b", false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.focused;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + (info.param.agrees ? "_closes" : "_keeps");
                         });

// A KeyDown handler that answers true has taken the key: the dialog stays, with no Close.
class DialogEscapeTaken : public DialogEscapeOnScreen {};

TEST_P(DialogEscapeTaken, AHandlerThatTakesEscapeKeepsTheDialog) {
    escapeAt("d.f.keeps");
    EXPECT_EQ(lines, std::vector<std::string>{"\"kept\""});
    ASSERT_NE(object("d"), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(greenShown());
}

INSTANTIATE_TEST_SUITE_P(Handler, DialogEscapeTaken, ::testing::Values(Case{"d.f.keeps", true}));

} // namespace
} // namespace jex::test
