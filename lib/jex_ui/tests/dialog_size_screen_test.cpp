// On an X server of the test's own: a Dialog keeps the size its script declares, whether its Form
// is sized outright or follows the dialog's size with bindings, as the language guide teaches; the
// Form fills the window and its buttons at the bottom show, with no scroll bar.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

struct Case {
    const char* name;
    const char* formSize; // the Form's width and height
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DialogSize : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }
};

TEST_P(DialogSize, TheDialogKeepsItsDeclaredSizeAndShowsItsButtons) {
    ASSERT_EQ(run(std::string("Dialog d { x = 40; y = 30; width = 420; height = 230; title = \"Order\";\n"
                              "  Form f { ") +
                      GetParam().formSize +
                      " bgColor = 0xFF00FF00;\n"
                      "    Label ok { x = 320; y = 190; width = 90; height = 30; bgColor = 0xFFFF0000; } } }\n"
                      "out.report(d.width, d.height);\n"),
              std::vector<std::string>{"420 230"});
    QWidget* window = widget("d");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_FALSE(shownAsPainted(*window).isNull()) << "the screen never showed the dialog";
    EXPECT_EQ(window->geometry(), QRect(40, 30, 420, 230));
    const auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "a scroll bar stands over the buttons";
    const QImage shot = screenArea(window->geometry());
    EXPECT_EQ(shot.pixel(10, 10), kGreen);
    EXPECT_EQ(shot.pixel(410, 180), kGreen);
    EXPECT_EQ(shot.pixel(365, 205), kRed) << "the button at the bottom is hidden";
    EXPECT_EQ(run("out.report(d.width, d.height, d.f.width, d.f.height);\n"), std::vector<std::string>{"420 230 420 230"});
}

const Case kCases[] = {
    {"AFormSizedOutright", "width = 420; height = 230;"},
    {"AFormThatFollowsTheDialog", "width &= ^.width; height &= ^.height;"},
    {"AFormThatFollowsTheDialogHeightFirst", "height &= ^.height; width &= ^.width;"},
    {"AFormThatFollowsTheDialogsHeightOnly", "width = 420; height &= ^.height;"},
    {"AFormWithoutASize", ""},
};
INSTANTIATE_TEST_SUITE_P(Forms, DialogSize, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
