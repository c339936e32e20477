// On an X server of the test's own: a Dialog's closing, by Escape (xdotool's) or by its close
// button (the window system's close request), is decided by the dialog, by its own OnClose or,
// without one, by nobody: the application's top-level OnClose, which keeps the application open,
// is not asked for the dialog, modal or not, and still answers for the application's window.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QTest>
#include <QWindow>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kGreen = qRgb(0, 255, 0);

// Whether the screen shows the Form's green at a place of the dialog's that nothing else covers.
bool greenShown(const QPoint& at) {
    return screenArea(QRect(at, QSize(1, 1))).pixel(0, 0) == kGreen;
}

struct Case {
    const char* type;    // the dialog's kind
    bool escape;         // Escape, else the close button
    const char* handler; // the dialog's own OnClose body, or none
    bool goes;           // whether the dialog goes
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.type << (c.escape ? " Escape" : " close button") << " " << (c.handler ? c.handler : "no handler");
}

class DialogClose : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        const Case c = GetParam();
        // A modeless dialog made by the script, or a modal one declared in place with its handler.
        std::string source = "function OnClose(e) { root.out.report(\"application\"); return false; }\n";
        if (std::string(c.type) == "DIALOG_MODELESS")
            source += "var d = new Dialog(Dialog.DIALOG_MODELESS); root.append(d, \"d\");\n"
                      "d.x = 40; d.y = 30; d.width = 240; d.height = 120;\n"
                      "var f = new Form(); f.width = 240; f.height = 120; f.bgColor = 0xFF00FF00; d.append(f, \"f\");\n"
                      "var t = new TextBox(); t.x = 10; t.y = 10; t.width = 100; t.height = 24; f.append(t, \"t\");\n"
                      "d.visible = true;\n";
        else
            source += std::string("Dialog d { x = 40; y = 30;\n") +
                      (c.handler ? std::string("  function OnClose(e) { root.out.report(\"dialog\"); ") + c.handler + " }\n"
                                 : std::string()) +
                      "  Form f { width = 240; height = 120; bgColor = 0xFF00FF00;\n"
                      "    TextBox t { x = 10; y = 10; width = 100; height = 24; } } }\n";
        ASSERT_EQ(run(source), std::vector<std::string>{});
        window = widget("d");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_FALSE(shownAsPainted(*window).isNull());
        green = window->mapToGlobal(QPoint(150, 80));
        ASSERT_TRUE(greenShown(green));
    }
    void TearDown() override {
        if (object("d"))
            run("d.delete();\n");
    }

    // Escape in the dialog's text box, or the window system's request to close the window.
    void closeAsAPersonDoes(bool escape) {
        if (escape) {
            QWidget* box = widget("d.f.t");
            ASSERT_NE(box, nullptr);
            box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(pumpUntil([&] { return box->hasFocus() || QApplication::focusWidget() == box->focusProxy(); }));
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        } else {
            ASSERT_NE(window->windowHandle(), nullptr);
            window->windowHandle()->close();
        }
    }

    QWidget* window = nullptr;
    QPoint green;
};

TEST_P(DialogClose, TheDialogDecides) {
    const Case c = GetParam();
    closeAsAPersonDoes(c.escape);
    const std::vector<std::string> asked =
        c.handler ? std::vector<std::string>{"\"dialog\""} : std::vector<std::string>{};
    if (c.goes) {
        EXPECT_TRUE(pumpUntil([&] { return object("d") == nullptr; })) << "the dialog stays";
        EXPECT_TRUE(pumpUntil([&] { return !greenShown(green); })) << "the window stays on the screen";
    } else {
        ASSERT_TRUE(pumpUntil([&] { return lines == asked; }));
        ASSERT_NE(object("d"), nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(greenShown(green)) << "a handler that answers false keeps the window";
    }
    EXPECT_EQ(lines, asked) << "the application's OnClose was asked for the dialog";

    // The application's own window is still the application's handler's to answer.
    lines.clear();
    const Method::Accessor confirm = context().rootObject()->method(sym(u"<confirmClose>"), -1);
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(confirm.invoke({}, false).toBoolean());
    EXPECT_EQ(lines, std::vector<std::string>{"\"application\""});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogClose,
    ::testing::Values(Case{"DIALOG_MODELESS", true, nullptr, true}, Case{"DIALOG_MODELESS", false, nullptr, true},
                      Case{"DIALOG_MODAL", true, nullptr, true}, Case{"DIALOG_MODAL", false, nullptr, true},
                      Case{"DIALOG_MODAL", true, "return false;", false},
                      Case{"DIALOG_MODAL", false, "return false;", false},
                      Case{"DIALOG_MODAL", true, "return true;", true},
                      Case{"DIALOG_MODAL", false, "", true}),
    [](const ::testing::TestParamInfo<Case>& info) {
        const Case& c = info.param;
        return std::string(c.type) + (c.escape ? "_Escape" : "_CloseButton") +
               (!c.handler ? "_NoHandler" : std::string(c.handler).empty() ? "_HandlerSaysNothing"
                                           : std::string(c.handler) == "return true;" ? "_HandlerAgrees"
                                                                                       : "_HandlerRefuses");
    });

} // namespace
} // namespace jex::test
