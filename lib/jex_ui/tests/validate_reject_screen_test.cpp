// On an X server of the test's own, typed as a person types (xdotool), its windows made active as
// the launcher makes them: a text that Validate refuses stays for the user to correct, selected
// and with the focus, when the key that left the box also pressed a button whose handler shows a
// message box, answered with OK.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "typed_script_support.h"


#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace jex::test {
namespace {

class ValidateReject : public TypedScript {
protected:
    void SetUp() override {
        TypedScript::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox t { x = 10; y = 10; width = 200; height = 24;\n"
                      "    function OnValidate(e) { root.out.report(\"Validate\", e.newValue);\n"
                      "      if (e.newValue == \"a/b\") return VALIDATE_REJECT; } }\n"
                      "  Button n { x = 10; y = 50; width = 100; height = 24; title = \"&Next\";\n"
                      "    function OnTouch(e) { messageBox(\"Next page\"); root.out.report(\"answered\"); } } }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        line()->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return line()->hasFocus(); }));
    }

    QLineEdit* line() { return qobject_cast<QLineEdit*>(widget("f.t")); }
};

TEST_F(ValidateReject, ARefusedTextStaysSelectedWithTheFocusAfterAButtonsMessageBox) {
    // The box, once on the screen, is answered as a person answers it.
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (answered || !box || !box->isActiveWindow())
            return;
        answered = true;
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    });
    answer.start(20);
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("a/b")}));
    ASSERT_TRUE(pumpUntil([&] { return line()->text() == QStringLiteral("a/b"); }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+n")}));
    ASSERT_TRUE(pumpUntil([&] { return answered && !QApplication::activeModalWidget() && line()->hasFocus(); }))
        << (answered ? "the focus did not come back" : "no box was shown");
    drainPostedEvents();
    EXPECT_EQ(line()->text(), QStringLiteral("a/b"));
    EXPECT_EQ(line()->selectedText(), QStringLiteral("a/b"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "\"Validate\" \"a/b\"");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\"answered\""), 1);
    EXPECT_EQ(run("out.report(f.t.value, f.t.getEditingText());\n"), std::vector<std::string>{"\"\" \"a/b\""});
}

} // namespace
} // namespace jex::test
