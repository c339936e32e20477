// On an X server of the test's own, a person's click inside a DateEdit's date and the digits
// typed then (xdotool's): they go into the part the caret is in, each part full moving on to the
// next, and leaving with Tab raises Touch.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// The point of the editor's text at which a click puts the caret at `position`.
QPoint caretPlace(QLineEdit& edit, int position) {
    int first = -1, last = -1;
    for (int x = 0; x < edit.width(); ++x) {
        if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == position) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return edit.mapToGlobal(QPoint((first + last) / 2, edit.height() / 2));
}

// A click between "20" and "27" of 2027-01-03, the digits 202705 and Tab.
void clickAndType(QLineEdit& edit) {
    ASSERT_EQ(edit.text(), QStringLiteral("2027-01-03"));
    ASSERT_TRUE(xdotoolClick(caretPlace(edit, 2)));
    ASSERT_TRUE(pumpUntil([&] { return edit.hasFocus() && edit.cursorPosition() == 2; }))
        << "the caret stands at " << edit.cursorPosition() << (edit.hasFocus() ? "" : " without the focus");
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("202705")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
}

class DateEditClickOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 200;\n"
                      "  DateEdit d { x = 10; y = 10; width = 200; height = 28; format = \"YYYY-MM-DD\";\n"
                      "    value = new Date(\"2027/01/03\");\n"
                      "    function OnTouch(e) { root.out.report(\"touch\", this.value); } }\n"
                      "  TextBox t { x = 10; y = 60; width = 200; height = 28; } }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
    }
};

TEST_F(DateEditClickOnScreen, TheDigitsTypedAfterAClickGoIntoThePartOfTheCaret) {
    auto* edit = qobject_cast<QDateTimeEdit*>(widget("f.d"));
    ASSERT_NE(edit, nullptr);
    QLineEdit* text = edit->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    lines.clear();
    clickAndType(*text);
    ASSERT_TRUE(pumpUntil([&] { return widget("f.t")->hasFocus(); })) << text->text().toStdString();
    sync();
    EXPECT_EQ(text->text().toStdString(), "2027-05-03");
    EXPECT_EQ(lines, std::vector<std::string>{"\"touch\" 2027/05/03 00:00:00"});
}

} // namespace
} // namespace jex::test
