// On an X server of the test's own: a script's message box shows its own buttons only, and
// Escape pressed on it as a person presses it (xdotool) answers Cancel (1) whatever its buttons,
// a box of Yes and No as one with a Cancel button.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Case {
    const char* flags;
    int buttons; // the buttons the screen shows
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.flags; }

class MessageBoxEscape : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
    }
};

TEST_P(MessageBoxEscape, AnswersCancel) {
    const Case c = GetParam();
    int shownButtons = -1;
    bool seen = false;
    // Once the box is on the screen, Escape is pressed on it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        // A box first painted while the machine is busy can keep icon pixels on the screen a
        // few levels off what it paints now, and nothing paints it again: it is painted once
        // more before the screen is held to it.
        box->repaint();
        seen = !shownAsPainted(*box).isNull();
        shownButtons = 0;
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            shownButtons += button->isVisible();
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    });
    EXPECT_EQ(run(std::string("Label l;\nroot.out.report(l.messageBox(\"Save the changes?\", \"Shop\", ") + c.flags +
                  "));\n"),
              std::vector<std::string>{"1"});
    EXPECT_TRUE(seen) << "the screen never showed the box";
    EXPECT_EQ(shownButtons, c.buttons);
}

INSTANTIATE_TEST_SUITE_P(Sets, MessageBoxEscape,
                         ::testing::Values(Case{"MB_YESNO", 2}, Case{"MB_YESNO + MB_DEFBUTTON2", 2},
                                           Case{"MB_YESNOCANCEL", 3}, Case{"MB_OKCANCEL", 2},
                                           Case{"MB_RETRYCANCEL", 2}, Case{"MB_OK", 1}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.flags; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
} // namespace jex::test
