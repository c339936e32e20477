// On an X server of the test's own, a pointer's real clicks (xdotool's): a Button whose press and
// release nothing hears is clicked, and its handler of the click alone paints a red Label green;
// a Button that nothing hears at all changes nothing on the screen.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);

class ButtonClickOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  Button b { x = 10; y = 10; width = 100; height = 30; title = \"OK\";\n"
                      "    function OnTouch(e) { root.out.report(\"touch\"); f.l.bgColor = 0xFF00FF00; } }\n"
                      "  Button quiet { x = 150; y = 10; width = 100; height = 30; title = \"Quiet\"; }\n"
                      "  Label l { x = 10; y = 60; width = 100; height = 30; bgColor = 0xFFFF0000; } }\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        ASSERT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
    }

    // A real click of the pointer at the middle of the button, then its handler's count.
    void clickAt(const char* path) {
        auto* button = qobject_cast<QPushButton*>(widget(path));
        ASSERT_NE(button, nullptr);
        QSignalSpy clicked(button, &QPushButton::clicked);
        ASSERT_TRUE(xdotoolClick(button->mapToGlobal(button->rect().center())));
        // Qt's own signal of the click: its script handler, if any, has run by then.
        ASSERT_TRUE(pumpUntil([&clicked] { return clicked.count() == 1; }));
    }

    // The screen's pixels of the Label's frame, and how many of them are of a colour.
    int labelPixelsOf(QRgb colour) {
        EXPECT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
        QWidget* label = widget("f.l");
        const QImage shown = screenArea(QRect(label->mapToGlobal(QPoint(0, 0)), QSize(100, 30)));
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixel(x, y) == colour;
        return count;
    }
};

TEST_F(ButtonClickOnScreen, TheClicksHandlerAloneRunsAndPaintsTheLabel) {
    ASSERT_EQ(labelPixelsOf(kRed), 100 * 30) << "the Label drawn red at its frame";
    clickAt("f.quiet");
    clickAt("f.quiet");
    EXPECT_EQ(lines, std::vector<std::string>{}) << "a button nothing hears runs no handler";
    EXPECT_EQ(labelPixelsOf(kRed), 100 * 30) << "and changes nothing on the screen";

    clickAt("f.b");
    EXPECT_EQ(lines, std::vector<std::string>{"\"touch\""});
    sync();
    EXPECT_EQ(labelPixelsOf(kGreen), 100 * 30) << "the click's handler painted the Label";
    clickAt("f.b");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"touch\"", "\"touch\""})) << "each real click heard once";
}

} // namespace
} // namespace jex::test
